// zy-m -vol get | set [vdd_num] [voltage]: lists the vdd regulators with
// their voltages and consumers, or sets one regulator's voltage.
#include "sys/voltage.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/fixed_format.h"
#include "common/node.h"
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
  do_system("echo %d > /d/regulator/%s/voltage ", voltage, list.names[id]);
  std::printf("\nVoltage set success! Your set %d uV into %s\n\n", voltage, list.names[id]);
  return 0;
}

int voltage_list() {
  VddList list;
  voltage_get(&list);
  for (int i = 0; i < list.count; ++i) {
    std::printf("\n============[%d]============\nvdd_name:[ %s ]\nvoltage:\n", i, list.names[i]);
    do_system("echo `cat /d/regulator/%s/voltage` uV", list.names[i]);
    std::printf("\nconsumers:\n");
    do_system("cat /d/regulator/%s/consumers ", list.names[i]);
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
  do_system("ls /d/regulator/ |grep vdd > %s/all_vdd.log", zy_m_path_voltage);
  char path[100];
  if (!fixed_format(path, sizeof path, "path", "%s/all_vdd.log", zy_m_path_voltage)) return -1;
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
