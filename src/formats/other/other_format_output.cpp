/*
 * Checks whether a network and its nodes can be held by another tool's format, and puts out the
 * text and tables of those that can. A check logs its refusal and returns the code, and the
 * combined checks stop at the first one. Output gathers in the text of a VRK_pieceFile and is
 * drained to the safe file output as it grows. A write that fails on the way is only noted there
 * and is reported by Commit, so a writer calls Open first and Commit last. Nested tables are
 * written recursively through the same object.
 */
#include "formats/other/other_format_output.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "definitions/ci_def.h"
#include "formats/native/file_format.h"
#include "formats/native/held_content.h"
#include "formats/native/written_outcome_ids.h"
#include "foundation/header.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
#include "foundation/quoted_value.h"
#include "foundation/user_properties.h"
#include "foundation/matrix.h"
#include "foundation/safe_file_output.h"
#include "foundation/screen_info.h"
#include "foundation/number_text.h"
#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"

// A null path gives -103 with nothing logged; a path that cannot be opened is logged too.
int VRK_pieceFile::Open(const char* path) {
  if (path == nullptr) return -103;
  if (output_.Open(path) == nullptr) return VRK_logCannotCreate(*network_.GetLogger(), output_.Error());
  return 0;
}

// Pass has no result to give its callers, so a short write is noted in the output for Commit to
// report. EIO stands in when errno is 0, so that the error noted is not 0.
void VRK_pieceFile::Drain() {
  if (!text_.empty() && output_.IsOpen() &&
      std::fwrite(text_.data(), 1, text_.size(), output_.Stream()) != text_.size())
    output_.NoteWriteError(errno != 0 ? errno : EIO);
  // Cleared after a failure as well, so the text does not go on growing while the writer runs to
  // its end.
  text_.clear();
}

int VRK_pieceFile::Commit() {
  // What gathered since the last whole piece is still in memory and must go out before the file
  // replaces the target.
  Drain();
  if (!output_.Commit()) return VRK_logLeftAsItWas(*network_.GetLogger(), output_.Error(), output_.Path().c_str());
  return 0;
}

namespace {

// "its identifier 'x'" for the messages; a long one shortened.
std::string Quoted(const char* what, const char* text) { return std::string(what) + " " + VRK_quotedValue(text); }

// "Node 'x'" for the messages.
std::string NodeOwner(const VRK_node& node) {
  return Quoted("Node", node.GetId() != nullptr ? node.GetId() : "");
}

// 0, or -2 with the message, for an identifier written as a bare word.
int CheckWord(VRK_logger& log, const std::string& owner, const VRK_writtenParts& parts, const char* what,
              const char* id) {
  // A node or network without an identifier passes.
  if (id == nullptr) return 0;
  // Length comes before characters, so an identifier with both faults is reported as too long.
  if (VRK_fileFormat::IsOverLong(id))
    return log.ErrorF(-2, "ERROR: %s cannot be saved in %s format: %s is longer than the %d characters its reader takes",
                      owner.c_str(), parts.format, Quoted(what, id).c_str(), VRK_fileFormat::kMaxWrittenText);
  if (!VRK_fileFormat::IsAsciiText(id))
    return log.ErrorF(-2,
                      "ERROR: %s cannot be saved in %s format: %s holds characters other than ASCII letters, "
                      "digits and '_', which the format takes in no identifier",
                      owner.c_str(), parts.format, Quoted(what, id).c_str());
  return 0;
}

// Tests the length alone, since these texts may hold characters that a bare word may not. The
// message names the kind of text and does not quote it.
int CheckText(VRK_logger& log, const std::string& owner, const VRK_writtenParts& parts, const char* what,
              const char* text) {
  if (!VRK_fileFormat::IsOverLong(text)) return 0;
  return log.ErrorF(-2, "ERROR: %s cannot be saved in %s format: %s is longer than the %d characters its reader takes",
                    owner.c_str(), parts.format, what, VRK_fileFormat::kMaxWrittenText);
}

}  // namespace

// The flags in parts leave out what the format does not write, and r keeps later tests from
// running once one has failed.
int VRK_checkWrittenNetwork(VRK_network& network, const VRK_writtenParts& parts) {
  VRK_logger& log = *network.GetLogger();
  const VRK_header& header = network.Header();
  const std::string owner = "The network";
  int r = parts.networkIdWord ? CheckWord(log, owner, parts, "its identifier", header.GetId()) : 0;
  if (r == 0 && parts.networkName) r = CheckText(log, owner, parts, "its name", header.GetName());
  if (r == 0 && parts.networkComment) r = CheckText(log, owner, parts, "its comment", header.GetComment());
  return r;
}

int VRK_refuseNode(VRK_network& network, int handle, int code, const char* message) {
  std::string prefix = NodeOwner(*network.GetNode(handle)) + ": ";
  return network.GetLogger()->Error(code, message, prefix.c_str());
}

// Completes the sentence of VRK_refuseNodeKind after "the format holds", hence the small first
// letter and no full stop.
const char* const kTableKinds =
    "chance, deterministic, decision and utility nodes only (noisy-MAX, noisy-adder, DeMorgan and CAST nodes are "
    "written as the tables they compute; multi-attribute utility and equation nodes cannot be written)";

int VRK_refuseNodeKind(VRK_network& network, int handle, int code, const char* format, const char* holds) {
  const std::string message = std::string("ERROR: This Network cannot be saved in ") + format + " format: it is " +
                              network.GetNode(handle)->GetDefinition()->GetKindPhrase() + ", and the format holds " +
                              holds;
  return VRK_refuseNode(network, handle, code, message.c_str());
}

int VRK_checkHeldContent(VRK_network& network, int handle, const char* format, int code) {
  const VRK_node& node = *network.GetNode(handle);
  // The result is null when nothing stands in the way, otherwise the words that end the message.
  const char* what = VRK_unheldContent(node, VRK_heldContent{false, false});
  if (what == nullptr) return 0;
  return network.GetLogger()->ErrorF(code, "ERROR: %s cannot be saved in %s format: the format has no place for %s",
                                     NodeOwner(node).c_str(), format, what);
}

// Runs the checks in a fixed order, held content first and the table's values last, and returns at
// the first refusal, so one call logs one reason.
int VRK_checkWrittenNode(VRK_network& network, int handle, const VRK_writtenParts& parts) {
  int r = VRK_checkHeldContent(network, handle, parts.format, -2);
  if (r) return r;
  VRK_node* node = network.GetNode(handle);
  VRK_logger& log = *network.GetLogger();
  const std::string owner = NodeOwner(*node);
  r = CheckWord(log, owner, parts, "its identifier", node->GetId());
  // Declared outside the loops because the pointer returned below may refer to it. A null result
  // skips both loops.
  VRK_idArray named;
  const VRK_idArray* outcomes = VRK_writtenOutcomeIds(*node->GetDefinition(), named);
  for (int i = 0; r == 0 && parts.outcomeWords && outcomes != nullptr && i < outcomes->GetSize(); i++)
    r = CheckWord(log, owner, parts, "its outcome", (*outcomes)[i]);
  // Runs whatever the flags say. After outcomeWords it repeats a length test CheckWord has made;
  // without that flag it is the only test the outcomes get.
  for (int i = 0; r == 0 && outcomes != nullptr && i < outcomes->GetSize(); i++)
    r = CheckText(log, owner, parts, "an outcome identifier", (*outcomes)[i]);
  if (r == 0 && parts.name) r = CheckText(log, owner, parts, "its name", node->Header().GetName());
  if (r == 0 && parts.comment) r = CheckText(log, owner, parts, "its comment", node->Header().GetComment());
  const VRK_userProperties& properties = node->Header().GetUserProperties();
  for (int i = 0; r == 0 && i < properties.GetNumberOfProperties(); i++) {
    // The loop condition guarantees that r is 0 here, so the value is still tested when
    // propertyWords is off.
    if (parts.propertyWords) r = CheckWord(log, owner, parts, "its property", properties.GetId(i));
    if (r == 0 && parts.propertyValues)
      r = CheckText(log, owner, parts, "the value of one of its properties", properties.GetValue(i));
  }
  if (r) return r;
  r = VRK_checkWrittenCentre(network, handle, parts.format, -2);
  if (r == 0) r = VRK_checkCanonicalParameters(network, handle, parts.format, -2);
  if (r) return r;
  return VRK_checkFiniteTable(network, handle, -2);
}

int VRK_checkCanonicalParameters(VRK_network& network, int handle, const char* format, int code) {
  const VRK_ciDef* canonical = dynamic_cast<const VRK_ciDef*>(network.GetNode(handle)->GetDefinition());
  // Definitions of other kinds have no such parameters and pass.
  if (canonical == nullptr) return 0;
  const VRK_matrix& parameters = canonical->GetParameters();
  const int dims = parameters.GetNumberOfDimensions();
  // The last dimension runs fastest in the flat storage, so its size is the length of a row and i
  // / width the row counted from 0: with width 3, entry 7 lies in row 2. A width of 0 keeps the
  // loop from starting, and so from dividing by it.
  const int width = dims > 0 ? parameters.GetSizeOfDimension(dims - 1) : 1;
  for (int i = 0; width > 0 && i < parameters.GetSize(); i++) {
    const double p = parameters[i];
    // A negative zero passes, since -0.0 >= 0 holds.
    if (std::isfinite(p) && p >= 0) continue;
    char number[32];
    // Ten significant digits with sign, point and exponent take at most 17 characters, so the
    // buffer cannot cut the number short.
    snprintf(number, sizeof number, "%.10g", p);
    const std::string fault = std::isnan(p)   ? "a NaN entry"
                              : std::isinf(p) ? "an infinite entry"
                                              : std::string("the negative entry ") + number;
    const std::string message = std::string("ERROR: This Network cannot be saved in ") + format +
                                " format: row " + std::to_string(i / width) + " of its parameters holds " + fault +
                                ", which the table the format holds in their place would not keep (the update "
                                "refuses such parameters)";
    return VRK_refuseNode(network, handle, code, message.c_str());
  }
  return 0;
}

int VRK_checkWrittenCentre(VRK_network& network, int handle, const char* format, int code) {
  // A caller places a box by its corner and size, and the centre kept is
  // the corner plus half the size in int arithmetic, which wraps: a box
  // placed at x = 2147483647, 76 wide, keeps the centre -2147483611. The
  // native formats keep centre and size, and give the caller the box back;
  // these formats keep the centre alone and give every box one size, so
  // the wrapped number would put the box at the far end of the range. The
  // box's true centre is the corner (the centre less half the size, wrapped
  // as the caller's corner was) plus half the size, unwrapped.
  const VRK_screenInfo& screen = network.GetNode(handle)->Header().GetScreenInfo();
  const struct {
    const char* axis;
    int centre;
    int size;
  } axes[] = {{"x", screen.centerX, screen.width}, {"y", screen.centerY, screen.height}};
  for (const auto& a : axes) {
    // The subtraction is made in long long, where it cannot overflow, and the casts then wrap it
    // to int. For the centre -2147483611 and the size 76 it gives -2147483649, which wraps to the
    // corner 2147483647.
    const long long corner = static_cast<int>(static_cast<unsigned int>(static_cast<long long>(a.centre) - a.size / 2));
    // Here the sum stays unwrapped: 2147483647 + 38 is 2147483685, which differs from the centre
    // kept, so the node is refused. An ordinary box, centre 100 and size 76, has the corner 62 and
    // comes back to 100.
    const long long centre = corner + a.size / 2;
    if (centre == a.centre) continue;
    return network.GetLogger()->ErrorF(
        code,
        "ERROR: %s cannot be saved in %s format: its box, placed at %s = %lld with the size %d, has its centre at "
        "%lld, beyond the int range %d to %d that the format's positions hold",
        NodeOwner(*network.GetNode(handle)).c_str(), format, a.axis, corner, a.size, centre, INT_MIN, INT_MAX);
  }
  return 0;
}

// Looks at the expanded definition, the table that is written for nodes kept in another form. A
// node without one passes, and so do negative numbers, which are finite.
int VRK_checkFiniteTable(VRK_network& network, int handle, int code) {
  const VRK_node* node = network.GetNode(handle);
  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  for (int i = 0; table != nullptr && i < table->GetSize(); i++)
    if (!std::isfinite((*table)[i]))
      return network.GetLogger()->ErrorF(code, "ERROR: '%s' : The table holds a value that is not a finite number",
                                         node->GetId() != nullptr ? node->GetId() : "");
  return 0;
}

void VRK_appendNumber(std::string& out, double value) { VRK_appendShortest(out, value); }

namespace {

// Writes one parenthesised group. The first `level` dimensions are already fixed, and start is the
// index of the group's first item in the flat table.
void AppendLevel(VRK_pieceFile& file, const VRK_matrix& table, int level, int outer, int start,
                 const int* strides, const VRK_nestedTableStyle& style) {
  std::string& out = file.Text();
  if (level == outer) {
    // One step of the dimension before covers all the items of this list; at level 0 there is no
    // such dimension and the list is the whole table. A 2x3x4 table with inner 1 has lists of
    // strides[1] = 4 numbers, with inner 2 lists of strides[0] = 12. An empty table gives "()".
    int count = table.GetSize() == 0 ? 0 : (level == 0 ? table.GetSize() : strides[level - 1]);
    out.push_back('(');
    for (int i = 0; i < count; i++) {
      if (i > 0) out += style.valueSeparator;
      VRK_appendNumber(out, table[start + i]);
      // This may empty the text, but out refers to the string object itself, so appending goes on
      // in it.
      file.Pass();
    }
    out.push_back(')');
    return;
  }
  out.push_back('(');
  int size = table.GetSizeOfDimension(level);
  for (int j = 0; j < size; j++) {
    if (j > 0) {
      out += style.groupSeparator;
      out += style.indent;
    }
    // In a 2x2 table strides[0] is 2, so the second group starts at item 2.
    AppendLevel(file, table, level + 1, outer, start + j * strides[level], strides, style);
  }
  out.push_back(')');
}

}  // namespace

// Works out how far each dimension steps through the flat table, then leaves the writing to
// AppendLevel.
void VRK_appendNestedTable(VRK_pieceFile& file, const VRK_matrix& table, int inner,
                           const VRK_nestedTableStyle& style) {
  int dims = table.GetNumberOfDimensions();
  // An inner larger than the number of dimensions makes the whole table one flat list.
  int outer = dims - inner < 0 ? 0 : dims - inner;
  // strides[d]: the items one step of dimension d passes over.
  std::vector<int> strides(dims > 0 ? dims : 1, 1);
  // Goes from the last dimension backwards, since each stride needs the one after it: 2x3x4 gives
  // 12, 4, 1.
  for (int d = dims - 2; d >= 0; d--) strides[d] = strides[d + 1] * table.GetSizeOfDimension(d + 1);
  AppendLevel(file, table, 0, outer, 0, strides.data(), style);
}
