/*
 * Prints a VulkanInfo as an indented text report: instance extensions, instance layers, then each
 * physical device with its identity, memory heaps and their types, queue families, features,
 * extensions and layers. Each level indents by three spaces through indent. Options decides
 * whether layer descriptions, layer extensions and unsupported features appear. Static tables turn
 * device types, memory and queue flags and feature members into text, and kFeatures pairs each
 * VkPhysicalDeviceFeatures member name with a member pointer so that PrintFeatures can walk them
 * in one loop.
 */
#include "vulkan/vk_report.h"

#include <cstdio>
#include <cstring>

// Printed when no physical device was gathered, both in this report and in vk_check.
const char kNoDeviceLine[] =
    "Device not support vulkan, if your soc is 4820, 4810 or other soc can support vulkan, please "
    "update GPU driver. ";

namespace {

// Indentation of a level: 3 spaces each, at most 8 levels, taken from the
// end of one buffer of 24 spaces.
const char* indent(int level) {
  // Zero-initialised as a static, so spaces[24] stays the terminator and the first call fills the
  // 24 bytes before it. Example: level 2 returns spaces + 18, which is six spaces.
  static char spaces[25];
  if (spaces[0] == '\0') std::memset(spaces, ' ', 24);
  // Any level above 8 prints all 24 spaces.
  if (level > 8) level = 8;
  return spaces + 24 - 3 * level;
}

// Indexed by the value of VkPhysicalDeviceType, 0 to 4 in this order.
const char* const kDeviceTypes[] = {"OTHER", "INTEGRATED_GPU", "DISCRETE_GPU", "VIRTUAL_GPU", "CPU"};

const char* device_type_name(VkPhysicalDeviceType type) {
  const auto index = static_cast<unsigned>(type);
  // The unsigned cast sends negative values through the same bounds check, so they also get the
  // placeholder.
  return index < sizeof kDeviceTypes / sizeof *kDeviceTypes ? kDeviceTypes[index] : "<UNKNOWN>";
}

struct FlagText {
  VkFlags bit;
  const char* text;
};

// Each text starts with a space, so the matching flags print as a space-separated list after "Type
// n:".
const FlagText kMemoryTypeFlags[] = {
    {VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, " DEVICE_LOCAL"},
    {VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT, " HOST_VISIBLE"},
    {VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, " COHERENT"},
    {VK_MEMORY_PROPERTY_HOST_CACHED_BIT, " CACHED"},
    {VK_MEMORY_PROPERTY_LAZILY_ALLOCATED_BIT, " LAZILY_ALLOCATED"},
};

// One letter per queue capability, "_" where it is absent.
const FlagText kQueueFlags[] = {
    {VK_QUEUE_GRAPHICS_BIT, "G"},
    {VK_QUEUE_COMPUTE_BIT, "C"},
    {VK_QUEUE_TRANSFER_BIT, "T"},
    {VK_QUEUE_SPARSE_BINDING_BIT, "S"},
};

struct Feature {
  const char* name;
  VkBool32 VkPhysicalDeviceFeatures::*member;
};

// Stringises the member name and takes its member pointer from the same token, so a table entry's
// text and field always agree.
#define ZYM_FEATURE(member) {#member, &VkPhysicalDeviceFeatures::member}
// Every member, in the order of the definition.
const Feature kFeatures[] = {
    ZYM_FEATURE(robustBufferAccess),
    ZYM_FEATURE(fullDrawIndexUint32),
    ZYM_FEATURE(imageCubeArray),
    ZYM_FEATURE(independentBlend),
    ZYM_FEATURE(geometryShader),
    ZYM_FEATURE(tessellationShader),
    ZYM_FEATURE(sampleRateShading),
    ZYM_FEATURE(dualSrcBlend),
    ZYM_FEATURE(logicOp),
    ZYM_FEATURE(multiDrawIndirect),
    ZYM_FEATURE(drawIndirectFirstInstance),
    ZYM_FEATURE(depthClamp),
    ZYM_FEATURE(depthBiasClamp),
    ZYM_FEATURE(fillModeNonSolid),
    ZYM_FEATURE(depthBounds),
    ZYM_FEATURE(wideLines),
    ZYM_FEATURE(largePoints),
    ZYM_FEATURE(alphaToOne),
    ZYM_FEATURE(multiViewport),
    ZYM_FEATURE(samplerAnisotropy),
    ZYM_FEATURE(textureCompressionETC2),
    ZYM_FEATURE(textureCompressionASTC_LDR),
    ZYM_FEATURE(textureCompressionBC),
    ZYM_FEATURE(occlusionQueryPrecise),
    ZYM_FEATURE(pipelineStatisticsQuery),
    ZYM_FEATURE(vertexPipelineStoresAndAtomics),
    ZYM_FEATURE(fragmentStoresAndAtomics),
    ZYM_FEATURE(shaderTessellationAndGeometryPointSize),
    ZYM_FEATURE(shaderImageGatherExtended),
    ZYM_FEATURE(shaderStorageImageExtendedFormats),
    ZYM_FEATURE(shaderStorageImageMultisample),
    ZYM_FEATURE(shaderStorageImageReadWithoutFormat),
    ZYM_FEATURE(shaderStorageImageWriteWithoutFormat),
    ZYM_FEATURE(shaderUniformBufferArrayDynamicIndexing),
    ZYM_FEATURE(shaderSampledImageArrayDynamicIndexing),
    ZYM_FEATURE(shaderStorageBufferArrayDynamicIndexing),
    ZYM_FEATURE(shaderStorageImageArrayDynamicIndexing),
    ZYM_FEATURE(shaderClipDistance),
    ZYM_FEATURE(shaderCullDistance),
    ZYM_FEATURE(shaderFloat64),
    ZYM_FEATURE(shaderInt64),
    ZYM_FEATURE(shaderInt16),
    ZYM_FEATURE(shaderResourceResidency),
    ZYM_FEATURE(shaderResourceMinLod),
    ZYM_FEATURE(sparseBinding),
    ZYM_FEATURE(sparseResidencyBuffer),
    ZYM_FEATURE(sparseResidencyImage2D),
    ZYM_FEATURE(sparseResidencyImage3D),
    ZYM_FEATURE(sparseResidency2Samples),
    ZYM_FEATURE(sparseResidency4Samples),
    ZYM_FEATURE(sparseResidency8Samples),
    ZYM_FEATURE(sparseResidency16Samples),
    ZYM_FEATURE(sparseResidencyAliased),
    ZYM_FEATURE(variableMultisampleRate),
    ZYM_FEATURE(inheritedQueries),
};
#undef ZYM_FEATURE
// Every member is a VkBool32, so the struct's size divided by that size counts its members; a
// missing or extra entry stops the build.
static_assert(sizeof kFeatures / sizeof *kFeatures * sizeof(VkBool32) == sizeof(VkPhysicalDeviceFeatures),
              "every feature is listed");

void print_version(uint32_t version) {
  // Packed version: major in the top 10 bits, minor in the next 10, patch in the low 12. Example:
  // 0x00401003 prints 1.1.3.
  std::printf("%u.%u.%u", version >> 22, (version >> 12) & 0x3ff, version & 0xfff);
}

void PrintExtensions(const ExtensionList& extensions, int level) {
  for (const VkExtensionProperties& extension : extensions) {
    std::printf("%s%s (v%u)\n", indent(level), extension.extensionName, extension.specVersion);
  }
}

void PrintLayers(const LayerList& layers, const std::vector<ExtensionList>& extensions,
                 const Options& options, int level) {
  for (size_t i = 0; i < layers.size(); ++i) {
    const VkLayerProperties& layer = layers[i];
    // The name, then the spec version as major.minor.patch, then the implementation version as a
    // plain number after a slash.
    std::printf("%s%s ", indent(level), layer.layerName);
    print_version(layer.specVersion);
    std::printf("/%u\n", layer.implementationVersion);
    if (options.layerDescriptions) std::printf("%s%s\n", indent(level + 1), layer.description);
    // Needs one entry of extensions for each layer, which GatherInfo and GatherGpu provide by
    // pushing one list per layer.
    if (options.layerExtensions && !extensions[i].empty()) {
      std::printf("%sExtensions [%zu]:\n", indent(level + 1), extensions[i].size());
      PrintExtensions(extensions[i], level + 2);
    }
  }
}

void PrintMemory(const VkPhysicalDeviceMemoryProperties& memory) {
  for (uint32_t h = 0; h < memory.memoryHeapCount; ++h) {
    const VkMemoryHeap& heap = memory.memoryHeaps[h];
    // Heap size in MiB (shifted right by 20) and in hexadecimal bytes. Example: 0x80000000 prints
    // 2048 MiB.
    std::printf("%sHeap %u: %llu MiB (0x%llx B) %s\n", indent(2), h,
                static_cast<unsigned long long>(heap.size >> 20),
                static_cast<unsigned long long>(heap.size),
                (heap.flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) != 0 ? "DEVICE_LOCAL" : "");
    for (uint32_t t = 0; t < memory.memoryTypeCount; ++t) {
      const VkMemoryType& type = memory.memoryTypes[t];
      // Each type is printed under the heap it draws from.
      if (type.heapIndex != h) continue;
      std::printf("%sType %u:", indent(3), t);
      for (const FlagText& flag : kMemoryTypeFlags) {
        if ((type.propertyFlags & flag.bit) != 0) std::fputs(flag.text, stdout);
      }
      std::putchar('\n');
    }
  }
}

void PrintQueues(const std::vector<VkQueueFamilyProperties>& queues) {
  for (size_t q = 0; q < queues.size(); ++q) {
    const VkQueueFamilyProperties& family = queues[q];
    // One slot per flag plus a terminator, zero-filled. Example: GRAPHICS|TRANSFER gives "G_T_".
    char flags[sizeof kQueueFlags / sizeof *kQueueFlags + 1] = {};
    for (size_t i = 0; i < sizeof kQueueFlags / sizeof *kQueueFlags; ++i) {
      flags[i] = (family.queueFlags & kQueueFlags[i].bit) != 0 ? kQueueFlags[i].text[0] : '_';
    }
    const VkExtent3D& granularity = family.minImageTransferGranularity;
    std::printf("%sQueue Family %zu: %ux %s\n%stimestampValidBits: %ub\n"
                "%sminImageTransferGranularity: (%u,%u,%u)\n",
                indent(2), q, family.queueCount, flags, indent(3), family.timestampValidBits,
                indent(3), granularity.width, granularity.height, granularity.depth);
  }
}

void PrintFeatures(const VkPhysicalDeviceFeatures& features, const Options& options) {
  std::printf("%sFeatures:\n", indent(2));
  for (const Feature& feature : kFeatures) {
    // Reads the member through its pointer; any value other than VK_FALSE counts as supported.
    const bool supported = features.*feature.member != VK_FALSE;
    // Without allFeatures, only the YES lines appear.
    if (!supported && !options.allFeatures) continue;
    std::printf("%s%s: %s\n", indent(3), feature.name, supported ? "YES" : "NO");
  }
}

void PrintGpu(const GpuInfo& gpu, const Options& options) {
  const VkPhysicalDeviceProperties& p = gpu.properties;
  // The line is three spaces, the quoted name, the device type and the API version, then the
  // driver version in hex and the vendor and device IDs as four hex digits each.
  std::printf("%s\"%s\" (%s) ", indent(1), p.deviceName, device_type_name(p.deviceType));
  print_version(p.apiVersion);
  std::printf("/%#x [%04x:%04x]\n", p.driverVersion, p.vendorID, p.deviceID);
  PrintMemory(gpu.memory);
  PrintQueues(gpu.queues);
  PrintFeatures(gpu.features, options);
  std::printf("%sExtensions [%zu]:\n", indent(2), gpu.extensions.size());
  PrintExtensions(gpu.extensions, 3);
  std::printf("%sLayers [%zu]:\n", indent(2), gpu.layers.size());
  PrintLayers(gpu.layers, gpu.layerExtensions, options, 3);
}

}  // namespace

// Instance data uses levels 0 and 1; inside each device the levels run from 1 to 5, with layer
// extensions at 5.
void PrintInfo(const VulkanInfo& info, const Options& options) {
  std::printf("%sInstance Extensions [%zu]:\n", indent(0), info.extensions.size());
  PrintExtensions(info.extensions, 1);
  std::printf("%sInstance Layers [%zu]:\n", indent(0), info.layers.size());
  PrintLayers(info.layers, info.layerExtensions, options, 1);
  std::printf("%sPhysicalDevices [%zu]:\n", indent(0), info.gpus.size());
  // The no-device line follows a count of 0, and the loop then prints nothing.
  if (info.gpus.empty()) std::printf("%s\n", kNoDeviceLine);
  for (const GpuInfo& gpu : info.gpus) PrintGpu(gpu, options);
}
