// -log-ans -f against ripgrep, grep -F and Hyperscan on one large log, at
// 10, 100, 1000 and 5000 rules: wall time and peak memory of each whole
// process, and the size of zy-m's automaton. Prints Markdown tables for
// BENCHMARKS.md.
//
//   build/bench/bench_log_ans [log MiB, default 200] [turns, default 7]
//   build/bench/bench_log_ans --memory   (1 GiB log; 16 MB rules files)
//   build/bench/bench_log_ans --worst [log MiB, default 100] [turns, default 7]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/board.h"
#include "logans/multi_search.h"

namespace {

// The board paths that zy-m reads; the host programs get the same files through board.host.
const char* const kLog = "/data/bench.log";
const char* const kRules = "/data/zy-m-file/logAns/rules.xml";
// The rule counts of the table's rows; the largest decides how many rules speed() makes up front,
// and each row takes a prefix of that one list.
const int kRuleCounts[] = {10, 100, 1000, 5000};

// The same tags head the log lines and the rules, so a rule's "Tag:" start occurs in many lines.
const char* const kTags[] = {"SurfaceFlinger", "ActivityManager", "hwcomposer", "mali",     "BootAnimation",
                             "init",           "Zygote",          "PackageManager", "WindowManager",
                             "audio_hw",       "Camera3",         "TQA",        "lxo_drv",  "vndksupport"};

// Words of the log's messages; rules are made of the same words, so the
// search meets many partial matches, as it does with real rules.
std::vector<std::string> vocabulary(std::mt19937& rng) {
  // 3000 words of 2 to 9 lowercase letters, drawn from the caller's generator, so that a fixed
  // seed gives the same words every run.
  std::uniform_int_distribution<int> length(2, 9), letter('a', 'z');
  std::vector<std::string> words(3000);
  for (std::string& w : words) {
    int n = length(rng);
    for (int i = 0; i < n; ++i) w += static_cast<char>(letter(rng));
  }
  return words;
}

// A tag and words up to about `size` characters.
std::string rule_text(std::mt19937& rng, const std::vector<std::string>& words, size_t size) {
  // Starts with "Tag:" and adds " word" until the length reaches size, so the text can go past
  // size by up to one word and its space; size 60 can give up to 69 characters.
  std::uniform_int_distribution<size_t> tag(0, std::size(kTags) - 1), word(0, words.size() - 1);
  std::string text = std::string(kTags[tag(rng)]) + ":";
  while (text.size() < size) text += " " + words[word(rng)];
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
  // Writes lines until the byte target is reached, so the last line may go past it; n numbers the
  // lines and drives the timestamp, ids and level letter.
  for (long n = 1; written < bytes; ++n) {
    char head[64];
    // Fields come from n: minutes n/60000%60, seconds n/1000%60, milliseconds n%1000, so n = 61234
    // prints 17:01:01.234; the two ids are 1000+n%3000 and 1000+n%7000, and the level letters
    // cycle V D I W E.
    std::snprintf(head, sizeof head, "12-12 17:%02ld:%02ld.%03ld %5ld %5ld %c %-8s: ", n / 60000 % 60, n / 1000 % 60,
                  n % 1000, 1000 + n % 3000, 1000 + n % 7000, "VDIWE"[n % 5], kTags[tag(rng)]);
    line = head;
    // Plant k (counting from 0) replaces the words of the first line begun once written reaches
    // bytes*(k+1)/(plants+1); with two plants that is a third and two thirds of the way.
    if (next_plant < planted.size() && written >= bytes * (next_plant + 1) / (planted.size() + 1)) {
      line += planted[next_plant++];
    } else {
      for (int i = count(rng); i > 0; --i) {
        line += words[word(rng)];
        // About one word in five gets "=number" after it.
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
  double peak_mib;
  std::string out;
};

// Runs a program with its output in a file (grep stops at its first match
// when writing to /dev/null); times it and takes the peak resident size of
// it and of the processes it waited for.
Run measure(const std::vector<std::string>& argv, const std::string& out_path) {
  // execv needs a null-terminated array of char pointers; they point into the caller's strings,
  // which live through the call.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The clock starts before fork, so the time includes creating and starting the process.
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    // In the child, standard output goes to the file and standard input and error to /dev/null; if
    // execv returns, _exit(127) leaves without running the parent's copied stdio buffers or exit
    // handlers.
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
  // wait4 returns the child's resource usage; ru_maxrss is in kilobytes on Linux, so /1024.0 gives
  // MiB.
  wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  std::ifstream in(out_path);
  std::stringstream text;
  text << in.rdbuf();
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss / 1024.0, text.str()};
}

// With an even count the middle two are averaged: {1, 2, 3, 4} gives 2.5.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The count in zy-m's summary line: distinct rules found.
std::string zym_found(const std::string& out) {
  // "VN-SUCCESS" means no rule was found; otherwise the count is the word after "VN-ERR: find ",
  // and "?" is returned when neither appears.
  if (out.find("VN-SUCCESS") != std::string::npos) return "0";
  size_t at = out.find("VN-ERR: find ");
  if (at == std::string::npos) return "?";
  at += std::strlen("VN-ERR: find ");
  return out.substr(at, out.find(' ', at) - at);
}

// Trailing newlines and spaces are cut so that a program's count fits on one table row.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Writes one list of texts twice: as the XML rules file on the board for zy-m, and one per line at
// list_path for rg, grep and the Hyperscan searcher, so all search for the same strings.
void write_rules(const vb::Board& board, const std::vector<std::string>& texts, const std::string& list_path) {
  std::string xml = "<?xml version=\"1.0\"?>\n<rules>\n";
  std::ofstream list(list_path, std::ios::binary);
  for (size_t i = 0; i < texts.size(); ++i) {
    xml += "  <rule><log_id>R" + std::to_string(i) + "</log_id><match_str>" + texts[i] +
           "</match_str><advice>check " + std::to_string(i) + "</advice></rule>\n";
    list << texts[i] << '\n';
  }
  board.write(kRules, xml + "</rules>\n");
}

size_t automaton_bytes(const std::vector<std::string>& texts) {
  // Builds the automaton in this process from the same texts only to report its size; this build
  // is not part of any timed run.
  return MultiSearch(std::vector<std::string_view>(texts.begin(), texts.end())).memory();
}

struct Program {
  const char* name;
  std::vector<std::string> argv;
};

void speed(size_t megabytes, int turns) {
  // One seed feeds the words, the rules and the log, so the data are the same from run to run.
  std::mt19937 rng(20240601);
  const std::vector<std::string> words = vocabulary(rng);
  std::vector<std::string> rules;
  std::uniform_int_distribution<size_t> size(60, 120);
  for (int i = 0; i < kRuleCounts[std::size(kRuleCounts) - 1]; ++i) rules.push_back(rule_text(rng, words, size(rng)));

  vb::Board board("vn4830");
  std::fprintf(stderr, "writing a %zu MiB log...\n", megabytes);
  // megabytes << 20 turns MiB into bytes; the planted rules[1] and rules[0] lie in every row's
  // prefix, so every row has two rules to find.
  write_log(board.host(kLog), megabytes << 20, rng, words, {rules[1], rules[0]});
  const std::string patterns = board.host("/data/patterns.txt");
  const std::string out = board.host("/data/bench.out");

  // zy-m is first because the ratio columns divide by programs[0]'s time and the found column
  // reads last[0] with zym_found.
  std::vector<Program> programs = {
      {"zy-m", {ZYM_BUILD_DIR "/vboard", "run", board.dir(), "--", "zy-m", "-log-ans", "-f", kLog}},
      {"rg", {"/usr/bin/rg", "-F", "-c", "-f", patterns, board.host(kLog)}},
      {"grep", {"/usr/bin/grep", "-F", "-c", "-f", patterns, board.host(kLog)}},
#ifdef ZYM_BENCH_HYPERSCAN
      {"hyperscan", {ZYM_BENCH_HYPERSCAN, patterns, board.host(kLog)}},
#endif
  };
  // Drops any program whose executable is missing, so the table has only columns that can be
  // filled.
  programs.erase(std::remove_if(programs.begin(), programs.end(),
                                [](const Program& p) { return access(p.argv[0].c_str(), X_OK) != 0; }),
                 programs.end());

  std::printf("| rules | automaton |");
  for (const Program& p : programs) std::printf(" %s |", p.name);
  for (size_t i = 1; i < programs.size(); ++i) std::printf(" %s / zy-m |", programs[i].name);
  for (const Program& p : programs) std::printf(" %s peak |", p.name);
  std::printf(" found (zy-m rules; rg, grep lines; hyperscan literals) |\n|---:|---:|");
  // After the first two columns come n times, n-1 ratios and n peaks, 3n-1 right-aligned, then the
  // found column.
  for (size_t i = 0; i < 3 * programs.size() - 1; ++i) std::printf("---:|");
  std::printf("---|\n");

  for (int count : kRuleCounts) {
    std::vector<std::string> texts(rules.begin(), rules.begin() + count);
    write_rules(board, texts, patterns);
    // A first run of each brings the log and the program into the caches.
    std::vector<Run> last(programs.size());
    // One untimed run of each first; its output is kept in last until the timed turns replace it.
    for (size_t i = 0; i < programs.size(); ++i) last[i] = measure(programs[i].argv, out);
    std::vector<std::vector<double>> seconds(programs.size()), peak(programs.size()), ratio(programs.size());
    for (int t = 0; t < turns; ++t) {
      for (size_t i = 0; i < programs.size(); ++i) {
        last[i] = measure(programs[i].argv, out);
        seconds[i].push_back(last[i].seconds);
        peak[i].push_back(last[i].peak_mib);
      }
      // Each ratio is taken within one turn before the median, so a slow spell of the machine
      // weighs on both programs alike.
      for (size_t i = 1; i < programs.size(); ++i) ratio[i].push_back(seconds[i].back() / seconds[0].back());
    }
    std::printf("| %d | %.1f MiB |", count, automaton_bytes(texts) / 1048576.0);
    for (size_t i = 0; i < programs.size(); ++i) std::printf(" %.3f s |", median(seconds[i]));
    for (size_t i = 1; i < programs.size(); ++i) std::printf(" %.2f |", median(ratio[i]));
    for (size_t i = 0; i < programs.size(); ++i) std::printf(" %.1f MiB |", median(peak[i]));
    std::printf(" %s", zym_found(last[0].out).c_str());
    // The other programs' counts come from their last timed output, printed as they wrote them.
    for (size_t i = 1; i < programs.size(); ++i) std::printf(", %s", trimmed(last[i].out).c_str());
    std::printf(" |\n");
    std::fflush(stdout);
  }
  std::printf("\nlog: %zu MiB; medians of %d turns after one warm-up run of each\n", megabytes, turns);
}

// The worst case: a long rule whose head recurs all along a log that repeats
// its first bytes without its end, against the ordinary log, with the same
// rules file (the first 100 rules and the long one) and logs of one size.
void worst_case(size_t megabytes, int turns) {
  std::mt19937 rng(20240601);
  const std::vector<std::string> words = vocabulary(rng);
  std::vector<std::string> rules;
  std::uniform_int_distribution<size_t> size(60, 120);
  for (int i = 0; i < 100; ++i) rules.push_back(rule_text(rng, words, size(rng)));
  // Repeats a 47-character phrase until at least 64 KiB: 1395 times, 65565 bytes. "giving up" is
  // added to the rule only, so the worst log holds the rule's head over and over but never the
  // whole rule.
  std::string long_rule;
  while (long_rule.size() < (64u << 10)) long_rule += "SurfaceFlinger: layer 12 buffer queue stalled, ";
  rules.push_back(long_rule + "giving up");

  vb::Board board("vn4830");
  std::fprintf(stderr, "writing two %zu MiB logs...\n", megabytes);
  const char* const worst_log = "/data/worst.log";
  // The ordinary log has the same size and no planted rules.
  write_log(board.host(kLog), megabytes << 20, rng, words, {});
  {
    std::ofstream out(board.host(worst_log), std::ios::binary);
    const std::string line = "12-12 17:00:00.000  1000  1000 E SurfaceFlinger: " + long_rule + "\n";
    // Each line carries all of the rule's repeated head; like write_log it stops once the byte
    // target is reached, so the last line may go past it.
    for (size_t written = 0; written < (megabytes << 20); written += line.size()) out << line;
  }
  // The rules file holds the first 100 ordinary rules and the long one, and serves both logs.
  write_rules(board, rules, board.host("/data/patterns.txt"));
  const std::string out = board.host("/data/bench.out");
  auto zym = [&](const char* log) {
    return std::vector<std::string>{ZYM_BUILD_DIR "/vboard", "run", board.dir(), "--", "zy-m", "-log-ans", "-f", log};
  };
  // One untimed run on each log first.
  measure(zym(kLog), out);
  measure(zym(worst_log), out);
  std::vector<double> ordinary, worst, ratio;
  for (int t = 0; t < turns; ++t) {
    ordinary.push_back(measure(zym(kLog), out).seconds);
    worst.push_back(measure(zym(worst_log), out).seconds);
    ratio.push_back(worst.back() / ordinary.back());
  }
  std::printf("| log (%zu MiB) | zy-m | per MiB |\n|---|---:|---:|\n", megabytes);
  // Milliseconds per MiB: seconds times 1000 over the log's size.
  std::printf("| ordinary | %.3f s | %.2f ms |\n", median(ordinary), median(ordinary) * 1000 / megabytes);
  std::printf("| repeating the long rule's first %zu bytes | %.3f s | %.2f ms |\n", long_rule.size(), median(worst),
              median(worst) * 1000 / megabytes);
  std::printf("\nworst / ordinary: %.2f (median of %d turns)\n", median(ratio), turns);
}

// Peak memory of zy-m on a 1 GiB log, and with rules files of 16 MB.
void memory() {
  // A seed of its own, so these data differ from speed()'s.
  std::mt19937 rng(7);
  const std::vector<std::string> words = vocabulary(rng);
  vb::Board board("vn4830");
  const std::string list = board.host("/data/patterns.txt");
  const std::vector<std::string> zym = {ZYM_BUILD_DIR "/vboard", "run", board.dir(), "--", "zy-m",
                                        "-log-ans", "-f", kLog};
  const std::string out = board.host("/data/bench.out");
  std::printf("| log | rules file | automaton | zy-m time | zy-m peak | result |\n|---|---|---:|---:|---:|---|\n");
  auto row = [&](const char* log, const char* what, const std::vector<std::string>& texts) {
    write_rules(board, texts, list);
    Run r = measure(zym, out);
    std::printf("| %s | %s | %.1f MiB | %.2f s | %.1f MiB | %s rules found |\n", log, what,
                automaton_bytes(texts) / 1048576.0, r.seconds, r.peak_mib, zym_found(r.out).c_str());
    std::fflush(stdout);
  };

  std::vector<std::string> rules;
  std::uniform_int_distribution<size_t> size(60, 120);
  for (int i = 0; i < 5000; ++i) rules.push_back(rule_text(rng, words, size(rng)));
  std::fprintf(stderr, "writing a 1 GiB log...\n");
  write_log(board.host(kLog), size_t{1} << 30, rng, words, {rules[3], rules[2]});
  // An untimed first run over the new 1 GiB log before the rows are measured.
  measure(zym, out);
  row("1 GiB", "10 rules", std::vector<std::string>(rules.begin(), rules.begin() + 10));
  row("1 GiB", "5000 rules", rules);

  // Replaces the log with a 16 MiB one with no planted rules, for the two rules files of 16 MB.
  write_log(board.host(kLog), size_t{16} << 20, rng, words, {});
  std::string one(16u << 20, 'x');
  // Every seventh byte of the 'x' run becomes 'a' + i % 23: i = 0 gives 'a', i = 7 gives 'h', i =
  // 161 gives 'a' again.
  for (size_t i = 0; i < one.size(); i += 7) one[i] = static_cast<char>('a' + i % 23);
  row("16 MiB", "one rule of 16 MiB", {one});
  std::vector<std::string> many;
  // Adds rules of at least 90 characters until their size plus 80 bytes each passes 16 MiB;
  // write_rules wraps each rule in about 79 bytes of XML plus its index digits, so the rules file
  // comes to about 16 MB.
  for (size_t total = 0; total < (16u << 20);) {
    many.push_back(rule_text(rng, words, 90));
    total += many.back().size() + 80;
  }
  row("16 MiB", (std::to_string(many.size()) + " rules of 90 characters (16 MiB)").c_str(), many);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--memory") == 0) {
    memory();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--worst") == 0) {
    // --worst takes the log MiB and the turns after the flag, 100 and 7 by default.
    worst_case(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100, argc > 3 ? std::atoi(argv[3]) : 7);
    return 0;
  }
  // Otherwise the first argument is the log MiB and the second the turns; strtoul gives 0 for text
  // that is not a number.
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const int turns = argc > 2 ? std::atoi(argv[2]) : 7;
  speed(megabytes, turns);
  return 0;
}
