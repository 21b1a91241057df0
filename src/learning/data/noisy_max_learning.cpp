// Noisy-MAX nodes taken apart into CPT nodes so that EM can learn their
// parameters, and put back together afterwards.
//
// Direct scheme: one inhibitor node per parent (its table holds the
// parent's parameter rows, indexed by parent outcome) and a leak child (the
// leak row, behind a leak parent fixed at its first outcome) feed the node,
// whose table becomes the deterministic MAX of its new parents. Ladder
// scheme (node property VRK_MAXDECOMP "LADDER"): the inhibitors are combined
// two at a time along a chain of MAX nodes that starts at the leak child.
// Node properties mark the roles, and VRK_NOLEARN keeps the fixed tables
// and the distinguished rows out of learning.
//
// Identifiers are composed in strings of any length; one already taken gets
// a numbered suffix, the roles being carried by the properties alone.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "definitions/ci_def.h"
#include "definitions/node_def.h"
#include "definitions/noisy_max.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"

namespace {

constexpr int kCptType = 18;
constexpr int kNoisyMaxType = 146;

VRK_userProperties& PropertiesOf(VRK_network& net, int h) { return net.GetNode(h)->Header().GetUserProperties(); }

const char* Property(VRK_network& net, int h, const char* id) {
  VRK_userProperties& p = PropertiesOf(net, h);
  int at = p.FindProperty(id);
  return at >= 0 ? p.GetValue(at) : nullptr;
}

void RemoveProperty(VRK_network& net, int h, const char* id) {
  VRK_userProperties& p = PropertiesOf(net, h);
  int at = p.FindProperty(id);
  if (at >= 0) p.DeleteProperty(at);
}

bool UsesLadder(VRK_network& net, int h) {
  const char* scheme = Property(net, h, "VRK_MAXDECOMP");
  return scheme != nullptr && std::string(scheme) == "LADDER";
}

// A CPT node with the identifier (numbered when taken), the decomposed
// node's screen information and, when given, its outcomes.
int AddHelper(VRK_network& net, const std::string& id, int model, const VRK_idArray* outcomes) {
  std::string unique = id;
  for (int k = 1; net.FindNode(unique.c_str()) >= 0; k++) unique = id + "_" + std::to_string(k);
  int h = net.AddNode(kCptType, unique.c_str());
  if (h < 0) return h;
  net.GetNode(h)->Header().GetScreenInfo() = net.GetNode(model)->Header().GetScreenInfo();
  if (outcomes != nullptr) net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(*outcomes);
  return h;
}

void SetTable(VRK_network& net, int h, const std::vector<double>& items) {
  net.GetNode(h)->GetDefinition()->SetDefinition(items);
}

// 1.0 on the node outcome equal to the smallest parent outcome.
void SetMaxTable(VRK_network& net, int h, int c) {
  VRK_matrix table = *net.GetNode(h)->GetDefinition()->GetDefinitionMatrix();
  VRK_intArray coords;
  int dims = table.GetNumberOfDimensions();
  for (int i = 0; i < table.GetSize(); i++) {
    table.IndexToCoordinates(i, coords);
    int m = c;
    for (int d = 0; d + 1 < dims; d++) m = std::min(m, coords[d]);
    table[i] = coords[dims - 1] == m ? 1.0 : 0.0;
  }
  net.GetNode(h)->GetDefinition()->SetDefinition(table);
}

struct Decomposition {
  std::string id;
  int c = 0;
  VRK_idArray outcomes;
  std::vector<int> parents;
  VRK_matrix parameters;
  std::vector<VRK_intArray> orders;
};

Decomposition Describe(VRK_network& net, int h) {
  Decomposition d;
  VRK_node* node = net.GetNode(h);
  d.id = node->GetId();
  d.outcomes = *node->GetDefinition()->GetOutcomeIds();
  d.c = d.outcomes.GetSize();
  for (int k = 0; k < node->Parents().GetSize(); k++) d.parents.push_back(node->Parents()[k]);
  auto* def = static_cast<VRK_noisyMAX*>(node->GetDefinition());
  d.parameters = def->GetParameters();
  d.orders = def->GetParentOutcomeStrengths();
  return d;
}

// The inhibitor of parent position i: the parent's rows by parent outcome.
int AddInhibitor(VRK_network& net, int h, const Decomposition& d, int i) {
  int parent = d.parents[static_cast<size_t>(i)];
  int inhibitor = AddHelper(net, "INHIBITOR_" + d.id + "_" + net.GetNode(parent)->GetId(), h, &d.outcomes);
  net.AddArc(parent, inhibitor);
  auto* def = static_cast<VRK_ciDef*>(net.GetNode(h)->GetDefinition());
  (void)def;
  const VRK_intArray& order = d.orders[static_cast<size_t>(i)];
  int P = order.GetSize();
  int r0 = 0;
  for (int k = 0; k < i; k++) r0 += d.orders[static_cast<size_t>(k)].GetSize();
  std::vector<double> table(static_cast<size_t>(P * d.c));
  for (int j = 0; j < P; j++)
    for (int o = 0; o < d.c; o++)
      table[static_cast<size_t>(order[j] * d.c + o)] = d.parameters[(r0 + j) * d.c + o];
  SetTable(net, inhibitor, table);
  PropertiesOf(net, inhibitor).AddProperty("VRK_NOLEARN", std::to_string(order[P - 1]).c_str());
  return inhibitor;
}

// Leak parent fixed at its first outcome, and the leak child holding the
// leak row; the leak child's handle.
int AddLeak(VRK_network& net, int h, const Decomposition& d) {
  int parent = AddHelper(net, "LEAK_PARENT_" + d.id, h, nullptr);
  SetTable(net, parent, {1.0, 0.0});
  PropertiesOf(net, parent).AddProperty("VRK_NOLEARN", "ALL");
  PropertiesOf(net, parent).AddProperty("VRK_FAKE_LEAK", "TRUE");
  int child = AddHelper(net, "LEAK_CHILD_" + d.id, h, &d.outcomes);
  PropertiesOf(net, child).AddProperty("VRK_NOLEARN", "1");
  PropertiesOf(net, child).AddProperty("VRK_FAKE_LEAK", "TRUE");
  net.AddArc(parent, child);
  std::vector<double> table(static_cast<size_t>(2 * d.c), 0.0);
  int leak = d.parameters.GetSize() - d.c;
  for (int o = 0; o < d.c; o++) table[static_cast<size_t>(o)] = d.parameters[leak + o];
  table[static_cast<size_t>(2 * d.c - 1)] = 1.0;
  SetTable(net, child, table);
  return child;
}

void DetachFromParents(VRK_network& net, int h) {
  std::vector<int> parents;
  for (int k = 0; k < net.GetNode(h)->Parents().GetSize(); k++) parents.push_back(net.GetNode(h)->Parents()[k]);
  for (int p : parents) net.RemoveArc(p, h);
}

// The learned inhibitor table of parent position i back into parameter
// rows of `parameters` (and the parent's outcome order).
void ApplyRowRule(VRK_network& net, int h, int i, int inhibitor, VRK_matrix& parameters) {
  auto* def = static_cast<VRK_noisyMAX*>(net.GetNode(h)->GetDefinition());
  int P = def->GetParentOutcomeCount(i);
  int c = parameters.GetSizeOfDimension(parameters.GetNumberOfDimensions() - 1);
  const char* fixed = Property(net, inhibitor, "VRK_NOLEARN");
  int d = fixed != nullptr ? std::atoi(fixed) : P - 1;
  int r0 = def->GetParentRowOffset(i);
  const VRK_matrix* table = net.GetNode(inhibitor)->GetDefinition()->GetExpandedDefinition();
  auto copyRow = [&](int row, int from) {
    for (int o = 0; o < c; o++) parameters[(r0 + row) * c + o] = table->GetItem(from * c + o);
  };
  if (d < 0 || d >= P - 1) {
    for (int j = 0; j < P - 1; j++) copyRow(j, j);
    return;
  }
  VRK_intArray order;
  for (int j = 0; j < P; j++) order.Add(j);
  order[d] = P - 1;
  order[P - 1] = d;
  def->SetParentOutcomeStrengthsUnchecked(i, order);
  for (int j = 0; j < P - 1; j++)
    if (j != d) copyRow(j, j);
  copyRow(d, P - 1);
}

// Back to noisy-MAX with the former parents (through the inhibitors, in
// order) and the learned rows; the helpers are deleted.
void Recompose(VRK_network& net, int h, const std::vector<int>& inhibitors, int leakChild,
               const std::vector<int>& others) {
  DetachFromParents(net, h);
  net.GetNode(h)->ChangeType(kNoisyMaxType);
  for (int inhibitor : inhibitors) net.AddArc(net.GetNode(inhibitor)->Parents()[0], h);
  auto* def = static_cast<VRK_noisyMAX*>(net.GetNode(h)->GetDefinition());
  VRK_matrix parameters = def->GetParameters();
  int c = parameters.GetSizeOfDimension(parameters.GetNumberOfDimensions() - 1);
  const VRK_matrix* leak = net.GetNode(leakChild)->GetDefinition()->GetExpandedDefinition();
  int leakRow = parameters.GetSize() - c;
  for (int o = 0; o < c; o++) parameters[leakRow + o] = leak->GetItem(o);
  for (size_t i = 0; i < inhibitors.size(); i++) ApplyRowRule(net, h, static_cast<int>(i), inhibitors[i], parameters);
  def->SetParameters(parameters);
  int leakParent = net.GetNode(leakChild)->Parents().GetSize() > 0 ? net.GetNode(leakChild)->Parents()[0] : -1;
  if (leakParent >= 0) net.DeleteNode(leakParent);
  for (int inhibitor : inhibitors) net.DeleteNode(inhibitor);
  for (int other : others) net.DeleteNode(other);
  net.DeleteNode(leakChild);
}

}  // namespace

int VRK_network::DecomposeNoisyMax(int handle) {
  return UsesLadder(*this, handle) ? DecomposeNoisyMaxLadder(handle) : DecomposeNoisyMaxDirect(handle);
}

int VRK_network::RecomposeNoisyMax(int handle) {
  return UsesLadder(*this, handle) ? RecomposeNoisyMaxLadder(handle) : RecomposeNoisyMaxDirect(handle);
}

int VRK_network::DecomposeNoisyMaxDirect(int handle) {
  if (GetNode(handle)->GetType() != kNoisyMaxType) return 0;
  Decomposition d = Describe(*this, handle);
  std::vector<int> feeds;
  for (size_t i = 0; i < d.parents.size(); i++) feeds.push_back(AddInhibitor(*this, handle, d, static_cast<int>(i)));
  feeds.push_back(AddLeak(*this, handle, d));
  DetachFromParents(*this, handle);
  GetNode(handle)->ChangeType(kCptType);
  for (int f : feeds) AddArc(f, handle);
  SetMaxTable(*this, handle, d.c);
  PropertiesOf(*this, handle).AddProperty("VRK_NOLEARN", "ALL");
  PropertiesOf(*this, handle).AddProperty("VRK_ORIGINAL_NOISYMAX", "TRUE");
  return 1;
}

int VRK_network::DecomposeNoisyMaxLadder(int handle) {
  if (GetNode(handle)->GetType() != kNoisyMaxType) return 0;
  Decomposition d = Describe(*this, handle);
  int chain = AddLeak(*this, handle, d);
  PropertiesOf(*this, chain).AddProperty("VRK_DECOMPTYPE", "LEAKCHILD");
  int last = -1;
  int n = static_cast<int>(d.parents.size());
  for (int i = 0; i < n; i++) {
    int inhibitor = AddInhibitor(*this, handle, d, i);
    PropertiesOf(*this, inhibitor).AddProperty("VRK_DECOMPTYPE", "INHIBITOR");
    last = inhibitor;
    if (i == n - 1) break;
    int ladder = AddHelper(*this, "LADDER_" + d.id + "_" + GetNode(d.parents[static_cast<size_t>(i)])->GetId(),
                           handle, &d.outcomes);
    AddArc(chain, ladder);
    AddArc(inhibitor, ladder);
    SetMaxTable(*this, ladder, d.c);
    PropertiesOf(*this, ladder).AddProperty("VRK_NOLEARN", "ALL");
    PropertiesOf(*this, ladder).AddProperty("VRK_DECOMPTYPE", "LADDER");
    chain = ladder;
  }
  DetachFromParents(*this, handle);
  GetNode(handle)->ChangeType(kCptType);
  AddArc(chain, handle);
  if (last >= 0) AddArc(last, handle);
  SetMaxTable(*this, handle, d.c);
  PropertiesOf(*this, handle).AddProperty("VRK_NOLEARN", "ALL");
  PropertiesOf(*this, handle).AddProperty("VRK_DECOMPTYPE", "ORIGMAX");
  return 1;
}

int VRK_network::RecomposeNoisyMaxDirect(int handle) {
  std::vector<int> inhibitors;
  int leakChild = -1;
  const VRK_intArray& parents = GetNode(handle)->Parents();
  for (int k = 0; k < parents.GetSize(); k++) {
    if (Property(*this, parents[k], "VRK_FAKE_LEAK") != nullptr)
      leakChild = parents[k];
    else
      inhibitors.push_back(parents[k]);
  }
  if (leakChild < 0) return 0;
  Recompose(*this, handle, inhibitors, leakChild, {});
  RemoveProperty(*this, handle, "VRK_NOLEARN");
  RemoveProperty(*this, handle, "VRK_ORIGINAL_NOISYMAX");
  return 1;
}

int VRK_network::RecomposeNoisyMaxLadder(int handle) {
  const char* role = Property(*this, handle, "VRK_DECOMPTYPE");
  if (role != nullptr && std::string(role) != "ORIGMAX") return 0;
  std::deque<int> inhibitors, ladders;
  int leakChild = -1;
  int current = handle;
  while (leakChild < 0) {
    int next = -1;
    const VRK_intArray& parents = GetNode(current)->Parents();
    for (int k = 0; k < parents.GetSize(); k++) {
      const char* type = Property(*this, parents[k], "VRK_DECOMPTYPE");
      if (type == nullptr) return 0;
      std::string t = type;
      if (t == "INHIBITOR") {
        inhibitors.push_front(parents[k]);
      } else if (t == "LADDER") {
        ladders.push_front(parents[k]);
        next = parents[k];
      } else if (t == "LEAKCHILD") {
        leakChild = parents[k];
      } else {
        return 0;
      }
    }
    if (leakChild >= 0) break;
    if (next < 0) return 0;
    current = next;
  }
  Recompose(*this, handle, std::vector<int>(inhibitors.begin(), inhibitors.end()), leakChild,
            std::vector<int>(ladders.begin(), ladders.end()));
  RemoveProperty(*this, handle, "VRK_NOLEARN");
  RemoveProperty(*this, handle, "VRK_DECOMPTYPE");
  return 1;
}
