// The unrolled network is private: its slice copies carry identifiers of
// their own ("X_1"), which the caller never made. What it says is said with
// the dynamic network's node and slice instead.
#include <cctype>
#include <string>
#include <vector>

#include "dynamic/dbn_impl.h"
#include "network/network.h"
#include "network/node.h"

namespace {

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Every whole occurrence of `id` in the text, quoted or bare, named anew.
void Rename(std::string& text, const std::string& id, const std::string& owner, int slice) {
  const std::string quoted = "'" + owner + "' in slice " + std::to_string(slice);
  const std::string bare = owner + " in slice " + std::to_string(slice);
  for (size_t at = text.find(id); at != std::string::npos;) {
    const size_t end = at + id.size();
    if ((at > 0 && IdentifierChar(text[at - 1])) || (end < text.size() && IdentifierChar(text[end]))) {
      at = text.find(id, end);
      continue;
    }
    const bool inQuotes = at > 0 && text[at - 1] == '\'' && end < text.size() && text[end] == '\'';
    const size_t from = inQuotes ? at - 1 : at, length = inQuotes ? id.size() + 2 : id.size();
    const std::string& by = inQuotes ? quoted : bare;
    text.replace(from, length, by);
    at = text.find(id, from + by.size());
  }
}

}  // namespace

std::string VRK_dbnImpl::NameSliceCopies(const VRK_network& unrolled, const std::vector<int>& map,
                                         std::string text) const {
  const int n = sliceCount_ > 0 ? static_cast<int>(map.size()) / sliceCount_ : 0;
  for (int s = 1; s < sliceCount_; s++)
    for (int i = 0; i < n; i++) {
      const VRK_node* copy = unrolled.GetNode(map[static_cast<size_t>(s) * n + i]);
      const VRK_node* owner = owner_->GetNode(map[static_cast<size_t>(i)]);
      if (copy == nullptr || owner == nullptr || copy->GetId() == nullptr || owner->GetId() == nullptr) continue;
      Rename(text, copy->GetId(), owner->GetId(), s);
    }
  return text;
}
