#include "inference/subnet_builder.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "inference/definition_hooks.h"
#include "network/network.h"
#include "network/node.h"

VRK_subnetList* VRK_network::BuildRelevantSubnets(int mode) {
  VRK_subnetBuilder builder(this, mode);
  return builder.Build();
}

VRK_subnetBuilder::VRK_subnetBuilder(VRK_network* network, int mode)
    : network_(network),
      absorbRoots_((mode & kAbsorbRoots) != 0),
      implied_((mode & kImpliedEvidence) != 0),
      decompose_((mode & kDecomposeNoisyMax) != 0) {}

VRK_subnetBuilder::~VRK_subnetBuilder() {
  // The base destructor frees the records this builder still owns; a pool
  // from which nothing was made would otherwise stay behind.
  if (pool_ != nullptr && !recordMade_) pool_->ReleaseIfUnused();
}

int VRK_subnetBuilder::AuxiliaryCount(int u, int limit) {
  if (limit < 2 || u <= limit) return 0;
  if (limit == 2) return u - 2;
  return u / (limit - 1) - (u % (limit - 1) < 2 ? 1 : 0);
}

bool VRK_subnetBuilder::IsWanted(const VRK_subnetNode* record) const {
  return record->IsWanted(hasTargets_);
}

VRK_subnetNode* VRK_subnetBuilder::RecordOf(int handle) const {
  if (handle < 0 || handle >= recordOfHandle_.GetSize()) return nullptr;
  int index = recordOfHandle_[handle];
  return index >= 0 ? records_[index] : nullptr;
}

bool VRK_subnetBuilder::IsDecomposed(int recordIndex) const {
  return recordIndex > 0 && records_[recordIndex - 1]->node == nullptr &&
         records_[recordIndex]->node != nullptr;
}

VRK_subnetList* VRK_subnetBuilder::Build() {
  int first = network_->GetFirstNode();
  if (first < 0) return nullptr;
  hasTargets_ = network_->GetNumberOfTargets() > 0;
  if (hasTargets_) {
    int h = first;
    while (h >= 0 && !network_->GetNode(h)->IsTarget()) h = network_->GetNextNode(h);
    if (h < 0) return nullptr;
  }
  CreateRecords();
  PruneBarren(true);
  if (implied_) {
    if (hasTargets_) MarkDependedOn();
    PropagateAllImpliedEvidence();
  }
  // A finding the build derived keeps its record: its table is part of the
  // probability of the evidence.
  PruneBarren(false);
  RemoveMarked(VRK_subnetNode::kIrrelevant);
  CutEvidence();
  if (absorbRoots_) {
    AbsorbRoots();
    RemoveMarked(VRK_subnetNode::kAbsorbed);
  }
  int components = NumberComponents();
  return Split(components);
}

// ---- Records ------------------------------------------------------------------

void VRK_subnetBuilder::CreateRecords() {
  limit_ = 0;
  if (decompose_ && network_->GetNoisyDecomposition()) limit_ = network_->GetNoisyDecompositionLimit();
  int live = 0, auxiliary = 0;
  VRK_noisyMaxParameters parameters;
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    const VRK_node* node = network_->GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    int k = 0;
    if (limit_ >= 2 && node->GetType() == VRK_nodeDef::kNoisyMax && !value->IsControlled() &&
        VRK_definitionHooks::GetNoisyMaxParameters(node->GetDefinition(), parameters))
      k = AuxiliaryCount(node->Parents().GetSize(), limit_);
    auxiliaries_.push_back(k);
    auxiliary += k;
    if (value->GetFlags() & VRK_nodeVal::kVirtual) virtualCount_++;
    live++;
  }
  pool_ = VRK_subnetPool::Create(live + auxiliary + virtualCount_);
  int last = network_->GetLastNode();
  recordOfHandle_.SetSize(last + 1);
  recordOfHandle_.Fill(-1);
  records_.Reserve(live + auxiliary + virtualCount_);
  size_t n = 0;
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h), n++) {
    for (int k = 0; k < auxiliaries_[n]; k++) {
      VRK_subnetNode* aux = pool_->MakeRecord(nullptr);
      recordMade_ = true;
      aux->owner = this;
      records_.Add(aux);
    }
    VRK_subnetNode* record = pool_->MakeRecord(network_->GetNode(h));
    recordMade_ = true;
    record->owner = this;
    recordOfHandle_[h] = records_.GetSize();
    records_.Add(record);
  }
  for (int k = 0; k < virtualCount_; k++) {
    VRK_subnetNode* observation = pool_->MakeRecord(nullptr);
    observation->owner = this;
    records_.Add(observation);
  }
  ReadLinkFlags();
  for (int i = 0; i < records_.GetSize(); i++) {
    VRK_subnetNode* record = records_[i];
    if (record->node == nullptr) continue;
    record->ReadEvidence(implied_);
    if (!(linkFlags_[static_cast<size_t>(i)] & kDecomposed)) MakePotential(record);
    LinkRecord(record, i);
  }
  if (auxiliary > 0) DecomposeNoisyMax();
  if (virtualCount_ > 0) AddVirtualEvidence();
}

void VRK_subnetBuilder::MakePotential(VRK_subnetNode* record) {
  VRK_node* node = record->node;
  VRK_nodeDef* definition = node->GetDefinition();
  int type = node->GetType();
  if (node->GetValue()->IsControlled() &&
      (type == VRK_nodeDef::kCast || type == VRK_nodeDef::kDemorgan)) {
    double p = 0.5;
    VRK_definitionHooks::GetQualitativePrior(definition, p);
    std::unique_ptr<VRK_matrix> table(new VRK_matrix());
    int two = 2;
    table->Setup(&two, 1);
    (*table)[0] = p;
    (*table)[1] = 1 - p;
    record->SetOwnedPotential(std::move(table));
    return;
  }
  const VRK_matrix* table = type == VRK_nodeDef::kEquation
                                ? VRK_definitionHooks::GetEquationCpt(definition)
                                : definition->GetExpandedDefinition();
  if (table == nullptr || table->GetSize() == 0) {
    const char* id = node->GetId();
    throw std::runtime_error(std::string("No probability table for node ") + (id ? id : ""));
  }
  record->SetSharedPotential(table);
}

// What linking needs to know of each network node, read once per node.
void VRK_subnetBuilder::ReadLinkFlags() {
  linkFlags_.assign(static_cast<size_t>(records_.GetSize()), 0);
  for (int i = 0; i < records_.GetSize(); i++) {
    const VRK_node* node = records_[i]->node;
    if (node == nullptr) continue;
    unsigned char f = 0;
    const VRK_nodeVal* value = node->GetValue();
    if (node->GetType() == VRK_nodeDef::kEquation) {
      f |= kEquationNode;
      if (VRK_definitionHooks::IsConstantEquation(node->GetDefinition())) f |= kConstantEquation;
    }
    if (value->HasEvidence()) f |= kObserved;
    if (value->IsControlled()) f |= kControlled;
    if (IsDecomposed(i)) f |= kDecomposed;
    linkFlags_[static_cast<size_t>(i)] = f;
  }
}

// Parent and child arrays follow the node's own parent and child order; the
// conditions are symmetric, so a record lists B as parent exactly when B lists
// it as child.
void VRK_subnetBuilder::LinkRecord(VRK_subnetNode* record, int index) {
  const VRK_node* node = record->node;
  unsigned char own = linkFlags_[static_cast<size_t>(index)];
  if (!(own & (kDecomposed | kControlled))) {
    const VRK_intArray& parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++) {
      int at = recordOfHandle_[parents[k]];
      unsigned char f = linkFlags_[static_cast<size_t>(at)];
      if ((own & kEquationNode) && (f & (kObserved | kConstantEquation))) continue;
      record->parents.Add(records_[at]);
    }
  }
  bool cutForEquations = (own & (kObserved | kConstantEquation)) != 0;
  const VRK_intArray& children = node->Children();
  for (int k = 0; k < children.GetSize(); k++) {
    int at = recordOfHandle_[children[k]];
    unsigned char f = linkFlags_[static_cast<size_t>(at)];
    // A controlled child takes no parents, so it is never linked as a child.
    if (f & kControlled) continue;
    if (f & kEquationNode) {
      if (cutForEquations) continue;
    } else if (f & kDecomposed) {
      continue;
    }
    record->children.Add(records_[at]);
  }
}

void VRK_subnetBuilder::AddVirtualEvidence() {
  int next = records_.GetSize() - virtualCount_;
  int end = records_.GetSize();
  std::vector<double> likelihoods;
  // The virtual-evidence records are appended last; the loop below only
  // visits the records that existed before them.
  for (int i = 0; i < end - virtualCount_; i++) {
    VRK_subnetNode* record = records_[i];
    if (record->node == nullptr || !(record->node->GetValue()->GetFlags() & VRK_nodeVal::kVirtual))
      continue;
    if (next >= end) break;
    VRK_subnetNode* observation = records_[next++];
    int n = record->GetOutcomeCount();
    // A vector that does not fit the node leaves its record alone and without
    // links: it reaches no wanted node and is dropped with the unrelated ones.
    // The likelihoods are those whose proportions are exact: where scaling
    // to sum 1 would make an entry subnormal, those set, and the probability
    // of the evidence divides their sum out (evidence_probability.cpp).
    double divisor = 1;
    if (record->node->GetValue()->GetPropagatedLikelihoods(likelihoods, divisor) != 0 ||
        static_cast<int>(likelihoods.size()) != n || n < 1)
      continue;
    int sizes[2] = {n, 2};
    std::unique_ptr<VRK_matrix> table(new VRK_matrix());
    table->Setup(sizes, 2);
    for (int j = 0; j < n; j++) {
      (*table)[2 * j] = likelihoods[static_cast<size_t>(j)];
      (*table)[2 * j + 1] = 1 - likelihoods[static_cast<size_t>(j)];
    }
    observation->SetOwnedPotential(std::move(table));
    observation->evidence = 0;
    observation->observes = record->node->GetHandle();
    observation->LinkParent(record);
  }
}

// ---- Reduction ------------------------------------------------------------------

void VRK_subnetBuilder::PruneBarren(bool setEvidenceOnly) {
  VRK_subnetNode::PruneBarren(records_, hasTargets_, setEvidenceOnly);
}

// Which records the wanted nodes' answer rests on, after the records barren
// by the evidence set from outside are gone: those of the pieces that this
// evidence alone makes (every link joins its records, save the link from a
// record with such evidence to a child, whose table takes that evidence
// instead) holding a wanted record; and the virtual observation of a wanted
// node, evidence on that node even where the node's own finding cuts it off.
// This is what d-separation by that evidence gives: a record is marked when
// its table bears on a wanted node's posterior, or on the evidence of a
// wanted node's own piece.
void VRK_subnetBuilder::MarkDependedOn() {
  const int n = records_.GetSize();
  std::vector<int> root(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    records_[i]->position = i;
    root[static_cast<size_t>(i)] = i;
  }
  auto find = [&root](int i) {
    while (root[static_cast<size_t>(i)] != i) {
      int up = root[static_cast<size_t>(root[static_cast<size_t>(i)])];
      root[static_cast<size_t>(i)] = up;
      i = up;
    }
    return i;
  };
  auto live = [](const VRK_subnetNode* r) { return r->mark != VRK_subnetNode::kIrrelevant; };
  for (int i = 0; i < n; i++) {
    const VRK_subnetNode* r = records_[i];
    if (!live(r) || r->HasSetEvidence()) continue;
    for (int k = 0; k < r->children.GetSize(); k++) root[static_cast<size_t>(find(r->children[k]->position))] = find(i);
  }
  std::vector<char> wanted(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; i++)
    if (live(records_[i]) && IsWanted(records_[i])) wanted[static_cast<size_t>(find(i))] = 1;
  for (int i = 0; i < n; i++) {
    VRK_subnetNode* r = records_[i];
    const VRK_subnetNode* observed = r->observes >= 0 ? RecordOf(r->observes) : nullptr;
    r->dependedOn = live(r) && (wanted[static_cast<size_t>(find(i))] || (observed != nullptr && IsWanted(observed)));
  }
}

void VRK_subnetBuilder::PropagateAllImpliedEvidence() {
  for (int i = 0; i < records_.GetSize(); i++) {
    VRK_subnetNode* record = records_[i];
    if (record->mark == 0 && record->evidence >= 0) record->PropagateImpliedEvidence();
  }
}

void VRK_subnetBuilder::CutEvidence() {
  for (int i = 0; i < records_.GetSize(); i++) {
    VRK_subnetNode* observed = records_[i];
    if (observed->evidence < 0) continue;
    for (int k = 0; k < observed->children.GetSize(); k++) {
      VRK_subnetNode* child = observed->children[k];
      child->AbsorbParentEvidence(observed);
      child->RemoveParent(observed);
    }
    observed->children.Flush();
  }
}

void VRK_subnetBuilder::AbsorbRoots() {
  for (int i = 0; i < records_.GetSize(); i++) records_[i]->AbsorbIntoChild(hasTargets_);
}

void VRK_subnetBuilder::Flood(VRK_subnetNode* start, int component) {
  std::vector<VRK_subnetNode*> stack;
  start->mark = component;
  stack.push_back(start);
  while (!stack.empty()) {
    VRK_subnetNode* r = stack.back();
    stack.pop_back();
    for (int k = 0; k < r->parents.GetSize(); k++)
      if (r->parents[k]->mark != component) {
        r->parents[k]->mark = component;
        stack.push_back(r->parents[k]);
      }
    for (int k = 0; k < r->children.GetSize(); k++)
      if (r->children[k]->mark != component) {
        r->children[k]->mark = component;
        stack.push_back(r->children[k]);
      }
  }
}

// The pieces with a wanted record come first; then, with implied evidence,
// the pieces that hold evidence of a record the wanted nodes depend on,
// which implied findings alone cut off from the wanted ones. (Without
// targets every network node is wanted and everything is depended on: the
// pieces left are the virtual observations of observed nodes.)
int VRK_subnetBuilder::NumberComponents() {
  ClearMarks();
  int component = 0;
  checkOnly_.clear();
  for (int i = 0; i < records_.GetSize(); i++) {
    if (records_[i]->mark != 0 || !IsWanted(records_[i])) continue;
    Flood(records_[i], ++component);
    checkOnly_.push_back(0);
  }
  for (int i = 0; implied_ && i < records_.GetSize(); i++) {
    VRK_subnetNode* r = records_[i];
    if (r->mark != 0 || r->evidence < 0 || (hasTargets_ && !r->dependedOn)) continue;
    Flood(r, ++component);
    checkOnly_.push_back(1);
  }
  RemoveMarked(0);
  return component;
}

namespace {

// Whether the observation of a record left alone has probability 0: its
// table, with every parent's outcome absorbed or summed in, gives its
// outcome 0. An intervention's table does not count.
bool ImpossibleAlone(const VRK_subnetNode* record) {
  const VRK_matrix* potential = record->GetPotential();
  if (record->node != nullptr && record->node->GetValue()->IsControlled()) return false;
  return potential != nullptr && potential->GetNumberOfDimensions() == 1 && record->evidence < potential->GetSize() &&
         potential->GetItem(record->evidence) == 0;
}

}  // namespace

// A piece made of one observed record needs no algorithm: a network node's
// value shows the observation, and the observation's probability is read
// off its table. It stays with the builder (which destroys it).
VRK_subnetList* VRK_subnetBuilder::Split(int componentCount) {
  std::unique_ptr<VRK_subnetList> list(new VRK_subnetList());
  std::vector<int> counts(static_cast<size_t>(componentCount), 0);
  for (int i = 0; i < records_.GetSize(); i++) counts[static_cast<size_t>(records_[i]->mark - 1)]++;
  auto alone = [&counts](const VRK_subnetNode* r) {
    return counts[static_cast<size_t>(r->mark - 1)] == 1 && r->evidence >= 0;
  };
  std::vector<char> made(static_cast<size_t>(componentCount), 0);
  for (int i = 0; i < records_.GetSize(); i++)
    if (!alone(records_[i])) made[static_cast<size_t>(records_[i]->mark - 1)] = 1;
  std::vector<VRK_subnet*> pieces(static_cast<size_t>(componentCount), nullptr);
  for (int c = 0; c < componentCount; c++) {
    if (!made[static_cast<size_t>(c)]) continue;
    VRK_subnet* piece = new VRK_subnet(counts[static_cast<size_t>(c)]);
    if (checkOnly_[static_cast<size_t>(c)])
      list->AppendToCheck(piece);
    else
      list->Append(piece);
    pieces[static_cast<size_t>(c)] = piece;
  }
  int kept = 0;
  for (int i = 0; i < records_.GetSize(); i++) {
    VRK_subnetNode* record = records_[i];
    if (alone(record)) {
      if (ImpossibleAlone(record)) list->NoteImpossible(record->node != nullptr ? record->node->GetHandle() : record->observes);
      if (record->node != nullptr) record->SetEvidenceState(record->evidence);
      records_[kept++] = record;
      continue;
    }
    VRK_subnet* piece = pieces[static_cast<size_t>(record->mark - 1)];
    piece->Append(record);
    record->owner = piece;
  }
  records_.SetSize(kept);
  return list.release();
}
