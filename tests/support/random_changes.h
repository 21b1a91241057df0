// Random sequences of changes checked for stale values: at each read of
// validity, one to six changes after the last, every value still valid
// (with its indexing parents) must be the one a copy of the network gives
// when all its values are computed afresh, and after each refused change
// the network must be as it was.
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
  // Checks the answers of a copy of the network whose values were all
  // computed afresh (updated: the status of that update) against an
  // independent computation; what is wrong, or empty.
  virtual std::string CheckAnswers(VRK_network& /*fresh*/, int /*updated*/) { return std::string(); }
};

// Everything a refused change must leave as it was, as one text: per node
// its validity, evidence flags and outcome, types, evidence of later slices,
// temporal orders, parents, value, indexing parents and table. Without
// validity the text reads nothing that walks the relevance reasoning owed.
std::string NetworkStateText(VRK_network& network, bool withValidity = true);

// Runs `seeds` sequences of `steps` changes each and reports, as test
// failures, the first few stale values, wrong answers and refusals that
// changed something. Validity is read after one to six changes at a time,
// so that changes wait unwalked as they do in a program that reads seldom;
// a refusal after the first change since a read is checked against
// everything but validity. With relevance reasoning off, values are
// compared only right after an update: without one they may be stale by
// design.
void ExpectNoStaleValueValid(unsigned seeds, int steps,
                             const std::function<std::unique_ptr<ChangeSequence>(unsigned seed)>& make);

}  // namespace tarsk_test

#endif
