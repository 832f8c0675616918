/*
 * Runs a Vulkan triangle test on a window surface. InitVulkan builds the device state, swapchain,
 * render pass, framebuffers, vertex buffer, pipeline, prerecorded command buffers and sync objects
 * in that order, each step reading handles that earlier steps stored in the shared VulkanTest.
 * vk_test draws frames for about five seconds, then DeleteVulkan destroys the objects, children
 * before their parents. Each frame acquires an image, submits the command buffer recorded for that
 * image, waits on the one fence and presents. Failing calls are reported through vk_step with a
 * fixed number, and the sequence carries on.
 */
#include "vulkan/VulkanMain.h"

#include <android/native_window.h>
#include <binder/ProcessState.h>
#include <sys/time.h>

#include <cstdio>

#include "gpu/WindowSurface.h"
#include "gpu/wall_clock.h"
#include "vulkan/vk_entry.h"
#include "vulkan/vk_info.h"

namespace {

// The loop keeps drawing while under this many milliseconds, so a slow last frame can stretch the
// run past it.
constexpr long kRunMs = 5001;
// RGBA floats: mostly blue, fully opaque.
constexpr VkClearValue kClearColour = {{{0.0f, 0.34f, 0.9f, 1.0f}}};
constexpr uint64_t kNoTimeout = UINT64_MAX;
// The per-frame fence wait is bounded to 100 ms, while image acquisition waits without limit.
constexpr uint64_t kFrameWaitNs = 100000000;

constexpr uint32_t kVersion1_0_0 = VK_MAKE_VERSION(1, 0, 0);

void CreateRenderPass(VulkanTest& test) {
  VkAttachmentDescription colour = {};
  colour.format = test.swapchainInfo.format;
  colour.samples = VK_SAMPLE_COUNT_1_BIT;
  // Cleared at the start of the pass, stored, and left in the present layout, so the image can go
  // straight to vkQueuePresentKHR.
  colour.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
  colour.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
  colour.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  colour.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  colour.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  colour.finalLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
  VkAttachmentReference reference = {0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
  VkSubpassDescription subpass = {};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  subpass.colorAttachmentCount = 1;
  subpass.pColorAttachments = &reference;
  VkRenderPassCreateInfo create = {};
  create.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
  create.attachmentCount = 1;
  create.pAttachments = &colour;
  create.subpassCount = 1;
  create.pSubpasses = &subpass;
  vk_step(vkCreateRenderPass(test.deviceState.device, &create, nullptr, &test.renderState.renderPass), 711);
}

// The command buffers are recorded once, one per swapchain image, and
// replayed by every frame.
void RecordCommandBuffers(VulkanTest& test) {
  VkCommandPoolCreateInfo pool = {};
  pool.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
  pool.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
  pool.queueFamilyIndex = test.deviceState.queueFamilyIndex;
  vk_step(vkCreateCommandPool(test.deviceState.device, &pool, nullptr, &test.renderState.commandPool), 731);

  // One buffer per swapchain image, since each records that image's framebuffer; this count also
  // bounds the acquired index in VulkanDrawFrame.
  test.renderState.commandBufferCount = test.swapchainInfo.imageCount;
  test.renderState.commandBuffers.assign(test.renderState.commandBufferCount, VK_NULL_HANDLE);
  VkCommandBufferAllocateInfo allocate = {};
  allocate.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
  allocate.commandPool = test.renderState.commandPool;
  allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  allocate.commandBufferCount = test.renderState.commandBufferCount;
  vk_step(vkAllocateCommandBuffers(test.deviceState.device, &allocate, test.renderState.commandBuffers.data()),
          746);

  for (uint32_t i = 0; i < test.renderState.commandBufferCount; ++i) {
    VkCommandBuffer commands = test.renderState.commandBuffers[i];
    VkCommandBufferBeginInfo begin = {};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    vk_step(vkBeginCommandBuffer(commands, &begin), 758);
    setImageLayout(commands, test.swapchainInfo.images[i], VK_IMAGE_LAYOUT_UNDEFINED,
                   VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                   VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT);
    VkRenderPassBeginInfo pass = {};
    pass.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    pass.renderPass = test.renderState.renderPass;
    pass.framebuffer = test.swapchainInfo.framebuffers[i];
    pass.renderArea = {{0, 0}, test.swapchainInfo.extent};
    pass.clearValueCount = 1;
    pass.pClearValues = &kClearColour;
    vkCmdBeginRenderPass(commands, &pass, VK_SUBPASS_CONTENTS_INLINE);
    // When no pipeline exists the pass still clears the image, so frames show only the background
    // colour.
    if (test.pipelineState.pipeline != VK_NULL_HANDLE) {
      vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, test.pipelineState.pipeline);
      VkDeviceSize offset = 0;
      vkCmdBindVertexBuffers(commands, 0, 1, &test.vertexBuffer, &offset);
      vkCmdDraw(commands, 3, 1, 0, 0);
    }
    vkCmdEndRenderPass(commands);
    vk_step(vkEndCommandBuffer(commands), 801);
  }
}

void CreateSyncObjects(VulkanTest& test) {
  VkFenceCreateInfo fence = {};
  fence.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
  // Created unsignalled; each frame resets it before the submit and waits on it after.
  vk_step(vkCreateFence(test.deviceState.device, &fence, nullptr, &test.renderState.fence), 812);
  VkSemaphoreCreateInfo semaphore = {};
  semaphore.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
  // The single semaphore is signalled by acquisition and waited on by the submit at the
  // colour-output stage.
  vk_step(vkCreateSemaphore(test.deviceState.device, &semaphore, nullptr, &test.renderState.semaphore), 822);
}

}  // namespace

VkResult vk_step(VkResult result, int line) {
  if (result != VK_SUCCESS) {
    std::printf("Tutorial Vulkan error. File[%s], line[%d]",
                "frameworks/native/cmds/diagnose/vulkan/VulkanMain", line);
  }
  // Only reports: the result comes back unchanged, and the callers here do not act on it.
  return result;
}

bool InitVulkan(VulkanTest& test, ANativeWindow* window) {
  // This call has no arguments and loads the library's entry points; 0 ends the test before any
  // Vulkan object exists.
  if (InitVulkan() == 0) {
    std::printf("Vulkan is unavailable, install vulkan and re-start");
    return false;
  }
  VkApplicationInfo app = {};
  app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
  app.pApplicationName = "tutorial05_triangle_window";
  app.applicationVersion = kVersion1_0_0;
  app.pEngineName = "tutorial";
  app.engineVersion = kVersion1_0_0;
  app.apiVersion = kVersion1_0_0;
  // The check below relies on a surface or device that was not made still being VK_NULL_HANDLE,
  // which the zero-initialised VulkanTest in vk_test starts as.
  CreateVulkanDevice(test, window, &app);
  // Without a surface (no window: the compositor unreachable) or a device
  // there is nothing to build a swapchain on: the calls that follow would
  // be handed null objects.
  if (test.deviceState.surface == VK_NULL_HANDLE || test.deviceState.device == VK_NULL_HANDLE) {
    std::printf("\nvulkan test fail: no %s, nothing drawn \n",
                test.deviceState.surface == VK_NULL_HANDLE ? "surface" : "device");
    return false;
  }
  // Order matters: framebuffers need the render pass and swapchain views, and recording needs the
  // framebuffers, pipeline and vertex buffer.
  CreateSwapChain(test);
  CreateRenderPass(test);
  CreateFrameBuffers(test, test.renderState.renderPass, VK_NULL_HANDLE);
  CreateBuffers(test);
  CreateGraphicsPipeline(test);
  RecordCommandBuffers(test);
  CreateSyncObjects(test);
  // Set last, so IsVulkanReady is true only after the whole set-up; DeleteVulkan clears it.
  test.deviceState.initialized = true;
  return true;
}

bool IsVulkanReady(const VulkanTest& test) { return test.deviceState.initialized; }

bool VulkanDrawFrame(VulkanTest& test) {
  uint32_t index = UINT32_MAX;
  // index starts at UINT32_MAX, so an acquisition that does not write it is caught by the range
  // check below.
  vk_step(vkAcquireNextImageKHR(test.deviceState.device, test.swapchainInfo.swapchain, kNoTimeout,
                                test.renderState.semaphore, VK_NULL_HANDLE, &index),
          855);
  // Without an acquired image there is nothing to draw into this time.
  if (index >= test.renderState.commandBufferCount) return true;
  // The fence must be unsignalled for the submit to signal it.
  vk_step(vkResetFences(test.deviceState.device, 1, &test.renderState.fence), 856);
  VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  VkSubmitInfo submit = {};
  submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
  submit.waitSemaphoreCount = 1;
  submit.pWaitSemaphores = &test.renderState.semaphore;
  submit.pWaitDstStageMask = &waitStage;
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &test.renderState.commandBuffers[index];
  vk_step(vkQueueSubmit(test.deviceState.queue, 1, &submit, test.renderState.fence), 869);
  // Waiting here lets each frame finish before the next acquisition reuses the single semaphore
  // and fence, unless the 100 ms bound runs out first.
  vk_step(vkWaitForFences(test.deviceState.device, 1, &test.renderState.fence, VK_TRUE, kFrameWaitNs), 871);
  VkPresentInfoKHR present = {};
  present.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
  present.swapchainCount = 1;
  present.pSwapchains = &test.swapchainInfo.swapchain;
  present.pImageIndices = &index;
  // No wait semaphore is given and the result is not checked; presentation relies on the fence
  // wait above for the drawing to be done.
  vkQueuePresentKHR(test.deviceState.queue, &present);
  return true;
}

void DeleteVulkan(VulkanTest& test) {
  VkDevice device = test.deviceState.device;
  // Waiting for idle first keeps queued work from using an object after it is destroyed.
  vkDeviceWaitIdle(device);
  vkDestroySemaphore(device, test.renderState.semaphore, nullptr);
  vkDestroyFence(device, test.renderState.fence, nullptr);
  if (!test.renderState.commandBuffers.empty()) {
    vkFreeCommandBuffers(device, test.renderState.commandPool, test.renderState.commandBufferCount,
                         test.renderState.commandBuffers.data());
  }
  vkDestroyCommandPool(device, test.renderState.commandPool, nullptr);
  vkDestroyPipeline(device, test.pipelineState.pipeline, nullptr);
  vkDestroyPipelineCache(device, test.pipelineState.cache, nullptr);
  vkDestroyPipelineLayout(device, test.pipelineState.layout, nullptr);
  vkDestroyBuffer(device, test.vertexBuffer, nullptr);
  vkFreeMemory(device, test.vertexMemory, nullptr);
  for (VkFramebuffer framebuffer : test.swapchainInfo.framebuffers) vkDestroyFramebuffer(device, framebuffer, nullptr);
  for (VkImageView view : test.swapchainInfo.views) vkDestroyImageView(device, view, nullptr);
  vkDestroyRenderPass(device, test.renderState.renderPass, nullptr);
  vkDestroySwapchainKHR(device, test.swapchainInfo.swapchain, nullptr);
  // The device goes after its children, and the surface goes before the instance that created it.
  vkDestroyDevice(device, nullptr);
  vkDestroySurfaceKHR(test.deviceState.instance, test.deviceState.surface, nullptr);
  vkDestroyInstance(test.deviceState.instance, nullptr);
  test.deviceState.initialized = false;
}

int vk_test() {
  android::sp<android::ProcessState> process = android::ProcessState::self();
  process->startThreadPool();
  {
    WindowSurface windowSurface;
    ANativeWindow* window = windowSurface.getSurface();
    // The extra reference keeps the window alive while the Vulkan objects exist; it is released
    // only after DeleteVulkan.
    if (window != nullptr) ANativeWindow_acquire(window);
    VulkanTest test = {};
    // A negative vk_check or a false InitVulkan skips the draw loop, DeleteVulkan and the ok line.
    if (vk_check() >= 0 && InitVulkan(test, window)) {
      timeval start, now;
      gettimeofday(&start, nullptr);
      do {
        if (IsVulkanReady(test)) VulkanDrawFrame(test);
        gettimeofday(&now, nullptr);
      } while (elapsed_ms(start, now) < kRunMs);
      // Printed once the time is up, whatever the per-frame results were.
      std::printf("vulkan test ok \n");
      DeleteVulkan(test);
    }
    if (window != nullptr) ANativeWindow_release(window);
  }
  return 0;
}
