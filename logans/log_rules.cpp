#include "logans/log_rules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "logans/xml_depth.h"

namespace {

// The parser's description of a file it cannot open.
const char* const kCannotOpen = "Failed to open file";

// The text of the rule's first child element of that name; empty when the
// element is missing or holds no text.
std::string child_text(const TiXmlElement* rule, const char* name) {
  const TiXmlElement* child = rule->FirstChildElement(name);
  const char* text = child != nullptr ? child->GetText() : nullptr;
  return text != nullptr ? text : "";
}

// Reads a regular file of at most kLargestRulesFile bytes (it may grow
// meanwhile: what is read is what counts). On failure returns the reason.
const char* read_bounded(const char* path, std::string* text) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kCannotOpen;
  struct stat st;
  const char* error = nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = kCannotOpen;
  } else if (static_cast<unsigned long long>(st.st_size) > kLargestRulesFile) {
    error = "Error document too large.";
  } else {
    // One byte more than the file's size shows a file that grew meanwhile.
    size_t got = 0;
    text->resize(static_cast<size_t>(st.st_size) + 1);
    for (;;) {
      if (got == text->size()) {
        if (got > kLargestRulesFile) break;
        text->resize(std::min(2 * got, kLargestRulesFile + 1));
      }
      ssize_t n = read(fd, &(*text)[got], text->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = kCannotOpen;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text->resize(got);
    if (got > kLargestRulesFile) error = "Error document too large.";
  }
  close(fd);
  return error;
}

// The parser steps over a UTF-8 character in one go, by the length its
// first byte announces, also when a zero byte ends the text inside the
// character: it would then read on past the end of the text, and past the
// end of its buffer. These zero bytes after the text stop it there.
constexpr size_t kEndPadding = 4;

// Parses the text as the parser loads a file: it ends at its first zero
// byte, its line ends (CR LF, CR) become LF, and the encoding is detected.
// The text is changed in place. On failure returns the parser's
// description.
const char* parse(std::string* text, TiXmlDocument* doc) {
  size_t kept = 0;
  for (size_t at = 0; at < text->size() && (*text)[at] != '\0';) {
    if ((*text)[at] == '\r') {
      (*text)[kept++] = '\n';
      ++at;
      if (at < text->size() && (*text)[at] == '\n') ++at;
    } else {
      (*text)[kept++] = (*text)[at++];
    }
  }
  text->resize(kept);
  text->append(kEndPadding, '\0');
  doc->Parse(text->c_str());
  return doc->Error() ? doc->ErrorDesc() : nullptr;
}

}  // namespace

bool read_rules(const char* path, std::vector<LogRule>* rules) {
  std::string text;
  const char* error = read_bounded(path, &text);
  if (error == nullptr && xml_depth(text.data(), text.size(), kDeepestRulesNesting) > kDeepestRulesNesting) {
    error = "Error elements nested too deeply.";
  }
  TiXmlDocument doc;
  if (error == nullptr) error = parse(&text, &doc);
  if (error != nullptr) {
    std::fprintf(stderr, "%s\n", error);
    return false;
  }
  text.clear();
  text.shrink_to_fit();
  const TiXmlElement* root = doc.RootElement();
  if (root == nullptr) {
    std::fprintf(stderr, "Failed to load file: No root element.\n");
    return false;
  }
  for (const TiXmlElement* rule = root->FirstChildElement(); rule != nullptr;
       rule = rule->NextSiblingElement()) {
    LogRule r{child_text(rule, "log_id"), child_text(rule, "match_str"), child_text(rule, "advice")};
    if (!r.match_str.empty()) rules->push_back(std::move(r));
  }
  return true;
}
