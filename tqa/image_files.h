// Raw images of the accelerator demo under /data/zy-m-file/tqa.
#pragma once

// Size of the buffer the image paths are formatted into.
constexpr int kImagePathSize = 100;

// Reads /data/zy-m-file/tqa/in<index>w<width>-h<height>-<format name>.bin
// (the image's byte count at most) into buffer. 0, or -22 when the file
// cannot be opened.
int get_buf_from_file(void* buffer, int format, int width, int height, int index);

// Writes the image's bytes from buffer to
// /data/zy-m-file/tqa/out<index>w<width>-h<height>-<format name>.bin.
int output_buf_data_to_file(void* buffer, int format, int width, int height, int index);
