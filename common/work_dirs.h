// The tool's working directory and the kernel flavour found at start-up.
#pragma once

// The working directory and its folders.
extern const char* const zy_m_path;           // /data/zy-m-file
extern const char* const zy_m_path_dumpInfo;  // the information dump's files
extern const char* const zy_m_path_sysSet;    // frequency and clock captures
extern const char* const zy_m_path_vk;        // the Vulkan test's shaders
extern const char* const zy_m_path_voltage;   // the regulator list
extern const char* const zy_m_path_tqa;       // the accelerator demo's images
extern const char* const zy_m_path_ext;       // external probe tools

// Whether the running kernel is a 4.19 kernel, as runKernel found.
bool kernel_is_4_19();

// Creates the working directory and its dumpInfo, sysSet and vk folders.
void make_work_dirs();

// Copies /proc/version into kernel_version and notes whether the kernel is
// a 4.19 kernel.
void runKernel();
