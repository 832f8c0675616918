// The Vulkan triangle test (-vk test): one triangle over a blue clear
// colour on the test layer for about five seconds. Its state is one
// VulkanTest object that the test hands to each step; the Vulkan objects
// are destroyed when the test ends.
#pragma once

#include <system/window.h>

#include <vector>

#include "vulkan/vk_loader.h"

struct VulkanDeviceState {
  bool initialized;
  VkInstance instance;
  VkPhysicalDevice gpu;
  VkDevice device;
  uint32_t queueFamilyIndex;
  VkSurfaceKHR surface;
  VkQueue queue;
};

struct VulkanSwapchainInfo {
  VkSwapchainKHR swapchain;
  uint32_t imageCount;
  VkExtent2D extent;
  VkFormat format;
  std::vector<VkImage> images;
  std::vector<VkImageView> views;
  std::vector<VkFramebuffer> framebuffers;
};

struct VulkanPipelineState {
  VkPipelineLayout layout;
  VkPipelineCache cache;
  VkPipeline pipeline;
};

struct VulkanRenderState {
  VkRenderPass renderPass;
  VkCommandPool commandPool;
  std::vector<VkCommandBuffer> commandBuffers;  // one per swapchain image
  uint32_t commandBufferCount;
  VkSemaphore semaphore;
  VkFence fence;
};

// Everything the test makes, from the instance to the frame's fence.
struct VulkanTest {
  VulkanDeviceState deviceState;
  VulkanSwapchainInfo swapchainInfo;
  VkBuffer vertexBuffer;
  VkDeviceMemory vertexMemory;
  VulkanPipelineState pipelineState;
  VulkanRenderState renderState;
};

enum ShaderType { VERTEX_SHADER, FRAGMENT_SHADER };

// Loads the entry points and sets everything up on the window; false when
// the Vulkan library cannot be loaded, or no surface or device could be
// made (with a line saying so). Any other failing step prints its error
// line and the set-up goes on.
bool InitVulkan(VulkanTest& test, ANativeWindow* window);
bool IsVulkanReady(const VulkanTest& test);
// Draws and presents one frame; true.
bool VulkanDrawFrame(VulkanTest& test);
// Waits for the device to finish and destroys every object of the set-up.
void DeleteVulkan(VulkanTest& test);

void CreateVulkanDevice(VulkanTest& test, ANativeWindow* window, const VkApplicationInfo* appInfo);
void CreateSwapChain(VulkanTest& test);
void CreateFrameBuffers(VulkanTest& test, VkRenderPass& renderPass, VkImageView depthView);
bool CreateBuffers(VulkanTest& test);
VkResult CreateGraphicsPipeline(VulkanTest& test);
VkResult loadShaderFromFile(VkDevice device, const char* filePath, VkShaderModule* shaderOut, ShaderType type);
void setImageLayout(VkCommandBuffer commandBuffer, VkImage image, VkImageLayout oldLayout,
                    VkImageLayout newLayout, VkPipelineStageFlags srcStages,
                    VkPipelineStageFlags dstStages);

// The error report of a set-up or frame step: the source line number of
// the step, printed when result is not VK_SUCCESS. Returns result.
VkResult vk_step(VkResult result, int line);
