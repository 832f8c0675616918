/*
 * Finds the CRTC for the display test in two passes, each in CRTC list order. The first pass takes
 * the first CRTC whose ACTIVE property is set, or switches on the wanted CRTC if it is reached
 * first while inactive. Only when neither is met does the second pass run: it takes the first
 * connected connector and the encoder listed first for it, then switches on the first CRTC that
 * encoder can drive whose mode set succeeds. Switching on builds a mode-sized XB24 framebuffer for
 * the mode set, and choose records the CRTC and its display size in the path.
 */
#include "lxo/crtc_search.h"

#include <errno.h>

#include <cstdio>
#include <cstring>

#include "lxo/buffers.h"
#include "lxo/drm_objects.h"
#include "lxo/formats.h"

namespace {

// Failed ends the whole search; only NotFound lets the second pass run.
enum class Outcome { Chosen, NotFound, Failed };

// Walks the connector list, narrating each; stops at the first connected
// one. Returns it (connected set), or the last one walked.
ConnectorPtr walk_connectors(int fd, const drmModeRes& resources, bool* connected) {
  *connected = false;
  // Stays empty when no connector can be fetched; each fetched connector that is not connected
  // replaces the one before and releases it.
  ConnectorPtr last;
  for (int i = 0; i < resources.count_connectors; ++i) {
    ConnectorPtr connector(drmModeGetConnector(fd, resources.connectors[i]));
    if (!connector) {
      std::fprintf(stderr, "Could not get connector %u: %s\n", resources.connectors[i], std::strerror(errno));
      continue;
    }
    std::fprintf(stderr, "<<<<< To find connector_id = %u, connection = %d\n", connector->connector_id,
                 connector->connection);
    if (connector->connection == DRM_MODE_CONNECTED) {
      std::fprintf(stderr, ">>>>> Find active connect_id %d\n", connector->connector_id);
      *connected = true;
      return connector;
    }
    last = std::move(connector);
  }
  return last;
}

// A connector that can drive a mode set: connected, with a mode.
ConnectorPtr connected_connector(int fd, const drmModeRes& resources, const char* none_text) {
  bool connected;
  ConnectorPtr connector = walk_connectors(fd, resources, &connected);
  // Either no connector was connected or none could be fetched, so the walk's result is dropped.
  if (!connected) {
    std::fprintf(stderr, "%s", none_text);
    return nullptr;
  }
  // switch_on uses modes[0], so a connected connector without modes is refused here.
  if (connector->count_modes == 0) {
    std::fprintf(stderr, "connector %u has no mode to set\n", connector->connector_id);
    return nullptr;
  }
  return connector;
}

// Switches the CRTC on with the connector's first mode, showing a
// mode-sized XB24 pattern; a buffer 0 without a size becomes that buffer.
// The mode set's result.
int switch_on(int fd, uint32_t crtc_id, drmModeConnector& connector, file_cfg* buffer0) {
  drmModeModeInfo& mode = connector.modes[0];
  file_cfg screen = {};
  screen.width = mode.hdisplay;
  screen.height = mode.vdisplay;
  std::memcpy(screen.format_str, "XB24", kFormatTextSize);
  screen.fourcc = util_format_fourcc(screen.format_str);
  uint32_t fb_id = 0;
  initial_win_buffer(fd, &screen, &fb_id);
  const int ret = drmModeSetCrtc(fd, crtc_id, fb_id, 0, 0, &connector.connector_id, 1, &mode);
  if (ret != 0) std::fprintf(stderr, "drmModeSetCrtc faild:%d\n", ret);
  // Only a buffer 0 missing its width or height is overwritten: a 0 x 0 one becomes the 1920 x
  // 1080 XB24 record for a 1920 x 1080 mode, and one with a size keeps it.
  if (buffer0 != nullptr && (buffer0->width == 0 || buffer0->height == 0)) *buffer0 = screen;
  return ret;
}

// index is the CRTC's position in the resources list, the bit that the encoders' possible_crtcs
// masks use for it.
void choose(uint32_t crtc_id, int index, const drmModeModeInfo& mode, DisplayPath* path) {
  *path = {crtc_id, index, mode.hdisplay, mode.vdisplay};
  std::fprintf(stderr, ">>>>> Find active crtc %d\n", crtc_id);
}

// First pass: a CRTC already active, or the wanted one switched on.
Outcome active_crtc(int fd, const drmModeRes& resources, uint32_t wanted_crtc, file_cfg* buffer0, DisplayPath* path) {
  for (int i = 0; i < resources.count_crtcs; ++i) {
    const uint32_t id = resources.crtcs[i];
    CrtcPtr crtc(drmModeGetCrtc(fd, id));
    if (!crtc) {
      std::fprintf(stderr, "Could not get crtc %u: %s\n", id, std::strerror(errno));
      continue;
    }
    std::fprintf(stderr, "<<<<< Want to find active CRTC: crtc_id = %d:\n", id);
    PropertiesPtr properties(drmModeObjectGetProperties(fd, id, DRM_MODE_OBJECT_CRTC));
    if (!properties) {
      std::fprintf(stderr, "Failed to found props crtc[%d] %s\n", id, std::strerror(errno));
      continue;
    }
    const std::vector<NamedProperty> named = named_properties(fd, *properties);
    const NamedProperty* active = find_property(named, "ACTIVE");
    // A CRTC without an ACTIVE property is passed over, neither chosen nor switched on.
    if (active == nullptr) continue;
    // The first active CRTC is chosen even when no connector is connected: the walk then yields
    // the last connector fetched, and its first mode still gives the size if it has one.
    if (active->value != 0) {
      bool connected;
      ConnectorPtr connector = walk_connectors(fd, resources, &connected);
      // Without a connector mode the CRTC's own tells the screen size.
      choose(id, i, connector && connector->count_modes > 0 ? connector->modes[0] : crtc->mode, path);
      return Outcome::Chosen;
    }
    // An inactive wanted CRTC reached before any active one is switched on and chosen whatever the
    // mode set returns, and CRTCs after it are not looked at.
    if (id == wanted_crtc) {
      ConnectorPtr connector = connected_connector(fd, resources, "failed to find usable connect\n");
      if (!connector) return Outcome::Failed;
      switch_on(fd, id, *connector, buffer0);
      choose(id, i, connector->modes[0], path);
      return Outcome::Chosen;
    }
  }
  return Outcome::NotFound;
}

// Second pass: a CRTC that the connected connector's first encoder can
// drive, switched on.
bool switch_on_connected(int fd, const drmModeRes& resources, file_cfg* buffer0, DisplayPath* path) {
  std::fprintf(stderr, ">>>>> Can't to find active crtc, try to find connected connector\n");
  ConnectorPtr connector = connected_connector(fd, resources, "failed to find connected connect\n");
  if (!connector) return false;
  EncoderPtr encoder;
  // Stops at the first encoder whose id is the connector's first listed encoder; the connector's
  // other encoders are not tried.
  for (int i = 0; i < resources.count_encoders && !encoder; ++i) {
    EncoderPtr candidate(drmModeGetEncoder(fd, resources.encoders[i]));
    if (!candidate) {
      std::fprintf(stderr, "Failed to get encoder %d", resources.encoders[i]);
      continue;
    }
    if (connector->count_encoders > 0 && candidate->encoder_id == connector->encoders[0]) {
      std::fprintf(stderr, ">>>>> Find encoder %d , connector_id = %d \n", candidate->encoder_id,
                   connector->connector_id);
      encoder = std::move(candidate);
    }
  }
  if (!encoder) {
    std::fprintf(stderr, "failed to find connect_id = %d encoder\n", connector->connector_id);
    return false;
  }
  // possible_crtcs is a 32-bit mask with bit k for the CRTC at list position k, so positions from
  // 32 on cannot be tested and the loop ends there.
  for (int k = 0; k < resources.count_crtcs && k < 32; ++k) {
    const uint32_t id = resources.crtcs[k];
    CrtcPtr crtc(drmModeGetCrtc(fd, id));
    if (!crtc) {
      std::fprintf(stderr, "Could not get crtc %u: %s\n", id, std::strerror(errno));
      continue;
    }
    if (!(encoder->possible_crtcs & (1u << k))) continue;
    std::fprintf(stderr, "<<<<< To find active connector = %d,crtc_id = %d, encoder = %d\n", connector->connector_id,
                 id, encoder->encoder_id);
    // A failed mode set moves on to the next CRTC the encoder can drive.
    if (switch_on(fd, id, *connector, buffer0) == 0) {
      choose(id, k, connector->modes[0], path);
      return true;
    }
  }
  std::fprintf(stderr, "Failed to find crtc by connected connector\n");
  return false;
}

}  // namespace

bool find_display(int fd, const drmModeRes& resources, uint32_t wanted_crtc, file_cfg* buffer0, DisplayPath* path) {
  switch (active_crtc(fd, resources, wanted_crtc, buffer0, path)) {
    case Outcome::Chosen:
      return true;
    case Outcome::Failed:
      return false;
    case Outcome::NotFound:
      break;
  }
  return switch_on_connected(fd, resources, buffer0, path);
}
