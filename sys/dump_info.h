// The -dump-info command: its word rules and the files of one snapshot.
#pragma once

#include <string>
#include <vector>

// Snapshot count and composer-log switch of a -dump-info command line;
// false when the words are not one of its four forms.
bool parse_dump_args(int argc, char** argv, int* count, bool* hwc);

// One file of a snapshot: the command whose output it holds, and the
// file's name without the "_<i>.txt" ending.
struct SnapshotFile {
  std::string command;
  const char* stem;
};

// The fifteen files of every snapshot, in the order they are taken.
// `gpuDevice` is the GPU's devfreq device, or empty when the platform has
// none known.
std::vector<SnapshotFile> snapshot_files(const std::string& gpuDevice, bool kernel419);

// Performs the dump with `count` snapshots.
void dumpInfo_time(int count);

// The -dump-info command.
int dumpInfo(int argc, char** argv);
