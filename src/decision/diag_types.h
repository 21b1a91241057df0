// The records a diagnosis session and its test ranker exchange: faults, the
// rows of a ranking, the sorted fault list, the algorithm codes and the
// interface through which the ranker reads and writes its session.
#ifndef TARSK_DECISION_DIAG_TYPES_H
#define TARSK_DECISION_DIAG_TYPES_H

#include "foundation/number_text.h"

class VRK_network;
class VRK_intArray;

// One fault: an outcome of a fault node, or for an equation node the region
// below (-1) or above (1) its nominal bounds.
struct VRK_diagFault {
  int node = 0;
  int outcome = 0;
  bool operator<(const VRK_diagFault& other) const {
    return node != other.node ? node < other.node : outcome < other.outcome;
  }
  bool operator==(const VRK_diagFault& other) const {
    return node == other.node && outcome == other.outcome;
  }
};

// One row of a ranking. node is the test's handle, or the skip marker of a
// test that was not rated (kSkipNoCost, kSkipNotBelowFault). The positions
// point into the session's result values (-1 when absent).
struct VRK_diagTestResult {
  static constexpr int kSkipNoCost = -1;
  static constexpr int kSkipNotBelowFault = -2;
  int node = 0;
  double strength = 0.0;
  // The measure the row was rated by, before its cost is weighed in: the
  // strength also where the strength field holds -1 (0x800 and the
  // multi-fault measures), so callers need not undo the cost.
  double measure = 0.0;
  double cost = 0.0;
  double value = 0.0;
  int probabilitiesAt = -1;
  int posteriorsAt = -1;
  int outcomeMeasuresAt = -1;
};

struct VRK_diagFaultProbability {
  int node;
  int outcome;
  int faultIndex;
  double probability;
};

// Algorithm codes. Single fault: relative entropy change, entropy change,
// largest probability change. Multi fault: distance family (0x100 | 1..5),
// certainty measures (0x1 | 0x40 or 0x80), independent-node entropy (0x2)
// and joint entropy (0x4), each with a fault mode bit 0x08, 0x10 or 0x20.
namespace VRK_diagCodes {
constexpr unsigned kRelativeEntropy = 0x200;
constexpr unsigned kEntropy = 0x400;
constexpr unsigned kProbabilityChange = 0x800;
constexpr unsigned kDefaultSingle = kProbabilityChange;
constexpr unsigned kDefaultMulti = 0x101;
// Update(kStoredCode) ranks with the stored code of the kind the pursued
// faults call for.
constexpr unsigned kStoredCode = 10;
// The valid codes with what they measure, for messages.
extern const char* const kSingleFaultCodesText;
extern const char* const kMultiFaultCodesText;
bool IsSingleFaultCode(unsigned code);
bool IsMultiFaultCode(unsigned code);
}  // namespace VRK_diagCodes

// The ranker's view of its session.
class VRK_diagSessionAdapter {
 public:
  virtual ~VRK_diagSessionAdapter() = default;
  virtual VRK_network* GetNetwork() = 0;
  virtual int GetDescendants(int node, VRK_intArray& out) = 0;
  // Group nodes (test-group cost) and the union of their cost descendants,
  // both in cost order.
  virtual void GetTestGroups(VRK_intArray& groups, VRK_intArray& members) = 0;
  virtual const VRK_intArray& GetUnperformedObservations() = 0;
  virtual int GetPursuedFault() = 0;
  virtual const VRK_intArray& GetPursuedFaults() = 0;
  virtual VRK_diagFault GetFault(int index) = 0;
  virtual bool GetDSep() = 0;
  virtual bool RatePerformedObservations() = 0;
  virtual bool NegativeCostRanksFirst() = 0;
  virtual double GetAlphaValue() = 0;
  virtual int GetResultValueCount() = 0;
  virtual void AddTestResult(const VRK_diagTestResult& row, bool performed) = 0;
  virtual void AppendResultValues(const double* values, int n) = 0;
};

#endif
