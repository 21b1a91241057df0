// VRK_caseLibrary: the named saved cases of a network, in order, with names
// unique byte for byte. While tracking is on it follows the network's
// structural edits (node deleted, definition or temporal type changed,
// outcome added, removed or reordered) so that the stored evidence stays
// consistent with the nodes; learning switches tracking off on its working
// copies. Nothing in the library applies cases by itself.
#ifndef TARSK_NETWORK_CASE_LIBRARY_H
#define TARSK_NETWORK_CASE_LIBRARY_H

#include <string>
#include <vector>

class VRK_network;
class VRK_case;
class VRK_intArray;

class VRK_caseLibrary {
 public:
  explicit VRK_caseLibrary(VRK_network* network) : network_(network) {}
  // Every case copied in order for another network whose handles are the
  // same; tracking copied.
  VRK_caseLibrary(const VRK_caseLibrary& other, VRK_network* network);
  ~VRK_caseLibrary();
  VRK_caseLibrary(const VRK_caseLibrary&) = delete;
  VRK_caseLibrary& operator=(const VRK_caseLibrary&) = delete;

  VRK_network* GetNetwork() const { return network_; }

  // A new case appended at the end; null (and no case added) when the name is
  // empty or another case has it.
  VRK_case* AddCase(const std::string& name);
  // Why AddCase refuses the name, for the message that says so: "Empty case
  // name: ..." or "Duplicate case name: '<name>'"; empty where it takes it.
  std::string NameRefusal(const std::string& name) const;
  // Null for an index outside 0 .. count-1.
  VRK_case* GetCase(int index) const;
  int GetNumberOfCases() const { return static_cast<int>(cases_.size()); }
  // Index of the first case with exactly that name, -1 when none.
  int FindCase(const std::string& name) const;
  VRK_case* FindCaseByName(const std::string& name) const;
  // 0; -2 for a bad index. Later cases move down by one.
  int DeleteCase(int index);
  void ClearCases();

  void SetTracking(bool on) { tracking_ = on; }
  bool GetTracking() const { return tracking_; }

  // Structural edits, passed to every case in order while tracking is on.
  void OnNodeDeleted(int handle);
  void OnTypeChanged(int handle, int oldType);
  void OnDiscretizationChanged(int handle);
  void OnTemporalTypeChanged(int handle, int oldType);
  void OnOutcomeAdded(int handle, int position);
  void OnOutcomeRemoved(int handle, int position);
  void OnOutcomesReordered(int handle, const VRK_intArray& permutation);

 private:
  VRK_network* network_;
  std::vector<VRK_case*> cases_;
  bool tracking_ = true;
};

#endif
