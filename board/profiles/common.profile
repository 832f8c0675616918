# What every board has. Chip profiles set their variables first and then
# include this file. Variables a chip profile must set:
#   androids        Android versions the chip runs (checked by vboard new)
#   clusters        1 or 2 CPU clusters (cpu4 and thermal cdev2 with 2)
#   cpus            online CPUs, e.g. 0-3
#   cpu0_freqs cpu0_rate   (kHz)  and, with 2 clusters, cpu4_freqs cpu4_rate
#   gpu             GPU platform device (also its devfreq name)
#   gpu_driver      mali or pvrsrvkm
#   gpu_freqs gpu_rate gpu_load   (Hz, percent)
#   dmc_freqs ddr_rate            (Hz)
#   lxo             display controller device shown in the DRM summary
#   tqa_rate        accelerator clock (Hz)
#   tqa_version     driver version text /dev/tqa answers (1.x: first
#                   generation; 2.00, 3.00, 3.02, 4.00: second)
#   egl             ro.hardware.egl
# Built in: chip, android, release, sdk, kernel, kernel_release.

set sdk_version ANDROID${android}_VN_SDK_V1.0.0_20210315
set hwc_version HWC2-1.0.126

# --- properties (/vboard/props) ---
prop ro.board.platform ${chip}
prop ro.vnsdk.version ${sdk_version}
prop ro.build.version.release ${release}
prop ro.build.version.sdk ${sdk}
prop ro.build.version.incremental eng.builder.20210315.102030
prop ro.build.display.id ${chip}_evb-userdebug ${release} VN${android}.210315.001 eng.builder.20210315.102030 test-keys
prop ro.build.fingerprint velnor/${chip}_evb/${chip}_evb:${release}/VN${android}.210315.001/builder03151020:userdebug/test-keys
prop ro.build.type userdebug
prop ro.product.name ${chip}_evb
prop ro.product.model ${chip} evaluation board
prop ro.product.brand velnor
prop ro.product.manufacturer velnor
prop ro.product.board ${chip}
prop ro.product.device ${chip}_evb
prop ro.hardware ${chip}
prop ro.hardware.egl ${egl}
prop ro.opengles.version 196610
prop ro.sf.lcd_density 240
prop ro.debuggable 1
prop sys.boot_completed 1
prop init.svc.surfaceflinger running
prop init.svc.bootanim stopped
prop persist.sys.timezone Asia/Shanghai
if android=7 prop sys.ghwc.version ${hwc_version}
if android=8,9,10,11 prop vendor.ghwc.version ${hwc_version}
if android=8,9,10,11 prop ro.vndk.version ${sdk}

# --- the board's own stores ---
template /vboard/log logcat.txt
template /vboard/dmesg dmesg.txt
template /vboard/dumpsys/SurfaceFlinger surfaceflinger.txt
node /vboard/selinux Enforcing
dir /vboard/io

# --- tools (one multi-call script, as Android's toolbox) ---
copy /system/bin/toolbox toolbox
link /system/bin/getprop toolbox
link /system/bin/setprop toolbox
link /system/bin/logcat toolbox
link /system/bin/dmesg toolbox
link /system/bin/dumpsys toolbox
link /system/bin/setenforce toolbox
link /system/bin/getenforce toolbox
link /system/bin/io toolbox
link /system/xbin/busybox ../bin/toolbox
dir /vendor/bin

# --- system files ---
template /proc/version proc-version.txt
template /system/build.prop system-build.prop
template /vendor/build.prop vendor-build.prop
template /system/manifest.xml manifest.xml
copy /vendor/commit_id.xml commit_id.xml
template /data/anr/traces.txt anr-traces.txt
dir /data/local/tmp
dir /data/system
# the log-analysis rules, pushed by the board engineer (logans/rules.xml)
copy /data/zy-m-file/logAns/rules.xml log-rules.xml
# the Vulkan triangle test's shaders, compiled by the build, pushed likewise
built /data/zy-m-file/vk/tri.vert.spv vk/tri.vert.spv
built /data/zy-m-file/vk/tri.frag.spv vk/tri.frag.spv
# the platform's Vulkan library: a placeholder over which `vboard run` binds
# the build's stand-in; a board without it (`fault missing`) has no Vulkan
copy /system/lib64/libvulkan.so empty

# --- the GPU driver library carrying the OpenCL entry points, where the
# GPU's vendor installs it; /vboard/opencl holds what the library records
# and the build options a test adds (board/README.md) ---
if gpu_driver=mali gpudriver /vendor/lib/egl/libGLES_mali.so
if gpu_driver=pvrsrvkm gpudriver /vendor/lib/libPVROCL.so
dir /vboard/opencl
# what LeakSanitizer leaves to those host libraries in sanitizer builds
copy /vboard/lsan.supp lsan.supp

# --- devices: /dev/mem is only looked at; the others are placeholders for
# the host's devices, bound over them by `vboard run` ---
copy /dev/mem empty
copy /dev/null empty
copy /dev/zero empty
copy /dev/full empty
copy /dev/random empty
copy /dev/urandom empty
copy /dev/tty empty
copy /dev/fuse empty
dir /dev/shm
dir /dev/pts
link /dev/ptmx pts/ptmx
# emulated kernel devices, answered by the interposer preloaded in the view
# (board/devices); `vboard new --tqa-version TEXT` replaces the version text
chardev /dev/tqa 240 0
node /vboard/tqa-version ${tqa_version}
# the display device "velnor": its hardware (files/display/CHIP.txt), its
# state and buffers are made on first use; `vboard new` appends its display
# options to the topology
chardev /dev/dri/card0 226 0
copy /vboard/drm/topology display/${chip}.txt
dir /vboard/drm/buffers
link /dev/fd ../proc/self/fd
link /dev/stdin ../proc/self/fd/0
link /dev/stdout ../proc/self/fd/1
link /dev/stderr ../proc/self/fd/2

# --- debugfs, also reached as /d ---
link /d sys/kernel/debug
template /sys/kernel/debug/dri/0/summary dri-summary.txt
if kernel=4.4 template /sys/kernel/debug/sync sync-4.4.txt
if kernel=4.19 template /sys/kernel/debug/sync/info sync-4.19.txt
if kernel=4.19 copy /sys/kernel/debug/sync/sw_sync empty
node /sys/kernel/debug/regulator/supply_map
node /sys/kernel/debug/regulator/regulator_summary

clk 0 xin24m 24000000
clk 1 pll_apll ${cpu0_rate}000
clk 2 armclk ${cpu0_rate}000
clk 3 pclk_dbg_core 100000000
clk 3 aclk_core 300000000
clk 1 pll_dpll ${ddr_rate}
clk 2 sclk_ddrc ${ddr_rate}
clk 3 ddrphy ${ddr_rate}
clk 1 pll_gpll 1188000000
clk 2 aclk_gpu ${gpu_rate}
clk 3 clk_gpu ${gpu_rate}
clk 2 aclk_tqa ${tqa_rate}
clk 2 aclk_lxo 400000000
clk 3 hclk_lxo 150000000
clk 1 pll_cpll 1000000000
clk 2 dclk_lxo 148500000
clk 2 dclk_lcdc 0

# --- the display device in sysfs, as libdrm's device enumeration reads it ---
set drm_dev /sys/devices/platform/display-subsystem
node ${drm_dev}/drm/card0/dev 226:0
copy ${drm_dev}/drm/card0/uevent drm-card0-uevent.txt
link ${drm_dev}/drm/card0/device ../../../display-subsystem
link ${drm_dev}/drm/card0/subsystem ../../../../../class/drm
copy ${drm_dev}/uevent display-subsystem-uevent.txt
link ${drm_dev}/subsystem ../../../bus/platform
link ${drm_dev}/driver ../../../bus/platform/drivers/velnor
link /sys/bus/platform/drivers/velnor/display-subsystem ../../../../devices/platform/display-subsystem
link /sys/class/drm/card0 ../../devices/platform/display-subsystem/drm/card0
link /sys/dev/char/226:0 ../../devices/platform/display-subsystem/drm/card0

# --- CPU frequency (cpufreq) ---
node /sys/devices/system/cpu/online ${cpus}
node /sys/devices/system/cpu/possible ${cpus}
node /sys/devices/system/cpu/present ${cpus}
# each CPU's topology; the second cluster starts at cpu4
if clusters=1 cputopology ${cpus} 0
if clusters=2 cputopology ${cpus} 0 4
node /sys/devices/system/cpu/cpu0/cpufreq/scaling_governor interactive
node /sys/devices/system/cpu/cpu0/cpufreq/scaling_available_governors interactive conservative ondemand userspace powersave performance
node /sys/devices/system/cpu/cpu0/cpufreq/scaling_available_frequencies ${cpu0_freqs}
node /sys/devices/system/cpu/cpu0/cpufreq/scaling_setspeed <unsupported>
node /sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_cur_freq ${cpu0_rate}
node /sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq ${cpu0_rate}
if clusters=2 node /sys/devices/system/cpu/cpu4/cpufreq/scaling_governor interactive
if clusters=2 node /sys/devices/system/cpu/cpu4/cpufreq/scaling_available_governors interactive conservative ondemand userspace powersave performance
if clusters=2 node /sys/devices/system/cpu/cpu4/cpufreq/scaling_available_frequencies ${cpu4_freqs}
if clusters=2 node /sys/devices/system/cpu/cpu4/cpufreq/scaling_setspeed <unsupported>
if clusters=2 node /sys/devices/system/cpu/cpu4/cpufreq/cpuinfo_cur_freq ${cpu4_rate}
if clusters=2 node /sys/devices/system/cpu/cpu4/cpufreq/scaling_cur_freq ${cpu4_rate}

# --- GPU: platform device, devfreq, driver link ---
set gpu_devfreq /sys/devices/platform/${gpu}/devfreq/${gpu}
node ${gpu_devfreq}/governor simple_ondemand
node ${gpu_devfreq}/available_governors userspace powersave performance simple_ondemand
node ${gpu_devfreq}/available_frequencies ${gpu_freqs}
node ${gpu_devfreq}/cur_freq ${gpu_rate}
node ${gpu_devfreq}/target_freq ${gpu_rate}
node ${gpu_devfreq}/userspace/set_freq ${gpu_rate}
link ${gpu_devfreq}/device ../../../${gpu}
link /sys/class/devfreq/${gpu} ../../devices/platform/${gpu}/devfreq/${gpu}
link /sys/bus/platform/drivers/${gpu_driver}/${gpu} ../../../../devices/platform/${gpu}
if gpu_driver=mali node /sys/devices/platform/${gpu}/utilisation ${gpu_load}
if gpu_driver=mali node /sys/devices/platform/${gpu}/power_policy [coarse_demand] always_on
if gpu_driver=pvrsrvkm node ${gpu_devfreq}/load ${gpu_load}@${gpu_rate}Hz
device ${gpu}

# --- DDR: the memory controller's devfreq ---
set dmc_devfreq /sys/devices/platform/dmc/devfreq/dmc
node ${dmc_devfreq}/governor dmc_ondemand
node ${dmc_devfreq}/available_governors dmc_ondemand userspace powersave performance simple_ondemand
node ${dmc_devfreq}/available_frequencies ${dmc_freqs}
node ${dmc_devfreq}/cur_freq ${ddr_rate}
node ${dmc_devfreq}/target_freq ${ddr_rate}
node ${dmc_devfreq}/userspace/set_freq ${ddr_rate}
link ${dmc_devfreq}/device ../../../dmc
link /sys/class/devfreq/dmc ../../devices/platform/dmc/devfreq/dmc
device dmc

# --- thermal: zone 0 (SoC) throttles the CPUs (cdev0, and cdev2 for the
# second cluster) and the GPU (cdev1); zone 1 is the second sensor ---
node /sys/class/thermal/thermal_zone0/type soc-thermal
node /sys/class/thermal/thermal_zone0/temp 45000
node /sys/class/thermal/thermal_zone0/mode enabled
node /sys/class/thermal/thermal_zone0/policy power_allocator
node /sys/class/thermal/thermal_zone0/available_policies power_allocator user_space step_wise
node /sys/class/thermal/thermal_zone0/cdev0/type thermal-cpufreq-0
node /sys/class/thermal/thermal_zone0/cdev0/cur_state 0
node /sys/class/thermal/thermal_zone0/cdev1/type thermal-devfreq-0
node /sys/class/thermal/thermal_zone0/cdev1/cur_state 0
if clusters=2 node /sys/class/thermal/thermal_zone0/cdev2/type thermal-cpufreq-1
if clusters=2 node /sys/class/thermal/thermal_zone0/cdev2/cur_state 0
node /sys/class/thermal/thermal_zone1/type gpu-thermal
node /sys/class/thermal/thermal_zone1/temp 44375
node /sys/class/thermal/thermal_zone1/mode enabled
node /sys/class/thermal/thermal_zone1/policy power_allocator
node /sys/class/thermal/thermal_zone1/available_policies power_allocator user_space step_wise
