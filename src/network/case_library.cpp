/*
 * Owns the cases through raw pointers: a case is created on the heap by AddCase or the copying
 * constructor and deleted by DeleteCase or ClearCases, which the destructor also runs. Lookups by
 * name go through FindCase to an index and from there to the pointer, which stays the library's.
 * The On... methods forward network edits to the cases; an edit that arrives while tracking is off
 * is dropped, not kept for later.
 */
#include "network/case_library.h"

#include <memory>

#include "network/case.h"
#include "network/network.h"
#include "network/node.h"

VRK_caseLibrary::VRK_caseLibrary(const VRK_caseLibrary& other, VRK_network* network)
    : network_(network), tracking_(other.tracking_) {
  // The destructor does not run for an object whose constructor throws, so the copies made so far
  // are deleted here.
  try {
    // With the room reserved, push_back cannot throw and leak the case just created.
    cases_.reserve(other.cases_.size());
    for (const VRK_case* c : other.cases_) cases_.push_back(new VRK_case(*c, network, this));
  } catch (...) {
    ClearCases();
    throw;
  }
}

VRK_caseLibrary::~VRK_caseLibrary() { ClearCases(); }

VRK_case* VRK_caseLibrary::AddCase(const std::string& name) {
  std::unique_ptr<VRK_case> fresh(new VRK_case(network_, this));
  if (fresh->SetName(name) != 0) return nullptr;
  // The pointer is released only once the list holds it; if push_back throws, fresh still deletes
  // the case.
  cases_.push_back(fresh.get());
  return fresh.release();
}

std::string VRK_caseLibrary::NameRefusal(const std::string& name) const {
  // An empty name is no one's: calling it a duplicate sent the reader of the
  // message looking for the other case.
  if (name.empty()) return "Empty case name: a case is named by one character or more";
  if (FindCase(name) >= 0) return "Duplicate case name: '" + name + "'";
  return std::string();
}

VRK_case* VRK_caseLibrary::GetCase(int index) const {
  if (index < 0 || index >= GetNumberOfCases()) return nullptr;
  return cases_[index];
}

int VRK_caseLibrary::FindCase(const std::string& name) const {
  for (size_t i = 0; i < cases_.size(); i++)
    if (cases_[i]->GetName() == name) return static_cast<int>(i);
  return -1;
}

VRK_case* VRK_caseLibrary::FindCaseByName(const std::string& name) const {
  // An unknown name gives -1, which GetCase turns into null.
  return GetCase(FindCase(name));
}

int VRK_caseLibrary::DeleteCase(int index) {
  if (index < 0 || index >= GetNumberOfCases()) return -2;
  // Only pointers shift in the list, so pointers to the other cases stay valid while indexes above
  // this one do not.
  delete cases_[index];
  cases_.erase(cases_.begin() + index);
  return 0;
}

void VRK_caseLibrary::ClearCases() {
  for (VRK_case* c : cases_) delete c;
  cases_.clear();
}

void VRK_caseLibrary::OnNodeDeleted(int handle) {
  if (!tracking_) return;
  for (VRK_case* c : cases_) c->OnNodeDeleted(handle);
}

void VRK_caseLibrary::OnTypeChanged(int handle, int oldType) {
  if (!tracking_) return;
  for (VRK_case* c : cases_) c->OnTypeChanged(handle, oldType);
}

void VRK_caseLibrary::OnDiscretizationChanged(int handle) {
  if (!tracking_) return;
  for (VRK_case* c : cases_) c->OnDiscretizationChanged(handle);
}

// The new type is read from the network, so the call must follow the change there; made earlier, a
// move into the plate would show the old type twice and be dropped.
void VRK_caseLibrary::OnTemporalTypeChanged(int handle, int oldType) {
  if (!tracking_) return;
  // Only a change into or out of the plate matters to the cases.
  int newType = network_->GetTemporalType(handle);
  if (oldType != VRK_node::kPlate && newType != VRK_node::kPlate) return;
  for (VRK_case* c : cases_) c->OnTemporalTypeChanged(handle, oldType);
}

void VRK_caseLibrary::OnOutcomeAdded(int handle, int position) {
  if (!tracking_) return;
  for (VRK_case* c : cases_) c->OnOutcomeAdded(handle, position);
}

void VRK_caseLibrary::OnOutcomeRemoved(int handle, int position) {
  if (!tracking_) return;
  for (VRK_case* c : cases_) c->OnOutcomeRemoved(handle, position);
}

void VRK_caseLibrary::OnOutcomesReordered(int handle, const VRK_intArray& permutation) {
  if (!tracking_) return;
  for (VRK_case* c : cases_) c->OnOutcomesReordered(handle, permutation);
}
