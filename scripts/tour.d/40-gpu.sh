# The GPU frame-rate test drawing on an Xvfb of the tour's own: a
# screenshot taken while the layer is up shows the checkerboard quad on the
# blue clear colour (saved as gpu-max-fps.png).
display=:$(( $$ % 100 + 100 ))
# -noreset: the readiness probe below must not leave the server resetting.
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
i=0
until DISPLAY=$display "$top/build/xshot" - 2>/dev/null || [ $i -ge 50 ]; do
  sleep 0.1; i=$((i + 1))
done
(sleep 3; DISPLAY=$display "$top/build/xshot" "$OUT/gpu-max-fps.png") &
shot_pid=$!
(
  export DISPLAY=$display
  on_board zy-m -gpu max-fps 2>&1 | grep -v '^ EGL_\|^GL Extensions'
)
wait $shot_pid || true
kill $xvfb_pid
wait $xvfb_pid 2>/dev/null || true
printf 'Screenshot of the layer: %s\n' "$OUT/gpu-max-fps.png"
