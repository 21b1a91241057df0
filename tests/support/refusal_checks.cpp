/*
 * Takes a snapshot of a network's nodes and, after a refused call, compares a second snapshot with
 * it while searching the Logger for an explanation. ExpectRefusedChangingNothing ties the steps
 * together in the order they need: snapshot, flush, call, compare. Callers that use CheckRefusal
 * directly must keep that order themselves, since old log entries could otherwise pass for the
 * call's own.
 */
#include "support/refusal_checks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/node.h"

namespace tarsk_test {

namespace {

std::vector<double> Entries(const VRK_matrix* m) {
  if (m == nullptr) return {};
  return std::vector<double>(m->GetItems().Items(), m->GetItems().Items() + m->GetSize());
}

}  // namespace

NetworkState CaptureState(const VRK_network& network) {
  NetworkState s;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    const VRK_matrix* table = nullptr;
    // A node whose definition gives no table still gets an empty entry, so index i means the same
    // node in all four vectors.
    s.tables.push_back(node->GetDefinition()->GetDefinition(table) == 0 ? Entries(table) : std::vector<double>());
    const VRK_nodeVal* v = node->GetValue();
    // The first three slots are fixed, with -1 for no outcome, and likelihoods follow. An
    // uncontrolled node with real evidence on outcome 1 and nothing else gives {1, 0, -1}.
    std::vector<double> evidence = {static_cast<double>(v->HasRealEvidence() ? v->GetEvidence() : -1),
                                    v->IsControlled() ? 1.0 : 0.0,
                                    static_cast<double>(v->HasPropagatedEvidence() ? v->GetEvidence() : -1)};
    std::vector<double> likelihoods;
    if (v->HasVirtualEvidence() && v->GetVirtualEvidence(likelihoods) == 0)
      evidence.insert(evidence.end(), likelihoods.begin(), likelihoods.end());
    s.evidence.push_back(evidence);
    // The validity flag comes first, so an invalid value is just {0} and CheckRefusal can read it
    // at [0].
    std::vector<double> value = {v->IsValid() ? 1.0 : 0.0};
    std::vector<int> indexing;
    if (v->IsValid()) {
      std::vector<double> items = Entries(v->GetMatrix());
      value.insert(value.end(), items.begin(), items.end());
      const VRK_intArray& parents = v->GetIndexingParents();
      indexing.assign(parents.Items(), parents.Items() + parents.GetSize());
    }
    s.values.push_back(value);
    s.indexing.push_back(indexing);
  }
  return s;
}

void ExpectNextRefusal(VRK_network& network) { network.GetLogger()->Flush(); }

bool CheckRefusal(VRK_network& network, int status, const NetworkState& before, const std::string& where,
                  bool keepsValues) {
  if (status == 0) return false;
  const VRK_logger* logger = network.GetLogger();
  // Among what the call logged, an entry of its code that says why (other
  // entries, such as conflicts the update met, may follow it).
  std::string all;
  bool explained = false;
  for (int i = 0; i < logger->GetNumberOfErrors(); i++) {
    const char* message = logger->GetErrorMessage(i);
    all += "\n  " + std::to_string(logger->GetError(i)) + " " + message;
    // All three must hold in one entry: the call's status, a text other than the default for it,
    // and more than 20 characters.
    if (logger->GetError(i) == status && std::strcmp(message, VRK_logger::DefaultText(status)) != 0 &&
        std::strlen(message) > 20)
      explained = true;
  }
  EXPECT_TRUE(explained) << where << ": refused (" << status << ") without a message that says why; logged:" << all;
  NetworkState after = CaptureState(network);
  // Stops at the shorter snapshot so that added or removed nodes cannot cause a read past the end;
  // the size comparison after the loop reports them.
  for (size_t i = 0; i < after.tables.size() && i < before.tables.size(); i++) {
    std::string node = where + ": a refusal changed node " + std::to_string(i);
    EXPECT_EQ(after.tables[i], before.tables[i]) << node << "'s table";
    EXPECT_EQ(after.evidence[i], before.evidence[i]) << node << "'s evidence (outcome, intervention, implied outcome, "
                                                                  "likelihoods)";
    bool bothValid = after.values[i][0] != 0.0 && before.values[i][0] != 0.0;
    if (keepsValues || bothValid) {
      EXPECT_EQ(after.values[i], before.values[i]) << node << "'s value";
      EXPECT_EQ(after.indexing[i], before.indexing[i]) << node << "'s indexing parents";
    }
  }
  EXPECT_EQ(after.tables.size(), before.tables.size()) << where << ": a refusal changed the nodes";
  return true;
}

int ExpectRefusedChangingNothing(VRK_network& network, int expected, const std::function<int()>& call,
                                 const std::string& where, bool keepsValues) {
  // The snapshot comes before the flush, so anything logged while taking it is dropped too.
  NetworkState before = CaptureState(network);
  ExpectNextRefusal(network);
  int status = call();
  EXPECT_EQ(status, expected) << where;
  // With status 0 this returns at once without comparing, so the expectation above is what reports
  // a call that was accepted.
  CheckRefusal(network, status, before, where, keepsValues);
  return status;
}

}  // namespace tarsk_test
