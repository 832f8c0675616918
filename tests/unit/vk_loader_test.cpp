// The entry-point table against the host's loader: every name of the table
// is a command the loader exports, except the Android surface's, which the
// host's loader lacks (the board's platform library provides it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vulkan/vk_loader.h"

namespace {

TEST(VkLoader, EveryCommandResolvesButTheAndroidSurface) {
  ASSERT_EQ(InitVulkan(), 1);
  std::vector<std::string> missing;
  int commands = 0;
#define ZYM_VK_CHECK(name) \
  ++commands;              \
  if (name == nullptr) missing.push_back(#name);
  ZYM_VK_COMMANDS(ZYM_VK_CHECK)
#undef ZYM_VK_CHECK
  EXPECT_EQ(commands, 156);
  EXPECT_EQ(missing, std::vector<std::string>{"vkCreateAndroidSurfaceKHR"});
}

}  // namespace
