/* The accelerator's kernel device /dev/tqa: its requests and their records,
 * as the driver defines them. Shared by everything that talks to the device
 * and by the virtual board's emulation of it; plain C. */
#ifndef UAPI_TQA_H
#define UAPI_TQA_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#define TQA_DEVICE "/dev/tqa"

/* Get version: fills a text buffer of TQA_VERSION_SIZE bytes with the
 * driver's version text ("4.00" and so on). */
#define TQA_GET_VERSION 0x501Bul
#define TQA_VERSION_SIZE 30

/* Synchronous blit: carries out a struct tqa_blit_req and returns when the
 * destination holds the result. */
#define TQA_BLIT_SYNC 0x5017ul

/* One image of a blit request: 32 bytes. */
struct tqa_req_image {
  uint32_t reserved0;
  uint32_t fd;          /* dma-buf descriptor of the image */
  uint32_t reserved1;
  uint32_t size;        /* width x height, pixels */
  uint32_t format;      /* pixel-format code, 0 for RGBA */
  uint16_t width;
  uint16_t height;
  uint16_t x;           /* offset of the rectangle in the image */
  uint16_t y;
  uint16_t stride;      /* width of the whole image, pixels */
  uint16_t vir_height;  /* height of the whole image, pixels */
};

/* The blit request record: 216 bytes, zero but for the named fields. */
struct tqa_blit_req {
  struct tqa_req_image src;
  struct tqa_req_image dst;
  uint8_t reserved0[44];
  uint16_t clip_left;  /* the destination's clip rectangle, inclusive */
  uint16_t clip_right;
  uint16_t clip_top;
  uint16_t clip_bottom;
  uint8_t reserved1[80];
  uint8_t mode;        /* TQA_BLIT_MODE */
  uint8_t reserved2[7];
  uint32_t control;    /* TQA_BLIT_CONTROL */
  uint8_t reserved3[8];
};

/* What a plain copy sends in mode and control; their meaning belongs to the
 * driver. */
#define TQA_BLIT_MODE 1u
#define TQA_BLIT_CONTROL 0x80000521u

static_assert(sizeof(struct tqa_req_image) == 32, "tqa_req_image is 32 bytes");
static_assert(sizeof(struct tqa_blit_req) == 216, "tqa_blit_req is 216 bytes");
static_assert(offsetof(struct tqa_blit_req, dst) == 32 && offsetof(struct tqa_blit_req, clip_left) == 108 &&
                  offsetof(struct tqa_blit_req, mode) == 196 && offsetof(struct tqa_blit_req, control) == 204,
              "tqa_blit_req field offsets");

#endif
