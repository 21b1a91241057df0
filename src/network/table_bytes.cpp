/*
 * Sizes tables in bytes by two routes. One multiplies outcome counts and gives the full table
 * whether or not it exists; the other starts from the entries a definition already holds and
 * scales them for an edit. Both count entries in double and turn them into bytes only at the end,
 * so large products are not wrapped on the way. The resulting byte count can then be put to the
 * memory check, which has to run before the edit changes anything.
 */
#include "network/table_bytes.h"

#include "definitions/lazy_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/checked_math.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// A missing node, a missing definition or a count of zero or less gives 1, so a factor from here
// never turns a product into zero.
int OutcomesOf(const VRK_node* node) {
  int outcomes = node != nullptr && node->GetDefinition() != nullptr ? node->GetDefinition()->GetNumberOfOutcomes() : 1;
  return outcomes > 0 ? outcomes : 1;
}

// The entries of the table the node's definition holds entry by entry.
double HeldEntries(const VRK_node* node) {
  const VRK_nodeDef* def = node != nullptr ? node->GetDefinition() : nullptr;
  // The lazy case returns before GetDefinitionMatrix is called, so sizing never asks such a
  // definition for its table.
  if (def == nullptr || dynamic_cast<const VRK_lazyDef*>(def) != nullptr) return 0;
  const VRK_matrix* table = def->GetDefinitionMatrix();
  return table != nullptr ? static_cast<double>(table->GetSize()) : 0;
}

}  // namespace

int64_t VRK_entryBytes(double entries) { return VRK_heldBytes(8.0 * entries); }

// Without parents the product stays 1, the single row of a root's table. Parents with 3, 0 and 4
// outcomes give 3 * 1 * 4 = 12.
double VRK_configurations(const VRK_network& network, const VRK_intArray& parents) {
  double configurations = 1;
  for (int i = 0; i < parents.GetSize(); i++) configurations *= OutcomesOf(network.GetNode(parents[i]));
  return configurations;
}

int64_t VRK_grownTablesBytes(const VRK_network& network, int handle, int outcomes) {
  const VRK_node* node = network.GetNode(handle);
  if (node == nullptr || node->GetDefinition() == nullptr) return 0;
  const int old = node->GetDefinition()->GetNumberOfOutcomes();
  // Also keeps the division below from a zero count.
  if (old <= 0 || outcomes <= old) return 0;
  // The cast keeps the fraction: from 2 to 3 outcomes the factor is 1.5, where int division would
  // give 1. An own table of 8 entries and one child's of 16 then become 12 + 24 = 36 entries, 288
  // bytes.
  const double growth = static_cast<double>(outcomes) / old;
  double entries = HeldEntries(node) * growth;
  if (entries > kMaxTableEntries) return -1;
  for (int i = 0; i < node->Children().GetSize(); i++) {
    const double child = HeldEntries(network.GetNode(node->Children()[i])) * growth;
    // The limit holds for each table by itself; the sum of several may pass it.
    if (child > kMaxTableEntries) return -1;
    entries += child;
  }
  return VRK_entryBytes(entries);
}

int64_t VRK_tableWithParentBytes(const VRK_network& network, int child, int parentOutcomes) {
  const double entries = HeldEntries(network.GetNode(child)) * (parentOutcomes > 1 ? parentOutcomes : 1);
  return entries > kMaxTableEntries ? -1 : VRK_entryBytes(entries);
}

int64_t VRK_heldTableBytes(const VRK_network& network, int handle) {
  return VRK_entryBytes(HeldEntries(network.GetNode(handle)));
}

int64_t VRK_tableBytes(const VRK_network& network, int handle, const VRK_intArray& parents) {
  const VRK_node* node = network.GetNode(handle);
  if (node == nullptr) return 0;
  return VRK_entryBytes(OutcomesOf(node) * VRK_configurations(network, parents));
}

int64_t VRK_tableBytes(const VRK_network& network, int handle) {
  const VRK_node* node = network.GetNode(handle);
  return node == nullptr ? 0 : VRK_tableBytes(network, handle, node->Parents());
}

int64_t VRK_tableBytesWithParent(const VRK_network& network, int child, int parent) {
  const VRK_node* node = network.GetNode(child);
  if (node == nullptr) return 0;
  return VRK_entryBytes(OutcomesOf(node) * VRK_configurations(network, node->Parents()) *
                        OutcomesOf(network.GetNode(parent)));
}

int VRK_refuseTablesBeyondMemory(VRK_network& network, int64_t bytes, const std::string& context) {
  // The size test comes first, so small edits return without the system being asked.
  if (bytes < kCheckedBlockBytes || VRK_fitsInMemory(bytes, nullptr, nullptr)) return 0;
  return network.GetLogger()->Error(-42, VRK_needAndLeftText(context.c_str(), bytes, "").c_str());
}

int64_t VRK_networkBytes(const VRK_network& network) {
  const int64_t kNodeBytes = 512;
  int64_t bytes = 0;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    int64_t entries = 0;
    const VRK_matrix* table = node->GetDefinition() != nullptr ? node->GetDefinition()->GetDefinitionMatrix() : nullptr;
    if (table != nullptr) entries += table->GetSize();
    const VRK_matrix* value = node->GetValue() != nullptr ? node->GetValue()->GetMatrix() : nullptr;
    if (value != nullptr) entries += value->GetSize();
    bytes = VRK_addBytes(bytes, kNodeBytes + 8 * entries);
  }
  return bytes;
}

// Comparing against INT64_MAX - b avoids overflowing in the test itself; this needs b to be zero
// or more.
int64_t VRK_addBytes(int64_t a, int64_t b) { return a > INT64_MAX - b ? INT64_MAX : a + b; }
