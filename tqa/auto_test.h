// The accelerator auto test: conversion, rotation, alpha and scaling cases
// checked against the hardware's reference checksums.
#pragma once

// Format set of the Android formats (the only one the tests know).
constexpr int kAndroidFormatSet = 7;

// Byte size of each of the two working blocks (3840 x 2160 x 4).
constexpr long kAutoTestBlockSize = 33177600;

int format_convert_test(void* src, void* dst, int verbose, int set);
int rotate_test(void* src, void* dst, int verbose, int set);
int alpha_test(void* src, void* dst, int verbose);
int copyScale_test(void* src, void* dst, int verbose, int set);

void alpha_test_buffer_init(int* src, int* dst, int src_width, int src_height, int dst_width,
                            int dst_height);

// Runs the four groups in order on two shared blocks; 0 when all passed,
// -1 after the first group that failed.
int auto_test_interface(int verbose, int set);
