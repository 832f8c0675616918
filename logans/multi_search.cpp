// Building the automaton: a trie of the patterns' heads, numbered chain by
// chain, with failure links, complete rows for its first states and the
// start filter over the patterns' first bytes.
#include "logans/multi_search.h"

#include <algorithm>
#include <numeric>

namespace {

// A chain shorter than this is stepped through like any other state.
constexpr uint16_t kShortestJump = 4;

size_t common_prefix(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

// The trie as it is first built: nodes in the order the sorted heads create
// them, so that the children of a node come in increasing byte order.
struct MultiSearch::Trie {
  std::vector<uint32_t> parent{0};
  std::vector<uint8_t> label{0};
  std::vector<uint16_t> depth{0};
  std::vector<int32_t> own{-1};
  std::vector<uint32_t> child_at;  // children of n: child[child_at[n], child_at[n + 1])
  std::vector<uint32_t> child;

  size_t size() const { return parent.size(); }
  size_t children(uint32_t n) const { return child_at[n + 1] - child_at[n]; }

  void link_children() {
    child_at.assign(size() + 1, 0);
    for (size_t n = 1; n < size(); ++n) ++child_at[parent[n] + 1];
    std::partial_sum(child_at.begin(), child_at.end(), child_at.begin());
    child.resize(size() - 1);
    std::vector<uint32_t> fill(child_at.begin(), child_at.end() - 1);
    for (size_t n = 1; n < size(); ++n) child[fill[parent[n]]++] = static_cast<uint32_t>(n);
  }
};

MultiSearch::MultiSearch(const std::vector<std::string_view>& patterns, size_t row_bytes)
    : pattern_count_(patterns.size()) {
  std::vector<std::string_view> heads(patterns.size());
  std::vector<uint32_t> order;
  for (size_t id = 0; id < patterns.size(); ++id) {
    std::string_view p = patterns[id];
    longest_ = std::max(longest_, p.size());
    if (p.empty()) {
      empty_patterns_.push_back(static_cast<uint32_t>(id));
      continue;
    }
    heads[id] = p.substr(0, kAutomatonDepth);
    if (p.size() > kAutomatonDepth) {
      if (long_of_.empty()) long_of_.assign(patterns.size(), kNone);
      long_of_[id] = static_cast<uint32_t>(longs_.size());
      longs_.push_back({std::string(p), TwoWay(p)});
    }
    order.push_back(static_cast<uint32_t>(id));
  }
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return heads[a] < heads[b]; });

  // Sorted heads: each one shares its first bytes with the one before and
  // adds nodes for the rest.
  Trie trie;
  std::vector<uint32_t> path;  // path[d]: the previous head's node at depth d + 1
  std::string_view previous;
  bool used[256] = {};
  for (uint32_t id : order) {
    std::string_view head = heads[id];
    size_t shared = common_prefix(previous, head);
    path.resize(shared);
    uint32_t node = shared > 0 ? path.back() : 0;
    for (size_t d = shared; d < head.size(); ++d) {
      unsigned char byte = static_cast<unsigned char>(head[d]);
      used[byte] = true;
      trie.parent.push_back(node);
      trie.label.push_back(byte);
      trie.depth.push_back(static_cast<uint16_t>(d + 1));
      trie.own.push_back(-1);
      node = static_cast<uint32_t>(trie.size() - 1);
      path.push_back(node);
    }
    out_pattern_.push_back(id);
    out_next_.push_back(trie.own[node]);
    trie.own[node] = static_cast<int32_t>(out_pattern_.size() - 1);
    previous = head;
  }
  trie.link_children();
  const size_t count = trie.size();
  std::vector<uint32_t> by_depth(count);
  {
    const std::vector<uint16_t> depth = number_states(trie);
    std::iota(by_depth.begin(), by_depth.end(), 0);
    std::stable_sort(by_depth.begin(), by_depth.end(), [&](uint32_t a, uint32_t b) { return depth[a] < depth[b]; });
    link_failures(by_depth);

    for (std::string_view& head : heads) head = head.substr(0, StartFilter::kConfirmWidth);
    heads.erase(std::remove_if(heads.begin(), heads.end(), [](std::string_view h) { return h.empty(); }),
                heads.end());
    filter_ = StartFilter(heads);
    if (filter_.on()) {
      for (size_t s = 0; s < count; ++s) {
        if (depth[s] < StartFilter::kWidth) kind_[s] |= kShallow | depth[s];
      }
    }
  }

  for (int byte = 0; byte < 256; ++byte) {
    if (used[byte]) class_of_[byte] = static_cast<uint8_t>(classes_++);
  }
  // Every byte may be used, and then the 256 classes need no spare one.
  if (classes_ > 256) {
    classes_ = 256;
    for (int byte = 0; byte < 256; ++byte) class_of_[byte] = static_cast<uint8_t>(byte);
  }
  row_count_ = static_cast<uint32_t>(std::clamp<size_t>(row_bytes / sizeof(uint32_t) / classes_, 1, count));
  for (size_t s = row_count_; s < count; ++s) kind_[s] |= kCompact;
  mark_chains();
  fill_rows(by_depth);
}

// Heads of chains in breadth-first order; a chain's states follow its head.
// Returns the states' depths.
std::vector<uint16_t> MultiSearch::number_states(const Trie& trie) {
  const size_t count = trie.size();
  std::vector<uint32_t> new_id(count);
  std::vector<uint32_t> old_of(count);
  std::vector<uint32_t> heads{0};
  uint32_t n = 0;
  for (size_t h = 0; h < heads.size(); ++h) {
    uint32_t node = heads[h];
    for (;;) {
      old_of[n] = node;
      new_id[node] = n++;
      if (trie.children(node) != 1) break;
      node = trie.child[trie.child_at[node]];
    }
    for (uint32_t c = trie.child_at[node]; c < trie.child_at[node + 1]; ++c) heads.push_back(trie.child[c]);
  }

  std::vector<uint16_t> depth(count);
  kind_.assign(count, 0);
  label_.resize(count);
  own_.resize(count);
  edges_at_.assign(count + 1, 0);
  for (size_t s = 0; s < count; ++s) {
    uint32_t old = old_of[s];
    label_[s] = trie.label[old];
    depth[s] = trie.depth[old];
    own_[s] = trie.own[old];
    if (trie.children(old) == 1) kind_[s] |= kOneChild;
    if (trie.children(old) > 1) {
      for (uint32_t c = trie.child_at[old]; c < trie.child_at[old + 1]; ++c) {
        edge_byte_.push_back(trie.label[trie.child[c]]);
        edge_target_.push_back(new_id[trie.child[c]]);
      }
    }
    edges_at_[s + 1] = static_cast<uint32_t>(edge_byte_.size());
  }
  return depth;
}

// A state's failure state is its longest proper suffix in the trie, which is
// shallower: taking states by depth, it is known when its children need it.
void MultiSearch::link_failures(const std::vector<uint32_t>& by_depth) {
  const size_t count = kind_.size();
  failure_.assign(count, 0);
  suffix_output_.assign(count, -1);
  auto link = [&](uint32_t parent, uint32_t child) {
    uint32_t fallback = 0;
    if (parent != 0) {
      for (uint32_t f = failure_[parent];; f = failure_[f]) {
        uint32_t next = go(f, label_[child]);
        if (next != kNone) {
          fallback = next;
          break;
        }
        if (f == 0) break;
      }
    }
    failure_[child] = fallback;
    suffix_output_[child] = own_[fallback] >= 0 ? static_cast<int32_t>(fallback) : suffix_output_[fallback];
  };
  for (uint32_t s : by_depth) {
    if (kind_[s] & kOneChild) link(s, s + 1);
    for (uint32_t e = edges_at_[s]; e < edges_at_[s + 1]; ++e) link(s, edge_target_[e]);
  }
  for (size_t s = 0; s < count; ++s) {
    if (own_[s] >= 0 || suffix_output_[s] >= 0) kind_[s] |= kReport;
  }
}

// A chain jump from a state passes states with one child that end no
// pattern; it stops at the first state that does, or that has not one
// child.
void MultiSearch::mark_chains() {
  const size_t count = kind_.size();
  chain_.assign(count, 0);
  for (size_t s = count; s-- > 0;) {
    if (!(kind_[s] & kOneChild)) continue;
    uint8_t next = kind_[s + 1];
    bool through = (next & kOneChild) && !(next & kReport);
    chain_[s] = static_cast<uint16_t>(1 + (through ? chain_[s + 1] : 0));
    if (chain_[s] >= kShortestJump) kind_[s] |= kChain;
  }
}

// Rows by depth: a state's row falls back on rows of shallower states.
void MultiSearch::fill_rows(const std::vector<uint32_t>& by_depth) {
  unsigned char byte_of[256] = {};
  for (int byte = 255; byte >= 0; --byte) byte_of[class_of_[byte]] = static_cast<unsigned char>(byte);
  rows_.assign(static_cast<size_t>(row_count_) * classes_, 0);
  for (uint32_t s : by_depth) {
    if (s >= row_count_) continue;
    for (int c = 0; c < classes_; ++c) {
      unsigned char byte = byte_of[c];
      uint32_t target = go(s, byte);
      if (target == kNone) target = s == 0 ? 0 : step(failure_[s], byte);
      rows_[static_cast<size_t>(s) * classes_ + c] =
          (kind_[target] & kSpecialKinds) ? kSpecial | target : target * static_cast<uint32_t>(classes_);
    }
  }
}

size_t MultiSearch::memory() const {
  size_t bytes = sizeof *this + filter_.memory();
  for (const Long& pattern : longs_) bytes += pattern.text.capacity();
  bytes += longs_.capacity() * sizeof(Long) + (long_of_.capacity() + empty_patterns_.capacity()) * sizeof(uint32_t);
  bytes += kind_.capacity() + label_.capacity() + edge_byte_.capacity();
  bytes += (failure_.capacity() + edges_at_.capacity() + out_pattern_.capacity() + edge_target_.capacity() +
            rows_.capacity()) *
           sizeof(uint32_t);
  bytes += (own_.capacity() + suffix_output_.capacity() + out_next_.capacity()) * sizeof(int32_t);
  bytes += chain_.capacity() * sizeof(uint16_t);
  return bytes;
}
