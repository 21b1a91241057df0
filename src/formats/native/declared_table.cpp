/*
 * Estimates, from outcome counts alone, how large a child's table would become with a list of
 * parents, and words a refusal when the file is too short to spell it. Two figures are kept apart:
 * entries are the cells of the table, tokens the numbers or names written for it. Both text
 * functions end in Oversized, where an empty string means the table may be built.
 */
#include "formats/native/declared_table.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "definitions/lazy_def.h"
#include "definitions/node_def.h"
#include "foundation/memory_budget.h"
#include "network/network.h"
#include "network/node.h"

namespace {

constexpr long long kEntriesCap = 1LL << 50;

// Dividing the cap before multiplying keeps the product from overflowing: with 60 two-outcome
// parents it reaches 2^50 after 50 steps and stays there. A count of 1 or less changes nothing,
// which also rules out a division by zero.
long long Times(long long entries, int count) {
  if (count <= 1) return entries;
  return entries > kEntriesCap / count ? kEntriesCap : entries * count;
}

// The parent configurations: the product of the parents' outcome counts.
long long Rows(const VRK_network& network, const std::vector<int>& parents) {
  // Without parents there is still one row; a parent the network does not find counts as a factor
  // of one.
  long long rows = 1;
  for (int parent : parents) {
    const VRK_node* p = network.GetNode(parent);
    if (p != nullptr) rows = Times(rows, p->GetDefinition()->GetNumberOfOutcomes());
  }
  return rows;
}

int OwnOutcomes(const VRK_node& node) {
  return node.GetType() == VRK_nodeDef::kUtility ? 1 : node.GetDefinition()->GetNumberOfOutcomes();
}

// The reason a table of that many entries, written as that many numbers or
// names, cannot come from the file; empty when it can.
std::string Oversized(const VRK_node& node, size_t parents, long long entries, long long tokens,
                      long long fileBytes) {
  // Entries decide whether a check is worthwhile, tokens whether it passes. A two-outcome child
  // with 21 two-outcome parents has 2^22 = 4194304 entries; as a probability table it needs a file
  // of 8388608 bytes.
  if (entries < kLargeDeclaredEntries || fileBytes < 0 || tokens <= fileBytes / 2) return std::string();
  // At the cap the true product is no longer known, so no byte size is given.
  const std::string size = entries >= kEntriesCap ? "more than " + std::to_string(kEntriesCap) + " entries"
                                                  : std::to_string(entries) + " entries (" +
                                                        VRK_byteText(entries * 8) + ")";
  return "Node (\"" + std::string(node.GetId()) + "\") with " + std::to_string(parents) +
         " parents would have a table of " + size + ", but the file of " + std::to_string(fileBytes) +
         " bytes cannot give so many numbers; the file is damaged";
}

}  // namespace

long long VRK_fileBytes(const char* path) {
  if (path == nullptr) return -1;
  std::error_code error;
  uintmax_t bytes = std::filesystem::file_size(path, error);
  if (error) return -1;
  // Clamped before the cast, so a huge size cannot turn negative and be taken for an unknown one.
  return static_cast<long long>(std::min<uintmax_t>(bytes, static_cast<uintmax_t>(kEntriesCap)));
}

long long VRK_declaredTableEntries(const VRK_network& network, int child, const std::vector<int>& parents) {
  const VRK_node* node = network.GetNode(child);
  if (node == nullptr) return 0;
  return Times(Rows(network, parents), OwnOutcomes(*node));
}

long long VRK_declaredTableTokens(const VRK_network& network, int child, const std::vector<int>& parents,
                                  bool ownOutcomesKnown) {
  const VRK_node* node = network.GetNode(child);
  if (node == nullptr) return 0;
  const int type = node->GetType();
  const long long rows = Rows(network, parents);
  // Three parents of 4 outcomes make 64 rows: a child of 3 outcomes needs 192 numbers as a
  // probability table, 64 as a truth table.
  if (type == VRK_nodeDef::kTruthTable || type == VRK_nodeDef::kUtility || !ownOutcomesKnown) return rows;
  return Times(rows, OwnOutcomes(*node));
}

std::string VRK_oversizedTableText(const VRK_network& network, int child, const std::vector<int>& parents,
                                   long long fileBytes, bool ownOutcomesKnown) {
  const VRK_node* node = network.GetNode(child);
  // Canonical and qualitative definitions grow by a few parameters per
  // parent; their table is computed only when asked for.
  if (node == nullptr || node->GetType() == VRK_nodeDef::kDecision || node->GetType() == VRK_nodeDef::kEquation ||
      dynamic_cast<const VRK_lazyDef*>(node->GetDefinition()) != nullptr)
    return std::string();
  // ownOutcomesKnown lowers only the token count; the entries still use the outcomes the child
  // holds now.
  return Oversized(*node, parents.size(), VRK_declaredTableEntries(network, child, parents),
                   VRK_declaredTableTokens(network, child, parents, ownOutcomesKnown), fileBytes);
}

std::string VRK_oversizedGivenTableText(const VRK_network& network, int child, const std::vector<int>& parents,
                                        long long fileBytes) {
  const VRK_node* node = network.GetNode(child);
  if (node == nullptr) return std::string();
  const long long entries = VRK_declaredTableEntries(network, child, parents);
  // Entries stand in for tokens too, so even a truth table gets no reduction to one per row.
  return Oversized(*node, parents.size(), entries, entries, fileBytes);
}
