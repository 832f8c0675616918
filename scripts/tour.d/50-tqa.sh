# The 2D accelerator: identity, the auto test, and a few demo blits on a
# picture, saved as PNG files in the tour's output folder.
on_board zy-m -tqa info
on_board zy-m -tqa test

TQA="$BOARD/root/data/zy-m-file/tqa"
mkdir -p "$TQA" "$OUT/tqa"

# Raw images -> PNG as a screen shows them (alpha ignored), with Python's
# standard library only.
tqa_png() {
  python3 - "$@" <<'PY'
import struct, sys, zlib

def write_png(path, width, height, rgba):
    rgba = bytearray(rgba)
    rgba[3::4] = b"\xff" * (len(rgba) // 4)
    rows = b"".join(b"\0" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))

def picture(width, height):
    # Colour ramps with a disc: opaque inside, transparent (premultiplied
    # black) outside, so that a blend shows the background around it.
    out = bytearray(width * height * 4)
    cx, cy, r2 = width // 2, height // 2, (height * 2 // 5) ** 2
    for y in range(height):
        for x in range(width):
            i = (y * width + x) * 4
            if (x - cx) ** 2 + (y - cy) ** 2 <= r2 or x < width // 8:
                out[i:i + 4] = bytes((x * 255 // width, y * 255 // height, 255 - x * 255 // width, 255))
    return bytes(out)

def stripes(width, height):
    out = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            out[(y * width + x) * 4:(y * width + x) * 4 + 4] = bytes((40, 90, 160, 255) if (x // 80) % 2 else (230, 200, 60, 255))
    return bytes(out)

command, *args = sys.argv[1:]
if command == "make":
    path, background, width, height = args[0], args[1], int(args[2]), int(args[3])
    open(path, "wb").write(picture(width, height))
    open(background, "wb").write(stripes(width, height))
else:
    raw, png, width, height = args[0], args[1], int(args[2]), int(args[3])
    write_png(png, width, height, open(raw, "rb").read())
PY
}

if command -v python3 >/dev/null; then
  tqa_png make "$TQA/in0w1280-h720-rgba8888.bin" "$TQA/in1w1280-h720-rgba8888.bin" 1280 720
  tqa_png png "$TQA/in0w1280-h720-rgba8888.bin" "$OUT/tqa/input.png" 1280 720
  tqa_png png "$TQA/in1w1280-h720-rgba8888.bin" "$OUT/tqa/background.png" 1280 720

  on_board zy-m -tqa demo sw1280sh720sf0dw1280dh720df0rt2sx0sy0dx0dy0
  tqa_png png "$TQA/out0w1280-h720-rgba8888.bin" "$OUT/tqa/rotate180.png" 1280 720

  on_board zy-m -tqa demo sw1280sh720dw720dh1280rt1
  tqa_png png "$TQA/out0w720-h1280-rgba8888.bin" "$OUT/tqa/rotate90.png" 720 1280

  # rgba8888 -> nv12 (index 5), then the nv12 image back to rgba8888.
  on_board zy-m -tqa demo sw1280sh720df5
  cp "$TQA/out0w1280-h720-nv12.bin" "$TQA/in0w1280-h720-nv12.bin"
  on_board zy-m -tqa demo sw1280sh720sf5df0
  tqa_png png "$TQA/out0w1280-h720-rgba8888.bin" "$OUT/tqa/nv12-round-trip.png" 1280 720

  on_board zy-m -tqa demo sw1280sh720bd1
  tqa_png png "$TQA/out0w1280-h720-rgba8888.bin" "$OUT/tqa/blend.png" 1280 720
  printf '\nThe accelerator pictures are in %s/tqa.\n' "$OUT"
else
  printf '\n(python3 is missing: the accelerator pictures are skipped)\n'
fi
