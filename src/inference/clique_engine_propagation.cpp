// Algorithm code 10: the clique engine over every relevant sub-network, and
// the engine's tables, evidence, propagation and posteriors.
#include <climits>
#include <cfloat>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "definitions/node_val.h"
#include "foundation/scale_by_sum.h"
#include "inference/clique_engine.h"
#include "inference/walk_strided.h"
#include "inference/clustering.h"
#include "inference/piece_evidence.h"
#include "inference/product_range.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_jointree_adapter.h"
#include "network/network.h"
#include "network/node.h"

namespace {

const int kCliqueEngineMode = VRK_subnetBuilder::kAbsorbRoots | VRK_subnetBuilder::kImpliedEvidence;

void SetupTable(VRK_matrix& table, const int* sizes, int count) {
  if (count == 0) {
    int one = 1;
    table.Setup(&one, 1);
  } else if (table.SetupChecked(sizes, count) != 0) {
    throw std::runtime_error("A node of the clique engine has no outcomes");
  }
}

}  // namespace

int VRK_network::UpdateBeliefsCliqueEngine() {
  VRK_subnetList* list = BuildRelevantSubnets(kCliqueEngineMode);
  if (list == nullptr) return 0;
  VRK_subnetListOwner owner(list);
  if (VRK_checkDependedPiecesAtDefaultLimit(this, *list) != 0) return -42;
  int zeros = 0;
  ReportImpossibleObservations(this, *list, &zeros);
  for (int i = 0; i < list->GetSize(); i++) {
    VRK_subnet* subnet = (*list)[i];
    if (subnet->GetSize() == 1) {
      (*subnet)[0]->StorePotentialAsBelief();
    } else {
      VRK_cliqueEngine engine(subnet);
      zeros += engine.Run(subnet);
    }
    DeleteSubnetAt(&list, i);
  }
  return zeros == 0 ? 0 : -43;
}

VRK_cliqueEngine::VRK_cliqueEngine(VRK_subnet* subnet) {
  // The run of the ledger spans the loading: its products can underflow too.
  ledger_.Start();
  BuildTree(subnet);
  LoadPotentials(subnet);
}

int VRK_cliqueEngine::Run(VRK_subnet* subnet) {
  if (ran_) return 0;
  ran_ = true;
  EnterEvidence(subnet);
  Propagate();
  int zeros = WritePosteriors(subnet);
  // A loss some posterior could feel is left for the caller's watch to
  // answer in extended range.
  ledger_.Finish(harmful_);
  return zeros;
}

// ---- What the doubles lost ----------------------------------------------------

// The loaded cliques hold the potentials' products, in the true units.
void VRK_cliqueEngine::AccountLoad() {
  cliqueUnits_.assign(cliques_.size(), VRK_tableUnit());
  separatorUnits_.assign(separators_.size(), VRK_tableUnit());
  messageTotals_.assign(separators_.size(), 0.0);
  long double operations = 0;
  for (const auto& q : cliques_) operations += static_cast<long double>(q->tableSize) * (q->memberCount + 2);
  Account(operations, VRK_tableUnit());
}

// The ledger counts in whole powers of two: a unit is rounded up, which can
// only widen the bound.
void VRK_cliqueEngine::Account(long double operations, const VRK_tableUnit& unit) {
  if (!ledger_.Active() || !VRK_underflowLedger::Raised()) return;
  ledger_.Account(operations, unit.Ceil());
}

// An answer stored in units of 2^unit stands where each entry lies beyond
// what the run's losses could have moved it, and is a normal double.
void VRK_cliqueEngine::Keeps(const double* entries, int count, const VRK_tableUnit& unit) {
  if (ledger_.Unbounded()) {
    harmful_ = true;
    return;
  }
  // Rounded down, the answer's unit makes the floor higher.
  const long double floor = ledger_.KeepFloor(unit.Floor(), growth_);
  if (!VRK_underflowLedger::AllAbove(entries, count, floor)) harmful_ = true;
}

long double VRK_cliqueEngine::Growth(VRK_subnet* subnet) const {
  std::vector<const VRK_matrix*> potentials;
  std::vector<int> states;
  for (int i = 0; i < nodeCount_; i++) {
    const VRK_subnetNode* record = (*subnet)[i];
    potentials.push_back(record->GetPotential());
    states.push_back(record->evidence >= 0 ? 1 : outcomes_[static_cast<size_t>(i)]);
  }
  return VRK_potentialGrowth(potentials, states);
}

// ---- Tables -------------------------------------------------------------------

void VRK_cliqueEngine::LoadPotentials(VRK_subnet* subnet) {
  ledger_.StretchStarts();
  for (auto& q : cliques_) {
    q->coordinates.SetSize(q->memberCount);
    q->coordinates.Fill(0);
    SetupTable(q->potential, q->outcomeCounts.Items(), q->memberCount);
    q->potential.FillWith(1.0);
  }
  for (auto& s : separators_) {
    const Clique& parent = *cliques_[static_cast<size_t>(s->first)];
    VRK_intArray sizes;
    s->weight = 1;
    s->parentPositions.SetSize(0);
    for (int m = 0; m < s->members.GetSize(); m++) {
      s->weight *= s->members[m].outcomes;
      sizes.Add(s->members[m].outcomes);
      s->parentPositions.Add(parent.members.FindPosition(s->members[m].node));
    }
    s->indexMap.assign(static_cast<size_t>(parent.tableSize), 0);
    SetupTable(s->potential, sizes.Items(), sizes.GetSize());
  }
  // Each node's table multiplied into its home clique.
  VRK_intArray strides;
  for (int i = 0; i < nodeCount_; i++) {
    const VRK_matrix* table = (*subnet)[i]->GetPotential();
    if (table == nullptr) continue;
    Clique& q = *cliques_[static_cast<size_t>(home_[static_cast<size_t>(i)])];
    FamilyStrides(i, *table, strides);
    const double* from = table->GetItems().Items();
    double* to = q.potential.GetItems().Items();
    VRK_walkStrided(q.outcomeCounts.Items(), strides.Items(), q.memberCount,
                [&](int e, int t) { to[e] *= from[t]; });
  }
  AccountLoad();
}

// A node's table is walked along its home clique's dimensions with the
// table's stride for each member in the node's family (0 for the others).
void VRK_cliqueEngine::FamilyStrides(int i, const VRK_matrix& table, VRK_intArray& strides) const {
  const Clique& q = *cliques_[static_cast<size_t>(home_[static_cast<size_t>(i)])];
  const std::vector<int>& ps = parents_[static_cast<size_t>(i)];
  if (table.GetNumberOfDimensions() != static_cast<int>(ps.size()) + 1)
    throw std::runtime_error("A node's table does not match its parents");
  strides.SetSize(q.memberCount);
  for (int d = 0; d < q.memberCount; d++) {
    int a = q.members[d];
    int stride = 0;
    if (a == i) {
      stride = table.GetStrides()[static_cast<int>(ps.size())];
    } else {
      for (size_t k = 0; k < ps.size(); k++)
        if (ps[k] == a) stride = table.GetStrides()[static_cast<int>(k)];
    }
    strides[d] = stride;
  }
}

void VRK_cliqueEngine::EnterEvidence(VRK_subnet* subnet) {
  for (auto& q : cliques_) {
    for (int m = 0; m < q->memberCount;) {
      int e = (*subnet)[q->members[m]]->evidence;
      if (e < 0) {
        m++;
        continue;
      }
      q->potential.FixDimension(m, e);
      q->tableSize /= q->outcomeCounts[m];
      q->members.Delete(m);
      q->outcomeCounts.Delete(m);
      q->coordinates.Delete(m);
      q->memberCount--;
    }
  }
  for (auto& s : separators_) {
    for (int m = 0; m < s->members.GetSize();) {
      int e = (*subnet)[s->members[m].node]->evidence;
      if (e < 0) {
        m++;
        continue;
      }
      s->potential.FixDimension(m, e);
      s->weight /= s->members[m].outcomes;
      s->members.Delete(m);
    }
    const Clique& parent = *cliques_[static_cast<size_t>(s->first)];
    s->parentPositions.SetSize(0);
    for (int m = 0; m < s->members.GetSize(); m++)
      s->parentPositions.Add(parent.members.FindPosition(s->members[m].node));
  }
}

// ---- Propagation --------------------------------------------------------------

void VRK_cliqueEngine::Propagate() {
  for (size_t i = separators_.size(); i-- > 0;) Collect(*separators_[i]);
  for (auto& s : separators_) Distribute(*s);
}

// The child's table folded onto the separator (its trailing dimensions), the
// parent multiplied by it through the entry map made on the way.
void VRK_cliqueEngine::Collect(Separator& s) {
  int m = static_cast<int>(s.weight);
  if (m <= 1) return;
  ledger_.StretchStarts();
  Clique& child = *cliques_[static_cast<size_t>(s.second)];
  Clique& parent = *cliques_[static_cast<size_t>(s.first)];
  double* sep = s.potential.GetItems().Items();
  const double* c = child.potential.GetItems().Items();
  int size = child.potential.GetSize();
  for (int k = 0; k < m; k++) sep[k] = c[k];
  for (int j = m; j < size; j += m)
    for (int k = 0; k < m; k++) sep[k] += c[j + k];
  // Scaling a message changes no posterior and keeps long products of small
  // probabilities away from underflow.
  double sum = 0;
  for (int k = 0; k < m; k++) sum += sep[k];
  const bool scaled = sum > 0 && std::isfinite(sum);
  if (scaled) VRK_scaleBySum(sep, m, sum);
  if (ledger_.Active()) NoteMessage(s, scaled ? sum : 0);
  // Separator stride of every parent dimension (0 for non-members).
  VRK_intArray strides;
  strides.SetSize(parent.memberCount);
  strides.Fill(0);
  int stride = 1;
  for (int j = s.members.GetSize() - 1; j >= 0; j--) {
    strides[s.parentPositions[j]] = stride;
    stride *= s.members[j].outcomes;
  }
  int* map = s.indexMap.data();
  double* p = parent.potential.GetItems().Items();
  double largest = 0;
  VRK_walkStrided(parent.outcomeCounts.Items(), strides.Items(), parent.memberCount, [&](int i, int k) {
    map[i] = k;
    p[i] *= sep[k];
    if (p[i] > largest) largest = p[i];
  });
  // A clique with many children multiplies many messages.
  const int shift = VRK_bringIntoRange(p, parent.potential.GetSize(), largest);
  if (ledger_.Active()) NoteProduct(s, shift);
}

// The message, scaled by its sum, holds the child's unit times that sum.
void VRK_cliqueEngine::NoteMessage(const Separator& s, double sum) {
  if (static_cast<size_t>(s.index) >= separatorUnits_.size()) return;
  VRK_tableUnit unit = cliqueUnits_[static_cast<size_t>(s.second)];
  if (sum > 0) unit.Divided(sum);
  separatorUnits_[static_cast<size_t>(s.index)] = unit;
  messageTotals_[static_cast<size_t>(s.index)] = sum;
  Account(4.0L * static_cast<long double>(s.weight), unit);
}

// The parent took the message's units on, then the power of two its range
// took out.
void VRK_cliqueEngine::NoteProduct(const Separator& s, int shift) {
  if (static_cast<size_t>(s.index) >= separatorUnits_.size()) return;
  VRK_tableUnit& unit = cliqueUnits_[static_cast<size_t>(s.first)];
  unit += separatorUnits_[static_cast<size_t>(s.index)];
  Account(2.0L * cliques_[static_cast<size_t>(s.first)]->potential.GetSize(), unit.ShiftedBy(std::max(shift, 0)));
  unit.Shifted(shift);
  // A subnormal message entry is a divisor on the way back whose relative
  // error is not small.
  if (!ledger_.Lost()) return;
  const double* sep = s.potential.GetItems().Items();
  for (int64_t k = 0; k < s.weight; k++)
    if (sep[k] > 0 && sep[k] < DBL_MIN) ledger_.MarkUnbounded();
}

void VRK_cliqueEngine::Distribute(Separator& s) {
  int m = static_cast<int>(s.weight);
  if (m <= 1) return;
  ledger_.StretchStarts();
  Clique& child = *cliques_[static_cast<size_t>(s.second)];
  const Clique& parent = *cliques_[static_cast<size_t>(s.first)];
  VRK_smallArray<double, 512> fresh, ratio;
  fresh.SetSize(m);
  fresh.Fill(0.0);
  ratio.SetSize(m);
  const double* p = parent.potential.GetItems().Items();
  const int* map = s.indexMap.data();
  int parentSize = parent.potential.GetSize();
  for (int i = 0; i < parentSize; i++) fresh[map[i]] += p[i];
  double* sep = s.potential.GetItems().Items();
  for (int k = 0; k < m; k++) {
    if (sep[k] > 0) {
      ratio[k] = fresh[k] / sep[k];
      sep[k] = fresh[k];
    } else {
      ratio[k] = 0;
      sep[k] = 0;
    }
  }
  double* c = child.potential.GetItems().Items();
  int size = child.potential.GetSize();
  double largest = 0;
  for (int j = 0; j < size; j += m)
    for (int k = 0; k < m; k++) {
      c[j + k] *= ratio[k];
      if (c[j + k] > largest) largest = c[j + k];
    }
  const int shift = VRK_bringIntoRange(c, size, largest);
  if (ledger_.Active()) NoteRatio(s, shift);
}

void VRK_cliqueEngine::NoteRatio(const Separator& s, int shift) {
  if (static_cast<size_t>(s.index) < separatorUnits_.size()) {
    const int size = cliques_[static_cast<size_t>(s.second)]->potential.GetSize();
    const int m = static_cast<int>(s.weight);
    // The ratio is in the parent's units over the old message's; the child
    // takes it on. A ratio rounded below the normal range errs by 2^-1074
    // of its units, which the child's entries under it (they sum to the old
    // message times the child's collected total) carry into the child's.
    const VRK_tableUnit parentUnit = cliqueUnits_[static_cast<size_t>(s.first)];
    VRK_tableUnit& unit = cliqueUnits_[static_cast<size_t>(s.second)];
    unit += parentUnit - separatorUnits_[static_cast<size_t>(s.index)];
    separatorUnits_[static_cast<size_t>(s.index)] = parentUnit;
    const long double operations =
        2.0L * size + 4.0L * m + static_cast<long double>(messageTotals_[static_cast<size_t>(s.index)]) + 1;
    Account(operations, unit.ShiftedBy(std::max(shift, 0)));
    unit.Shifted(shift);
  }
}

// ---- Posteriors ---------------------------------------------------------------

// The smallest table holding each node; separators before cliques, earlier
// before later on equal sizes.
void VRK_cliqueEngine::ChooseMarginalSources(VRK_subnet*) {
  marginalSource_.SetSize(nodeCount_);
  marginalSource_.Fill(0);
  std::vector<int64_t> best(static_cast<size_t>(nodeCount_), INT_MAX);
  for (int s = 0; s < static_cast<int>(separators_.size()); s++) {
    const Separator& sep = *separators_[static_cast<size_t>(s)];
    for (int m = 0; m < sep.members.GetSize(); m++) {
      int a = sep.members[m].node;
      if (sep.weight < best[static_cast<size_t>(a)]) {
        best[static_cast<size_t>(a)] = sep.weight;
        marginalSource_[a] = s + 1;
      }
    }
  }
  for (int c = 0; c < static_cast<int>(cliques_.size()); c++) {
    const Clique& q = *cliques_[static_cast<size_t>(c)];
    for (int m = 0; m < q.memberCount; m++) {
      int a = q.members[m];
      if (q.tableSize < best[static_cast<size_t>(a)]) {
        best[static_cast<size_t>(a)] = q.tableSize;
        marginalSource_[a] = ~c;
      }
    }
  }
}

int VRK_cliqueEngine::WritePosteriors(VRK_subnet* subnet) {
  ChooseMarginalSources(subnet);
  // The adapter reports marginals that sum to zero in the junction tree's words.
  int zeros = 0;
  VRK_subnetJointreeAdapter reporter(subnet, &zeros);
  VRK_smallArray<double, 16> result;
  for (int i = 0; i < nodeCount_; i++) {
    const VRK_subnetNode* record = (*subnet)[i];
    if (record->node == nullptr) continue;
    VRK_nodeVal* value = record->node->GetValue();
    int c = outcomes_[static_cast<size_t>(i)];
    if (record->evidence >= 0) {
      // Evidence set on the node shows already; an outcome forced by other
      // evidence while the sub-network was built is shown here.
      if (value->HasEvidence()) continue;
      VRK_matrix* table = value->GetMatrix();
      table->SetSize(c);
      for (int k = 0; k < c; k++) (*table)[k] = k == record->evidence ? 1.0 : 0.0;
      continue;
    }
    int source = marginalSource_[i];
    if (source == 0) continue;
    const VRK_matrix* from;
    int position = 0, after = 1;
    if (source > 0) {
      const Separator& s = *separators_[static_cast<size_t>(source - 1)];
      from = &s.potential;
      int m = s.members.GetSize();
      while (s.members[position].node != i) position++;
      for (int j = position + 1; j < m; j++) after *= s.members[j].outcomes;
    } else {
      const Clique& q = *cliques_[static_cast<size_t>(~source)];
      from = &q.potential;
      position = q.members.FindPosition(i);
      for (int j = position + 1; j < q.memberCount; j++) after *= q.outcomeCounts[j];
    }
    result.SetSize(c);
    result.Fill(0.0);
    const double* t = from->GetItems().Items();
    int blocks = from->GetSize() / (c * after);
    for (int b = 0; b < blocks; b++)
      for (int k = 0; k < c; k++)
        for (int r = 0; r < after; r++) result[k] += *t++;
    double sum = 0;
    for (int k = 0; k < c; k++) sum += result[k];
    if (ledger_.Active() && ledger_.Lost() && !harmful_) {
      if (growth_ < 0) growth_ = Growth(subnet);
      Keeps(result.Items(), c,
            source > 0 ? separatorUnits_[static_cast<size_t>(source - 1)] : cliqueUnits_[static_cast<size_t>(~source)]);
    }
    if (!(sum > 0) || !std::isfinite(sum)) {
      // The evidence is impossible within the sub-network: no posterior.
      reporter.ReportZeroPotential(i);
      value->MarkInvalid();
      continue;
    }
    VRK_matrix* table = value->GetMatrix();
    table->SetSize(c);
    VRK_scaleBySum(result.Items(), table->GetItems().Items(), c, sum);
    value->MarkValid();
  }
  return zeros;
}
