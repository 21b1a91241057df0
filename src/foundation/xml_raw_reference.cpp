/*
 * Walks raw markup in units of one or two bytes to find where a literal or tag ends and whether it
 * holds a reference to an entity that XML does not predefine. The walks read units through an
 * XmlRawCoding, which Detect learns from the first two bytes. They stop at the last whole unit, so
 * half a unit at the end is never read.
 */
#include "foundation/xml_raw_reference.h"

#include <cstring>

#include "foundation/text_encoding.h"

namespace {

// The code unit at p (one byte, or two in the coding's order).
unsigned Unit(const char* p, const XmlRawCoding& coding) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
  if (coding.unitBytes == 1) return b[0];
  return coding.bigEndian ? (b[0] << 8 | b[1]) : (b[1] << 8 | b[0]);
}

// Whether the unit starts a character the parser counts as one column: a
// UTF-8 continuation byte and the second half of a UTF-16 surrogate pair do
// not.
bool StartsCharacter(unsigned unit, const XmlRawCoding& coding) {
  // Only the low half, 0xDC00 to 0xDFFF, is left out, so a surrogate pair counts once, by its high
  // half.
  if (coding.unitBytes == 2) return unit < 0xDC00 || unit > 0xDFFF;
  return coding.latin1 || (unit & 0xC0) != 0x80;
}

void AppendUtf8(unsigned code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    // The lead byte takes the bits above the lowest six: 0xE9 gives 0xC3, then 0xA9.
    out->push_back(static_cast<char>(0xC0 | code >> 6));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | code >> 12));
    out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | code >> 18));
    out->push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The name of [begin, end) in UTF-8.
std::string NameText(const char* begin, const char* end, const XmlRawCoding& coding) {
  if (coding.unitBytes == 1)
    return coding.latin1 ? VRK_latin1ToUtf8(begin, static_cast<size_t>(end - begin)) : std::string(begin, end);
  std::string name;
  for (const char* p = begin; p + 2 <= end; p += 2) {
    unsigned unit = Unit(p, coding);
    if (unit >= 0xD800 && unit <= 0xDBFF && p + 4 <= end) {
      unsigned low = Unit(p + 2, coding);
      // Each half carries ten bits above 0x10000: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200
      // = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      p += 2;
    }
    AppendUtf8(unit, &name);
  }
  return name;
}

bool IsPredefined(const std::string& name) {
  return name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos";
}

}  // namespace

XmlRawCoding XmlRawCoding::Detect(const char* begin, const char* end, char first, bool latin1) {
  XmlRawCoding coding;
  if (end - begin >= 2) {
    // An ASCII character in UTF-16 has one zero byte, and its place tells the order: '<' then 0 is
    // little-endian, 0 then '<' big-endian. Anything else, or fewer than two bytes, stays at one
    // byte per unit.
    if (begin[0] == first && begin[1] == '\0') {
      coding.unitBytes = 2;
    } else if (begin[0] == '\0' && begin[1] == first) {
      coding.unitBytes = 2;
      coding.bigEndian = true;
    }
  }
  coding.latin1 = coding.unitBytes == 1 && latin1;
  return coding;
}

bool XmlFindUnknownReference(const char* begin, const char* end, const XmlRawCoding& coding,
                             XmlRawReference* found) {
  const size_t width = static_cast<size_t>(coding.unitBytes);
  // Most markup holds no reference at all; only then is it walked unit by
  // unit for the position.
  if (coding.unitBytes == 1 && std::memchr(begin, '&', static_cast<size_t>(end - begin)) == nullptr)
    return false;
  int lines = 0, column = 0;
  const char* p = begin;
  while (static_cast<size_t>(end - p) >= width) {
    unsigned unit = Unit(p, coding);
    if (unit == '\n' || unit == '\r') {
      lines++;
      column = 0;
      p += width;
      // CR LF is one line break, so the LF is passed here and not counted again.
      if (unit == '\r' && static_cast<size_t>(end - p) >= width && Unit(p, coding) == '\n') p += width;
      continue;
    }
    // A '#' after the '&' marks a character reference, which names no entity.
    if (unit == '&' && static_cast<size_t>(end - p) >= 2 * width && Unit(p + width, coding) != '#') {
      const char* nameBegin = p + width;
      const char* q = nameBegin;
      while (static_cast<size_t>(end - q) >= width && Unit(q, coding) != ';') q += width;
      std::string name = NameText(nameBegin, q, coding);
      // A predefined reference is not jumped over: the walk goes on from its '&', so its
      // characters still count towards the column of a later one.
      if (!IsPredefined(name)) {
        if (found != nullptr) {
          found->name = name;
          found->lines = lines;
          found->column = column;
        }
        return true;
      }
    }
    // Counted after the check, so the column is the number of characters before the '&': 2 for
    // "ab&x;".
    if (StartsCharacter(unit, coding)) column++;
    p += width;
  }
  return false;
}

const char* XmlRawLiteralEnd(const char* begin, const char* end, const XmlRawCoding& coding) {
  const size_t width = static_cast<size_t>(coding.unitBytes);
  if (static_cast<size_t>(end - begin) < width) return end;
  unsigned quote = Unit(begin, coding);
  // Starts past the opening quote, which would otherwise match itself. The other kind of quote is
  // plain content.
  for (const char* p = begin + width; static_cast<size_t>(end - p) >= width; p += width)
    if (Unit(p, coding) == quote) return p + width;
  return end;
}

const char* XmlRawTagEnd(const char* begin, const char* end, const XmlRawCoding& coding) {
  const size_t width = static_cast<size_t>(coding.unitBytes);
  // Holds the quote that is open, 0 outside values. Only the same quote closes it, so the '>' in
  // a="x'>" does not end the tag.
  unsigned quote = 0;
  for (const char* p = begin; static_cast<size_t>(end - p) >= width; p += width) {
    unsigned unit = Unit(p, coding);
    if (quote != 0) {
      if (unit == quote) quote = 0;
    } else if (unit == '"' || unit == '\'') {
      quote = unit;
    } else if (unit == '>') {
      return p + width;
    }
  }
  return end;
}
