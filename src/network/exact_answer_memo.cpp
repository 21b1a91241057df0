/*
 * Tells whether a network is still in the state remembered after an earlier computation, so that
 * its values can serve again. Describe flattens settings, evidence and wanted values into a list
 * of words; Remember keeps that list, and Answers builds a new one and compares the two whole.
 * Check compares the state after a propagation with a recorded list, and counts and prints a
 * mismatch.
 */
#include "network/exact_answer_memo.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Bit patterns make the comparison exact: 0.0 and -0.0 differ, while a NaN matches the same NaN.
uint64_t Bits(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The length goes first to keep neighbouring texts apart: "ab", "c" starts with 2, but "a", "bc"
// starts with 1. Null is written as an empty text.
void AddText(const char* text, std::vector<uint64_t>& out) {
  const size_t n = text != nullptr ? std::strlen(text) : 0;
  out.push_back(n);
  for (size_t i = 0; i < n; i++) out.push_back(static_cast<unsigned char>(text[i]));
}

}  // namespace

// Entries follow a fixed order, and parts of varying length are preceded by their count. No
// definition is read: the model stamp stands for them.
void VRK_exactAnswerMemo::Describe(VRK_network& network, int code, std::vector<uint64_t>& out) {
  out.clear();
  out.push_back(static_cast<uint64_t>(code));
  out.push_back(network.GetModelStamp());
  out.push_back(network.IsRelevanceOn() ? 1 : 0);
  out.push_back(static_cast<uint64_t>(network.GetRelevanceOptions()));
  const VRK_userProperties& properties = network.GetUserProperties();
  out.push_back(static_cast<uint64_t>(properties.GetNumberOfProperties()));
  for (int i = 0; i < properties.GetNumberOfProperties(); i++) {
    AddText(properties.GetId(i), out);
    AddText(properties.GetValue(i), out);
  }
  std::vector<double> likelihoods;
  const bool hasTargets = network.GetNumberOfTargets() > 0;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    VRK_node* node = network.GetNode(h);
    VRK_nodeVal* value = node->GetValue();
    out.push_back(static_cast<uint64_t>(h));
    out.push_back(node->IsTarget() ? 1 : 0);
    out.push_back(static_cast<uint64_t>(value->GetFlags()));
    out.push_back(static_cast<uint64_t>(static_cast<int64_t>(value->GetEvidence())));
    double number = 0;
    out.push_back(value->GetContEvidence(number) == 0 ? Bits(number) : 0);
    // The vector is shared by the loop's passes; uncleared, it would give a node without virtual
    // evidence the previous node's numbers.
    likelihoods.clear();
    // The likelihoods as given: where scaling them would have lost digits the
    // update reads these, and the scaled ones alone need not tell two apart.
    if (value->HasVirtualEvidence() && value->GetGivenLikelihoods(likelihoods) != 0)
      value->GetVirtualEvidence(likelihoods);
    out.push_back(likelihoods.size());
    for (double l : likelihoods) out.push_back(Bits(l));
    // The values of the wanted nodes only: an update with targets puts the
    // others back as they were before it.
    if (hasTargets && !node->IsTarget()) continue;
    out.push_back(value->IsValid() ? 1 : 0);
    const VRK_matrix* belief = value->GetMatrix();
    const int size = belief != nullptr ? belief->GetSize() : 0;
    out.push_back(static_cast<uint64_t>(size));
    for (int k = 0; k < size; k++) out.push_back(Bits(belief->GetItems()[k]));
  }
}

bool VRK_exactAnswerMemo::Answers(VRK_network& network, int code) {
  if (inputs_.empty()) return false;
  const bool hasTargets = network.GetNumberOfTargets() > 0;
  // Validity is tested apart from the comparison, since a state remembered with invalid values
  // would otherwise match itself.
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    if ((!hasTargets || node->IsTarget()) && !node->GetValue()->IsValid()) return false;
  }
  Describe(network, code, scratch_);
  return scratch_ == inputs_;
}

void VRK_exactAnswerMemo::Remember(VRK_network& network, int code) { Describe(network, code, inputs_); }


namespace {

// A count rather than a flag, so that checking stays on until the last of several overlapping
// scopes ends.
std::atomic<int> checkingScopes{0};
std::atomic<long long> contradictions{0};

// The variable is read once, at the first call, so later changes to it go unnoticed.
bool CheckingByEnvironment() {
  static const bool on = [] {
    const char* value = std::getenv("TARSK_CHECK_EXACT_MEMO");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return on;
}

}  // namespace

bool VRK_exactAnswerMemo::Checking() { return checkingScopes.load() > 0 || CheckingByEnvironment(); }

long long VRK_exactAnswerMemo::Contradictions() { return contradictions.load(); }

VRK_exactAnswerMemo::CheckingScope::CheckingScope() { ++checkingScopes; }

VRK_exactAnswerMemo::CheckingScope::~CheckingScope() { --checkingScopes; }

// The recorded list must not be scratch_ itself, which Describe overwrites before the comparison.
// A nonzero status counts as a contradiction without comparing.
void VRK_exactAnswerMemo::Check(VRK_network& network, int code, int status, const std::vector<uint64_t>& recorded) {
  if (status == 0) {
    Describe(network, code, scratch_);
    if (scratch_ == recorded) return;
  }
  ++contradictions;
  std::fprintf(stderr,
               "tarsk: the exact-answer memo answered a network of %d nodes (algorithm %d) where a propagation %s\n",
               network.GetNumberOfNodes(), code, status == 0 ? "wrote other inputs or values" : "failed");
}
