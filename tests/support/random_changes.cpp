/*
 * Applies random changes to a network and compares the values it still calls valid with those of a
 * freshly computed copy. Changes come in batches, and validity is read only at the start of a
 * batch and after its end. Around each change a text of the network's state is taken, so that a
 * refusal can be shown to have changed nothing. After the batch the copy is invalidated and
 * updated, its answers go to the sequence's own check, and then the values are compared node by
 * node.
 */
#include "support/random_changes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace tarsk_test {

namespace {

std::string Shortest(double x) {
  char buffer[VRK_SHORTEST_TEXT_SIZE];
  VRK_formatShortest(buffer, x);
  return buffer;
}

std::vector<int> IndexingParents(VRK_network& network, int h) {
  const VRK_intArray& list = network.GetNode(h)->GetValue()->GetIndexingParents();
  return std::vector<int>(list.Items(), list.Items() + list.GetSize());
}

bool SameValue(VRK_network& kept, VRK_network& fresh, int h) {
  std::vector<double> a = ValueOf(kept, h), b = ValueOf(fresh, h);
  // The indexing parents must agree too, since equal numbers laid out over other parents mean
  // something else.
  if (a.size() != b.size() || IndexingParents(kept, h) != IndexingParents(fresh, h)) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (!(std::fabs(a[i] - b[i]) < 1e-9)) return false;
  return true;
}

}  // namespace

std::string NetworkStateText(VRK_network& network, bool withValidity) {
  std::string out = "slices " + std::to_string(network.GetNumberOfSlices()) + "\n";
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    VRK_node* node = network.GetNode(h);
    VRK_nodeVal* value = node->GetValue();
    out += std::to_string(h);
    if (withValidity) out += " valid " + std::to_string(value->IsValid());
    out += " flags " + std::to_string(value->EvidenceFlags()) + " evidence " +
           std::to_string(value->HasEvidence() ? value->GetEvidence() : -1) + " type " +
           std::to_string(node->GetType()) + " temporal type " + std::to_string(node->GetTemporalType()) +
           " slices";
    for (int s = 1; s < network.GetNumberOfSlices(); s++)
      out += " " + std::to_string(value->IsTemporalEvidence(s) ? value->GetTemporalEvidence(s) : -1);
    // A query of the temporal part would make one in a network without it.
    VRK_intArray orders;
    if (network.FindDbnImpl() != nullptr) network.GetTemporalOrders(h, orders);
    out += " orders " + std::to_string(orders.GetSize()) + " parents";
    for (int i = 0; i < node->Parents().GetSize(); i++) out += " " + std::to_string(node->Parents()[i]);
    out += " value";
    for (double v : ValueOf(network, h)) out += " " + Shortest(v);
    out += " indexed by";
    for (int i : IndexingParents(network, h)) out += " " + std::to_string(i);
    out += " table";
    const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix();
    // A null table ends the loop at once and leaves the list empty.
    for (int i = 0; table != nullptr && i < table->GetSize(); i++) out += " " + Shortest(table->GetItem(i));
    out += "\n";
  }
  return out;
}

void ExpectNoStaleValueValid(unsigned seeds, int steps,
                             const std::function<std::unique_ptr<ChangeSequence>(unsigned seed)>& make) {
  int findings = 0;
  // The limit of five is tested only between seeds, so the seed that reaches it still runs to its
  // end and may report more.
  for (unsigned seed = 0; seed < seeds && findings < 5; seed++) {
    std::unique_ptr<ChangeSequence> run = make(seed);
    VRK_network& net = run->Network();
    // How many changes go between two reads of validity (the sequence's own
    // choices stay as they were).
    std::mt19937 reads(seed ^ 0x5bd1e995u);
    int step = 0;
    while (step < steps) {
      int batch = 1 + static_cast<int>(reads() % 6);
      std::string where;
      bool compare = false;
      // The step counter advances here as well as bounding the outer loop, so the last batch is
      // cut short: with 10 steps and 8 done, a batch of 5 makes 2 changes.
      for (int k = 0; k < batch && step < steps; k++, step++) {
        // Validity is read only before the first change: reading it would
        // walk what the changes before owe.
        std::string before = NetworkStateText(net, k == 0);
        int kind = -1;
        int status = run->Change(kind);
        where = "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", change " +
                std::to_string(kind) + " (change " + std::to_string(k + 1) + " since the last read)";
        if (status != 0) {
          // Both texts are taken with the same validity choice, or they would differ in form
          // alone. Status 1 means no change was tried.
          if (status != 1 && !run->IsUpdate(kind) && NetworkStateText(net, k == 0) != before) {
            findings++;
            ADD_FAILURE() << where << " was refused (" << status << ") but changed the network";
          }
          // Leaves compare as the last accepted change set it, so an update followed by a refusal
          // is still compared.
          continue;
        }
        // With relevance reasoning off values are compared only right after
        // an update.
        compare = net.IsRelevanceOn() || run->IsUpdate(kind);
      }
      if (!compare) continue;
      // A copy keeps the invalidation and the update away from the network under test, whose
      // validity is what is being checked.
      VRK_network fresh(net);
      for (int h = fresh.GetFirstNode(); h >= 0; h = fresh.GetNextNode(h)) fresh.GetNode(h)->GetValue()->MarkInvalid();
      int updated = fresh.UpdateBeliefs();
      std::string answers = run->CheckAnswers(fresh, updated);
      if (!answers.empty()) {
        findings++;
        ADD_FAILURE() << where << ": " << answers;
      }
      // A failed update gives no values to compare with; the sequence has already judged the
      // failure in CheckAnswers.
      if (updated != 0) continue;
      for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
        if (!net.GetNode(h)->GetValue()->IsValid() || SameValue(net, fresh, h)) continue;
        findings++;
        ADD_FAILURE() << where << ": " << net.GetNode(h)->GetId() << " valid but stale";
      }
    }
  }
}

}  // namespace tarsk_test
