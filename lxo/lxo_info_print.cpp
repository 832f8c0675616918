/*
 * Prints the gathered device state as tab-separated tables, in the order encoders, connectors,
 * CRTCs, planes, framebuffers. Each table skips null entries, so an object reported unreadable
 * while gathering does not appear. dump_prop decodes one property's flags, kind, possible values
 * and current value. It uses the blobs stored beside it in PropertyBlobs, at the same index as the
 * property list. Everything is read from the lxo_resources set, so printing makes no device calls.
 */
#include "lxo/lxo_info_print.h"

#include <cstdio>

#include "lxo/drm_names.h"

namespace {

// Connectors pass false and CRTCs and planes pass true. descriptions and blobs exist whenever
// `list` does, because a failed allocation of either discards the whole set before printing.
void print_properties(const PropertyList& properties, bool say_when_missing) {
  if (!properties.list) {
    if (say_when_missing) std::printf("  no properties found\n");
    return;
  }
  std::printf("  props:\n");
  for (uint32_t i = 0; i < properties.list->count_props; ++i)
    dump_prop(properties.descriptions[i].get(), &properties.blobs[i], properties.list->props[i],
              properties.list->prop_values[i]);
}

void print_encoders(const lxo_resources& set) {
  std::printf("Encoders:\n");
  std::printf("id\tcrtc\ttype\tpossible crtcs\tpossible clones\t\n");
  // The loop bounds come from the resource counts, which sized the entry arrays when the set was
  // gathered.
  for (int i = 0; i < set.resources->count_encoders; ++i) {
    const drmModeEncoder* encoder = set.encoders[i].get();
    if (encoder == nullptr) continue;
    PrintedName type;
    std::printf("%d\t%d\t%s\t0x%08x\t0x%08x\n", encoder->encoder_id, encoder->crtc_id,
                name_or_code(util_lookup_encoder_type_name(encoder->encoder_type), encoder->encoder_type, &type),
                encoder->possible_crtcs, encoder->possible_clones);
  }
  std::printf("\n");
}

void print_connectors(const lxo_resources& set) {
  std::printf("Connectors:\n");
  std::printf("id\tencoder\tstatus\t\tname\t\tsize (mm)\tmodes\tencoders\n");
  for (int i = 0; i < set.resources->count_connectors; ++i) {
    const ConnectorEntry& entry = set.connectors[i];
    const drmModeConnector* connector = entry.connector.get();
    if (connector == nullptr) continue;
    PrintedName status;
    std::printf("%d\t%d\t%s\t%-15s\t%dx%d\t\t%d\t", connector->connector_id, connector->encoder_id,
                name_or_code(util_lookup_connector_status_name(connector->connection), connector->connection, &status),
                entry.name, connector->mmWidth, connector->mmHeight, connector->count_modes);
    // Lists the connector's possible encoder ids, separated by commas.
    for (int j = 0; j < connector->count_encoders; ++j) std::printf("%s%d", j > 0 ? ", " : "", connector->encoders[j]);
    std::printf("\n");
    if (connector->count_modes > 0) {
      std::printf("  modes:\n");
      std::printf("\tname refresh (Hz) hdisp hss hse htot vdisp vss vse vtot)\n");
      for (int j = 0; j < connector->count_modes; ++j) dump_mode(&connector->modes[j]);
    }
    print_properties(entry.properties, false);
  }
  std::printf("\n");
}

void print_crtcs(const lxo_resources& set) {
  std::printf("CRTCs:\n");
  std::printf("id\tfb\tpos\tsize\n");
  for (int i = 0; i < set.resources->count_crtcs; ++i) {
    const drmModeCrtc* crtc = set.crtcs[i].crtc.get();
    if (crtc == nullptr) continue;
    std::printf("%d\t%d\t(%d,%d)\t(%dx%d)\n", crtc->crtc_id, crtc->buffer_id, crtc->x, crtc->y, crtc->width,
                crtc->height);
    dump_mode(&crtc->mode);
    print_properties(set.crtcs[i].properties, true);
  }
  std::printf("\n");
}

void print_planes(const lxo_resources& set) {
  std::printf("Planes:\n");
  std::printf("id\tcrtc\tfb\tCRTC x,y\tx,y\tgamma size\tpossible crtcs\n");
  // The header is still printed when there is no plane list, so the table is just empty.
  if (!set.plane_resources) return;
  for (uint32_t i = 0; i < set.plane_resources->count_planes; ++i) {
    const drmModePlane* plane = set.planes[i].plane.get();
    if (plane == nullptr) continue;
    std::printf("%d\t%d\t%d\t%d,%d\t\t%d,%d\t%-8d\t0x%08x\n", plane->plane_id, plane->crtc_id, plane->fb_id,
                plane->crtc_x, plane->crtc_y, plane->x, plane->y, plane->gamma_size, plane->possible_crtcs);
    // A plane that lists no formats also skips its property list, because this continue jumps past
    // print_properties.
    if (plane->count_formats == 0) continue;
    std::printf("  formats:");
    for (uint32_t j = 0; j < plane->count_formats; ++j)
      std::printf(" %4.4s", reinterpret_cast<const char*>(&plane->formats[j]));
    std::printf("\n");
    print_properties(set.planes[i].properties, true);
  }
  std::printf("\n");
}

void print_fbs(const lxo_resources& set) {
  std::printf("Frame buffers:\n");
  std::printf("id\tsize\tpitch\n");
  for (int i = 0; i < set.resources->count_fbs; ++i) {
    const drmModeFB* fb = set.fbs[i].get();
    if (fb != nullptr) std::printf("%u\t(%ux%u)\t%u\n", fb->fb_id, fb->width, fb->height, fb->pitch);
  }
  std::printf("\n");
}

}  // namespace

void dump_mode(const drmModeModeInfo* mode) {
  // The precision bound keeps printf inside the fixed-size name array even when the name fills it
  // with no terminating NUL.
  std::printf("  %.*s %d %d %d %d %d %d %d %d %d %d", DRM_DISPLAY_MODE_LEN, mode->name, mode->vrefresh,
              mode->hdisplay, mode->hsync_start, mode->hsync_end, mode->htotal, mode->vdisplay, mode->vsync_start,
              mode->vsync_end, mode->vtotal, mode->clock);
  std::printf(" flags: ");
  // The separator starts empty so the first matching name has no comma before it. The same pattern
  // is used for the mode types below.
  const char* separator = "";
  for (const BitName& flag : kModeFlags) {
    if (mode->flags & flag.bit) {
      std::printf("%s%s", separator, flag.name);
      separator = ", ";
    }
  }
  std::printf("; type: ");
  separator = "";
  for (const BitName& type : kModeTypes) {
    if (mode->type & type.bit) {
      std::printf("%s%s", separator, type.name);
      separator = ", ";
    }
  }
  std::printf("\n");
}

void dump_prop(const drmModePropertyRes* description, const PropertyBlobs* blobs, uint32_t id, uint64_t value) {
  std::printf("\t%d", id);
  if (description == nullptr) {
    std::printf("\n");
    return;
  }
  const drmModePropertyRes& p = *description;
  std::printf(" %.*s:\n", DRM_PROP_NAME_LEN, p.name);
  std::printf("\t\tflags:");
  if (p.flags & DRM_MODE_PROP_PENDING) std::printf(" pending");
  if (p.flags & DRM_MODE_PROP_IMMUTABLE) std::printf(" immutable");
  static const struct {
    uint32_t kind;
    const char* name;
  } kKinds[] = {{DRM_MODE_PROP_SIGNED_RANGE, " signed range"}, {DRM_MODE_PROP_RANGE, " range"},
                {DRM_MODE_PROP_ENUM, " enum"},                 {DRM_MODE_PROP_BITMASK, " bitmask"},
                {DRM_MODE_PROP_BLOB, " blob"},                 {DRM_MODE_PROP_OBJECT, " object"}};
  for (const auto& kind : kKinds) {
    if (is_kind(p, kind.kind)) std::printf("%s", kind.name);
  }
  std::printf("\n");

  // Signed ranges print their limits as signed numbers, so a stored 0xFFFFFFFFFFFFFFFF shows as
  // -1. Plain ranges print the same field unsigned.
  if (is_kind(p, DRM_MODE_PROP_SIGNED_RANGE)) {
    std::printf("\t\tvalues:");
    for (int i = 0; i < p.count_values; ++i) std::printf(" %lld", static_cast<long long>(p.values[i]));
    std::printf("\n");
  }
  if (is_kind(p, DRM_MODE_PROP_RANGE)) {
    std::printf("\t\tvalues:");
    for (int i = 0; i < p.count_values; ++i) std::printf(" %llu", static_cast<unsigned long long>(p.values[i]));
    std::printf("\n");
  }
  // A property's values are printed either as enum pairs or as bitmask names, never both, because
  // of the else-if.
  if (is_kind(p, DRM_MODE_PROP_ENUM)) {
    std::printf("\t\tenums:");
    for (int i = 0; i < p.count_enums; ++i)
      std::printf(" %.*s=%llu", DRM_PROP_NAME_LEN, p.enums[i].name, static_cast<unsigned long long>(p.enums[i].value));
    std::printf("\n");
  } else if (is_kind(p, DRM_MODE_PROP_BITMASK)) {
    std::printf("\t\tvalues:");
    for (int i = 0; i < p.count_enums; ++i) {
      // A bit number beyond the 64-bit value has no mask.
      const unsigned long long mask = p.enums[i].value < 64 ? 1ULL << p.enums[i].value : 0;
      std::printf(" %.*s=0x%llx", DRM_PROP_NAME_LEN, p.enums[i].name, mask);
    }
    std::printf("\n");
  }
  const bool blob = is_kind(p, DRM_MODE_PROP_BLOB);
  // Each listed blob id prints one hex block. When the listed array is missing, each id prints an
  // empty line instead.
  if (blob) {
    std::printf("\t\tblobs:\n");
    for (int i = 0; i < p.count_blobs; ++i) dump_blob(blobs != nullptr && blobs->listed ? blobs->listed[i].get() : nullptr);
    std::printf("\n");
  }
  std::printf("\t\tvalue:");
  // A blob property's value is printed as the named blob's bytes, not as its id.
  if (blob) {
    dump_blob(blobs != nullptr ? blobs->value.get() : nullptr);
  } else if (is_kind(p, DRM_MODE_PROP_SIGNED_RANGE)) {
    std::printf(" %lld\n", static_cast<long long>(value));
  } else {
    std::printf(" %llu\n", static_cast<unsigned long long>(value));
  }
}

// Example: 20 bytes print one row of 16 pairs and one row of 4. A length of 0 prints only the
// final line end.
void print_blob_bytes(const uint8_t* data, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) {
    if (i % 16 == 0) std::printf("\n\t\t\t");
    // hh reads the argument as an unsigned char, so each byte always prints as exactly two hex
    // digits.
    std::printf("%.2hhx", data[i]);
  }
  std::printf("\n");
}

void dump_blob(const drmModePropertyBlobRes* blob) {
  if (blob == nullptr) {
    std::printf("\n");
    return;
  }
  print_blob_bytes(static_cast<const uint8_t*>(blob->data), blob->length);
}

void print_resources(const lxo_resources& set) {
  print_encoders(set);
  print_connectors(set);
  print_crtcs(set);
  print_planes(set);
  print_fbs(set);
}
