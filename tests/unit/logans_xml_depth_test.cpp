// The rules file's nesting depth, counted before the recursive parser sees
// the file.
#include <gtest/gtest.h>

#include <string>

#include "logans/xml_depth.h"

namespace {

TEST(XmlDepth, FollowsTheLexicalStructure) {
  struct Case {
    std::string xml;
    size_t depth;
  };
  const Case cases[] = {
      {"", 0},
      {"<rules/>", 0},
      {"<rules><rule><match_str>a</match_str></rule><rule/></rules>", 3},
      {"<?xml version=\"1.0\"?><!DOCTYPE r><r><!-- <a><b><c> --><x/></r>", 1},
      {"<r><![CDATA[<a><b><c>]]></r>", 1},
      {"<r a='>' b=\"<c><d>\"><s/></r>", 1},
      {"<a><b></b><b><c></c></b></a>", 3},
      // '<' before anything but a name is skipped to the next '>', as the
      // parser skips what it does not know.
      {"text < 3 and <a>", 0},
      {"<a>text < 3 and </a><b>", 2},
      {"<!-- </a></a></a> --><a><a><a>", 3},
      {"<r>" + std::string(1000, ' ') + "</r><r><r></r></r>", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(xml_depth(c.xml.data(), c.xml.size(), 100), c.depth) << c.xml;
}

TEST(XmlDepth, StopsPastTheLimit) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  EXPECT_EQ(xml_depth(deep.data(), deep.size(), 256), 257u);
  std::string closed;
  for (int i = 0; i < 256; ++i) closed += "<a>";
  EXPECT_EQ(xml_depth(closed.data(), closed.size(), 256), 256u);
}

}  // namespace
