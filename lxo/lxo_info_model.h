// Everything the display driver reports, gathered before it is printed.
#pragma once

#include <cstdint>
#include <memory>

#include "lxo/drm_objects.h"

// The blobs of a blob property: one per blob id its description lists,
// and the one its value names; null where the device gave none.
struct PropertyBlobs {
  std::unique_ptr<BlobPtr[]> listed;
  BlobPtr value;
};

// An object's property list, the description of each property and the
// blobs of each blob property; the list is null when it could not be
// read, a description when that one could not.
struct PropertyList {
  PropertiesPtr list;
  std::unique_ptr<PropertyPtr[]> descriptions;
  std::unique_ptr<PropertyBlobs[]> blobs;
};

struct CrtcEntry {
  CrtcPtr crtc;  // null: unreadable
  PropertyList properties;
};

struct ConnectorEntry {
  ConnectorPtr connector;  // null: unreadable
  PropertyList properties;
  char name[40];  // connector type name and its index, "HDMI-A-1"
};

struct PlaneEntry {
  PlanePtr plane;  // null: unreadable
  PropertyList properties;
};

struct lxo_resources {
  ResourcesPtr resources;
  std::unique_ptr<CrtcEntry[]> crtcs;
  std::unique_ptr<EncoderPtr[]> encoders;
  std::unique_ptr<ConnectorEntry[]> connectors;
  std::unique_ptr<FbPtr[]> fbs;
  PlaneResPtr plane_resources;  // null: unreadable, no planes
  std::unique_ptr<PlaneEntry[]> planes;
};

// Reads every object of the device, with every property and blob the dump
// prints, reporting each object that cannot be read on standard error. nullptr when the resources cannot be read (reported)
// or memory runs out.
lxo_resources* get_resources(int fd);

// Releases the set and everything in it.
void free_resources(lxo_resources* set);
