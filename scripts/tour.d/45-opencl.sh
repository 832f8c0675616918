# The OpenCL test through the board's GPU driver library (the host's OpenCL
# behind it; its first kernel build takes about a second), then what the
# driver recorded: where it was loaded from and the context properties it
# received.
on_board zy-m -cl
printf '\n$ cat /vboard/opencl/calls\n'
cat "$BOARD/root/vboard/opencl/calls"
