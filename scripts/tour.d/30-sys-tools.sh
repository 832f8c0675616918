# Bus priorities, regulator voltages and the information dump.
on_board zy-m -io-qos get
on_board zy-m -io-qos set 3 2
on_board zy-m -vol get
on_board zy-m -dump-info 2 -hwc
cp "$BOARD/root/data/zy-m-file/dumpInfo.tar" "$OUT/"
