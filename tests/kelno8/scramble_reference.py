#!/usr/bin/env python3
"""Reference scrambler built on the openssl command line (Blowfish ECB, one
block per call), independent of the library's code.

usage: scramble_reference.py KEY_STRING START_BLOCK_HEX PLAIN_HEX
prints the scrambled text (upper-case hexadecimal)."""
import hashlib
import subprocess
import sys


def encrypt_block(key: bytes, block: bytes) -> bytes:
    out = subprocess.run(
        ["openssl", "enc", "-bf-ecb", "-nopad", "-provider", "legacy", "-provider", "default",
         "-K", key.hex()],
        input=block, capture_output=True, check=True).stdout
    assert len(out) == 8, out
    return out


def xor(a: bytes, b: bytes) -> bytes:
    return bytes(x ^ y for x, y in zip(a, b))


def scramble(key_string: str, start: bytes, plain: bytes) -> str:
    key = hashlib.md5(key_string.encode("ascii")).digest()
    feedback = encrypt_block(key, start)
    out = b""
    full = len(plain) - len(plain) % 8
    for i in range(0, full, 8):
        c = encrypt_block(key, xor(plain[i:i + 8], feedback))
        out += c
        feedback = xor(c, feedback)
    if full < len(plain):
        out += xor(plain[full:], encrypt_block(key, feedback))
    return out.hex().upper()


if __name__ == "__main__":
    print(scramble(sys.argv[1], bytes.fromhex(sys.argv[2]), bytes.fromhex(sys.argv[3])))
