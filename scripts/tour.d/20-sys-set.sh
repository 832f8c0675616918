# Frequency and thermal control: pin the GPU at its third frequency (CPU and
# DDR at full speed, throttling off), read the clocks back, then hand every
# domain back to the kernel's governors.
on_board zy-m -sys-set gpu mid
on_board zy-m -sys-set info
on_board zy-m -sys-set reset
