// VRK_sliceFindingSearch: the findings of outcomes an unrolled copy of a
// dynamic network holds, named after the dynamic network's nodes and slices,
// and the search for the few of them a refused finding needs to be refused.
// Both the update that meets impossible evidence and the finding refused as
// it is set name their cause through it, in the same words.
#ifndef TARSK_DYNAMIC_SLICE_FINDING_SEARCH_H
#define TARSK_DYNAMIC_SLICE_FINDING_SEARCH_H

#include <cstddef>
#include <string>
#include <vector>

class VRK_network;
class VRK_nodeVal;

// A finding of an outcome in the unrolled network: its copy and outcome,
// the dynamic network's node it copies and the slice (-1 outside the plate).
struct VRK_sliceFinding {
  int copy;
  int outcome;
  int node;
  int slice;
};

class VRK_sliceFindingSearch {
 public:
  // Beyond this many findings before the one refused, the search for the
  // few it needs (a pass per finding, each entering them all) is left out.
  static constexpr size_t kLargestSearch = 48;

  // `map` and `slices` as VRK_dbnImpl::Unroll gave them for `owner`; the
  // map holds at least one plate node. A network without plate nodes has
  // no slices to place (an empty map and 0 slices): Collect then finds
  // nothing, and its findings are the caller's to collect, each of slice -1
  // and its own copy.
  VRK_sliceFindingSearch(const VRK_network& owner, const std::vector<int>& map, int slices);

  // The findings `unrolled` holds as set (not implied, not interventions,
  // not an equation node's), in the order of time (the nodes before the
  // plate, each slice's copies, the terminal nodes) and, within one time,
  // of identifiers (network/id_order.h): one set of findings is searched
  // and named alike however the network came to be built or read.
  std::vector<VRK_sliceFinding> Collect(const VRK_network& unrolled) const;

  // Which of findings[0, last) the refusal of findings[last] (-26 when set
  // after them, relevance reasoning on in `probe`) needs: each left out in
  // turn, and kept out where the refusal stands without it. Empty when
  // more than kLargestSearch findings come before it. Clears the probe's
  // evidence.
  static std::vector<bool> Needed(VRK_network& probe, const std::vector<VRK_sliceFinding>& findings, size_t last);

  // Whether findings[last], set after those `use` lists (all when empty)
  // with only them, is refused -26. Clears the probe's evidence first.
  static bool Refused(VRK_network& probe, const std::vector<VRK_sliceFinding>& findings,
                      const std::vector<bool>& use, size_t last);

  // Sets the findings in order on the probe (its evidence cleared, the
  // propagation rules of relevance reasoning on) until one is refused, and
  // names it with those before it that its refusal needs, it last. Empty
  // when none is refused; `searched` false when more than kLargestSearch
  // came before it (only it is named then, and `before` tells how many).
  std::vector<std::string> NameRefused(VRK_network& probe, const std::vector<VRK_sliceFinding>& findings,
                                       bool& searched, size_t& before) const;

  // Whether the value holds a finding as set: not implied, not an
  // intervention, not an equation node's.
  static bool IsSetFinding(const VRK_nodeVal& value);

  // "'X' = 'a' in slice 2", "'T' = outcome 1" (an outcome without an
  // identifier, a node outside the plate).
  std::string Describe(const VRK_sliceFinding& finding) const;

  // "a", "a and b", "a, b and c".
  static std::string Join(const std::vector<std::string>& items);

 private:
  const VRK_network& owner_;
  const std::vector<int>& map_;
  int slices_;
};

#endif
