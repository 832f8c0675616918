# vn4820: one CPU cluster, Mali GPU.
set androids 7 8 9 10 11
set clusters 1
set cpus 0-3
set cpu0_freqs 408000 600000 816000 1008000 1200000 1296000 1416000 1512000
set cpu0_rate 1512000
set gpu ffa30000.gpu
set gpu_driver mali
set gpu_freqs 200000000 300000000 400000000 500000000
set gpu_rate 400000000
set gpu_load 8
set dmc_freqs 300000000 400000000 600000000 800000000
set ddr_rate 600000000
set lxo ff930000.lxo
set tqa_rate 300000000
set tqa_version 1.61
set egl mali
include common

device ff930000.lxo ff940000.lxo ff920000.tqa ff9a0000.vpu-service
io 0xffaa0008 0x0
io 0xffaa0088 0x0
io 0xffad0008 0xa
io 0xffad0408 0xa
io 0xffad0808 0x0
io 0xffad0888 0x0
io 0xffae0008 0x5
io 0xffa80088 0xf
io 0xffa80108 0xf
io 0xffa80008 0xf

regulator vdd_arm 1100000 cpu0 cpu1 cpu2 cpu3
regulator vdd_gpu 1000000 ffa30000.gpu-mali
regulator vdd_log 1000000 dmc
regulator vcc_io 3300000
regulator vcc_ddr 1200000
regulator vccio_sd 3300000 ff500000.dwmmc-vqmmc
