# Log analysis: the starter rules against a fresh capture of the board's log
# (a healthy boot), then against a saved log that holds two known faults.
rules="$BOARD/root/data/zy-m-file/logAns/rules.xml"
[ -f "$rules" ] || { mkdir -p "$(dirname "$rules")" && cp "$top/logans/rules.xml" "$rules"; }
on_board zy-m -log-ans
cat > "$BOARD/root/data/faults.log" <<'LOG'
03-15 10:21:02.100   410   433 E mali    : GPU hang detected on job slot 1
03-15 10:21:02.200   262   262 E SurfaceFlinger: Composer HAL died
LOG
on_board zy-m -log-ans -f /data/faults.log
on_board zy-m -log-ans -f /data/no-such.log
