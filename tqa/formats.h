// The accelerator tests' pixel-format table: printed names, bytes per pixel,
// image sizes and the synthetic test patterns.
#pragma once

// Bytes per pixel of a format code, 0 for an unsupported code.
float get_bpp_from_format(int format);

// Byte count of a width x height image of the format (0 when unsupported).
int get_buf_size_by_w_h_f(int width, int height, int format);

// Size of a buffer that holds every printed format name.
constexpr int kFormatNameSize = 9;

// Writes the printed name of the format into name (kFormatNameSize bytes);
// leaves it unchanged for an unsupported code. 0, or -22 for a null name.
int get_string_by_format(char* name, int format);

// Writes the test pattern of the format into the first size bytes.
int draw_src_buffer(void* buffer, int size, float bpp, int format);
