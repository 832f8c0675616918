# The GPU frame-rate test drawing on an Xvfb of the tour's own: a
# screenshot taken while the layer is up shows the checkerboard quad on the
# blue clear colour (saved as gpu-max-fps.png).
start_display 640x480x24
(sleep 3; DISPLAY=$display "$top/build/xshot" "$OUT/gpu-max-fps.png") &
shot_pid=$!
(
  export DISPLAY=$display
  on_board zy-m -gpu max-fps 2>&1 | grep -v '^ EGL_\|^GL Extensions'
)
wait $shot_pid || true
stop_display
printf 'Screenshot of the layer: %s\n' "$OUT/gpu-max-fps.png"
