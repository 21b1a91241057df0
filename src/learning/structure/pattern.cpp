// The learned pattern, its graph queries and its orientation into a DAG.
#include "learning/structure/pattern.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/memory_budget.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/learned_ids.h"
#include "learning/structure/pattern_arcs.h"
#include "network/network.h"
#include "network/node.h"

void VRK_pattern::SetSize(int n) {
  // Each row is small enough to be granted however little memory is left,
  // and the process was killed while filling them: the whole square is
  // weighed first (VRK_memoryRefusal, a bad_alloc, when it does not fit).
  int64_t rows = n;
  VRK_checkBlock(rows * rows * static_cast<int64_t>(sizeof(int)) +
                 rows * static_cast<int64_t>(sizeof(std::vector<int>)));
  marks_.resize(static_cast<size_t>(n));
  for (auto& row : marks_) row.resize(static_cast<size_t>(n), None);
}

bool VRK_pattern::HasDirectedPath(int from, int to) const {
  if (from == to) return true;
  int n = GetSize();
  std::vector<char> visited(static_cast<size_t>(n), 0);
  std::vector<int> stack{from};
  visited[from] = 1;
  while (!stack.empty()) {
    int r = stack.back();
    stack.pop_back();
    for (int i = 0; i < n; i++) {
      if (visited[i] || marks_[r][i] != Directed || marks_[i][r] == Directed) continue;
      if (i == to) return true;
      visited[i] = 1;
      stack.push_back(i);
    }
  }
  return false;
}

bool VRK_pattern::HasCycle() const { return !VRK_patternArcs::Followed(*this).Acyclic(); }

bool VRK_pattern::IsDAG() const {
  // Row by row: an undirected mark either way, or a pair marked 2 both ways,
  // is no DAG; then the arcs must hold no cycle.
  int n = GetSize();
  for (int i = 0; i < n; i++) {
    const std::vector<int>& row = marks_[static_cast<size_t>(i)];
    for (int j = 0; j < n; j++) {
      if (i == j || row[static_cast<size_t>(j)] == None) continue;
      if (row[static_cast<size_t>(j)] == Undirected) return false;
      if (row[static_cast<size_t>(j)] == Directed && marks_[static_cast<size_t>(j)][static_cast<size_t>(i)] == Directed)
        return false;
    }
  }
  return !HasCycle();
}

bool VRK_pattern::FindLoneMark(int& a, int& b) const {
  int n = GetSize();
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++) {
      int x = marks_[i][j], y = marks_[j][i];
      if ((x == Undirected) != (y == Undirected)) {
        a = i;
        b = j;
        return true;
      }
    }
  return false;
}

bool VRK_pattern::HasParent(int v) const {
  for (int u = 0; u < GetSize(); u++)
    if (u != v && marks_[u][v] == Directed) return true;
  return false;
}

bool VRK_pattern::HasChild(int v) const {
  for (int u = 0; u < GetSize(); u++)
    if (u != v && marks_[v][u] == Directed) return true;
  return false;
}

void VRK_pattern::GetParents(int v, std::vector<int>& out) const {
  out.clear();
  for (int u = 0; u < GetSize(); u++)
    if (u != v && marks_[u][v] == Directed) out.push_back(u);
}

void VRK_pattern::GetChildren(int v, std::vector<int>& out) const {
  out.clear();
  for (int u = 0; u < GetSize(); u++)
    if (u != v && marks_[v][u] == Directed) out.push_back(u);
}

void VRK_pattern::GetAdjacent(int v, std::vector<int>& out) const {
  out.clear();
  for (int u = 0; u < GetSize(); u++)
    if (u != v && Adjacent(u, v)) out.push_back(u);
}

void VRK_pattern::Set(const VRK_network& net) {
  marks_.clear();
  // Handles index the rows, so the size follows the slots, not the live
  // nodes: a network with a freed slot below its last node still fits.
  SetSize(net.GetSlotCount());
  VRK_intArray handles;
  net.GetAllNodes(handles);
  for (int k = 0; k < handles.GetSize(); k++) {
    const VRK_node* node = net.GetNode(handles[k]);
    const VRK_intArray& children = node->Children();
    for (int c = 0; c < children.GetSize(); c++) marks_[handles[k]][children[c]] = Directed;
  }
}

bool VRK_pattern::ToDAG() {
  VRK_pattern result;
  if (OrientPatternToDag(*this, result) != 0) return false;
  *this = result;
  return true;
}

bool VRK_pattern::MakeNetwork(const VRK_dataset& data, VRK_network& net) {
  int n = GetSize();
  // Variable k of the pattern is column k of the data: a pattern of fewer
  // variables would silently leave the last columns out of the network.
  if (data.GetNumberOfVariables() != n) return false;
  // Oriented aside: the pattern takes the DAG only when the network stands.
  // (A pattern that is a DAG already is read as it is: no copy of the
  // square of marks.)
  bool isDag = IsDAG();
  VRK_pattern oriented;
  if (!isDag && OrientPatternToDag(*this, oriented) != 0) return false;
  const VRK_pattern& dag = isDag ? *this : oriented;
  if (n == 0) return true;
  bool anyDiscrete = false;
  for (int i = 0; i < n; i++) anyDiscrete = anyDiscrete || data.IsDiscrete(i);
  int type = anyDiscrete ? VRK_nodeDef::kCpt : 4;
  // The outcomes of every node before the first is added. A column of
  // integer codes (no state names) gets one outcome per code, named after
  // it, as every learner that makes nodes from columns gives them: a node
  // that kept two default outcomes would not fit its own data, and
  // parameter learning would refuse it.
  std::vector<VRK_idArray> outcomes(static_cast<size_t>(n));
  for (int i = 0; i < n; i++)
    if (data.IsDiscrete(i)) VRK_columnOutcomeIds(data, i, outcomes[static_cast<size_t>(i)]);
  std::vector<int> handle(static_cast<size_t>(n), -1);
  // The identifiers every learner gives the columns' nodes.
  std::vector<std::string> ids = VRK_learnedNodeIds(data);
  for (int i = 0; i < n; i++) {
    int h = net.AddNode(type, ids[static_cast<size_t>(i)].c_str());
    // A network that held nodes before: a taken identifier gives the node
    // a generated one; its name keeps the variable's text.
    if (h < 0) h = net.AddNode(type, nullptr);
    if (h < 0) continue;
    handle[i] = h;
    net.GetNode(h)->Header().SetName(data.GetVariableId(i).c_str());
    // Fewer than two outcomes (a column of one state or one code) leave the
    // definition's two default outcomes.
    if (outcomes[static_cast<size_t>(i)].GetSize() > 1)
      net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(outcomes[static_cast<size_t>(i)]);
  }
  // The arcs in the order of their pairs (the lower variable, then the
  // higher), which fixes the order of every node's parents, read row by
  // row: the DAG holds arcs only, one way each.
  std::vector<std::pair<int, int>> arcs;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      if (j != i && dag.marks_[static_cast<size_t>(i)][static_cast<size_t>(j)] == Directed) arcs.push_back({i, j});
  std::sort(arcs.begin(), arcs.end(), [](const std::pair<int, int>& x, const std::pair<int, int>& y) {
    return std::make_pair(std::min(x.first, x.second), std::max(x.first, x.second)) <
           std::make_pair(std::min(y.first, y.second), std::max(y.first, y.second));
  });
  for (const auto& arc : arcs) {
    int from = handle[static_cast<size_t>(arc.first)], to = handle[static_cast<size_t>(arc.second)];
    if (from < 0 || to < 0) continue;
    // A refused arc (its child's table needs more memory than there is)
    // fails the whole: the network would not show the pattern.
    if (net.AddArc(from, to, 0) != 0) return false;
  }
  if (!isDag) *this = std::move(oriented);
  return true;
}

void VRK_pattern::Print() const {
  std::printf("None: %d\n", None);
  std::printf("Undirected: %d\n", Undirected);
  std::printf("Directed: %d\n", Directed);
  for (const auto& row : marks_) {
    for (size_t j = 0; j < row.size(); j++) std::printf(j == 0 ? "%d" : " %d", row[j]);
    std::printf("\n");
  }
}

