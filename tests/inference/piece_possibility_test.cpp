// The search over the zeros of a piece's tables (VRK_searchPieceEvidence)
// against enumeration over the piece's records, on the pieces that real
// builds of random networks hand out; its budget, which may leave a piece
// unsettled but never settle it wrongly; and the pigeonhole problem, which
// no such search settles cheaply.
#include "inference/piece_possibility.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace piece_possibility_test {

namespace {

using tarsk_test::AddCpt;

// Whether some configuration of the piece's records that agrees with their
// evidence has a positive entry in every record's table, by enumeration.
bool PossibleByEnumeration(const VRK_subnet& piece) {
  const int m = piece.GetSize();
  std::unordered_map<const VRK_subnetNode*, int> index;
  for (int i = 0; i < m; i++) index[piece[i]] = i;
  std::vector<int> x(static_cast<size_t>(m), 0);
  for (;;) {
    bool positive = true;
    for (int i = 0; i < m && positive; i++) {
      const VRK_subnetNode* r = piece[i];
      if (r->evidence >= 0 && x[static_cast<size_t>(i)] != r->evidence) positive = false;
      const VRK_matrix* p = r->GetPotential();
      int at = x[static_cast<size_t>(i)] * p->GetStrides()[r->parents.GetSize()];
      for (int k = 0; k < r->parents.GetSize(); k++)
        at += x[static_cast<size_t>(index.at(r->parents[k]))] * p->GetStrides()[k];
      positive = positive && p->GetItem(at) > 0;
    }
    if (positive) return true;
    int d = 0;
    while (d < m && ++x[static_cast<size_t>(d)] == piece[d]->GetOutcomeCount()) x[static_cast<size_t>(d++)] = 0;
    if (d == m) return false;
  }
}

VRK_nodeVal* Val(VRK_network& net, int h) { return net.GetNode(h)->GetValue(); }

// Random networks with many zeros and deterministic tables, findings from a
// sample and at random outcomes, likelihoods with zeros; relevance
// reasoning off, so that impossible findings stand. Every piece of every
// build (as loopy propagation and the exact update build them), and every
// piece handed out to be checked, is settled by the search under its
// default budget as enumeration settles it; under small budgets it is left
// unsettled or settled the same.
TEST(PiecePossibility, AgreesWithEnumerationOnThePiecesOfRandomNetworks) {
  int pieces = 0, possible = 0, impossible = 0, unsettledUnderSmallBudgets = 0;
  for (int seed : tarsk_test::Seeds(400)) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    // Every other seed: more binary nodes with more zeros, whose loops
    // make the search backtrack more often.
    const bool binary = seed % 2 == 1;
    shape.nodes = binary ? 8 + seed % 5 : 5 + seed % 6;
    shape.maxParents = 3;
    shape.maxOutcomes = binary ? 2 : 3;
    shape.deterministicShare = 0.2;
    shape.zeroShare = binary ? 0.45 : 0.35;
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    net.SetRelevanceOn(false);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, 0.3, rng);
    for (int h : handles) {
      if (Val(net, h)->HasEvidence() || unit(rng) >= 0.2) continue;
      int n = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      if (unit(rng) < 0.5) {
        Val(net, h)->SetEvidence(static_cast<int>(rng() % static_cast<unsigned>(n)));
      } else {
        std::vector<double> likelihoods(static_cast<size_t>(n));
        for (double& l : likelihoods) l = unit(rng) < 0.5 ? 0.0 : unit(rng);
        likelihoods[rng() % static_cast<unsigned>(n)] = 1.0;
        Val(net, h)->SetVirtualEvidence(likelihoods);
      }
    }
    if (seed % 3 == 0) net.SetTarget(handles[rng() % handles.size()], true);
    for (int mode : {VRK_subnetBuilder::kAbsorbRoots | VRK_subnetBuilder::kImpliedEvidence, 3}) {
      VRK_subnetList* list = net.BuildRelevantSubnets(mode);
      if (list == nullptr) continue;
      VRK_subnetListOwner owner(list);
      std::vector<VRK_subnet*> all;
      for (int i = 0; i < list->GetSize(); i++) all.push_back((*list)[i]);
      for (int i = 0; i < list->GetCheckCount(); i++) all.push_back(list->GetToCheck(i));
      for (VRK_subnet* piece : all) {
        pieces++;
        const bool truth = PossibleByEnumeration(*piece);
        const VRK_pieceEvidence expected = truth ? VRK_pieceEvidence::kPossible : VRK_pieceEvidence::kImpossible;
        EXPECT_EQ(VRK_searchPieceEvidence(piece), expected) << "mode " << mode << ", " << piece->GetSize() << " records";
        (truth ? possible : impossible)++;
        for (int64_t budget : {1, 5, 20, 100}) {
          VRK_pieceEvidence verdict = VRK_searchPieceEvidence(piece, budget);
          if (verdict == VRK_pieceEvidence::kUnchecked)
            unsettledUnderSmallBudgets++;
          else
            EXPECT_EQ(verdict, expected) << "budget " << budget;
        }
      }
    }
  }
  if (pieces >= 1000) {
    EXPECT_GT(possible, 300);
    EXPECT_GT(impossible, 30);
    EXPECT_GT(unsettledUnderSmallBudgets, 300);
  }
}

// k pigeons (roots over `holes` outcomes), and for each pair a child
// observed at "apart", which the pair rules out by sharing an outcome: the
// piece's evidence is possible exactly when k <= holes.
struct Pigeons {
  Pigeons(int k, int holes) {
    net.SetRelevanceOn(false);
    std::vector<int> p;
    for (int i = 0; i < k; i++)
      p.push_back(AddCpt(net, ("P" + std::to_string(i)).c_str(), holes, {},
                         std::vector<double>(static_cast<size_t>(holes), 1.0 / holes)));
    std::vector<double> apart;
    for (int a = 0; a < holes; a++)
      for (int b = 0; b < holes; b++) apart.insert(apart.end(), {a == b ? 0.0 : 0.9, a == b ? 1.0 : 0.1});
    for (int i = 0; i < k; i++)
      for (int j = i + 1; j < k; j++) {
        int d = AddCpt(net, ("D" + std::to_string(i) + "_" + std::to_string(j)).c_str(), 2,
                       {p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]}, apart);
        EXPECT_EQ(Val(net, d)->SetEvidence(0), 0);
      }
  }
  // The search's verdict on the one piece.
  VRK_pieceEvidence Search(int64_t budget) {
    VRK_subnetList* list = net.BuildRelevantSubnets(VRK_subnetBuilder::kAbsorbRoots);
    VRK_subnetListOwner owner(list);
    EXPECT_EQ(list != nullptr ? list->GetSize() : 0, 1);
    return list != nullptr && list->GetSize() == 1 ? VRK_searchPieceEvidence((*list)[0], budget)
                                                   : VRK_pieceEvidence::kUnchecked;
  }
  VRK_network net;
};

// Pigeons that fit are placed at once; more pigeons than holes are ruled out
// only by trying nearly every placement, which the default budget does not
// allow for six or more holes, while an ample budget rules them out.
TEST(PiecePossibility, PigeonsInTooFewHolesAreRuledOutOnlyByAnAmpleBudget) {
  EXPECT_EQ(Pigeons(6, 6).Search(0), VRK_pieceEvidence::kPossible);
  EXPECT_EQ(Pigeons(12, 12).Search(0), VRK_pieceEvidence::kPossible);
  EXPECT_EQ(Pigeons(4, 3).Search(0), VRK_pieceEvidence::kImpossible);
  EXPECT_EQ(Pigeons(7, 6).Search(0), VRK_pieceEvidence::kUnchecked);
  EXPECT_EQ(Pigeons(7, 6).Search(int64_t(1) << 40), VRK_pieceEvidence::kImpossible);
  EXPECT_EQ(Pigeons(13, 6).Search(0), VRK_pieceEvidence::kUnchecked);
}

}  // namespace

}  // namespace piece_possibility_test
