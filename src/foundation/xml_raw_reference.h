// Entity references found in markup as the document's own bytes hold it.
//
// The parser resolves every reference it can before a value reaches the
// reader. A reference to an entity nobody declared is an error it reports,
// except in a document with a DTD: there the declaration may stand in a part
// the parser never reads (an external subset, a parameter entity), and the
// parser drops such a reference from an attribute value without a word.
// The reader then looks at the raw bytes of the markup for references to
// entities other than the five XML predefines; the engine's documents declare
// none of their own (a declaration is refused), so any other one is unknown.
#ifndef TARSK_FOUNDATION_XML_RAW_REFERENCE_H
#define TARSK_FOUNDATION_XML_RAW_REFERENCE_H

#include <cstddef>
#include <string>

// How the raw bytes encode characters: one byte per unit (UTF-8 or Latin-1,
// which differ in what counts as one character) or UTF-16 in either order.
struct XmlRawCoding {
  int unitBytes = 1;
  bool bigEndian = false;
  bool latin1 = false;

  // The coding of markup whose first character is the ASCII character
  // `first` ('<' for a tag, the quote of a literal), learnt from how its first
  // bytes hold that character; latin1 applies to single-byte units.
  static XmlRawCoding Detect(const char* begin, const char* end, char first, bool latin1);
};

// A reference found: the entity's name in UTF-8 and where its '&' stands,
// counted from the start of the markup as the parser counts positions: line
// breaks (LF, CR or CR LF) passed, and characters since the last of them
// (since the start of the markup when none was passed).
struct XmlRawReference {
  std::string name;
  int lines = 0;
  int column = 0;
};

// Looks in [begin, end) for "&name;" where name is none of lt, gt, amp, quot
// and apos; character references ("&#...;") are passed over. The bytes are
// markup the parser accepted already, so every '&' opens a complete
// reference. True, with the first such reference in found, when there is one.
bool XmlFindUnknownReference(const char* begin, const char* end, const XmlRawCoding& coding,
                             XmlRawReference* found);

// The end of a quoted literal that starts at begin (its opening quote): just
// past its closing quote, or end when the bytes stop before it.
const char* XmlRawLiteralEnd(const char* begin, const char* end, const XmlRawCoding& coding);

// The end of a tag that starts at begin: just past its closing '>' outside
// quoted values, or end when the bytes stop before it.
const char* XmlRawTagEnd(const char* begin, const char* end, const XmlRawCoding& coding);

#endif
