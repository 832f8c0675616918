// The entry function of every command, as the dispatcher calls it.
#pragma once

int lxo_main(int argc, char** argv);
int tqa_test(int argc, char** argv);
// A nonzero gles20 selects the GLES 2.0 run; max-fps passes 0.
int MaxFpsTest(int gles20);
// mode is kLoadPerf, kLoadForeground or kLoadBackground; word is the extra word or nullptr.
int MaxLoad(int mode, const char* word, int argc, char** argv);
int Gles11Test(int argc, char** argv);
int Gles30Test(int argc, char** argv);
int CLTest(int argc, char** argv);
int vk_info();
int vk_test();
// Gets the full sys-set code, level and -alone included.
int sys_set(int code);
int dumpInfo(int argc, char** argv);
int io_qos(int argc, char** argv);
int voltage_in(int argc, char** argv);
int hwc_in(int argc, char** argv);
int extern_apply(int argc, char** argv);
int new_log_ans(int argc, char** argv);
