# The board as a device of the host's own adb client, as a board engineer
# reaches a real one: connect, run the tool, pull what it wrote. The tour's
# adb server has a port and HOME of its own, and stops at the end.
if command -v adb >/dev/null; then
  adb_home=$(mktemp -d)
  adb_port=$(( $$ % 1000 + 15000 ))
  adb_tour() {
    printf '\n$ adb %s\n' "$*"
    ANDROID_ADB_SERVER_PORT=$adb_port HOME=$adb_home adb "$@"
  }
  "$VB" serve "$BOARD" >"$adb_home/serial" &
  serve_pid=$!
  i=0
  until [ -s "$adb_home/serial" ] || [ $i -ge 50 ]; do sleep 0.1; i=$((i + 1)); done
  serial=$(head -n 1 "$adb_home/serial")
  printf '\n$ vboard serve %s &\n%s\n' "$BOARD" "$serial"
  adb_tour connect "$serial"
  adb_tour -s "$serial" wait-for-device
  adb_tour devices -l
  adb_tour -s "$serial" shell zy-m -sys-set info
  adb_tour -s "$serial" shell zy-m -dump-info 1 >/dev/null 2>&1
  adb_tour -s "$serial" pull /data/zy-m-file/dumpInfo.tar "$OUT/dumpInfo.tar"
  ANDROID_ADB_SERVER_PORT=$adb_port HOME=$adb_home adb kill-server
  kill "$serve_pid"
  wait "$serve_pid" || true
  rm -rf "$adb_home"
else
  printf '\n(adb is not installed: the adb step is skipped)\n'
fi
