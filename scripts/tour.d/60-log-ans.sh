# Log analysis: the starter rules of the board against a fresh capture of its
# log (a healthy boot), then against a saved log that holds two known faults.
on_board zy-m -log-ans
cat > "$BOARD/root/data/faults.log" <<'LOG'
03-15 10:21:02.100   410   433 E mali    : GPU hang detected on job slot 1
03-15 10:21:02.200   262   262 E SurfaceFlinger: Composer HAL died
LOG
on_board zy-m -log-ans -f /data/faults.log
on_board zy-m -log-ans -f /data/no-such.log
