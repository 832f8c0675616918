// The OpenCL entry points of the test, looked up at run time by name in the
// GPU driver library (the tool links no OpenCL loader).
#pragma once

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>
#include <CL/cl_ext.h>

// One slot per entry point, empty until SearchApi fills it. The test keeps
// its own table and hands it to each step.
struct ClApi {
  decltype(&::clGetPlatformIDs) GetPlatformIDs;
  decltype(&::clGetDeviceIDs) GetDeviceIDs;
  decltype(&::clCreateContext) CreateContext;
  decltype(&::clGetDeviceInfo) GetDeviceInfo;
  decltype(&::clCreateCommandQueue) CreateCommandQueue;
  decltype(&::clCreateProgramWithSource) CreateProgramWithSource;
  decltype(&::clGetProgramBuildInfo) GetProgramBuildInfo;
  decltype(&::clCreateBuffer) CreateBuffer;
  decltype(&::clCreateKernel) CreateKernel;
  decltype(&::clSetKernelArg) SetKernelArg;
  decltype(&::clEnqueueWriteBuffer) EnqueueWriteBuffer;
  decltype(&::clWaitForEvents) WaitForEvents;
  decltype(&::clEnqueueNDRangeKernel) EnqueueNDRangeKernel;
  decltype(&::clEnqueueReadBuffer) EnqueueReadBuffer;
  decltype(&::clReleaseEvent) ReleaseEvent;
  decltype(&::clReleaseKernel) ReleaseKernel;
  decltype(&::clReleaseProgram) ReleaseProgram;
  decltype(&::clReleaseMemObject) ReleaseMemObject;
  decltype(&::clReleaseCommandQueue) ReleaseCommandQueue;
  decltype(&::clReleaseContext) ReleaseContext;
  decltype(&::clBuildProgram) BuildProgram;
};

// Opens the OpenCL driver library of the GPU of the chip ro.board.platform
// names (common/chips.h) and fills every empty slot of *api. 0, or -1
// after the failure was printed (the library is closed again and no slot
// points into it).
int SearchApi(ClApi* api);
