// xshot: captures the X display named by DISPLAY.
//   xshot OUT.png [X,Y ...]
// Writes the whole screen as an RGB PNG (unless OUT is "-") and prints
// "X,Y R G B" for every point asked for. Exit status 1 when the display
// cannot be read or the file cannot be written.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

struct Rgb {
  unsigned char r, g, b;
};

Rgb pixel_at(XImage* image, int x, int y) {
  unsigned long p = XGetPixel(image, x, y);
  auto channel = [p](unsigned long mask) {
    int shift = 0;
    while (mask != 0 && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    return static_cast<unsigned char>(mask ? ((p >> shift) & mask) * 255 / mask : 0);
  };
  return {channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
}

bool write_png(const char* path, XImage* image) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(image->width) * 3);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      Rgb c = pixel_at(image, x, y);
      row[size_t(x) * 3] = c.r;
      row[size_t(x) * 3 + 1] = c.g;
      row[size_t(x) * 3 + 2] = c.b;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: xshot OUT.png|- [X,Y ...]\n");
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xshot: cannot open the display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  XImage* image = XGetImage(display, RootWindow(display, screen), 0, 0,
                            DisplayWidth(display, screen), DisplayHeight(display, screen),
                            AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "xshot: cannot read the screen\n");
    return 1;
  }
  int status = 0;
  if (std::string_view(argv[1]) != "-" && !write_png(argv[1], image)) {
    std::fprintf(stderr, "xshot: cannot write %s\n", argv[1]);
    status = 1;
  }
  for (int i = 2; i < argc; ++i) {
    int x = -1, y = -1;
    if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || x >= image->width ||
        y >= image->height) {
      std::fprintf(stderr, "xshot: no point %s on the screen\n", argv[i]);
      status = 1;
      continue;
    }
    Rgb c = pixel_at(image, x, y);
    std::printf("%d,%d %d %d %d\n", x, y, c.r, c.g, c.b);
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return status;
}
