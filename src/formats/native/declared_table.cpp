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
constexpr int kUtility = 8;
constexpr int kDecision = 17;
constexpr int kEquation = 4;

long long Times(long long entries, int count) {
  if (count <= 1) return entries;
  return entries > kEntriesCap / count ? kEntriesCap : entries * count;
}

}  // namespace

long long VRK_fileBytes(const char* path) {
  if (path == nullptr) return -1;
  std::error_code error;
  uintmax_t bytes = std::filesystem::file_size(path, error);
  if (error) return -1;
  return static_cast<long long>(std::min<uintmax_t>(bytes, static_cast<uintmax_t>(kEntriesCap)));
}

long long VRK_declaredTableEntries(const VRK_network& network, int child, const std::vector<int>& parents) {
  const VRK_node* node = network.GetNode(child);
  if (node == nullptr) return 0;
  long long entries = node->GetType() == kUtility ? 1 : Times(1, node->GetDefinition()->GetNumberOfOutcomes());
  for (int parent : parents) {
    const VRK_node* p = network.GetNode(parent);
    if (p != nullptr) entries = Times(entries, p->GetDefinition()->GetNumberOfOutcomes());
  }
  return entries;
}

std::string VRK_oversizedTableText(const VRK_network& network, int child, const std::vector<int>& parents,
                                   long long fileBytes) {
  const VRK_node* node = network.GetNode(child);
  // Canonical and qualitative definitions grow by a few parameters per
  // parent; their table is computed only when asked for.
  if (node == nullptr || node->GetType() == kDecision || node->GetType() == kEquation ||
      dynamic_cast<const VRK_lazyDef*>(node->GetDefinition()) != nullptr)
    return std::string();
  return VRK_oversizedGivenTableText(network, child, parents, fileBytes);
}

std::string VRK_oversizedGivenTableText(const VRK_network& network, int child, const std::vector<int>& parents,
                                        long long fileBytes) {
  const VRK_node* node = network.GetNode(child);
  if (node == nullptr) return std::string();
  const long long entries = VRK_declaredTableEntries(network, child, parents);
  if (entries < kLargeDeclaredEntries || fileBytes < 0 || entries <= fileBytes / 2) return std::string();
  const std::string size = entries >= kEntriesCap ? "more than " + std::to_string(kEntriesCap) + " entries"
                                                  : std::to_string(entries) + " entries (" +
                                                        VRK_byteText(entries * 8) + ")";
  return "Node (\"" + std::string(node->GetId()) + "\") with " + std::to_string(parents.size()) +
         " parents would have a table of " + size + ", but the file of " + std::to_string(fileBytes) +
         " bytes cannot give so many numbers; the file is damaged";
}
