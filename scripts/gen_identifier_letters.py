#!/usr/bin/env python3
"""Writes src/foundation/identifier_letters.cpp: which characters beyond ASCII count as letters in
identifiers, as tables of the ranges of code points that do not, and of those that may continue an
identifier but not begin one.

A character beyond ASCII may begin an identifier when Unicode lets it begin one (its property
XID_Start: the letters and ideographs of every script, and letter numbers such as U+2160); it may
continue one also when Unicode lets it continue one (XID_Continue: besides, the combining marks, the
digits of other scripts and joining punctuation such as U+203F, as ASCII digits and '_' continue an
identifier and begin none). A code point that the Unicode tables of this script do not assign yet
may begin and continue one (so that a letter of a later Unicode version still reads). None ever does
when it is a default-ignorable code point (an invisible character: U+200B, U+FEFF, the bidirectional
controls U+202A to U+202E, the Hangul fillers, the variation selectors), a non-character (U+FDD0 to
U+FDEF and the last two code points of every plane) or a surrogate. Everything else beyond ASCII,
controls, spaces and other separators, format characters, punctuation, symbols and emoji, private
use, is no letter.

    python3 scripts/gen_identifier_letters.py           rewrite the file
    python3 scripts/gen_identifier_letters.py --check   exit 1 when the file differs

The rule must not change with the Python that runs this script: the table is pinned to one Unicode
version, UNICODE_VERSION below, which the file records. Under a Python whose module unicodedata has
another version the script writes nothing and exits 1, and --check exits 77 (a skipped test) after
saying so: it can compare only what that version's tables give. Moving to another Unicode version
is a change of the rule, made by changing UNICODE_VERSION and running the script under that version.
"""
import os
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGET = os.path.join(ROOT, "src", "foundation", "identifier_letters.cpp")

# The Unicode version of the committed table (Python 3.11's unicodedata).
UNICODE_VERSION = "14.0.0"
# The exit code of a --check that cannot compare, which ctest counts as skipped.
SKIPPED = 77

# Default_Ignorable_Code_Point of Unicode's DerivedCoreProperties.txt (unchanged from 14.0 to 15.1);
# the module unicodedata does not carry the property.
DEFAULT_IGNORABLE = [
    (0x00AD, 0x00AD), (0x034F, 0x034F), (0x061C, 0x061C), (0x115F, 0x1160), (0x17B4, 0x17B5),
    (0x180B, 0x180F), (0x200B, 0x200F), (0x202A, 0x202E), (0x2060, 0x206F), (0x3164, 0x3164),
    (0xFE00, 0xFE0F), (0xFEFF, 0xFEFF), (0xFFA0, 0xFFA0), (0xFFF0, 0xFFF8), (0x1BCA0, 0x1BCA3),
    (0x1D173, 0x1D17A), (0xE0000, 0xE0FFF),
]


def classes():
    """Per code point from U+0080 up: 0 no letter, 1 a letter that only continues an identifier,
    2 one that may begin it too."""
    ignorable = bytearray(0x110000)
    for first, last in DEFAULT_IGNORABLE:
        ignorable[first:last + 1] = b"\x01" * (last - first + 1)
    out = bytearray(0x110000)
    for c in range(0x80, 0x110000):
        if 0xD800 <= c <= 0xDFFF or 0xFDD0 <= c <= 0xFDEF or (c & 0xFFFE) == 0xFFFE or ignorable[c]:
            continue
        ch = chr(c)
        if unicodedata.category(ch) == "Cn" or ch.isidentifier():
            out[c] = 2
        elif ("a" + ch).isidentifier():
            out[c] = 1
    return out


def ranges_of(kinds, kind):
    ranges, start = [], None
    for c in range(0x80, 0x110000):
        inside = kinds[c] == kind
        if inside and start is None:
            start = c
        elif not inside and start is not None:
            ranges.append((start, c - 1))
            start = None
    if start is not None:
        ranges.append((start, 0x10FFFF))
    return ranges


def rows_of(ranges):
    rows = []
    line = "   "
    for first, last in ranges:
        item = " {0x%X, 0x%X}," % (first, last)
        if len(line) + len(item) > 110:
            rows.append(line)
            line = "   "
        line += item
    rows.append(line)
    return "\n".join(rows)


def text():
    kinds = classes()
    refused = rows_of(ranges_of(kinds, 0))
    later = rows_of(ranges_of(kinds, 1))
    return (
        "// Written by scripts/gen_identifier_letters.py from the Unicode %s tables: do not edit.\n"
        "// Which characters beyond ASCII count as letters in identifiers (identifiers.h).\n"
        "#include \"foundation/identifier_letters.h\"\n"
        "\n"
        "#include <algorithm>\n"
        "#include <cstddef>\n"
        "#include <cstdint>\n"
        "#include <iterator>\n"
        "\n"
        "namespace {\n"
        "\n"
        "struct Range {\n"
        "  uint32_t first, last;\n"
        "};\n"
        "\n"
        "// The code points from U+0080 up that are no letter, in ascending ranges.\n"
        "const Range kRefused[] = {\n"
        "%s\n"
        "};\n"
        "\n"
        "// The letters that may continue an identifier but not begin one (marks,\n"
        "// digits, joining punctuation), in ascending ranges.\n"
        "const Range kLaterOnly[] = {\n"
        "%s\n"
        "};\n"
        "\n"
        "template <size_t N>\n"
        "bool InRanges(const Range (&ranges)[N], uint32_t codePoint) {\n"
        "  // The first range that ends at or after the code point.\n"
        "  const Range* range = std::lower_bound(std::begin(ranges), std::end(ranges), codePoint,\n"
        "                                       [](const Range& r, uint32_t c) { return r.last < c; });\n"
        "  return range != std::end(ranges) && codePoint >= range->first;\n"
        "}\n"
        "\n"
        "}  // namespace\n"
        "\n"
        "bool VRK_isIdLetter(uint32_t codePoint) {\n"
        "  if (codePoint < 0x80 || codePoint > 0x10FFFF) return false;\n"
        "  return !InRanges(kRefused, codePoint);\n"
        "}\n"
        "\n"
        "bool VRK_isIdStart(uint32_t codePoint) {\n"
        "  return VRK_isIdLetter(codePoint) && !InRanges(kLaterOnly, codePoint);\n"
        "}\n" % (UNICODE_VERSION, refused, later)
    )


def main():
    check = "--check" in sys.argv[1:]
    if unicodedata.unidata_version != UNICODE_VERSION:
        print("the identifier table is pinned to Unicode %s, and this Python's unicodedata is %s: %s"
              % (UNICODE_VERSION, unicodedata.unidata_version,
                 "not compared" if check else "nothing written (run it under a Python of that version)"))
        return SKIPPED if check else 1
    wanted = text()
    current = open(TARGET).read() if os.path.exists(TARGET) else None
    if check:
        if current != wanted:
            print("%s differs from what the script writes" % os.path.relpath(TARGET, ROOT))
            return 1
        return 0
    if current != wanted:
        with open(TARGET, "w") as out:
            out.write(wanted)
        print("wrote %s" % os.path.relpath(TARGET, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
