// -log-ans run as the real binary on a virtual board: its whole output on
// both streams, the logcat capture it leaves, and the rules file's forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "harness/board.h"

namespace {

const std::string kSearching = "\nSearching for typical err logs... \n";
const std::string kPass = "VN-SUCCESS: log analys pass !!!\n\n";
const std::string kTime = "Use time=T ms \n\n";
const char* const kRules = "/data/zy-m-file/logAns/rules.xml";
const char* const kCapture = "/data/zy-m-file/logAns/logcat_ans.log";
const char* const kLog = "/data/test.log";

// The time line's figure varies from run to run.
std::string without_time(std::string out) {
  const std::string head = "Use time=";
  size_t at = out.rfind(head);
  if (at == std::string::npos) return out;
  size_t digits = at + head.size();
  size_t end = out.find_first_not_of("-0123456789", digits);
  if (end == digits || end == std::string::npos) return out;
  return out.replace(digits, end - digits, "T");
}

std::string block(const std::string& id, const std::string& match, const std::string& advice) {
  return "\n========================WARNING:" + id + "========================\n" + "find_err:" + match +
         "\nadvice:" + advice + "\n==========================END============================\n\n";
}

std::string found(int count) { return "VN-ERR: find " + std::to_string(count) + " kind of err log !!!\n\n"; }

std::string rule(const std::string& id, const std::string& match, const std::string& advice) {
  return "<rule><log_id>" + id + "</log_id><match_str>" + match + "</match_str><advice>" + advice +
         "</advice></rule>";
}

std::string rules(const std::string& body) { return "<?xml version=\"1.0\"?>\n<rules>" + body + "</rules>\n"; }

// The board's log holds two known faults (one of them several times, and in
// the opposite order to the rules); the starter rules that come with a new
// board report both, in rule order, each once.
TEST(LogAns, CaptureReportsBothFaultsOfTheStarterRules) {
  vb::Board board("vn4830");
  std::string log = board.read("/vboard/log");
  ASSERT_NE(log.find("Boot is finished"), std::string::npos);
  log += "03-15 10:21:02.100   410   433 E mali    : GPU hang detected on job slot 1\n";
  log += "03-15 10:21:02.200   262   262 E SurfaceFlinger: Composer HAL died\n";
  log += "03-15 10:21:03.500   410   433 E mali    : GPU hang detected on job slot 0\n";
  board.write("/vboard/log", log);

  vb::Result r = board.zym({"-log-ans"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(without_time(r.out), kSearching + read_fixture("log_ans_two_faults.txt") + kTime);
  EXPECT_EQ(board.read(kCapture), log);
}

// Without -f the capture is taken anew on every run, so a line the board
// logs after one run is found by the next.
TEST(LogAns, CaptureIsRewrittenOnEveryRun) {
  vb::Board board("vn4810");
  board.write(kRules, rules(rule("BOOT", "Boot is finished", "fine") + rule("LATE", "late line", "later")));
  vb::Result first = board.zym({"-log-ans"});
  EXPECT_EQ(without_time(first.out), kSearching + block("BOOT", "Boot is finished", "fine") + found(1) + kTime);
  EXPECT_EQ(board.read(kCapture), board.read("/vboard/log"));

  board.run({"sh", "-c", "echo 'I test    : a late line' >> /vboard/log"});
  vb::Result second = board.zym({"-log-ans"});
  EXPECT_EQ(without_time(second.out), kSearching + block("BOOT", "Boot is finished", "fine") +
                                          block("LATE", "late line", "later") + found(2) + kTime);
  EXPECT_EQ(board.read(kCapture), board.read("/vboard/log"));
}

// Rules files and logs analysed with -f; each case's expected output
// follows the "Searching" line.
TEST(LogAns, RulesAgainstGivenLogs) {
  struct Case {
    const char* name;
    std::string rules;
    std::string log;
    std::string expected;
  };
  const std::string two = rule("A", "alpha", "check a") + rule("B", "beta", "check b");
  const Case cases[] = {
      {"root without rules", rules(""), "alpha beta\n", kPass},
      {"root without rules, other name", "<faults/>", "alpha\n", kPass},
      {"two rules in rule order", rules(two), "beta then alpha\n",
       block("A", "alpha", "check a") + block("B", "beta", "check b") + found(2)},
      {"one rule many times", rules(rule("A", "alpha", "x")),
       "alpha alpha\nalpha\n" + std::string(5000, 'q') + "alpha", block("A", "alpha", "x") + found(1)},
      {"nothing matches", rules(two), "gamma\n", kPass},
      {"rule without match_str skipped",
       rules("<rule><log_id>NONE</log_id><advice>never</advice></rule>"
             "<rule><log_id>EMPTY</log_id><match_str></match_str></rule>" + rule("A", "alpha", "a")),
       "alpha\n", block("A", "alpha", "a") + found(1)},
      {"log_id and advice missing print empty", rules("<x><match_str>alpha</match_str></x>"), "alpha",
       block("", "alpha", "") + found(1)},
      {"any element names, first of a name, attributes ignored",
       rules("<fault kind='k'><advice>first</advice><match_str>beta</match_str><match_str>alpha</match_str>"
             "<log_id id='z'>ID</log_id><advice>second</advice><other>x</other></fault>"),
       "alpha beta", block("ID", "beta", "first") + found(1)},
      {"case-sensitive", rules(rule("A", "Alpha", "a")), "alpha ALPHA\n", kPass},
      {"entities are decoded", rules(rule("LT", "a &lt;b&gt; &amp; c", "&quot;q&quot;")), "x a <b> & c y",
       block("LT", "a <b> & c", "\"q\"") + found(1)},
      {"text after NUL bytes is searched", rules(rule("A", "alpha", "a")), std::string("\0\0x\0alpha\0", 10),
       block("A", "alpha", "a") + found(1)},
      {"empty log", rules(rule("A", "alpha", "a")), "", kPass},
  };
  vb::Board board("vn4840");
  for (const Case& c : cases) {
    board.write(kRules, c.rules);
    board.write(kLog, c.log);
    vb::Result r = board.zym({"-log-ans", "-f", kLog});
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(without_time(r.out), kSearching + c.expected + kTime) << c.name;
  }
  EXPECT_FALSE(board.exists(kCapture));
}

// Command lines that name no log to analyse, or a log that cannot be read:
// one message, no summary, no capture taken; and the longest path that fits.
TEST(LogAns, CommandLineAndLogFileErrors) {
  const std::string p99 = "/data/" + std::string(93, 'p');
  const std::string p100 = p99 + "q";
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"-log-ans", "-f"}, "\nERR:log-ans input parameter didn't match ! \n"},
      {{"-log-ans", "-F", kLog}, "\nERR:log-ans input parameter didn't match ! \n"},
      {{"-log-ans", "-f", kLog, "more"}, "\nERR:log-ans input parameter didn't match ! \n"},
      {{"-log-ans", "-f", "/data/missing.log"}, "The file=/data/missing.log cann't open \n"},
      {{"-log-ans", "-f", p99}, block("A", "alpha", "a") + found(1) + kTime},
      {{"-log-ans", "-f", p100},
       "ERROR: log path of 100 characters is longer than 99, refused: " + p100.substr(0, 60) + "...\n"},
  };
  vb::Board board("vn4820");
  board.write(kRules, rules(rule("A", "alpha", "a")));
  board.write(kLog, "alpha\n");
  // A path of 99 characters fits; one more must be refused, not cut down to
  // the 99-character name of another file.
  board.write(p99, "alpha\n");
  for (const Case& c : cases) {
    vb::Result r = board.zym(c.args);
    EXPECT_EQ(r.status, 0) << c.args.back();
    EXPECT_EQ(r.err, "") << c.args.back();
    EXPECT_EQ(without_time(r.out), kSearching + c.expected) << c.args.back();
  }
  EXPECT_FALSE(board.exists(kCapture));
}

// A rules file that cannot be used: the parser's reason on standard error,
// nothing more on standard output.
TEST(LogAns, RulesFileFailures) {
  struct Case {
    const char* name;
    const char* rules;  // nullptr: no rules file
    std::string err;
  };
  const Case cases[] = {
      {"missing", nullptr, "Failed to open file\n"},
      {"unclosed element", "<rules><rule></rules>", "Error reading end tag.\n"},
      {"empty", "", "Error document empty.\n"},
      {"no root element", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", "Failed to load file: No root element.\n"},
  };
  vb::Board board("vn4850");
  board.write(kLog, "alpha\n");
  for (const Case& c : cases) {
    if (c.rules != nullptr) {
      board.write(kRules, c.rules);
    } else {
      board.run({"rm", "-f", kRules});
    }
    vb::Result r = board.zym({"-log-ans", "-f", kLog});
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, kSearching) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

// Rules files the parser cannot take safely end as a malformed file does:
// one line on standard error, nothing more on standard output. A file
// nested as deep as the bound allows still loads.
TEST(LogAns, HostileRulesFiles) {
  const auto times = [](const std::string& text, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += text;
    return all;
  };
  const std::string deep = times("<a>", 40000);
  std::string bound = "<r>", one_more = "<r>";
  for (int i = 1; i < 256; ++i) bound += "<n>";
  for (int i = 1; i < 256; ++i) bound += "</n>";
  for (int i = 1; i < 257; ++i) one_more += "<n>";
  for (int i = 1; i < 257; ++i) one_more += "</n>";
  struct Case {
    const char* name;
    std::vector<std::string> make;  // a command that makes the rules file, or none
    std::string rules;
    std::string out, err;
  };
  const Case cases[] = {
      {"40000 nested elements", {}, deep, "", "Error elements nested too deeply.\n"},
      // Nested as deep, in text one tokenisation reads as shallow: a byte
      // >= 127 after '<'; a 4-byte UTF-8 lead swallowing a closing quote; a
      // declaration's quoted value holding '>'.
      {"40000 nested, names from byte 127", {}, times("<\x7f>", 40000), "", "Error elements nested too deeply.\n"},
      {"40000 nested after a swallowed quote", {},
       "<?xml version=\"1.0\"?>\n<r x='\xf0'>AB<s y='>" + deep, "", "Error elements nested too deeply.\n"},
      {"40000 nested after a declaration", {}, "<?xml version='><s y='>" + deep, "",
       "Error elements nested too deeply.\n"},
      {"257 levels", {}, one_more + "</r>", "", "Error elements nested too deeply.\n"},
      {"256 levels", {}, bound + "</r>", kPass + kTime, ""},
      {"a directory", {"mkdir", kRules}, "", "", "Failed to open file\n"},
      {"larger than 32 MiB", {"truncate", "-s", "33M", kRules}, "", "", "Error document too large.\n"},
  };
  vb::Board board("vn4830");
  board.write(kLog, "alpha\n");
  for (const Case& c : cases) {
    board.run({"rm", "-rf", kRules});
    if (c.make.empty()) {
      board.write(kRules, c.rules);
    } else {
      board.run(c.make);
    }
    vb::Result r = board.zym({"-log-ans", "-f", kLog});
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(without_time(r.out), kSearching + c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

// A rules file larger than the memory the board gives is refused as a
// malformed one is: one line on standard error, nothing more printed.
TEST(LogAns, RulesFileLargerThanMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  std::string body;
  for (int i = 0; body.size() < (16u << 20); ++i) {
    const std::string n = std::to_string(i);
    body += rule("RULE_" + n, "fault text " + n + std::string(20, 'x'),
                 "advice for rule " + n + ": check the driver and the board");
  }
  vb::Board board("vn4830");
  board.write(kRules, rules(body));
  board.write(kLog, "alpha\n");
  // 32 MiB of address space: the tool starts, the rules do not fit.
  vb::Result r = board.run({"sh", "-c", "ulimit -v 32768; exec zy-m -log-ans -f /data/test.log"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kSearching);
  EXPECT_EQ(r.err, "Error out of memory reading the rules.\n");
}

// A capture that did not complete is no log to pass: no logcat on the
// board, or a /data that fills up while the capture is written.
TEST(LogAns, FailedCapturesAreReported) {
  struct Case {
    const char* name;
    void (*fault)(const vb::Board&);
    std::string command;
    int status;
    const char* err;  // part of the shell's or the tool's complaint
  };
  const Case cases[] = {
      {"no logcat", [](const vb::Board& b) { b.fault("notool", "logcat"); }, "exec zy-m -log-ans", 127, "logcat"},
      // mksh counts the file size limit in blocks of 512 bytes.
      {"/data fills up", [](const vb::Board& b) { b.write("/vboard/log", std::string(40000, 'x') + "\n"); },
       "trap '' XFSZ; ulimit -f 64; exec zy-m -log-ans", 1, "File too large"},
  };
  for (const Case& c : cases) {
    vb::Board board("vn4840");
    c.fault(board);
    vb::Result r = board.run({"sh", "-c", c.command});
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, kSearching + "\nERR:log-ans logcat capture failed with status " + std::to_string(c.status) +
                         ", log not analysed ! \n")
        << c.name;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
  }
}

// The capture is a file the tool writes itself, and a log given with -f
// has an end: anything else is refused at once, never waited on.
TEST(LogAns, CapturesAndLogsThatAreNoFiles) {
  const std::string notAFile =
      "\nERR:log-ans capture /data/zy-m-file/logAns/logcat_ans.log is not a regular file, log not analysed ! \n";
  struct Case {
    const char* name;
    std::vector<std::string> make;  // what is put in place of the capture, or nothing
    std::vector<std::string> args;
    std::string out;  // after the "Searching" line
  };
  const Case cases[] = {
      {"named pipe as capture", {"mkfifo", kCapture}, {"-log-ans"}, notAFile},
      {"device as capture", {"ln", "-s", "/dev/null", kCapture}, {"-log-ans"}, notAFile},
      {"/dev/zero as log", {}, {"-log-ans", "-f", "/dev/zero"}, "The file=/dev/zero cann't open \n"},
      {"/dev/urandom as log", {}, {"-log-ans", "-f", "/dev/urandom"}, "The file=/dev/urandom cann't open \n"},
  };
  vb::Board board("vn4830");
  board.write(kRules, rules(rule("A", "alpha", "a")));
  for (const Case& c : cases) {
    board.run({"mkdir", "-p", "/data/zy-m-file/logAns"});
    board.run({"rm", "-f", kCapture});
    if (!c.make.empty()) board.run(c.make);
    std::vector<std::string> command = {"timeout", "20", "zy-m"};
    command.insert(command.end(), c.args.begin(), c.args.end());
    vb::Result r = board.run(command);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, kSearching + c.out) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
  }
}

// Logs that have no length are read to their end: a pipe through
// /dev/stdin, a /proc file.
TEST(LogAns, LogsWithoutLength) {
  vb::Board board("vn4820");
  board.write(kRules, rules(rule("A", "alpha", "a") + rule("ARGS", "-log-ans", "own command line")));
  board.write(kLog, std::string(100000, '.') + "alpha\n");
  vb::Result piped = board.run({"sh", "-c", "cat /data/test.log | zy-m -log-ans -f /dev/stdin"});
  EXPECT_EQ(without_time(piped.out), kSearching + block("A", "alpha", "a") + found(1) + kTime);
  vb::Result proc = board.zym({"-log-ans", "-f", "/proc/self/cmdline"});
  EXPECT_EQ(without_time(proc.out), kSearching + block("ARGS", "-log-ans", "own command line") + found(1) + kTime);
}

// A log of several pieces: a rule across the first seam, one at the very
// end, one that is not there.
TEST(LogAns, LogOfSeveralPieces) {
  const size_t mib = 1u << 20;
  std::string log(3 * mib + 12345, '.');
  log.replace(mib - 4, 9, "seam rule");
  log.replace(log.size() - 8, 8, "last one");
  vb::Board board("vn4810");
  board.write(kRules, rules(rule("S", "seam rule", "s") + rule("N", "not there", "n") + rule("L", "last one", "l")));
  board.write(kLog, log);
  vb::Result r = board.zym({"-log-ans", "-f", kLog});
  EXPECT_EQ(without_time(r.out), kSearching + block("S", "seam rule", "s") + block("L", "last one", "l") + found(2) + kTime);
}

}  // namespace
