#!/usr/bin/env python3
"""Checks the WebGL2 check's screenshot: the canvas (320x240 at the page's top left) shows its top half
orange and its bottom half teal. Reads the PNG with the standard library alone."""
import struct
import sys
import zlib

EXPECTED = {(160, 60): (255, 128, 0), (160, 180): (0, 128, 128)}


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    offset, chunks, header = 8, [], None
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        offset += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - upper_left
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - upper_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upper_left)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main(path):
    width, height, channels, rows = read_png(path)
    ok = True
    for (x, y), want in EXPECTED.items():
        got = tuple(rows[y][x * channels:x * channels + 3])
        close = all(abs(a - b) <= 8 for a, b in zip(got, want))
        print(f"  pixel ({x}, {y}) of {width}x{height}: {got}, want {want}: {'ok' if close else 'WRONG'}")
        ok = ok and close
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
