// Opening the display device for one process's display test: the scene's
// file and the bandwidth load's (a thread of its own with a file of its
// own). As in a kernel, the first file opened while no file is DRM master
// becomes it, and only the master may commit. The load never commits: its
// file gives mastership up at once, and the two opens go one at a time, so
// the scene's file is master whichever thread opens first.
#pragma once

// drmOpen("velnor"): the descriptor, or negative with errno set.
int open_scene_device();
int open_load_device();
