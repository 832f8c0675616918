#include "lxo/drm_names.h"

#include <cstdio>

namespace {

struct CodeName {
  uint32_t code;
  const char* name;
};

const CodeName kEncoderTypes[] = {{0, "none"}, {1, "DAC"},     {2, "TMDS"}, {3, "LVDS"},
                                  {4, "TVDAC"}, {5, "Virtual"}, {6, "DSI"},  {7, "DPMST"}};

const CodeName kConnectorStates[] = {{1, "connected"}, {2, "disconnected"}, {3, "unknown"}};

const CodeName kConnectorTypes[] = {
    {0, "unknown"},    {1, "VGA"},        {2, "DVI-I"}, {3, "DVI-D"},      {4, "DVI-A"}, {5, "composite"},
    {6, "s-video"},    {7, "LVDS"},       {8, "component"}, {9, "9-pin DIN"}, {10, "DP"}, {11, "HDMI-A"},
    {12, "HDMI-B"},    {13, "TV"},        {14, "eDP"},  {15, "Virtual"},   {16, "DSI"},
};

const char* const kModeFlags[kModeFlagBits] = {"phsync",    "nhsync", "pvsync", "nvsync", "interlace",
                                               "dblscan",   "csync",  "pcsync", "ncsync", "hskew",
                                               "bcast",     "pixmux", "dblclk", "clkdiv2"};

const char* const kModeTypes[kModeTypeBits] = {"builtin", "clock_c", "crtc_c", "preferred",
                                               "default", "userdef", "driver"};

template <size_t N>
const char* lookup(const CodeName (&table)[N], uint32_t code) {
  for (const CodeName& entry : table) {
    if (entry.code == code) return entry.name;
  }
  return nullptr;
}

}  // namespace

const char* util_lookup_encoder_type_name(uint32_t type) { return lookup(kEncoderTypes, type); }
const char* util_lookup_connector_status_name(uint32_t status) { return lookup(kConnectorStates, status); }
const char* util_lookup_connector_type_name(uint32_t type) { return lookup(kConnectorTypes, type); }

const char* mode_flag_name(int bit) { return kModeFlags[bit]; }
const char* mode_type_name(int bit) { return kModeTypes[bit]; }

const char* name_or_code(const char* name, uint32_t code, PrintedName* buffer) {
  if (name != nullptr) return name;
  std::snprintf(buffer->text, sizeof buffer->text, "%u", code);
  return buffer->text;
}
