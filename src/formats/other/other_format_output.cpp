#include "formats/other/other_format_output.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/native/tokenizer.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/safe_file_output.h"
#include "foundation/xml_writer.h"
#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"

int VRK_writeWholeFile(VRK_network& network, const char* path, const std::string& text) {
  if (path == nullptr) return -103;
  VRK_safeFileOutput output;
  FILE* file = output.Open(path);
  if (file == nullptr)
    return network.GetLogger()->ErrorF(-103, "Cannot create the file %s", output.Error().c_str());
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size())
    output.NoteWriteError(errno != 0 ? errno : EIO);
  if (!output.Commit())
    return network.GetLogger()->ErrorF(-101, "Could not write %s; the file was left as it was",
                                       output.Error().c_str());
  return 0;
}

int VRK_checkWrittenNode(VRK_network& network, int handle) {
  VRK_node* node = network.GetNode(handle);
  const char* id = node->GetId();
  if (id != nullptr && std::strlen(id) >= static_cast<size_t>(VRK_tokenizer::kMaxTokenText))
    return network.GetLogger()->ErrorF(-2, "ERROR: '%.40s...' : Identifier too long to be read back", id);
  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  for (int i = 0; table != nullptr && i < table->GetSize(); i++)
    if (!std::isfinite((*table)[i]))
      return network.GetLogger()->ErrorF(-2, "ERROR: '%s' : The table holds a value that is not a finite number", id);
  return 0;
}

void VRK_appendNumber(std::string& out, double value) { XmlWriter::AppendDouble(&out, value); }

namespace {

void AppendLevel(std::string& out, const VRK_matrix& table, int level, int outer, int start,
                 const int* strides, const VRK_nestedTableStyle& style) {
  if (level == outer) {
    int count = table.GetSize() == 0 ? 0 : (level == 0 ? table.GetSize() : strides[level - 1]);
    out.push_back('(');
    for (int i = 0; i < count; i++) {
      if (i > 0) out += style.valueSeparator;
      VRK_appendNumber(out, table[start + i]);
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
    AppendLevel(out, table, level + 1, outer, start + j * strides[level], strides, style);
  }
  out.push_back(')');
}

}  // namespace

void VRK_appendNestedTable(std::string& out, const VRK_matrix& table, int inner,
                           const VRK_nestedTableStyle& style) {
  int dims = table.GetNumberOfDimensions();
  int outer = dims - inner < 0 ? 0 : dims - inner;
  // strides[d]: the items one step of dimension d passes over.
  std::vector<int> strides(dims > 0 ? dims : 1, 1);
  for (int d = dims - 2; d >= 0; d--) strides[d] = strides[d + 1] * table.GetSizeOfDimension(d + 1);
  AppendLevel(out, table, 0, outer, 0, strides.data(), style);
}
