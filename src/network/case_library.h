// VRK_caseLibrary: the named saved cases of a network. While tracking is on
// it follows the network's structural edits so that the stored evidence stays
// consistent with the nodes.
//
// This holds the tracking flag and receives the structural notifications the
// network sends; the cases themselves are added with the rest of the case
// operations, and until then there is nothing for a notification to change.
#ifndef TARSK_NETWORK_CASE_LIBRARY_H
#define TARSK_NETWORK_CASE_LIBRARY_H

class VRK_network;
class VRK_intArray;

class VRK_caseLibrary {
 public:
  explicit VRK_caseLibrary(VRK_network* network) : network_(network) {}
  ~VRK_caseLibrary() = default;
  VRK_caseLibrary(const VRK_caseLibrary&) = delete;
  VRK_caseLibrary& operator=(const VRK_caseLibrary&) = delete;

  VRK_network* GetNetwork() const { return network_; }
  int GetNumberOfCases() const { return 0; }
  void SetTracking(bool on) { tracking_ = on; }
  bool GetTracking() const { return tracking_; }

  void OnNodeDeleted(int handle);
  void OnTypeChanged(int handle, int oldType);
  void OnTemporalTypeChanged(int handle, int oldType);
  void OnOutcomeAdded(int handle, int position);
  void OnOutcomeRemoved(int handle, int position);
  void OnOutcomesReordered(int handle, const VRK_intArray& permutation);

 private:
  VRK_network* network_;
  bool tracking_ = true;
};

#endif
