// Checking a refused call: it must say why, and leave the network as it
// was (tables, user evidence and the values an update left).
#ifndef TARSK_TESTS_SUPPORT_REFUSAL_CHECKS_H
#define TARSK_TESTS_SUPPORT_REFUSAL_CHECKS_H

#include <functional>
#include <string>
#include <vector>

#include "network/network.h"

namespace tarsk_test {

// What a refusal must not change, per node in handle order: the table of
// its definition, its evidence (the user's outcome, intervention and
// likelihoods, and the outcome other evidence implies) and its value (valid
// or not, and the entries and indexing parents of a valid one).
struct NetworkState {
  std::vector<std::vector<double>> tables, evidence, values;
  std::vector<std::vector<int>> indexing;
  bool operator==(const NetworkState& other) const {
    return tables == other.tables && evidence == other.evidence && values == other.values &&
           indexing == other.indexing;
  }
};

NetworkState CaptureState(const VRK_network& network);

// Empties the Logger before a call that may be refused, so that the message
// read after it is the call's own.
void ExpectNextRefusal(VRK_network& network);

// When status is not 0: expects the Logger to hold an entry of that code with
// a message of its own (not the bare text every refusal of the code shares)
// and the network's tables and evidence, implied outcomes included, to be
// as in `before`; with keepsValues, its values too (which are valid, their
// entries and indexing parents). Without it (a call that may drop values or
// mark those of evidence valid) a value valid both before and after must
// still be the same. Answers whether it was refused.
bool CheckRefusal(VRK_network& network, int status, const NetworkState& before, const std::string& where,
                  bool keepsValues = true);

// Runs `call` on a network whose state and Logger it first takes, and
// expects it to be refused with `expected` and to change nothing
// (CheckRefusal, with keepsValues). Answers the status.
int ExpectRefusedChangingNothing(VRK_network& network, int expected, const std::function<int()>& call,
                                 const std::string& where, bool keepsValues = true);

}  // namespace tarsk_test

#endif
