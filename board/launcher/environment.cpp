#include "environment.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "foreign_tool.h"
#include "interposer.h"

extern char** environ;

namespace vboard {

namespace {

const char* const kBoardVariables[] = {
    "PATH=/system/bin:/system/xbin:/vendor/bin:/usr/bin:/bin",
    "HOME=/",
    "TMPDIR=/tmp",
    "ANDROID_ROOT=/system",
    "ANDROID_DATA=/data",
    // The host's OpenCL (behind the GPU driver library) keeps the kernels it
    // compiles in the board.
    "POCL_CACHE_DIR=/vboard/opencl/cache",
    // The platform libraries' directory, searched first as on Android.
    "LD_LIBRARY_PATH=/system/lib64",
};

// Caller variables passed through: the X display, terminal and locale, the
// sanitizers' options, and the settings of the host's GL, Vulkan and OpenCL
// drivers that stand in for the board's GPU.
const char* const kKeptNames[] = {"DISPLAY", "TERM", "LANG", "LANGUAGE", "TZ"};
const char* const kKeptPrefixes[] = {"LC_",  "EGL_", "MESA_", "LIBGL_", "GALLIUM_", "LP_",
                                     "VK_",  "POCL_", "OCL_ICD_", "ZYM_"};
const char* const kKeptSuffixes[] = {"SAN_OPTIONS"};

bool setByBoard(const std::string& name) {
  for (const char* v : kBoardVariables)
    if (std::strncmp(v, name.c_str(), name.size()) == 0 && v[name.size()] == '=') return true;
  return false;
}

// The device interposer every program of the view preloads. Beside a tool
// built for another processor (shown in this view, foreign_tool.h) each
// processor's dynamic loader expands $LIB to the directory of its own.
std::string interposerPreload() {
  if (!foreignProcessor(kForeignToolInside)) return kInterposerInside;
  return std::string("/system/$LIB/") + kInterposerFile;
}

bool kept(const std::string& name) {
  if (setByBoard(name)) return false;
  for (const char* n : kKeptNames)
    if (name == n) return true;
  for (const char* p : kKeptPrefixes)
    if (name.compare(0, std::strlen(p), p) == 0) return true;
  for (const char* s : kKeptSuffixes) {
    const size_t len = std::strlen(s);
    if (name.size() >= len && name.compare(name.size() - len, len, s) == 0) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> boardEnvironment(char** callerEnvironment) {
  std::vector<std::string> env(std::begin(kBoardVariables), std::end(kBoardVariables));
  env.push_back("LD_PRELOAD=" + interposerPreload());
  // A sanitizer runtime must not insist on coming first before the
  // preloaded interposer, and must not count as the tool's leaks what the
  // host's driver libraries keep until exit.
  std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
  std::string lsan = "LSAN_OPTIONS=suppressions=/vboard/lsan.supp:print_suppressions=0";
  for (char** e = callerEnvironment; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (!eq || !kept(std::string(*e, static_cast<size_t>(eq - *e)))) continue;
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
      asan = std::string(*e) + ":verify_asan_link_order=0";
    else if (std::strncmp(*e, "LSAN_OPTIONS=", 13) == 0)
      lsan = std::string(*e) + ":suppressions=/vboard/lsan.supp:print_suppressions=0";
    else
      env.push_back(*e);
  }
  env.push_back(asan);
  env.push_back(lsan);
  return env;
}

void execOnBoard(char* const* command, const std::vector<std::string>& extra) {
  std::vector<std::string> env = boardEnvironment(environ);
  for (const std::string& variable : extra) {
    const std::string name = variable.substr(0, variable.find('=') + 1);
    bool replaced = false;
    for (std::string& e : env)
      if (e.compare(0, name.size(), name) == 0) {
        e = variable;
        replaced = true;
      }
    if (!replaced) env.push_back(variable);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  environ = envp.data();  // execvp searches the board's PATH
  execvp(command[0], command);
  const int err = errno;
  std::fprintf(stderr, "vboard: %s: %s\n", command[0], std::strerror(err));
  _exit(err == ENOENT ? 127 : 126);
}

}  // namespace vboard
