// The OpenCL entry points of the GPU driver library. Each goes to the ICD
// loader's entry of the same name; three differ from the host's OpenCL the
// way the board's driver does:
//   clGetDeviceIDs   a query for GPU devices is answered with every device
//                    (the host's OpenCL has CPU devices only);
//   clCreateContext  the printf-callback properties of the board's driver
//                    (CL_PRINTF_CALLBACK_ARM, CL_PRINTF_BUFFERSIZE_ARM)
//                    are dropped, after the properties received have been
//                    recorded on the board;
//   clBuildProgram   the board's extra build options are added;
//   clEnqueueReadBuffer  on a board losing reads, the data goes to memory
//                    of the driver's own (the read done, blocking) instead
//                    of the caller's.
#include <CL/cl.h>
#include <CL/cl_ext.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board_opencl.h"
#include "icd_loader.h"

// Gives each entry point C linkage and default visibility so it is exported under its plain OpenCL
// name even when the library hides symbols by default.
#define EXPORT extern "C" __attribute__((visibility("default")))

// Calls the loader's entry of the calling function's name with the
// arguments, or gives `failure` when there is no such entry.
#define FORWARD(fn, failure, ...)                               \
  static const auto real = icd<decltype(&::fn)>(#fn);           \
  return real != nullptr ? real(__VA_ARGS__) : failure

namespace {

// The failure of an object-creating call without an entry to forward to.
std::nullptr_t no_object(cl_int* errcode_ret) {
  // Only reached when the loader has no entry, because FORWARD evaluates its failure argument only
  // then; the nullptr_t return converts to whichever cl_ handle type the caller returns.
  if (errcode_ret != nullptr) *errcode_ret = CL_OUT_OF_RESOURCES;
  return nullptr;
}

// Both properties carry a value, so dropping one means skipping its name and value together, as
// the loop in clCreateContext does.
bool is_printf_property(cl_context_properties name) {
  return name == CL_PRINTF_CALLBACK_ARM || name == CL_PRINTF_BUFFERSIZE_ARM;
}

}  // namespace

EXPORT cl_int clGetPlatformIDs(cl_uint num_entries, cl_platform_id* platforms,
                               cl_uint* num_platforms) {
  // Each function looks up its entry once, on its first call, and keeps it in its own
  // function-local static; without a loader the caller gets CL_PLATFORM_NOT_FOUND_KHR.
  FORWARD(clGetPlatformIDs, CL_PLATFORM_NOT_FOUND_KHR, num_entries, platforms, num_platforms);
}

EXPORT cl_int clGetDeviceIDs(cl_platform_id platform, cl_device_type device_type,
                             cl_uint num_entries, cl_device_id* devices, cl_uint* num_devices) {
  // The GPU bit is tested alone, so CL_DEVICE_TYPE_GPU | CL_DEVICE_TYPE_ACCELERATOR also becomes
  // ALL, while a query without the GPU bit, such as a CPU-only one, passes unchanged.
  if (device_type & CL_DEVICE_TYPE_GPU) device_type = CL_DEVICE_TYPE_ALL;
  FORWARD(clGetDeviceIDs, CL_INVALID_PLATFORM, platform, device_type, num_entries, devices,
          num_devices);
}

EXPORT cl_context clCreateContext(const cl_context_properties* properties, cl_uint num_devices,
                                  const cl_device_id* devices,
                                  void(CL_CALLBACK* pfn_notify)(const char*, const void*, size_t,
                                                                void*),
                                  void* user_data, cl_int* errcode_ret) {
  std::string received = "clCreateContext";
  std::vector<cl_context_properties> kept;
  // Properties are name/value pairs ended by a zero name; a null list ends the walk at once, and
  // every name, kept or dropped, is added to the record.
  for (const cl_context_properties* p = properties; p != nullptr && p[0] != 0; p += 2) {
    char name[24];
    // 24 bytes hold the leading " 0x", up to 16 hex digits and the terminator, so any 64-bit name
    // fits without truncation.
    std::snprintf(name, sizeof name, " 0x%llx", static_cast<unsigned long long>(p[0]));
    received += name;
    // Printf properties are skipped with their values, so kept always holds whole pairs.
    if (is_printf_property(p[0])) continue;
    kept.push_back(p[0]);
    kept.push_back(p[1]);
  }
  // The terminator is pushed even for a null list, but a null list is forwarded as null below; a
  // list holding only printf properties becomes just the terminator.
  kept.push_back(0);
  // The record is written before forwarding, so it exists even when the loader is missing or
  // context creation fails.
  board_record(received);
  FORWARD(clCreateContext, no_object(errcode_ret), properties != nullptr ? kept.data() : nullptr,
          num_devices, devices, pfn_notify, user_data, errcode_ret);
}

EXPORT cl_int clGetDeviceInfo(cl_device_id device, cl_device_info param_name,
                              size_t param_value_size, void* param_value,
                              size_t* param_value_size_ret) {
  FORWARD(clGetDeviceInfo, CL_INVALID_DEVICE, device, param_name, param_value_size, param_value,
          param_value_size_ret);
}

EXPORT cl_command_queue clCreateCommandQueue(cl_context context, cl_device_id device,
                                             cl_command_queue_properties properties,
                                             cl_int* errcode_ret) {
  // Object-creating forwards fall back to no_object, which fills the error slot and returns null.
  FORWARD(clCreateCommandQueue, no_object(errcode_ret), context, device, properties, errcode_ret);
}

EXPORT cl_program clCreateProgramWithSource(cl_context context, cl_uint count,
                                            const char** strings, const size_t* lengths,
                                            cl_int* errcode_ret) {
  FORWARD(clCreateProgramWithSource, no_object(errcode_ret), context, count, strings, lengths,
          errcode_ret);
}

EXPORT cl_int clGetProgramBuildInfo(cl_program program, cl_device_id device,
                                    cl_program_build_info param_name, size_t param_value_size,
                                    void* param_value, size_t* param_value_size_ret) {
  FORWARD(clGetProgramBuildInfo, CL_INVALID_PROGRAM, program, device, param_name,
          param_value_size, param_value, param_value_size_ret);
}

EXPORT cl_mem clCreateBuffer(cl_context context, cl_mem_flags flags, size_t size, void* host_ptr,
                             cl_int* errcode_ret) {
  FORWARD(clCreateBuffer, no_object(errcode_ret), context, flags, size, host_ptr, errcode_ret);
}

EXPORT cl_kernel clCreateKernel(cl_program program, const char* kernel_name,
                                cl_int* errcode_ret) {
  FORWARD(clCreateKernel, no_object(errcode_ret), program, kernel_name, errcode_ret);
}

EXPORT cl_int clSetKernelArg(cl_kernel kernel, cl_uint arg_index, size_t arg_size,
                             const void* arg_value) {
  FORWARD(clSetKernelArg, CL_INVALID_KERNEL, kernel, arg_index, arg_size, arg_value);
}

EXPORT cl_int clEnqueueWriteBuffer(cl_command_queue queue, cl_mem buffer, cl_bool blocking_write,
                                   size_t offset, size_t size, const void* ptr,
                                   cl_uint num_events_in_wait_list,
                                   const cl_event* event_wait_list, cl_event* event) {
  FORWARD(clEnqueueWriteBuffer, CL_INVALID_COMMAND_QUEUE, queue, buffer, blocking_write, offset,
          size, ptr, num_events_in_wait_list, event_wait_list, event);
}

EXPORT cl_int clWaitForEvents(cl_uint num_events, const cl_event* event_list) {
  FORWARD(clWaitForEvents, CL_INVALID_EVENT, num_events, event_list);
}

EXPORT cl_int clEnqueueNDRangeKernel(cl_command_queue queue, cl_kernel kernel, cl_uint work_dim,
                                     const size_t* global_work_offset,
                                     const size_t* global_work_size,
                                     const size_t* local_work_size,
                                     cl_uint num_events_in_wait_list,
                                     const cl_event* event_wait_list, cl_event* event) {
  FORWARD(clEnqueueNDRangeKernel, CL_INVALID_COMMAND_QUEUE, queue, kernel, work_dim,
          global_work_offset, global_work_size, local_work_size, num_events_in_wait_list,
          event_wait_list, event);
}

EXPORT cl_int clEnqueueReadBuffer(cl_command_queue queue, cl_mem buffer, cl_bool blocking_read,
                                  size_t offset, size_t size, void* ptr,
                                  cl_uint num_events_in_wait_list,
                                  const cl_event* event_wait_list, cl_event* event) {
  // nowhere is declared outside the if so its memory stays alive for the whole forwarded call.
  std::vector<unsigned char> nowhere;
  if (board_reads_lost()) {
    // The caller's ptr is never written: a 1000-byte read lands in a 1000-byte vector of this
    // function's and is discarded on return.
    nowhere.resize(size);
    ptr = nowhere.data();
    // Forced blocking so the transfer is finished before nowhere is freed when this function
    // returns.
    blocking_read = CL_TRUE;
  }
  FORWARD(clEnqueueReadBuffer, CL_INVALID_COMMAND_QUEUE, queue, buffer, blocking_read, offset,
          size, ptr, num_events_in_wait_list, event_wait_list, event);
}

EXPORT cl_int clReleaseEvent(cl_event event) { FORWARD(clReleaseEvent, CL_INVALID_EVENT, event); }

EXPORT cl_int clReleaseKernel(cl_kernel kernel) {
  FORWARD(clReleaseKernel, CL_INVALID_KERNEL, kernel);
}

EXPORT cl_int clReleaseProgram(cl_program program) {
  FORWARD(clReleaseProgram, CL_INVALID_PROGRAM, program);
}

EXPORT cl_int clReleaseMemObject(cl_mem memobj) {
  FORWARD(clReleaseMemObject, CL_INVALID_MEM_OBJECT, memobj);
}

EXPORT cl_int clReleaseCommandQueue(cl_command_queue queue) {
  FORWARD(clReleaseCommandQueue, CL_INVALID_COMMAND_QUEUE, queue);
}

EXPORT cl_int clReleaseContext(cl_context context) {
  FORWARD(clReleaseContext, CL_INVALID_CONTEXT, context);
}

EXPORT cl_int clBuildProgram(cl_program program, cl_uint num_devices,
                             const cl_device_id* device_list, const char* options,
                             void(CL_CALLBACK* pfn_notify)(cl_program, void*), void* user_data) {
  // A null options pointer is treated as an empty string so the board's options can still be
  // appended.
  std::string all = options != nullptr ? options : "";
  std::string extra = board_build_options();
  // A space is added only when both sides are non-empty: "-O2" plus board "-DX" gives "-O2 -DX",
  // while null options plus "-DX" give "-DX".
  if (!extra.empty()) all += (all.empty() ? "" : " ") + extra;
  // Null stays null only when the board adds nothing; a caller's string, even an empty one, is
  // replaced by all's buffer, which lives until the forwarded call returns.
  FORWARD(clBuildProgram, CL_INVALID_PROGRAM, program, num_devices, device_list,
          all.empty() && options == nullptr ? nullptr : all.c_str(), pfn_notify, user_data);
}
