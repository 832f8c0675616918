# vn4830: one CPU cluster, Mali GPU; Android 8 and later.
set androids 8 9 10 11
set clusters 1
set cpus 0-3
set cpu0_freqs 408000 600000 816000 1008000 1200000 1248000 1296000 1416000 1512000
set cpu0_rate 1296000
set gpu ff400000.gpu
set gpu_driver mali
set gpu_freqs 200000000 300000000 400000000 480000000
set gpu_rate 400000000
set gpu_load 5
set dmc_freqs 194000000 328000000 450000000 528000000 666000000
set ddr_rate 528000000
set lxo ff460000.lxo
set tqa_rate 300000000
set tqa_version 3.02
set egl mali
include common

device ff460000.lxo ff470000.lxo ff480000.vn_tqa
io 0xff520008 0x0
io 0xff550108 0xa
io 0xff550188 0xa
io 0xff550008 0x0
io 0xff550088 0x0
io 0xff508008 0xf

regulator vdd_arm 1050000 cpu0 cpu1 cpu2 cpu3
regulator vdd_logic 950000 dmc ff400000.gpu-mali
regulator vcc_ddr 1200000
regulator vcc_3v0 3000000 ff390000.dwmmc-vmmc
regulator vcc_1v8 1800000
