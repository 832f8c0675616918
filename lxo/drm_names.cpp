/*
 * Maps DRM codes to names for the display dump. lookup scans each code table in order and yields
 * nullptr for a code it lacks; name_or_code then turns that case into the decimal code. The bit
 * tables are exported for printing mode flags and types. is_kind tells a property's kind whether
 * the kernel reports it as a flag bit or in the extended-type field.
 */
#include "lxo/drm_names.h"

#include <cstdio>

namespace {

struct CodeName {
  uint32_t code;
  const char* name;
};

const CodeName kEncoderTypes[] = {
    {DRM_MODE_ENCODER_NONE, "none"},   {DRM_MODE_ENCODER_DAC, "DAC"},         {DRM_MODE_ENCODER_TMDS, "TMDS"},
    {DRM_MODE_ENCODER_LVDS, "LVDS"},   {DRM_MODE_ENCODER_TVDAC, "TVDAC"},     {DRM_MODE_ENCODER_VIRTUAL, "Virtual"},
    {DRM_MODE_ENCODER_DSI, "DSI"},     {DRM_MODE_ENCODER_DPMST, "DPMST"},
};

const CodeName kConnectorStates[] = {
    {DRM_MODE_CONNECTED, "connected"},
    {DRM_MODE_DISCONNECTED, "disconnected"},
    {DRM_MODE_UNKNOWNCONNECTION, "unknown"},
};

const CodeName kConnectorTypes[] = {
    {DRM_MODE_CONNECTOR_Unknown, "unknown"},     {DRM_MODE_CONNECTOR_VGA, "VGA"},
    {DRM_MODE_CONNECTOR_DVII, "DVI-I"},          {DRM_MODE_CONNECTOR_DVID, "DVI-D"},
    {DRM_MODE_CONNECTOR_DVIA, "DVI-A"},          {DRM_MODE_CONNECTOR_Composite, "composite"},
    {DRM_MODE_CONNECTOR_SVIDEO, "s-video"},      {DRM_MODE_CONNECTOR_LVDS, "LVDS"},
    {DRM_MODE_CONNECTOR_Component, "component"}, {DRM_MODE_CONNECTOR_9PinDIN, "9-pin DIN"},
    {DRM_MODE_CONNECTOR_DisplayPort, "DP"},      {DRM_MODE_CONNECTOR_HDMIA, "HDMI-A"},
    {DRM_MODE_CONNECTOR_HDMIB, "HDMI-B"},        {DRM_MODE_CONNECTOR_TV, "TV"},
    {DRM_MODE_CONNECTOR_eDP, "eDP"},             {DRM_MODE_CONNECTOR_VIRTUAL, "Virtual"},
    {DRM_MODE_CONNECTOR_DSI, "DSI"},
};

// Linear scan that returns the first matching entry; a code in no entry gives nullptr.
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

const BitName kModeFlags[14] = {
    {DRM_MODE_FLAG_PHSYNC, "phsync"}, {DRM_MODE_FLAG_NHSYNC, "nhsync"},       {DRM_MODE_FLAG_PVSYNC, "pvsync"},
    {DRM_MODE_FLAG_NVSYNC, "nvsync"}, {DRM_MODE_FLAG_INTERLACE, "interlace"}, {DRM_MODE_FLAG_DBLSCAN, "dblscan"},
    {DRM_MODE_FLAG_CSYNC, "csync"},   {DRM_MODE_FLAG_PCSYNC, "pcsync"},       {DRM_MODE_FLAG_NCSYNC, "ncsync"},
    {DRM_MODE_FLAG_HSKEW, "hskew"},   {DRM_MODE_FLAG_BCAST, "bcast"},         {DRM_MODE_FLAG_PIXMUX, "pixmux"},
    {DRM_MODE_FLAG_DBLCLK, "dblclk"}, {DRM_MODE_FLAG_CLKDIV2, "clkdiv2"},
};

// The clock and CRTC type constants carry the builtin bit too: each name
// stands for its own bit alone.
const BitName kModeTypes[7] = {
    {DRM_MODE_TYPE_BUILTIN, "builtin"},
    {DRM_MODE_TYPE_CLOCK_C & ~DRM_MODE_TYPE_BUILTIN, "clock_c"},
    {DRM_MODE_TYPE_CRTC_C & ~DRM_MODE_TYPE_BUILTIN, "crtc_c"},
    {DRM_MODE_TYPE_PREFERRED, "preferred"},
    {DRM_MODE_TYPE_DEFAULT, "default"},
    {DRM_MODE_TYPE_USERDEF, "userdef"},
    {DRM_MODE_TYPE_DRIVER, "driver"},
};

bool is_kind(const drmModePropertyRes& property, uint32_t kind) {
  // Object and signed-range kinds are values of this field, so they are compared whole. Range,
  // enum, blob and bitmask are single flag bits, tested with a mask: a RANGE property has the
  // field 0 and matches through its flag bit.
  const uint32_t extended = property.flags & DRM_MODE_PROP_EXTENDED_TYPE;
  return extended ? extended == kind : (property.flags & kind) != 0;
}

const char* name_or_code(const char* name, uint32_t code, PrintedName* buffer) {
  if (name != nullptr) return name;
  // 16 bytes hold any 32-bit code, at most ten digits plus the terminator, as in 4294967295. The
  // pointer stays valid only as long as the caller's buffer.
  std::snprintf(buffer->text, sizeof buffer->text, "%u", code);
  return buffer->text;
}
