// The tool's working directory and the kernel flavour found at start-up.
#pragma once

extern const char* const zy_m_path;
extern const char* const zy_m_path_sysSet;
extern const char* const zy_m_path_vk;
extern const char* const zy_m_path_voltage;

// 1 when the running kernel is a 4.19 kernel.
extern int kernel_4_19;

// Creates the working directory and its dumpInfo, sysSet and vk folders.
void make_work_dirs();

// Copies /proc/version into kernel_version and sets kernel_4_19.
void runKernel();
