// End-to-end test harness: virtual boards made and entered through the
// `vboard` launcher of this build (see board/README.md).
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vb {

struct Result {
  int status;  // exit status, 128 + signal number when killed
  std::string out, err;
};

// Runs a program (argv[0] is a path) with standard input from /dev/null and
// returns what it printed on each stream.
Result runProgram(const std::vector<std::string>& argv);

// A program running in the background (see Board::start).
class Started {
 public:
  Started(int pid, int outFd, int errFd) : pid_(pid), out_(outFd), err_(errFd) {}
  ~Started();  // stops it when still running
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  // Reads its output until a whole line `line` has been printed (`times`
  // times); false when it ended or `seconds` passed first.
  bool waitForLine(const std::string& line, int seconds = 30, int times = 1);
  // Reads its output until its first whole line and returns it (without the
  // line feed); "" when it ended or `seconds` passed first.
  std::string firstLine(int seconds = 30);
  int pid() const { return pid_; }
  // Sends SIGTERM, waits for the end and returns everything it printed.
  Result stop();

 private:
  int pid_, out_, err_;
  Result result_{0, "", ""};
};

// Starts a program (argv[0] is a path) in the background, standard input
// from /dev/null.
std::unique_ptr<Started> startProgram(const std::vector<std::string>& argv);

// Runs `child` in a child process (which ends when it returns) whose
// standard error is a new pseudo-terminal, raw (bytes pass unchanged), of
// which the child is the foreground job; standard input is /dev/null and
// standard output a pipe. `err` holds what reached the terminal.
Result runOnTerminal(const std::function<void()>& child);
// The same for a program (argv[0] is a path).
Result runOnTerminal(const std::vector<std::string>& argv);

// A fresh board in a new temporary directory, removed in the destructor.
// newOptions are further options of `vboard new` (--android, --kernel).
class Board {
 public:
  explicit Board(const std::string& chip, const std::vector<std::string>& newOptions = {});
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  Result run(const std::vector<std::string>& argv) const;  // vboard run DIR -- argv
  // vboard run DIR -- argv in the background, beside later runs.
  std::unique_ptr<Started> start(const std::vector<std::string>& argv) const;
  // Copies a test probe of this build (board/tests/*_probe.cpp) into the board and
  // returns its path there.
  std::string installProbe(const std::string& name) const;
  Result zym(const std::vector<std::string>& args) const;  // zy-m with these words
  Result runOnTerminal(const std::vector<std::string>& argv) const;  // run, standard error on a terminal
  // Starts vboard run DIR -- argv with its standard streams on /dev/null;
  // the caller signals it and reaps it.
  pid_t startDetached(const std::vector<std::string>& argv) const;
  std::string host(const std::string& inside) const;       // host path of a board path
  std::string read(const std::string& inside) const;       // whole file, "" if missing
  bool exists(const std::string& inside) const;
  void write(const std::string& inside, const std::string& text) const;
  void fault(const std::string& kind, const std::string& what) const;  // throws on failure
  const std::string& dir() const { return dir_; }

 private:
  std::vector<std::string> onBoard(const std::vector<std::string>& argv) const;  // vboard run DIR -- argv

  std::string tempDir_;  // the temporary directory holding the board
  std::string dir_;
};

}  // namespace vb
