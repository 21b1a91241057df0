// Backward sampling keeps, for a run, the slices of the walk steps that find
// only the parents with evidence assigned, and searches them instead of
// summing each step's slice afresh. That is a saving of time and nothing
// else: with the kept slices and without them, every draw and weight is the
// same, so at one seed the posteriors agree to the last bit and the
// generator ends in the same state (it made as many draws). Checked on
// reference networks under their evidence sets, on barley under findings
// drawn from it (steps there span tens of thousands of parent
// configurations), and on random networks with findings, likelihoods and
// zero entries, where some evidence is impossible and both fail alike.
#include "inference/backward_sampling.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"
#include "support/evidence_files.h"
#include "support/random_network.h"
#include "support/seed_count.h"
#include "support/xvrk_io.h"

namespace backward_sampling_test {

namespace {

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

// What an update leaves: its status, every value's validity and items, and
// the generator's next draw.
struct Outcome {
  int status = 0;
  std::vector<std::vector<double>> values;
  std::vector<bool> valid;
  double nextDraw = 0;
};

Outcome Update(VRK_network& net, bool keepSlices) {
  Outcome out;
  net.InvalidateValues();
  out.status = VRK_backwardSamplingUpdate(net, keepSlices);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    out.valid.push_back(value->IsValid());
    const VRK_matrix* m = value->GetMatrix();
    out.values.emplace_back(m->GetItems().Items(), m->GetItems().Items() + m->GetSize());
  }
  out.nextDraw = net.GetRandGen()->Uniform01();
  return out;
}

// Updates two copies at the seed, with and without kept slices, and checks
// that they agree exactly; the status of the update.
int ExpectSameDraws(const VRK_network& net, int seed, int samples, const std::string& label) {
  VRK_network kept(net, 0), fresh(net, 0);
  for (VRK_network* copy : {&kept, &fresh}) {
    copy->SetDefaultBNAlgorithm(6);
    EXPECT_EQ(copy->SetNumberOfSamples(samples), 0);
    copy->SetRandSeed(seed);
  }
  // The network's own entry point keeps the slices.
  kept.InvalidateValues();
  const int status = kept.UpdateBeliefs();
  Outcome withSlices = Update(kept, true), without = Update(fresh, false);
  EXPECT_EQ(withSlices.status, status) << label;
  EXPECT_EQ(without.status, withSlices.status) << label;
  EXPECT_EQ(without.valid, withSlices.valid) << label;
  EXPECT_EQ(without.values, withSlices.values) << label;
  EXPECT_EQ(without.nextDraw, withSlices.nextDraw) << label;
  return status;
}

}  // namespace

TEST(BackwardSampling, KeptSlicesChangeNoDrawOnReferenceNetworks) {
  for (const char* name : {"alarm", "hailfinder", "win95pts", "water", "pathfinder"}) {
    VRK_network net;
    ASSERT_EQ(tarsk_test::ReadXvrkFile(net, Data(std::string(name) + ".xvrk")), 0) << name;
    ASSERT_GT(tarsk_test::SetEvidenceFromFile(net, Data(std::string(name) + ".evidence-a.txt")), 0) << name;
    for (int seed : {1, 2}) EXPECT_EQ(ExpectSameDraws(net, seed, 2000, std::string(name) + " seed " + std::to_string(seed)), 0);
  }
}

// A tenth of barley's nodes observed at a configuration drawn from it.
TEST(BackwardSampling, KeptSlicesChangeNoDrawOnBarley) {
  VRK_network net;
  ASSERT_EQ(tarsk_test::ReadXvrkFile(net, Data("barley.xvrk")), 0);
  std::vector<int> handles;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) handles.push_back(h);
  std::mt19937 rng(7);
  std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
  ASSERT_FALSE(tarsk_test::ObserveSample(net, handles, sample, 0.1, rng).empty());
  EXPECT_EQ(ExpectSameDraws(net, 3, 1000, "barley"), 0);
}

TEST(BackwardSampling, KeptSlicesChangeNoDrawOnRandomNetworks) {
  int answered = 0, failed = 0;
  for (int seed : tarsk_test::Seeds(60)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_network net;
    std::vector<int> handles =
        tarsk_test::MakeRandomNetwork(net, rng, tarsk_test::MakeShape(10, 4, 3, 0.1, seed % 2 == 0 ? 0.3 : 0.0));
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, 0.4, rng);
    tarsk_test::AddVirtualEvidence(net, handles, 0.2, rng);
    // Now and then evidence of probability 0, which no sample agrees with.
    if (seed % 5 == 0) tarsk_test::AddImpossibleObservation(net, handles[handles.size() / 2]);
    int status = ExpectSameDraws(net, seed, 500, "seed " + std::to_string(seed));
    (status == 0 ? answered : failed)++;
  }
  // Not vacuous: both kinds of end were met.
  EXPECT_GT(answered, 20);
  EXPECT_GT(failed, 0);
}

}  // namespace backward_sampling_test
