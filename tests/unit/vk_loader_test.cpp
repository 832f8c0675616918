// The entry-point table against the loaders "libvulkan.so" can name on the
// host. The host's own loader lacks the Android surface: it is no Vulkan
// for the tool. The platform's (this build's stand-in, loaded first so the
// name finds it) exports every command of the table. The first test
// wants the table as the process started: empty.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vulkan/vk_loader.h"

namespace {

// The names of the table whose variable is still null.
std::vector<std::string> unresolved() {
  std::vector<std::string> missing;
#define ZYM_VK_CHECK(name) \
  if (name == nullptr) missing.push_back(#name);
  ZYM_VK_COMMANDS(ZYM_VK_CHECK)
#undef ZYM_VK_CHECK
  return missing;
}

TEST(VkLoader, ALoaderWithoutTheAndroidSurfaceIsNoVulkan) {
  void* host = dlopen("libvulkan.so", RTLD_NOW | RTLD_LOCAL);
  if (host == nullptr) GTEST_SKIP() << "no Vulkan loader on this host: " << dlerror();
  const bool android = dlsym(host, "vkCreateAndroidSurfaceKHR") != nullptr;
  dlclose(host);  // the name is free again for the platform's library
  ASSERT_FALSE(android);
  testing::internal::CaptureStdout();
  EXPECT_EQ(InitVulkan(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(unresolved().size(), 156u) << "the table was filled";
}

TEST(VkLoader, ThePlatformsLibraryResolvesEveryCommand) {
  ASSERT_NE(dlopen(ZYM_BUILD_DIR "/lib64/libvulkan.so", RTLD_NOW | RTLD_LOCAL), nullptr) << dlerror();
  EXPECT_EQ(InitVulkan(), 1);
  EXPECT_EQ(unresolved(), std::vector<std::string>{});
}

}  // namespace
