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
      // An empty element is one level while it is read.
      {"<rules/>", 1},
      {"<rules><rule><match_str>a</match_str></rule><rule/></rules>", 3},
      {"<?xml version=\"1.0\"?><!DOCTYPE r><r><!-- <a><b><c> --><x/></r>", 2},
      {"<r><![CDATA[<a><b><c>]]></r>", 1},
      {"<r a='>' b=\"<c><d>\"><s/></r>", 2},
      {"<a><b></b><b><c></c></b></a>", 3},
      // '<' before anything but a name may open an element or be skipped to
      // the next '>': the bound takes the deeper reading.
      {"text < 3 and <a>", 1},
      {"<a>text < 3 and </a><b>", 3},
      // A quoted "</a>" closes nothing, also after a byte that may lead a
      // multi-byte character and swallow the quote.
      {"<r x='</a>'><a>", 2},
      {"<a y='\xf0'></z>'>", 1},
      {"<!-- </a></a></a> --><a><a><a>", 3},
      {"<r>" + std::string(1000, ' ') + "</r><r><r></r></r>", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(xml_depth(c.xml.data(), c.xml.size(), 100), c.depth) << c.xml;
}

// Texts that one tokenisation reads as shallow while another nests 40,000
// levels: a byte >= 127 after '<', a 4-byte lead swallowing a closing
// quote, a declaration's quoted value holding '>', a quote-swallowing
// lead hiding an end tag from the reading that counts it.
TEST(XmlDepth, NoTokenisationNestsDeeperThanTheBound) {
  const auto times = [](const std::string& s, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += s;
    return all;
  };
  const std::string texts[] = {
      times("<\x7f>", 40000),
      "<?xml version=\"1.0\"?>\n<r x='\xf0'>AB<s y='>" + times("<a>", 40000),
      "<?xml version='><s y='>" + times("<a>", 40000),
      "<?xml version=\"1.0\"?>\n<r>" + times("<a y='\xf0'></z>'>", 40000),
  };
  for (const std::string& text : texts) EXPECT_EQ(xml_depth(text.data(), text.size(), 256), 257u) << text.substr(0, 40);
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
