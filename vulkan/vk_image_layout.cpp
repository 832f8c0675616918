// Image layout transitions recorded into a command buffer.
#include "vulkan/VulkanMain.h"

namespace {

// Maps a layout to the access mask used on one side of the barrier.
struct LayoutAccess {
  VkImageLayout layout;
  VkAccessFlags access;
};

// What was last done to an image in the old layout.
const LayoutAccess kSourceAccess[] = {
    {VK_IMAGE_LAYOUT_PREINITIALIZED, VK_ACCESS_HOST_WRITE_BIT},
    {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT},
    {VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT},
};

// What will be done to it in the new layout.
const LayoutAccess kDestinationAccess[] = {
    {VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT},
    {VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT},
    {VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_SHADER_READ_BIT},
    {VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_TRANSFER_READ_BIT},
    {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT},
    {VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_ACCESS_MEMORY_READ_BIT},
};

// Returns the access of the first entry whose layout matches. A layout not in the table gives an
// empty mask, e.g. VK_IMAGE_LAYOUT_UNDEFINED used as the old layout.
template <size_t N>
VkAccessFlags access_of(const LayoutAccess (&table)[N], VkImageLayout layout) {
  for (const LayoutAccess& entry : table) {
    if (entry.layout == layout) return entry.access;
  }
  return 0;
}

}  // namespace

// Records one barrier that moves the colour aspect of the image's first mip level and layer from
// oldLayout to newLayout. The access masks come from the two tables and the stages from the
// caller. Example: PRESENT_SRC_KHR to COLOR_ATTACHMENT_OPTIMAL gives source mask 0 and destination
// mask COLOR_ATTACHMENT_WRITE.
void setImageLayout(VkCommandBuffer commandBuffer, VkImage image, VkImageLayout oldLayout,
                    VkImageLayout newLayout, VkPipelineStageFlags srcStages,
                    VkPipelineStageFlags dstStages) {
  VkImageMemoryBarrier barrier = {};
  barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
  barrier.srcAccessMask = access_of(kSourceAccess, oldLayout);
  barrier.dstAccessMask = access_of(kDestinationAccess, newLayout);
  barrier.oldLayout = oldLayout;
  barrier.newLayout = newLayout;
  // IGNORED on both sides means the barrier transfers no queue family ownership.
  barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = image;
  // Aspect, base mip 0, one level, base layer 0, one layer.
  barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdPipelineBarrier(commandBuffer, srcStages, dstStages, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}
