// Copying a whole network and returning a network to its freshly constructed
// state. Many algorithms work on a private copy of the network they were
// given; the copy flags let them skip the parts they do not need.
#include <cstdint>
#include <new>
#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "equations/ext_function_container.h"
#include "foundation/header.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/rand_gen.h"
#include "inference/update_memory.h"
#include "network/case_library.h"
#include "network/clique_joint.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "network/table_bytes.h"

namespace {

// Called where a copy failed: a bad_alloc goes on as a refusal that says
// what the copy needs and what is left; anything else as it was.
[[noreturn]] void RethrowSayingWhatTheCopyNeeds(const VRK_network& source) {
  try {
    throw;
  } catch (const std::bad_alloc& e) {
    std::string detail = dynamic_cast<const VRK_memoryRefusal*>(&e) != nullptr ? e.what() : "";
    throw VRK_memoryRefusal(VRK_needAndLeftText("while copying the network", VRK_networkBytes(source), detail));
  }
}

}  // namespace

VRK_network::VRK_network(const VRK_network& source, int copyFlags) {
  try {
    CopyContent(source, copyFlags);
  } catch (...) {
    DestroyContent();
    RethrowSayingWhatTheCopyNeeds(source);
  }
}

VRK_network& VRK_network::operator=(const VRK_network& source) {
  if (&source != this) Copy(source, 0);
  return *this;
}

void VRK_network::ForgetContentBookkeeping() {
  pending_.Clear();
  propagated_.clear();
  certainTables_.ForgetAll();
  impliedSupport_.SetComplete(false);
  evidenceAncestors_.Forget();
  influenceDiagram_ = -1;
  dynamic_ = -1;
  solvedValues_ = false;
  indexedValues_ = false;
}

void VRK_network::DestroyContent() {
  // The reasoning owed concerns the nodes going now (a copy of this network
  // made before has it done).
  ForgetContentBookkeeping();
  // Nodes go without removing arcs one by one and without notifications.
  for (VRK_node*& node : slots_) {
    delete node;
    node = nullptr;
  }
  delete submodels_;
  submodels_ = nullptr;
  delete cases_;
  cases_ = nullptr;
  delete dbn_;
  dbn_ = nullptr;
  KeepCliqueJoints(false);
  delete extFunctions_;
  extFunctions_ = nullptr;
  delete randGen_;
  randGen_ = nullptr;
  delete logger_;
  logger_ = nullptr;
  delete updateMemory_;
  updateMemory_ = nullptr;
  idIndex_.Invalidate();
}

void VRK_network::Copy(const VRK_network& source, int copyFlags) {
  if (&source == this) return;
  DestroyContent();
  try {
    CopyContent(source, copyFlags);
  } catch (...) {
    // Out of memory part way: leave an empty, usable network behind rather
    // than one with missing parts.
    DestroyContent();
    slots_.clear();
    ConstructBody();
    Header().SetId("Unnamed");
    Header().SetName("Unnamed");
    RethrowSayingWhatTheCopyNeeds(source);
  }
}

void VRK_network::CopyContent(const VRK_network& source, int copyFlags) {
  // Every slot keeps its place, so a handle names the same node in both.
  // The identifier index is built on the first lookup: many copies are
  // made only to run an algorithm and never look a node up.
  idIndex_.Invalidate();
  ForgetContentBookkeeping();
  // Content put in place of another: a copy kept of the old one is stale.
  NoteModelChange();
  slots_.assign(source.slots_.size(), nullptr);
  for (size_t h = 0; h < source.slots_.size(); h++)
    if (source.slots_[h] != nullptr) slots_[h] = new VRK_node(*source.slots_[h], this, copyFlags);
  firstFree_ = 0;

  liveNodes_ = source.liveNodes_;
  targetCount_ = source.targetCount_;
  bnAlgorithm_ = source.bnAlgorithm_;
  idAlgorithm_ = source.idAlgorithm_;
  randSeed_ = source.randSeed_;
  sampleCount_ = source.sampleCount_;
  discSampleCount_ = source.discSampleCount_;
  zeroAvoidance_ = source.zeroAvoidance_;
  outlierRejection_ = source.outlierRejection_;
  noisyDecomposition_ = source.noisyDecomposition_;
  noisyDecompositionLimit_ = source.noisyDecompositionLimit_;
  readFlags_ = source.readFlags_;
  flags_ = source.flags_;
  relevanceOptions_ = source.relevanceOptions_;
  // The values copied may be as stale as the source's.
  missedChanges_ = source.missedChanges_;
  updateRunning_ = false;
  nesting_ = 0;
  orderValid_ = source.orderValid_;
  orderHasCycle_ = source.orderHasCycle_;
  evidenceFree_ = source.evidenceFree_;
  solvedValues_ = source.solvedValues_;
  indexedValues_ = source.indexedValues_;
  mayHaveCycle_ = source.mayHaveCycle_;
  if (orderValid_)
    order_ = source.order_;
  else
    order_.Flush();

  userProperties_ = source.userProperties_;
  if (!(copyFlags & kCopyNoDocumentation)) documentation_ = source.documentation_;
  episParams_ = source.episParams_;
  tuning_ = source.tuning_;

  cases_ = (copyFlags & kCopyNoCases) ? new VRK_caseLibrary(this)
                                      : new VRK_caseLibrary(*source.cases_, this);
  submodels_ = new VRK_submodelSet(*source.submodels_, this);

  if (source.cliqueJoints_ != nullptr) {
    // The entries keep their node lists: handles mean the same nodes here.
    cliqueJoints_ = new std::vector<VRK_cliqueJoint>();
    cliqueJoints_->reserve(source.cliqueJoints_->size());
    for (const VRK_cliqueJoint& joint : *source.cliqueJoints_) {
      VRK_cliqueJoint copy;
      copy.nodes = joint.nodes;
      if (joint.table != nullptr) copy.table = new VRK_matrix(*joint.table);
      cliqueJoints_->push_back(copy);
    }
  }
  if (source.extFunctions_ != nullptr)
    extFunctions_ = new VRK_extFunctionContainer(*source.extFunctions_);
  // A copied generator continues the source's sequence.
  if (source.randGen_ != nullptr) randGen_ = new VRK_randGen(*source.randGen_);
  logger_ = new Logger(*source.logger_);
  if (source.dbn_ != nullptr && !(copyFlags & kCopyNoDynamicPart))
    dbn_ = new VRK_dbnImpl(*source.dbn_, this);

  listener_ = (copyFlags & kCopyNoListener) ? nullptr : source.listener_;
  allocator_ = source.allocator_;
  for (int code = 0; code < kBNAlgorithmCount; code++) overrides_[code] = source.overrides_[code];
  speakerFactory_ = source.speakerFactory_;
}

void VRK_network::CleanUp() {
  NoteModelChange();
  DestroyContent();
  slots_.clear();
  order_.Flush();
  userProperties_.Flush();
  documentation_.Flush();
  ConstructBody();
  Header().SetId("Unnamed");
  Header().SetName("Unnamed");
}
