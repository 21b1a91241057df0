#include "inference/polytree.h"

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/scale_by_sum.h"
#include "inference/definition_hooks.h"
#include "inference/product_range.h"
#include "network/network.h"
#include "network/node.h"

namespace {

bool IsConstantEquation(const VRK_node* node) {
  return node->GetType() == VRK_nodeDef::kEquation &&
         VRK_definitionHooks::IsConstantEquation(node->GetDefinition());
}

// The observed outcome (real or propagated evidence), -1 without; an equation
// node's observation is the interval that holds it.
int ObservedOutcome(const VRK_node* node) {
  const VRK_nodeVal* value = node->GetValue();
  if (!value->HasEvidence()) return -1;
  if (value->GetType() == VRK_nodeVal::kEquationEvaluation) {
    double x = 0;
    if (value->GetContEvidence(x) != 0) return -1;
    return VRK_definitionHooks::FindEquationInterval(node->GetDefinition(), x);
  }
  int e = value->GetEvidence();
  return e >= 0 ? e : -1;
}

const char* IdOf(const VRK_node* node) {
  const char* id = node->GetMessageName();
  return id != nullptr ? id : "";
}

}  // namespace

int VRK_network::UpdateBeliefsPolyTree() {
  VRK_polytree polytree(this);
  return polytree.Run();
}

int VRK_polytree::Run() {
  if (!network_->IsSinglyConnected())
    return network_->GetLogger()->Error(
        -1,
        "PolyTree algorithm can not be applied to this network, because it is not singly "
        "connected.");
  if (network_->GetFirstNode() < 0) return 0;
  if (int status = BuildRecords()) return status;
  if (int status = LinkRecords()) return status;
  OrderPieces();
  // Most updates never underflow: they are propagated without the ledger's
  // units, and only one whose flag is raised is propagated again with them
  // (a loss some belief could feel is then left for the caller's watch to
  // answer in extended range; one none can feel is kept).
  ledger_.Start();
  if (!PropagateAndForm()) {
    std::feclearexcept(FE_UNDERFLOW);
    tracking_ = true;
    units_.assign(unitCount_, VRK_tableUnit());
    if (int status = SetLocalEvidence()) return status;
    PropagateAndForm();
  }
  const int status = PublishBeliefs();
  ledger_.Finish(harmful_);
  return status;
}

// ---- Records ------------------------------------------------------------------

int VRK_polytree::BuildRecords() {
  VRK_logger* logger = network_->GetLogger();
  const VRK_intArray order(network_->GetPartialOrder());
  recordOf_.assign(static_cast<size_t>(network_->GetLastNode() + 1), -1);
  records_.resize(static_cast<size_t>(order.GetSize()));
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_polytreeNode& r = records_[static_cast<size_t>(i)];
    r.node = network_->GetNode(order[i]);
    recordOf_[static_cast<size_t>(order[i])] = i;
  }
  for (VRK_polytreeNode& r : records_) {
    VRK_node* node = r.node;
    const VRK_nodeVal* value = node->GetValue();
    VRK_nodeDef* definition = node->GetDefinition();
    bool equation = node->GetType() == VRK_nodeDef::kEquation;
    r.controlled = value->IsControlled();
    const VRK_matrix* table = equation ? VRK_definitionHooks::GetEquationCpt(definition)
                                       : definition->GetExpandedDefinition();
    if (table != nullptr && table->GetNumberOfDimensions() > 0)
      r.outcomes = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
    if (r.controlled && r.outcomes < 1) r.outcomes = definition->GetNumberOfOutcomes();
    if (r.outcomes < 1 || (!r.controlled && (table == nullptr || table->GetSize() == 0)))
      return logger->ErrorF(-2, "No probability table for node %s", IdOf(node));
    if (!r.controlled) r.cpt = table;
    r.evidence = ObservedOutcome(node);
    r.separates = r.evidence >= 0 && value->HasRealEvidence();
    if (value->HasEvidence() && (r.evidence < 0 || r.evidence >= r.outcomes))
      return logger->ErrorF(-2, "The evidence of node %s is not one of its outcomes", IdOf(node));
    // A controlled node is set from outside: its parents learn nothing from it.
    if (r.controlled) continue;
    const VRK_intArray& parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++) {
      const VRK_node* parent = network_->GetNode(parents[k]);
      if (parent == nullptr)
        return logger->ErrorF(-3, "Node %s has a parent that does not exist", IdOf(node));
      // An equation's table already holds its observed and constant parents.
      if (equation && (parent->GetValue()->HasEvidence() || IsConstantEquation(parent))) continue;
      r.parents.push_back(recordOf_[static_cast<size_t>(parents[k])]);
    }
  }
  return 0;
}

int VRK_polytree::LinkRecords() {
  VRK_logger* logger = network_->GetLogger();
  size_t size = 0;
  for (VRK_polytreeNode& r : records_) r.slotInParent.assign(r.parents.size(), -1);
  for (int x = 0; x < static_cast<int>(records_.size()); x++) {
    VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
    const VRK_intArray& children = r.node->Children();
    for (int k = 0; k < children.GetSize(); k++) {
      int handle = children[k];
      int c = handle >= 0 && handle < static_cast<int>(recordOf_.size())
                  ? recordOf_[static_cast<size_t>(handle)]
                  : -1;
      if (c < 0) return logger->ErrorF(-3, "Node %s has a child that does not exist", IdOf(r.node));
      VRK_polytreeNode& child = records_[static_cast<size_t>(c)];
      for (size_t p = 0; p < child.parents.size(); p++) {
        if (child.parents[p] != x) continue;
        child.slotInParent[p] = static_cast<int>(r.children.size());
        r.slotInChild.push_back(static_cast<int>(p));
        r.children.push_back(c);
        break;
      }
    }
  }
  // Children come after their parents in the records.
  for (size_t x = records_.size(); x-- > 0;) {
    VRK_polytreeNode& r = records_[x];
    r.evidenceBelow = r.separates || r.node->GetValue()->HasVirtualEvidence();
    for (int c : r.children) r.evidenceBelow = r.evidenceBelow || records_[static_cast<size_t>(c)].evidenceBelow;
  }
  for (VRK_polytreeNode& r : records_) {
    for (int slot : r.slotInParent)
      if (slot < 0)
        return logger->ErrorF(-3, "Node %s is not among the children of its parent", IdOf(r.node));
    // The table must have one dimension per linked parent, of its size.
    if (r.cpt != nullptr) {
      const VRK_matrix& t = *r.cpt;
      bool fits = t.GetNumberOfDimensions() == static_cast<int>(r.parents.size()) + 1;
      for (size_t k = 0; fits && k < r.parents.size(); k++)
        fits = t.GetSizeOfDimension(static_cast<int>(k)) ==
               records_[static_cast<size_t>(r.parents[k])].outcomes;
      if (!fits)
        return logger->ErrorF(-2, "The table of node %s does not match its parents", IdOf(r.node));
    }
    for (int p : r.parents) {
      r.piMessages.push_back(size);
      size += static_cast<size_t>(records_[static_cast<size_t>(p)].outcomes);
    }
    size_t n = static_cast<size_t>(r.outcomes);
    r.lambdaMessages = size;
    size += n * r.children.size();
    r.local = size;
    r.lambda = size + n;
    r.pi = size + 2 * n;
    size += 3 * n;
  }
  store_.assign(size, 1.0);
  size_t units = 0;
  for (VRK_polytreeNode& r : records_) {
    r.units = units;
    units += r.parents.size() + r.children.size() + 2;
  }
  unitCount_ = units;
  return SetLocalEvidence();
}

// Every message 1, and each node's local evidence: the evidence indicator
// times its likelihoods.
int VRK_polytree::SetLocalEvidence() {
  std::fill(store_.begin(), store_.end(), 1.0);
  for (VRK_polytreeNode& r : records_) {
    double* local = At(r.local);
    const VRK_nodeVal* value = r.node->GetValue();
    if (r.evidence >= 0) {
      for (int i = 0; i < r.outcomes; i++) local[i] = i == r.evidence ? 1.0 : 0.0;
    }
    if (value->HasVirtualEvidence()) {
      // Those in exact proportion: the beliefs are scaled to sum 1 after.
      std::vector<double> likelihoods;
      double divisor = 1;
      if (value->GetPropagatedLikelihoods(likelihoods, divisor) != 0 ||
          static_cast<int>(likelihoods.size()) != r.outcomes)
        return network_->GetLogger()->ErrorF(-2, "The virtual evidence of node %s does not match its outcomes",
                                             IdOf(r.node));
      for (int i = 0; i < r.outcomes; i++) local[i] *= likelihoods[static_cast<size_t>(i)];
    }
  }
  return 0;
}

// Breadth first over the skeleton from the first node of each piece in
// partial order; every node remembers the neighbour it was reached from.
void VRK_polytree::OrderPieces() {
  order_.clear();
  order_.reserve(records_.size());
  for (int start = 0; start < static_cast<int>(records_.size()); start++) {
    if (records_[static_cast<size_t>(start)].piece >= 0) continue;
    size_t head = order_.size();
    records_[static_cast<size_t>(start)].piece = pieces_;
    order_.push_back(start);
    while (head < order_.size()) {
      int x = order_[head++];
      VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
      for (size_t k = 0; k < r.parents.size(); k++) {
        VRK_polytreeNode& p = records_[static_cast<size_t>(r.parents[k])];
        if (p.piece >= 0) continue;
        p.piece = pieces_;
        p.reachedFrom = x;
        p.reachedFromParent = false;  // reached from one of its children
        p.reachedSlot = r.slotInParent[k];
        order_.push_back(r.parents[k]);
      }
      for (size_t k = 0; k < r.children.size(); k++) {
        VRK_polytreeNode& c = records_[static_cast<size_t>(r.children[k])];
        if (c.piece >= 0) continue;
        c.piece = pieces_;
        c.reachedFrom = x;
        c.reachedFromParent = true;
        c.reachedSlot = r.slotInChild[k];
        order_.push_back(r.children[k]);
      }
    }
    pieces_++;
  }
}

// ---- What the doubles lost ----------------------------------------------------

// Scales the entries to sum 1. Messages are only ever used up to a factor;
// scaling keeps long chains away from underflow. An all-zero message (the
// evidence is impossible) stays as it is.
void VRK_polytree::Normalise(size_t offset, int n, VRK_tableUnit* unit) {
  double* items = At(offset);
  double sum = 0;
  for (int i = 0; i < n; i++) sum += items[i];
  if (!(sum > 0) || !std::isfinite(sum)) return;
  VRK_scaleBySum(items, n, sum);
  if (unit != nullptr) unit->Divided(sum);
}

// While tracking, work is charged as it is done: a raised flag is a loss of
// at most `operations` results in `unit`, rounded up to a whole power of
// two, which can only widen the bound.
void VRK_polytree::Account(double operations, const VRK_tableUnit& unit) {
  if (VRK_underflowLedger::Raised()) ledger_.Account(operations, unit.Ceil());
}

// Without tracking the flag is read once some thousands of products were
// formed since the last look (a read costs about as much as a small
// message): a raised one ends the run, to be done again with units.
bool VRK_polytree::Underflowed() {
  if (tracking_ || work_ < kWorkBetweenLooks) return false;
  work_ = 0;
  return VRK_underflowLedger::Raised();
}

// The tables' growth, times the largest entry of each likelihood above 1:
// a node's local evidence is one more potential over its outcomes.
long double VRK_polytree::Growth() const {
  std::vector<const VRK_matrix*> potentials;
  std::vector<int> states;
  long double growth = 1;
  for (const VRK_polytreeNode& r : records_) {
    potentials.push_back(r.cpt);
    states.push_back(r.evidence >= 0 ? 1 : r.outcomes);
    const double* local = store_.data() + r.local;
    long double most = 1;
    for (int i = 0; i < r.outcomes; i++) {
      if (!(local[i] >= 0)) return std::numeric_limits<long double>::infinity();
      most = std::max<long double>(most, local[i]);
    }
    growth *= most;
  }
  return growth * VRK_potentialGrowth(potentials, states);
}

// ---- Messages -----------------------------------------------------------------

// pi(x) = sum over the parent configurations u of P(x | u) times the product
// of the parents' pi messages at u.
void VRK_polytree::ComputePi(int x) {
  VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
  double* pi = At(r.pi);
  int n = r.outcomes;
  if (tracking_) {
    ledger_.StretchStarts();
    PiUnit(r) = VRK_tableUnit();
  }
  if (r.cpt == nullptr) {
    for (int i = 0; i < n; i++) pi[i] = 1.0;
    return;
  }
  const double* row = r.cpt->GetItems().Items();
  int k = static_cast<int>(r.parents.size());
  if (k == 0) {
    for (int i = 0; i < n; i++) pi[i] = row[i];
    return;
  }
  for (int i = 0; i < n; i++) pi[i] = 0;
  coords_.assign(static_cast<size_t>(k), 0);
  int rows = r.cpt->GetSize() / n;
  work_ += r.cpt->GetSize();
  for (int u = 0; u < rows; u++, row += n) {
    double w = 1.0;
    for (int j = 0; j < k; j++)
      w *= At(r.piMessages[static_cast<size_t>(j)])[coords_[static_cast<size_t>(j)]];
    if (w != 0)
      for (int i = 0; i < n; i++) pi[i] += w * row[i];
    for (int j = k - 1; j >= 0; j--) {
      if (++coords_[static_cast<size_t>(j)] <
          records_[static_cast<size_t>(r.parents[static_cast<size_t>(j)])].outcomes)
        break;
      coords_[static_cast<size_t>(j)] = 0;
    }
  }
  if (!tracking_) {
    Normalise(r.pi, n, nullptr);
    return;
  }
  VRK_tableUnit& unit = PiUnit(r);
  // Each product of messages is in the sum of their units; the largest
  // partial sum bounds what any of its steps could lose.
  VRK_tableUnit most;
  for (int j = 0; j < k; j++) {
    unit += PiMessageUnit(r, static_cast<size_t>(j));
    most = std::max(most, unit);
  }
  Normalise(r.pi, n, &unit);
  Account(static_cast<double>(rows) * (k + 2 * n) + 2 * n, std::max(most, unit));
}

void VRK_polytree::LambdaProduct(int x, int skipChild) {
  if (!tracking_) {
    FormLambda(x, skipChild, nullptr);
    return;
  }
  ledger_.StretchStarts();
  // The largest unit of the product's steps is noted once the run has lost
  // something; before, a node of many children would pay for it once per
  // child, and the product is formed again to learn it only where it
  // underflowed.
  VRK_tableUnit most;
  const bool noting = ledger_.Lost();
  const int products = FormLambda(x, skipChild, noting ? &most : nullptr);
  if (products == 0 || !VRK_underflowLedger::Raised()) return;
  if (!noting) FormLambda(x, skipChild, &most);
  ledger_.Account(2.0 * products * records_[static_cast<size_t>(x)].outcomes, most.Ceil());
}

int VRK_polytree::FormLambda(int x, int skipChild, VRK_tableUnit* most) {
  VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
  int n = r.outcomes;
  double* lambda = At(r.lambda);
  const double* local = At(r.local);
  for (int i = 0; i < n; i++) lambda[i] = local[i];
  if (r.separates) {
    if (tracking_) LambdaUnit(r) = VRK_tableUnit();
    return 0;
  }
  VRK_tableUnit unit;
  int products = 0;
  for (int c = 0; c < static_cast<int>(r.children.size()); c++) {
    if (c == skipChild) continue;
    const int shift =
        VRK_multiplyInRange(lambda, At(r.lambdaMessages + static_cast<size_t>(c) * static_cast<size_t>(n)), n);
    products++;
    work_ += n;
    if (!tracking_) continue;
    unit += LambdaMessageUnit(r, static_cast<size_t>(c));
    if (most != nullptr) {
      // The product is in `unit`; brought into range, in unit + shift.
      VRK_tableUnit formed = unit;
      formed.Shifted(std::max(shift, 0));
      *most = std::max(*most, formed);
    }
    if (shift != 0) unit.Shifted(shift);
  }
  if (tracking_) LambdaUnit(r) = unit;
  return products;
}

// To parent U_k, for each outcome v of U_k: the sum over the parent
// configurations u with u_k = v of the other parents' pi messages at u times
// sum_x P(x | u) lambda(x). Needs LambdaProduct(x, -1) first.
void VRK_polytree::SendLambdaToParent(int x, int parentSlot) {
  VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
  int n = r.outcomes;
  int k = static_cast<int>(r.parents.size());
  VRK_polytreeNode& parent =
      records_[static_cast<size_t>(r.parents[static_cast<size_t>(parentSlot)])];
  const size_t slot = static_cast<size_t>(r.slotInParent[static_cast<size_t>(parentSlot)]);
  const size_t outAt = parent.lambdaMessages + slot * static_cast<size_t>(parent.outcomes);
  double* out = At(outAt);
  if (tracking_) {
    ledger_.StretchStarts();
    LambdaMessageUnit(parent, slot) = VRK_tableUnit();
  }
  if (!r.evidenceBelow) {
    for (int v = 0; v < parent.outcomes; v++) out[v] = 1;
    return;
  }
  for (int v = 0; v < parent.outcomes; v++) out[v] = 0;
  const double* lambda = At(r.lambda);
  const double* row = r.cpt->GetItems().Items();
  int rows = r.cpt->GetSize() / n;
  work_ += r.cpt->GetSize();
  coords_.assign(static_cast<size_t>(k), 0);
  for (int u = 0; u < rows; u++, row += n) {
    double d = 0;
    for (int i = 0; i < n; i++) d += row[i] * lambda[i];
    if (d != 0) {
      for (int j = 0; j < k; j++)
        if (j != parentSlot)
          d *= At(r.piMessages[static_cast<size_t>(j)])[coords_[static_cast<size_t>(j)]];
      out[coords_[static_cast<size_t>(parentSlot)]] += d;
    }
    for (int j = k - 1; j >= 0; j--) {
      if (++coords_[static_cast<size_t>(j)] <
          records_[static_cast<size_t>(r.parents[static_cast<size_t>(j)])].outcomes)
        break;
      coords_[static_cast<size_t>(j)] = 0;
    }
  }
  if (!tracking_) {
    Normalise(outAt, parent.outcomes, nullptr);
    return;
  }
  VRK_tableUnit& outUnit = LambdaMessageUnit(parent, slot);
  VRK_tableUnit unit = LambdaUnit(r), most = unit;
  for (int j = 0; j < k; j++)
    if (j != parentSlot) {
      unit += PiMessageUnit(r, static_cast<size_t>(j));
      most = std::max(most, unit);
    }
  outUnit = unit;
  Normalise(outAt, parent.outcomes, &outUnit);
  Account(static_cast<double>(rows) * (2 * n + k) + 2 * parent.outcomes, std::max(most, outUnit));
}

// To child Y: pi(x) times the local evidence and every other child's lambda
// message (the belief without Y's own message, formed directly so that a zero
// message of Y needs no division).
void VRK_polytree::SendPiToChild(int x, int childSlot) {
  VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
  int n = r.outcomes;
  VRK_polytreeNode& child =
      records_[static_cast<size_t>(r.children[static_cast<size_t>(childSlot)])];
  const size_t slot = static_cast<size_t>(r.slotInChild[static_cast<size_t>(childSlot)]);
  const size_t outAt = child.piMessages[slot];
  double* out = At(outAt);
  if (tracking_) {
    ledger_.StretchStarts();
    PiMessageUnit(child, slot) = VRK_tableUnit();
  }
  if (r.separates) {
    // The child takes the outcome as given.
    const double* local = At(r.local);
    for (int i = 0; i < n; i++) out[i] = local[i];
    return;
  }
  LambdaProduct(x, childSlot);
  const double* lambda = At(r.lambda);
  const double* pi = At(r.pi);
  for (int i = 0; i < n; i++) out[i] = lambda[i] * pi[i];
  if (!tracking_) {
    Normalise(outAt, n, nullptr);
    return;
  }
  const VRK_tableUnit unit = LambdaUnit(r) + PiUnit(r);
  VRK_tableUnit& outUnit = PiMessageUnit(child, slot);
  outUnit = unit;
  Normalise(outAt, n, &outUnit);
  Account(3.0 * n, std::max(unit, outUnit));
}

bool VRK_polytree::PropagateAndForm() {
  // Inwards: each node, once every other neighbour has reported, reports to
  // the neighbour it was reached from.
  for (size_t i = order_.size(); i-- > 0;) {
    int x = order_[i];
    const VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
    if (r.reachedFrom < 0) continue;
    if (r.reachedFromParent) {
      // Reached from a parent: tell it what the subtree below says.
      LambdaProduct(x, -1);
      SendLambdaToParent(x, r.reachedSlot);
    } else {
      ComputePi(x);
      SendPiToChild(x, r.reachedSlot);
    }
    if (Underflowed()) return false;
  }
  // Outwards: every message now present, each node answers the rest.
  for (int x : order_) {
    VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
    ComputePi(x);
    for (int c = 0; c < static_cast<int>(r.children.size()); c++)
      if (!(r.reachedFrom == r.children[static_cast<size_t>(c)] && !r.reachedFromParent)) {
        SendPiToChild(x, c);
        // A node of many children forms a product of many messages for each.
        if (Underflowed()) return false;
      }
    if (r.cpt != nullptr && !r.parents.empty()) {
      LambdaProduct(x, -1);
      for (int p = 0; p < static_cast<int>(r.parents.size()); p++)
        if (!(r.reachedFrom == r.parents[static_cast<size_t>(p)] && r.reachedFromParent))
          SendLambdaToParent(x, p);
    }
    if (Underflowed()) return false;
  }
  return FormBeliefs();
}

// ---- Beliefs ------------------------------------------------------------------

// Each node's beliefs written, scaled to sum 1 (the uniform table where its
// product is 0); whether it depends on impossible evidence noted. Each
// answer is weighed against the ledger once every loss is in it
// (PublishBeliefs): here only the least entry an answer reads (its unit
// counted) is kept, and whether some entry is no normal double.
bool VRK_polytree::FormBeliefs() {
  impossible_.assign(records_.size(), 0);
  least_ = VRK_tableUnit();
  anyLeast_ = false;
  unkept_ = false;
  std::vector<double> belief;
  for (int x = 0; x < static_cast<int>(records_.size()); x++) {
    VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
    int n = r.outcomes;
    LambdaProduct(x, -1);
    if (tracking_) ledger_.StretchStarts();
    const double* lambda = At(r.lambda);
    const double* pi = At(r.pi);
    belief.resize(static_cast<size_t>(n));
    double sum = 0;
    for (int i = 0; i < n; i++) sum += belief[static_cast<size_t>(i)] = lambda[i] * pi[i];
    impossible_[static_cast<size_t>(x)] = sum == 0;
    if (tracking_) {
      const VRK_tableUnit unit = LambdaUnit(r) + PiUnit(r);
      Account(n, unit);
      // An observed node's product decides only whether its evidence is
      // possible: its sum must stand; every other node's beliefs must. Only
      // the least entry of all (in true units) is kept.
      double smallest = sum;
      if (r.evidence < 0)
        for (int i = 0; i < n; i++) smallest = std::min(smallest, belief[static_cast<size_t>(i)]);
      if (!(smallest >= DBL_MIN)) {
        unkept_ = true;
      } else {
        const VRK_tableUnit value = VRK_tableUnit::Of(smallest) + unit;
        if (!anyLeast_ || value < least_) least_ = value;
        anyLeast_ = true;
      }
    }
    if (Underflowed()) return false;
    // An observed node keeps what setting its evidence wrote.
    if (r.evidence >= 0) continue;
    VRK_matrix* table = r.node->GetValue()->GetMatrix();
    table->SetSize(n);
    double* items = table->GetItems().Items();
    for (int i = 0; i < n; i++)
      items[i] = sum == 0 ? 1.0 / n : belief[static_cast<size_t>(i)] / sum;
    // A posterior below the normal doubles is left to the extended range,
    // which shows a positive one that the division rounded to 0; the loss
    // is charged (in the posteriors' own units) so that the run finishes
    // with it.
    if (tracking_ && VRK_underflowLedger::Raised()) {
      harmful_ = true;
      Account(n, VRK_tableUnit());
    }
  }
  return tracking_ || !VRK_underflowLedger::Raised();
}

int VRK_polytree::PublishBeliefs() {
  // Every entry an answer reads is at least `least` in the true units: the
  // answers stand where the floor is at most that.
  if (tracking_ && ledger_.Lost() && !harmful_) {
    if (growth_ < 0) growth_ = Growth();
    if (unkept_ || !(ledger_.KeepFloor(least_.Floor(), growth_) <= least_.Fraction())) harmful_ = true;
  }
  // Only the wanted nodes (the targets, or every node without targets) are
  // asked for: impossible evidence that none depends on fails nothing, and
  // the nodes that depend on it stay invalid.
  const bool hasTargets = network_->GetNumberOfTargets() > 0;
  int status = 0;
  for (size_t x = 0; x < records_.size(); x++) {
    const VRK_polytreeNode& r = records_[x];
    if (impossible_[x] && (!hasTargets || r.node->IsTarget()) && status == 0) {
      network_->GetLogger()->ErrorF(-43, "All potential entries are zeros for node %s", IdOf(r.node));
      status = -43;
    }
  }
  for (size_t x = 0; x < records_.size(); x++)
    if (!impossible_[x]) records_[x].node->GetValue()->MarkValid();
  return status;
}
