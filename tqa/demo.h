// The demo command language: one accelerator blit described by a string of
// keys and numbers, between raw image files.
#pragma once

// The demo parameters (0 when the string does not give them).
struct DemoParams {
  int sw, sh, sx, sy, SW, SH, sf;
  int dw, dh, dx, dy, DW, DH, df;
  int rt, bd;
};

// Values longer than this are refused.
constexpr int kDemoMaxDigits = 9;

// Parses a demo string; false (after printing why) when a value has more
// than kDemoMaxDigits digits.
bool parse_demo(const char* text, DemoParams* params);

// Pixel-format code of a demo format index, rotation code of a rotation
// index, blend word of a blend index.
int demo_format(int index);
int demo_rotation(int index);
unsigned int demo_blend(int index);

// Parses the string and runs its blit. Always 0.
int arg_read(const char* text);

// One demo blit on the 3840 x 2160 buffer pair; 0 or the failed step's
// status.
int cmd_tqa_blit(int sw, int sh, int sx, int sy, int sf, int dw, int dh, int dx, int dy, int df, int bd, int rt,
                 int SW, int SH, int DW, int DH);
