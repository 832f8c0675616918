# vn4860c: one CPU cluster, Mali GPU; Android 8 and later.
set androids 8 9 10 11
set clusters 1
set cpus 0-3
set cpu0_freqs 600000 816000 1008000 1200000 1296000
set cpu0_rate 1200000
set gpu 10091000.gpu
set gpu_driver mali
set gpu_freqs 200000000 300000000 400000000
set gpu_rate 300000000
set gpu_load 3
set dmc_freqs 400000000 600000000 786000000
set ddr_rate 600000000
set lxo 1010e000.lxo
set tqa_rate 300000000
set tqa_version 1.61
set egl mali
include common

# 10106000.vepu is the encoder's name on Android 10 and later.
device 1010e000.lxo 1010c000.tqa 10104000.vpu_service 10106000.vepu
io 0x1012d008 0x0
io 0x1012f188 0xa
io 0x1012f008 0x0
io 0x1012e008 0x5
io 0x1012a008 0xf

regulator vdd_arm 1100000 cpu0 cpu1 cpu2 cpu3
regulator vdd_logic 1100000 dmc 10091000.gpu-mali
regulator vcc_io 3300000
regulator vcc_ddr 1500000
