// zy-m -ext on boards: the command built from the words, run through the
// board's shell, and the lines it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "harness/board.h"

namespace {

// Every -ext output begins with this, refusals included.
const std::string kHead = "\nZy.M external apply... \n";

// A probe tool that prints and records its arguments.
void install_probe(const vb::Board& board) {
  // The probe prints its argument count and arguments, and appends the arguments to /data/ran, so
  // a test can tell which runs really executed it.
  board.write("/data/zy-m-file/ext/vn-msch-probe-3",
              "#!/bin/sh\necho \"probe: $# [$*]\"\necho \"$*\" >> /data/ran\n");
  chmod(board.host("/data/zy-m-file/ext/vn-msch-probe-3").c_str(), 0755);
}

TEST(Ext, RunsTheToolWithTheWords) {
  vb::Board board("vn4810");
  install_probe(board);
  // The words after the tool name are joined with spaces behind /data/zy-m-file/ext/ and printed
  // before the run.
  vb::Result r = board.zym({"-ext", "vn-msch-probe-3", "-c", "vn4810", "-f", "800"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kHead +
                       "\nZy.M-debug:exec cmd is:/data/zy-m-file/ext/vn-msch-probe-3 -c vn4810 -f 800"
                       "\n\nprobe: 4 [-c vn4810 -f 800]\n");

  r = board.zym({"-ext", "vn-msch-probe-3"});
  EXPECT_EQ(r.out, kHead + "\nZy.M-debug:exec cmd is:/data/zy-m-file/ext/vn-msch-probe-3\n\n"
                           "probe: 0 []\n");
  // The shell splits the words again.
  r = board.zym({"-ext", "vn-msch-probe-3", "a b"});
  EXPECT_NE(r.out.find("probe: 2 [a b]\n"), std::string::npos) << r.out;
}

TEST(Ext, MissingToolIsStillRun) {
  vb::Board board("vn487x");
  // A missing tool still gives status 0 and the standard head; only the shell's complaint on
  // standard error names the full path.
  vb::Result r = board.zym({"-ext", "no-such-probe", "-x"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kHead + "\nZy.M-debug:exec cmd is:/data/zy-m-file/ext/no-such-probe -x\n\n");
  EXPECT_NE(r.err.find("/data/zy-m-file/ext/no-such-probe"), std::string::npos) << r.err;
}

TEST(Ext, RefusedLines) {
  vb::Board board("vn4820");
  install_probe(board);
  vb::Result r = board.zym({"-ext"});
  EXPECT_EQ(r.out, kHead + "\nERR:extern_apply input none ! \n");

  // 99 characters fit; one more is refused, not cut and run.
  const std::string tool = "/data/zy-m-file/ext/vn-msch-probe-3 ";  // 36 characters
  r = board.zym({"-ext", "vn-msch-probe-3", std::string(99 - tool.size(), 'a')});
  EXPECT_NE(r.out.find("probe: 1 ["), std::string::npos) << r.out;
  r = board.zym({"-ext", "vn-msch-probe-3", std::string(100 - tool.size(), 'b')});
  EXPECT_EQ(r.out.rfind(kHead + "ERROR: external command of 100 characters is longer than 99, "
                                "refused: ",
                        0),
            0u)
      << r.out;
  EXPECT_EQ(r.out.find("exec cmd"), std::string::npos);
  // /data/ran holds only the 63 'a' line, so the 100-character command was not run in any cut
  // form.
  EXPECT_EQ(board.read("/data/ran"), std::string(99 - tool.size(), 'a') + "\n");

  // The probe is still installed, so this refusal comes from the platform check alone.
  board.write("/vboard/props/ro.vnsdk.version", "ANDROID6_VN_SDK");
  r = board.zym({"-ext", "vn-msch-probe-3"});
  EXPECT_EQ(r.out, kHead + "This platform is not supported... \n");
}

}  // namespace
