# vn4850: two CPU clusters (cpu0-3 and cpu4-7), PowerVR GPU whose devfreq
# reports its load.
set androids 7 8 9 10 11
set clusters 2
set cpus 0-7
set cpu0_freqs 408000 600000 816000 1008000 1200000 1296000
set cpu0_rate 1200000
set cpu4_freqs 408000 600000 816000 1008000 1200000 1416000 1512000
set cpu4_rate 1512000
set gpu ffa30000.rogue-g6110
set gpu_driver pvrsrvkm
set gpu_freqs 200000000 300000000 400000000 600000000
set gpu_rate 400000000
set gpu_load 35
set dmc_freqs 200000000 300000000 400000000 528000000 600000000 800000000
set ddr_rate 800000000
set lxo ff930000.lxo
set tqa_rate 400000000
set tqa_version 2.00
set egl powervr
include common

device ff930000.lxo ff920000.tqa ff9a0000.vpu_combo
io 0xffa30008 0x0
io 0xffad0308 0xa
io 0xffae0108 0x5
io 0xffa90008 0xf
io 0xffaa0008 0xf
io 0xffaa0088 0xf

regulator vdd_cpu_l 1000000 cpu0 cpu1 cpu2 cpu3
regulator vdd_cpu_b 1100000 cpu4 cpu5 cpu6 cpu7
regulator vdd_gpu 1000000 ffa30000.rogue-g6110
regulator vdd_logic 1000000 dmc
regulator vcc_io 3300000
regulator vcc_ddr 1200000
