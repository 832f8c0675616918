#include "logans/log_rules.h"

#include <tinyxml.h>

#include <cstdio>

#include "logans/multi_search.h"

namespace {

// The text of the rule's first child element of that name; empty when the
// element is missing or holds no text.
std::string child_text(const TiXmlElement* rule, const char* name) {
  const TiXmlElement* child = rule->FirstChildElement(name);
  const char* text = child != nullptr ? child->GetText() : nullptr;
  return text != nullptr ? text : "";
}

}  // namespace

bool read_rules(const char* path, std::vector<LogRule>* rules) {
  TiXmlDocument doc;
  if (!doc.LoadFile(path)) {
    std::fprintf(stderr, "%s\n", doc.ErrorDesc());
    return false;
  }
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

std::vector<size_t> matching_rules(const std::vector<LogRule>& rules, const char* log, size_t length) {
  std::vector<std::string> patterns;
  patterns.reserve(rules.size());
  for (const LogRule& rule : rules) patterns.push_back(rule.match_str);
  std::vector<bool> found = MultiSearch(patterns).search(log, length);
  std::vector<size_t> matched;
  for (size_t i = 0; i < found.size(); ++i) {
    if (found[i]) matched.push_back(i);
  }
  return matched;
}
