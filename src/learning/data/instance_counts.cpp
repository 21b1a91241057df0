/*
 * Counts, for each node and each configuration of its parents, the data records that fall there,
 * and later tells whether those counts still belong to a given network. Init sizes the lists and
 * takes a snapshot of the families; SetUniform and Calculate both start from it and then fill in
 * values, and CheckFits compares the snapshot with a network. The flag made ties them together:
 * CheckFits refuses until a fill has run to its end. Calculate tests the matching before Init,
 * then for each record gathers one value per node, updating beliefs in a working copy only when a
 * value is absent, and raises one count per node.
 */
#include "learning/data/instance_counts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/matched_cell.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The outcome count of the node's table (its last dimension); 0 without one.
int TableOutcomes(const VRK_node* node) {
  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  if (table == nullptr || table->GetNumberOfDimensions() < 1) return 0;
  return table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
}

// The index of the largest item of the node's beliefs, the first of equal
// maxima; 0 without beliefs.
int MostProbableOutcome(const VRK_node* node) {
  const VRK_matrix* beliefs = node->GetValue()->GetMatrix();
  int best = 0;
  if (beliefs == nullptr) return best;
  for (int j = 1; j < beliefs->GetSize(); j++)
    if (beliefs->GetItem(j) > beliefs->GetItem(best)) best = j;
  return best;
}

}  // namespace

namespace {

// Hands the status back, so that a refusal is a single return statement at the caller, with or
// without a text wanted.
int Refuse(std::string* why, int status, const std::string& text) {
  if (why != nullptr) *why = text;
  return status;
}

}  // namespace

// A handle without a node gives the default family, whose identity 0 is what Difference takes for
// an empty slot.
VRK_instanceCounts::Family VRK_instanceCounts::FamilyOf(const VRK_network& network, int handle) {
  Family family;
  const VRK_node* node = network.GetNode(handle);
  if (node == nullptr) return family;
  family.identity = node->GetIdentity();
  family.id = node->GetId() != nullptr ? node->GetId() : "";
  family.type = node->GetType();
  family.outcomes = node->GetDefinition()->GetNumberOfOutcomes();
  const VRK_intArray& parents = node->Parents();
  for (int i = 0; i < parents.GetSize(); i++) {
    const VRK_node* parent = network.GetNode(parents[i]);
    // A parent that cannot be found is entered as 0 rather than skipped, so both lists keep one
    // entry per parent, in parent order.
    family.parents.push_back(parent != nullptr ? parent->GetIdentity() : 0);
    family.parentOutcomes.push_back(parent != nullptr ? parent->GetDefinition()->GetNumberOfOutcomes() : 0);
  }
  return family;
}

// Equal identities are compared by content, different ones by which side is empty. The id serves
// only for messages when the identities agree, so a node that was merely renamed still fits its
// counts.
std::string VRK_instanceCounts::Difference(const Family& counted, const Family& now) {
  if (counted.identity == now.identity) {
    if (now.identity == 0) return std::string();
    if (now.type != counted.type) return "node '" + now.id + "' has changed its type";
    if (now.outcomes != counted.outcomes)
      return "node '" + now.id + "' has " + std::to_string(now.outcomes) + " outcomes, not the " +
             std::to_string(counted.outcomes) + " counted";
    // The order of the parents matters as well: the same parents in another order number the
    // configurations differently, and the old counts would be read for the wrong ones.
    if (now.parents != counted.parents || now.parentOutcomes != counted.parentOutcomes)
      return "the parents of node '" + now.id + "' or their outcomes have changed";
    return std::string();
  }
  if (counted.identity == 0) return "node '" + now.id + "' was not counted";
  if (now.identity == 0) return "node '" + counted.id + "' is no longer in the network";
  if (now.id == counted.id) return "node '" + now.id + "' is not the node of that name that was counted";
  return "node '" + now.id + "' stands where node '" + counted.id + "' was counted";
}

int VRK_instanceCounts::CheckFits(const VRK_network& network, std::string& why) const {
  // A Calculate that stopped at a record leaves lists that GetCount still reads, but made is false
  // then and they are refused here.
  if (!made) {
    why = "The instance counts hold no counts: set them for the network first";
    return -2;
  }
  int last = network.GetLastNode();
  // The range covers the counted handles and the present ones, so nodes added or removed at the
  // end are noticed. With 3 families and a last handle of 4, end is 5, and handles 3 and 4 are
  // compared with the empty family.
  size_t end = std::max(families.size(), static_cast<size_t>(last >= 0 ? last + 1 : 0));
  Family none;
  for (size_t h = 0; h < end; h++) {
    const Family& counted = h < families.size() ? families[h] : none;
    std::string difference = Difference(counted, FamilyOf(network, static_cast<int>(h)));
    if (difference.empty()) continue;
    why = "The instance counts were made for another network or an earlier state of this one: " + difference +
          "; count them again for the network";
    return -2;
  }
  return 0;
}

int VRK_instanceCounts::Init(const VRK_network& network, std::string* why) {
  counts.clear();
  families.clear();
  made = false;
  // A network without nodes has no lists.
  int last = network.GetLastNode();
  // Sized by the last handle, not by the number of nodes, so that a handle indexes its list
  // directly; a last handle of 4 gives 5 lists, and handles without a node keep empty ones.
  counts.resize(static_cast<size_t>(last >= 0 ? last + 1 : 0));
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    int type = node->GetType();
    if (type != VRK_nodeDef::kCpt && type != VRK_nodeDef::kTruthTable) {
      counts.clear();
      families.clear();
      return Refuse(why, -51,
                    std::string("Node '") + node->GetId() + "' has no probability table to count for (" +
                        node->GetDefinition()->GetTypeName() + "); instance counts take CPT and truth-table nodes only");
    }
    int c = TableOutcomes(node);
    int size = node->GetDefinition()->GetExpandedDefinition()->GetSize();
    // One count per configuration: a table of 12 entries for 3 outcomes has 12 / 3 = 4 of them.
    // Without outcomes the list stays empty and nothing is divided by zero.
    counts[static_cast<size_t>(h)].assign(static_cast<size_t>(c > 0 ? size / c : 0), 0);
  }
  // The snapshot is taken only after every node has passed the type test, and has the same length
  // as counts.
  families.resize(counts.size());
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
    families[static_cast<size_t>(h)] = FamilyOf(network, h);
  made = true;
  return 0;
}

int VRK_instanceCounts::SetUniform(const VRK_network& network, int value, std::string* why) {
  int status = Init(network, why);
  if (status != 0) return status;
  for (std::vector<int>& list : counts) list.assign(list.size(), value);
  return 0;
}

// Touches neither the families nor made, so counts that CheckFits refuses are still refused
// afterwards.
int VRK_instanceCounts::SetUniformForNode(int handle, int value) {
  if (handle < 0 || handle >= static_cast<int>(counts.size()) || counts[static_cast<size_t>(handle)].empty())
    return -2;
  std::vector<int>& list = counts[static_cast<size_t>(handle)];
  list.assign(list.size(), value);
  return 0;
}

// A result of 0 can mean an index outside the lists as well as a configuration that no record
// reached.
int VRK_instanceCounts::GetCount(int handle, int configuration) const {
  if (handle < 0 || handle >= static_cast<int>(counts.size())) return 0;
  const std::vector<int>& list = counts[static_cast<size_t>(handle)];
  return configuration >= 0 && configuration < static_cast<int>(list.size())
             ? list[static_cast<size_t>(configuration)]
             : 0;
}

int VRK_instanceCounts::Calculate(const VRK_network& network, const VRK_dataset& data,
                                  const std::vector<VRK_dataMatch>& matching, std::string* why) {
  // The cells below are read without checks. A matching refused here
  // leaves the counts made before as they were.
  std::string bad = VRK_badMatchText(data, network, matching);
  if (!bad.empty()) {
    bad[0] = 'E';
    return Refuse(why, -2, bad.c_str());
  }
  for (const VRK_dataMatch& m : matching) {
    std::string reason;
    if (!VRK_matchStillFits(data, network, m, &reason)) return Refuse(why, -2, reason);
  }
  int status = Init(network, why);
  if (status != 0) return status;
  // A count that stops at a refused record (or runs out of memory) keeps
  // what it counted, but such counts stand behind nothing: they are not read
  // for confidence intervals. They count as made once every record is in.
  made = false;
  // Turns the matching into a lookup by node handle; -1 marks a node without a column.
  std::vector<int> column(counts.size(), -1);
  for (const VRK_dataMatch& m : matching) column[static_cast<size_t>(m.node)] = m.column;
  // The shortcut of a fully observed record needs a column for every node,
  // not merely as many matches as nodes (a node matched twice would leave
  // another one without a value).
  bool allMatched = true;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
    if (column[static_cast<size_t>(h)] < 0) allMatched = false;

  VRK_network work(network, 0);
  work.SetRelevanceOn(false);
  std::vector<int> value(counts.size(), -1);
  std::vector<int> coords;
  for (int r = 0; r < data.GetNumberOfRecords(); r++) {
    // Messages name the record as the data set's accessors do.
    auto record = [&] { return std::to_string(data.StoredRecord(r)); };
    // The present values; every one must be an outcome of its node, as
    // evidence would demand.
    bool complete = allMatched;
    std::fill(value.begin(), value.end(), -1);
    for (const VRK_dataMatch& m : matching) {
      int v;
      if (!VRK_matchedOutcome(data, m.column, r, &v)) {
        complete = false;
        continue;
      }
      // This also guards complete records, which never pass through SetEvidence: their values go
      // straight into the table coordinates below. A continuous cell of 2.5 arrives as -1 and is
      // refused here.
      if (v < 0 || v >= TableOutcomes(work.GetNode(m.node)))
        return Refuse(why, -2,
                      "Value " + std::to_string(v) + " in record " + record() + " of column '" +
                          data.GetVariableId(m.column) + "' is not an outcome of node '" +
                          work.GetNode(m.node)->GetId() + "'");
    }
    // A record with a value for every node needs no beliefs, so the costly update is left out.
    if (!complete) {
      // The working copy is shared by all records; without this, evidence from an earlier
      // incomplete record would still shape the beliefs of this one.
      work.ClearAllEvidence();
      work.ClearAllTargets();
      for (const VRK_dataMatch& m : matching) {
        int v;
        if (!VRK_matchedOutcome(data, m.column, r, &v)) continue;
        status = work.GetNode(m.node)->GetValue()->SetEvidence(v);
        if (status != 0)
          return Refuse(why, status,
                        "Record " + record() + ": the value of node '" + work.GetNode(m.node)->GetId() +
                            "' is refused as evidence");
      }
      status = work.UpdateBeliefs();
      if (status != 0)
        return Refuse(why, status,
                      "Record " + record() + ": the most probable values of its missing cells cannot " +
                          "be found (belief updating failed" +
                          (work.GetLogger()->GetNumberOfErrors() > 0
                               ? std::string(": ") + work.GetLogger()->GetLastErrorMessage()
                               : std::string()) +
                          ")");
    }
    // All values are gathered before any count is raised, because a node's parents may have higher
    // handles than the node itself.
    for (int h = work.GetFirstNode(); h >= 0; h = work.GetNextNode(h)) {
      int col = column[static_cast<size_t>(h)], v;
      if (col >= 0 && VRK_matchedOutcome(data, col, r, &v))
        value[static_cast<size_t>(h)] = v;
      else
        value[static_cast<size_t>(h)] = MostProbableOutcome(work.GetNode(h));
    }
    for (int h = work.GetFirstNode(); h >= 0; h = work.GetNextNode(h)) {
      const VRK_node* node = work.GetNode(h);
      std::vector<int>& list = counts[static_cast<size_t>(h)];
      const VRK_intArray& parents = node->Parents();
      // Without parents there is one configuration, which every record falls into whatever its
      // values.
      if (parents.GetSize() == 0) {
        list[0]++;
        continue;
      }
      // The extra last coordinate is the node's own outcome and stays 0, so the coordinates point
      // at the first entry of the configuration. The node's own value plays no part in its count.
      coords.assign(static_cast<size_t>(parents.GetSize() + 1), 0);
      for (int i = 0; i < parents.GetSize(); i++) coords[static_cast<size_t>(i)] = value[static_cast<size_t>(parents[i])];
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      // Dividing the index of that first entry by the outcome count gives the configuration: with
      // 4 outcomes, configuration 5 starts at entry 20, and 20 / 4 = 5.
      list[static_cast<size_t>(table->CoordinatesToIndexRaw(coords.data()) / TableOutcomes(node))]++;
    }
  }
  made = true;
  return 0;
}
