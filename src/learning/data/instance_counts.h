// VRK_instanceCounts: how many data records stand behind each conditional
// distribution of a network. For every node handle one list of counts, one
// per configuration of the node's parents in the column order of its table
// (configuration k covers table entries k * c .. k * c + c - 1 for c
// outcomes); empty lists for empty slots, one count for a node without
// parents. The object refers to no network: each fill rebuilds the lists from
// the network it is given, and remembers each node's family as it was then
// (the node's identity, type and outcome count, its parents' identities and
// outcome counts), so that counts are never read for a network they were not
// made for. The network's confidence intervals read them.
#ifndef TARSK_LEARNING_DATA_INSTANCE_COUNTS_H
#define TARSK_LEARNING_DATA_INSTANCE_COUNTS_H

#include <string>
#include <vector>

class VRK_network;
class VRK_dataset;
struct VRK_dataMatch;

class VRK_instanceCounts {
 public:
  // Rebuilds the lists for the network, all counts 0: 0, or -51 (and no lists
  // left) when a node is neither a CPT nor a truth table.
  // The reason of a refusal goes to *why when it is given.
  int Init(const VRK_network& network, std::string* why = nullptr);
  // Init, then every count set to the value.
  int SetUniform(const VRK_network& network, int value, std::string* why = nullptr);
  // Init, then one count per visible record of the data set for every node:
  // in the configuration its parents' recorded values select, a missing or
  // unmatched parent taking its most probable outcome given the record's
  // present values (found on a private copy of the network). 0, -51, -2 for
  // a matching that names a missing node or column or a value outside its
  // node's outcomes, or the code of a refused evidence or a failed update,
  // which ends the count at that record.
  int Calculate(const VRK_network& network, const VRK_dataset& data,
                const std::vector<VRK_dataMatch>& matching, std::string* why = nullptr);
  // Every count of the node set to the value; -2 for a handle without a
  // list.
  int SetUniformForNode(int handle, int value);

  // Whether the counts were made for the network as it is now: 0, or -2
  // with why naming the first node, in handle order, whose family differs
  // from the one counted (a node deleted, replaced, read anew or added, its
  // type, outcomes or parents changed), or saying that nothing was counted.
  int CheckFits(const VRK_network& network, std::string& why) const;

  // The count of one configuration; 0 outside the lists.
  int GetCount(int handle, int configuration) const;
  const std::vector<std::vector<int>>& GetCounts() const { return counts; }

 private:
  // A node's family as it was counted; identity 0 for an empty slot.
  struct Family {
    unsigned long long identity = 0;
    std::string id;
    int type = 0;
    int outcomes = 0;
    std::vector<unsigned long long> parents;
    std::vector<int> parentOutcomes;
  };
  static Family FamilyOf(const VRK_network& network, int handle);
  // What differs between the counted family and the node now at its handle;
  // empty when nothing does.
  static std::string Difference(const Family& counted, const Family& now);

  std::vector<std::vector<int>> counts;
  std::vector<Family> families;
  bool made = false;
};

#endif
