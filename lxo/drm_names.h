// Names of the DRM codes the display dump prints.
#pragma once

#include <xf86drmMode.h>

#include <cstdint>

// The name of a code, or nullptr for a code the tables do not know.
const char* util_lookup_encoder_type_name(uint32_t type);
const char* util_lookup_connector_status_name(uint32_t status);
const char* util_lookup_connector_type_name(uint32_t type);

// A bit of a mode's flags or type and its name.
struct BitName {
  uint32_t bit;
  const char* name;
};
// The named bits of the mode flags and of the mode type, in bit order.
extern const BitName kModeFlags[14];
extern const BitName kModeTypes[7];

// Whether the property is of the kind (DRM_MODE_PROP_RANGE, ...): by the
// extended-kind field when it is set, else by the flag bit.
bool is_kind(const drmModePropertyRes& property, uint32_t kind);

// A name for printing: the table's, else the code in decimal (written into
// the buffer).
struct PrintedName {
  char text[16];
};
const char* name_or_code(const char* name, uint32_t code, PrintedName* buffer);
