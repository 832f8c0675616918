// The benchmark's reference searcher: which of the literals of PATTERNS
// (one a line) occur in LOG, by Hyperscan in streaming mode over 1 MiB
// pieces, pattern compilation included. Prints the number of literals
// found.
//
//   log_ans_hs PATTERNS LOG
#include <fcntl.h>
#include <hs.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Holds one seen flag per literal and the number of flags set; the count grows only the first time
// an id reports, so each literal counts once however often it occurs.
struct Found {
  std::vector<bool> id;
  unsigned count = 0;
};

// The match callback; the offsets are ignored and returning 0 lets the scan go on. Its id is the
// literal's line index, so it indexes the flags directly.
int on_match(unsigned id, unsigned long long, unsigned long long, unsigned, void* context) {
  auto* found = static_cast<Found*>(context);
  if (!found->id[id]) {
    found->id[id] = true;
    ++found->count;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PATTERNS LOG\n", argv[0]);
    return 2;
  }
  std::ifstream list(argv[1], std::ios::binary);
  std::vector<std::string> literals;
  // One literal per line; lengths are passed explicitly below, so a literal is taken byte for byte
  // and is not read as a regular expression.
  for (std::string line; std::getline(list, line);) literals.push_back(line);
  std::vector<const char*> expressions;
  std::vector<size_t> lengths;
  // Every literal gets HS_FLAG_SINGLEMATCH and its position in the list as its id.
  std::vector<unsigned> flags(literals.size(), HS_FLAG_SINGLEMATCH), ids;
  for (size_t i = 0; i < literals.size(); ++i) {
    expressions.push_back(literals[i].data());
    lengths.push_back(literals[i].size());
    ids.push_back(static_cast<unsigned>(i));
  }
  hs_database_t* db = nullptr;
  hs_compile_error_t* error = nullptr;
  // Compiles for streaming mode so that a literal cut in two by a read boundary still matches; on
  // failure the error's message is printed.
  if (hs_compile_lit_multi(expressions.data(), flags.data(), ids.data(), lengths.data(),
                           static_cast<unsigned>(literals.size()), HS_MODE_STREAM, nullptr, &db,
                           &error) != HS_SUCCESS) {
    std::fprintf(stderr, "compile: %s\n", error->message);
    return 1;
  }
  hs_scratch_t* scratch = nullptr;
  hs_stream_t* stream = nullptr;
  if (hs_alloc_scratch(db, &scratch) != HS_SUCCESS || hs_open_stream(db, 0, &stream) != HS_SUCCESS) return 1;
  int fd = open(argv[2], O_RDONLY);
  if (fd < 0) return 1;
  Found found;
  found.id.assign(literals.size(), false);
  std::vector<char> piece(1 << 20);
  ssize_t n;
  // Reads the log 1 MiB at a time; the stream keeps its state between calls, so pieces are scanned
  // as one continuous text.
  while ((n = read(fd, piece.data(), piece.size())) > 0) {
    if (hs_scan_stream(stream, piece.data(), static_cast<unsigned>(n), 0, scratch, on_match, &found) != HS_SUCCESS) {
      return 1;
    }
  }
  // Closing the stream with the callback reports any matches still due at the end of the data.
  hs_close_stream(stream, scratch, on_match, &found);
  std::printf("%u\n", found.count);
  return 0;
}
