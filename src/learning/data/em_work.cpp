// The working copy, count tables and maximization shared by batch and online
// EM.
#include "learning/data/em_work.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "definitions/ci_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/noisy_max.h"
#include "foundation/rand_gen.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/em_count_step.h"
#include "learning/data/matched_cell.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

constexpr int kCptType = 18;
constexpr int kNoisyMaxType = 146;

// 0 and the temporal orders of the node, ascending.
std::vector<int> OrdersOf(VRK_network& net, int handle) {
  std::vector<int> out{0};
  if (net.GetTemporalType(handle) != VRK_node::kPlate) return out;
  VRK_intArray orders;
  net.GetTemporalOrders(handle, orders);
  for (int i = 0; i < orders.GetSize(); i++) out.push_back(orders[i]);
  return out;
}

const VRK_matrix* OrderTable(VRK_nodeDef* def, int order) {
  return order == 0 ? def->GetDefinitionMatrix() : def->GetTemporalDefinition(order);
}

void SetOrderTable(VRK_nodeDef* def, int order, const VRK_matrix& table) {
  if (order == 0)
    def->SetDefinition(table);
  else
    def->SetTemporalDefinition(order, table);
}

}  // namespace

void VRK_noLearnColumns(const VRK_node* node, int columns, std::vector<bool>& fixed) {
  fixed.assign(static_cast<size_t>(columns), false);
  const VRK_userProperties& properties = node->Header().GetUserProperties();
  int at = properties.FindProperty("VRK_NOLEARN");
  if (at < 0) return;
  std::string value = properties.GetValue(at);
  if (value == "ALL") {
    fixed.assign(static_cast<size_t>(columns), true);
    return;
  }
  if (value.size() > 1023) value.resize(1023);
  size_t i = 0;
  while (i < value.size()) {
    size_t j = value.find_first_of(" ,;", i);
    if (j == std::string::npos) j = value.size();
    if (j > i) {
      int column = std::atoi(value.substr(i, j - i).c_str());
      if (column >= 0 && column < columns) fixed[static_cast<size_t>(column)] = true;
    }
    i = j + 1;
  }
}

VRK_emWork::VRK_emWork(const VRK_em& options, VRK_network& caller, const std::vector<int>& fixed)
    : options_(options), caller_(caller), fixed_(fixed) {}

VRK_emWork::~VRK_emWork() {
  if (!restoreOnExit_) return;
  try {
    RestoreCaller();
  } catch (...) {
    // Tables of the saved size were held a moment ago; nothing more can be
    // done here.
  }
}

void VRK_emWork::KeepTables(const std::vector<int>& handles) {
  kept_.assign(static_cast<size_t>(caller_.GetSlotCount()), 0);
  for (int h : handles)
    if (h >= 0 && static_cast<size_t>(h) < kept_.size()) kept_[static_cast<size_t>(h)] = 1;
}

bool VRK_emWork::IsKept(int handle) const {
  return handle >= 0 && static_cast<size_t>(handle) < kept_.size() && kept_[static_cast<size_t>(handle)];
}

bool VRK_emWork::IsLearnable(int handle) const {
  return handle >= static_cast<int>(learnable_.size()) || learnable_[static_cast<size_t>(handle)];
}

int VRK_emWork::Prepare(bool online) {
  dynamic_ = false;
  for (int h = caller_.GetFirstNode(); h >= 0 && !dynamic_; h = caller_.GetNextNode(h))
    dynamic_ = caller_.GetTemporalType(h) == VRK_node::kPlate;
  learnable_.assign(static_cast<size_t>(caller_.GetLastNode() + 1), false);
  for (int h = caller_.GetFirstNode(); h >= 0; h = caller_.GetNextNode(h)) learnable_[static_cast<size_t>(h)] = true;
  for (int h : fixed_)
    if (h >= 0 && h < static_cast<int>(learnable_.size())) learnable_[static_cast<size_t>(h)] = false;
  // The working copy has the caller's structure: what it would refuse is
  // refused here, before the caller's network gets its start.
  if (dynamic_) {
    int status = CheckDynamicStructure(online);
    if (status != 0) return status;
  }
  VRK_intArray handles;
  for (int h = caller_.GetFirstNode(); h >= 0; h = caller_.GetNextNode(h))
    if (learnable_[static_cast<size_t>(h)]) handles.Add(h);
  SaveCallerTables(handles);
  restoreOnExit_ = true;
  const VRK_intArray* list = fixed_.empty() ? nullptr : &handles;
  if (list == nullptr || handles.GetSize() > 0) {
    if (options_.uniformizeParameters) {
      caller_.UniformizeParameters(list);
    } else if (options_.randomizeParameters) {
      VRK_randGen random(options_.seed);
      caller_.RandomizeParameters(&random, list);
    }
  }
  copy_.reset(new VRK_network(caller_));
  // The copy learns with the start the kept nodes were given, which every
  // record's update reads (their own tables are not checked under a random
  // or uniform start); the caller has its own back.
  PutBackSaved(false);
  VRK_network& copy = *copy_;
  // What the working copy logs (values it refuses as evidence) is the
  // caller's to read.
  copy.GetLogger()->Redirect(caller_.GetLogger());
  copy.SetAutoUpdate(false);
  copy.SetRelevanceOn(options_.relevance);
  copy.ClearAllEvidence();
  copy.ClearAllTargets();
  copy.SetCaseTracking(false);
  if (dynamic_) inference_.reset(new VRK_network());
  std::vector<int> noisy;
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h))
    if (copy.GetNode(h)->GetType() == kNoisyMaxType) noisy.push_back(h);
  for (int h : noisy) {
    copy.DecomposeNoisyMax(h);
    decomposed_.push_back(h);
  }
  MarkHelpers();
  MakeTables();
  return 0;
}

void VRK_emWork::MarkHelpers() {
  VRK_network& copy = *copy_;
  // The helpers may take the handles of nodes the caller deleted: each is
  // found by walking up from its node through the nodes that are not the
  // caller's (the node's former parents are).
  learnable_.resize(static_cast<size_t>(copy.GetSlotCount()), false);
  std::vector<char> seen(learnable_.size(), 0);
  for (int h : decomposed_) {
    bool learn = IsLearnable(h);
    std::vector<int> open;
    auto parentsOf = [&](int x) {
      const VRK_intArray& parents = copy.GetNode(x)->Parents();
      for (int k = 0; k < parents.GetSize(); k++) open.push_back(parents[k]);
    };
    parentsOf(h);
    while (!open.empty()) {
      int x = open.back();
      open.pop_back();
      if (caller_.IsValidHandle(x) || seen[static_cast<size_t>(x)]) continue;
      seen[static_cast<size_t>(x)] = 1;
      learnable_[static_cast<size_t>(x)] = learn;
      parentsOf(x);
    }
  }
}

int VRK_emWork::CheckDynamicStructure(bool online) const {
  VRK_network::Logger* log = caller_.GetLogger();
  auto outcomes = [&](int h) { return caller_.GetNode(h)->GetDefinition()->GetNumberOfOutcomes(); };
  // The anchor parents of a plate node: batch EM learns by the unrolled
  // model, where the slices after the first take the rows of the anchors'
  // first outcomes (em_slices.cpp), temporal arcs or none; online EM lets
  // them stand, in slice 0, for the order-1 temporal parents, which must
  // match them in number and outcomes.
  auto anchors = [&](int h) {
    if (!online || caller_.GetTemporalType(h) != VRK_node::kPlate) return 0;
    std::vector<int> list;
    const VRK_intArray& parents = caller_.GetNode(h)->Parents();
    for (int k = 0; k < parents.GetSize(); k++)
      if (caller_.GetTemporalType(parents[k]) == VRK_node::kAnchor) list.push_back(parents[k]);
    if (list.empty()) return 0;
    VRK_intArray first;
    caller_.GetTemporalParents(h, 1, first);
    if (first.GetSize() != static_cast<int>(list.size())) {
      log->Error(-19, "EM: temporal plate node number of parents mismatch for t=0 and t>0");
      return -19;
    }
    for (size_t k = 0; k < list.size(); k++) {
      if (outcomes(list[k]) != outcomes(first[static_cast<int>(k)])) {
        log->Error(-19, "EM: temporal plate node number of parent states mismatch for t=0 and t>0");
        return -19;
      }
    }
    return 0;
  };
  // Named: the node may be any of the network's, plate node or not.
  auto noisyMax = [&](int h) {
    if (caller_.GetNode(h)->GetType() != kNoisyMaxType) return 0;
    std::string which =
        std::string(": node '") + caller_.GetNode(h)->GetId() + "' is a noisy-MAX node in a network with plate nodes";
    if (online) return log->Error(-1, ("EM: noisy-max is not supported in dbns" + which).c_str());
    return log->Error(-51, ("EM: noisy-max nodes are not supported in DBNs" + which).c_str());
  };
  // Online EM checks node by node; batch EM the plate structure of every
  // node first, the node types after.
  int status = 0;
  for (int h = caller_.GetFirstNode(); h >= 0 && status == 0; h = caller_.GetNextNode(h)) {
    status = anchors(h);
    if (status == 0 && online) status = noisyMax(h);
  }
  for (int h = caller_.GetFirstNode(); h >= 0 && status == 0 && !online; h = caller_.GetNextNode(h))
    status = noisyMax(h);
  return status;
}

void VRK_emWork::SaveCallerTables(const VRK_intArray& handles) {
  for (int i = 0; i < handles.GetSize(); i++) {
    int h = handles[i];
    VRK_nodeDef* def = caller_.GetNode(h)->GetDefinition();
    for (int order : OrdersOf(caller_, h)) {
      const VRK_matrix* table = OrderTable(def, order);
      if (table != nullptr) saved_.push_back(SavedTable{h, order, *table});
    }
  }
}

void VRK_emWork::MakeTables() {
  VRK_network& copy = *copy_;
  size_t slots = static_cast<size_t>(copy.GetSlotCount());
  tables_.clear();
  tables_.resize(slots);
  discard_.resize(slots);
  anchorDims_.assign(slots, {});
  countRefs_.assign(slots, {});
  slots_.assign(slots, VRK_countTableRef{0, 0});
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h)) {
    VRK_nodeDef* def = copy.GetNode(h)->GetDefinition();
    std::vector<int> orders = OrdersOf(copy, h);
    std::vector<OrderTables>& tables = tables_[static_cast<size_t>(h)];
    tables.resize(static_cast<size_t>(orders.back() + 1));
    countRefs_[static_cast<size_t>(h)].assign(tables.size() + 1, nullptr);
    for (int order : orders) {
      const VRK_matrix* shape = order == 0 ? def->GetExpandedDefinition() : def->GetTemporalDefinition(order);
      if (shape == nullptr) continue;
      OrderTables& t = tables[static_cast<size_t>(order)];
      t.counts.reset(new VRK_matrix(shape->GetDimensions()));
      countRefs_[static_cast<size_t>(h)][static_cast<size_t>(order)] = t.counts.get();
      if (def->GetType() == kCptType) t.start.reset(new VRK_matrix(*shape));
    }
    slots_[static_cast<size_t>(h)] = VRK_countTableRef{h, 0};
  }
}

void VRK_emWork::RestoreCaller() {
  restoreOnExit_ = false;
  PutBackSaved(true);
}

void VRK_emWork::PutBackSaved(bool all) {
  VRK_updateScope scope(&caller_, true);
  for (const SavedTable& saved : saved_) {
    VRK_node* node = caller_.GetNode(saved.handle);
    if (node != nullptr && (all || IsKept(saved.handle)))
      SetOrderTable(node->GetDefinition(), saved.order, saved.table);
  }
}

int VRK_emWork::SetRecordEvidence(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches,
                                  int record, bool oneSlice, std::string* refused) {
  VRK_network& copy = *copy_;
  if (dynamic_ && oneSlice) copy.SetNumberOfSlices(1);
  copy.ClearAllEvidence();
  if (copy.IsRelevanceOn() != options_.relevance) copy.SetRelevanceOn(options_.relevance);
  int status = SetRecordValues(data, matches, record, refused);
  if (status == 0 || !copy.IsRelevanceOn()) return status;
  // Relevance reasoning refuses a value that the findings it derives from
  // other values contradict (it derives them where a table's other entries
  // are exactly 0, so such a record is impossible). EM says so in its own
  // words, naming the record and the tables it is impossible under, from
  // the record's probability: the record is set again without that
  // reasoning, which comes back with the next record.
  copy.ClearAllEvidence();
  copy.SetRelevanceOn(false);
  return SetRecordValues(data, matches, record, refused);
}

int VRK_emWork::SetRecordValues(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches, int record,
                                std::string* refused) {
  VRK_network& copy = *copy_;
  for (const VRK_dataMatch& m : matches) {
    int v;
    if (!VRK_matchedOutcome(data, m.column, record, &v)) continue;
    VRK_node* node = copy.GetNode(m.node);
    // Slice 0 of a plate node with temporal tables is its own evidence;
    // every other plate node's value goes to the slice.
    bool temporal = false;
    if (dynamic_ && copy.GetTemporalType(m.node) == VRK_node::kPlate) {
      if (m.slice >= copy.GetNumberOfSlices()) copy.SetNumberOfSlices(m.slice + 1);
      VRK_intArray orders;
      copy.GetTemporalOrders(m.node, orders);
      temporal = orders.GetSize() == 0 || m.slice != 0;
    }
    int status = temporal ? node->GetValue()->SetTemporalEvidence(m.slice, v) : node->GetValue()->SetEvidence(v);
    if (status == 0) continue;
    if (refused != nullptr) {
      const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
      std::string outcome = ids != nullptr && v < ids->GetSize() ? (*ids)[v] : std::to_string(v);
      *refused = "the value '" + outcome + "' of node '" + node->GetId() + "'" +
                 (temporal ? " at slice " + std::to_string(m.slice) : std::string()) +
                 " was refused as evidence";
    }
    return status;
  }
  return 0;
}

int VRK_emWork::RefuseImpossibleRecord(const VRK_dataset& data, int record, int pass, const std::string& refused) {
  std::string under = pass == 0   ? "the tables learned from the records before it"
                      : pass == 1 ? "the tables EM starts from"
                                  : "the tables of pass " + std::to_string(pass);
  std::string message = "EM: record " + std::to_string(data.StoredRecord(record)) + " is impossible under " + under +
                        (refused.empty() ? " (its evidence has probability 0)" : " (" + refused + ")") +
                        ", and EM learns only from possible records";
  bool drawn = options_.randomizeParameters || options_.uniformizeParameters;
  if (pass > 1)
    message += ": its probability underflowed to 0";
  else if (!drawn)
    message += ": the network's tables are taken as they are (random and uniform starts are off); correct the "
               "record, or start from random or uniform parameters";
  else if (!fixed_.empty())
    message += ": a random or uniform start leaves every learned table positive, so the fixed nodes' tables rule "
               "it out; correct the record, or learn those nodes too";
  return caller_.GetLogger()->Error(-43, message.c_str());
}

int VRK_emWork::CountRecord(double* probability, double weight) {
  VRK_network& net = Inference();
  if (weight == 1.0)
    return VRK_emCountStep(net, slots_, countRefs_, options_.relevance, caller_.GetLogger(), probability);
  // The scratch tables mirror the count tables (also those that take the
  // counts of copies without a table of their own, made as they are met).
  scratchRefs_.resize(countRefs_.size());
  for (size_t h = 0; h < countRefs_.size(); h++) {
    scratchRefs_[h].resize(countRefs_[h].size(), nullptr);
    for (size_t e = 0; e < countRefs_[h].size(); e++) {
      VRK_matrix* counts = countRefs_[h][e];
      VRK_matrix*& mirror = scratchRefs_[h][e];
      if (counts == nullptr || (mirror != nullptr && mirror->SameDimensions(*counts))) continue;
      scratch_.emplace_back(new VRK_matrix(counts->GetDimensions()));
      mirror = scratch_.back().get();
    }
  }
  int status = VRK_emCountStep(net, slots_, scratchRefs_, options_.relevance, caller_.GetLogger(), probability);
  for (size_t h = 0; h < countRefs_.size(); h++) {
    for (size_t e = 0; e < countRefs_[h].size(); e++) {
      if (countRefs_[h][e] == nullptr) continue;
      VRK_doubleArray& from = scratchRefs_[h][e]->GetItems();
      VRK_doubleArray& to = countRefs_[h][e]->GetItems();
      for (int i = 0; i < from.GetSize(); i++) {
        to[i] += weight * from[i];
        from[i] = 0.0;
      }
    }
  }
  return status;
}

const VRK_matrix* VRK_emWork::Counts(int handle, int order) const {
  if (handle < 0 || static_cast<size_t>(handle) >= tables_.size() || order < 0 ||
      static_cast<size_t>(order) >= tables_[static_cast<size_t>(handle)].size())
    return nullptr;
  return tables_[static_cast<size_t>(handle)][static_cast<size_t>(order)].counts.get();
}

std::vector<VRK_matrix*> VRK_emWork::CountTables() const {
  std::vector<VRK_matrix*> out;
  for (const auto& refs : countRefs_) out.push_back(refs.empty() ? nullptr : refs[0]);
  return out;
}

void VRK_emWork::NormalizeInto(int h, int order, VRK_matrix& table) {
  const VRK_matrix& start = *tables_[static_cast<size_t>(h)][static_cast<size_t>(order)].start;
  VRK_doubleArray& items = table.GetItems();
  int n = table.GetSizeOfDimension(table.GetNumberOfDimensions() - 1);
  int columns = n > 0 ? items.GetSize() / n : 0;
  std::vector<bool> fixed;
  VRK_noLearnColumns(copy_->GetNode(h), columns, fixed);
  for (int c = 0; c < columns; c++) {
    double* column = &items[c * n];
    double sum = 0;
    for (int k = 0; k < n; k++) sum += column[k];
    // A column no record reaches keeps its start; so does one reached with
    // less weight than a normal double holds (a parent configuration of
    // posterior 1e-310), whose reciprocal would overflow and whose entries
    // hold too few bits to be a distribution.
    if (fixed[static_cast<size_t>(c)] || !(sum >= DBL_MIN) || !std::isfinite(sum)) {
      for (int k = 0; k < n; k++) column[k] = start[c * n + k];
      continue;
    }
    // Divided, not multiplied by 1 / sum; and a quotient below the smallest
    // normal double is kept, not flushed to 0: an entry becomes 0 only where
    // no record put weight, so that a record possible under this pass's
    // tables stays possible under the next.
    for (int k = 0; k < n; k++) column[k] /= sum;
  }
  SetOrderTable(copy_->GetNode(h)->GetDefinition(), order, table);
}

void VRK_emWork::Update(bool fromStart, double keep, double gain) {
  VRK_network& copy = *copy_;
  FoldAnchorFreeCounts();
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h)) {
    std::vector<OrderTables>& tables = tables_[static_cast<size_t>(h)];
    for (size_t order = 0; order < tables.size(); order++) {
      VRK_matrix* counts = tables[order].counts.get();
      if (counts == nullptr) continue;
      const VRK_matrix* start = tables[order].start.get();
      if (IsLearnable(h) && start != nullptr) {
        VRK_matrix table =
            fromStart ? *start : *OrderTable(copy.GetNode(h)->GetDefinition(), static_cast<int>(order));
        VRK_doubleArray& items = table.GetItems();
        for (int i = 0; i < items.GetSize(); i++) items[i] = keep * items[i] + gain * (*counts)[i];
        NormalizeInto(h, static_cast<int>(order), table);
      }
      counts->FillWith(0.0);
    }
  }
  for (auto& discard : discard_)
    if (discard != nullptr) discard->FillWith(0.0);
}

void VRK_emWork::CopyBackFrom(VRK_network& source) {
  source.ClearAllEvidence();
  for (int h : decomposed_) source.RecomposeNoisyMax(h);
  VRK_updateScope scope(&caller_, true);
  for (int h = source.GetFirstNode(); h >= 0; h = source.GetNextNode(h)) {
    if (!IsLearnable(h) || h >= static_cast<int>(learnable_.size()) || IsKept(h)) continue;
    VRK_node* from = source.GetNode(h);
    VRK_node* to = caller_.GetNode(h);
    if (to == nullptr) continue;
    if (from->GetType() == kNoisyMaxType && to->GetType() == kNoisyMaxType) {
      auto* learned = static_cast<VRK_noisyMAX*>(from->GetDefinition());
      auto* target = static_cast<VRK_noisyMAX*>(to->GetDefinition());
      // The recomposition lays the rows out in orders of its own, which keep
      // only each parent's distinguished outcome: the rows go back into the
      // caller's orders, each under its outcome (the table stays the same).
      InCallersOrders(*learned, *target);
      const std::vector<VRK_intArray>& orders = learned->GetParentOutcomeStrengths();
      for (size_t i = 0; i < orders.size(); i++)
        target->SetParentOutcomeStrengthsUnchecked(static_cast<int>(i), orders[i]);
      target->SetParameters(learned->GetParameters());
    } else if (from->GetType() == to->GetType()) {
      for (int order : OrdersOf(source, h)) {
        const VRK_matrix* table = OrderTable(from->GetDefinition(), order);
        if (table != nullptr) SetOrderTable(to->GetDefinition(), order, *table);
      }
    }
  }
}

void VRK_emWork::InCallersOrders(VRK_noisyMAX& learned, const VRK_noisyMAX& caller) {
  const std::vector<VRK_intArray>& own = caller.GetParentOutcomeStrengths();
  for (size_t i = 0; i < own.size() && i < learned.GetParentOutcomeStrengths().size(); i++) {
    const VRK_intArray& order = learned.GetParentOutcomeStrengths()[i];
    int n = order.GetSize();
    // Both keep the distinguished outcome last; anything else is left alone.
    if (own[i].GetSize() != n || n == 0 || own[i][n - 1] != order[n - 1]) continue;
    std::vector<int> rowOf(static_cast<size_t>(n), -1);
    for (int j = 0; j < n; j++)
      if (order[j] >= 0 && order[j] < n) rowOf[static_cast<size_t>(order[j])] = j;
    VRK_intArray permutation;
    bool moves = false;
    for (int j = 0; j < n; j++) {
      int x = own[i][j];
      permutation.Add(x >= 0 && x < n ? rowOf[static_cast<size_t>(x)] : -1);
      moves = moves || permutation[j] != j;
    }
    if (moves) learned.ReorderParentOutcomeRows(static_cast<int>(i), permutation);
  }
}

void VRK_emWork::CopyBack(bool keepCopy) {
  if (keepCopy && !decomposed_.empty()) {
    VRK_network scratch(*copy_);
    CopyBackFrom(scratch);
  } else {
    CopyBackFrom(*copy_);
  }
}
