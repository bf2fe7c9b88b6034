#!/usr/bin/env python3
"""Writes a smaller copy of a PNG the game wrote (8-bit RGB or RGBA, not interlaced), each pixel the
average of the area it covers, for the README's pictures:

    tools/shrink-png.py /tmp/shots/12-house.png docs/house.png --width 960

Pure Python (no imaging library on the build machines); a 1280 x 720 picture takes a few seconds.
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if not header:
        raise ValueError(f"{path} has no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures without interlacing")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + guess) & 255
        rows.append(line)
        previous = line
    # RGB only: the game's frames are opaque.
    return width, height, [bytes(r[i] for i in range(len(r)) if i % channels < 3) for r in rows]


def shrink(width, height, rows, new_width):
    new_height = round(height * new_width / width)
    sx, sy = width / new_width, height / new_height

    def spans(size, scale, count):
        # For each output pixel, the source pixels it covers with their weights.
        out = []
        for o in range(count):
            lo, hi = o * scale, (o + 1) * scale
            parts, s = [], int(lo)
            while s < hi and s < size:
                w = min(hi, s + 1) - max(lo, s)
                if w > 0:
                    parts.append((s, w / scale))
                s += 1
            out.append(parts)
        return out

    xs, ys = spans(width, sx, new_width), spans(height, sy, new_height)
    # Columns first, then rows.
    narrow = []
    for r in rows:
        line = bytearray()
        for parts in xs:
            for c in range(3):
                line.append(min(255, round(sum(r[s * 3 + c] * w for s, w in parts))))
        narrow.append(line)
    out = []
    for parts in ys:
        line = bytearray(new_width * 3)
        for i in range(new_width * 3):
            line[i] = min(255, round(sum(narrow[s][i] * w for s, w in parts)))
        out.append(bytes(line))
    return new_width, new_height, out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--width", type=int, default=960)
    args = parser.parse_args()
    try:
        width, height, rows = read_png(args.source)
    except (OSError, ValueError, zlib.error) as e:
        print(f"shrink-png: {e}", file=sys.stderr)
        return 1
    if args.width <= 0 or args.width > width:
        print(f"shrink-png: --width must be from 1 to {width}", file=sys.stderr)
        return 2
    write_png(args.target, *shrink(width, height, rows, args.width))
    return 0


if __name__ == "__main__":
    sys.exit(main())
