// A one-line progress indicator on standard error for the commands a person
// waits for: what is running and how far it has come. It is drawn only
// when standard error is a terminal and the process is that terminal's
// foreground job, so runs captured into files or pipes, and runs in the
// background, print nothing extra. Standard output is never written.
#pragma once

class Progress {
 public:
  // `command` names what is running, e.g. "-gpu perf".
  explicit Progress(const char* command);
  ~Progress();  // erases the indicator
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // "<command>: <unit> k of n", followed by ", <detail>" when given.
  void step(const char* unit, int k, int n, const char* detail = nullptr);
  // "<command>: N s left".
  void seconds_left(long seconds);
  // Erases the indicator so that the command can print on the terminal;
  // the next update draws it again.
  void hide();

 private:
  void show(const char* text);

  const char* command_;
  bool enabled_;
  int drawn_ = 0;  // characters of the indicator on the terminal
  char shown_[128] = "";
};
