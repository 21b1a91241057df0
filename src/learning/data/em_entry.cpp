// The options of VRK_em and the examination of a learning request.
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/user_properties.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/matched_cell.h"
#include "network/network.h"
#include "network/node.h"

namespace {

constexpr int kEquationType = 4;
constexpr int kTruthTableType = 20;
constexpr int kNoisyAdderType = 274;

bool IsLearnableDiscreteType(int type) { return type <= 255 && (type & 0x7f) == 18; }

bool IsFixed(const std::vector<int>& fixed, int handle) {
  for (int h : fixed)
    if (h == handle) return true;
  return false;
}

// The nodes EM keeps whole: the fixed nodes given, and every noisy-MAX node
// whose VRK_NOLEARN is "ALL". A noisy-MAX node is learned through the tables
// it is taken apart into, which its own property never reached, so that
// such a node was learned all the same: held as a fixed node it keeps its
// parameters and strength orders (its own, whatever start the others take).
std::vector<int> WithNoLearnNoisyMax(const VRK_network& network, const std::vector<int>& fixed) {
  std::vector<int> kept = fixed;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    if (node->GetType() != VRK_nodeDef::kNoisyMax || IsFixed(fixed, h)) continue;
    const VRK_userProperties& properties = node->Header().GetUserProperties();
    const int at = properties.FindProperty("VRK_NOLEARN");
    if (at >= 0 && std::string(properties.GetValue(at)) == "ALL") kept.push_back(h);
  }
  return kept;
}

int CheckFixedHandles(VRK_network& network, const std::vector<int>& fixed) {
  for (size_t i = 0; i < fixed.size(); i++) {
    if (!network.IsValidHandle(fixed[i])) {
      network.GetLogger()->Error(-2, ("EM: Invalid fixed node handle at index " + std::to_string(i)).c_str());
      return -2;
    }
  }
  return 0;
}

// Two columns matched to one node (in one slice) would set its evidence
// twice per record, the second value silently replacing the first; and a
// present cell that is no outcome of its node cannot be evidence, so
// learning would drop it. Both are refused before anything changes.
int CheckDiscreteMatches(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches) {
  VRK_network::Logger* log = network.GetLogger();
  std::map<std::pair<int, int>, int> columnOf;
  for (const VRK_dataMatch& m : matches) {
    auto at = columnOf.emplace(std::make_pair(m.node, m.slice), m.column);
    if (at.second) continue;
    std::string message = std::string("EM: node '") + network.GetNode(m.node)->GetId() + "'";
    if (m.slice != 0) message += " in slice " + std::to_string(m.slice);
    message += " is matched to two columns: '" + data.GetVariableId(at.first->second) + "' and '" +
               data.GetVariableId(m.column) + "'";
    return log->Error(-2, message.c_str());
  }
  for (const VRK_dataMatch& m : matches) {
    if (!data.IsDiscrete(m.column)) continue;
    std::string why;
    if (!VRK_matchStillFits(data, network, m, &why)) return log->Error(-2, ("EM: " + why).c_str());
    const VRK_node* node = network.GetNode(m.node);
    int outcomes = node->GetDefinition()->GetNumberOfOutcomes();
    for (int r = 0; r < data.GetNumberOfRecords(); r++) {
      int v;
      if (!VRK_matchedOutcome(data, m.column, r, &v)) continue;
      if (v >= 0 && v < outcomes) continue;
      std::string message = "EM: value " + std::to_string(v) + " in record " + std::to_string(data.StoredRecord(r)) +
                            " of column '" + data.GetVariableId(m.column) + "' is not an outcome of node '" +
                            node->GetId() + "' (" + std::to_string(outcomes) + " outcomes; missing code " +
                            std::to_string(data.GetMissingInt(m.column)) + ")";
      return log->Error(-2, message.c_str());
    }
  }
  return 0;
}

// The tables EM starts from as they are (every table when neither random
// nor uniform starting parameters are chosen, else those of the fixed
// nodes) must hold what the belief update takes: the update of the first
// record would refuse them, and EM would answer with a bare -42, or learn
// from a start that is no distribution (a row summing to 0.6 or to 0 taken
// as it is). Refused with -4 naming node and row, as the update does.
// `given`: the nodes the caller fixed, among `fixed` (the others are kept
// by their VRK_NOLEARN property).
int CheckStartTables(const VRK_em& em, VRK_network& network, const std::vector<int>& fixed,
                     const std::vector<int>& given) {
  bool asTheyAre = !em.uniformizeParameters && !em.randomizeParameters;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    bool isFixed = IsFixed(fixed, h);
    if (!asTheyAre && !isFixed) continue;
    VRK_nodeDef* def = network.GetNode(h)->GetDefinition();
    std::string message;
    int status = def->CheckProbabilities(message);
    if (status == 0 && network.GetTemporalType(h) == VRK_node::kPlate) {
      VRK_intArray orders;
      network.GetTemporalOrders(h, orders);
      for (int k = 0; k < orders.GetSize() && status == 0; k++) {
        const VRK_nodeDef* temporal = def->FindTemporalDefinition(orders[k]);
        const VRK_matrix* table = temporal != nullptr ? temporal->GetDefinitionMatrix() : nullptr;
        if (table != nullptr)
          status = def->CheckCandidateTable(*table, (" for order " + std::to_string(orders[k])).c_str(), message);
      }
    }
    if (status == 0) continue;
    const char* kept = IsFixed(given, h) ? "; a fixed node keeps its table, which every record's update reads"
                                         : "; its VRK_NOLEARN property is ALL, so EM keeps its table, which every "
                                           "record's update reads";
    message = "EM: " + message +
              (isFixed ? kept
                       : "; EM starts from the tables as they are (random and uniform starting parameters are "
                         "off): correct the table, or start from random or uniform parameters");
    return network.GetLogger()->Error(-4, message.c_str());
  }
  return 0;
}

// A data set without records (a header only, or an empty record subset)
// holds nothing to learn from: learning from it would answer the starting
// tables (random or uniform ones) as learned. Refused, as the structure
// learners refuse too few records, before anything changes.
int RefuseNoRecords(const VRK_dataset& data, VRK_network& network) {
  if (data.GetNumberOfRecords() > 0) return 0;
  std::string what = data.HasRecordSubset() ? "its record subset is empty" : "none is stored";
  return network.GetLogger()->Error(
      -1, ("EM: the data set has no records (" + what +
           "): there is nothing to learn from, and the network keeps its tables")
              .c_str());
}

// About what EM holds besides the caller's network: its working copy, and a
// start and a count table beside every table it learns.
int64_t WorkingBytes(VRK_network& network) {
  int64_t entries = 0;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_matrix* table = network.GetNode(h)->GetDefinition()->GetDefinitionMatrix();
    if (table != nullptr) entries += table->GetSize();
  }
  return entries > INT64_MAX / 24 ? INT64_MAX : entries * 24;
}

// Memory that ran out while learning, with what EM needed and what was
// left; the caller's tables are back (see VRK_emWork).
int RefuseOutOfMemory(VRK_network& network, const std::bad_alloc& e) {
  std::string context = "while learning: its working copy of the network and its count tables need about " +
                        VRK_byteText(WorkingBytes(network)) + " besides the network";
  return network.GetLogger()->Error(-42, ("EM: " + VRK_outOfMemoryText(e, context.c_str())).c_str());
}

// Whether the matched columns are all discrete (kind 1), all continuous
// (kind 2), both (3) or none (0).
int MatchedColumnKinds(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches) {
  int kinds = 0;
  for (const VRK_dataMatch& m : matches) {
    if (m.column < 0 || m.column >= data.GetNumberOfVariables()) continue;
    kinds |= data.IsDiscrete(m.column) ? 1 : 2;
  }
  return kinds;
}

// A learn that runs out of memory fails with -42 and says so.
template <typename Run>
int Guarded(VRK_network& network, Run run) {
  try {
    return run();
  } catch (const std::bad_alloc& e) {
    return RefuseOutOfMemory(network, e);
  }
}

}  // namespace

int VRK_em::SetEqSampleSize(float size) {
  if (!kEqSampleSizeRange.Accepts(size) || randomizeParameters || uniformizeParameters) return -4;
  eqSampleSize = size;
  return 0;
}

void VRK_em::SetRandomizeParameters(bool on) {
  randomizeParameters = on;
  if (on) {
    uniformizeParameters = false;
    eqSampleSize = 1.0f;
  }
}

void VRK_em::SetUniformizeParameters(bool on) {
  uniformizeParameters = on;
  if (on) {
    randomizeParameters = false;
    eqSampleSize = 1.0f;
  }
}

int VRK_em::Learn(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches,
                  const std::vector<int>& given, double* score, VRK_progress* progress) const {
  VRK_network::Logger* log = network.GetLogger();
  std::string setting = kEqSampleSizeRange.Refusal(eqSampleSize);
  if (!setting.empty()) return log->Error(-4, ("EM: " + setting).c_str());
  if (int refused = RefuseNoRecords(data, network)) return refused;
  if (matches.empty()) {
    log->Error(-3,
               "EM: no matching between node and data were specified: match the data set to the network first "
               "(matchNetwork of the data set)");
    return -3;
  }
  int status = CheckFixedHandles(network, given);
  if (status != 0) return status;
  const std::vector<int> fixed = WithNoLearnNoisyMax(network, given);
  bool discrete = true, continuous = true;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    VRK_node* node = network.GetNode(h);
    int type = node->GetType();
    if (type == kEquationType) {
      discrete = false;
      continue;
    }
    continuous = false;
    if (IsLearnableDiscreteType(type)) continue;
    bool fixable = type == kTruthTableType || type == kNoisyAdderType;
    if (fixable && IsFixed(fixed, h)) continue;
    return log->Error(-51, (std::string("EM: node '") + node->GetId() + "' is " +
                            node->GetDefinition()->GetKindPhrase() +
                            ", which EM cannot learn: EM learns the tables of chance nodes (probability tables and "
                            "noisy-MAX nodes), with deterministic and noisy-adder nodes only among the fixed nodes; "
                            "decision, utility and other nodes are not taken" +
                            (fixable ? ": give it among the fixed nodes, which keep their definitions" : ""))
                               .c_str());
  }
  // Matches must name live nodes and existing columns; the learners read
  // them without checks.
  std::string bad = VRK_badMatchText(data, network, matches);
  if (!bad.empty()) return log->Error(-2, ("EM: " + bad).c_str());
  int kinds = MatchedColumnKinds(data, matches);
  if (discrete && (kinds & 2) == 0) {
    status = CheckDiscreteMatches(data, network, matches);
    if (status == 0) status = CheckStartTables(*this, network, fixed, given);
    if (status != 0) return status;
    return Guarded(network, [&] { return LearnDiscrete(data, network, matches, fixed, score, progress); });
  }
  if (continuous && network.GetNumberOfNodes() > 0 && (kinds & 1) == 0)
    return Guarded(network, [&] { return LearnContinuous(data, network, matches, fixed, score, progress); });
  log->Error(-4, "EM: unsupported mix of discrete and continuous items in network and/or dataset");
  return -4;
}

int VRK_em::LearnTemporal(const VRK_dataset& data, VRK_network& network,
                          const std::vector<VRK_dataMatch>& matches, const std::vector<int>& given,
                          double* score, VRK_progress* progress) const {
  std::string setting = kEqSampleSizeRange.Refusal(eqSampleSize);
  if (!setting.empty()) return network.GetLogger()->Error(-4, ("EM: " + setting).c_str());
  if (int refused = RefuseNoRecords(data, network)) return refused;
  int status = CheckFixedHandles(network, given);
  if (status != 0) return status;
  const std::vector<int> fixed = WithNoLearnNoisyMax(network, given);
  bool discrete = true, continuous = true;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    int type = network.GetNode(h)->GetType();
    if (type == kEquationType) {
      discrete = false;
      continue;
    }
    continuous = false;
    if (IsLearnableDiscreteType(type)) continue;
    if ((type == kTruthTableType || type == kNoisyAdderType) && IsFixed(fixed, h)) continue;
    discrete = false;
  }
  std::string bad = VRK_badMatchText(data, network, matches);
  if (!bad.empty()) return network.GetLogger()->Error(-2, ("EM: " + bad).c_str());
  int kinds = MatchedColumnKinds(data, matches);
  if (discrete && (kinds & 2) == 0) {
    status = CheckDiscreteMatches(data, network, matches);
    if (status == 0) status = CheckStartTables(*this, network, fixed, given);
    if (status != 0) return status;
    return Guarded(network, [&] { return LearnOnline(data, network, matches, fixed, score, progress); });
  }
  if (continuous && network.GetNumberOfNodes() > 0 && (kinds & 1) == 0)
    return Guarded(network, [&] { return LearnContinuous(data, network, matches, fixed, score, progress); });
  network.GetLogger()->Error(-4, "EM: unsupported mix of discrete and continuous items in network and/or dataset");
  return -4;
}
