// The speaker base: writers. Everything goes through the output text file;
// a name starts a line (WriteIdentifier writes the indentation first), every
// other piece is written wrapped unless said otherwise.
//
// Closing double quotes are written without wrapping: a quote moved to the
// next line would put that line's indentation into the string.
#include <cstring>
#include <string>

#include "formats/native/file_format.h"
#include "formats/native/tokenizer.h"
#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/number_text.h"
#include "foundation/string_array.h"

namespace {

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

static_assert(VRK_fileFormat::kMaxWrittenText == VRK_tokenizer::kMaxTokenText,
              "the writers write what the readers take back whole");

bool VRK_fileFormat::IsAsciiText(const char* text) {
  for (const char* p = OrEmpty(text); *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  return true;
}

bool VRK_fileFormat::IsOverLong(const char* text) {
  return text != nullptr && strnlen(text, kMaxWrittenText + 1) > static_cast<size_t>(kMaxWrittenText);
}

bool VRK_fileFormat::NoteOverLong(const char* text) {
  if (!IsOverLong(text)) return false;
  if (overLongText_.empty()) overLongText_.assign(text, kMaxWrittenText + 1);
  return true;
}

void VRK_fileFormat::EscapeString(const char* text, std::string& out) {
  out.clear();
  for (const char* p = OrEmpty(text); *p; ++p) {
    switch (*p) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += *p;
    }
  }
}

int VRK_fileFormat::WriteIdentifier(const char* text, bool escape) {
  if (NoteOverLong(text)) return -2;
  std::string escaped;
  if (escape) EscapeString(text, escaped);
  // Wrapping would cut a name longer than the line in two, which a reader
  // takes for two names: a name is written whole, however long.
  output_.WriteIndentation();
  output_.WriteUnwrapped(escape ? escaped.c_str() : OrEmpty(text));
  return 0;
}

int VRK_fileFormat::WriteEscaped(const char* text, bool escape) {
  if (NoteOverLong(text)) return -2;
  if (!escape) {
    output_.Write(OrEmpty(text));
    return 0;
  }
  std::string escaped;
  EscapeString(text, escaped);
  BeginEscapedText();
  output_.Write(escaped.c_str());
  EndEscapedText();
  return 0;
}

// ---- Lists ---------------------------------------------------------------------

int VRK_fileFormat::WriteIdentifierList(const VRK_stringArray& list) {
  output_.Write("(");
  for (int i = 0; i < list.GetSize(); i++) {
    if (i > 0) output_.Write(", ");
    output_.WriteUnwrapped(OrEmpty(list[i]));
  }
  output_.Write(")");
  return 0;
}

// Every number with the digits it takes to read back the same double (NaN
// and the infinities as "nan", "inf" and "-inf"). The comma stays with the
// number before it: a line that wrapping breaks ends with ", ".
int VRK_fileFormat::WriteDoubleList(const VRK_doubleArray& list) {
  output_.Write("(");
  char text[VRK_SHORTEST_TEXT_SIZE];
  for (int i = 0; i < list.GetSize(); i++) {
    if (i > 0) {
      output_.WriteUnwrapped(",");
      output_.Write(" ");
    }
    VRK_formatNumber(text, list[i]);
    output_.WriteToken(text);
  }
  output_.Write(")");
  return 0;
}

int VRK_fileFormat::WriteIntList(const VRK_intArray& list) {
  output_.Write("(");
  char text[VRK_INT_TEXT_SIZE];
  for (int i = 0; i < list.GetSize(); i++) {
    if (i > 0) output_.Write(", ");
    VRK_intToText(list[i], text);
    output_.WriteToken(text);
  }
  output_.Write(")");
  return 0;
}

int VRK_fileFormat::WriteStringList(const VRK_stringArray& list) {
  output_.Write("(");
  for (int i = 0; i < list.GetSize(); i++) {
    if (i == 0) {
      output_.Write("\"");
    } else {
      output_.WriteUnwrapped(",");
      if (output_.GetLineWidth() - output_.GetColumn() <= 2) {
        output_.WriteUnwrapped("\n");
        output_.WriteIndentation();
        output_.Write("\"");
      } else {
        output_.Write(" \"");
      }
    }
    WriteEscaped(list[i], true);
    output_.WriteUnwrapped("\"");
  }
  output_.Write(")");
  return 0;
}

// ---- Assignments -----------------------------------------------------------------

// The name, indented, and " = ".
void VRK_fileFormat::WriteAssignmentName(const char* name) {
  WriteIdentifier(name, false);
  output_.Write(" = ");
}

int VRK_fileFormat::WriteStringAssignment(const char* name, const char* text, bool quoted,
                                          bool escaped) {
  if (name == nullptr || text == nullptr) return 0;
  WriteAssignmentName(name);
  if (quoted) {
    output_.Write("\"");
    WriteEscaped(text, escaped);
    output_.WriteUnwrapped("\"");
  } else if (escaped) {
    WriteEscaped(text, true);
  } else {
    output_.WriteUnwrapped(text);
  }
  output_.Write(";\n");
  return 0;
}

int VRK_fileFormat::WriteQuotedAssignment(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return 0;
  WriteAssignmentName(name);
  output_.Write("\"");
  WriteEscaped(text, true);
  output_.WriteUnwrapped("\"");
  output_.Write(";\n");
  return 0;
}

int VRK_fileFormat::WriteIntAssignment(const char* name, int value) {
  if (name == nullptr) return 0;
  char text[VRK_INT_TEXT_SIZE];
  VRK_intToText(value, text);
  WriteAssignmentName(name);
  output_.WriteToken(text);
  output_.Write(";\n");
  return 0;
}

int VRK_fileFormat::WriteBoolAssignment(const char* name, bool value) {
  if (name == nullptr) return 0;
  WriteAssignmentName(name);
  output_.Write(value ? "TRUE" : "FALSE");
  output_.Write(";\n");
  return 0;
}

int VRK_fileFormat::WriteIdentifierListAssignment(const char* name, const VRK_stringArray& list) {
  if (name == nullptr) return 0;
  WriteAssignmentName(name);
  WriteIdentifierList(list);
  output_.Write(";\n");
  return 0;
}

int VRK_fileFormat::WriteStringListAssignment(const char* name, const VRK_stringArray& list) {
  if (name == nullptr) return 0;
  WriteAssignmentName(name);
  WriteStringList(list);
  output_.Write(";\n");
  return 0;
}

int VRK_fileFormat::WriteDoubleListAssignment(const char* name, const VRK_doubleArray& list) {
  if (name == nullptr) return 0;
  WriteAssignmentName(name);
  WriteDoubleList(list);
  output_.Write(";\n");
  return 0;
}

int VRK_fileFormat::WriteIntListAssignment(const char* name, const VRK_intArray& list) {
  if (name == nullptr) return 0;
  WriteAssignmentName(name);
  WriteIntList(list);
  output_.Write(";\n");
  return 0;
}

// ---- Blocks ------------------------------------------------------------------------

int VRK_fileFormat::WriteBlockStart(const char* name) { return 0; }

// Closes a block whose start indented twice.
int VRK_fileFormat::WriteBlockEnd() {
  output_.Unindent();
  WriteIdentifier("};\n", false);
  output_.Unindent();
  return 0;
}
