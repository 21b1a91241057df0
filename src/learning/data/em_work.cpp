// The working copy, count tables and maximization shared by batch and online
// EM.
#include "learning/data/em_work.h"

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
#include "network/node.h"
#include "network/update_scope.h"

namespace {

constexpr int kCptType = 18;
constexpr int kNoisyMaxType = 146;

// Columns (parent configurations) whose distribution stays as it started,
// by the node's VRK_NOLEARN property: none when absent, all for "ALL",
// otherwise the numbers listed (separated by blanks, commas or semicolons).
void FixedColumns(const VRK_node* node, int columns, std::vector<bool>& fixed) {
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

}  // namespace

VRK_emWork::VRK_emWork(const VRK_em& options, VRK_network& caller, const std::vector<int>& fixed)
    : options_(options), caller_(caller), fixed_(fixed) {}

VRK_emWork::~VRK_emWork() = default;

bool VRK_emWork::IsLearnable(int handle) const {
  return handle >= static_cast<int>(learnable_.size()) || learnable_[static_cast<size_t>(handle)];
}

int VRK_emWork::Prepare() {
  for (int h = caller_.GetFirstNode(); h >= 0; h = caller_.GetNextNode(h)) {
    if (caller_.GetTemporalType(h) == VRK_node::kPlate) {
      caller_.GetLogger()->Error(-51, "EM: learning the parameters of dynamic networks is not available yet");
      return -51;
    }
  }
  learnable_.assign(static_cast<size_t>(caller_.GetLastNode() + 1), false);
  for (int h = caller_.GetFirstNode(); h >= 0; h = caller_.GetNextNode(h)) learnable_[static_cast<size_t>(h)] = true;
  for (int h : fixed_)
    if (h >= 0 && h < static_cast<int>(learnable_.size())) learnable_[static_cast<size_t>(h)] = false;
  VRK_intArray handles;
  for (int h = caller_.GetFirstNode(); h >= 0; h = caller_.GetNextNode(h)) {
    if (!learnable_[static_cast<size_t>(h)]) continue;
    handles.Add(h);
    const VRK_matrix* table = caller_.GetNode(h)->GetDefinition()->GetDefinitionMatrix();
    if (table == nullptr) continue;
    savedHandles_.push_back(h);
    savedTables_.push_back(*table);
  }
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
  VRK_network& copy = *copy_;
  copy.SetAutoUpdate(false);
  copy.SetRelevanceOn(options_.relevance);
  copy.ClearAllEvidence();
  copy.ClearAllTargets();
  copy.SetCaseTracking(false);
  std::vector<int> noisy;
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h))
    if (copy.GetNode(h)->GetType() == kNoisyMaxType) noisy.push_back(h);
  for (int h : noisy) {
    copy.DecomposeNoisyMax(h);
    decomposed_.push_back(h);
  }
  size_t slots = static_cast<size_t>(copy.GetSlotCount());
  start_.resize(slots);
  counts_.resize(slots);
  countRefs_.assign(slots, {});
  slots_.assign(slots, VRK_countTableRef{0, 0});
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h)) {
    VRK_nodeDef* def = copy.GetNode(h)->GetDefinition();
    const VRK_matrix* shape = def->GetExpandedDefinition();
    if (shape == nullptr) continue;
    counts_[static_cast<size_t>(h)].reset(new VRK_matrix(shape->GetDimensions()));
    countRefs_[static_cast<size_t>(h)].push_back(counts_[static_cast<size_t>(h)].get());
    slots_[static_cast<size_t>(h)] = VRK_countTableRef{h, 0};
    if (def->GetType() == kCptType) start_[static_cast<size_t>(h)].reset(new VRK_matrix(*def->GetDefinitionMatrix()));
  }
  return 0;
}

void VRK_emWork::RestoreCaller() {
  VRK_updateScope scope(&caller_, true);
  for (size_t i = 0; i < savedHandles_.size(); i++) {
    VRK_node* node = caller_.GetNode(savedHandles_[i]);
    if (node != nullptr) node->GetDefinition()->SetDefinition(savedTables_[i]);
  }
}

void VRK_emWork::SetRecordEvidence(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches,
                                   int record) {
  VRK_network& copy = *copy_;
  copy.ClearAllEvidence();
  for (const VRK_dataMatch& m : matches) {
    int v = data.Int(m.column, record);
    if (v < 0) continue;
    VRK_node* node = copy.GetNode(m.node);
    if (node->GetValue()->SetEvidence(v) != 0)
      copy.GetLogger()->Error(-2, ("EM: can't set evidence in record " + std::to_string(record + 1) +
                                   " for node " + node->GetId())
                                      .c_str());
  }
}

int VRK_emWork::CountRecord(double* probability, double weight) {
  if (weight == 1.0)
    return VRK_emCountStep(*copy_, slots_, countRefs_, options_.relevance, caller_.GetLogger(), probability);
  if (scratch_.empty()) {
    scratch_.resize(counts_.size());
    scratchRefs_.assign(counts_.size(), {});
    for (size_t h = 0; h < counts_.size(); h++) {
      if (counts_[h] == nullptr) continue;
      scratch_[h].reset(new VRK_matrix(counts_[h]->GetDimensions()));
      scratchRefs_[h].push_back(scratch_[h].get());
    }
  }
  int status = VRK_emCountStep(*copy_, slots_, scratchRefs_, options_.relevance, caller_.GetLogger(), probability);
  for (size_t h = 0; h < scratch_.size(); h++) {
    if (scratch_[h] == nullptr) continue;
    VRK_doubleArray& from = scratch_[h]->GetItems();
    VRK_doubleArray& to = counts_[h]->GetItems();
    for (int i = 0; i < from.GetSize(); i++) {
      to[i] += weight * from[i];
      from[i] = 0.0;
    }
  }
  return status;
}

std::vector<VRK_matrix*> VRK_emWork::CountTables() const {
  std::vector<VRK_matrix*> out;
  for (const auto& counts : counts_) out.push_back(counts.get());
  return out;
}

void VRK_emWork::NormalizeInto(int h, VRK_matrix& table) {
  const VRK_matrix& start = *start_[static_cast<size_t>(h)];
  VRK_doubleArray& items = table.GetItems();
  int n = table.GetSizeOfDimension(table.GetNumberOfDimensions() - 1);
  int columns = n > 0 ? items.GetSize() / n : 0;
  std::vector<bool> fixed;
  FixedColumns(copy_->GetNode(h), columns, fixed);
  for (int c = 0; c < columns; c++) {
    double* column = &items[c * n];
    double sum = 0;
    for (int k = 0; k < n; k++) sum += column[k];
    if (fixed[static_cast<size_t>(c)] || sum == 0) {
      for (int k = 0; k < n; k++) column[k] = start[c * n + k];
      continue;
    }
    double scale = 1.0 / sum;
    for (int k = 0; k < n; k++) {
      double q = column[k] * scale;
      column[k] = std::isnormal(q) ? q : 0.0;
    }
  }
  copy_->GetNode(h)->GetDefinition()->SetDefinition(table);
}

void VRK_emWork::Update(bool fromStart, double keep, double gain) {
  VRK_network& copy = *copy_;
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h)) {
    VRK_matrix* counts = counts_[static_cast<size_t>(h)].get();
    if (counts == nullptr) continue;
    if (IsLearnable(h) && start_[static_cast<size_t>(h)] != nullptr) {
      VRK_matrix table =
          fromStart ? *start_[static_cast<size_t>(h)] : *copy.GetNode(h)->GetDefinition()->GetDefinitionMatrix();
      VRK_doubleArray& items = table.GetItems();
      for (int i = 0; i < items.GetSize(); i++) items[i] = keep * items[i] + gain * (*counts)[i];
      NormalizeInto(h, table);
    }
    counts->FillWith(0.0);
  }
}

void VRK_emWork::CopyBackFrom(VRK_network& source) {
  source.ClearAllEvidence();
  for (int h : decomposed_) source.RecomposeNoisyMax(h);
  VRK_updateScope scope(&caller_, true);
  for (int h = source.GetFirstNode(); h >= 0; h = source.GetNextNode(h)) {
    if (!IsLearnable(h) || h >= static_cast<int>(learnable_.size())) continue;
    VRK_node* from = source.GetNode(h);
    VRK_node* to = caller_.GetNode(h);
    if (to == nullptr) continue;
    if (from->GetType() == kNoisyMaxType && to->GetType() == kNoisyMaxType) {
      auto* learned = static_cast<VRK_noisyMAX*>(from->GetDefinition());
      auto* target = static_cast<VRK_noisyMAX*>(to->GetDefinition());
      // The rows are laid out in the outcome orders of the recomposed
      // definition: the orders travel with them.
      const std::vector<VRK_intArray>& orders = learned->GetParentOutcomeStrengths();
      for (size_t i = 0; i < orders.size(); i++)
        target->SetParentOutcomeStrengthsUnchecked(static_cast<int>(i), orders[i]);
      target->SetParameters(learned->GetParameters());
    } else if (from->GetType() == to->GetType()) {
      const VRK_matrix* table = from->GetDefinition()->GetDefinitionMatrix();
      if (table != nullptr) to->GetDefinition()->SetDefinition(*table);
    }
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
