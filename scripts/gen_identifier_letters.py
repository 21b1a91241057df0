#!/usr/bin/env python3
"""Writes src/foundation/identifier_letters.cpp: which characters beyond ASCII count as letters in
identifiers, as a table of the ranges of code points that do not.

A character beyond ASCII counts as a letter when Unicode lets it continue an identifier (its
property XID_Continue: letters and ideographs of every script, their combining marks, the digits of
other scripts and joining punctuation such as U+203F), or when the Unicode tables of this script do
not assign it yet (so that a letter of a later Unicode version still reads). It never does when it
is a default-ignorable code point (an invisible character: U+200B, U+FEFF, the bidirectional
controls U+202A to U+202E, the Hangul fillers, the variation selectors), a non-character (U+FDD0 to
U+FDEF and the last two code points of every plane) or a surrogate. Everything else beyond ASCII,
controls, spaces and other separators, format characters, punctuation, symbols and emoji, private
use, is no letter.

    python3 scripts/gen_identifier_letters.py           rewrite the file
    python3 scripts/gen_identifier_letters.py --check   exit 1 when the file differs

The table follows the Unicode version of the Python that runs this script (its module unicodedata);
the file records it.
"""
import os
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGET = os.path.join(ROOT, "src", "foundation", "identifier_letters.cpp")

# Default_Ignorable_Code_Point of Unicode's DerivedCoreProperties.txt (unchanged from 14.0 to 15.1);
# the module unicodedata does not carry the property.
DEFAULT_IGNORABLE = [
    (0x00AD, 0x00AD), (0x034F, 0x034F), (0x061C, 0x061C), (0x115F, 0x1160), (0x17B4, 0x17B5),
    (0x180B, 0x180F), (0x200B, 0x200F), (0x202A, 0x202E), (0x2060, 0x206F), (0x3164, 0x3164),
    (0xFE00, 0xFE0F), (0xFEFF, 0xFEFF), (0xFFA0, 0xFFA0), (0xFFF0, 0xFFF8), (0x1BCA0, 0x1BCA3),
    (0x1D173, 0x1D17A), (0xE0000, 0xE0FFF),
]


def is_letter(c):
    if 0xD800 <= c <= 0xDFFF or 0xFDD0 <= c <= 0xFDEF or (c & 0xFFFE) == 0xFFFE:
        return False
    if any(first <= c <= last for first, last in DEFAULT_IGNORABLE):
        return False
    ch = chr(c)
    if unicodedata.category(ch) == "Cn":
        return True
    return ("a" + ch).isidentifier()


def refused_ranges():
    ranges, start = [], None
    for c in range(0x80, 0x110000):
        refused = not is_letter(c)
        if refused and start is None:
            start = c
        elif not refused and start is not None:
            ranges.append((start, c - 1))
            start = None
    if start is not None:
        ranges.append((start, 0x10FFFF))
    return ranges


def text():
    rows = []
    line = "   "
    for first, last in refused_ranges():
        item = " {0x%X, 0x%X}," % (first, last)
        if len(line) + len(item) > 110:
            rows.append(line)
            line = "   "
        line += item
    rows.append(line)
    return (
        "// Written by scripts/gen_identifier_letters.py from the Unicode %s tables: do not edit.\n"
        "// Which characters beyond ASCII count as letters in identifiers (identifiers.h).\n"
        "#include \"foundation/identifier_letters.h\"\n"
        "\n"
        "#include <algorithm>\n"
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
        "}  // namespace\n"
        "\n"
        "bool VRK_isIdLetter(uint32_t codePoint) {\n"
        "  if (codePoint < 0x80 || codePoint > 0x10FFFF) return false;\n"
        "  // The first range that ends at or after the code point.\n"
        "  const Range* range = std::lower_bound(std::begin(kRefused), std::end(kRefused), codePoint,\n"
        "                                       [](const Range& r, uint32_t c) { return r.last < c; });\n"
        "  return range == std::end(kRefused) || codePoint < range->first;\n"
        "}\n" % (unicodedata.unidata_version, "\n".join(rows))
    )


def main():
    wanted = text()
    current = open(TARGET).read() if os.path.exists(TARGET) else None
    if "--check" in sys.argv[1:]:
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
