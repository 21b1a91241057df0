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
// its definition, the user's evidence (outcome, intervention, likelihoods)
// and its value (valid or not, and the entries and indexing parents of a
// valid one).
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
// and the network's state to be `before`. Answers whether it was refused.
// A failed update (keepsValues false) may drop values or mark those of
// evidence valid; what is valid before and after must be the same.
bool CheckRefusal(VRK_network& network, int status, const NetworkState& before, const std::string& where,
                  bool keepsValues = true);

// Runs `call` on a network whose state and Logger it first takes, and
// expects it to be refused with `expected` and to change nothing
// (CheckRefusal). Answers the status.
int ExpectRefusedChangingNothing(VRK_network& network, int expected, const std::function<int()>& call,
                                 const std::string& where);

}  // namespace tarsk_test

#endif
