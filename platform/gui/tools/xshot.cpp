// xshot: captures the X display named by DISPLAY.
//   xshot [-w X,Y=R,G,B] OUT.png [X,Y ...]
// Writes the whole screen as an RGB PNG (unless OUT is "-") and prints
// "X,Y R G B" for every point asked for. With -w it first waits, at most
// ten seconds, until the point X,Y shows the colour R,G,B (each channel
// within 8): a picture that is on the screen for a moment only is caught.
// Exit status 1 when the display cannot be read, the colour never showed or
// the file cannot be written.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

struct Wait {
  int x, y;
  Rgb colour;
};

bool near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// Reads the one point (on the screen) until it shows the colour; false
// after ten seconds.
bool wait_for(Display* display, Window root, const Wait& wait) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    XImage* point = XGetImage(display, root, wait.x, wait.y, 1, 1, AllPlanes, ZPixmap);
    if (point != nullptr) {
      bool shown = near(pixel_at(point, 0, 0), wait.colour);
      XDestroyImage(point);
      if (shown) return true;
    }
    usleep(1000);
  }
  return false;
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
  Wait wait{-1, -1, {0, 0, 0}};
  int r = 0, g = 0, b = 0;
  bool badWait = false;
  if (argc >= 3 && std::string_view(argv[1]) == "-w") {
    badWait = std::sscanf(argv[2], "%d,%d=%d,%d,%d", &wait.x, &wait.y, &r, &g, &b) != 5;
    wait.colour = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                   static_cast<unsigned char>(b)};
    argc -= 2;
    argv += 2;
  }
  if (badWait || argc < 2) {
    std::fprintf(stderr, "usage: xshot [-w X,Y=R,G,B] OUT.png|- [X,Y ...]\n");
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xshot: cannot open the display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  if (wait.x >= 0 || wait.y >= 0) {
    if (wait.x < 0 || wait.y < 0 || wait.x >= DisplayWidth(display, screen) ||
        wait.y >= DisplayHeight(display, screen) ||
        !wait_for(display, RootWindow(display, screen), wait)) {
      std::fprintf(stderr, "xshot: %d,%d never showed %d,%d,%d\n", wait.x, wait.y, r, g, b);
      XCloseDisplay(display);
      return 1;
    }
  }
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
