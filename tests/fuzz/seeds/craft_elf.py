#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes crafted ELF images for the fuzz_elf_note corpus: note layouts that the small real
executables lack. Usage: craft_elf.py <output folder>"""
import struct
import sys


def pad(data, alignment):
    return data + b"\0" * (-len(data) % alignment)


def image(elf_class, big, segments):
    """segments: a list of (alignment, [(name, desc, type), ...]), each one PT_NOTE."""
    order = ">" if big else "<"
    word = "Q" if elf_class == 2 else "I"
    header_size, entry_size = (64, 56) if elf_class == 2 else (52, 32)
    table = header_size
    offset = table + entry_size * len(segments)
    bodies, entries = [], []
    for alignment, notes in segments:
        offset += -offset % 8
        body = b""
        for name, desc, kind in notes:
            body += struct.pack(order + "III", len(name), len(desc), kind)
            body = pad(body + name, alignment)
            body = pad(body + desc, alignment)
        if elf_class == 2:
            entries.append(struct.pack(order + "IIQQQQQQ", 4, 4, offset, 0, 0, len(body), len(body), alignment))
        else:
            entries.append(struct.pack(order + "IIIIIIII", 4, offset, 0, 0, len(body), len(body), 4, alignment))
        bodies.append((offset, body))
        offset += len(body)
    ident = b"\x7fELF" + bytes([elf_class, 2 if big else 1, 1]) + b"\0" * 9
    fields = struct.pack(order + "HHI" + word + word + word + "IHHHHHH",
                         2, 62, 1, 0, table, 0, 0, header_size, entry_size, len(segments), 0, 0, 0)
    data = bytearray(ident + fields + b"".join(entries))
    for at, body in bodies:
        data += b"\0" * (at - len(data))
        data += body
    return bytes(data)


PACKAGE = 0xCAFE1A7E


def payload(version):
    return b'{"type":"deb","name":"quillmere","version":"' + version + b'"}\0'


def main():
    out = sys.argv[1]
    seeds = {
        # An 8-aligned segment, as GNU property notes use, where the padding after a name of 5
        # bytes and after a descriptor of 4 differs from 4-byte alignment.
        "crafted-elf64-align-8": image(2, False, [
            (8, [(b"GNUX\0", b"\1\2\3\4", 5), (b"FDO\0", payload(b"4.3.2.1"), PACKAGE)])]),
        # Two note segments: the first package note is malformed and decides.
        "crafted-elf32-big-two-segments": image(1, True, [
            (4, [(b"FDO\0", b"{\"version\":\"1.x\"}\0", PACKAGE)]),
            (4, [(b"FDO\0", payload(b"5.6"), PACKAGE)])]),
        # A note segment without a package note before one with it.
        "crafted-elf64-big-second-segment": image(2, True, [
            (4, [(b"GNU\0", b"\0" * 20, 3)]),
            (4, [(b"FDO\0", payload(b"65535.65535.65535.65535"), PACKAGE)])]),
    }
    for name, data in seeds.items():
        with open(f"{out}/{name}", "wb") as f:
            f.write(data)


main()
