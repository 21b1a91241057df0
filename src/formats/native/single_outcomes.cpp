/*
 * Fits nodes that a file gives one outcome into tables that need two, and maps the file's smaller
 * tables onto the engine's larger ones. Pad records the handle of a node it extends in padded_,
 * and the size and table methods consult that set, so padding has to come before them. SetTable
 * takes the file's shape from FileSizes, compares the number of values with it and then fills the
 * full table item by item.
 */
#include "formats/native/single_outcomes.h"

#include <string>

#include "definitions/node_def.h"
#include "formats/native/file_format.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

int VRK_singleOutcomes::Pad(VRK_fileFormat& speaker, const VRK_node& node, VRK_idArray& outcomes, bool decision,
                            int line) {
  if (outcomes.GetSize() != 1) return 0;
  const int code = decision ? -127 : -100;
  std::string text = decision ? NoChoiceText(node.GetId())
                              : std::string("WARNING: Node (\"") + node.GetId() + "\") has a single state; a second state '";
  if (!decision) {
    // The name may be altered to stay unique, so the warning reads the stored identifier back from
    // index 1.
    outcomes.AddUniqueId(kAddedOutcome, -1);
    padded_.insert(node.GetHandle());
    text += std::string(outcomes[1]) + "' of probability 0 was added";
  }
  if (line > 0)
    node.GetNetwork()->GetLogger()->ErrorF(code, "(line %d) : %s", line, text.c_str());
  else
    speaker.ReportError(code, text.c_str());
  return decision ? -127 : 0;
}

int VRK_singleOutcomes::PadCounted(VRK_fileFormat& speaker, VRK_node& node, bool decision, int line) {
  VRK_idArray ids;
  ids.Add("State0");
  int r = Pad(speaker, node, ids, decision, line);
  // A refused decision returns here before its definition is touched; otherwise ids holds two
  // names by now.
  return r ? r : node.GetDefinition()->SetNumberOfOutcomes(ids);
}

std::string VRK_singleOutcomes::NoChoiceText(const char* id) {
  return std::string("ERROR: '") + id + "' : A decision with a single option is not supported";
}

int VRK_singleOutcomes::FileOutcomes(const VRK_node& node) const {
  int n = node.GetDefinition()->GetNumberOfOutcomes();
  return IsPadded(node.GetHandle()) ? n - 1 : n;
}

bool VRK_singleOutcomes::Involves(const VRK_node& node) const {
  if (padded_.empty()) return false;
  if (IsPadded(node.GetHandle())) return true;
  for (int i = 0; i < node.Parents().GetSize(); i++)
    if (IsPadded(node.Parents()[i])) return true;
  return false;
}

std::vector<int> VRK_singleOutcomes::FileSizes(const VRK_node& node) const {
  const VRK_matrix* table = node.GetDefinition()->GetDefinitionMatrix();
  std::vector<int> sizes;
  if (table == nullptr) return sizes;
  const int dims = table->GetNumberOfDimensions();
  const int parents = node.Parents().GetSize();
  const bool utility = node.GetType() == VRK_nodeDef::kUtility;
  for (int d = 0; d < dims; d++) {
    int size = table->GetSizeOfDimension(d);
    // Leading dimensions belong to the parents in order, the last to the node itself. A
    // three-outcome node under a padded parent has sizes 2 and 3 here, and 1 and 3 in the file.
    bool padded = d < parents ? IsPadded(node.Parents()[d]) : (d == dims - 1 && !utility && IsPadded(node.GetHandle()));
    sizes.push_back(padded ? size - 1 : size);
  }
  return sizes;
}

long long VRK_singleOutcomes::FileTableSize(const VRK_node& node) const {
  if (node.GetDefinition()->GetDefinitionMatrix() == nullptr) return 0;
  long long size = 1;
  for (int s : FileSizes(node)) size *= s;
  return size;
}

int VRK_singleOutcomes::SetTable(VRK_node& node, const std::vector<double>& values) const {
  VRK_nodeDef* def = node.GetDefinition();
  if (!Involves(node)) return def->SetDefinition(values);
  const VRK_matrix* full = def->GetDefinitionMatrix();
  if (full == nullptr) return def->SetDefinition(values);
  const std::vector<int> sizes = FileSizes(node);
  // Without this match the source index computed below could run past the end of values.
  if (static_cast<long long>(values.size()) != FileTableSize(node)) return -4;
  const int dims = static_cast<int>(sizes.size());
  const int type = node.GetType();
  // The file's count, without the added outcome, so that a uniform row sums to 1 over the real
  // outcomes.
  const int own = sizes[dims - 1];
  std::vector<double> items(full->GetSize());
  for (int i = 0; i < full->GetSize(); i++) {
    // The coordinates of item i, last dimension fastest, and its index in
    // the file's smaller table.
    int rest = i;
    long long source = 0;
    long long stride = 1;
    int ownCoordinate = 0;
    bool impossibleParent = false;
    bool impossibleOwn = false;
    // With a padded parent, a two-outcome node and file values 0.3 and 0.7, items 0 and 1 copy
    // them; items 2 and 3 have parent coordinate 1, not below size 1, and become 0.5 each.
    for (int d = dims - 1; d >= 0; d--) {
      int c = rest % full->GetSizeOfDimension(d);
      rest /= full->GetSizeOfDimension(d);
      if (d == dims - 1) ownCoordinate = c;
      if (c >= sizes[d]) (d == dims - 1 ? impossibleOwn : impossibleParent) = true;
      source += stride * c;
      stride *= sizes[d];
    }
    // Tested first, so the added outcome stays at 0 even in a padded parent's extra row.
    if (impossibleOwn)
      items[i] = 0;
    else if (!impossibleParent)
      items[i] = values[static_cast<size_t>(source)];
    else if (type == VRK_nodeDef::kUtility)
      items[i] = 0;
    else if (type == VRK_nodeDef::kTruthTable)
      items[i] = ownCoordinate == 0 ? 1 : 0;
    else
      items[i] = 1.0 / own;
  }
  return def->SetDefinition(items);
}

void VRK_singleOutcomes::MakeCertain(VRK_node& node) const {
  VRK_matrix* table = nullptr;
  if (!IsPadded(node.GetHandle()) || node.GetDefinition()->GetDefinitionForChange(table) != 0 || table == nullptr)
    return;
  // The node's own two outcomes vary fastest, so even indices are the real outcome: two parent
  // configurations give 1, 0, 1, 0.
  for (int i = 0; i < table->GetSize(); i++) (*table)[i] = i % 2 == 0 ? 1 : 0;
}
