// The display dump's tables, printed on standard output from what was
// gathered (lxo/lxo_info_model.h): nothing here reads the device.
#pragma once

#include <xf86drmMode.h>

#include <cstdint>

#include "lxo/lxo_info_model.h"

// One mode line: name, refresh, timings, clock, flag and type names.
void dump_mode(const drmModeModeInfo* mode);

// One property: its id, then (with a description) its name, kinds,
// possible values and current value. A blob property's blobs are those
// gathered with it (nullptr: none could be read).
void dump_prop(const drmModePropertyRes* description, const PropertyBlobs* blobs, uint32_t id, uint64_t value);

// A blob's bytes in hexadecimal, 16 to an indented row; a line end only
// for no blob (one that could not be read).
void dump_blob(const drmModePropertyBlobRes* blob);
void print_blob_bytes(const uint8_t* data, uint32_t length);

// The whole dump: encoders, connectors, CRTCs, planes, framebuffers.
void print_resources(const lxo_resources& set);
