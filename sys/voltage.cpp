// zy-m -vol get | set [vdd_num] [voltage]: lists the vdd regulators with
// their voltages and consumers, or sets one regulator's voltage.
#include "sys/voltage.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/capture.h"
#include "common/fixed_format.h"
#include "common/node.h"
#include "common/numbers.h"
#include "common/shell.h"
#include "common/work_dirs.h"

namespace {

// Decimal value of a word (optional sign, leading digits, 0 without any),
// held to the int range.
int decimal(const char* word) {
  long value = std::strtol(word, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The regulator's present voltage, read back from its debugfs node (whose
// length the kernel does not report, so it is read as a stream); false when
// the node cannot be read or holds no number.
bool read_voltage(const char* name, int* uv) {
  std::string path = std::string("/d/regulator/") + name + "/voltage";
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return false;
  char text[32] = "";
  bool read = std::fgets(text, sizeof text, f) != nullptr && scan_int(text, uv);
  std::fclose(f);
  return read;
}

// Success only when the regulator now holds the value: the shell line may
// have been refused (too long), or the node may have refused the write.
int report_voltage_set(const char* name, int voltage) {
  int now = 0;
  if (!read_voltage(name, &now)) {
    std::printf("\nERR:Voltage set failed! Could not read back /d/regulator/%s/voltage\n\n", name);
    return -1;
  }
  if (now != voltage) {
    std::printf("\nERR:Voltage set failed! %s is at %d uV, not %d uV\n\n", name, now, voltage);
    return -1;
  }
  std::printf("\nVoltage set success! Your set %d uV into %s\n\n", voltage, name);
  return 0;
}

int voltage_set(const char* idWord, const char* voltageWord) {
  VddList list;
  voltage_get(&list);
  int id = decimal(idWord);
  int voltage = decimal(voltageWord);
  if (id < 0 || id >= list.count) {
    std::printf("\nERR:Voltage input Id illegality! Your input:%d ,Please input 0~%d\n\n", id,
                list.count - 1);
    return -1;
  }
  if (voltage < 0) {
    std::printf(
        "\nERR:Voltage input voltage illegality! Your input:%d ,Please input larger than 0 \n\n",
        voltage);
    return -1;
  }
  do_system("echo %d > /d/regulator/%s/voltage ", voltage, shell_word(list.names[id]).c_str());
  return report_voltage_set(list.names[id], voltage);
}

// A shell word made ready to stand between backquotes, where the shell
// takes a backslash before a backquote, a backslash or a dollar away
// before it reads the command inside.
std::string in_backquotes(const std::string& word) {
  std::string text;
  for (char c : word) {
    if (c == '`' || c == '\\' || c == '$') text += '\\';
    text += c;
  }
  return text;
}

int voltage_list() {
  VddList list;
  voltage_get(&list);
  for (int i = 0; i < list.count; ++i) {
    std::printf("\n============[%d]============\nvdd_name:[ %s ]\nvoltage:\n", i, list.names[i]);
    std::string name = shell_word(list.names[i]);
    do_system("echo `cat /d/regulator/%s/voltage` uV", in_backquotes(name).c_str());
    std::printf("\nconsumers:\n");
    do_system("cat /d/regulator/%s/consumers ", name.c_str());
  }
  return 0;
}

}  // namespace

void split_vdd_names(char* text, VddList* list) {
  list->count = 0;
  char* rest = nullptr;
  for (char* name = strtok_r(text, "\n", &rest); name != nullptr && list->count < kMaxVdd;
       name = strtok_r(nullptr, "\n", &rest)) {
    list->names[list->count++] = name;
  }
}

int voltage_get(VddList* list) {
  list->count = 0;
  char path[100];
  if (!fixed_format(path, sizeof path, "path", "%s/all_vdd.log", zy_m_path_voltage)) return -1;
  if (!run_capture(path, "ls /d/regulator/ |grep vdd > %s/all_vdd.log", zy_m_path_voltage)) return -1;
  WholeFile file = read_whole_file(path);
  if (file.status != WholeFile::kRead) return -1;
  list->text = std::move(file.text);
  split_vdd_names(list->text.get(), list);
  return 0;
}

int voltage_in(int argc, char** argv) {
  do_mkdir("%s", zy_m_path_voltage);
  if (argc == 5 && std::strcmp(argv[2], "set") == 0) return voltage_set(argv[3], argv[4]);
  if (argc == 3 && std::strcmp(argv[2], "get") == 0) return voltage_list();
  if (argc == 3) {
    std::printf("\nERR:Voltage input parameter didn't match ! \n");
  } else {
    std::printf("\nERR:Voltage input parameter didn't match ! \n\n");
  }
  return -1;
}
