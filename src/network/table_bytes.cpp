#include "network/table_bytes.h"

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

namespace {

int OutcomesOf(const VRK_node* node) {
  int outcomes = node != nullptr && node->GetDefinition() != nullptr ? node->GetDefinition()->GetNumberOfOutcomes() : 1;
  return outcomes > 0 ? outcomes : 1;
}

}  // namespace

int64_t VRK_tableBytes(const VRK_network& network, int handle, const VRK_intArray& parents) {
  const VRK_node* node = network.GetNode(handle);
  if (node == nullptr) return 0;
  // Counted in double: a product past 2^63 is held, not wrapped.
  double bytes = 8.0 * OutcomesOf(node);
  for (int i = 0; i < parents.GetSize(); i++) bytes *= OutcomesOf(network.GetNode(parents[i]));
  return bytes >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(bytes);
}

int64_t VRK_tableBytes(const VRK_network& network, int handle) {
  const VRK_node* node = network.GetNode(handle);
  return node == nullptr ? 0 : VRK_tableBytes(network, handle, node->Parents());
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

int64_t VRK_addBytes(int64_t a, int64_t b) { return a > INT64_MAX - b ? INT64_MAX : a + b; }
