/*
 * Carries a sampling update from evidence to posteriors. Run settles one-node sub-networks
 * exactly, builds one run of records for each remaining sub-network, draws the samples, and turns
 * the counts or summed weights into node values. The records hold raw pointers into their run's
 * vectors, so BuildRun measures and sizes those vectors in a first pass, fills the records in a
 * second, and nothing may resize them afterwards. Derived samplers plug in through the virtual
 * methods and share one random generator.
 */
#include "inference/sampling_frame.h"

#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/rand_gen.h"
#include "inference/piece_evidence.h"
#include "inference/sampling_support.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "network/network.h"
#include "network/node.h"

namespace {

const int kSamplingMode = VRK_subnetBuilder::kAbsorbRoots | VRK_subnetBuilder::kImpliedEvidence;

}  // namespace

// The record's outcomeCount and cumulative must be set first, and the block behind cumulative must
// hold from.GetSize() doubles.
void VRK_sampleRun::Cumulate(VRK_sampleRecord& record, const VRK_matrix& from) {
  record.searchable = VRK_cumulateRows(from.GetItems().Items(), from.GetSize(), record.outcomeCount,
                                       record.cumulative);
}

VRK_samplingFrame::VRK_samplingFrame(VRK_network* network) : network_(network) {}

VRK_samplingFrame::~VRK_samplingFrame() {}

// With parents ahead of children, RowStart finds every parent's outcome set when a child is drawn.
void VRK_samplingFrame::Order(VRK_subnet& subnet) { subnet.SortTopologically(); }

void VRK_samplingFrame::Prepare(VRK_sampleRun&) {}

// The runs share generator_, so this interleaving decides which random numbers each sub-network
// gets; another order would change the results for the same seed.
void VRK_samplingFrame::DrawAll(int sampleCount) {
  for (int i = 0; i < sampleCount; i++)
    for (auto& run : runs_) DrawSample(*run, i);
}

void VRK_samplingFrame::BuildRun(VRK_sampleRun& run, VRK_subnet* subnet) {
  run.subnet = subnet;
  Order(*subnet);
  int count = subnet->GetSize();
  int links = 0, entries = 0, outcomes = 0;
  for (int i = 0; i < count; i++) {
    VRK_subnetNode* record = (*subnet)[i];
    // Set for every node in this pass, because the next one copies the parents' positions into the
    // links.
    record->position = i;
    links += 2 * record->parents.GetSize();
    const VRK_matrix* potential = record->GetPotential();
    if (potential != nullptr) entries += potential->GetSize();
    outcomes += record->GetOutcomeCount();
  }
  run.records.resize(static_cast<size_t>(count));
  run.links.resize(static_cast<size_t>(links));
  // A copy of every table: refused with its size when memory cannot hold it.
  VRK_checkBlock(static_cast<int64_t>(entries) * static_cast<int64_t>(sizeof(double)),
                 "The sampler's cumulative copy of the probability tables");
  run.cumulative.resize(static_cast<size_t>(entries));
  if (CountsSamples())
    run.counts.assign(static_cast<size_t>(outcomes), 0);
  else
    run.weights.assign(static_cast<size_t>(outcomes), 0.0);
  int* link = run.links.data();
  double* cumulative = run.cumulative.data();
  int offset = 0;
  for (int i = 0; i < count; i++) {
    VRK_subnetNode* from = (*subnet)[i];
    VRK_sampleRecord& record = run.records[static_cast<size_t>(i)];
    const VRK_matrix* potential = from->GetPotential();
    record.node = from->node;
    record.evidence = from->evidence;
    record.outcomeCount = from->GetOutcomeCount();
    record.potential = potential;
    record.parentCount = from->parents.GetSize();
    record.parentPositions = link;
    record.parentStrides = link + record.parentCount;
    for (int j = 0; j < record.parentCount; j++) {
      link[j] = from->parents[j]->position;
      // Strides come from the potential, so a record without one must have no parents. With
      // strides 6 and 2 and parents at outcomes 1 and 2, RowStart gives 6 + 4 = 10.
      link[record.parentCount + j] = potential->GetStrides()[j];
    }
    link += 2 * record.parentCount;
    if (CountsSamples())
      record.counts = run.counts.data() + offset;
    else
      record.weights = run.weights.data() + offset;
    // Records with 2, 3 and 2 outcomes start at 0, 2 and 5 in a block of 7.
    offset += record.outcomeCount;
    if (potential != nullptr) {
      record.table = potential->GetItems().Items();
      record.cumulative = cumulative;
      cumulative += potential->GetSize();
      run.Cumulate(record, *potential);
    }
  }
}

void VRK_samplingFrame::AddWeighted(VRK_sampleRun& run, const VRK_scaledWeight& weight) {
  double rescale;
  // With the scale at 2^0, a weight of 0.5 x 2^500 raises it to 2^500: w is 0.5 and the older sums
  // shrink by 2^-500 before w joins them.
  double w = run.scale.Place(weight, rescale);
  if (rescale != 1) {
    run.total *= rescale;
    for (double& sum : run.weights) sum *= rescale;
  }
  if (!(w > 0)) return;  // far below the samples before it
  run.total += w;
  // Each record gains the same w as the total, so its weights divided by the total sum to 1, up to
  // rounding.
  for (VRK_sampleRecord& x : run.records) x.weights[x.outcome] += w;
}

bool VRK_samplingFrame::Finish(VRK_sampleRun& run) {
  bool counted = CountsSamples();
  // The divisor used below is 0 here, so the nodes without evidence are marked invalid instead.
  if (counted ? run.accepted == 0 : !(run.total != 0)) {
    for (const VRK_sampleRecord& record : run.records) {
      if (record.node == nullptr) continue;
      VRK_nodeVal* value = record.node->GetValue();
      if (!value->HasEvidence()) value->MarkInvalid();
    }
    network_->GetLogger()->Error(-5, VRK_kNoUsefulSamples);
    return false;
  }
  for (const VRK_sampleRecord& record : run.records) {
    if (record.node == nullptr) continue;
    VRK_nodeVal* value = record.node->GetValue();
    VRK_matrix* table = value->GetMatrix();
    int n = record.outcomeCount;
    table->SetSize(n);
    double* items = table->GetItems().Items();
    // 30 and 10 counts out of 40 accepted give 0.75 and 0.25; the cast keeps the division from
    // truncating to 0.
    for (int k = 0; k < n; k++)
      items[k] = counted ? static_cast<double>(record.counts[k]) / run.accepted
                         : record.weights[k] / run.total;
    value->MarkValid();
  }
  return true;
}

int VRK_samplingFrame::Run() {
  VRK_subnetList* list = network_->BuildRelevantSubnets(kSamplingMode);
  if (list == nullptr) return 0;
  VRK_subnetListOwner owner(list);
  if (VRK_checkDependedPiecesAtDefaultLimit(network_, *list) != 0) return -42;
  // An observation that the evidence cut off from every other node and
  // whose probability is 0 leaves nothing to sample, as a sub-network whose
  // every sample has weight 0 would.
  bool failed = VRK_reportImpossibleObservations(network_, *list);
  // Runs backwards so that a removal shifts only entries already visited.
  for (int i = list->GetSize() - 1; i >= 0; i--) {
    VRK_subnet* subnet = (*list)[i];
    if (subnet->GetSize() != 1) continue;
    (*subnet)[0]->StorePotentialAsBelief();
    list->RemoveAt(i);
  }
  runs_.reserve(static_cast<size_t>(list->GetSize()));
  for (int i = 0; i < list->GetSize(); i++) {
    runs_.emplace_back(new VRK_sampleRun());
    BuildRun(*runs_.back(), (*list)[i]);
    Prepare(*runs_.back());
  }
  // Prepare has already run, so it cannot rely on generator_ for draws.
  network_->ReseedRandGen();
  generator_ = network_->GetRandGen();
  DrawAll(network_->GetNumberOfSamples());
  // A failed sub-network does not stop the others from getting their posteriors.
  for (size_t i = 0; i < runs_.size(); i++) {
    if (!Finish(*runs_[i])) failed = true;
    DeleteSubnetAt(&list, static_cast<int>(i));
  }
  runs_.clear();
  return failed ? -5 : 0;
}
