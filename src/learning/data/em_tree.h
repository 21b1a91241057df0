// VRK_emTree: one junction tree over a whole discrete network, compiled once
// and used for every record of every EM pass. Only the tables change from
// pass to pass (Load), and only the evidence from record to record (Count),
// so a record costs a few sweeps over the clique tables instead of a
// relevance decomposition and a triangulation of its own.
//
// The counts and the probability of the evidence are those of the
// record-by-record junction trees; batch EM uses this tree whenever its
// tables fit the limit, and takes the record-by-record road otherwise and
// for the records this tree finds impossible.
#ifndef TARSK_LEARNING_DATA_EM_TREE_H
#define TARSK_LEARNING_DATA_EM_TREE_H

#include <cstddef>
#include <vector>

class VRK_matrix;
class VRK_network;

class VRK_emTree {
 public:
  // False when the tables would hold more than `maxEntries` doubles or a
  // node's table does not fit its family.
  bool Build(VRK_network& network, size_t maxEntries);
  // The clique tables from the nodes' current probability tables.
  void Load(VRK_network& network);
  // evidence[h]: the observed outcome of handle h, -1 when unobserved.
  // Adds weight x P(family configuration | evidence) to counts[h] (shaped
  // like node h's table) for every node, with the natural logarithm of the
  // probability of the evidence in logProbability. False, with nothing
  // added, when the evidence is impossible.
  bool Count(const std::vector<int>& evidence, const std::vector<VRK_matrix*>& counts, double weight,
             double& logProbability);

 private:
  struct Clique {
    static constexpr int kMostMembers = 64;
    std::vector<int> members;  // variable positions; the last varies fastest
    std::vector<int> strides;
    int size = 1;
    size_t offset = 0;  // into the table arrays
    int parent = -1;
    std::vector<int> toSeparator;   // per entry: the separator entry (with parent)
    std::vector<int> fromParent;    // per parent entry: the separator entry
    int separatorSize = 1;
    size_t separatorOffset = 0;
    int root = 0;
    size_t first = 0, count = 0;  // this record's entries in entries_
  };
  struct Family {
    int handle;
    int clique;
    std::vector<int> toFamily;  // per clique entry: the family table entry
  };

  int StateOf(const Clique& c, int member, int entry) const;

  std::vector<int> handleOf_;    // variable position -> handle
  std::vector<int> positionOf_;  // handle -> variable position (-1)
  std::vector<int> cards_;
  std::vector<Clique> cliques_;  // by elimination step; some merged away
  std::vector<int> order_;       // the cliques in use, children before parents
  std::vector<Family> families_;
  std::vector<double> initial_, work_, separators_, fresh_;
  std::vector<double> logScale_, sums_;  // per clique, for one record
  std::vector<int> entries_;  // per clique, the entries consistent with the record
};

#endif
