// Names of the DRM codes the display dump prints.
#pragma once

#include <cstdint>

// The name of a code, or nullptr for a code the tables do not know.
const char* util_lookup_encoder_type_name(uint32_t type);
const char* util_lookup_connector_status_name(uint32_t status);
const char* util_lookup_connector_type_name(uint32_t type);

// Names of the mode flag bits 0-13 and of the mode type bits 0-6.
const char* mode_flag_name(int bit);
const char* mode_type_name(int bit);
constexpr int kModeFlagBits = 14;
constexpr int kModeTypeBits = 7;

// A name for printing: the table's, else the code in decimal (written into
// the buffer).
struct PrintedName {
  char text[16];
};
const char* name_or_code(const char* name, uint32_t code, PrintedName* buffer);
