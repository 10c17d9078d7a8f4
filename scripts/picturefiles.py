"""Writes PNG and GIF files from a pixel function, with nothing but the
standard library, for the scripts that draw the pictures Kelno ships."""

import struct
import zlib


def clamp(v):
    return max(0, min(255, int(round(v))))


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 0..255 each."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                + chunk(b"IEND", b""))


def _lzw(indices, min_size):
    """The GIF flavour of LZW: codes packed from the low bit up."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, acc, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, size = reset()
    emit(clear, size)
    word = b""
    for index in indices:
        longer = word + bytes([index])
        if longer in table:
            word = longer
            continue
        emit(table[word], size)
        if next_code < 4096:
            table[longer] = next_code
            next_code += 1
            # The reader widens its codes one step behind the writer's table.
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, next_code, size = reset()
        word = bytes([index])
    emit(table[word], size)
    if next_code >= (1 << size) and size < 12:
        size += 1
    emit(end, size)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def write_gif(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); alpha below 128 is transparent. At most
    255 colours."""
    colours, indices = {}, bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b, a = pixel(x, y)
            indices.append(0 if a < 128 else colours.setdefault((r, g, b), len(colours) + 1))
    if len(colours) > 255:
        raise ValueError("%s: %d colours, a GIF holds 255 and transparency" % (path, len(colours)))
    bits = max(1, len(colours).bit_length())
    palette = [(0, 0, 0)] + list(colours) + [(0, 0, 0)] * ((1 << bits) - len(colours) - 1)
    min_size = max(2, bits)
    data = _lzw(indices, min_size)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    with open(path, "wb") as f:
        f.write(b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (bits - 1), 0, 0)
                + b"".join(bytes(c) for c in palette)
                + b"\x21\xF9\x04\x01\x00\x00\x00\x00"
                + b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
                + bytes([min_size]) + blocks + b"\x00\x3B")
