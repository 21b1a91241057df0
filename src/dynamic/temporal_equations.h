// VRK_temporalEquations: the temporal equations of one plate equation node.
//
// Variables carry slice subscripts: x{t+1}, x{t-1}, x{2}. For an equation
// whose left side has offset k, a right-side reference with the same
// subscript variable and offset j has the lag k - j; lag >= 1 is a temporal
// arc of that order, lag 0 an ordinary arc. Equation 0 (the node's own
// equation) gives the initial conditions; equation i > 0 holds from its order
// on, the order being its largest lag (or its constant left offset).
#ifndef TARSK_DYNAMIC_TEMPORAL_EQUATIONS_H
#define TARSK_DYNAMIC_TEMPORAL_EQUATIONS_H

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "equations/node_equation.h"

class VRK_network;
class VRK_equation;
class VRK_equationPatcher;
class VRK_extFunctionContainer;

class VRK_temporalEquations {
 public:
  // Where validation failed: index -1 concerns the node as a whole.
  struct Failure {
    int index = -1;
    int position = -1;
    std::string message;
  };

  // Validates texts for the node of definition (see the class comment);
  // id, when given, stands for the node's identifier. On success result
  // holds every equation by order (order 0 included) and the parents of
  // every lag (lag 0 included); a single text succeeds with an empty result
  // (an ordinary equation). The message of a lag-0 reference the network
  // would refuse as an arc is left in failure without failing.
  static bool Parse(const VRK_network& network, const VRK_equation& definition,
                    const std::vector<std::string>& texts, const char* id,
                    VRK_temporalEquations& result, Failure& failure);

  // Adds the temporal parent p of lag k: as a term of the equation of order
  // k, or as the new equation node{w+k} = p{w}.
  void AddArc(const std::string& nodeId, int parent, const std::string& parentId, int lag);
  // What a parent's removal did to one equation: its text before, and after
  // (empty when the equation went).
  struct Rewrite {
    std::string before;
    std::string after;
  };
  // Removes the references of parent p of the given lag (0 ordinary arc, -1
  // any lag): each equation that has one gets as right side the sum of its
  // other references (0 when none is left for lag 0), and an equation of a
  // temporal arc without any other reference goes. The equations changed,
  // in order, are appended to rewrites when given.
  void RemoveParent(int parent, const std::string& parentId, int lag, std::vector<Rewrite>* rewrites = nullptr);
  // The same for one equation: true when it had such a reference. Then
  // *goes tells whether the equation is to go (a temporal arc's, without any
  // other reference), and rewrite, when given, receives the texts.
  static bool RemoveParentFrom(VRK_nodeEquation& equation, const std::string& parentId, int lag, bool* goes,
                               Rewrite* rewrite);

  const VRK_nodeEquation* FindForSlice(int slice, int* order = nullptr) const;
  void GetOrders(std::vector<int>& out) const;
  int GetMaxOrder() const;
  const std::set<int>* GetParents(int lag) const;
  bool HasArc(int parent, int lag) const;
  bool HasParent(int parent) const;
  // (parent, lag), lags ascending, parents ascending.
  void GetArcs(std::vector<std::pair<int, int>>& out) const;
  // (child, lag) for every lag whose parents hold parent.
  void GetArcsFrom(int parent, int child, std::vector<std::pair<int, int>>& out) const;
  void RenameVariable(const std::string& oldName, const std::string& newName);
  void ApplyPatcher(VRK_equationPatcher& patcher);
  std::string GetSubscriptVariable() const;
  bool IsDeterministic() const;
  bool empty() const { return equations.empty(); }

  std::map<int, VRK_nodeEquation> equations;
  std::map<int, std::set<int>> arcs;
};

#endif
