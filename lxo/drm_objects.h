// libdrm query results owned by smart pointers, and an object's properties
// by name.
#pragma once

#include <xf86drm.h>
#include <xf86drmMode.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

template <class T, void (*Free)(T*)>
struct DrmFree {
  void operator()(T* object) const { Free(object); }
};

using ResourcesPtr = std::unique_ptr<drmModeRes, DrmFree<drmModeRes, drmModeFreeResources>>;
using CrtcPtr = std::unique_ptr<drmModeCrtc, DrmFree<drmModeCrtc, drmModeFreeCrtc>>;
using ConnectorPtr = std::unique_ptr<drmModeConnector, DrmFree<drmModeConnector, drmModeFreeConnector>>;
using EncoderPtr = std::unique_ptr<drmModeEncoder, DrmFree<drmModeEncoder, drmModeFreeEncoder>>;
using PlaneResPtr = std::unique_ptr<drmModePlaneRes, DrmFree<drmModePlaneRes, drmModeFreePlaneResources>>;
using PlanePtr = std::unique_ptr<drmModePlane, DrmFree<drmModePlane, drmModeFreePlane>>;
using PropertiesPtr =
    std::unique_ptr<drmModeObjectProperties, DrmFree<drmModeObjectProperties, drmModeFreeObjectProperties>>;
using PropertyPtr = std::unique_ptr<drmModePropertyRes, DrmFree<drmModePropertyRes, drmModeFreeProperty>>;
using FbPtr = std::unique_ptr<drmModeFB, DrmFree<drmModeFB, drmModeFreeFB>>;
using BlobPtr = std::unique_ptr<drmModePropertyBlobRes, DrmFree<drmModePropertyBlobRes, drmModeFreePropertyBlob>>;
using AtomicReqPtr = std::unique_ptr<drmModeAtomicReq, DrmFree<drmModeAtomicReq, drmModeAtomicFree>>;

// One property of an object: its name, id and current value.
struct NamedProperty {
  std::string name;
  uint32_t id;
  uint64_t value;
};

// The object's properties with their names; one whose description cannot
// be read is left out.
std::vector<NamedProperty> named_properties(int fd, const drmModeObjectProperties& properties);

// The property of that name, or nullptr; it points into `properties`,
// which must outlive it.
const NamedProperty* find_property(const std::vector<NamedProperty>& properties, const char* name);
