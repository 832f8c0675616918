// -log-ans -f on a 200 MB log against grep -F -c -f on the same log, with
// rules files of 10, 100 and 1000 rules: wall time and peak memory of each,
// side by side. Prints a Markdown table for BENCHMARKS.md.
//
//   build/bench/bench_log_ans [log size in MiB, default 200]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness/board.h"

namespace {

const char* const kLog = "/data/bench.log";
const char* const kRules = "/data/zy-m-file/logAns/rules.xml";
const int kRuleCounts[] = {10, 100, 1000};
const int kRepeats = 5;

const char* const kTags[] = {"SurfaceFlinger", "ActivityManager", "hwcomposer", "mali",     "BootAnimation",
                             "init",           "Zygote",          "PackageManager", "WindowManager",
                             "audio_hw",       "Camera3",         "TQA",        "lxo_drv",  "vndksupport"};

// Words of the log's messages; rules are made of the same words, so the
// automaton meets many partial matches, as it does with real rules.
std::vector<std::string> vocabulary(std::mt19937& rng) {
  std::uniform_int_distribution<int> length(2, 9), letter('a', 'z');
  std::vector<std::string> words(3000);
  for (std::string& w : words) {
    int n = length(rng);
    for (int i = 0; i < n; ++i) w += static_cast<char>(letter(rng));
  }
  return words;
}

std::string rule_text(std::mt19937& rng, const std::vector<std::string>& words) {
  std::uniform_int_distribution<size_t> tag(0, std::size(kTags) - 1), word(0, words.size() - 1);
  std::uniform_int_distribution<int> count(2, 5);
  std::string text = std::string(kTags[tag(rng)]) + ":";
  for (int i = count(rng); i > 0; --i) text += " " + words[word(rng)];
  return text;
}

// logcat "threadtime" lines of random words, with two of the rule texts
// planted at a third and two thirds of the way.
void write_log(const std::string& path, size_t bytes, std::mt19937& rng, const std::vector<std::string>& words,
               const std::vector<std::string>& planted) {
  std::ofstream out(path, std::ios::binary);
  std::uniform_int_distribution<size_t> tag(0, std::size(kTags) - 1), word(0, words.size() - 1);
  std::uniform_int_distribution<int> count(3, 14), value(0, 99999), chance(0, 4);
  std::string line;
  size_t written = 0;
  size_t next_plant = 0;
  for (long n = 1; written < bytes; ++n) {
    char head[64];
    std::snprintf(head, sizeof head, "12-12 17:%02ld:%02ld.%03ld %5ld %5ld %c %-8s: ", n / 60000 % 60, n / 1000 % 60,
                  n % 1000, 1000 + n % 3000, 1000 + n % 7000, "VDIWE"[n % 5], kTags[tag(rng)]);
    line = head;
    if (next_plant < planted.size() && written >= bytes * (next_plant + 1) / (planted.size() + 1)) {
      line += planted[next_plant++];
    } else {
      for (int i = count(rng); i > 0; --i) {
        line += words[word(rng)];
        if (chance(rng) == 0) line += "=" + std::to_string(value(rng));
        line += ' ';
      }
    }
    line += '\n';
    out << line;
    written += line.size();
  }
}

struct Run {
  double seconds;
  long max_rss_kb;
  std::string out;
};

// Runs a program with its output in a file; times it and takes the peak
// resident size of it and the processes it waited for.
Run measure(const std::vector<std::string>& argv, const std::string& out_path) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out, 1);
    dup2(null, 2);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage = {};
  wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  std::ifstream in(out_path);
  std::stringstream text;
  text << in.rdbuf();
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss, text.str()};
}

// The best of kRepeats runs of each program, run in turns so that a busy
// spell of the machine slows both alike. A first run of each brings the log
// into the page cache.
std::pair<Run, Run> best_of_both(const std::vector<std::string>& first, const std::vector<std::string>& second,
                                 const std::string& out_path) {
  Run a = measure(first, out_path);
  Run b = measure(second, out_path);
  for (int i = 0; i < kRepeats; ++i) {
    Run r = measure(first, out_path);
    if (r.seconds < a.seconds) a = r;
    r = measure(second, out_path);
    if (r.seconds < b.seconds) b = r;
  }
  return {a, b};
}

std::string summary_of(const std::string& out) {
  size_t at = out.find("VN-");
  if (at == std::string::npos) return "(no summary)";
  return out.substr(at, out.find(" !!!", at) - at);
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  std::mt19937 rng(20240601);
  const std::vector<std::string> words = vocabulary(rng);
  std::vector<std::string> rules;
  for (int i = 0; i < kRuleCounts[std::size(kRuleCounts) - 1]; ++i) rules.push_back(rule_text(rng, words));

  vb::Board board("vn4830");
  std::fprintf(stderr, "writing a %zu MiB log...\n", megabytes);
  write_log(board.host(kLog), megabytes << 20, rng, words, {rules[1], rules[0]});
  const std::string patterns = board.host("/data/patterns.txt");
  const std::string out = board.host("/data/bench.out");

  std::printf("| rules | zy-m -log-ans -f | grep -F -c -f | zy-m peak RSS | grep peak RSS | zy-m result | grep result |\n");
  std::printf("|---:|---:|---:|---:|---:|---|---|\n");
  for (int count : kRuleCounts) {
    std::string xml = "<?xml version=\"1.0\"?>\n<rules>\n";
    std::ofstream list(patterns, std::ios::binary);
    for (int i = 0; i < count; ++i) {
      xml += "  <rule><log_id>R" + std::to_string(i) + "</log_id><match_str>" + rules[i] +
             "</match_str><advice>check " + std::to_string(i) + "</advice></rule>\n";
      list << rules[i] << '\n';
    }
    list.close();
    board.write(kRules, xml + "</rules>\n");

    auto [zym, grep] = best_of_both({ZYM_BUILD_DIR "/vboard", "run", board.dir(), "--", "zy-m", "-log-ans", "-f", kLog},
                                    {"/usr/bin/grep", "-F", "-c", "-f", patterns, board.host(kLog)}, out);
    std::printf("| %d | %.3f s | %.3f s | %.1f MiB | %.1f MiB | %s | %s matching lines |\n", count, zym.seconds,
                grep.seconds, zym.max_rss_kb / 1024.0, grep.max_rss_kb / 1024.0, summary_of(zym.out).c_str(),
                trimmed(grep.out).c_str());
    std::fflush(stdout);
  }
  std::printf("\nlog: %zu MiB; times are the best of %d runs after one warm-up run\n", megabytes, kRepeats);
  return 0;
}
