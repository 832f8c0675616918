// The display dump's tables, printed on standard output.
#pragma once

#include <xf86drmMode.h>

#include <cstdint>

#include "lxo/lxo_info_model.h"

// One mode line: name, refresh, timings, clock, flag and type names.
void dump_mode(const drmModeModeInfo* mode);

// One property: its id, then (with a description) its name, kinds,
// possible values and current value. Blobs are fetched from the device.
void dump_prop(int fd, const drmModePropertyRes* description, uint32_t id, uint64_t value);

// A blob's bytes in hexadecimal, 16 to an indented row; a line end only
// when the blob cannot be read.
void dump_blob(int fd, uint32_t blob_id);
void print_blob_bytes(const uint8_t* data, uint32_t length);

// The whole dump: encoders, connectors, CRTCs, planes, framebuffers.
void print_resources(int fd, const lxo_resources& set);
