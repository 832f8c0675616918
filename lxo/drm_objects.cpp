/*
 * Lists an object's properties with their names and finds one by name.
 */
#include "lxo/drm_objects.h"

#include <cstring>

std::vector<NamedProperty> named_properties(int fd, const drmModeObjectProperties& properties) {
  std::vector<NamedProperty> named;
  for (uint32_t i = 0; i < properties.count_props; ++i) {
    PropertyPtr description(drmModeGetProperty(fd, properties.props[i]));
    // A property whose description cannot be read is left out, so the list may be shorter than
    // count_props.
    if (description) named.push_back({description->name, properties.props[i], properties.prop_values[i]});
  }
  return named;
}

const NamedProperty* find_property(const std::vector<NamedProperty>& properties, const char* name) {
  for (const NamedProperty& property : properties) {
    // Returns the first property of that name, as a pointer into the vector that lasts while the
    // vector is unchanged.
    if (property.name == name) return &property;
  }
  return nullptr;
}
