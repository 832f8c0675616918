// -cl: the GPU's OpenCL implementation, reached through the entry points of
// the GPU driver library, builds the helloworld kernel, runs it on a
// uniform 640 x 480 picture and the verdict is taken on one output byte.
#include <cutils/properties.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/chips.h"
#include "opencl/cl_test.h"
#include "opencl/cl_api.h"
#include "opencl/cl_kernel.h"
#include "opencl/cl_test_data.h"
#include "opencl/cl_verdict.h"

using namespace cl_data;

namespace {

// Every input byte is set to this value before it is uploaded.
constexpr unsigned char kInputLevel = 103;
// The host output is preset to this value before the read. If the read fails, the verdict sees
// these bytes instead.
constexpr unsigned char kOutputPreset = 50;
// The global size of a one-dimensional range; no local size is passed, so the driver picks the
// work-group size.
constexpr size_t kWorkItems = 100;

// The printf callback of the driver's printf extension.
void callback(const char* buffer, size_t length, size_t, void*) {
  std::fwrite(buffer, 1, length, stdout);
}

int getPlatform(const ClApi& cl, cl_platform_id& platform) {
  platform = nullptr;
  cl_uint count = 0;
  // The first call only counts the platforms. Zero platforms, or a failed allocation, returns -1
  // without a message.
  if (cl.GetPlatformIDs(0, nullptr, &count) != CL_SUCCESS) {
    std::printf("Error: Getting platforms!\n");
    return -1;
  }
  if (count == 0) return -1;
  cl_platform_id* platforms =
      static_cast<cl_platform_id*>(std::malloc(count * sizeof(cl_platform_id)));
  if (platforms == nullptr) return -1;
  cl.GetPlatformIDs(count, platforms, nullptr);
  // Only the first platform is kept. The second query's result is not checked.
  platform = platforms[0];
  std::free(platforms);
  return 0;
}

// Returns a malloc'd list that the caller must free, or nullptr when the driver reports no GPU or
// the allocation fails.
cl_device_id* getCl_device_id(const ClApi& cl, cl_platform_id platform) {
  cl_uint count = 0;
  cl.GetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, 0, nullptr, &count);
  if (count == 0) return nullptr;
  cl_device_id* devices = static_cast<cl_device_id*>(std::malloc(count * sizeof(cl_device_id)));
  if (devices != nullptr) cl.GetDeviceIDs(platform, CL_DEVICE_TYPE_GPU, count, devices, nullptr);
  return devices;
}

// The platform, then the printf callback and its buffer size, unless the
// chip's GPU takes none and the board names the chip by its id.
void context_properties(cl_platform_id platform, cl_context_properties props[7]) {
  char board[PROPERTY_VALUE_MAX];
  property_get("ro.board.platform", board, "NONE");
  props[0] = CL_CONTEXT_PLATFORM;
  props[1] = reinterpret_cast<cl_context_properties>(platform);
  const Chip& chip = chip_of_platform(board);
  // The printf properties are left out only when both conditions hold: the chip's GPU takes no
  // printf, and the board string contains the chip's id. Otherwise the list uses all seven
  // entries.
  if (!chip.gpu->openclArmPrintf && std::strstr(board, chip.id) != nullptr) {
    props[2] = 0;
    return;
  }
  props[2] = CL_PRINTF_CALLBACK_ARM;
  props[3] = reinterpret_cast<cl_context_properties>(&callback);
  props[4] = CL_PRINTF_BUFFERSIZE_ARM;
  props[5] = 4096;
  props[6] = 0;
}

// Prints the device's driver and OpenCL versions.
void print_versions(const ClApi& cl, cl_device_id device) {
  size_t maxGroup = 0;
  size_t maxItems[3] = {};
  cl_uint units = 0;
  cl.GetDeviceInfo(device, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof maxGroup, &maxGroup, nullptr);
  cl.GetDeviceInfo(device, CL_DEVICE_MAX_WORK_ITEM_SIZES, sizeof maxItems, maxItems, nullptr);
  cl.GetDeviceInfo(device, CL_DEVICE_MAX_COMPUTE_UNITS, sizeof units, &units, nullptr);
  // A text that fills the buffer without its terminator is printed up to
  // the buffer's end.
  char text[128] = {};
  cl.GetDeviceInfo(device, CL_DRIVER_VERSION, sizeof text, text, nullptr);
  std::printf("OpenCl version[%.*s]\n", static_cast<int>(sizeof text), text);
  std::memset(text, 0, sizeof text);
  cl.GetDeviceInfo(device, CL_DEVICE_VERSION, sizeof text, text, nullptr);
  std::printf("OpenCl DV version[%.*s]\n", static_cast<int>(sizeof text), text);
}

void print_build_log(const ClApi& cl, cl_program program, cl_device_id device) {
  size_t size = 0;
  cl.GetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
  // The first query returns the log's size. One extra byte makes room for the terminator set after
  // the second query.
  char* log = static_cast<char*>(std::malloc(size + 1));
  if (log == nullptr) return;
  cl.GetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log, nullptr);
  log[size] = '\0';
  std::printf("%s\n", log);
  std::free(log);
}

// Waits for an enqueued command; a command that could not be enqueued has
// no event to wait for.
void wait_for(const ClApi& cl, cl_event event) {
  if (event != nullptr) cl.WaitForEvents(1, &event);
}

}  // namespace

// The steps run strictly in order: lookup, platform, device, context, queue, build, buffers,
// arguments, write, run, read, verdict, release. Each later step relies on handles made by the
// earlier ones.
int CLTest(int, char**) {
  ClApi cl = {};
  if (SearchApi(&cl) != 0) {
    std::printf("err: SearchAPI no found,OpenCL don't support  \n");
    return -1;
  }
  cl_platform_id platform = nullptr;
  if (getPlatform(cl, platform) != 0) {
    std::printf("OpenCL don't support \n");
    return -1;
  }
  cl_device_id* devices = getCl_device_id(cl, platform);
  if (devices == nullptr) {
    std::printf("OpenCL fail \n");
    return -1;
  }
  cl_context_properties props[7];
  context_properties(platform, props);
  // The context and everything after it use only devices[0], even when the driver lists more GPUs.
  cl_context context = cl.CreateContext(props, 1, devices, nullptr, nullptr, nullptr);
  print_versions(cl, devices[0]);
  cl_command_queue queue = cl.CreateCommandQueue(context, devices[0], 0, nullptr);

  const char* source = kernesouce;
  size_t length = std::strlen(kernesouce);
  cl_program program = cl.CreateProgramWithSource(context, 1, &source, &length, nullptr);
  // The program is built for the first device only, since the device count passed is 1. On
  // failure, the build log is printed before returning.
  if (cl.BuildProgram(program, 1, devices, nullptr, nullptr, nullptr) != CL_SUCCESS) {
    print_build_log(cl, program, devices[0]);
    std::printf("OpenCL fail \n");
    std::free(devices);
    return -1;
  }

  unsigned char* input = static_cast<unsigned char*>(std::malloc(kInputBytes));
  unsigned char* output = static_cast<unsigned char*>(std::malloc(kOutputBytes));
  if (input == nullptr || output == nullptr) {
    std::printf("OpenCL fail \n");
    std::free(input);
    std::free(output);
    std::free(devices);
    return -1;
  }
  std::memset(input, kInputLevel, kInputBytes);
  TestTables tables = test_tables();
  cl_mem inputBuffer = cl.CreateBuffer(context, CL_MEM_READ_WRITE, kInputBytes, nullptr, nullptr);
  cl_mem outputBuffer =
      cl.CreateBuffer(context, CL_MEM_WRITE_ONLY, kOutputBytes, nullptr, nullptr);
  // The band and centre tables are copied to the device when the buffers are created, so tables
  // may go out of scope afterwards.
  cl_mem bandBuffer = cl.CreateBuffer(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                      sizeof tables.bands, tables.bands, nullptr);
  cl_mem centreBuffer = cl.CreateBuffer(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                        sizeof tables.centres, tables.centres, nullptr);

  cl_kernel kernel = cl.CreateKernel(program, "helloworld", nullptr);
  // Argument indices 0 to 3 must match the parameter order of helloworld: input, output, bands,
  // centres.
  cl.SetKernelArg(kernel, 0, sizeof(cl_mem), &inputBuffer);
  cl.SetKernelArg(kernel, 1, sizeof(cl_mem), &outputBuffer);
  cl.SetKernelArg(kernel, 2, sizeof(cl_mem), &bandBuffer);
  cl.SetKernelArg(kernel, 3, sizeof(cl_mem), &centreBuffer);

  cl_event event = nullptr;
  cl.EnqueueWriteBuffer(queue, inputBuffer, CL_TRUE, 0, kInputBytes, input, 0, nullptr, &event);
  wait_for(cl, event);
  std::memset(output, kOutputPreset, kOutputBytes);
  // The event is reset before each enqueue. A failed enqueue then leaves nullptr, and wait_for
  // skips the wait.
  event = nullptr;
  // One dimension, with no global offset; the kernel runs once the blocking write has completed.
  cl.EnqueueNDRangeKernel(queue, kernel, 1, nullptr, &kWorkItems, nullptr, 0, nullptr, &event);
  wait_for(cl, event);
  event = nullptr;
  cl.EnqueueReadBuffer(queue, outputBuffer, CL_TRUE, 0, kOutputBytes, output, 0, nullptr,
                       &event);
  wait_for(cl, event);

  // The verdict is formed from the output after the blocking read has copied the device buffer
  // back.
  std::fputs(verdict_line(output).c_str(), stdout);

  // At this point event holds the read's event.
  if (event != nullptr) cl.ReleaseEvent(event);
  cl.ReleaseKernel(kernel);
  cl.ReleaseProgram(program);
  cl.ReleaseMemObject(inputBuffer);
  cl.ReleaseMemObject(outputBuffer);
  cl.ReleaseCommandQueue(queue);
  cl.ReleaseContext(context);
  std::free(input);
  std::free(output);
  std::free(devices);
  return 0;
}
