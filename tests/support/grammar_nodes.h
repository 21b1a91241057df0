// The nodes a grammar walk plans before it writes a network file: what each
// is, its outcomes and its parents, so that the tables it writes have the
// sizes the file's own parts give them (or, now and then, not).
#ifndef TARSK_TESTS_SUPPORT_GRAMMAR_NODES_H
#define TARSK_TESTS_SUPPORT_GRAMMAR_NODES_H

#include <string>
#include <vector>

namespace tarsk_test {

struct GrammarNode {
  std::string id;
  std::string kind;  // the format's word for the node's type or element
  std::vector<std::string> states;
  std::vector<int> parents;               // nodes planned before it
  std::vector<std::string> strayParents;  // names of no node before it
  std::string dynamic;                    // "", "plate", "anchor", "terminal" (formats that have them)
};

// The configurations of the node's parents, each parent counting the
// outcomes `outcomes` gives it, held to `cap` so that a table stays small.
inline int ParentConfigurations(const std::vector<GrammarNode>& nodes, const GrammarNode& node,
                                int (*outcomes)(const GrammarNode&), int cap = 4096) {
  long long product = 1;
  for (int p : node.parents) {
    product *= outcomes(nodes[static_cast<size_t>(p)]);
    if (product > cap) return cap;
  }
  return static_cast<int>(product);
}

}  // namespace tarsk_test

#endif
