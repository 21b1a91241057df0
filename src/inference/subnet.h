// VRK_subnet: one independent piece of the relevant part of a network, an
// ordered array of node records (VRK_subnetNode); VRK_subnetList: the pieces
// of one build, in the order VRK_network::BuildRelevantSubnets made them.
//
// A sub-network destroys the records it owns. Callers solve and delete the
// sub-networks one by one (DeleteSubnetAt) and then the list
// (DeleteSubnetList).
#ifndef TARSK_INFERENCE_SUBNET_H
#define TARSK_INFERENCE_SUBNET_H

#include <string>

#include "foundation/int_array.h"
#include "foundation/small_array.h"
#include "inference/subnet_node.h"

class VRK_network;

class VRK_subnet {
 public:
  explicit VRK_subnet(int capacity = 0);
  virtual ~VRK_subnet();
  VRK_subnet(const VRK_subnet&) = delete;
  VRK_subnet& operator=(const VRK_subnet&) = delete;

  int GetSize() const { return records_.GetSize(); }
  VRK_subnetNode* operator[](int i) const { return records_[i]; }
  VRK_subnetNode* const* Items() const { return records_.Items(); }
  void Append(VRK_subnetNode* record) { records_.Add(record); }

  // Unlinks and destroys every record with the mark; the rest keep their order.
  void RemoveMarked(int mark);
  void ClearMarks();
  // Appends the record after its ancestors not yet placed (parents in parent
  // order), marking each placed record 16.
  void AppendWithAncestors(VRK_subnetNode* record);
  // Parents before children; the previous order decides among unrelated records.
  void SortTopologically();
  // Observed records first, those whose potential has the larger share of
  // zeros later among them; then every record after its ancestors.
  void SortEvidenceFirst();

 protected:
  VRK_smallArray<VRK_subnetNode*, 8> records_;
};

class VRK_subnetList {
 public:
  VRK_subnetList() {}
  ~VRK_subnetList();
  VRK_subnetList(const VRK_subnetList&) = delete;
  VRK_subnetList& operator=(const VRK_subnetList&) = delete;

  int GetSize() const { return subnets_.GetSize(); }
  VRK_subnet* operator[](int i) const { return subnets_[i]; }
  void Append(VRK_subnet* subnet) { subnets_.Add(subnet); }
  // Destroys the entry (when not null) and leaves null in its place.
  void DeleteAt(int i);
  // Destroys the entry and closes the gap.
  void RemoveAt(int i);

  // Handles of observed nodes answered without a sub-network whose
  // observation has probability 0 given their observed parents (or, for a
  // root, its prior), and of the nodes named for impossible pieces to
  // check: evidence that no junction tree of the list sees to be impossible.
  VRK_intArray& ImpossibleObservations() { return impossible_; }
  const VRK_intArray& ImpossibleObservations() const { return impossible_; }
  // Adds a handle to them, kept in handle order without repeats.
  void NoteImpossible(int handle);

  // Pieces whose evidence the wanted nodes' answer rests on but which hold
  // no node that needs a posterior: implied findings cut them off from the
  // wanted ones. Every algorithm checks them (VRK_checkDependedPieces) before
  // it answers. The list owns them.
  int GetCheckCount() const { return toCheck_.GetSize(); }
  VRK_subnet* GetToCheck(int i) const { return toCheck_[i]; }
  void AppendToCheck(VRK_subnet* subnet) { toCheck_.Add(subnet); }
  // Destroys the pieces to check.
  void ClearToCheck();

 private:
  VRK_smallArray<VRK_subnet*, 4> subnets_;
  VRK_smallArray<VRK_subnet*, 4> toCheck_;
  VRK_intArray impossible_;
};

// Stores network->BuildRelevantSubnets(mode) in *list and answers true; any
// std::exception answers false, leaves *list as it was and, when why is
// given, puts there what failed.
bool TryBuildRelevantSubnets(VRK_subnetList** list, VRK_network* network, int mode, std::string* why = nullptr);
// Destroys the list and every sub-network left in it; nothing for null.
void DeleteSubnetList(VRK_subnetList** list);
// Destroys the sub-network at the index and sets the entry to null.
void DeleteSubnetAt(VRK_subnetList** list, int index);

// Deletes the list and the sub-networks left in it on every way out.
class VRK_subnetListOwner {
 public:
  explicit VRK_subnetListOwner(VRK_subnetList*& list) : list_(list) {}
  ~VRK_subnetListOwner() { DeleteSubnetList(&list_); }
  VRK_subnetListOwner(const VRK_subnetListOwner&) = delete;
  VRK_subnetListOwner& operator=(const VRK_subnetListOwner&) = delete;

 private:
  VRK_subnetList*& list_;
};

#endif
