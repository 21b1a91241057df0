// Per-outcome information of a discrete definition, for presentation and
// diagnosis: a default outcome and, for each outcome, a fault flag, a
// description, a label, a fix text and documentation links. The records
// follow the outcomes through every outcome edit.
#ifndef TARSK_DEFINITIONS_OUTCOME_INFO_H
#define TARSK_DEFINITIONS_OUTCOME_INFO_H

#include <string>
#include <vector>

#include "foundation/documentation.h"

class VRK_outcomeInfo {
 public:
  // Tells this outcome from every other one made in the process: a record
  // keeps it through every reordering of the outcomes (and in copies of the
  // network), a record made for a new outcome takes a new one. A diagnosis
  // session knows by it whether an index still names the fault it collected.
  unsigned long long serial = NewSerial();
  bool fault = false;
  std::string description;
  std::string label;
  std::string fix;
  VRK_documentation documentation;

 private:
  static unsigned long long NewSerial();
};

class VRK_outcomeInfoSet {
 public:
  VRK_outcomeInfoSet() = default;
  // A set for count outcomes: no default outcome, empty records.
  explicit VRK_outcomeInfoSet(int count) : records(count > 0 ? count : 0) {}

  int defaultOutcome = -1;
  std::vector<VRK_outcomeInfo> records;
};

#endif
