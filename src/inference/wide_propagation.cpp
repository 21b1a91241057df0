#include "inference/wide_propagation.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "definitions/lazy_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "inference/clique_engine.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_node.h"
#include "inference/walk_strided.h"
#include "network/network.h"
#include "network/node.h"

void VRK_wideNumber::Multiply(const VRK_wideNumber& other) {
  mantissa *= other.mantissa;
  exponent += other.exponent;
  if (mantissa == 0) {
    exponent = 0;
    return;
  }
  int shift = 0;
  mantissa = std::frexp(mantissa, &shift);
  exponent += shift;
}

double VRK_wideNumber::ToPositiveDouble() const {
  if (!(mantissa > 0)) return 0;
  if (exponent > DBL_MAX_EXP) return std::numeric_limits<double>::infinity();
  if (exponent < DBL_MIN_EXP - DBL_MANT_DIG - 2) return std::numeric_limits<double>::denorm_min();
  double value = static_cast<double>(std::ldexp(mantissa, static_cast<int>(exponent)));
  return value > 0 ? value : std::numeric_limits<double>::denorm_min();
}

namespace {

using Table = std::vector<long double>;

// Brings the largest entry to [0.5, 1) by a power of two (exact) and adds
// that power to `exponent`; an all-zero table stays as it is.
void Rescale(Table& t, int64_t& exponent) {
  long double largest = 0;
  for (long double v : t)
    if (v > largest) largest = v;
  if (!(largest > 0)) return;
  int shift = 0;
  std::frexp(largest, &shift);
  if (shift == 0) return;
  for (long double& v : t) v = std::ldexp(v, -shift);
  exponent += shift;
}

class WideTree {
 public:
  explicit WideTree(VRK_subnet* subnet) : subnet_(subnet), tree_(subnet, VRK_cliqueEngine::TreeOnly()) {}

  // The collect pass: the root's total, scaled.
  VRK_wideNumber Collect() {
    int64_t entries = 0;
    for (int c = 0; c < tree_.GetCliqueCount(); c++) entries += tree_.GetClique(c).tableSize;
    if (entries > kMaxWideEntries) throw std::length_error("The tables need too many entries");
    // Refused before it is asked for, rather than granted and the process
    // killed while the tables are filled.
    VRK_checkBlock(entries * static_cast<int64_t>(sizeof(long double)));
    Load();
    messages_.resize(static_cast<size_t>(tree_.GetSeparatorCount()));
    maps_.resize(messages_.size());
    for (int s = tree_.GetSeparatorCount(); s-- > 0;) CollectSeparator(s);
    VRK_wideNumber total;
    total.mantissa = 0;
    for (long double v : tables_[0]) total.mantissa += v;
    total.exponent = exponent_;
    total.Multiply(VRK_wideNumber());  // normalised
    return total;
  }

  void Distribute() {
    for (int s = 0; s < tree_.GetSeparatorCount(); s++) DistributeSeparator(s);
  }

  void WriteBeliefs(const unsigned char* wanted) {
    std::vector<int> strides;
    for (int i = 0; i < subnet_->GetSize(); i++) {
      const VRK_subnetNode* record = (*subnet_)[i];
      if (record->node == nullptr || record->evidence >= 0) continue;
      if (wanted != nullptr && !wanted[i]) continue;
      const VRK_cliqueEngine::Clique& q = tree_.GetClique(tree_.GetHome(i));
      int outcomes = record->GetOutcomeCount();
      strides.assign(static_cast<size_t>(q.memberCount), 0);
      strides[static_cast<size_t>(q.members.FindPosition(i))] = 1;
      std::vector<long double> marginal(static_cast<size_t>(outcomes), 0.0L);
      const Table& t = tables_[static_cast<size_t>(q.index)];
      VRK_walkStrided(q.outcomeCounts.Items(), strides.data(), q.memberCount,
                      [&](int e, int k) { marginal[static_cast<size_t>(k)] += t[static_cast<size_t>(e)]; });
      long double sum = 0;
      for (long double v : marginal) sum += v;
      if (!(sum > 0)) continue;
      VRK_nodeVal* value = record->node->GetValue();
      VRK_matrix* belief = value->GetMatrix();
      belief->SetSize(outcomes);
      for (int k = 0; k < outcomes; k++) (*belief)[k] = static_cast<double>(marginal[static_cast<size_t>(k)] / sum);
      value->MarkValid();
    }
  }

 private:
  // Each node's table times the indicator of its evidence, in its home
  // clique, in extended range; every clique brought into range.
  void Load() {
    tables_.resize(static_cast<size_t>(tree_.GetCliqueCount()));
    for (int c = 0; c < tree_.GetCliqueCount(); c++)
      tables_[static_cast<size_t>(c)].assign(static_cast<size_t>(tree_.GetClique(c).tableSize), 1.0L);
    std::vector<int> strides;
    for (int i = 0; i < subnet_->GetSize(); i++) {
      const VRK_subnetNode* record = (*subnet_)[i];
      const VRK_cliqueEngine::Clique& q = tree_.GetClique(tree_.GetHome(i));
      Table& t = tables_[static_cast<size_t>(q.index)];
      strides.assign(static_cast<size_t>(q.memberCount), 0);
      const VRK_matrix* potential = record->GetPotential();
      if (potential != nullptr) {
        const int parentCount = record->parents.GetSize();
        if (potential->GetNumberOfDimensions() != parentCount + 1)
          throw std::runtime_error("A node's table does not match its parents");
        for (int d = 0; d < q.memberCount; d++) {
          int a = q.members[d];
          if (a == i) strides[static_cast<size_t>(d)] = potential->GetStrides()[parentCount];
          for (int k = 0; k < parentCount; k++)
            if (record->parents[k]->position == a) strides[static_cast<size_t>(d)] = potential->GetStrides()[k];
        }
        const double* from = potential->GetItems().Items();
        VRK_walkStrided(q.outcomeCounts.Items(), strides.data(), q.memberCount,
                        [&](int e, int k) { t[static_cast<size_t>(e)] *= from[k]; });
      }
      if (record->evidence >= 0) {
        strides.assign(static_cast<size_t>(q.memberCount), 0);
        strides[static_cast<size_t>(q.members.FindPosition(i))] = 1;
        const int observed = record->evidence;
        VRK_walkStrided(q.outcomeCounts.Items(), strides.data(), q.memberCount, [&](int e, int k) {
          if (k != observed) t[static_cast<size_t>(e)] = 0;
        });
      }
      Rescale(t, exponent_);
    }
  }

  // Separator stride of every dimension of the parent clique (0 for the
  // others): the separator's members are its child's last members.
  std::vector<int> ParentStrides(const VRK_cliqueEngine::Separator& s) const {
    const VRK_cliqueEngine::Clique& parent = tree_.GetClique(s.first);
    std::vector<int> strides(static_cast<size_t>(parent.memberCount), 0);
    int stride = 1;
    for (int j = s.members.GetSize() - 1; j >= 0; j--) {
      strides[static_cast<size_t>(parent.members.FindPosition(s.members[j].node))] = stride;
      stride *= s.members[j].outcomes;
    }
    return strides;
  }

  void CollectSeparator(int index) {
    const VRK_cliqueEngine::Separator& s = tree_.GetSeparator(index);
    const VRK_cliqueEngine::Clique& parent = tree_.GetClique(s.first);
    int m = 1;
    for (int j = 0; j < s.members.GetSize(); j++) m *= s.members[j].outcomes;
    const Table& child = tables_[static_cast<size_t>(s.second)];
    Table& message = messages_[static_cast<size_t>(index)];
    message.assign(static_cast<size_t>(m), 0.0L);
    for (size_t j = 0; j < child.size(); j++) message[j % static_cast<size_t>(m)] += child[j];
    Rescale(message, exponent_);
    std::vector<int> strides = ParentStrides(s);
    std::vector<int>& map = maps_[static_cast<size_t>(index)];
    Table& p = tables_[static_cast<size_t>(s.first)];
    map.assign(p.size(), 0);
    VRK_walkStrided(parent.outcomeCounts.Items(), strides.data(), parent.memberCount, [&](int i, int k) {
      map[static_cast<size_t>(i)] = k;
      p[static_cast<size_t>(i)] *= message[static_cast<size_t>(k)];
    });
    Rescale(p, exponent_);
  }

  void DistributeSeparator(int index) {
    const VRK_cliqueEngine::Separator& s = tree_.GetSeparator(index);
    Table& message = messages_[static_cast<size_t>(index)];
    const size_t m = message.size();
    Table fresh(m, 0.0L);
    const Table& p = tables_[static_cast<size_t>(s.first)];
    const std::vector<int>& map = maps_[static_cast<size_t>(index)];
    for (size_t i = 0; i < p.size(); i++) fresh[static_cast<size_t>(map[i])] += p[i];
    for (size_t k = 0; k < m; k++) fresh[k] = message[k] > 0 ? fresh[k] / message[k] : 0.0L;
    Table& child = tables_[static_cast<size_t>(s.second)];
    for (size_t j = 0; j < child.size(); j++) child[j] *= fresh[j % m];
    int64_t ignored = 0;
    Rescale(child, ignored);
  }

  VRK_subnet* subnet_;
  VRK_cliqueEngine tree_;
  std::vector<Table> tables_;
  std::vector<Table> messages_;
  std::vector<std::vector<int>> maps_;
  int64_t exponent_ = 0;
};

// A sub-network of one node: its table at the evidence, or its table as it
// stands (a root's prior) for its posterior.
VRK_wideNumber PropagateSingle(VRK_subnetNode* record, bool writeBeliefs, const unsigned char* wanted) {
  VRK_wideNumber total;
  const VRK_matrix* potential = record->GetPotential();
  if (potential == nullptr) return total;
  const double* items = potential->GetItems().Items();
  int n = record->GetOutcomeCount();
  if (record->evidence >= 0) {
    total.mantissa = record->evidence < potential->GetSize() ? items[record->evidence] : 0.0;
  } else {
    total.mantissa = 0;
    for (int k = 0; k < n && k < potential->GetSize(); k++) total.mantissa += items[k];
    if (writeBeliefs && (wanted == nullptr || wanted[0])) record->StorePotentialAsBelief();
  }
  total.Multiply(VRK_wideNumber());
  return total;
}

}  // namespace

VRK_wideNumber VRK_propagateWide(VRK_subnet* subnet, bool writeBeliefs, const unsigned char* wanted) {
  if (subnet->GetSize() == 1) return PropagateSingle((*subnet)[0], writeBeliefs, wanted);
  WideTree tree(subnet);
  VRK_wideNumber total = tree.Collect();
  if (writeBeliefs && total.mantissa > 0) {
    tree.Distribute();
    tree.WriteBeliefs(wanted);
  }
  return total;
}

bool VRK_pieceIsPossibleInWideRange(VRK_subnet* piece) {
  try {
    return VRK_propagateWide(piece, false, nullptr).mantissa > 0;
  } catch (const std::exception&) {
    return false;
  }
}

int VRK_updateBeliefsWide(VRK_network* network) {
  VRK_subnetList* list = nullptr;
  if (!TryBuildRelevantSubnets(&list, network, VRK_subnetBuilder::kImpliedEvidence)) return -42;
  if (list == nullptr) return 0;
  VRK_subnetListOwner owner(list);
  if (list->ImpossibleObservations().GetSize() > 0) return -43;
  const bool hasTargets = network->GetNumberOfTargets() > 0;
  try {
    for (int i = 0; i < list->GetCheckCount(); i++)
      if (!(VRK_propagateWide(list->GetToCheck(i), false, nullptr).mantissa > 0)) return -43;
    std::vector<unsigned char> wanted;
    for (int i = 0; i < list->GetSize(); i++) {
      VRK_subnet* subnet = (*list)[i];
      wanted.assign(static_cast<size_t>(subnet->GetSize()), 0);
      for (int k = 0; k < subnet->GetSize(); k++) wanted[static_cast<size_t>(k)] = (*subnet)[k]->IsWanted(hasTargets);
      if (!(VRK_propagateWide(subnet, true, wanted.data()).mantissa > 0)) return -43;
      DeleteSubnetAt(&list, i);
    }
  } catch (const std::exception&) {
    return -42;
  }
  return 0;
}

namespace {

// Keeps what an update logs, to be passed on only when its answer stands.
class HeldEntries : public VRK_loggerRedirect {
 public:
  void Log(int code, const char* text) override { entries_.emplace_back(code, text); }
  VRK_loggerRedirect* Clone() const override { return new HeldEntries(*this); }
  void PassOn(VRK_logger& logger) {
    // Noted for this thread's captures when first logged.
    VRK_logCapture::Muted muted;
    for (const auto& entry : entries_) logger.Log(entry.first, entry.second.c_str());
    entries_.clear();
  }

 private:
  std::vector<std::pair<int, std::string>> entries_;
};

}  // namespace

namespace {

bool HoldsTinyEntry(const double* items, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (items[i] > 0 && items[i] < kTinyEntry) return true;
  return false;
}

}  // namespace

bool VRK_tablesHoldTinyEntries(VRK_network* network) {
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    VRK_node* node = network->GetNode(h);
    VRK_nodeDef* definition = node->GetDefinition();
    if (definition == nullptr || VRK_nodeDef::IsInfluenceDiagramType(node->GetType())) continue;
    // A table computed from parameters is read as far as it has been
    // computed: its parameters otherwise.
    VRK_lazyDef* computed = dynamic_cast<VRK_lazyDef*>(definition);
    const VRK_matrix* table = computed != nullptr && !computed->IsCptValid() ? definition->GetDefinitionMatrix()
                                                                             : definition->GetExpandedDefinition();
    if (table != nullptr && HoldsTinyEntry(table->GetItems().Items(), static_cast<size_t>(table->GetSize())))
      return true;
  }
  return false;
}

int64_t VRK_computedTableCount(VRK_network* network) {
  int64_t count = 0;
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    VRK_lazyDef* computed = dynamic_cast<VRK_lazyDef*>(network->GetNode(h)->GetDefinition());
    if (computed != nullptr && computed->IsCptValid()) count++;
  }
  return count;
}

bool VRK_likelihoodsHoldTinyEntries(VRK_network* network) {
  std::vector<double> likelihoods;
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    const VRK_nodeVal* value = network->GetNode(h)->GetValue();
    if (value->HasVirtualEvidence() && value->GetVirtualEvidence(likelihoods) == 0 &&
        HoldsTinyEntry(likelihoods.data(), likelihoods.size()))
      return true;
  }
  return false;
}

int VRK_exactUpdateAnsweringUnderflow(VRK_network* network, bool tinyEntries, const std::function<int()>& update) {
  VRK_logger& logger = *network->GetLogger();
  HeldEntries held;
  int status;
  try {
    VRK_redirectKeeper keeper(logger);
    logger.SetRedirect(&held);
    status = update();
  } catch (...) {
    held.PassOn(logger);
    throw;
  }
  if (status == -43 && VRK_updateBeliefsWide(network) == 0) return 0;
  // An answer can also have lost a few entries of a table to underflow while
  // others remained: where products of tiny entries can arise, the answer is
  // taken from the extended range when that fits (the doubles' answer stays
  // otherwise).
  if (status == 0 && tinyEntries) VRK_updateBeliefsWide(network);
  held.PassOn(logger);
  return status;
}
