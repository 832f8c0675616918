# vn4840: one CPU cluster, Mali GPU; Android 8 and later.
set androids 8 9 10 11
set clusters 1
set cpus 0-7
set cpu0_freqs 408000 600000 816000 1008000 1200000 1416000 1512000
set cpu0_rate 1200000
set gpu ff300000.gpu
set gpu_driver mali
set gpu_freqs 200000000 300000000 400000000 500000000 600000000
set gpu_rate 500000000
set gpu_load 15
set dmc_freqs 400000000 600000000 800000000
set ddr_rate 600000000
set lxo ff370000.lxo
set tqa_rate 400000000
set tqa_version 3.00
set egl mali
include common

device ff370000.lxo ff390000.tqa vpu_combo
io 0xff710008 0x0
io 0xff710088 0x0
io 0xff760088 0xa
io 0xff760208 0x0
io 0xff760288 0x0
io 0xff778008 0x5
io 0xff700008 0xf

regulator vdd_cpu 1100000 cpu0 cpu1 cpu2 cpu3 cpu4 cpu5 cpu6 cpu7
regulator vdd_gpu 1000000 ff300000.gpu-mali
regulator vdd_log 1000000 dmc
regulator vcc_io 3300000
regulator vcc_lan 3300000
