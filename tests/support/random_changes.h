// Random sequences of changes checked for stale values: after each accepted
// change every value still valid (with its indexing parents) must be the
// one a copy of the network gives when all its values are computed afresh,
// and after each refused change the network must be as it was.
#ifndef TARSK_TEST_RANDOM_CHANGES_H
#define TARSK_TEST_RANDOM_CHANGES_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

class VRK_network;

namespace tarsk_test {

// One random network and the changes made to it.
class ChangeSequence {
 public:
  virtual ~ChangeSequence() = default;
  virtual VRK_network& Network() = 0;
  // One random change: its status, or 1 where none was tried; kind names
  // the change in messages.
  virtual int Change(int& kind) = 0;
  // Whether that kind of change is the update (a failed update leaves no
  // value valid, so it may change validity).
  virtual bool IsUpdate(int kind) const = 0;
};

// Everything a refused change must leave as it was, as one text: per node
// its validity, evidence flags and outcome, types, evidence of later slices,
// temporal orders, parents, value, indexing parents and table.
std::string NetworkStateText(VRK_network& network);

// Runs `seeds` sequences of `steps` changes each and reports, as test
// failures, the first few stale values and refusals that changed something.
// With relevance reasoning off, values are compared only after an update:
// without one they may be stale by design.
void ExpectNoStaleValueValid(unsigned seeds, int steps,
                             const std::function<std::unique_ptr<ChangeSequence>(unsigned seed)>& make);

}  // namespace tarsk_test

#endif
