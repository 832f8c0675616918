# vn487x family: one CPU cluster, Mali GPU; Android 10 and later. Its QoS
# registers are not listed, so the board has none.
set androids 10 11
set clusters 1
set cpus 0-3
set cpu0_freqs 408000 600000 816000 1104000 1416000 1608000 1800000 1992000
set cpu0_rate 1800000
set gpu fb000000.gpu
set gpu_driver mali
set gpu_freqs 200000000 300000000 400000000 600000000 700000000 800000000
set gpu_rate 600000000
set gpu_load 10
set dmc_freqs 324000000 528000000 780000000 1056000000
set ddr_rate 1056000000
set lxo fe040000.lxo
set tqa_rate 300000000
set tqa_version 4.00
set egl mali
include common

device fe040000.lxo fdeb0000.tqa

regulator vdd_cpu 1000000 cpu0 cpu1 cpu2 cpu3
regulator vdd_gpu 900000 fb000000.gpu-mali
regulator vdd_logic 900000 dmc
regulator vcc_3v3 3300000
regulator vccio_sd 3300000 fe2b0000.dwmmc-vqmmc
