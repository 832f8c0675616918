/*
 * Gathers every object the display driver reports into one lxo_resources tree of owning pointers,
 * before anything is printed. get_resources reads the resource list, then read_objects fetches
 * each CRTC, encoder, connector and framebuffer, then the CRTC and connector properties, and
 * finally read_planes. An object that cannot be read is reported on stderr and leaves a null
 * entry, and the walk goes on. Only unreadable resources or a failed allocation abandon the set.
 * free_resources deletes the set, and each smart pointer in it releases its libdrm result.
 */
#include "lxo/lxo_info_model.h"

#include <errno.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "lxo/drm_names.h"

namespace {

// It is called right after the failing libdrm call, so errno still describes that failure.
void report(const char* kind, uint32_t id) {
  std::fprintf(stderr, "could not get %s %i: %s\n", kind, static_cast<int>(id), std::strerror(errno));
}

template <class T>
std::unique_ptr<T[]> array_of(int count) {
  // With nothrow, running out of memory gives null instead of throwing. A negative count becomes
  // an empty array. A zero-length new[] still returns a non-null pointer, so an object with no
  // items is not mistaken for out of memory.
  return std::unique_ptr<T[]>(new (std::nothrow) T[count > 0 ? count : 0]);
}

// Reads the blobs a blob property lists and the one its value names; false
// when out of memory.
bool read_blobs(int fd, const drmModePropertyRes& description, uint64_t value, PropertyBlobs* blobs) {
  // There is one slot per listed blob id, and each slot stays null when that blob cannot be
  // fetched.
  blobs->listed = array_of<BlobPtr>(description.count_blobs);
  if (!blobs->listed) return false;
  for (int i = 0; i < description.count_blobs; ++i)
    blobs->listed[i].reset(drmModeGetPropertyBlob(fd, description.blob_ids[i]));
  // For a blob property the value is a blob id, so a failed lookup leaves `value` null and the
  // dump prints an empty line.
  blobs->value.reset(drmModeGetPropertyBlob(fd, static_cast<uint32_t>(value)));
  return true;
}

// Reads an object's properties, their descriptions and blobs; false when
// out of memory.
bool read_properties(int fd, uint32_t id, uint32_t type, const char* kind, PropertyList* properties) {
  properties->list.reset(drmModeObjectGetProperties(fd, id, type));
  if (!properties->list) {
    std::fprintf(stderr, "could not get %s %i properties: %s\n", kind, static_cast<int>(id), std::strerror(errno));
    // An unreadable list is reported, not fatal: `list` stays null and the printer shows it as
    // having no properties.
    return true;
  }
  const int count = static_cast<int>(properties->list->count_props);
  properties->descriptions = array_of<PropertyPtr>(count);
  properties->blobs = array_of<PropertyBlobs>(count);
  // Both arrays have `count` slots, so the printer can index them in step with list->props.
  if (!properties->descriptions || !properties->blobs) return false;
  for (int i = 0; i < count; ++i) {
    properties->descriptions[i].reset(drmModeGetProperty(fd, properties->list->props[i]));
    const drmModePropertyRes* description = properties->descriptions[i].get();
    // Non-blob properties, and those without a description, keep an empty PropertyBlobs with both
    // pointers null.
    if (description != nullptr && is_kind(*description, DRM_MODE_PROP_BLOB) &&
        !read_blobs(fd, *description, properties->list->prop_values[i], &properties->blobs[i]))
      return false;
  }
  return true;
}

bool read_planes(int fd, lxo_resources* set) {
  set->plane_resources.reset(drmModeGetPlaneResources(fd));
  if (!set->plane_resources) {
    std::fprintf(stderr, "drmModeGetPlaneResources failed: %s\n", std::strerror(errno));
    // A missing plane list leaves `planes` null, and print_planes checks plane_resources before
    // indexing it.
    return true;
  }
  const drmModePlaneRes& planes = *set->plane_resources;
  set->planes = array_of<PlaneEntry>(static_cast<int>(planes.count_planes));
  if (!set->planes) return false;
  for (uint32_t i = 0; i < planes.count_planes; ++i) {
    set->planes[i].plane.reset(drmModeGetPlane(fd, planes.planes[i]));
    if (!set->planes[i].plane) report("plane", planes.planes[i]);
  }
  // The properties come in a second pass, and only for the planes the first pass could read.
  for (uint32_t i = 0; i < planes.count_planes; ++i) {
    if (set->planes[i].plane &&
        !read_properties(fd, planes.planes[i], DRM_MODE_OBJECT_PLANE, "plane", &set->planes[i].properties))
      return false;
  }
  return true;
}

// Reads every object the resources list; false when out of memory.
bool read_objects(int fd, lxo_resources* set) {
  // get_resources has already checked that `resources` is non-null.
  const drmModeRes& res = *set->resources;
  set->crtcs = array_of<CrtcEntry>(res.count_crtcs);
  set->encoders = array_of<EncoderPtr>(res.count_encoders);
  set->connectors = array_of<ConnectorEntry>(res.count_connectors);
  set->fbs = array_of<FbPtr>(res.count_fbs);
  if (!set->crtcs || !set->encoders || !set->connectors || !set->fbs) return false;

  for (int i = 0; i < res.count_crtcs; ++i) {
    set->crtcs[i].crtc.reset(drmModeGetCrtc(fd, res.crtcs[i]));
    if (!set->crtcs[i].crtc) report("crtc", res.crtcs[i]);
  }
  for (int i = 0; i < res.count_encoders; ++i) {
    set->encoders[i].reset(drmModeGetEncoder(fd, res.encoders[i]));
    if (!set->encoders[i]) report("encoder", res.encoders[i]);
  }
  for (int i = 0; i < res.count_connectors; ++i) {
    ConnectorEntry& entry = set->connectors[i];
    entry.connector.reset(drmModeGetConnector(fd, res.connectors[i]));
    if (!entry.connector) {
      report("connector", res.connectors[i]);
      continue;
    }
    PrintedName type;
    // The name is written only for readable connectors, which are the only ones printed. snprintf
    // cuts it to fit the 40-byte field.
    std::snprintf(entry.name, sizeof entry.name, "%s-%u",
                  name_or_code(util_lookup_connector_type_name(entry.connector->connector_type),
                               entry.connector->connector_type, &type),
                  entry.connector->connector_type_id);
  }
  for (int i = 0; i < res.count_fbs; ++i) {
    set->fbs[i].reset(drmModeGetFB(fd, res.fbs[i]));
    if (!set->fbs[i]) report("fb", res.fbs[i]);
  }

  // The properties are read only after every object, and only for the objects that could be read.
  for (int i = 0; i < res.count_crtcs; ++i) {
    if (set->crtcs[i].crtc &&
        !read_properties(fd, res.crtcs[i], DRM_MODE_OBJECT_CRTC, "crtc", &set->crtcs[i].properties))
      return false;
  }
  for (int i = 0; i < res.count_connectors; ++i) {
    if (set->connectors[i].connector &&
        !read_properties(fd, res.connectors[i], DRM_MODE_OBJECT_CONNECTOR, "connector",
                         &set->connectors[i].properties))
      return false;
  }
  return read_planes(fd, set);
}

}  // namespace

lxo_resources* get_resources(int fd) {
  // The value-initialising () starts every pointer in the set null, so a partly filled set can be
  // handed to free_resources.
  lxo_resources* set = new (std::nothrow) lxo_resources();
  if (set == nullptr) return nullptr;
  set->resources.reset(drmModeGetResources(fd));
  if (!set->resources) {
    std::fprintf(stderr, "drmModeGetResources failed: %s\n", std::strerror(errno));
    free_resources(set);
    return nullptr;
  }
  if (!read_objects(fd, set)) {
    free_resources(set);
    return nullptr;
  }
  return set;
}

void free_resources(lxo_resources* set) { delete set; }
