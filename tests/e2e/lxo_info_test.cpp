// -lxo -p against drm_info's independent reading of the same device: the
// dump's tables rebuilt from drm_info's JSON must appear in it, object by
// object and field by field, in order.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/lxo_board.h"
#include "harness/board.h"
#include "harness/json.h"

namespace {

// Printf-style formatting into a fixed 512-byte buffer; vsnprintf cuts longer text at 511
// characters, and the attribute lets the compiler check each call's arguments against its pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

// Maps drm_info's numeric encoder type to the name the dump prints; at() throws for a type missing
// here, which fails the test instead of printing a wrong name.
const std::map<int64_t, std::string> kEncoderTypes = {{0, "none"},    {1, "DAC"}, {2, "TMDS"}, {3, "LVDS"},
                                                      {4, "TVDAC"},   {5, "Virtual"}, {6, "DSI"}, {7, "DPMST"}};
// Connector type numbers the boards use, mapped to the name prefix the dump prints before its "-1"
// index.
const std::map<int64_t, std::string> kConnectorTypes = {{5, "composite"}, {7, "LVDS"}, {10, "DP"}, {11, "HDMI-A"},
                                                        {14, "eDP"},      {16, "DSI"}};
// Connector status numbers to the dump's words; vn4850's unreadable connector shows as
// "disconnected" in the expected case.
const std::map<int64_t, std::string> kStates = {{1, "connected"}, {2, "disconnected"}, {3, "unknown"}};
// Mode flag names, indexed by bit: bit 0 is "phsync", bit 13 is "clkdiv2".
const char* const kFlagNames[] = {"phsync", "nhsync", "pvsync", "nvsync", "interlace", "dblscan", "csync",
                                  "pcsync", "ncsync", "hskew",  "bcast",  "pixmux",   "dblclk",  "clkdiv2"};
// Mode type names, indexed by bit like kFlagNames.
const char* const kTypeNames[] = {"builtin", "clock_c", "crtc_c", "preferred", "default", "userdef", "driver"};
// Property kind values to the suffix printed after the flags, each with its leading space so it
// follows "flags:" or the last flag word directly.
const std::map<int64_t, std::string> kKinds = {{2, " range"},   {8, " enum"},    {16, " blob"},
                                               {32, " bitmask"}, {64, " object"}, {128, " signed range"}};

// Joins the names of the set bits, lowest bit first, with ", "; bits 0b101 with kFlagNames give
// "phsync, pvsync", and zero gives "". Only the first count bits are read, so higher bits are
// ignored.
std::string names(int64_t bits, const char* const* table, int count) {
  std::string text, separator;
  for (int bit = 0; bit < count; ++bit) {
    if (bits & (int64_t{1} << bit)) {
      text += separator + table[bit];
      separator = ", ";
    }
  }
  return text;
}

std::string mode_line(const vb::Json& m) {
  // A null mode prints name-less zeros with empty flag and type lists, which is what the dump
  // shows for a CRTC that has no mode set.
  if (m.isNull()) return "   0 0 0 0 0 0 0 0 0 0 flags: ; type: \n";  // a CRTC without a mode
  // Name first, then refresh and the horizontal and vertical timings, then clock, in the column
  // order of the modes header that expected_dump emits.
  return format("  %s %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld", m["name"].text().c_str(),
                (long long)m["vrefresh"].integer(), (long long)m["hdisplay"].integer(),
                (long long)m["hsync_start"].integer(), (long long)m["hsync_end"].integer(),
                (long long)m["htotal"].integer(), (long long)m["vdisplay"].integer(),
                (long long)m["vsync_start"].integer(), (long long)m["vsync_end"].integer(),
                (long long)m["vtotal"].integer(), (long long)m["clock"].integer()) +
         " flags: " + names(m["flags"].integer(), kFlagNames, 14) + "; type: " + names(m["type"].integer(), kTypeNames, 7) +
         "\n";
}

// A property's block; a blob's ends where its bytes begin.
void property_fragments(const std::string& name, const vb::Json& p, std::vector<std::string>* out) {
  // The kind picks the block's shape below: range kinds get min/max, enum and bitmask kinds list
  // their entries, and a blob stops early.
  const int64_t kind = p["type"].integer();
  std::string text = format("\t%lld %s:\n\t\tflags:", (long long)p["id"].integer(), name.c_str());
  // Only bit 0 of the flags is checked, shown as "pending".
  if (p["flags"].unsignedInteger() & 1) text += " pending";
  if (p["immutable"].boolean()) text += " immutable";
  // kKinds.at throws for a kind not listed, so an unknown property kind ends the test.
  text += kKinds.at(kind) + "\n";
  if (kind == 2 || kind == 128)
    text += format("\t\tvalues: %lld %lld\n", (long long)p["spec"]["min"].integer(), (long long)p["spec"]["max"].integer());
  // Enum entries print their value in decimal; bitmask entries hold a bit index and print the
  // mask, so index 3 prints "=0x8".
  if (kind == 8 || kind == 32) {
    text += kind == 8 ? "\t\tenums:" : "\t\tvalues:";
    for (const vb::Json& e : p["spec"].items()) {
      const uint64_t v = e["value"].unsignedInteger();
      text += kind == 8 ? format(" %s=%llu", e["name"].text().c_str(), (unsigned long long)v)
                        : format(" %s=0x%llx", e["name"].text().c_str(), 1ULL << v);
    }
    text += "\n";
  }
  // A blob's block is split into two fragments: the ids listed after "blobs:" and the hex rows
  // after "value:" are skipped by expect_in_order's search, so they need not be rebuilt here.
  if (kind == 16) {
    out->push_back(text + "\t\tblobs:\n");
    out->push_back("\t\tvalue:");
    return;
  }
  // Signed ranges print raw_value as signed, every other kind as unsigned, so a negative value is
  // not shown as a huge number.
  out->push_back(text + (kind == 128 ? format("\t\tvalue: %lld\n", (long long)p["raw_value"].integer())
                                     : format("\t\tvalue: %llu\n", (unsigned long long)p["raw_value"].unsignedInteger())));
}

// Each property is emitted in the order members() yields them, and the dump must list them in that
// same order.
void properties_fragments(const vb::Json& object, std::vector<std::string>* out) {
  out->push_back("  props:\n");
  for (const auto& member : object["properties"].members()) property_fragments(member.first, member.second, out);
}

// What the dump prints for the device drm_info read, in order.
std::vector<std::string> expected_dump(const vb::Json& card) {
  // Each table header is its own fragment, so expect_in_order pins the tables' order: encoders,
  // connectors, CRTCs, planes, framebuffers.
  std::vector<std::string> out = {"Encoders:\nid\tcrtc\ttype\tpossible crtcs\tpossible clones\t\n"};
  for (const vb::Json& e : card["encoders"].items())
    out.push_back(format("%lld\t%lld\t%s\t0x%08llx\t0x%08llx\n", (long long)e["id"].integer(),
                         (long long)e["crtc_id"].integer(), kEncoderTypes.at(e["type"].integer()).c_str(),
                         (unsigned long long)e["possible_crtcs"].unsignedInteger(),
                         (unsigned long long)e["possible_clones"].unsignedInteger()));
  // Connectors follow encoders after a blank line; the doubled tabs match the dump's header
  // spacing.
  out.push_back("\nConnectors:\nid\tencoder\tstatus\t\tname\t\tsize (mm)\tmodes\tencoders\n");
  for (const vb::Json& c : card["connectors"].items()) {
    // drm_info does not show the type index; every board connector is the first of its type.
    std::string line = format("%lld\t%lld\t%s\t%-15s\t%lldx%lld\t\t%zu\t", (long long)c["id"].integer(),
                              (long long)c["encoder_id"].integer(), kStates.at(c["status"].integer()).c_str(),
                              (kConnectorTypes.at(c["type"].integer()) + "-1").c_str(),
                              (long long)c["phy_width"].integer(), (long long)c["phy_height"].integer(),
                              c["modes"].size());
    // Possible encoder ids are joined with ", " and end the connector line; none leaves it ending
    // in its last tab.
    std::string separator;
    for (const vb::Json& id : c["encoders"].items()) {
      line += separator + std::to_string(id.integer());
      separator = ", ";
    }
    out.push_back(line + "\n");
    // A connector with no modes gets no modes block at all, as the vn4850 case shows.
    if (c["modes"].size() > 0) {
      out.push_back("  modes:\n\tname refresh (Hz) hdisp hss hse htot vdisp vss vse vtot)\n");
      for (const vb::Json& m : c["modes"].items()) out.push_back(mode_line(m));
    }
    // Connector properties come after its modes, before the next connector line.
    properties_fragments(c, &out);
  }
  // Each CRTC line is followed by its mode line and properties; an unset mode gives a size of
  // (0x0).
  out.push_back("\nCRTCs:\nid\tfb\tpos\tsize\n");
  for (const vb::Json& c : card["crtcs"].items()) {
    const vb::Json& m = c["mode"];
    out.push_back(format("%lld\t%lld\t(%lld,%lld)\t(%lldx%lld)\n", (long long)c["id"].integer(),
                         (long long)c["fb_id"].integer(), (long long)c["x"].integer(), (long long)c["y"].integer(),
                         m.isNull() ? 0LL : (long long)m["hdisplay"].integer(),
                         m.isNull() ? 0LL : (long long)m["vdisplay"].integer()));
    // Printed even for a null mode, since the dump writes the zero line then too.
    out.push_back(mode_line(m));
    properties_fragments(c, &out);
  }
  // Plane lines use the crtc, fb and position values drm_info reports for the moment it read the
  // device.
  out.push_back("\nPlanes:\nid\tcrtc\tfb\tCRTC x,y\tx,y\tgamma size\tpossible crtcs\n");
  for (const vb::Json& p : card["planes"].items()) {
    out.push_back(format("%lld\t%lld\t%lld\t%lld,%lld\t\t%lld,%lld\t%-8lld\t0x%08llx\n", (long long)p["id"].integer(),
                         (long long)p["crtc_id"].integer(), (long long)p["fb_id"].integer(),
                         (long long)p["crtc_x"].integer(), (long long)p["crtc_y"].integer(),
                         (long long)p["x"].integer(), (long long)p["y"].integer(),
                         (long long)p["gamma_size"].integer(),
                         (unsigned long long)p["possible_crtcs"].unsignedInteger()));
    // A plane without formats contributes only its table line: no formats list and no properties,
    // as the vn4840 case shows.
    if (p["formats"].size() == 0) continue;
    std::string formats = "  formats:";
    for (const vb::Json& f : p["formats"].items()) {
      // The four bytes of the code are printed as characters in host byte order, so on a
      // little-endian host its lowest byte comes first.
      const uint32_t code = static_cast<uint32_t>(f.unsignedInteger());
      formats += " " + std::string(reinterpret_cast<const char*>(&code), 4);
    }
    out.push_back(formats + "\n");
    properties_fragments(p, &out);
  }
  // The framebuffer table is expected empty, so this fragment must also be the end of the dump.
  out.push_back("\nFrame buffers:\nid\tsize\tpitch\n\n");
  return out;
}

// Each fragment follows the one before in the text.
void expect_in_order(const std::string& text, const std::vector<std::string>& fragments) {
  // Each search starts where the previous fragment ended, so fragments may not overlap and
  // anything between them is allowed.
  size_t at = 0;
  for (const std::string& fragment : fragments) {
    const size_t found = text.find(fragment, at);
    // ASSERT leaves only this helper; the test body goes on to its later checks.
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ":\n" << fragment;
    at = found + fragment.size();
  }
  // The last fragment must end the text exactly, so trailing output beyond the expected dump
  // fails.
  EXPECT_EQ(at, text.size());
}

// One board per chip, with the lines the dump must show that expected_dump does not rebuild.
struct InfoCase {
  const char* chip;
  const char* err;    // the dump's failure lines
  const char* shows;  // a piece of the dump that drm_info's reading leaves open
};

// Lets gtest print a failing parameter as its chip name.
void PrintTo(const InfoCase& c, std::ostream* out) { *out << c.chip; }

class LxoInfo : public testing::TestWithParam<InfoCase> {};

TEST_P(LxoInfo, AgreesWithDrmInfo) {
  vb::Board board(GetParam().chip);
  // Runs the dump directly; it returns and is not held.
  const vb::Result dump = board.zym({"-lxo", "-p"});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.err, GetParam().err);
  const vb::Result info = board.run({"drm_info", "-j"});
  // drm_info's JSON keys each device by its path; only card0 is compared.
  const vb::Json card = vb::Json::parse(info.out)["/dev/dri/card0"];
  // The 11-character banner comes first; the rest must match the rebuilt tables.
  ASSERT_EQ(dump.out.substr(0, 11), "LXOtest ..\n");
  expect_in_order(dump.out.substr(11), expected_dump(card));
  EXPECT_NE(dump.out.find(GetParam().shows), std::string::npos) << dump.out;
}

// vn4830: a bitmask property and a 20-byte blob; vn4840: a plane without
// formats; vn4850: a connector that cannot be read, which drm_info leaves
// out too.
INSTANTIATE_TEST_SUITE_P(Chips, LxoInfo,
                         testing::Values(
                             // The 20-byte TILE blob in rows of 16.
                             InfoCase{"vn4830", "", "\t\tvalue:\n\t\t\t313a313a323a313a303a303a3936303a\n\t\t\t35343000\n"},
                             // The plane without formats: its table line alone.
                             InfoCase{"vn4840", "", "\n52\t0\t0\t0,0\t\t0,0\t0       \t0x00000001\n\nFrame buffers:\n"},
                             // A connector without modes: no modes block.
                             InfoCase{"vn4850", "could not get connector 95: No such file or directory\n",
                                      "\n93\t0\tdisconnected\tDSI-1          \t0x0\t\t0\t92\n  props:\n"}),
                         [](const testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.chip); });

// With a plane held by a running test the dump shows it, and a dump
// changes nothing on the device.
TEST(LxoInfoDump, ShowsHeldPlanesAndChangesNothing) {
  // Window 1 on CRTC 64 is committed and held while the probe copies the log, dumps, runs
  // drm_info, and copies the log again.
  vb::Board board("vn4830");
  const vb::Result r = lxo_e2e::hold(board, {"-lxo", "-w", "1@64:0,0,640,480:100,50,640,480", "-f", "640x480@NV12"},
                                     "cp /vboard/drm.log /data/log.before; zy-m -lxo -p >/data/dump.txt 2>&1; "
                                     "drm_info -j >/data/info.json; cp /vboard/drm.log /data/log.after");
  // 143 shows the test was still waiting when it was stopped.
  EXPECT_EQ(r.status, 143);
  // An unchanged log shows that neither the dump nor drm_info made a device call the board
  // records.
  EXPECT_EQ(board.read("/data/log.before"), board.read("/data/log.after"));
  const std::string dump = board.read("/data/dump.txt");
  const vb::Json card = vb::Json::parse(board.read("/data/info.json"))["/dev/dri/card0"];
  ASSERT_EQ(dump.substr(0, 11), "LXOtest ..\n");
  expect_in_order(dump.substr(11), expected_dump(card));
  // In the plane table, plane 37 on CRTC 64 is the plane holding window 1.
  EXPECT_NE(dump.find("\n37\t64\t"), std::string::npos) << dump;
}

}  // namespace
