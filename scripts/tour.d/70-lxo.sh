# The display test: a 1920x1080 buffer of SMPTE bars (XR24) on the primary
# plane of the active display. The command keeps its planes on screen until
# it is stopped, so the tour stops it after 3 seconds; the board's picture
# of the screen is saved as lxo-smpte.png.
on_board timeout 3 zy-m -lxo -w 0@64:0,0,1920,1080:0,0,1920,1080 -f 1920x1080 || true
cp "$BOARD/root/vboard/scanout.png" "$OUT/lxo-smpte.png"
printf 'Picture of the screen: %s\n' "$OUT/lxo-smpte.png"
