// Algorithm settings, the random generator and the list of clique joint
// probabilities.
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/clique_joint.h"
#include "network/network.h"
#include "network/node.h"

// A count below 1 is refused with -2 before anything is stored, so the earlier setting stays in
// force and no model change is noted.
int VRK_network::SetNumberOfSamples(int count) {
  if (count <= 0) return -2;
  sampleCount_ = count;
  NoteModelChange();
  return 0;
}

int VRK_network::SetNumberOfDiscretizationSamples(int count) {
  if (count <= 0) return -2;
  discSampleCount_ = count;
  NoteModelChange();
  return 0;
}

int VRK_network::SetEpisParams(const VRK_episParams& params) {
  if (!params.IsValid()) return -2;
  episParams_ = params;
  NoteModelChange();
  return 0;
}

int VRK_network::SetAnnealedMapTuning(const VRK_annealedMapTuning& tuning) {
  if (!tuning.IsValid()) return -2;
  tuning_ = tuning;
  NoteModelChange();
  return 0;
}

// The generator is made on first use from randSeed_; later calls return the same object, so its
// sequence runs on between callers.
VRK_randGen* VRK_network::GetRandGen() {
  if (randGen_ == nullptr) randGen_ = new VRK_randGen(randSeed_);
  return randGen_;
}

void VRK_network::ReseedRandGen() {
  // With seed 0 the sequence simply continues; a generator not yet made needs nothing, as
  // GetRandGen will seed it.
  if (randSeed_ != 0 && randGen_ != nullptr) randGen_->Seed(randSeed_);
}

void VRK_network::KeepCliqueJoints(bool keep) {
  if (keep) {
    if (cliqueJoints_ == nullptr) cliqueJoints_ = new std::vector<VRK_cliqueJoint>();
    return;
  }
  // Entries hold bare table pointers, so the tables must go before the list does.
  ClearCliqueJoints();
  delete cliqueJoints_;
  cliqueJoints_ = nullptr;
}

// The emptied list stays allocated: a non-null list is what tells JointProbabilityMatrix to keep
// collecting.
void VRK_network::ClearCliqueJoints() {
  if (cliqueJoints_ == nullptr) return;
  for (VRK_cliqueJoint& joint : *cliqueJoints_) delete joint.table;
  cliqueJoints_->clear();
}

// The copies put in out share their tables with the network's list, so they dangle after
// ClearCliqueJoints.
int VRK_network::GetCliqueJointsOfNode(int handle, std::vector<VRK_cliqueJoint>& out) const {
  if (!IsValidHandle(handle)) return -2;
  if (cliqueJoints_ == nullptr) return -3;
  out.clear();
  for (const VRK_cliqueJoint& joint : *cliqueJoints_)
    if (joint.nodes.FindPosition(handle) >= 0) out.push_back(joint);
  return 0;
}
