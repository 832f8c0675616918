#include "view.h"

#include "error.h"
#include "faults.h"
#include "foreign_tool.h"
#include "fsutil.h"
#include "interposer.h"
#include "sysfs_fuse.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vboard {

namespace {

// Host directories shown read-only in the view.
const char* const kHostDirs[] = {"/usr", "/etc"};

// Top-level entries that a merged-/usr host has as links into /usr (others
// have them as directories, bound read-only instead).
const char* const kRootLinks[] = {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"};

// Host devices bound over the board's placeholders of the same name.
const char* const kHostDevices[] = {"/dev/null",   "/dev/zero", "/dev/full", "/dev/urandom",
                                    "/dev/random", "/dev/tty",  "/dev/fuse"};

void bind(const std::string& from, const std::string& to, bool readOnly) {
  if (mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
    throw sysError("bind " + from + " on " + to);
  if (readOnly &&
      mount(nullptr, to.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    throw sysError("make " + to + " read-only");
}

bool isDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void showHostSystem(const std::string& root) {
  for (const char* dir : kHostDirs) {
    makeDirs(root + dir);
    bind(dir, root + dir, true);
  }
  for (const char* entry : kRootLinks) {
    char target[PATH_MAX];
    const ssize_t n = readlink(entry, target, sizeof target - 1);
    if (n > 0) {
      target[n] = '\0';
      if (!present(root + entry) && symlink(target, (root + entry).c_str()) != 0)
        throw sysError("symlink " + root + entry);
    } else if (isDir(entry)) {
      makeDirs(root + entry);
      bind(entry, root + entry, true);
    }
  }
}

// Android's shell is mksh; scripts and system() calls of the board must get
// it as /bin/sh.
void useMkshAsShell(const std::string& root) {
  char sh[PATH_MAX], mksh[PATH_MAX];
  if (!realpath("/bin/sh", sh)) throw sysError("resolve /bin/sh");
  if (!realpath("/usr/bin/mksh", mksh)) throw Error("mksh is not installed (apt-get install mksh)");
  if (std::string(sh) != mksh) bind(mksh, root + sh, true);
}

// The board's /proc/version file lies under the directory where the new proc
// is mounted; it is held open across that mount and bound from its
// descriptor.
void mountProc(const std::string& root) {
  const std::string proc = root + "/proc";
  const int version = open((proc + "/version").c_str(), O_PATH | O_CLOEXEC);
  makeDirs(proc);
  if (mount("proc", proc.c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
    throw sysError("mount proc");
  if (version < 0) return;
  const std::string source = "/proc/self/fd/" + std::to_string(version);
  bind(source, proc + "/version", true);
  close(version);
}

// The host's /proc, read-only, where the emulated display device reads the
// host's pid of a process that opens it (its log names processes so).
void showHostProc(const std::string& root) {
  const std::string at = root + "/vboard/host-proc";
  makeDirs(at);
  bind("/proc", at, true);
}

void bindDevices(const std::string& root) {
  for (const char* dev : kHostDevices)
    if (present(root + dev) && present(dev)) bind(dev, root + dev, false);
  if (isDir(root + "/dev/shm") &&
      mount("tmpfs", (root + "/dev/shm").c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    throw sysError("mount /dev/shm");
  // Pseudo-terminals of the board's own (adb shell's interactive sessions),
  // opened through /dev/ptmx, a link to pts/ptmx.
  if (isDir(root + "/dev/pts") &&
      mount("devpts", (root + "/dev/pts").c_str(), "devpts", MS_NOSUID | MS_NOEXEC, "newinstance,ptmxmode=0666,mode=0620") != 0)
    throw sysError("mount /dev/pts");
}

void mountTmp(const std::string& root) {
  const std::string tmp = root + "/tmp";
  makeDirs(tmp);
  if (mount("tmpfs", tmp.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    throw sysError("mount /tmp");
  if (isDir("/tmp/.X11-unix")) {
    makeDirs(tmp + "/.X11-unix");
    bind("/tmp/.X11-unix", tmp + "/.X11-unix", false);
  }
}

void bindFile(const std::string& from, const std::string& root, const std::string& inside) {
  ensureFile(root + inside);
  bind(from, root + inside, true);
}

// The tool: a program of this machine is shown as it is; one built for
// another processor is started through qemu-user by the launcher's vbqemu.
void bindTool(const std::string& root, const ForeignProcessor* foreign) {
  const std::string zym = toolBuildDir() + "/zy-m";
  if (!present(zym)) return;
  if (!foreign) {
    bindFile(zym, root, "/system/bin/zy-m");
    return;
  }
  bindFile(zym, root, kForeignToolInside);
  bindFile(selfDir() + "/" + kEmulatorStarterFile, root, "/system/bin/zy-m");
}

// The interposer that emulates the board's device nodes. Beside a foreign
// tool each processor's loader finds its own under /system/$LIB
// (interposerPreload()).
void bindInterposer(const std::string& root, const ForeignProcessor* foreign) {
  const std::string library = selfDir() + "/" + kInterposerFile;
  if (!present(library)) return;
  bindFile(library, root, kInterposerInside);
  if (!foreign) return;
  bindFile(library, root, std::string("/system/lib/") + VBOARD_HOST_MULTIARCH + "/" + kInterposerFile);
  bindFile(toolBuildDir() + "/" + kInterposerFile, root,
           std::string("/system/lib/") + foreign->multiarch + "/" + kInterposerFile);
}

// The platform's Vulkan library (the host stand-in built with the tool),
// bound over the board's placeholder where the board's programs look for
// it. A removed placeholder stays absent: a board without Vulkan.
void bindVulkanLibrary(const std::string& root) {
  const std::string library = toolBuildDir() + "/lib64/libvulkan.so";
  const std::string placeholder = root + "/system/lib64/libvulkan.so";
  if (present(library) && present(placeholder)) bind(library, placeholder, true);
}

void pivotInto(const std::string& root) {
  if (chdir(root.c_str()) != 0) throw sysError("chdir " + root);
  if (syscall(SYS_pivot_root, ".", ".") != 0) throw sysError("pivot_root");
  if (umount2(".", MNT_DETACH) != 0) throw sysError("detach the host's root");
  if (chdir("/") != 0) throw sysError("chdir /");
}

}  // namespace

void enterView(const BoardDir& board) {
  const std::string root = board.root();
  const ForeignProcessor* foreign = foreignProcessor(toolBuildDir() + "/zy-m");
  const std::vector<std::string> readonly = readonlyPaths(board);
  bind(root, root, false);
  showHostSystem(root);
  useMkshAsShell(root);
  showHostProc(root);
  mountProc(root);
  bindDevices(root);
  mountTmp(root);
  bindTool(root, foreign);
  bindInterposer(root, foreign);
  bindVulkanLibrary(root);
  serveSysfs(root);
  pivotInto(root);
  for (const std::string& path : readonly) {
    if (!present(path)) throw Error("read-only fault on missing " + path);
    bind(path, path, true);
  }
}

}  // namespace vboard
