# The GPU tests drawing on an Xvfb of the tour's own. A screenshot taken
# while the frame-rate test's layer is up shows the checkerboard quad on the
# blue clear colour (gpu-max-fps.png); one of the GLES 1.1 test shows its
# red and white checkerboard square in the lower left corner
# (gpu-gles11.png). The GLES 3 compute test draws off screen.
start_display 640x480x24
(sleep 3; DISPLAY=$display "$top/build/xshot" "$OUT/gpu-max-fps.png") &
shot_pid=$!
(
  export DISPLAY=$display
  on_board zy-m -gpu max-fps 2>&1 | grep -v '^ EGL_\|^GL Extensions'
)
wait $shot_pid || true
printf 'Screenshot of the layer: %s\n' "$OUT/gpu-max-fps.png"

# The GLES 1.1 test's 200 frames are on the screen for a moment only: the
# screenshot is taken once the square's first texel (90,310) shows red.
DISPLAY=$display "$top/build/xshot" -w 90,310=255,0,0 "$OUT/gpu-gles11.png" &
shot_pid=$!
# Its configuration listing (standard output) is shortened to its count;
# the set-up lines (standard error) follow it.
(
  export DISPLAY=$display
  on_board zy-m -gpu gles11 2>"$OUT/gpu-gles11-setup.txt" | grep -v '^ EGL_\|^Configuration '
)
grep -v '^GL Extensions' "$OUT/gpu-gles11-setup.txt"
wait $shot_pid || true
printf 'Screenshot of the layer: %s\n' "$OUT/gpu-gles11.png"

(
  export DISPLAY=$display
  on_board zy-m -gpu gles30
)
stop_display
