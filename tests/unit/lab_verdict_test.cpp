// The lab's on-board checker (lab/zym-lab), run by the board's shell (mksh)
// on recorded runs of every command family: healthy boards, boards lacking
// a feature, broken boards and runs cut short. The records were made by
// `zym-lab run` on virtual boards (tests/fixtures/lab/CASE[--VARIANT].txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/board.h"

namespace {

const std::string kChecker = ZYM_SOURCE_DIR "/lab/zym-lab";
const std::string kRecords = ZYM_SOURCE_DIR "/tests/fixtures/lab/";

std::string mksh() {
  for (const char* path : {"/bin/mksh", "/usr/bin/mksh"})
    if (std::filesystem::exists(path)) return path;
  return "";
}

struct Record {
  const char* file;      // under tests/fixtures/lab, without .txt
  const char* expected;  // the judge's lines
};

const Record kRecordsJudged[] = {
    {"version", "version pass\n"},
    {"usage", "usage pass\n"},
    {"sys-info", "sys-info-cpu0 pass 1300 MHz\nsys-info-gpu pass 400 MHz\nsys-info-ddr pass 528 MHz\n"},
    // All three clocks at the top of what the kernel offers.
    {"sys-cpu-high", "sys-cpu-high pass 1510 MHz\n"},
    {"sys-cpu-high--two-clusters", "sys-cpu-high pass 1420 MHz\n"},
    // The CPU governor refused the write: the CPU stays below its top.
    {"sys-cpu-high--governor-refused", "sys-cpu-high fail\n"},
    {"sys-reset", "sys-reset pass\n"},
    {"sys-reset--two-clusters", "sys-reset pass\n"},
    {"vol-get", "vol-get pass 2 regulators\n"},
    {"io-qos-get", "io-qos-get pass 6 masters\n"},
    {"io-qos-get--no-registers", "io-qos-get skip\n"},
    {"io-qos-get--no-dev-mem", "io-qos-get fail\n"},
    {"gpu-max-fps", "gpu-max-fps pass 46.87 fps\n"},
    {"gpu-max-fps--cut-short", "gpu-max-fps fail\n"},
    {"gpu-gles20", "gpu-gles20 pass\n"},
    {"gpu-gles11", "gpu-gles11 pass\n"},
    {"gpu-gles30", "gpu-gles30 pass\n"},
    {"gpu-gles30--no-compute", "gpu-gles30 skip\n"},
    {"cl", "cl pass\n"},
    {"cl--no-library", "cl skip\n"},
    // A driver library without clBuildProgram is broken, not absent.
    {"cl--no-entry", "cl fail\n"},
    {"vk-info", "vk-info pass 1 devices\n"},
    {"vk-info--no-library", "vk-info skip\n"},
    // A late fence (line 871) is tolerated; a shader that cannot be loaded is not.
    {"vk-test", "vk-test pass\n"},
    {"vk-test--no-library", "vk-test skip\n"},
    {"vk-test--no-shader", "vk-test fail\n"},
    {"tqa-test", "tqa-convert pass\ntqa-rotate pass\ntqa-alpha pass\ntqa-scale pass\n"},
    {"tqa-test--alpha-mismatch", "tqa-convert pass\ntqa-rotate pass\ntqa-alpha fail\ntqa-scale skip\n"},
    {"tqa-test--cut-short", "tqa-convert pass\ntqa-rotate fail\ntqa-alpha skip\ntqa-scale skip\n"},
    {"tqa-perf",
     "tqa-perf-1280x720 pass 52662 MB/s\ntqa-perf-1920x1080 pass 37701 MB/s\ntqa-perf-3840x2160 pass 20480 MB/s\n"},
    {"tqa-perf--first-generation", "tqa-perf-1280x720 pass 61440 MB/s\ntqa-perf-1920x1080 pass 55296 MB/s\n"},
    {"tqa-perf--slower-than-the-clock",
     "tqa-perf-1280x720 pass 52662 MB/s\ntqa-perf-1920x1080 pass 59245 MB/s\ntqa-perf-3840x2160 fail 3448 MB/s\n"},
    {"lxo-info", "lxo-info pass\n"},
    {"lxo-info--no-device", "lxo-info fail\n"},
    {"lxo-window", "lxo-window pass\n"},
    {"lxo-window--no-device", "lxo-window fail\n"},
    {"log-ans-planted", "log-ans-planted pass\n"},
    {"log-ans-planted--no-rules", "log-ans-planted fail\n"},
    {"log-ans-clean", "log-ans-clean pass\n"},
};

void PrintTo(const Record& record, std::ostream* os) { *os << record.file; }

class LabVerdict : public ::testing::TestWithParam<Record> {};

TEST_P(LabVerdict, RecordGivesItsResults) {
  if (mksh().empty()) GTEST_SKIP() << "no mksh";
  const std::string file = GetParam().file;
  const std::string name = file.substr(0, file.find("--"));
  const vb::Result r = vb::runProgram({mksh(), kChecker, "judge", name, kRecords + file + ".txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Records, LabVerdict, ::testing::ValuesIn(kRecordsJudged),
                         [](const ::testing::TestParamInfo<Record>& info) {
                           std::string name = info.param.file;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

class LabRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (mksh().empty()) GTEST_SKIP() << "no mksh";
    dir_ = std::filesystem::temp_directory_path() / ("zym-lab-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "bin");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // zym-lab with its records in dir_/out and dir_/bin first on the PATH.
  vb::Result lab(const std::vector<std::string>& words) {
    std::vector<std::string> argv = {"/usr/bin/env", "PATH=" + (dir_ / "bin").string() + ":/usr/bin:/bin",
                                     "ZYM_LAB_OUT=" + (dir_ / "out").string(), mksh(), kChecker};
    argv.insert(argv.end(), words.begin(), words.end());
    return vb::runProgram(argv);
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / "out" / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

// Outside LAVA the results are printed; the record keeps the output and the status.
TEST_F(LabRun, RunRecordsAndPrints) {
  const vb::Result r = lab({"run", "gpu-max-fps", "sh", "-c", "echo 'The gpu test can reach to max 59.96 fps'; exit 3"});
  EXPECT_NE(r.out.find("gpu-max-fps: pass 59.96 fps\n"), std::string::npos) << r.out;
  EXPECT_EQ(read("gpu-max-fps.txt"), "The gpu test can reach to max 59.96 fps\nzym-lab: status 3\n");
}

// Inside LAVA each result becomes one lava-test-case call, with its
// measurement when there is one.
TEST_F(LabRun, ReportsThroughLavaTestCase) {
  const std::filesystem::path helper = dir_ / "bin" / "lava-test-case";
  std::ofstream(helper) << "#!/bin/sh\necho \"lava-test-case $*\" >>" << (dir_ / "calls").string() << "\n";
  std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
  const vb::Result r = lab({"run", "sys-info", "cat", kRecords + "sys-info.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream in(dir_ / "calls");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "lava-test-case sys-info-cpu0 --result pass --measurement 1300 --units MHz\n"
            "lava-test-case sys-info-gpu --result pass --measurement 400 --units MHz\n"
            "lava-test-case sys-info-ddr --result pass --measurement 528 --units MHz\n");
}

// A held command still running when the time is up ends with status 124;
// one that ends by itself before then shows its own status.
TEST_F(LabRun, HoldStopsTheCommand) {
  lab({"hold", "1", "lxo-window", "sh", "-c", "echo '>>>>> Find active plane_id = 31 '; echo '>>>>> To commit: '; sleep 30"});
  EXPECT_NE(read("lxo-window.txt").find("zym-lab: status 124\n"), std::string::npos);
  const vb::Result ended = lab({"hold", "5", "lxo-window", "sh", "-c",
                                "echo '>>>>> Find active plane_id = 31 '; echo '>>>>> To commit: '"});
  EXPECT_NE(ended.out.find("lxo-window: fail\n"), std::string::npos) << ended.out;
}

TEST_F(LabRun, RefusesUnknownCasesAndForms) {
  EXPECT_EQ(lab({"judge", "gpu-max-speed", kRecords + "version.txt"}).status, 2);
  EXPECT_EQ(lab({"hold", "soon", "lxo-window", "true"}).status, 2);
  EXPECT_EQ(lab({"run", "version"}).status, 2);
}

}  // namespace
