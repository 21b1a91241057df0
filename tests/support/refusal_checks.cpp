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
    s.tables.push_back(node->GetDefinition()->GetDefinition(table) == 0 ? Entries(table) : std::vector<double>());
    const VRK_nodeVal* v = node->GetValue();
    std::vector<double> evidence = {static_cast<double>(v->HasRealEvidence() ? v->GetEvidence() : -1),
                                    v->IsControlled() ? 1.0 : 0.0};
    std::vector<double> likelihoods;
    if (v->HasVirtualEvidence() && v->GetVirtualEvidence(likelihoods) == 0)
      evidence.insert(evidence.end(), likelihoods.begin(), likelihoods.end());
    s.evidence.push_back(evidence);
    std::vector<double> value = {v->IsValid() ? 1.0 : 0.0};
    if (v->IsValid()) {
      std::vector<double> items = Entries(v->GetMatrix());
      value.insert(value.end(), items.begin(), items.end());
    }
    s.values.push_back(value);
  }
  return s;
}

void ExpectNextRefusal(VRK_network& network) { network.GetLogger()->Flush(); }

bool CheckRefusal(VRK_network& network, int status, const NetworkState& before, const std::string& where) {
  if (status == 0) return false;
  const VRK_logger* logger = network.GetLogger();
  EXPECT_GT(logger->GetNumberOfErrors(), 0) << where << ": refused (" << status << ") without a message";
  if (logger->GetNumberOfErrors() > 0) {
    EXPECT_EQ(logger->GetLastError(), status) << where;
    const char* message = logger->GetLastErrorMessage();
    EXPECT_STRNE(message, VRK_logger::DefaultText(status)) << where << ": the message does not say why";
    EXPECT_GT(std::strlen(message), 20u) << where << ": " << message;
  }
  EXPECT_TRUE(CaptureState(network) == before) << where << ": a refusal changed the network";
  return true;
}

}  // namespace tarsk_test
