# vn4810: two CPU clusters (cpu0-3 and cpu4-5), Mali GPU.
set androids 7 8 9 10 11
set clusters 2
set cpus 0-5
set cpu0_freqs 408000 600000 816000 1008000 1200000 1416000
set cpu0_rate 1416000
set cpu4_freqs 408000 600000 816000 1008000 1200000 1416000 1608000 1800000
set cpu4_rate 1800000
set gpu ff9a0000.gpu
set gpu_driver mali
set gpu_freqs 200000000 297000000 400000000 500000000 600000000 800000000
set gpu_rate 500000000
set gpu_load 12
set dmc_freqs 200000000 400000000 666000000 800000000 928000000
set ddr_rate 800000000
set lxo ff900000.lxo
set tqa_rate 400000000
set tqa_version 1.3
set egl mali
include common

# Bus masters with QoS registers. ff650000.vepu is the encoder's name on
# Android 10 and later.
device ff900000.lxo ff8f0000.lxo ff680000.tqa ff650000.vpu_service ff650000.vepu
io 0xffae0008 0x0
io 0xffac8008 0xa
io 0xffac8088 0xa
io 0xffad0008 0x5
io 0xffab0008 0x0
io 0xffab0088 0x0
io 0xffab8008 0x5
io 0xffa50008 0xf
io 0xffad8008 0xf

regulator vdd_center 900000 dmc
regulator vdd_cpu_l 950000 cpu0 cpu1 cpu2 cpu3
regulator vdd_cpu_b 1000000 cpu4 cpu5
regulator vdd_gpu 900000 ff9a0000.gpu-mali
regulator vdd_log 900000
regulator vcc_sd 3300000 fe320000.dwmmc-vmmc
regulator vcc3v3_sys 3300000
regulator vcc_1v8 1800000 ff100000.saradc-vref
