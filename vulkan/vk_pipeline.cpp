// The triangle test's graphics pipeline and its two shader files.
#include <cstdio>
#include <string>
#include <vector>

#include "common/node.h"
#include "common/work_dirs.h"
#include "vulkan/VulkanMain.h"

namespace {

// A shader file of the working directory's vk folder.
std::string shader_path(const char* name) { return std::string(zy_m_path_vk) + "/" + name; }

}  // namespace

// Reads a whole SPIR-V file into a word buffer and makes a shader module of it. Returns the
// driver's result, or 1 when the file does not open, is empty, is not a multiple of 4 bytes, or
// reads back shorter than its reported size.
VkResult loadShaderFromFile(VkDevice device, const char* filePath, VkShaderModule* shaderOut, ShaderType) {
  // SPIR-V is a sequence of 32-bit words: the buffer keeps their alignment.
  std::vector<uint32_t> code;
  // When the file does not open, size stays 0 and whole stays false, so the failure path below is
  // taken.
  size_t size = 0;
  bool whole = false;
  if (FILE* file = open_regular(filePath)) {
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    // ftell gives -1 on error; an error and an empty file both become size 0.
    size = end > 0 ? static_cast<size_t>(end) : 0;
    std::fseek(file, 0, SEEK_SET);
    std::printf("size = %zu \n", size);
    // Rounds down to whole words, and the size % 4 test below rejects any remainder. Example: 1000
    // bytes give 250 words, while 1002 bytes fail.
    code.resize(size / 4);
    // An empty or cut file holds no module: handing it to the driver would
    // be an invalid call, so it fails as a file that does not open.
    whole = size > 0 && size % 4 == 0 && std::fread(code.data(), 1, size, file) == size;
    std::fclose(file);
  }
  if (!whole) {
    std::printf("Could not open %s\n", filePath);
    // Any value other than VK_SUCCESS is enough for CreateGraphicsPipeline to treat the load as
    // failed.
    return static_cast<VkResult>(1);
  }

  VkShaderModuleCreateInfo create = {};
  create.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
  // codeSize counts bytes while pCode points at words, hence size and not code.size().
  create.codeSize = size;
  create.pCode = code.data();
  return vkCreateShaderModule(device, &create, nullptr, shaderOut);
}

// Builds the pipeline layout, loads both shaders from the vk folder, then creates a fixed-function
// pipeline that draws the vertex buffer's triangle list into subpass 0 of renderPass at the
// swapchain extent. The device, swapchain info and render pass must already exist. Returns the
// shader loading error or the result of vkCreateGraphicsPipelines.
VkResult CreateGraphicsPipeline(VulkanTest& test) {
  VkPipelineLayoutCreateInfo layout = {};
  layout.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
  vk_step(vkCreatePipelineLayout(test.deviceState.device, &layout, nullptr, &test.pipelineState.layout), 473);

  VkShaderModule vertexShader = VK_NULL_HANDLE, fragmentShader = VK_NULL_HANDLE;
  const VkResult vertexLoad =
      vk_step(loadShaderFromFile(test.deviceState.device, shader_path("tri.vert.spv").c_str(), &vertexShader, VERTEX_SHADER), 476);
  const VkResult fragmentLoad =
      vk_step(loadShaderFromFile(test.deviceState.device, shader_path("tri.frag.spv").c_str(), &fragmentShader,
                                         FRAGMENT_SHADER), 477);
  // A pipeline without both stages would be made of null modules, which
  // drivers do not survive: there is none then, and the frames show only
  // the clear colour.
  if (vertexLoad != VK_SUCCESS || fragmentLoad != VK_SUCCESS) {
    // One of the two modules can still be VK_NULL_HANDLE, and Vulkan allows destroying a null
    // handle.
    vkDestroyShaderModule(test.deviceState.device, vertexShader, nullptr);
    vkDestroyShaderModule(test.deviceState.device, fragmentShader, nullptr);
    // When both loads fail, the vertex error is the one returned.
    return vertexLoad != VK_SUCCESS ? vertexLoad : fragmentLoad;
  }

  VkPipelineShaderStageCreateInfo stages[2] = {};
  stages[0].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
  stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
  stages[0].module = vertexShader;
  stages[0].pName = "main";
  stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
  stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
  stages[1].module = fragmentShader;
  stages[1].pName = "main";

  // Viewport and scissor are baked into the pipeline rather than made dynamic, so it fits only
  // this swapchain extent; the depth range is 0 to 1.
  VkViewport viewport = {0.0f, 0.0f, static_cast<float>(test.swapchainInfo.extent.width),
                         static_cast<float>(test.swapchainInfo.extent.height), 0.0f, 1.0f};
  VkRect2D scissor = {{0, 0}, test.swapchainInfo.extent};
  VkPipelineViewportStateCreateInfo viewportState = {};
  viewportState.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
  viewportState.viewportCount = 1;
  viewportState.pViewports = &viewport;
  viewportState.scissorCount = 1;
  viewportState.pScissors = &scissor;

  VkPipelineInputAssemblyStateCreateInfo assembly = {};
  assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
  assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
  assembly.primitiveRestartEnable = VK_FALSE;

  VkPipelineRasterizationStateCreateInfo raster = {};
  raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
  raster.depthClampEnable = VK_FALSE;
  raster.rasterizerDiscardEnable = VK_FALSE;
  raster.polygonMode = VK_POLYGON_MODE_FILL;
  // With no culling, the front-face winding does not decide whether the triangle is drawn.
  raster.cullMode = VK_CULL_MODE_NONE;
  raster.frontFace = VK_FRONT_FACE_CLOCKWISE;
  raster.depthBiasEnable = VK_FALSE;
  raster.lineWidth = 1.0f;

  // All bits set keeps every sample.
  const VkSampleMask sampleMask = ~0u;
  VkPipelineMultisampleStateCreateInfo multisample = {};
  multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
  multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
  multisample.sampleShadingEnable = VK_FALSE;
  multisample.pSampleMask = &sampleMask;
  multisample.alphaToCoverageEnable = VK_FALSE;
  multisample.alphaToOneEnable = VK_FALSE;

  VkPipelineColorBlendAttachmentState attachment = {};
  attachment.blendEnable = VK_FALSE;
  attachment.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT |
                              VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
  VkPipelineColorBlendStateCreateInfo blend = {};
  blend.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
  blend.logicOpEnable = VK_FALSE;
  blend.logicOp = VK_LOGIC_OP_COPY;
  blend.attachmentCount = 1;
  blend.pAttachments = &attachment;

  // Binding 0 with a stride of 12 bytes: one x, y, z position per vertex, matching the layout of
  // kVertices.
  VkVertexInputBindingDescription binding = {0, 3 * sizeof(float), VK_VERTEX_INPUT_RATE_VERTEX};
  // Location 0, binding 0, three 32-bit floats at offset 0.
  VkVertexInputAttributeDescription position = {0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0};
  VkPipelineVertexInputStateCreateInfo vertexInput = {};
  vertexInput.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
  vertexInput.vertexBindingDescriptionCount = 1;
  vertexInput.pVertexBindingDescriptions = &binding;
  vertexInput.vertexAttributeDescriptionCount = 1;
  vertexInput.pVertexAttributeDescriptions = &position;

  VkPipelineCacheCreateInfo cache = {};
  cache.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO;
  // The cache is kept in pipelineState; the shader modules are not, since they are destroyed once
  // the pipeline exists.
  vk_step(vkCreatePipelineCache(test.deviceState.device, &cache, nullptr, &test.pipelineState.cache), 604);

  VkGraphicsPipelineCreateInfo create = {};
  create.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
  create.stageCount = 2;
  create.pStages = stages;
  create.pVertexInputState = &vertexInput;
  create.pInputAssemblyState = &assembly;
  create.pViewportState = &viewportState;
  create.pRasterizationState = &raster;
  create.pMultisampleState = &multisample;
  create.pColorBlendState = &blend;
  create.layout = test.pipelineState.layout;
  create.renderPass = test.renderState.renderPass;
  create.subpass = 0;
  VkResult result = vkCreateGraphicsPipelines(test.deviceState.device, test.pipelineState.cache, 1, &create,
                                              nullptr, &test.pipelineState.pipeline);
  // The modules are destroyed whether or not creation succeeded, because a created pipeline no
  // longer needs them.
  vkDestroyShaderModule(test.deviceState.device, vertexShader, nullptr);
  vkDestroyShaderModule(test.deviceState.device, fragmentShader, nullptr);
  return result;
}
