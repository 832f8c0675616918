#include "board_store.h"

#include <sys/stat.h>

namespace board_store {

bool present() {
  struct stat st;
  return stat(kPropertyDir, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace board_store
