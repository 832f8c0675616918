// Reading the rules file: what the parser is given of the file.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logans/log_rules.h"

namespace {

// A file holding `text`, named by a path.
class RulesFile {
 public:
  explicit RulesFile(const std::string& text) : fd_(memfd_create("rules", MFD_CLOEXEC)) {
    EXPECT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  ~RulesFile() { close(fd_); }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

struct Read {
  bool ok;
  std::vector<LogRule> rules;
  std::string err;
};

Read read(const std::string& text) {
  RulesFile file(text);
  Read r;
  testing::internal::CaptureStderr();
  r.ok = read_rules(file.path().c_str(), &r.rules);
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

// A declaration (without an encoding) makes the parser read UTF-8.
const std::string kDeclaration = "<?xml version=\"1.0\"?>\r\n";

TEST(LogRules, LineEndsAreReadAsTheLoaderReadsThem) {
  Read r = read(kDeclaration + "<r>\r\n<rule><match_str><![CDATA[a\r\nb\rc\n\rd]]></match_str></rule>\r</r>\r\n");
  ASSERT_TRUE(r.ok) << r.err;
  ASSERT_EQ(r.rules.size(), 1u);
  EXPECT_EQ(r.rules[0].match_str, "a\nb\nc\n\nd");
}

// The parser steps over a UTF-8 character whole, by the length its first
// byte announces, also over the zero byte that ends the text inside the
// character: it then read on beyond the text (past the end of its buffer
// when the file ended there, as fuzzing found). Whatever precedes it, the
// text ends at its first zero byte.
TEST(LogRules, TextEndsAtItsFirstZeroByteAlsoInsideACharacter) {
  const std::string before = kDeclaration + "<r><rule><match_str>a</match_str></rule>";
  const std::string after = "<rule><match_str>b</match_str></rule></r>";
  const Read plain = read(before + '\0' + after);
  EXPECT_FALSE(plain.ok);
  EXPECT_NE(plain.err, "");
  for (const char* lead : {"\xCF", "\xE2\x82", "\xF0", "\xF0\x9F\x98"}) {
    for (const std::string& text : {before + lead + '\0' + after, before + lead}) {
      const Read r = read(text);
      EXPECT_FALSE(r.ok) << text;
      EXPECT_TRUE(r.rules.empty()) << text;
      EXPECT_EQ(r.err, plain.err) << text;
    }
  }
}

}  // namespace
