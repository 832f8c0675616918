#include "vulkan/VulkanMain.h"

#include <android/native_window.h>
#include <binder/ProcessState.h>
#include <sys/time.h>

#include <cstdio>

#include "gpu/WindowSurface.h"
#include "gpu/wall_clock.h"
#include "vulkan/vk_entry.h"
#include "vulkan/vk_info.h"

VulkanDeviceState deviceState;
VulkanSwapchainInfo swapchainInfo;
VkBuffer vertexBuffer;
VkDeviceMemory vertexMemory;
VulkanPipelineState pipelineState;
VulkanRenderState renderState;

namespace {

constexpr long kRunMs = 5001;
constexpr VkClearValue kClearColour = {{{0.0f, 0.34f, 0.9f, 1.0f}}};
constexpr uint64_t kNoTimeout = UINT64_MAX;
constexpr uint64_t kFrameWaitNs = 100000000;

constexpr uint32_t kVersion1_0_0 = VK_MAKE_VERSION(1, 0, 0);

void CreateRenderPass() {
  VkAttachmentDescription colour = {};
  colour.format = swapchainInfo.format;
  colour.samples = VK_SAMPLE_COUNT_1_BIT;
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
  vk_step(vkCreateRenderPass(deviceState.device, &create, nullptr, &renderState.renderPass), 711);
}

// The command buffers are recorded once, one per swapchain image, and
// replayed by every frame.
void RecordCommandBuffers() {
  VkCommandPoolCreateInfo pool = {};
  pool.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
  pool.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
  pool.queueFamilyIndex = deviceState.queueFamilyIndex;
  vk_step(vkCreateCommandPool(deviceState.device, &pool, nullptr, &renderState.commandPool), 731);

  renderState.commandBufferCount = swapchainInfo.imageCount;
  renderState.commandBuffers.assign(renderState.commandBufferCount, VK_NULL_HANDLE);
  VkCommandBufferAllocateInfo allocate = {};
  allocate.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
  allocate.commandPool = renderState.commandPool;
  allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  allocate.commandBufferCount = renderState.commandBufferCount;
  vk_step(vkAllocateCommandBuffers(deviceState.device, &allocate, renderState.commandBuffers.data()),
          746);

  for (uint32_t i = 0; i < renderState.commandBufferCount; ++i) {
    VkCommandBuffer commands = renderState.commandBuffers[i];
    VkCommandBufferBeginInfo begin = {};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    vk_step(vkBeginCommandBuffer(commands, &begin), 758);
    setImageLayout(commands, swapchainInfo.images[i], VK_IMAGE_LAYOUT_UNDEFINED,
                   VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                   VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT);
    VkRenderPassBeginInfo pass = {};
    pass.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    pass.renderPass = renderState.renderPass;
    pass.framebuffer = swapchainInfo.framebuffers[i];
    pass.renderArea = {{0, 0}, swapchainInfo.extent};
    pass.clearValueCount = 1;
    pass.pClearValues = &kClearColour;
    vkCmdBeginRenderPass(commands, &pass, VK_SUBPASS_CONTENTS_INLINE);
    if (pipelineState.pipeline != VK_NULL_HANDLE) {
      vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipelineState.pipeline);
      VkDeviceSize offset = 0;
      vkCmdBindVertexBuffers(commands, 0, 1, &vertexBuffer, &offset);
      vkCmdDraw(commands, 3, 1, 0, 0);
    }
    vkCmdEndRenderPass(commands);
    vk_step(vkEndCommandBuffer(commands), 801);
  }
}

void CreateSyncObjects() {
  VkFenceCreateInfo fence = {};
  fence.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
  vk_step(vkCreateFence(deviceState.device, &fence, nullptr, &renderState.fence), 812);
  VkSemaphoreCreateInfo semaphore = {};
  semaphore.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
  vk_step(vkCreateSemaphore(deviceState.device, &semaphore, nullptr, &renderState.semaphore), 822);
}

}  // namespace

VkResult vk_step(VkResult result, int line) {
  if (result != VK_SUCCESS) {
    std::printf("Tutorial Vulkan error. File[%s], line[%d]",
                "frameworks/native/cmds/diagnose/vulkan/VulkanMain", line);
  }
  return result;
}

bool InitVulkan(ANativeWindow* window) {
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
  CreateVulkanDevice(window, &app);
  // Without a surface (no window: the compositor unreachable) or a device
  // there is nothing to build a swapchain on: the calls that follow would
  // be handed null objects.
  if (deviceState.surface == VK_NULL_HANDLE || deviceState.device == VK_NULL_HANDLE) {
    std::printf("\nvulkan test fail: no %s, nothing drawn \n",
                deviceState.surface == VK_NULL_HANDLE ? "surface" : "device");
    return false;
  }
  CreateSwapChain();
  CreateRenderPass();
  CreateFrameBuffers(renderState.renderPass, VK_NULL_HANDLE);
  CreateBuffers();
  CreateGraphicsPipeline();
  RecordCommandBuffers();
  CreateSyncObjects();
  deviceState.initialized = true;
  return true;
}

bool IsVulkanReady() { return deviceState.initialized; }

bool VulkanDrawFrame() {
  uint32_t index = UINT32_MAX;
  vk_step(vkAcquireNextImageKHR(deviceState.device, swapchainInfo.swapchain, kNoTimeout,
                                renderState.semaphore, VK_NULL_HANDLE, &index),
          855);
  // Without an acquired image there is nothing to draw into this time.
  if (index >= renderState.commandBufferCount) return true;
  vk_step(vkResetFences(deviceState.device, 1, &renderState.fence), 856);
  VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  VkSubmitInfo submit = {};
  submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
  submit.waitSemaphoreCount = 1;
  submit.pWaitSemaphores = &renderState.semaphore;
  submit.pWaitDstStageMask = &waitStage;
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &renderState.commandBuffers[index];
  vk_step(vkQueueSubmit(deviceState.queue, 1, &submit, renderState.fence), 869);
  vk_step(vkWaitForFences(deviceState.device, 1, &renderState.fence, VK_TRUE, kFrameWaitNs), 871);
  VkPresentInfoKHR present = {};
  present.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
  present.swapchainCount = 1;
  present.pSwapchains = &swapchainInfo.swapchain;
  present.pImageIndices = &index;
  vkQueuePresentKHR(deviceState.queue, &present);
  return true;
}

void DeleteVulkan() {
  VkDevice device = deviceState.device;
  vkDeviceWaitIdle(device);
  vkDestroySemaphore(device, renderState.semaphore, nullptr);
  vkDestroyFence(device, renderState.fence, nullptr);
  if (!renderState.commandBuffers.empty()) {
    vkFreeCommandBuffers(device, renderState.commandPool, renderState.commandBufferCount,
                         renderState.commandBuffers.data());
  }
  vkDestroyCommandPool(device, renderState.commandPool, nullptr);
  vkDestroyPipeline(device, pipelineState.pipeline, nullptr);
  vkDestroyPipelineCache(device, pipelineState.cache, nullptr);
  vkDestroyPipelineLayout(device, pipelineState.layout, nullptr);
  vkDestroyBuffer(device, vertexBuffer, nullptr);
  vkFreeMemory(device, vertexMemory, nullptr);
  for (VkFramebuffer framebuffer : swapchainInfo.framebuffers) vkDestroyFramebuffer(device, framebuffer, nullptr);
  for (VkImageView view : swapchainInfo.views) vkDestroyImageView(device, view, nullptr);
  vkDestroyRenderPass(device, renderState.renderPass, nullptr);
  vkDestroySwapchainKHR(device, swapchainInfo.swapchain, nullptr);
  vkDestroyDevice(device, nullptr);
  vkDestroySurfaceKHR(deviceState.instance, deviceState.surface, nullptr);
  vkDestroyInstance(deviceState.instance, nullptr);
  deviceState.initialized = false;
}

int vk_test() {
  android::sp<android::ProcessState> process = android::ProcessState::self();
  process->startThreadPool();
  {
    WindowSurface windowSurface;
    ANativeWindow* window = windowSurface.getSurface();
    if (window != nullptr) ANativeWindow_acquire(window);
    if (vk_check() >= 0 && InitVulkan(window)) {
      timeval start, now;
      gettimeofday(&start, nullptr);
      do {
        if (IsVulkanReady()) VulkanDrawFrame();
        gettimeofday(&now, nullptr);
      } while (elapsed_ms(start, now) < kRunMs);
      std::printf("vulkan test ok \n");
      DeleteVulkan();
    }
    if (window != nullptr) ANativeWindow_release(window);
  }
  return 0;
}
