// VRK_pattern: the result of constraint-based structure learning, a square
// matrix of edge marks over the variables of a data set (variable k is column
// k). Mark (i, j): 0 none, 1 undirected, 2 an arc from i into j. The pairs
// 1/1 (undirected edge), 2/0 (arc) and 2/2 (two-way arc, left where two
// colliders claim one edge) are what the learners produce. Any other pair,
// a lone 1 or a 1 against a 2, stands for no edge: orientation drops it.
//
// Turning a pattern into a network first orients it into a DAG: every arc is
// kept, undirected edges are oriented without new colliders or cycles where a
// consistent extension exists, and by a layer order where it does not.
//
// Cost: the cycle and DAG tests, the orientation and MakeNetwork read the
// square of marks a few times, row by row, and otherwise work on lists of
// the edges (pattern_arcs.h): about n^2 + E for n variables and E edges
// (the consistent extension also asks, for each variable, whether its
// undirected neighbours are joined to its other neighbours). Only
// HasDirectedPath walks the square, once per query.
#ifndef TARSK_LEARNING_STRUCTURE_PATTERN_H
#define TARSK_LEARNING_STRUCTURE_PATTERN_H

#include <set>
#include <vector>

class VRK_dataset;
class VRK_network;

class VRK_pattern {
 public:
  enum Mark { None = 0, Undirected = 1, Directed = 2 };

  int GetSize() const { return static_cast<int>(marks_.size()); }
  // Marks inside both the old and the new square stay; new ones are None.
  void SetSize(int n);
  // Indices are not checked here.
  int GetEdge(int from, int to) const { return marks_[from][to]; }
  void SetEdge(int from, int to, int mark) { marks_[from][to] = mark; }

  // Follows only marks (r, i) = 2 whose opposite is not 2.
  bool HasDirectedPath(int from, int to) const;
  bool HasCycle() const;
  bool IsDAG() const;
  bool HasParent(int v) const;
  bool HasChild(int v) const;
  void GetParents(int v, std::vector<int>& out) const;
  void GetChildren(int v, std::vector<int>& out) const;
  void GetAdjacent(int v, std::vector<int>& out) const;
  bool Adjacent(int a, int b) const { return marks_[a][b] != 0 || marks_[b][a] != 0; }
  // The first pair a < b whose marks are none of 0/0, 1/1, 2/0, 0/2 and
  // 2/2 (a lone 1, or 1 against 2); false when there is none.
  bool FindLoneMark(int& a, int& b) const;

  // Arcs of the network, node handles as indices; sized by node slots so
  // that every handle of a network with free slots has its row.
  void Set(const VRK_network& net);
  // Orients the pattern into a DAG in place; false (pattern unchanged) when
  // its arcs hold a directed cycle.
  bool ToDAG();
  // One node per variable (named after the data set's first n variables) and
  // one arc per directed mark of the oriented pattern; false, adding nothing,
  // when the pattern cannot be oriented or the data set has other than n
  // variables.
  bool MakeNetwork(const VRK_dataset& data, VRK_network& net);
  void Print() const;

 private:
  std::vector<std::vector<int>> marks_;
};

void OrientEdge(int a, int b, VRK_pattern& g);
bool ExtendToDag(const VRK_pattern& g, VRK_pattern& out);
// Layer k holds the variables whose longest chain of arcs (marks 2) from a
// variable without one into it has k arcs.
void ComputeLayers(const VRK_pattern& g, std::vector<std::set<int>>& layers);
// 0 with out a DAG; -11 when the arcs of p hold a directed cycle.
int OrientPatternToDag(const VRK_pattern& p, VRK_pattern& out);

#endif
