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
  bool fault = false;
  std::string description;
  std::string label;
  std::string fix;
  VRK_documentation documentation;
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
