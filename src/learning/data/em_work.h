// VRK_emWork: what batch and online EM share for one call. The caller's
// network gets its uniform or random start (undone by RestoreCaller when
// learning fails); a private working copy, with its noisy-MAX nodes
// decomposed into CPT nodes, carries each record's evidence; count tables
// collect the expected counts that the maximization turns into tables; the
// learned tables reach the caller's network only through CopyBack.
//
// EM learns only from records that are possible under the tables it learns
// with: a record's counts are expected values given its evidence, which do
// not exist when that evidence has probability 0. Such a record is refused
// (RefuseImpossibleRecord) and the caller's network gets its tables back.
// Under a random or uniform start every learned table is positive, and the
// maximization keeps a possible record possible (an entry becomes 0 only
// where no record put weight; a column no record reaches keeps its start),
// so only tables EM keeps (the fixed nodes') or takes as they are (neither
// start chosen) can rule a record out.
//
// A dynamic network (one with plate nodes) is unrolled for every record into
// an inference network of as many slices as the record needs; the expected
// counts of every slice copy of a plate node go to the node's table of the
// temporal order that the copy uses, so that each order's table learns from
// every slice in which it holds.
#ifndef TARSK_LEARNING_DATA_EM_WORK_H
#define TARSK_LEARNING_DATA_EM_WORK_H

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/matrix.h"
#include "inference/expected_counts.h"
#include "learning/data/em_tree.h"
#include "network/network.h"

class VRK_dataset;
class VRK_node;
class VRK_noisyMAX;
struct VRK_dataMatch;
struct VRK_em;

// Columns (parent configurations) of a table of the node whose
// distribution stays as it started, by the node's VRK_NOLEARN property:
// none when absent, all for "ALL", otherwise the numbers listed (separated
// by blanks, commas or semicolons; only the first 1023 characters count).
void VRK_noLearnColumns(const VRK_node* node, int columns, std::vector<bool>& fixed);

class VRK_emWork {
 public:
  VRK_emWork(const VRK_em& options, VRK_network& caller, const std::vector<int>& fixed);
  ~VRK_emWork();
  VRK_emWork(const VRK_emWork&) = delete;
  VRK_emWork& operator=(const VRK_emWork&) = delete;

  // Nodes (handles of the caller's network) that keep their tables: the
  // caller's network gets them back once its start is copied, and the
  // learned ones are not copied back. Set before Prepare.
  void KeepTables(const std::vector<int>& handles);
  // The refusals of dynamic structures that cannot be learned (batch EM's
  // or, when `online`, online EM's), checked before anything changes;
  // then the start of the caller's network and the working copy.
  int Prepare(bool online);
  // Puts back the caller's parameters of before the call (also done by the
  // destructor when learning ends by an exception).
  void RestoreCaller();
  // The learned tables copied back stay: the destructor leaves them.
  void KeepLearned() { restoreOnExit_ = false; }

  VRK_network& Copy() { return *copy_; }
  bool Dynamic() const { return dynamic_; }
  // The network that a record's inference runs on: the working copy, or
  // for a dynamic network the copy unrolled by Unroll.
  VRK_network& Inference() { return dynamic_ ? *inference_ : *copy_; }
  // The record's values as evidence of the working copy (missing ones
  // skipped). In a dynamic network a value of slice k of a plate node is
  // the node's evidence in that slice; the copy starts the record with one
  // slice when `oneSlice`, and grows to the slices the values reach. A
  // value that relevance reasoning refuses is set again without it: only
  // the record's probability says whether it is possible. 0, or the code of
  // the first value the copy refuses all the same, which `refused` then
  // names; the setter logged why.
  int SetRecordEvidence(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches, int record,
                        bool oneSlice, std::string* refused = nullptr);
  // Refuses a record whose evidence has probability 0 under the tables of
  // `pass` (1: the tables EM starts from; 0: online EM, the tables learned
  // from the records before it): -43, naming the record and what rules it
  // out; `refused` names a value the copy refused, when that was how.
  int RefuseImpossibleRecord(const VRK_dataset& data, int record, int pass, const std::string& refused = "");
  // Dynamic networks: unrolls the working copy with its evidence into the
  // inference network and maps every slice copy of a plate node to the
  // count table of the temporal order it uses: the largest order not above
  // the slice, or 0 when none is. 0 or the unrolling's status.
  int Unroll();
  // Dynamic networks, batch EM: the record counted on a tree compiled once
  // for its number of slices (over the copy unrolled without evidence,
  // its tables loaded again once per pass), as Count of VRK_emTree. False,
  // with nothing added, when no such tree fits `maxEntries` or the record
  // is impossible or holds a value that is no outcome: the record then
  // takes the record-by-record road.
  bool CountOnSliceTree(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches, int record,
                        bool oneSlice, double weight, double& logProbability, size_t maxEntries);
  // The slice trees load the maximized tables before they count again.
  void NewPass();
  // The expectation step on the inference network; the probability of the
  // record's evidence into *probability when asked (-1 when unknown). The
  // counts of a record that stands for `weight` equal records are added
  // that many times.
  int CountRecord(double* probability = nullptr, double weight = 1.0);
  // The count table of a handle of the working copy and a temporal order
  // (null for none).
  const VRK_matrix* Counts(int handle, int order) const;
  // The order-0 count table of every handle of the working copy (null for
  // none), for the tree compiled over an ordinary network.
  std::vector<VRK_matrix*> CountTables() const;
  // Batch maximization: start x ess + counts, normalized per column.
  void Maximize(double ess) { Update(true, ess, 1.0); }
  // Online step: (1 - eta) x current + eta x counts, normalized per column.
  void StepOnline(double eta) { Update(false, 1.0 - eta, eta); }
  // Recomposes the noisy-MAX nodes (on a scratch copy when `keepCopy`, so
  // that learning can go on) and writes the learned tables into the
  // caller's network.
  void CopyBack(bool keepCopy);

 private:
  // The tables of one node and one temporal order (0: its own table).
  struct OrderTables {
    std::unique_ptr<VRK_matrix> start;   // learnable CPT tables only
    std::unique_ptr<VRK_matrix> counts;
  };
  struct SavedTable {
    int handle;
    int order;
    VRK_matrix table;
  };

  bool IsLearnable(int handle) const;
  bool IsKept(int handle) const;
  // Puts back the saved tables of the kept nodes (all when `all`).
  void PutBackSaved(bool all);
  int SetRecordValues(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches, int record,
                      std::string* refused);
  // The nodes a noisy-MAX decomposition added to the working copy are
  // learned as the decomposed node is: a fixed node's helpers keep the
  // tables its definition gave them.
  void MarkHelpers();
  // The learned rows of each parent laid out in the strength orders of the
  // caller's node, where both hold the parent's outcomes with the same
  // distinguished one.
  static void InCallersOrders(VRK_noisyMAX& learned, const VRK_noisyMAX& caller);
  int CheckDynamicStructure(bool online) const;
  void SaveCallerTables(const VRK_intArray& handles);
  void MakeTables();
  // Every learnable table becomes keep x (start or current) + gain x counts,
  // normalized per column; the counts start again from 0.
  void Update(bool fromStart, double keep, double gain);
  void NormalizeInto(int handle, int order, VRK_matrix& table);
  void CopyBackFrom(VRK_network& source);
  // The count table list entry for the slice copy `unrolled` (a handle of
  // `net`) of plate node `handle` in slice `slice`.
  int SliceElement(VRK_network& net, int handle, int slice, int unrolled);
  // Adds the counts of the slice copies that lack their node's anchor
  // parents to the rows of the node's own table that those copies use
  // (each anchor at its first outcome, as removing its arc left them).
  void FoldAnchorFreeCounts();
  // Slots of every handle of a copy unrolled into `net` with `map`.
  void MapSlices(VRK_network& net, const std::vector<int>& map, int slices, std::vector<VRK_countTableRef>& slots);
  // The copy without evidence unrolled into `net` with that many slices.
  int UnrollBare(int slices, VRK_network& net, std::vector<int>& map);

  // A compiled tree for records of one number of slices.
  struct SliceTree {
    VRK_network net;
    std::vector<int> map;
    VRK_emTree tree;
    bool usable = false;
    bool loaded = false;
    std::vector<VRK_matrix*> counts;  // per handle of net
    std::vector<int> evidence;
  };
  SliceTree* TreeFor(int slices, size_t maxEntries);

  const VRK_em& options_;
  VRK_network& caller_;
  // Set once the caller's tables are saved, cleared when the learned tables
  // or the saved ones are back: a call left by an exception (memory ran
  // out) puts the caller's tables back on destruction.
  bool restoreOnExit_ = false;
  const std::vector<int> fixed_;  // a copy: callers may pass a temporary
  // Per handle of the caller's network, then (once decomposed) of the
  // working copy.
  std::vector<bool> learnable_;
  // Per handle of the caller's network, whether it keeps its table.
  std::vector<char> kept_;
  std::vector<SavedTable> saved_;
  bool dynamic_ = false;
  std::unique_ptr<VRK_network> copy_;
  std::unique_ptr<VRK_network> inference_;  // dynamic networks: the unrolled copy
  std::vector<int> nodeMap_;
  std::vector<int> decomposed_;
  // Per handle of the copy, indexed by temporal order (empty where the node
  // has no such table); countRefs_ lists the count tables the same way,
  // followed by the table that takes the counts of slice copies whose
  // table the node does not hold as it is (see SliceElement).
  std::vector<std::vector<OrderTables>> tables_;
  std::vector<std::unique_ptr<VRK_matrix>> discard_;
  // Per handle: the dimensions of its own table that belong to anchor
  // parents, when its entry of discard_ holds the counts of copies without
  // them (empty: those counts fit no table and are dropped).
  std::vector<std::vector<int>> anchorDims_;
  std::vector<std::vector<VRK_matrix*>> countRefs_;
  // Counts of one record that stands for several, before they are weighed.
  std::vector<std::unique_ptr<VRK_matrix>> scratch_;
  std::vector<std::vector<VRK_matrix*>> scratchRefs_;
  std::vector<VRK_countTableRef> slots_;
  std::map<int, std::unique_ptr<SliceTree>> sliceTrees_;
};

#endif
