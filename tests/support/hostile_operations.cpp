/*
 * Drives a network through random sequences of editing, inference and file calls, mixing proper
 * arguments with bad handles, extreme numbers, null pointers and lists of the wrong length. Step
 * picks a group of operations, and the group's method draws its arguments from choices_, makes the
 * call on network_ and returns a line of text about it. The network is kept between steps, so each
 * call meets whatever state the earlier ones left. A refused call is an ordinary result; a text
 * that begins with "!" marks a broken expectation.
 */
#include "support/hostile_operations.h"

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "definitions/cast.h"
#include "definitions/ci_def.h"
#include "definitions/demorgan.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/noisy_max.h"
#include "equations/equation_def.h"
#include "equations/mau_def.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/rand_gen.h"
#include "network/case.h"
#include "network/network.h"
#include "network/node.h"
#include "support/expression_stress.h"

namespace tarsk_test {

namespace {

// The most nodes the operations build, so that exact inference stays cheap.
const int kMaxNodes = 10;
// Ten named kinds of node followed by five bare numbers, so that both AddNode and ChangeType are
// also called with types outside the named ones.
const int kTypes[] = {VRK_nodeDef::kCpt,       VRK_nodeDef::kTruthTable, VRK_nodeDef::kDecision,
                      VRK_nodeDef::kUtility,   VRK_nodeDef::kNoisyMax,   VRK_nodeDef::kNoisyAdder,
                      VRK_nodeDef::kCast,      VRK_nodeDef::kDemorgan,   VRK_nodeDef::kEquation,
                      VRK_nodeDef::kMau,       0,                        -1,
                      2,                       16,                       1000};

// Zero and negative codes are ordinary results; a positive one is unexpected and gets the mark:
// "AddArc -> -2" but "!AddArc -> 1".
std::string Status(const char* what, int status) {
  std::string out = status > 0 ? "!" : "";
  return out + what + " -> " + std::to_string(status);
}

}  // namespace

// Joins two bytes, the first one high: 0x12 and 0x34 give 0x1234, so a value lies in 0 to 65535.
// Past the end of the data the missing bytes count as 0, so a lone last byte 0x12 gives 0x1200,
// and later calls give 0 without moving on.
uint32_t ByteChoices::Next() {
  uint32_t value = 0;
  for (int i = 0; i < 2; i++) {
    value = value << 8;
    if (position_ < size_) value |= data_[position_++];
  }
  return value;
}

// Four of the twelve cases give a handle that should name no node: a negative one, the two ends of
// int, and the slot count, which is one past the last slot.
int HostileOperations::AnyHandle() {
  switch (Pick(12)) {
    case 0: return -1;
    case 1: return INT_MIN;
    case 2: return INT_MAX;
    case 3: return network_.GetSlotCount();
    default: return LiveHandle();
  }
}

// Starts at a random slot and walks round, because slots can be empty after a deletion: with 5
// slots and a start at 3 it tries 3, 4, 0, 1, 2. Returns -2 if there is no node. The early return
// also keeps Pick and the remainder from being given 0 slots.
int HostileOperations::LiveHandle() {
  int slots = network_.GetSlotCount();
  if (network_.GetNumberOfNodes() == 0 || slots == 0) return -2;
  int start = static_cast<int>(Pick(static_cast<uint32_t>(slots)));
  for (int i = 0; i < slots; i++) {
    int h = (start + i) % slots;
    if (network_.IsValidHandle(h)) return h;
  }
  return -2;
}

// Five of the sixteen cases replace the ordinary value with an extreme one. Callers for which a
// huge number would cost too much time or memory must cap the result themselves.
int HostileOperations::HostileInt(int ordinary) {
  switch (Pick(16)) {
    case 0: return -1;
    case 1: return INT_MIN;
    case 2: return INT_MAX;
    case 3: return 0;
    case 4: return 100000;
    default: return ordinary;
  }
}

// Swaps each position, from the last down, with one at or before it, so the result holds 0 to n -
// 1 once each. Callers that want a bad permutation damage it afterwards.
VRK_intArray HostileOperations::Permutation(int n) {
  VRK_intArray permutation;
  permutation.SetIdentity(n);
  for (int i = n - 1; i > 0; i--) {
    int j = static_cast<int>(Pick(static_cast<uint32_t>(i + 1)));
    int t = permutation[i];
    permutation[i] = permutation[j];
    permutation[j] = t;
  }
  return permutation;
}

double HostileOperations::HostileDouble() {
  if (Chance(3)) {
    const std::vector<double>& values = HostileDoubles();
    return values[Pick(static_cast<uint32_t>(values.size()))];
  }
  // Thousandths from 0 to 1, so a draw of 250 gives 0.25.
  return Pick(1001) / 1000.0;
}

std::string HostileOperations::Identifier() {
  switch (Pick(10)) {
    case 0: return "";
    case 1: return "1bad";
    case 2: return "has space";
    case 3: return std::string(3000, 'x');
    case 4: {
      int h = LiveHandle();
      // The id of a node already in the network, to provoke a duplicate.
      if (h >= 0) return network_.GetNode(h)->GetId();
      return "n";
    }
    case 5: return "\xc3\xa9t\xc3\xa9";
    // The counter moves on with each use, so these names do not repeat one another.
    default: return "n" + std::to_string(counter_++);
  }
}

// Gives mostly `ordinary` numbers, at times 0 to 4 of them or one too many; the later choice
// replaces the earlier. A count that is negative or above 4096 becomes an empty list, which bounds
// the memory used.
std::vector<double> HostileOperations::Items(int ordinary) {
  int count = ordinary;
  if (Chance(6)) count = static_cast<int>(Pick(5));
  if (Chance(12)) count = ordinary + 1;
  if (count < 0 || count > 4096) count = 0;
  std::vector<double> items(static_cast<size_t>(count));
  // Drawn once for the whole list, so that some lists hold plain values throughout and have a
  // chance of being accepted.
  bool hostile = Chance(3);
  for (double& x : items) x = hostile ? HostileDouble() : Pick(1001) / 1000.0;
  return items;
}

// The handle must name a live node, as GetNode's result is used at once. For node n3 with parents
// n0 and n1 the text is n3=...+n0+n1, with a random expression in place of the dots.
std::string HostileOperations::EquationText(int handle) {
  // Seeded from the choices, so the expression follows from the same input as the rest of the
  // step.
  std::mt19937 rng(choices_.Next());
  std::string text = network_.GetNode(handle)->GetId();
  text += "=";
  std::string body = RandomExpressionText(rng, 3);
  // Parent names make the equation refer to its node's parents.
  const VRK_intArray& parents = network_.GetNode(handle)->Parents();
  for (int i = 0; i < parents.GetSize(); i++) {
    body += "+";
    body += network_.GetNode(parents[i])->GetId();
  }
  return text + body;
}

// The number of cases sets how often a group runs: 3 in 22 each for adding nodes, arcs and
// evidence, 2 for outcomes, tables, updates, structure and equations, and 1 for temporal calls,
// cases and files.
std::string HostileOperations::Step() {
  switch (Pick(22)) {
    case 0:
    case 1:
    case 2: return AddNode();
    case 3:
    case 4:
    case 5: return Arcs();
    case 6:
    case 7: return Outcomes();
    case 8:
    case 9: return Tables();
    case 10:
    case 11:
    case 12: return Evidence();
    case 13:
    case 14: return Update();
    case 15:
    case 16: return Structure();
    case 17: return Temporal();
    case 18:
    case 19: return Equations();
    case 20: return Cases();
    default: return Files();
  }
}

std::string HostileOperations::AddNode() {
  // At the limit a live node is deleted in place of an addition, so the network shrinks and grows
  // again over a long run.
  if (network_.GetNumberOfNodes() >= kMaxNodes) {
    int h = LiveHandle();
    return Status("DeleteNode", network_.DeleteNode(h));
  }
  int type = kTypes[Pick(sizeof kTypes / sizeof kTypes[0])];
  std::string id = Identifier();
  int handle = network_.AddNode(type, Chance(5) ? nullptr : id.c_str());
  std::string out = "AddNode(" + std::to_string(type) + ") -> " + std::to_string(handle);
  // A handle that is not negative promises a node, so one that the network itself calls invalid is
  // a failure.
  if (handle >= 0 && !network_.IsValidHandle(handle)) return "!" + out + " names no node";
  return out;
}

std::string HostileOperations::Arcs() {
  // The two handles are drawn apart, so they may be equal, and a loop on one node is tried as
  // well.
  int a = AnyHandle(), b = AnyHandle();
  switch (Pick(8)) {
    case 0:
    case 1:
    case 2: return Status("AddArc", network_.AddArc(a, b));
    case 3: return Status("RemoveArc", network_.RemoveArc(a, b));
    case 4: return Status("AddCostArc", network_.AddCostArc(a, b));
    case 5: return Status("RemoveCostArc", network_.RemoveCostArc(a, b));
    case 6: return Status("DeleteNode", network_.DeleteNode(a));
    default: {
      VRK_node* node = network_.GetNode(a);
      // Without a node the call is still made, with a permutation of two entries, so that
      // PermuteParents has to deal with the bad handle.
      int n = node != nullptr ? node->Parents().GetSize() : 2;
      VRK_intArray permutation = Permutation(n);
      // Overwriting the first entry makes a duplicate or a number out of range; it needs n above
      // 0, since an empty array has no first entry.
      if (Chance(4) && n > 0) permutation[0] = HostileInt(n);
      // One entry more than there are parents, to test the length check.
      if (Chance(6)) permutation.Add(0);
      return Status("PermuteParents", network_.PermuteParents(a, permutation));
    }
  }
}

std::string HostileOperations::Outcomes() {
  VRK_node* node = network_.GetNode(AnyHandle());
  if (node == nullptr) return "no node";
  VRK_nodeDef* def = node->GetDefinition();
  int outcomes = def->GetNumberOfOutcomes();
  std::string id = Identifier();
  switch (Pick(9)) {
    case 0: return Status("AddOutcome", def->AddOutcome(id.c_str()));
    case 1: return Status("InsertOutcome", def->InsertOutcome(HostileInt(static_cast<int>(Pick(4))), id.c_str()));
    case 2: return Status("RemoveOutcome", def->RemoveOutcome(HostileInt(static_cast<int>(Pick(4)))));
    case 3: return Status("RenameOutcome", def->RenameOutcome(HostileInt(static_cast<int>(Pick(4))), id.c_str()));
    case 4: {
      // Outcome edits cost time linear in the outcome count each, so huge
      // counts are left to dedicated tests.
      int count = HostileInt(2 + static_cast<int>(Pick(4)));
      // Only the upper end is capped: 100000 and INT_MAX become 300, while -1 and INT_MIN go
      // through as they are.
      if (count > 300) count = 300;
      return Status("SetNumberOfOutcomes", def->SetNumberOfOutcomes(count));
    }
    case 5: {
      // A node without outcomes gets a permutation of two, which also keeps the Pick below from
      // being asked for one of 0.
      int n = outcomes > 0 ? outcomes : 2;
      VRK_intArray permutation = Permutation(n);
      if (Chance(4)) permutation[Pick(static_cast<uint32_t>(n))] = HostileInt(0);
      if (Chance(6)) permutation.Add(1);
      return Status("ChangeOrderOfOutcomes", def->ChangeOrderOfOutcomes(permutation));
    }
    case 6: {
      std::vector<std::string> ids;
      int n = Chance(4) ? static_cast<int>(Pick(4)) : outcomes;
      // At most 64 names are made, so for a node with more outcomes the list is too short.
      for (int i = 0; i < n && i < 64; i++) ids.push_back(Chance(8) ? Identifier() : "o" + std::to_string(i));
      return Status("RenameOutcomes", def->RenameOutcomes(ids));
    }
    case 7: {
      VRK_stringArray ids;
      VRK_intArray map;
      int n = 2 + static_cast<int>(Pick(4));
      for (int i = 0; i < n; i++) {
        std::string name = Chance(8) ? Identifier() : "m" + std::to_string(i);
        ids.Add(name.c_str());
        // Entries are drawn independently, so an old outcome may be named twice or not at all. The
        // bound is at least 1 because Pick needs something to choose from.
        map.Add(Chance(3) ? -1 : HostileInt(static_cast<int>(Pick(static_cast<uint32_t>(outcomes > 0 ? outcomes : 1)))));
      }
      return Status("ChangeOrderOfOutcomesWithAddAndRemove", def->ChangeOrderOfOutcomesWithAddAndRemove(ids, map));
    }
    default: {
      VRK_discDef* disc = dynamic_cast<VRK_discDef*>(def);
      if (disc == nullptr) return "no discrete node";
      // Both lengths are tried: one value per outcome, as for points, and one more, as for the
      // bounds that enclose that many intervals.
      std::vector<double> values = Items(Chance(2) ? outcomes + 1 : outcomes);
      if (!Chance(4)) {
        // Mostly ascending numbers, so that some are accepted.
        double x = HostileDouble();
        // A start of 0.25 gives 0.25, 1.25, 2.25. From a very large start the added 1 is lost in
        // rounding and the values stay equal.
        for (double& v : values) v = x++;
      }
      switch (Pick(6)) {
        case 0: return Status("SetIntervals", disc->SetIntervals(values, Chance(2)));
        case 1: return Status("SetPointValues", disc->SetPointValues(values));
        case 2: return Status("RemoveIntervals", disc->RemoveIntervals());
        case 3: return Status("RemovePointValues", disc->RemovePointValues());
        case 4: return Status("SetDefaultOutcome", disc->SetDefaultOutcome(HostileInt(static_cast<int>(Pick(3)))));
        default:
          return Status("SetOutcomeLabel", disc->SetOutcomeLabel(HostileInt(static_cast<int>(Pick(3))),
                                                                 Chance(3) ? nullptr : "label"));
      }
    }
  }
}

std::string HostileOperations::Tables() {
  VRK_node* node = network_.GetNode(AnyHandle());
  if (node == nullptr) return "no node";
  VRK_nodeDef* def = node->GetDefinition();
  const VRK_matrix* table = def->GetDefinitionMatrix();
  // A definition without a matrix is still given a list, of about two numbers.
  int size = table != nullptr ? table->GetSize() : 2;
  switch (Pick(10)) {
    case 0:
    case 1:
    case 2: {
      std::vector<double> items = Items(size);
      // The count is tested because it divides the index below.
      if (!Chance(3) && def->GetNumberOfOutcomes() > 0) {
        // A proper distribution per row, so that updates run on the result.
        int n = def->GetNumberOfOutcomes();
        // Puts all weight on the first outcome of each row: four items for two outcomes become 1,
        // 0, 1, 0.
        for (size_t i = 0; i < items.size(); i++) items[i] = (i % static_cast<size_t>(n)) == 0 ? 1.0 : 0.0;
      }
      return Status("SetDefinition", def->SetDefinition(items));
    }
    case 3: return Status("MakeUniform", def->MakeUniform());
    case 4: {
      // Setting the lowest bit makes the seed odd and so never 0: a draw of 4 becomes 5.
      VRK_randGen generator(static_cast<int>(choices_.Next()) | 1);
      return Status("Randomize", def->Randomize(generator));
    }
    case 5: {
      VRK_ciDef* ci = dynamic_cast<VRK_ciDef*>(def);
      if (ci == nullptr) return "no canonical node";
      VRK_doubleArray items;
      for (double x : Items(size)) items.Add(x);
      return Status(Chance(2) ? "SetParameters" : "SetHenrionParameters",
                    Chance(2) ? ci->SetParameters(items) : ci->SetHenrionParameters(items));
    }
    case 6: {
      VRK_noisyMAX* noisy = dynamic_cast<VRK_noisyMAX*>(def);
      if (noisy == nullptr) return "no noisy-MAX node";
      VRK_intArray order;
      int position = HostileInt(static_cast<int>(Pick(3)));
      // The length, 2 to 4, is drawn without asking how many outcomes the parent has, so a list
      // that does not fit is common.
      int n = 2 + static_cast<int>(Pick(3));
      order.SetIdentity(n);
      if (Chance(3)) order[Pick(static_cast<uint32_t>(n))] = HostileInt(0);
      return Status("SetParentOutcomeStrengths", noisy->SetParentOutcomeStrengths(position, order));
    }
    case 7: {
      VRK_demorgan* demorgan = dynamic_cast<VRK_demorgan*>(def);
      if (demorgan == nullptr) return "no DeMorgan node";
      switch (Pick(3)) {
        case 0: return Status("SetParentWeight", demorgan->SetParentWeight(HostileInt(0), HostileDouble()));
        case 1: return Status("SetParentType", demorgan->SetParentType(HostileInt(0), HostileInt(static_cast<int>(Pick(4)))));
        default: return Status("SetPriorBelief", demorgan->SetPriorBelief(HostileDouble()));
      }
    }
    case 8: {
      VRK_cast* cast = dynamic_cast<VRK_cast*>(def);
      if (cast == nullptr) return "no CAST node";
      if (Chance(2)) return Status("SetBaseline", cast->SetBaseline(HostileDouble()));
      return Status("SetWeight", cast->SetWeight(HostileInt(0), Chance(2), HostileDouble()));
    }
    default: {
      VRK_mau* mau = dynamic_cast<VRK_mau*>(def);
      // A node of another kind gets a change of type here, so the draw is not wasted.
      if (mau == nullptr) return Status("ChangeType", node->ChangeType(kTypes[Pick(sizeof kTypes / sizeof kTypes[0])]));
      std::vector<std::string> texts;
      std::mt19937 rng(choices_.Next());
      int n = static_cast<int>(Pick(3));
      for (int i = 0; i < n; i++) texts.push_back(RandomExpressionText(rng, 2));
      std::string error;
      return Status("SetExpressions", mau->SetExpressions(texts, &error));
    }
  }
}

std::string HostileOperations::Evidence() {
  int h = AnyHandle();
  VRK_node* node = network_.GetNode(h);
  if (Chance(10)) return Status("ClearAllEvidence", network_.ClearAllEvidence());
  // With a bad handle there is no node to set evidence on, so the handle goes to a call of the
  // network that takes one.
  if (node == nullptr) return Status("SetTarget", network_.SetTarget(h, true));
  VRK_nodeVal* value = node->GetValue();
  int outcomes = node->GetDefinition()->GetNumberOfOutcomes();
  switch (Pick(10)) {
    case 0:
    case 1:
    case 2: return Status("SetEvidence(int)", value->SetEvidence(HostileInt(static_cast<int>(Pick(3)))));
    case 3: return Status("SetEvidence(double)", value->SetEvidence(HostileDouble()));
    case 4: {
      std::string id = Chance(2) ? Identifier() : "State1";
      // id lives in this block until the call returns, so its pointer stays valid; a null pointer
      // is tried as well.
      return Status("SetEvidence(id)", value->SetEvidence(Chance(8) ? nullptr : id.c_str()));
    }
    case 5: return Status("SetVirtualEvidence", value->SetVirtualEvidence(Items(outcomes)));
    case 6: return Status("ClearEvidence", Chance(2) ? value->ClearEvidence() : value->ClearVirtualEvidence());
    case 7: return Status("ControlValue", value->ControlValue(HostileInt(static_cast<int>(Pick(3)))));
    case 8: return Status("ClearControlledValue", value->ClearControlledValue());
    default: return Status("SetTarget", network_.SetTarget(h, Chance(2)));
  }
}

// Sets the algorithms and sample counts afresh before each run, so the cost of an update does not
// depend on what an earlier step chose. The algorithm code may be out of range, and a negative one
// turns into a large unsigned number.
std::string HostileOperations::Update() {
  int code = Chance(8) ? HostileInt(13) : static_cast<int>(Pick(13));
  network_.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
  network_.SetDefaultIDAlgorithm(Pick(3));
  network_.SetNumberOfSamples(Chance(8) ? HostileInt(1) : 200);
  // Reads back the count the network holds and lowers it, so that a setting of 100000 cannot make
  // a sampling run slow.
  if (network_.GetNumberOfSamples() > 1000) network_.SetNumberOfSamples(1000);
  network_.SetNumberOfDiscretizationSamples(100);
  // Seeds run from 1 to 100; 0 is left out.
  network_.SetRandSeed(static_cast<int>(Pick(100)) + 1);
  switch (Pick(5)) {
    case 0: {
      double probability = 0;
      // Only the status is reported; the probability itself is not examined.
      return Status("ProbEvidence", network_.ProbEvidence(&probability, Chance(2)));
    }
    case 1: return Status("SetAutoUpdate", network_.SetAutoUpdate(Chance(3)));
    default: {
      int status = network_.UpdateBeliefs();
      // Names the algorithm the network holds, which need not be the code asked for. The joined
      // string lives until Status returns, so its pointer is good for the call.
      return Status(("UpdateBeliefs(" + std::to_string(network_.GetDefaultBNAlgorithm()) + ")").c_str(), status);
    }
  }
}

std::string HostileOperations::Structure() {
  switch (Pick(8)) {
    case 0: {
      int h = AnyHandle();
      VRK_node* node = network_.GetNode(h);
      if (node == nullptr) return "no node";
      return Status("ChangeType", node->ChangeType(kTypes[Pick(sizeof kTypes / sizeof kTypes[0])]));
    }
    case 1: {
      VRK_node* node = network_.GetNode(AnyHandle());
      if (node == nullptr) return "no node";
      std::string id = Identifier();
      return Status("SetId", node->Header().SetId(Chance(8) ? nullptr : id.c_str()));
    }
    case 2: {
      // Removing a node by marginalizing can join its neighbours into larger tables, so this is
      // tried on networks of at most 6 nodes.
      if (network_.GetNumberOfNodes() > 6) return "network too large to marginalize";
      return Status("MarginalizeNode", network_.MarginalizeNode(AnyHandle(), nullptr));
    }
    case 3: return Status("ReverseArc", network_.ReverseArc(AnyHandle(), AnyHandle()));
    case 4: {
      // Whatever the flags, 0 to 15, the copy must have as many nodes as the network it came from.
      VRK_network copy(network_, static_cast<int>(Pick(16)));
      std::string problem = copy.GetNumberOfNodes() == network_.GetNumberOfNodes() ? "" : "!";
      return problem + "Copy";
    }
    case 5: {
      VRK_network copy(network_, 0);
      // Later steps work on the assigned network after the copy is gone, so anything still shared
      // between the two would show up there.
      network_ = copy;
      return "Assign a copy";
    }
    // If Chance fails, nothing is deleted and the step reports 0; emptying the network each time
    // would leave little for later steps.
    case 6: return Status("DeleteAllNodes", Chance(4) ? network_.DeleteAllNodes() : 0);
    default: {
      VRK_intArray handles;
      // The list holds one handle, which may name no node; the other choice passes no list at all.
      handles.Add(AnyHandle());
      return Status("UniformizeParameters", network_.UniformizeParameters(Chance(2) ? &handles : nullptr));
    }
  }
}

std::string HostileOperations::Temporal() {
  switch (Pick(5)) {
    case 0: return Status("SetTemporalType", network_.SetTemporalType(AnyHandle(), HostileInt(static_cast<int>(Pick(4)))));
    case 1: return Status("AddTemporalArc", network_.AddTemporalArc(AnyHandle(), AnyHandle(), HostileInt(1 + static_cast<int>(Pick(2)))));
    case 2: return Status("RemoveTemporalArc", network_.RemoveTemporalArc(AnyHandle(), AnyHandle(), HostileInt(1)));
    case 3: {
      int slices = HostileInt(1 + static_cast<int>(Pick(4)));
      // Caps large counts only, as unrolling costs time with each slice; 0 and negative counts
      // reach the call.
      if (slices > 100) slices = 100;
      return Status("SetNumberOfSlices", network_.SetNumberOfSlices(slices));
    }
    default: {
      VRK_node* node = network_.GetNode(AnyHandle());
      if (node == nullptr) return "no node";
      return Status("SetTemporalEvidence", node->GetValue()->SetTemporalEvidence(HostileInt(1), HostileInt(0)));
    }
  }
}

std::string HostileOperations::Equations() {
  int h = AnyHandle();
  VRK_node* node = network_.GetNode(h);
  // External functions belong to the network, not to a node, so this choice comes before the test
  // for a missing node.
  if (Chance(6)) {
    std::vector<std::string> texts;
    std::mt19937 rng(choices_.Next());
    int n = static_cast<int>(Pick(3));
    // Makes up to two functions, such as f0(x)=... and f1(x)=..., and sometimes an empty list.
    for (int i = 0; i < n; i++) texts.push_back("f" + std::to_string(i) + "(x)=" + RandomExpressionText(rng, 2));
    int failing = -1, position = -1;
    std::string message;
    return Status("SetExtFunctions", network_.SetExtFunctions(texts, &failing, &position, &message));
  }
  if (node == nullptr) return "no node";
  VRK_equation* equation = dynamic_cast<VRK_equation*>(node->GetDefinition());
  if (equation == nullptr) return "no equation node";
  switch (Pick(6)) {
    case 0:
    case 1: {
      int position = -1;
      std::string message;
      // The handle is known to be live here, as the node was found above; EquationText relies on
      // that.
      return Status("SetEquation", equation->SetEquation(EquationText(h), &position, &message));
    }
    // The bounds are drawn apart, so a lower bound above the upper one is tried too.
    case 2: return Status("SetBounds", equation->SetBounds(HostileDouble(), HostileDouble()));
    case 3: {
      // Counts beyond memory are a test of their own (the sanitizers abort
      // on them instead of throwing).
      int count = HostileInt(static_cast<int>(Pick(5)));
      if (count > 1000) count = 1000;
      return Status("SetUniformDiscIntervals", equation->SetUniformDiscIntervals(count));
    }
    case 4: return Status("ClearDiscIntervals", equation->ClearDiscIntervals());
    default: return Status("SetDefaultValue", equation->SetDefaultValue(HostileDouble()));
  }
}

std::string HostileOperations::Cases() {
  switch (Pick(4)) {
    case 0: {
      std::string name = Identifier();
      // The name may be empty, very long or that of a node, so a null result is an ordinary
      // refusal.
      VRK_case* added = network_.AddCase(name.c_str());
      if (added == nullptr) return "AddCase refused";
      return Status("StoreFromNetwork", added->StoreFromNetwork());
    }
    case 1: {
      // The index is mostly 0, the first case, and otherwise an extreme value.
      VRK_case* saved = network_.GetCase(HostileInt(0));
      if (saved == nullptr) return "no case";
      // Steps since the case was stored may have removed nodes or changed outcomes, so it can be
      // applied to a network it no longer fits.
      return Status("ApplyToNetwork", saved->ApplyToNetwork());
    }
    case 2: {
      VRK_case* saved = network_.GetCase(HostileInt(0));
      if (saved == nullptr) return "no case";
      return Status("case SetEvidence", saved->UpdateEvidence(AnyHandle(), HostileInt(static_cast<int>(Pick(3)))));
    }
    default: return Status("DeleteCase", network_.DeleteCase(HostileInt(0)));
  }
}

// A network may be refused by the writer, but once it is written the text must read back without
// error and give the same number of nodes. A failure carries the reader's log and the whole text,
// so that it can be studied without repeating the steps.
std::string HostileOperations::Files() {
  std::string text;
  int written = network_.WriteString(text);
  if (written != 0) return Status("WriteString", written);
  VRK_network again;
  int read = again.ReadString(text.c_str());
  if (read != 0) {
    std::string out = "!a written network does not read back (" + std::to_string(read) + "):";
    const VRK_network::Logger* log = again.GetLogger();
    for (int i = 0; i < log->GetNumberOfErrors(); i++) out += std::string("\n  ") + log->GetErrorMessage(i);
    return out + "\n" + text;
  }
  if (again.GetNumberOfNodes() != network_.GetNumberOfNodes()) return "!a written network reads back with other nodes";
  // Now and then the run goes on with the network that was read back, so that a difference the
  // node count does not show can surface in later steps.
  if (Chance(3)) network_ = again;
  return "WriteString and ReadString";
}

}  // namespace tarsk_test
