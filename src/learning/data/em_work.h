// VRK_emWork: what batch and online EM share for one call. The caller's
// network gets its uniform or random start (undone by RestoreCaller when
// learning fails); a private working copy, with its noisy-MAX nodes
// decomposed into CPT nodes, carries each record's evidence; count tables
// collect the expected counts that the maximization turns into tables; the
// learned tables reach the caller's network only through CopyBack.
#ifndef TARSK_LEARNING_DATA_EM_WORK_H
#define TARSK_LEARNING_DATA_EM_WORK_H

#include <memory>
#include <vector>

#include "foundation/matrix.h"
#include "inference/expected_counts.h"
#include "network/network.h"

class VRK_dataset;
struct VRK_dataMatch;
struct VRK_em;

class VRK_emWork {
 public:
  VRK_emWork(const VRK_em& options, VRK_network& caller, const std::vector<int>& fixed);
  ~VRK_emWork();
  VRK_emWork(const VRK_emWork&) = delete;
  VRK_emWork& operator=(const VRK_emWork&) = delete;

  // -51 with its message for a dynamic network (not available yet);
  // otherwise the start of the caller's network and the working copy.
  int Prepare();
  // Puts back the caller's parameters of before the call.
  void RestoreCaller();

  VRK_network& Copy() { return *copy_; }
  // The record's values as evidence of the working copy (missing ones
  // skipped; refused ones reported in the copy's Logger).
  void SetRecordEvidence(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches, int record);
  // The expectation step on the working copy; the probability of the
  // record's evidence into *probability when asked (-1 when unknown). The
  // counts of a record that stands for `weight` equal records are added
  // that many times.
  int CountRecord(double* probability = nullptr, double weight = 1.0);
  // The count table of every handle of the working copy (null for none).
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
  bool IsLearnable(int handle) const;
  // Every learnable table becomes keep x (start or current) + gain x counts,
  // normalized per column; the counts start again from 0.
  void Update(bool fromStart, double keep, double gain);
  void NormalizeInto(int handle, VRK_matrix& table);
  void CopyBackFrom(VRK_network& source);

  const VRK_em& options_;
  VRK_network& caller_;
  const std::vector<int>& fixed_;
  std::vector<bool> learnable_;  // per handle of the caller's network
  std::vector<int> savedHandles_;
  std::vector<VRK_matrix> savedTables_;
  std::unique_ptr<VRK_network> copy_;
  std::vector<int> decomposed_;
  std::vector<std::unique_ptr<VRK_matrix>> start_;   // per handle of the copy
  std::vector<std::unique_ptr<VRK_matrix>> counts_;  // per handle of the copy
  std::vector<std::vector<VRK_matrix*>> countRefs_;
  // Counts of one record that stands for several, before they are weighed.
  std::vector<std::unique_ptr<VRK_matrix>> scratch_;
  std::vector<std::vector<VRK_matrix*>> scratchRefs_;
  std::vector<VRK_countTableRef> slots_;
};

#endif
