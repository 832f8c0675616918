// `vboard serve` through Debian's adb client: the time of `adb shell true`
// against `vboard run DIR -- sh -c true`, and push and pull speeds of a
// 50 MB file between the host's /dev/shm and the board's /tmp (both in
// memory), and a push to the board's /data (on the host's disk). For scale,
// the speed of the same file through a pipe between two processes (`cat |
// cat`, in memory). Prints the median of each over the turns (default 9),
// the median of the per-turn ratio of the two shells, and the load average.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "adb/adb_host.h"

namespace {

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void check(const vb::Result& r, const char* what) {
  if (r.status != 0) {
    std::fprintf(stderr, "%s failed: %s%s\n", what, r.out.c_str(), r.err.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int turns = argc > 1 ? std::atoi(argv[1]) : 9;
  if (!vb::haveAdb() || turns < 1) {
    std::fprintf(stderr, "usage: %s [TURNS] (needs adb)\n", argv[0]);
    return 2;
  }
  vb::AdbHost host;
  vb::Board board("vn4830");
  vb::Served served(board);
  const std::string serial = served.serial();
  check(host.connect(serial), "adb connect");

  constexpr size_t kBytes = 50 * 1000 * 1000;
  const std::string local = "/dev/shm/adb_speed.big", back = "/dev/shm/adb_speed.back";
  {
    std::vector<char> data(kBytes);
    std::mt19937 random(42);
    for (char& c : data) c = static_cast<char>(random());
    std::ofstream(local, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  const std::string inside = "/tmp/big", onDisk = "/data/local/tmp/big";
  const std::vector<std::string> viaRun = {"sh", "-c", "true"};
  check(host.shell(serial, "true"), "adb shell true");  // warm-up
  check(board.run(viaRun), "vboard run");
  std::vector<double> shell, run, ratio, push, pull, pushDisk, pipe;
  const auto speed = [](double s) { return kBytes / 1e6 / s; };
  for (int turn = 0; turn < turns; ++turn) {
    run.push_back(seconds([&] { check(board.run(viaRun), "vboard run"); }));
    shell.push_back(seconds([&] { check(host.shell(serial, "true"), "adb shell true"); }));
    ratio.push_back(shell.back() / run.back());
    push.push_back(speed(seconds([&] { check(host.adb({"-s", serial, "push", local, inside}), "push"); })));
    pull.push_back(speed(seconds([&] { check(host.adb({"-s", serial, "pull", inside, back}), "pull"); })));
    pushDisk.push_back(speed(seconds([&] { check(host.adb({"-s", serial, "push", local, onDisk}), "push"); })));
    pipe.push_back(speed(seconds([&] { check(host.sh("cat " + local + " | cat >" + back), "cat | cat"); })));
  }
  check(host.adb({"-s", serial, "pull", inside, back}), "pull");
  check(vb::runProgram({"/usr/bin/cmp", local, back}), "comparing the pulled file");
  std::remove(local.c_str());
  std::remove(back.c_str());
  std::printf("vboard run -- sh -c true   %8.1f ms\n", median(run) * 1e3);
  std::printf("adb shell true             %8.1f ms   (%.2f x vboard run)\n", median(shell) * 1e3, median(ratio));
  std::printf("adb push 50 MB to /tmp     %8.0f MB/s\n", median(push));
  std::printf("adb pull 50 MB from /tmp   %8.0f MB/s\n", median(pull));
  std::printf("adb push 50 MB to /data    %8.0f MB/s\n", median(pushDisk));
  std::printf("cat | cat 50 MB            %8.0f MB/s\n", median(pipe));
  double load[1] = {0};
  getloadavg(load, 1);
  std::printf("load average               %8.1f\n", load[0]);
  return 0;
}
