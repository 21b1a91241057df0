// The learned pattern, its graph queries and its orientation into a DAG.
#include "learning/structure/pattern.h"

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

bool VRK_pattern::HasCycle() const {
  int n = GetSize();
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      if (i != j && HasDirectedPath(i, j) && HasDirectedPath(j, i)) return true;
  return false;
}

bool VRK_pattern::IsDAG() const {
  int n = GetSize();
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++) {
      if (marks_[i][j] == Undirected || marks_[j][i] == Undirected) return false;
      if (marks_[i][j] == Directed && marks_[j][i] == Directed) return false;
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
  if (data.GetNumberOfVariables() < n) return false;
  // Oriented aside: the pattern takes the DAG only when the network stands.
  VRK_pattern dag = *this;
  if (!dag.IsDAG() && !dag.ToDAG()) return false;
  if (n == 0) {
    *this = std::move(dag);
    return true;
  }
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
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++) {
      if (handle[i] < 0 || handle[j] < 0) continue;
      // A refused arc (its child's table needs more memory than there is)
      // fails the whole: the network would not show the pattern.
      if (dag.marks_[i][j] == Directed) {
        if (net.AddArc(handle[i], handle[j], 0) != 0) return false;
      } else if (dag.marks_[j][i] == Directed) {
        if (net.AddArc(handle[j], handle[i], 0) != 0) return false;
      }
    }
  *this = std::move(dag);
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

void OrientEdge(int a, int b, VRK_pattern& g) {
  g.SetEdge(a, b, VRK_pattern::Directed);
  g.SetEdge(b, a, VRK_pattern::None);
}

bool ExtendToDag(const VRK_pattern& g, VRK_pattern& out) {
  out = g;
  int n = g.GetSize();
  std::vector<char> inR(static_cast<size_t>(n), 1);
  int remaining = n;
  auto adjacent = [&](int a, int b) { return g.GetEdge(a, b) != 0 || g.GetEdge(b, a) != 0; };
  while (remaining > 0) {
    int chosen = -1;
    for (int x = 0; x < n && chosen < 0; x++) {
      if (!inR[x]) continue;
      bool ok = true;
      for (int y = 0; y < n && ok; y++)
        if (inR[y] && g.GetEdge(x, y) == VRK_pattern::Directed) ok = false;
      for (int y = 0; y < n && ok; y++) {
        if (!inR[y] || y == x || g.GetEdge(x, y) != VRK_pattern::Undirected) continue;
        for (int z = 0; z < n && ok; z++)
          if (inR[z] && z != x && z != y && adjacent(x, z) && !adjacent(y, z)) ok = false;
      }
      if (ok) chosen = x;
    }
    if (chosen < 0) return false;
    for (int j = 0; j < n; j++)
      if (out.GetEdge(j, chosen) == VRK_pattern::Undirected) OrientEdge(j, chosen, out);
    inR[chosen] = 0;
    remaining--;
  }
  return true;
}

void ComputeLayers(const VRK_pattern& g, std::vector<std::set<int>>& layers) {
  int n = g.GetSize();
  layers.clear();
  std::set<int> R;
  for (int i = 0; i < n; i++) R.insert(i);
  while (!R.empty()) {
    for (int i = 0; i < n; i++) {
      if (R.count(i) == 0) continue;
      size_t w = 0;
      for (size_t f = 0; f < layers.size(); f++) {
        for (auto it = layers[f].begin(); it != layers[f].end();) {
          if (g.GetEdge(i, *it) == VRK_pattern::Directed) {
            R.insert(*it);
            it = layers[f].erase(it);
          } else {
            ++it;
          }
        }
        for (int r : layers[f])
          if (g.GetEdge(r, i) == VRK_pattern::Directed) {
            w = f + 1;
            break;
          }
      }
      if (w == layers.size()) layers.emplace_back();
      layers[w].insert(i);
      R.erase(i);
    }
  }
}

int OrientPatternToDag(const VRK_pattern& p, VRK_pattern& out) {
  if (p.IsDAG()) {
    out = p;
    return 0;
  }
  int n = p.GetSize();
  out = VRK_pattern();
  out.SetSize(n);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      if (i == j) continue;
      if (p.GetEdge(i, j) == 2 && p.GetEdge(j, i) == 0)
        out.SetEdge(i, j, 2);
      else if (p.GetEdge(i, j) == 1 && p.GetEdge(j, i) == 1)
        out.SetEdge(i, j, 1);
    }
  if (out.HasCycle()) return -11;
  VRK_pattern t;
  bool extended = ExtendToDag(out, t);
  out = t;
  std::vector<std::set<int>> layers;
  if (!extended) {
    ComputeLayers(out, layers);
    for (size_t h = 0; h < layers.size(); h++)
      for (size_t k = h + 1; k < layers.size(); k++)
        for (int a : layers[h])
          for (int b : layers[k])
            if (out.GetEdge(a, b) == 1) OrientEdge(a, b, out);
    for (const auto& layer : layers)
      for (int a : layer)
        for (int b : layer)
          if (a < b && out.GetEdge(a, b) == 1) OrientEdge(a, b, out);
  }
  ComputeLayers(out, layers);
  std::vector<int> position(static_cast<size_t>(n), 0);
  int next = 0;
  for (const auto& layer : layers)
    for (int v : layer) position[v] = next++;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      if (position[i] < position[j] && p.GetEdge(i, j) == 2 && p.GetEdge(j, i) == 2 && out.GetEdge(i, j) == 0 &&
          out.GetEdge(j, i) == 0)
        OrientEdge(i, j, out);
  return 0;
}
