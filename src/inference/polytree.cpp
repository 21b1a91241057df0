#include "inference/polytree.h"

#include <cmath>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/scale_by_sum.h"
#include "inference/definition_hooks.h"
#include "inference/product_range.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Scales the entries to sum 1. Messages are only ever used up to a factor;
// scaling keeps long chains away from underflow. An all-zero message (the
// evidence is impossible) stays as it is.
void Normalise(double* items, int n) {
  double sum = 0;
  for (int i = 0; i < n; i++) sum += items[i];
  if (!(sum > 0) || !std::isfinite(sum)) return;
  VRK_scaleBySum(items, n, sum);
}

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
  Propagate();
  return WriteBeliefs();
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
        return logger->ErrorF(-2, "The virtual evidence of node %s does not match its outcomes",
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

// ---- Messages -----------------------------------------------------------------

// pi(x) = sum over the parent configurations u of P(x | u) times the product
// of the parents' pi messages at u.
void VRK_polytree::ComputePi(int x) {
  VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
  double* pi = At(r.pi);
  int n = r.outcomes;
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
  Normalise(pi, n);
}

void VRK_polytree::LambdaProduct(int x, int skipChild) {
  VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
  int n = r.outcomes;
  double* lambda = At(r.lambda);
  const double* local = At(r.local);
  for (int i = 0; i < n; i++) lambda[i] = local[i];
  if (r.separates) return;
  for (int c = 0; c < static_cast<int>(r.children.size()); c++) {
    if (c == skipChild) continue;
    const double* m = At(r.lambdaMessages + static_cast<size_t>(c) * static_cast<size_t>(n));
    VRK_multiplyInRange(lambda, m, n);
  }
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
  double* out = At(parent.lambdaMessages +
                   static_cast<size_t>(r.slotInParent[static_cast<size_t>(parentSlot)]) *
                       static_cast<size_t>(parent.outcomes));
  if (!r.evidenceBelow) {
    for (int v = 0; v < parent.outcomes; v++) out[v] = 1;
    return;
  }
  for (int v = 0; v < parent.outcomes; v++) out[v] = 0;
  const double* lambda = At(r.lambda);
  const double* row = r.cpt->GetItems().Items();
  int rows = r.cpt->GetSize() / n;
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
  Normalise(out, parent.outcomes);
}

// To child Y: pi(x) times the local evidence and every other child's lambda
// message (the belief without Y's own message, formed directly so that a zero
// message of Y needs no division).
void VRK_polytree::SendPiToChild(int x, int childSlot) {
  VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
  int n = r.outcomes;
  VRK_polytreeNode& child =
      records_[static_cast<size_t>(r.children[static_cast<size_t>(childSlot)])];
  double* out =
      At(child.piMessages[static_cast<size_t>(r.slotInChild[static_cast<size_t>(childSlot)])]);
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
  Normalise(out, n);
}

void VRK_polytree::Propagate() {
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
  }
  // Outwards: every message now present, each node answers the rest.
  for (int x : order_) {
    VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
    ComputePi(x);
    for (int c = 0; c < static_cast<int>(r.children.size()); c++)
      if (!(r.reachedFrom == r.children[static_cast<size_t>(c)] && !r.reachedFromParent))
        SendPiToChild(x, c);
    if (r.cpt == nullptr || r.parents.empty()) continue;
    LambdaProduct(x, -1);
    for (int p = 0; p < static_cast<int>(r.parents.size()); p++)
      if (!(r.reachedFrom == r.parents[static_cast<size_t>(p)] && r.reachedFromParent))
        SendLambdaToParent(x, p);
  }
}

// ---- Beliefs ------------------------------------------------------------------

int VRK_polytree::WriteBeliefs() {
  // Impossible evidence leaves the product of every node that depends on it
  // at zero (an observed node's: its parents' side and its own row).
  std::vector<char> impossible(records_.size(), 0);
  std::vector<double> belief;
  for (int x = 0; x < static_cast<int>(records_.size()); x++) {
    VRK_polytreeNode& r = records_[static_cast<size_t>(x)];
    int n = r.outcomes;
    LambdaProduct(x, -1);
    const double* lambda = At(r.lambda);
    const double* pi = At(r.pi);
    belief.resize(static_cast<size_t>(n));
    double sum = 0;
    for (int i = 0; i < n; i++) sum += belief[static_cast<size_t>(i)] = lambda[i] * pi[i];
    impossible[static_cast<size_t>(x)] = sum == 0;
    // An observed node keeps what setting its evidence wrote.
    if (r.evidence >= 0) continue;
    VRK_matrix* table = r.node->GetValue()->GetMatrix();
    table->SetSize(n);
    double* items = table->GetItems().Items();
    for (int i = 0; i < n; i++)
      items[i] = sum == 0 ? 1.0 / n : belief[static_cast<size_t>(i)] / sum;
  }
  // Only the wanted nodes (the targets, or every node without targets) are
  // asked for: impossible evidence that none depends on fails nothing, and
  // the nodes that depend on it stay invalid.
  const bool hasTargets = network_->GetNumberOfTargets() > 0;
  int status = 0;
  for (size_t x = 0; x < records_.size(); x++) {
    const VRK_polytreeNode& r = records_[x];
    if (impossible[x] && (!hasTargets || r.node->IsTarget()) && status == 0) {
      network_->GetLogger()->ErrorF(-43, "All potential entries are zeros for node %s", IdOf(r.node));
      status = -43;
    }
  }
  for (size_t x = 0; x < records_.size(); x++)
    if (!impossible[x]) records_[x].node->GetValue()->MarkValid();
  return status;
}
