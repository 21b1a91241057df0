// The clique engine (code 10), and the polytree algorithm (code 2) where the
// network is singly connected, against published exact marginals of standard
// networks, without evidence and with the evidence set that comes with each.
// The networks are read from the test data, else from $TARSK_NETWORKS (by
// default ../shared/networks beside the project); the test is skipped where
// they, or the reader of their format, are missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"

namespace engine_reference_test {

namespace {

std::string Folder(const std::string& name) {
  std::string data = std::string(TARSK_TEST_DATA) + "/" + name;
  if (std::ifstream(data + ".xvrk")) return data;
  const char* folder = std::getenv("TARSK_NETWORKS");
  if (folder != nullptr && folder[0] != '\0') return std::string(folder) + "/" + name;
  return tarsk_test::SharedNetworksDir() + "/" + name;
}

// nodeId p0 p1 ... per line; lines starting with '#' are comments.
bool ReadMarginals(const std::string& path,
                   std::vector<std::pair<std::string, std::vector<double>>>& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::pair<std::string, std::vector<double>> entry;
    fields >> entry.first;
    double p;
    while (fields >> p) entry.second.push_back(p);
    out.push_back(entry);
  }
  return true;
}

class EngineReference : public ::testing::TestWithParam<const char*> {};

TEST_P(EngineReference, MarginalsMatch) {
  std::string base = Folder(GetParam());
  VRK_network net;
  if (!std::ifstream(base + ".xvrk")) GTEST_SKIP() << "no " << base << ".xvrk";
  if (net.ReadFile((base + ".xvrk").c_str()) != 0)
    GTEST_SKIP() << "cannot read " << base << ".xvrk: " << net.GetLogger()->GetLastErrorMessage();
  for (const char* set : {"none", "a"}) {
    if (std::string(set) == "a") {
      std::ifstream evidence(base + ".evidence-a.txt");
      std::string node, outcome;
      while (evidence >> node >> outcome) {
        int h = net.FindNode(node.c_str());
        ASSERT_GE(h, 0) << node;
        ASSERT_EQ(net.GetNode(h)->GetValue()->SetEvidence(outcome.c_str()), 0) << node;
      }
    }
    std::vector<std::pair<std::string, std::vector<double>>> truth;
    ASSERT_TRUE(ReadMarginals(base + ".marginals-" + set + ".txt", truth));
    std::vector<int> codes{10};
    if (net.IsSinglyConnected()) codes.push_back(2);
    for (int code : codes) {
      net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
      net.InvalidateValues();
      ASSERT_EQ(net.UpdateBeliefs(), 0)
          << GetParam() << " code " << code << ": " << net.GetLogger()->GetLastErrorMessage();
      for (const auto& entry : truth) {
        int h = net.FindNode(entry.first.c_str());
        ASSERT_GE(h, 0) << entry.first;
        const VRK_nodeVal* value = net.GetNode(h)->GetValue();
        ASSERT_TRUE(value->IsValid()) << entry.first;
        const VRK_matrix* table = value->GetMatrix();
        ASSERT_EQ(table->GetSize(), static_cast<int>(entry.second.size())) << entry.first;
        for (int j = 0; j < table->GetSize(); j++)
          ASSERT_NEAR(table->GetItem(j), entry.second[static_cast<size_t>(j)], 1e-12)
              << GetParam() << " evidence " << set << " code " << code << " node " << entry.first;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Standard, EngineReference,
                         ::testing::Values("asia", "cancer", "earthquake", "survey", "sachs",
                                           "child", "insurance", "alarm", "water", "hailfinder",
                                           "hepar2", "win95pts", "pathfinder", "andes", "pigs"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace

}  // namespace engine_reference_test
