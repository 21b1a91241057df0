// The Bayesian search engine.
#include "learning/structure/bs_search.h"

#include <cfloat>

#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"
#include "learning/structure/time_limit.h"
#include "foundation/progress.h"

// Runs the restart loop of the search: a start matrix becomes one scored family per node,
// single-arc moves climb from there, and the best result over the restarts is written to the
// network as arcs. Entry [i][j] of a structure stands for the arc from i to j, so column j lists
// the parents of j. structure_, families_ and constraints_ describe the same graph and must change
// together. Search fills the state counts first, since families point to them; SetStructure must
// run before HillClimb or EvaluateMove, because it sizes the per-child arrays both index.
VRK_bsSearch::VRK_bsSearch(VRK_network* network, const VRK_dataset* data, const std::vector<VRK_dataMatch>* matches,
                           int iterationCount, const Marks* marks, double linkProbability,
                           double priorLinkProbability, int maxParents, int priorSampleSize, int randSeed,
                           int maxSearchTime, int64_t memoryLimit)
    : network_(network),
      data_(data),
      matches_(matches),
      iterationCount_(iterationCount),
      n_(network->GetNumberOfNodes()),
      marks_(marks),
      priorSampleSize_(priorSampleSize),
      linkProbability_(linkProbability),
      priorLinkProbability_(priorLinkProbability),
      randSeed_(randSeed),
      maxSearchTime_(maxSearchTime),
      bestScore_(-DBL_MAX),
      constraints_(n_, maxParents),
      startStructures_(randSeed, maxParents),
      tree_(data) {
  network->GetAllNodes(handles_);
  // The all-zero matrix stands until a restart beats -DBL_MAX, so with zero iterations Search adds
  // no arcs.
  bestStructure_.assign(static_cast<size_t>(n_), std::vector<short>(static_cast<size_t>(n_), 0));
  if (memoryLimit != 0) tree_.SetMemoryLimit(memoryLimit);
}

VRK_bsSearch::~VRK_bsSearch() = default;

namespace {
// Remembered family scores at most; past it the memory starts again empty.
constexpr size_t kMemoLimit = size_t(1) << 20;
}  // namespace

VRK_bsSearch::Family VRK_bsSearch::MakeFamily(int node, std::set<int> parents) {
  // The key is built before the family, whose constructor empties the parent set passed to it. A
  // set runs in ascending order, so equal parent sets give equal bytes: node 2 with parents 5 and
  // 0 always reads 2, 0, 5.
  std::string key(reinterpret_cast<const char*>(&node), sizeof node);
  for (int p : parents) key.append(reinterpret_cast<const char*>(&p), sizeof p);
  Family family(new VRK_bsFamilyScore(node, n_, parents, &stateCounts_, &tree_, priorLinkProbability_,
                                      priorSampleSize_));
  // Every family made is scored; a score depends only on the family and on
  // data, priors and state counts, which stay fixed for the whole search.
  auto found = scoreMemo_.find(key);
  if (found != scoreMemo_.end()) {
    family->SetScore(found->second);
  } else {
    // Forgetting costs only time, as a dropped score can be computed again from the counts.
    if (scoreMemo_.size() >= kMemoLimit) scoreMemo_.clear();
    scoreMemo_.emplace(std::move(key), family->Score());
  }
  return family;
}

int VRK_bsSearch::Search(VRK_progress* progress, VRK_bsIterationCallback* callback, bool greedyThickThinning) {
  stateCounts_.assign(static_cast<size_t>(n_), 0);
  for (int k = 0; k < n_; k++)
    stateCounts_[k] = network_->GetNode(handles_[k])->GetDefinition()->GetNumberOfOutcomes();
  if (marks_ != nullptr && !marks_->empty()) {
    constraints_.ClearMarks();
    constraints_.MergeMarks(*marks_);
  }
  Structure templ;
  for (const auto& row : constraints_.GetMarks()) templ.emplace_back(row.begin(), row.end());
  VRK_timeLimit limit(maxSearchTime_);
  for (int r = 0; r < iterationCount_; r++) {
    Structure s = templ;
    if (templ.empty() && r == 0)
      s.assign(static_cast<size_t>(n_), std::vector<short>(static_cast<size_t>(n_), 0));
    else
      startStructures_.Generate(n_, s, linkProbability_);
    SetStructure(s);
    if (!greedyThickThinning) {
      HillClimb(0);
    } else {
      // Thinning can make an addition worth while again and thickening a
      // deletion: the phases alternate until one of them changes nothing,
      // which leaves no single addition or deletion that raises the score.
      // Each applied move raises the score, so the loop ends.
      const unsigned onlyAdd = (1u << VRK_bsArcConstraints::Reverse) | (1u << VRK_bsArcConstraints::Delete);
      // The masks hold the kinds left out, so each is named after the one kind it lets through.
      const unsigned onlyDelete = (1u << VRK_bsArcConstraints::Add) | (1u << VRK_bsArcConstraints::Reverse);
      HillClimb(onlyAdd);
      for (bool thinning = true;; thinning = !thinning) {
        // The cached best moves were ranked under the other mask, and the reuse test in HillClimb
        // does not look at the mask.
        ResetMoveCache();
        if (HillClimb(thinning ? onlyDelete : onlyAdd) == 0) break;
      }
    }
    if (callback != nullptr) {
      // The arcs of a restart go into a copy; network_ itself receives arcs only after the loop.
      VRK_network copy(*network_, 0);
      AddArcsToNetwork(structure_, copy);
      double score = 0;
      int status = callback->OnIteration(r, &copy, *data_, *matches_, progress, &score, totalScore_, bestScore_);
      if (status != 0) return status;
      // With a callback, restarts compete on its score and not on the family sum, so bestScore_ is
      // on the callback's scale.
      totalScore_ = score;
    }
    // A tie keeps the earlier restart, and a score that is not a number never wins.
    if (totalScore_ > bestScore_) {
      bestScore_ = totalScore_;
      bestStructure_ = structure_;
      bestIteration_ = r;
    }
    // Dividing by one more than the count keeps the figure below 100: four iterations report 20,
    // 40, 60 and 80. A refused tick returns before network_ has received an arc.
    if (progress != nullptr && !progress->Tick(nullptr, (r + 1) * 100.0 / (iterationCount_ + 1))) return -99;
    // Only here, after a whole restart: the first always runs to its end.
    if (limit.Passed()) break;
  }
  // A refused arc (a table larger than the memory there is) must not leave
  // a network that looks learned.
  return AddArcsToNetwork(bestStructure_, *network_);
}

void VRK_bsSearch::SetStructure(const Structure& structure) {
  families_.clear();
  candidates_.clear();
  secondCandidates_.clear();
  structure_ = structure;
  valid_.assign(static_cast<size_t>(n_), 0);
  bestOther_.assign(static_cast<size_t>(n_), -1);
  bestGains_.assign(static_cast<size_t>(n_), -DBL_MAX);
  // Kind 3 means no move found yet; HillClimb applies only kinds below 3.
  bestKinds_.assign(static_cast<size_t>(n_), 3);
  evaluated_.assign(static_cast<size_t>(n_), std::vector<char>(static_cast<size_t>(n_), 0));
  candidates_.resize(static_cast<size_t>(n_));
  secondCandidates_.resize(static_cast<size_t>(n_));
  constraints_.Update(structure_);
  for (int j = 0; j < n_; j++) {
    std::set<int> parents;
    for (int i = 0; i < n_; i++)
      if (structure_[i][j] != 0) parents.insert(i);
    families_.push_back(MakeFamily(j, parents));
  }
}

// Forgets the ranked moves but keeps structure_ and families_, so a climb can go on from where the
// last one ended.
void VRK_bsSearch::ResetMoveCache() {
  valid_.assign(static_cast<size_t>(n_), 0);
  bestOther_.assign(static_cast<size_t>(n_), -1);
  bestGains_.assign(static_cast<size_t>(n_), -DBL_MAX);
  bestKinds_.assign(static_cast<size_t>(n_), 3);
  evaluated_.assign(static_cast<size_t>(n_), std::vector<char>(static_cast<size_t>(n_), 0));
  for (auto& c : candidates_) c.reset();
  for (auto& c : secondCandidates_) c.reset();
}

bool VRK_bsSearch::EvaluateMove(int i, int j) {
  // No arc between the two gives 0, an arc from j to i gives 1 and an arc from i to j gives 2.
  int kind = (structure_[j][i] > 0 ? 1 : 0) + (structure_[i][j] > 0 ? 2 : 0);
  if ((excluded_ & (1u << kind)) != 0 || !constraints_.IsOperationAllowed(i, j, kind)) return false;
  std::set<int> parents = families_[j]->GetParents();
  Family second;
  if (kind == VRK_bsArcConstraints::Delete)
    parents.erase(i);
  else
    parents.insert(i);
  Family first = MakeFamily(j, parents);
  // The total is a sum over families, so only the changed ones matter. If a reversal lifts j from
  // -120 to -112 and drops i from -80 to -83, the gain is 8 - 3 = 5.
  double gain = first->Score() - families_[j]->Score();
  if (kind == VRK_bsArcConstraints::Reverse) {
    std::set<int> other = families_[i]->GetParents();
    other.erase(j);
    second = MakeFamily(i, other);
    gain += second->Score() - families_[i]->Score();
  }
  if (gain > bestGains_[j]) {
    bestGains_[j] = gain;
    bestOther_[j] = i;
    bestKinds_[j] = kind;
    candidates_[j] = std::move(first);
    secondCandidates_[j] = std::move(second);
  }
  return true;
}

// A move from row to one of its parents is a reversal, whose gain includes the family of row, so
// it is stale once that family changes. The node other is named separately because after a
// deletion it is no longer among the parents.
void VRK_bsSearch::ClearEvaluatedRow(int row, const std::set<int>& parents, int other) {
  for (int p : parents) evaluated_[row][p] = 0;
  evaluated_[row][other] = 0;
}

int VRK_bsSearch::HillClimb(unsigned excluded) {
  excluded_ = excluded;
  int moves = 0;
  totalScore_ = 0;
  for (int j = 0; j < n_; j++) totalScore_ += families_[j]->Score();
  for (;;) {
    double stepGain = -DBL_MAX;
    int bestNode = -1;
    for (int j = 0; j < n_; j++) {
      int other = bestOther_[j];
      // The cached best survives only if the child's family is unchanged, the move's own bit still
      // stands and the constraints still allow it. Otherwise all moves into j are ranked afresh,
      // as no second best is kept.
      bool reuse = valid_[j] && other >= 0 && evaluated_[other][j] &&
                   constraints_.IsOperationAllowed(other, j, bestKinds_[j]);
      if (!reuse) bestGains_[j] = -DBL_MAX;
      for (int i = 0; i < n_; i++) {
        // Under reuse, moves with a cleared bit are still tried: those made stale by a step, and
        // those refused earlier, which another arc change may have made legal.
        if (i == j || (reuse && evaluated_[i][j])) continue;
        evaluated_[i][j] = EvaluateMove(i, j) ? 1 : 0;
      }
      valid_[j] = 1;
      if (bestGains_[j] > stepGain && bestKinds_[j] < 3) {
        stepGain = bestGains_[j];
        bestNode = j;
      }
    }
    // A gain of exactly 0 also stops the climb, so it cannot circle among structures of equal
    // score.
    if (!(stepGain > 0) || bestNode < 0) return moves;
    moves++;
    int j = bestNode, i = bestOther_[j], kind = bestKinds_[j];
    families_[j].reset(new VRK_bsFamilyScore(*candidates_[j]));
    // Gains into j were measured against its old family score, so all of them must be computed
    // again.
    valid_[j] = 0;
    structure_[i][j] = structure_[i][j] ? 0 : 1;
    ClearEvaluatedRow(j, families_[j]->GetParents(), i);
    if (kind == VRK_bsArcConstraints::Reverse) {
      // The second family belongs to i but is stored under j, the child whose move it is.
      families_[i].reset(new VRK_bsFamilyScore(*secondCandidates_[j]));
      valid_[i] = 0;
      structure_[j][i] = structure_[j][i] ? 0 : 1;
      ClearEvaluatedRow(i, families_[i]->GetParents(), j);
    }
    // The next round asks the constraints about legal moves, so they must know the new arcs first.
    constraints_.Update(structure_);
    totalScore_ += stepGain;
  }
}

int VRK_bsSearch::AddArcsToNetwork(const Structure& structure, VRK_network& network) const {
  for (int a = 0; a < n_; a++)
    for (int b = 0; b < n_; b++) {
      if (structure[a][b] != 1) continue;
      int status = network.AddArc(handles_[a], handles_[b], 0);
      if (status != 0) return status;
    }
  return 0;
}
