# Vulkan: the report of the host's device (its beginning on screen, the
# whole of it saved as vk-info.txt), then the triangle test on an Xvfb of the
# tour's own, with a screenshot taken while it draws (vk-test.png): the
# triangle on the blue clear colour.
printf '\n$ zy-m -vk info\n'
"$VB" run "$BOARD" -- zy-m -vk info > "$OUT/vk-info.txt"
sed -n '1,36p' "$OUT/vk-info.txt"
printf '   ... (%s lines in all: %s)\n' "$(wc -l < "$OUT/vk-info.txt")" "$OUT/vk-info.txt"

start_display 640x480x24
(sleep 3; DISPLAY=$display "$top/build/xshot" "$OUT/vk-test.png") &
shot_pid=$!
(
  export DISPLAY=$display
  on_board zy-m -vk test
)
wait $shot_pid || true
stop_display
printf 'Screenshot of the triangle: %s\n' "$OUT/vk-test.png"
