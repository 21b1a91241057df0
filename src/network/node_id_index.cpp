#include "network/node_id_index.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "network/node.h"

namespace {

// The handles of one identifier: the lowest apart, since that is the one
// lookups want, and the others (rare: repeated '@' identifiers, duplicates
// accepted by a read) in no particular order.
struct Entry {
  std::unique_ptr<char[]> text;  // the key's characters
  int first;
  std::vector<int> others;
};

}  // namespace

// Keys view the text their entry owns, so a lookup by a C string needs no
// copy of it.
struct VRK_nodeIdIndex::Table {
  std::unordered_map<std::string_view, Entry> map;

  void Insert(const char* id, int handle) {
    auto it = map.find(id);
    if (it == map.end()) {
      size_t length = std::strlen(id);
      std::unique_ptr<char[]> text(new char[length + 1]);
      std::memcpy(text.get(), id, length + 1);
      std::string_view key(text.get(), length);
      map.emplace(key, Entry{std::move(text), handle, {}});
      return;
    }
    Entry& entry = it->second;
    if (handle < entry.first) std::swap(handle, entry.first);
    entry.others.push_back(handle);
  }

  // False when the handle was not listed under the identifier.
  bool Erase(const char* id, int handle) {
    auto it = map.find(id);
    if (it == map.end()) return false;
    Entry& entry = it->second;
    std::vector<int>& others = entry.others;
    if (entry.first == handle) {
      if (others.empty()) {
        map.erase(it);
        return true;
      }
      size_t lowest = 0;
      for (size_t i = 1; i < others.size(); i++)
        if (others[i] < others[lowest]) lowest = i;
      entry.first = others[lowest];
      others[lowest] = others.back();
      others.pop_back();
      return true;
    }
    for (size_t i = 0; i < others.size(); i++)
      if (others[i] == handle) {
        others[i] = others.back();
        others.pop_back();
        return true;
      }
    return false;
  }
};

VRK_nodeIdIndex::VRK_nodeIdIndex() = default;

VRK_nodeIdIndex::~VRK_nodeIdIndex() = default;

VRK_nodeIdIndex::Table& VRK_nodeIdIndex::GetTable() {
  if (table_ == nullptr) table_.reset(new Table());
  return *table_;
}

void VRK_nodeIdIndex::Invalidate() {
  table_.reset();
  valid_ = false;
}

void VRK_nodeIdIndex::Reset() {
  table_.reset();
  valid_ = true;
}

void VRK_nodeIdIndex::Build(const std::vector<VRK_node*>& slots) {
  Invalidate();
  try {
    Table& table = GetTable();
    table.map.reserve(slots.size());
    for (size_t h = 0; h < slots.size(); h++)
      if (slots[h] != nullptr && slots[h]->GetId() != nullptr)
        table.Insert(slots[h]->GetId(), static_cast<int>(h));
    valid_ = true;
  } catch (...) {
    Invalidate();
  }
}

void VRK_nodeIdIndex::Add(const char* id, int handle) noexcept {
  if (!valid_ || id == nullptr) return;
  try {
    GetTable().Insert(id, handle);
  } catch (...) {
    Invalidate();
  }
}

void VRK_nodeIdIndex::Remove(const char* id, int handle) noexcept {
  if (!valid_ || id == nullptr) return;
  // A handle missing from its entry means the index went out of step.
  if (table_ == nullptr || !table_->Erase(id, handle)) Invalidate();
}

void VRK_nodeIdIndex::Rename(int handle, const char* oldId, const char* newId) noexcept {
  if (oldId != nullptr && newId != nullptr && std::strcmp(oldId, newId) == 0) return;
  Remove(oldId, handle);
  Add(newId, handle);
}

int VRK_nodeIdIndex::First(const char* id) const {
  if (table_ == nullptr) return -2;
  auto it = table_->map.find(id);
  return it == table_->map.end() ? -2 : it->second.first;
}

bool VRK_nodeIdIndex::HasOther(const char* id, int ignoreHandle) const {
  if (table_ == nullptr) return false;
  auto it = table_->map.find(id);
  if (it == table_->map.end()) return false;
  return it->second.first != ignoreHandle || !it->second.others.empty();
}
