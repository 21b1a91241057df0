// Published networks read from their native XML documents: posteriors with no
// evidence and with the evidence set "a" of each, and the probability of that
// evidence, against reference marginals computed by an independent exact
// engine (tests/data/<name>.marginals-*.txt).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/evidence_files.h"
#include "support/network_builder.h"

namespace reference_networks_test {

namespace {

// An absolute bound, used both for single probabilities and for the natural log of the evidence
// probability.
const double kTolerance = 1e-9;

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

// The NaN default makes a missing log line fail the test: no comparison with NaN holds, so
// EXPECT_NEAR rejects it. Only the evidence file's value is compared.
struct Reference {
  double logEvidence = std::nan("");
  std::vector<std::pair<std::string, std::vector<double>>> marginals;
};

// "nodeId p0 p1 ..." per line; a first line "# log P(e) = x" gives log P(e).
bool ReadMarginals(const std::string& path, Reference& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      // The number is taken after the first '=', and stod skips the blank before it: "# log P(e) =
      // -3.5" gives -3.5. A '#' line without '=' is a plain remark.
      size_t eq = line.find('=');
      if (eq != std::string::npos) out.logEvidence = std::stod(line.substr(eq + 1));
      continue;
    }
    std::istringstream fields(line);
    std::string id;
    fields >> id;
    std::vector<double> p;
    // Reading words and converting them with stod makes a malformed number throw; extracting
    // doubles directly would end the loop quietly with a short row.
    for (std::string v; fields >> v;) p.push_back(std::stod(v));
    out.marginals.emplace_back(id, p);
  }
  // A file holding nothing but '#' lines counts as unreadable too.
  return !out.marginals.empty();
}

void ExpectMarginals(VRK_network& net, const Reference& ref, const std::string& label) {
  for (const auto& [id, expected] : ref.marginals) {
    int h = net.FindNode(id.c_str());
    // A failed ASSERT leaves only this helper; the calling test goes on with its next step.
    ASSERT_GE(h, 0) << label << " " << id;
    ASSERT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << label << " " << id;
    std::vector<double> got = tarsk_test::ValueOf(net, h);
    ASSERT_EQ(got.size(), expected.size()) << label << " " << id;
    for (size_t j = 0; j < got.size(); j++)
      EXPECT_NEAR(got[j], expected[j], kTolerance) << label << " " << id << " outcome " << j;
  }
}

// The relevance decomposition first tries the clustering algorithm's own
// trees: where they fit (every reference network) codes 11 and 12 give the
// posteriors of code 0 to the last bit.
std::vector<std::vector<double>> firstCode;
// Code 0 has to run first in each round, since it stores the baseline that the later codes are
// held against. The second round's code 0 replaces the baseline of the first, so posteriors with
// evidence are never compared with those without.
void ExpectSameBitsAsFirstCode(VRK_network& net, unsigned code, const std::string& label) {
  std::vector<std::vector<double>> values;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) values.push_back(tarsk_test::ValueOf(net, h));
  if (code == 0) {
    firstCode = values;
    return;
  }
  ASSERT_EQ(values.size(), firstCode.size()) << label;
  for (size_t i = 0; i < values.size(); i++)
    EXPECT_EQ(values[i], firstCode[i]) << label << " code " << code << " node " << i;
}

// The parameter is the common stem of the data files: "asia" stands for asia.xvrk, its two
// marginals files and its evidence file.
class ReferenceNetwork : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceNetwork, PosteriorsAndEvidenceProbability) {
  std::string name = GetParam();
  VRK_network net;
  ASSERT_EQ(net.ReadFile(Data(name + ".xvrk").c_str()), 0) << net.GetLogger()->GetLastErrorMessage();
  Reference none, withEvidence;
  ASSERT_TRUE(ReadMarginals(Data(name + ".marginals-none.txt"), none));
  ASSERT_TRUE(ReadMarginals(Data(name + ".marginals-a.txt"), withEvidence));
  // ExpectMarginals walks the reference rows only, so a node without a row would otherwise go
  // unchecked.
  ASSERT_EQ(static_cast<int>(none.marginals.size()), net.GetNumberOfNodes());

  for (unsigned code : {0u, 11u, 12u}) {
    net.SetDefaultBNAlgorithm(code);
    // Drops what the previous code computed, so that each code has to produce its own values.
    net.InvalidateValues();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << name << " code " << code;
    ExpectMarginals(net, none, name + " no evidence, code " + std::to_string(code));
    ExpectSameBitsAsFirstCode(net, code, name + " no evidence");
  }

  // The network is reused, so evidence comes only after the round without it. A count of 0 would
  // leave the priors in place.
  ASSERT_GT(tarsk_test::SetEvidenceFromFile(net, Data(name + ".evidence-a.txt")), 0) << name;
  for (unsigned code : {0u, 11u, 12u}) {
    net.SetDefaultBNAlgorithm(code);
    net.InvalidateValues();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << name << " code " << code;
    ExpectMarginals(net, withEvidence, name + " evidence a, code " + std::to_string(code));
    ExpectSameBitsAsFirstCode(net, code, name + " evidence a");
  }
  double p = -1;
  ASSERT_EQ(net.ProbEvidence(&p, false), 0) << name;
  ASSERT_GT(p, 0) << name;
  // Comparing logs makes the bound relative: a difference of 1e-9 in the log is a factor of about
  // 1 + 1e-9 in p, however small p is. The check for p > 0 above keeps the log finite.
  EXPECT_NEAR(std::log(p), withEvidence.logEvidence, kTolerance) << name;
}

INSTANTIATE_TEST_SUITE_P(Published, ReferenceNetwork,
                         ::testing::Values("asia", "child", "insurance", "alarm", "water",
                                           "hailfinder", "hepar2", "win95pts"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace

}  // namespace reference_networks_test
