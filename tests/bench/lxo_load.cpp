// Copy rate of the display test's bandwidth load (-lxo -d LEVEL) through
// the board's emulated accelerator, against memcpy of buffers of the same
// size on the host. The load copies 320 x LEVEL*128 32-bit pixels per
// request; the rate is read from the board's request counters over a
// 2-second window. Prints one line per case.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"

namespace {

constexpr double kWindowSeconds = 2.0;

// Bytes the load copied per second, from /vboard/tqa-stats read twice.
double load_rate(const vb::Board& board, int level) {
  const std::string script =
      "zy-m -lxo -d " + std::to_string(level) +
      " >/dev/null 2>&1 & pid=$!\n"
      "sleep 0.5; a=$(awk '/^bytes/ {print $2}' /vboard/tqa-stats); t0=$(date +%s.%N)\n"
      "sleep " + std::to_string(kWindowSeconds) + "\n"
      "b=$(awk '/^bytes/ {print $2}' /vboard/tqa-stats); t1=$(date +%s.%N)\n"
      "kill $pid; wait $pid\n"
      "echo \"$a $b $t0 $t1\"\n";
  const vb::Result r = board.run({"sh", "-c", script});
  std::istringstream fields(r.out);
  double before = 0, after = 0, t0 = 0, t1 = 1;
  fields >> before >> after >> t0 >> t1;
  return (after - before) / (t1 - t0);
}

// Bytes memcpy moves per second between two buffers of that size.
double memcpy_rate(size_t bytes) {
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
  size_t copied = 0;
  const auto start = std::chrono::steady_clock::now();
  std::chrono::duration<double> took{};
  do {
    std::memcpy(b.data(), a.data(), bytes);
    a[copied % bytes] ^= b[bytes - 1];  // keeps the copies from being folded away
    copied += bytes;
    took = std::chrono::steady_clock::now() - start;
  } while (took.count() < kWindowSeconds);
  return static_cast<double>(copied) / took.count();
}

}  // namespace

int main() {
  vb::Board board("vn4830");
  for (int level : {1, 32}) {
    const size_t bytes = 320u * 128u * 4u * static_cast<size_t>(level);
    const double load = load_rate(board, level), copy = memcpy_rate(bytes);
    std::printf("level %2d (%7zu-byte buffers): load %8.0f MB/s, memcpy %8.0f MB/s, memcpy/load %.2f\n", level, bytes,
                load / 1e6, copy / 1e6, load > 0 ? copy / load : 0.0);
  }
  return 0;
}
