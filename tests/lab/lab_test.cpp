// The lab end to end: scripts/lab makes a virtual board, serves it the LAVA
// overlay and runs the test definitions of lab/ on it through the real
// LAVA dispatcher (lava-run); the cases the job reports are checked against
// the chip's expectations (lab/expected.txt). The GPU family, which takes
// half a minute, runs in CI's whole-lab step (scripts/test) instead.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "harness/board.h"
#include "harness/json.h"

namespace {

namespace fs = std::filesystem;

const std::string kLab = ZYM_SOURCE_DIR "/scripts/lab";

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The entries of a directory, to see that a run left it as it was.
std::set<std::string> listing(const fs::path& dir) {
  std::set<std::string> names;
  if (fs::exists(dir))
    for (const auto& entry : fs::recursive_directory_iterator(dir)) names.insert(entry.path());
  return names;
}

// Processes working in `dir` or below it, or naming it on their command
// line: what the lab started (it starts everything in its folder).
std::vector<int> processesIn(const fs::path& dir) {
  std::vector<int> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    const std::string cwd = fs::read_symlink(entry.path() / "cwd", error).string();
    std::string cmdline = readFile(entry.path() / "cmdline");
    for (char& c : cmdline)
      if (c == '\0') c = ' ';
    if (cwd.rfind(dir.string(), 0) == 0 || cmdline.find(dir.string()) != std::string::npos)
      found.push_back(std::stoi(pid));
  }
  return found;
}

class Lab : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    for (const char* tool : {"/usr/bin/lava-run", "/usr/bin/Xvfb", "/usr/bin/git"})
      if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
    out_ = fs::temp_directory_path() / ("zym-lab-test-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(out_);
  }
  void TearDown() override {
    if (!out_.empty()) fs::remove_all(out_);
  }

  std::vector<std::string> command(const std::vector<std::string>& words) const {
    std::vector<std::string> argv = {kLab, "--out", out_, "--build", ZYM_BUILD_DIR};
    argv.insert(argv.end(), words.begin(), words.end());
    return argv;
  }
  vb::Json results() const { return vb::Json::parse(readFile(out_ / "results.json")); }
  std::string jobLog() const { return readFile(out_ / "jobs" / "b1-vn4830" / "log.yaml"); }

  fs::path out_;
};

// A healthy vn4830 passes every case its chip should; the dispatcher's
// working directory outside the lab's folder is left as it was.
TEST_F(Lab, HealthyBoardPassesItsCases) {
  const std::set<std::string> before = listing("/var/lib/lava/dispatcher");
  const vb::Result r = vb::runProgram(command({"--families", "smoke,system,accelerator,display,log", "1", "vn4830"}));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(listing("/var/lib/lava/dispatcher"), before);

  const vb::Json board = results()["boards"][0];
  EXPECT_EQ(board["chip"].text(), "vn4830");
  EXPECT_EQ(board["job"].text(), "pass");
  const std::set<std::string> expected = {
      "version",      "usage",          "sys-info-cpu0",     "sys-info-gpu",       "sys-info-ddr",
      "sys-cpu-high", "sys-reset",      "vol-get",           "io-qos-get",         "tqa-convert",
      "tqa-rotate",   "tqa-alpha",      "tqa-scale",         "tqa-perf-1280x720",  "tqa-perf-1920x1080",
      "tqa-perf-3840x2160", "lxo-info", "lxo-window",        "log-ans-planted",    "log-ans-clean"};
  std::set<std::string> reported;
  for (const auto& [name, entry] : board["cases"].members()) {
    reported.insert(name);
    EXPECT_EQ(entry["result"].text(), "pass") << name;
    EXPECT_EQ(entry["expected"].text(), "pass") << name;
  }
  EXPECT_EQ(reported, expected);
  // The figures come through LAVA's measurements.
  EXPECT_EQ(board["cases"]["sys-cpu-high"]["measurement"].text(), "1510.0");
  EXPECT_EQ(board["cases"]["tqa-perf-1280x720"]["units"].text(), "MB/s");

  // The table and the picture of it.
  EXPECT_NE(r.out.find("sys-cpu-high        pass 1510.0 MHz"), std::string::npos) << r.out;
  EXPECT_EQ(readFile(out_ / "results.png").substr(1, 3), "PNG");
  // The job's own record of a case, as a LAVA server would store it.
  EXPECT_NE(jobLog().find(R"({"case": "lxo-window", "definition": "3_display",)"), std::string::npos);
}

// The same definitions on a board reached as in a lab: served by `vboard
// serve`, the dispatcher's console `adb -s 127.0.0.1:PORT shell` through an
// adb server of the lab's own.
TEST_F(Lab, AdbReachedBoardPassesItsCases) {
  if (!fs::exists("/usr/bin/adb")) GTEST_SKIP() << "adb is not installed";
  if (vb::runProgram({ZYM_BUILD_DIR "/vboard"}).err.find("vboard serve") == std::string::npos)
    GTEST_SKIP() << "this build's vboard does not serve boards over adb";
  const vb::Result r = vb::runProgram(command({"--via", "adb", "--families", "smoke,display,log", "1", "vn4830"}));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(readFile(out_ / "jobs" / "b1-vn4830" / "device.yaml").find("adb -s 127.0.0.1:"), std::string::npos);
  const vb::Json board = results()["boards"][0];
  std::set<std::string> reported;
  for (const auto& [name, entry] : board["cases"].members()) {
    reported.insert(name);
    EXPECT_EQ(entry["result"].text(), "pass") << name;
  }
  EXPECT_EQ(reported, (std::set<std::string>{"version", "usage", "lxo-info", "lxo-window", "log-ans-planted",
                                              "log-ans-clean"}));
  EXPECT_EQ(processesIn(out_), std::vector<int>{});
}

// A board whose CPU governor refuses writes cannot reach its top frequency:
// the read-back after -sys-set cpu high fails, the job says so, and the lab
// fails; the other cases still pass.
TEST_F(Lab, BrokenBoardGivesTheFailingCase) {
  const vb::Result r = vb::runProgram(command({"--fault", "readonly", "/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor",
                                               "--families", "system", "1", "vn4830"}));
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("sys-cpu-high   fail !"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FAILED"), std::string::npos);
  EXPECT_NE(jobLog().find(R"({"case": "sys-cpu-high", "definition": "0_system", )"), std::string::npos);
  EXPECT_NE(jobLog().find(R"("result": "fail")"), std::string::npos);

  const vb::Json board = results()["boards"][0];
  EXPECT_TRUE(results()["failed"].boolean());
  for (const auto& [name, entry] : board["cases"].members()) {
    EXPECT_EQ(entry["result"].text(), name == "sys-cpu-high" ? "fail" : "pass") << name;
    EXPECT_EQ(entry["ok"].boolean(), name != "sys-cpu-high") << name;
  }
}

// A Ctrl-C while the job runs stops the dispatcher, the board, the display
// and the http server: nothing of the lab is left running.
TEST_F(Lab, InterruptStopsEverything) {
  const std::vector<std::string> argv = command({"--families", "accelerator", "1", "vn4830"});
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  // Wait for the board's shell to be running the accelerator test.
  const fs::path trace = out_ / "jobs" / "b1-vn4830" / "log.yaml";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (readFile(trace).find("zym-lab: tqa-test:") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_NE(readFile(trace).find("zym-lab: tqa-test:"), std::string::npos);
  ASSERT_FALSE(processesIn(out_).empty());

  kill(pid, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(out[0]);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  // Processes killed at the end may take a moment to leave /proc.
  const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!processesIn(out_).empty() && std::chrono::steady_clock::now() < gone)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(processesIn(out_), std::vector<int>{});
}

// The device-type template and dictionary of a real Android board render
// the device configuration kept beside them, which passes the dispatcher's
// own validation with the job a lab submits.
TEST_F(Lab, RealBoardDictionaryRendersAndValidates) {
  fs::create_directories(out_ / "dispatcher" / "tmp");
  const std::string devices = ZYM_SOURCE_DIR "/lab/devices";
  const vb::Result rendered = vb::runProgram(
      {"/usr/bin/python3", "-c",
       "import jinja2, sys, yaml\n"
       "env = jinja2.Environment(loader=jinja2.FileSystemLoader(sys.argv[1]), trim_blocks=True)\n"
       "text = env.get_template('zym-board-01.jinja2').render()\n"
       "open(sys.argv[2], 'w').write(text)\n"
       "sys.exit(yaml.safe_load(text) != yaml.safe_load(open(sys.argv[1] + '/android-adb.yaml')))\n",
       devices, out_ / "device.yaml"});
  ASSERT_EQ(rendered.status, 0) << "the rendering differs from android-adb.yaml " << rendered.err;

  std::string job = readFile(ZYM_SOURCE_DIR "/lab/job.yaml");
  for (size_t at; (at = job.find("REPOSITORY")) != std::string::npos;)
    job.replace(at, 10, "https://git.example.com/zy-m.git");
  std::ofstream(out_ / "job.yaml") << job;
  std::ofstream(out_ / "dispatcher.yaml") << "dispatcher_ip: 127.0.0.1\n";
  // The dispatcher's working directory is the test's, as in scripts/lab.
  const vb::Result r = vb::runProgram(
      {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
       "mount --bind \"$0/dispatcher\" /var/lib/lava/dispatcher && exec lava-run --validate --job-id 1 "
       "--output-dir \"$0/out\" --device \"$0/device.yaml\" --dispatcher \"$0/dispatcher.yaml\" \"$0/job.yaml\"",
       out_});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // lava-run logs on standard error.
  EXPECT_NE(r.err.find(R"({"case": "validate", "definition": "lava", "result": "pass"})"), std::string::npos) << r.err;
}

}  // namespace
