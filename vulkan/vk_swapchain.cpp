// The triangle test's swapchain on the Android surface, and a view and a
// framebuffer for each of its images.
#include <cstdio>

#include "vulkan/VulkanMain.h"

namespace {

// R8G8B8A8_UNORM when the surface offers it, else the first format offered.
VkSurfaceFormatKHR choose_format(const std::vector<VkSurfaceFormatKHR>& formats) {
  // The first R8G8B8A8_UNORM entry wins, whatever its color space, even if other formats come
  // before it.
  for (const VkSurfaceFormatKHR& format : formats) {
    if (format.format == VK_FORMAT_R8G8B8A8_UNORM) return format;
  }
  // With no formats offered, the fallback is VK_FORMAT_UNDEFINED with sRGB nonlinear, and that is
  // what the swapchain is then created with.
  if (formats.empty()) return {VK_FORMAT_UNDEFINED, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
  return formats.front();
}

}  // namespace

// Must run before CreateFrameBuffers: it stores the format, the extent and the image count that
// CreateFrameBuffers reads.
void CreateSwapChain(VulkanTest& test) {
  std::printf("->createSwapChain \n");
  // Replaces any earlier swapchain state with a default-constructed one, so nothing from a
  // previous call carries over.
  test.swapchainInfo = VulkanSwapchainInfo{};
  VkSurfaceCapabilitiesKHR capabilities;
  vkGetPhysicalDeviceSurfaceCapabilitiesKHR(test.deviceState.gpu, test.deviceState.surface, &capabilities);
  uint32_t formatCount = 0;
  // Two-call pattern: the first call only fills formatCount, which sizes the vector for the second
  // call.
  vkGetPhysicalDeviceSurfaceFormatsKHR(test.deviceState.gpu, test.deviceState.surface, &formatCount, nullptr);
  std::vector<VkSurfaceFormatKHR> formats(formatCount);
  vkGetPhysicalDeviceSurfaceFormatsKHR(test.deviceState.gpu, test.deviceState.surface, &formatCount, formats.data());
  // The second call may write fewer entries than the first reported, so the vector is trimmed to
  // the written count.
  formats.resize(formatCount);
  std::printf("Got %d formats \n", static_cast<int>(formatCount));

  const VkSurfaceFormatKHR chosen = choose_format(formats);
  // The framebuffers built later take their width and height from this extent.
  test.swapchainInfo.extent = capabilities.currentExtent;
  test.swapchainInfo.format = chosen.format;

  vk_step(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(test.deviceState.gpu, test.deviceState.surface, &capabilities),
          230);
  VkSwapchainCreateInfoKHR create = {};
  create.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
  create.surface = test.deviceState.surface;
  // Asks for just the surface's minimum image count; the driver may still create more images than
  // this.
  create.minImageCount = capabilities.minImageCount;
  create.imageFormat = chosen.format;
  create.imageColorSpace = chosen.colorSpace;
  create.imageExtent = capabilities.currentExtent;
  create.imageArrayLayers = 1;
  create.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
  create.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
  create.queueFamilyIndexCount = 1;
  create.pQueueFamilyIndices = &test.deviceState.queueFamilyIndex;
  create.preTransform = VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR;
  create.compositeAlpha = VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR;
  create.presentMode = VK_PRESENT_MODE_FIFO_KHR;
  create.clipped = VK_FALSE;
  // The swapchain handle is written into swapchainInfo, where CreateFrameBuffers reads it.
  vk_step(vkCreateSwapchainKHR(test.deviceState.device, &create, nullptr, &test.swapchainInfo.swapchain), 256);
  // With a null image array, this call only stores the actual image count in
  // swapchainInfo.imageCount.
  vk_step(vkGetSwapchainImagesKHR(test.deviceState.device, test.swapchainInfo.swapchain, &test.swapchainInfo.imageCount,
                                  nullptr),
          260);
  std::printf("<-createSwapChain end\n");
}

void CreateFrameBuffers(VulkanTest& test, VkRenderPass& renderPass, VkImageView depthView) {
  uint32_t count = 0;
  vk_step(vkGetSwapchainImagesKHR(test.deviceState.device, test.swapchainInfo.swapchain, &count, nullptr), 279);
  // The images are fetched again here with a local count, and one view is made per fetched image.
  test.swapchainInfo.images.resize(count);
  vk_step(vkGetSwapchainImagesKHR(test.deviceState.device, test.swapchainInfo.swapchain, &count,
                                  test.swapchainInfo.images.data()),
          283);
  test.swapchainInfo.views.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    VkImageViewCreateInfo view = {};
    view.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    view.image = test.swapchainInfo.images[i];
    view.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view.format = test.swapchainInfo.format;
    view.components = {VK_COMPONENT_SWIZZLE_R, VK_COMPONENT_SWIZZLE_G, VK_COMPONENT_SWIZZLE_B,
                       VK_COMPONENT_SWIZZLE_A};
    view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vk_step(vkCreateImageView(test.deviceState.device, &view, nullptr, &test.swapchainInfo.views[i]), 312);
  }

  // The framebuffer count comes from the imageCount stored by CreateSwapChain, not from the local
  // count above.
  test.swapchainInfo.framebuffers.resize(test.swapchainInfo.imageCount);
  for (uint32_t i = 0; i < test.swapchainInfo.imageCount; ++i) {
    VkImageView attachments[] = {test.swapchainInfo.views[i], depthView};
    VkFramebufferCreateInfo framebuffer = {};
    framebuffer.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
    framebuffer.renderPass = renderPass;
    // When depthView is VK_NULL_HANDLE, the count of 1 makes only the color view in attachments[0]
    // part of the framebuffer.
    framebuffer.attachmentCount = depthView == VK_NULL_HANDLE ? 1 : 2;
    framebuffer.pAttachments = attachments;
    framebuffer.width = test.swapchainInfo.extent.width;
    framebuffer.height = test.swapchainInfo.extent.height;
    framebuffer.layers = 1;
    vk_step(vkCreateFramebuffer(test.deviceState.device, &framebuffer, nullptr, &test.swapchainInfo.framebuffers[i]),
            333);
  }
}
