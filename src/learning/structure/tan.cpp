// The tree-augmented naive Bayes learner, its spanning tree and disjoint sets.
#include "learning/structure/tan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/logger.h"
#include "foundation/progress.h"
#include "foundation/rand_gen.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/structure/count_tree.h"
#include "learning/structure/learner_checks.h"
#include "learning/structure/record_table.h"
#include "learning/structure/time_limit.h"
#include "network/network.h"

namespace {
const char kPrefix[] = "TAN: ";

bool HeapLess(const VRK_mstEdge& x, const VRK_mstEdge& y) {
  if (x.weight != y.weight) return x.weight < y.weight;
  if (x.first != y.first) return x.first < y.first;
  return x.second < y.second;
}
}  // namespace

void VRK_unionFind::MakeSet(int element) { sets_.emplace(element, std::make_pair(0, element)); }

int VRK_unionFind::Find(int element) {
  int root = element;
  while (sets_[root].second != root) root = sets_[root].second;
  while (element != root) {
    int next = sets_[element].second;
    sets_[element].second = root;
    element = next;
  }
  return root;
}

void VRK_unionFind::Union(int a, int b) {
  int ra = Find(a), rb = Find(b);
  if (ra == rb) return;
  int rankA = sets_[ra].first, rankB = sets_[rb].first;
  if (rankA < rankB) {
    sets_[ra].second = rb;
  } else if (rankB < rankA) {
    sets_[rb].second = ra;
  } else {
    sets_[rb].second = ra;
    sets_[ra].first++;
  }
}

std::vector<VRK_mstEdge> VRK_mst_kruskal::SpanningTree(std::vector<VRK_mstEdge>& edges, bool minimum) {
  if (minimum)
    for (VRK_mstEdge& e : edges) e.weight = -e.weight;
  std::vector<VRK_mstEdge> heap = edges;
  std::make_heap(heap.begin(), heap.end(), HeapLess);
  VRK_unionFind sets;
  std::vector<VRK_mstEdge> result;
  // A tree over k nodes has k - 1 edges: once it has them, no edge left in
  // the heap can join two sets, and popping them would only cost time
  // (the edges of TAN are every pair of its variables, twice).
  // (Nodes numbered below 0 are not counted: the whole heap is popped.)
  int top = -1, bottom = 0;
  for (const VRK_mstEdge& e : edges) {
    top = std::max(top, std::max(e.first, e.second));
    bottom = std::min(bottom, std::min(e.first, e.second));
  }
  size_t nodes = 0;
  if (bottom >= 0) {
    std::vector<char> seen(static_cast<size_t>(top + 1), 0);
    for (const VRK_mstEdge& e : edges)
      for (int v : {e.first, e.second})
        if (!seen[static_cast<size_t>(v)]) {
          seen[static_cast<size_t>(v)] = 1;
          nodes++;
        }
  }
  while (!heap.empty() && (nodes == 0 || result.size() + 1 < nodes)) {
    std::pop_heap(heap.begin(), heap.end(), HeapLess);
    VRK_mstEdge e = heap.back();
    heap.pop_back();
    sets.MakeSet(e.first);
    sets.MakeSet(e.second);
    if (sets.Find(e.first) != sets.Find(e.second)) {
      if (minimum) e.weight = -e.weight;
      result.push_back(e);
      sets.Union(e.first, e.second);
    }
  }
  return result;
}

int VRK_tan::ReportDataError(VRK_network& net, const VRK_dataset& data, int variable, const char* message) {
  return ReportVariableError(net, data, variable, kPrefix, message);
}

int VRK_tan::CheckData(VRK_network& net, const VRK_dataset& data, int& classColumn) const {
  classColumn = data.FindVariable(classVariableId);
  if (classColumn < 0 && classVariableId.empty())
    return net.GetLogger()->Error(-30, "TAN: no class variable was named: name it (setClassVariableId)");
  if (classColumn < 0)
    return net.GetLogger()->Error(-30, ("TAN: class variable not found - " + classVariableId +
                                        " names no variable of the data set").c_str());
  return CheckCompleteDiscreteData(net, data, kPrefix);
}

namespace {

// The weight of the edge (x, y): N times the conditional mutual information
// of x and y given the class, in bits, its terms added in a fixed order
// (the value pairs of the class and x, the lower-indexed of the two varying
// slowest, and for each pair the values of y ascending), so that the edge
// (y, x) weighed from the same counts comes out as it always has. count(c,
// a, b) is the records with class c, x = a and y = b; nax[c X + a] and
// nby[c Y + b] the records with class c and x = a, y = b.
// logs[k] = ln k for every count k a table can hold (the records), read
// instead of computed four times per cell: the same numbers, bit for bit.
template <class Count>
double PairWeight(int x, int classColumn, int C, int X, int Y, const std::vector<int>& Nc,
                  const std::vector<int>& nax, const std::vector<int>& nby, const std::vector<double>& logs,
                  Count count) {
  const double invLn2 = 1.0 / std::log(2.0);
  bool classSlow = classColumn < x;
  int slowStates = classSlow ? C : X, fastStates = classSlow ? X : C;
  double w = 0;
  for (int s = 0; s < slowStates; s++)
    for (int f = 0; f < fastStates; f++) {
      int c = classSlow ? s : f;
      int a = classSlow ? f : s;
      int nac = nax[static_cast<size_t>(c * X + a)];
      if (nac == 0) continue;
      for (int b = 0; b < Y; b++) {
        int nabc = count(c, a, b);
        if (nabc <= 0) continue;
        int nbc = nby[static_cast<size_t>(c * Y + b)];
        w += nabc * invLn2 *
             (logs[static_cast<size_t>(nabc)] + logs[static_cast<size_t>(Nc[static_cast<size_t>(c)])] -
              (logs[static_cast<size_t>(nbc)] + logs[static_cast<size_t>(nac)]));
      }
    }
  return w;
}

}  // namespace

bool VRK_tan::ComputeWeights(const VRK_dataset& data, int classColumn, std::vector<VRK_mstEdge>& edges,
                             const VRK_timeLimit* limit, long long* weighed) const {
  // The tree gives the state counts and the class's counts; each pair's
  // whole table with the class is counted straight from the records, once
  // for both orders of the pair. (Through the tree, every pair would grow
  // it by a level of child tables as long as the variables are many, and
  // the weighing would cost about the cube of the variables.)
  VRK_countTree tree(&data);
  if (memoryLimit != 0) tree.SetMemoryLimit(memoryLimit);
  VRK_recordTable records(&data);
  int n = data.GetNumberOfVariables();
  int C = tree.GetStateCount(classColumn);
  std::vector<int> Nc(static_cast<size_t>(C));
  for (int c = 0; c < C; c++) Nc[c] = tree.GetCounts({{classColumn, c}});
  // Both orders of every pair of variables besides the class, i ascending
  // and then j ascending: the place of (i, j) in that list.
  int m = n - 1;
  auto rank = [classColumn](int v) { return v > classColumn ? v - 1 : v; };
  auto place = [&](int i, int j) {
    int ri = rank(i), rj = rank(j);
    return static_cast<size_t>(ri) * static_cast<size_t>(m - 1) + static_cast<size_t>(rj < ri ? rj : rj - 1);
  };
  edges.assign(m > 1 ? static_cast<size_t>(m) * static_cast<size_t>(m - 1) : 0, VRK_mstEdge{0, 0, 0});
  std::vector<int> table, nai, nbj;
  std::vector<double> logs(static_cast<size_t>(tree.GetNumberOfRecords()) + 1, 0.0);
  for (size_t k = 1; k < logs.size(); k++) logs[k] = std::log(double(k));
  long long pairs = 0;
  for (int i = 0; i < n; i++) {
    if (i == classColumn) continue;
    if (limit != nullptr && limit->Passed()) {
      if (weighed != nullptr) *weighed = pairs;
      return false;
    }
    int X = tree.GetStateCount(i);
    for (int j = i + 1; j < n; j++) {
      if (j == classColumn) continue;
      int Y = tree.GetStateCount(j);
      // table[b + Y (a + X c)]: class c, i = a, j = b.
      records.Count({j, i, classColumn}, {Y, X, C}, table);
      nai.assign(static_cast<size_t>(C * X), 0);
      nbj.assign(static_cast<size_t>(C * Y), 0);
      for (int c = 0; c < C; c++)
        for (int a = 0; a < X; a++)
          for (int b = 0; b < Y; b++) {
            int k = table[static_cast<size_t>(b + Y * (a + X * c))];
            nai[static_cast<size_t>(c * X + a)] += k;
            nbj[static_cast<size_t>(c * Y + b)] += k;
          }
      double wij = PairWeight(i, classColumn, C, X, Y, Nc, nai, nbj, logs,
                              [&](int c, int a, int b) { return table[static_cast<size_t>(b + Y * (a + X * c))]; });
      double wji = PairWeight(j, classColumn, C, Y, X, Nc, nbj, nai, logs,
                              [&](int c, int a, int b) { return table[static_cast<size_t>(a + Y * (b + X * c))]; });
      edges[place(i, j)] = {wij, i, j};
      edges[place(j, i)] = {wji, j, i};
      pairs++;
    }
  }
  if (weighed != nullptr) *weighed = pairs;
  return true;
}

int VRK_tan::BuildNetwork(std::vector<VRK_mstEdge> tree, const VRK_dataset& data, VRK_network& net,
                          int classColumn, int seed) {
  int n = data.GetNumberOfVariables();
  VRK_randGen generator(seed);
  int root;
  do {
    root = static_cast<int>(generator.UniformInt(static_cast<uint32_t>(n)));
  } while (root == classColumn);
  std::vector<char> visited(static_cast<size_t>(n), 0);
  visited[root] = 1;
  while (!tree.empty()) {
    bool found = false;
    for (size_t k = 0; k < tree.size() && !found; k++) {
      VRK_mstEdge e = tree[k];
      int status = 0;
      if (visited[e.first]) {
        status = AddLearnedArc(net, e.first, e.second, kPrefix);
        visited[e.second] = 1;
      } else if (visited[e.second]) {
        status = AddLearnedArc(net, e.second, e.first, kPrefix);
        visited[e.first] = 1;
      } else {
        continue;
      }
      if (status != 0) return status;
      tree.erase(tree.begin() + static_cast<long>(k));
      found = true;
    }
    if (!found) break;  // a forest: edges not reached from the root stay out
  }
  for (int i = 0; i < n; i++) {
    if (i == classColumn) continue;
    int status = AddLearnedArc(net, classColumn, i, kPrefix);
    if (status != 0) return status;
  }
  return 0;
}

int VRK_tan::Learn(const VRK_dataset& input, VRK_network& net, VRK_progress* progress, double* scoreOut) const {
  return LearnWithin(input, net, progress, scoreOut, VRK_timeLimit(maxSearchTime));
}

int VRK_tan::LearnWithin(const VRK_dataset& input, VRK_network& net, VRK_progress* progress, double* scoreOut,
                         const VRK_timeLimit& limit) const {
  std::string setting = kMaxSearchTimeRange.Refusal(maxSearchTime);
  if (!setting.empty()) return net.GetLogger()->Error(-4, (kPrefix + setting).c_str());
  int classColumn = -1;
  int status = CheckData(net, input, classColumn);
  if (status != 0) return status;
  // Node creation rewrites identifiers, state names and cells: a copy
  // keeps the caller's data set as it was.
  VRK_dataset data(input);
  data.CreateNetworkNodes(net);
  // TAN has no partial result to give: a passed limit refuses, saying
  // what the search had done when it looked at the clock.
  auto stop = [&](const std::string& done) {
    if (progress != nullptr && !progress->Tick(nullptr, -1)) {
      net.GetLogger()->Error(-99, "TAN: cancelled");
      return true;
    }
    if (!limit.Passed()) return false;
    net.GetLogger()->Error(-99, ("TAN: " + limit.RanOutText() + " (setMaxSearchTime), " + done +
                                 ": TAN returns no network when its time limit passes")
                                    .c_str());
    return true;
  };
  int n = data.GetNumberOfVariables();
  if (stop("when its nodes were made")) return -99;
  std::vector<VRK_mstEdge> edges;
  long long pairs = static_cast<long long>(n - 1) * (n - 2) / 2, weighed = 0;
  bool complete = true;
  try {
    complete = ComputeWeights(data, classColumn, edges, &limit, &weighed);
  } catch (const VRK_countTreeFull& full) {
    return ReportCountTreeFull(net, kPrefix, full);
  }
  std::string of = " pairs of its " + std::to_string(n - 1) + " variables besides the class";
  if (stop(complete ? "after weighing the " + std::to_string(pairs) + of
                    : "after weighing " + std::to_string(weighed) + " of the " + std::to_string(pairs) + of))
    return -99;
  VRK_mst_kruskal kruskal;
  std::vector<VRK_mstEdge> tree = kruskal.SpanningTree(edges, false);  // a maximum tree leaves the list as it is
  if (stop("after its spanning tree")) return -99;
  status = BuildNetwork(tree, data, net, classColumn, randSeed);
  if (status != 0) return status;
  if (stop("after its arcs were added")) return -99;
  std::vector<VRK_dataMatch> matches;
  std::string error;
  status = data.MatchNetwork(net, matches, error);
  if (status != 0) return net.GetLogger()->Error(status, error.c_str());
  status = net.EstimateParameters(data, matches, scoreOut, 0);
  if (status != 0) return status;
  net.LayoutAroundNode(classColumn);
  return 0;
}
