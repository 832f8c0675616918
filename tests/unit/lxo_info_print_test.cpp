// The display dump's printers of modes, properties and blobs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lxo/lxo_info_print.h"

namespace {

// Each call starts its own stdout capture and returns only what dump_mode wrote for this one mode.
std::string printed_mode(const drmModeModeInfo& mode) {
  testing::internal::CaptureStdout();
  dump_mode(&mode);
  return testing::internal::GetCapturedStdout();
}

TEST(LxoInfoPrint, Modes) {
  // Fields go in drmModeModeInfo order: clock 148500, hdisplay to htotal, hskew 0, vdisplay to
  // vtotal, vscan 0, vrefresh 60, flags, type, name. The printed line holds the name, vrefresh,
  // the eight timings and the clock, leaving out hskew and vscan.
  drmModeModeInfo mode = {148500, 1920, 2008, 2052, 2200, 0, 1080, 1084, 1089, 1125, 0, 60,
                          DRM_MODE_FLAG_PHSYNC | DRM_MODE_FLAG_PVSYNC, DRM_MODE_TYPE_DRIVER | DRM_MODE_TYPE_PREFERRED,
                          "1920x1080"};
  // Within each list the names come in rising bit order (phsync 1 before pvsync 4, preferred
  // before driver), joined by ", ", with "; " between the two lists.
  EXPECT_EQ(printed_mode(mode),
            "  1920x1080 60 1920 2008 2052 2200 1080 1084 1089 1125 148500 flags: phsync, pvsync; type: preferred, "
            "driver\n");
  // The expected line names only clkdiv2, so a set bit with no name is left out without any
  // placeholder.
  mode.flags = DRM_MODE_FLAG_CLKDIV2 | (1u << 14);  // bit 14 has no name
  mode.type = DRM_MODE_TYPE_BUILTIN;
  EXPECT_EQ(printed_mode(mode),
            "  1920x1080 60 1920 2008 2052 2200 1080 1084 1089 1125 148500 flags: clkdiv2; type: builtin\n");
  drmModeModeInfo empty = {};
  // With a zero mode the empty name leaves the two-space indent and a separating space, ten zeros
  // follow, and both lists stay empty.
  EXPECT_EQ(printed_mode(empty), "   0 0 0 0 0 0 0 0 0 0 flags: ; type: \n");
  // A name filling its whole field is printed without running past it.
  std::memset(mode.name, 'x', sizeof mode.name);
  mode.flags = mode.type = 0;
  // The 37 characters are the indent, the 32 name bytes and " 60". A vrefresh right after the 32nd
  // byte shows the name stopped at its field's end, though no terminator is there.
  EXPECT_EQ(printed_mode(mode).substr(0, 37), "  " + std::string(32, 'x') + " 60");
}

// A property description as the driver would give it.
struct Property {
  drmModePropertyRes res = {};
  std::vector<uint64_t> values;
  // res.values and res.enums point into these vectors, so a copied Property would still point at
  // the original's storage. Each one is used where it is built.
  std::vector<drm_mode_property_enum> enums;

  // The members are filled from the moved arguments before the body runs, so the pointers taken
  // below are of the members, not of the parameters.
  Property(const char* name, uint32_t flags, std::vector<uint64_t> v, std::vector<drm_mode_property_enum> e = {})
      : values(std::move(v)), enums(std::move(e)) {
    std::strncpy(res.name, name, sizeof res.name);
    res.flags = flags;
    res.count_values = static_cast<int>(values.size());
    res.values = values.data();
    res.count_enums = static_cast<int>(enums.size());
    res.enums = enums.data();
  }
};

std::string printed_prop(const drmModePropertyRes* description, uint32_t id, uint64_t value) {
  testing::internal::CaptureStdout();
  dump_prop(description, nullptr, id, value);
  return testing::internal::GetCapturedStdout();
}

TEST(LxoInfoPrint, PropertiesOfEachKind) {
  const Property range("ZPOS", DRM_MODE_PROP_RANGE, {0, 3});
  EXPECT_EQ(printed_prop(&range.res, 40, 2), "\t40 ZPOS:\n\t\tflags: range\n\t\tvalues: 0 3\n\t\tvalue: 2\n");

  // The flag words come as pending, immutable, then the kind. The atomic flag of the later cases
  // is never named.
  const Property immutable("non-desktop", DRM_MODE_PROP_RANGE | DRM_MODE_PROP_IMMUTABLE | DRM_MODE_PROP_PENDING, {0, 1});
  EXPECT_EQ(printed_prop(&immutable.res, 7, 0),
            "\t7 non-desktop:\n\t\tflags: pending immutable range\n\t\tvalues: 0 1\n\t\tvalue: 0\n");

  // INT32_MIN widened to uint64_t sign-extends, and the output prints it and the -5 value as
  // negative, so a signed range's numbers are read back as signed.
  const Property signed_range("CRTC_X", DRM_MODE_PROP_SIGNED_RANGE | DRM_MODE_PROP_ATOMIC,
                              {static_cast<uint64_t>(INT32_MIN), INT32_MAX});
  EXPECT_EQ(printed_prop(&signed_range.res, 41, static_cast<uint64_t>(-5)),
            "\t41 CRTC_X:\n\t\tflags: signed range\n\t\tvalues: -2147483648 2147483647\n\t\tvalue: -5\n");

  const Property object("CRTC_ID", DRM_MODE_PROP_OBJECT | DRM_MODE_PROP_ATOMIC, {DRM_MODE_OBJECT_CRTC});
  EXPECT_EQ(printed_prop(&object.res, 42, 64), "\t42 CRTC_ID:\n\t\tflags: object\n\t\tvalue: 64\n");

  const Property enumeration("type", DRM_MODE_PROP_ENUM | DRM_MODE_PROP_IMMUTABLE, {0, 1, 2},
                             {{0, "Overlay"}, {1, "Primary"}, {2, "Cursor"}});
  EXPECT_EQ(printed_prop(&enumeration.res, 43, 1),
            "\t43 type:\n\t\tflags: immutable enum\n\t\tenums: Overlay=0 Primary=1 Cursor=2\n\t\tvalue: 1\n");

  // Each bitmask entry's value is a bit number, printed as the mask 1 << value in hex: 3 gives 0x8
  // and 4 gives 0x10. The current value stays a plain number.
  const Property bitmask("rotation", DRM_MODE_PROP_BITMASK, {0, 3, 4},
                         {{0, "rotate-0"}, {3, "rotate-270"}, {4, "reflect-x"}});
  EXPECT_EQ(printed_prop(&bitmask.res, 44, 1),
            "\t44 rotation:\n\t\tflags: bitmask\n\t\tvalues: rotate-0=0x1 rotate-270=0x8 reflect-x=0x10\n"
            "\t\tvalue: 1\n");

  // The flag bits of legacy kinds do not count once the extended field
  // is set.
  const Property extended("odd", DRM_MODE_PROP_OBJECT | DRM_MODE_PROP_RANGE, {});
  EXPECT_EQ(printed_prop(&extended.res, 45, 0), "\t45 odd:\n\t\tflags: object\n\t\tvalue: 0\n");

  // A blob property whose blob the device does not give.
  const Property blob("EDID", DRM_MODE_PROP_BLOB | DRM_MODE_PROP_IMMUTABLE, {});
  // Neither a blob nor the value 99 is printed, and the value line ends right after its colon.
  EXPECT_EQ(printed_prop(&blob.res, 46, 99), "\t46 EDID:\n\t\tflags: immutable blob\n\t\tblobs:\n\n\t\tvalue:\n");

  // With no description only the tab and the id are printed.
  EXPECT_EQ(printed_prop(nullptr, 47, 5), "\t47\n");
}

TEST(LxoInfoPrint, BlobRowsOfSixteen) {
  uint8_t bytes[20];
  // The bytes are i * 13 modulo 256, so neighbouring bytes always differ: 0x00, 0x0d, and so on up
  // to 19 * 13 = 247 = 0xf7.
  for (int i = 0; i < 20; ++i) bytes[i] = static_cast<uint8_t>(i * 13);
  testing::internal::CaptureStdout();
  print_blob_bytes(bytes, 20);
  // A newline comes first, then up to sixteen bytes per row as unspaced lowercase hex after three
  // tabs, so 20 bytes give one row of 16 and one of 4.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n\t\t\t000d1a2734414e5b6875828f9ca9b6c3\n\t\t\td0ddeaf7\n");
  testing::internal::CaptureStdout();
  print_blob_bytes(bytes, 0);
  // With no bytes only the leading newline remains.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
}

}  // namespace
