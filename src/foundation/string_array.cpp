#include "foundation/string_array.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string_view>

#include "foundation/int_array.h"
#include "foundation/text_copy.h"

// An open-addressing table of entry positions (linear probing), each slot
// with the low 32 bits of its text's hash, so that most probes compare no
// text and growing needs no text at all. A text is in the table at most
// once, under the position of its first entry.
class VRK_stringArray::Index {
 public:
  // False once two entries were met with the same text: a position may then
  // stand for several entries, and taking one of them away needs a new index.
  bool unique = true;

  explicit Index(size_t entries) { Resize(entries); }

  // Position of the text, -1 when no entry holds it.
  int Find(const std::vector<char*>& items, const char* text) const {
    const uint32_t hash = Hash(text);
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.pos < 0) return -1;
      if (slot.hash == hash && std::strcmp(items[slot.pos], text) == 0) return slot.pos;
    }
  }

  // Enters the entry at pos (non-null); false, leaving the table as it was,
  // when its text is there already.
  bool Insert(const std::vector<char*>& items, int pos) {
    if ((count_ + 1) * 2 > slots_.size()) Resize(count_ + 1);
    const char* text = items[pos];
    const uint32_t hash = Hash(text);
    size_t i = hash & mask_;
    for (; slots_[i].pos >= 0; i = (i + 1) & mask_)
      if (slots_[i].hash == hash && std::strcmp(items[slots_[i].pos], text) == 0) return false;
    slots_[i] = Slot{pos, hash};
    count_++;
    return true;
  }

  // Takes the entry at pos (non-null, entered) out of the table.
  void Erase(const std::vector<char*>& items, int pos) {
    const uint32_t hash = Hash(items[pos]);
    size_t i = hash & mask_;
    while (slots_[i].pos != pos) i = (i + 1) & mask_;
    // Backward shift: later slots of the probe run move up into the hole
    // unless their home lies after it.
    for (size_t j = i;;) {
      slots_[i].pos = -1;
      for (;;) {
        j = (j + 1) & mask_;
        if (slots_[j].pos < 0) {
          count_--;
          return;
        }
        size_t home = slots_[j].hash & mask_;
        bool staysAfterHole = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (!staysAfterHole) break;
      }
      slots_[i] = slots_[j];
      i = j;
    }
  }

 private:
  struct Slot {
    int pos;
    uint32_t hash;
  };

  static uint32_t Hash(const char* text) {
    return static_cast<uint32_t>(std::hash<std::string_view>()(std::string_view(text)));
  }

  // Room for entries at half load at most; the slots in use move along.
  void Resize(size_t entries) {
    size_t size = 16;
    while (size < entries * 2) size *= 2;
    std::vector<Slot> old(size, Slot{-1, 0});
    old.swap(slots_);
    mask_ = size - 1;
    for (const Slot& slot : old) {
      if (slot.pos < 0) continue;
      size_t i = slot.hash & mask_;
      while (slots_[i].pos >= 0) i = (i + 1) & mask_;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

VRK_stringArray::VRK_stringArray() = default;

VRK_stringArray::VRK_stringArray(const VRK_stringArray& other) {
  items_.reserve(other.items_.size());
  try {
    for (const char* s : other.items_) InsertOwned(GetSize(), VRK_strdup(s));
  } catch (...) {
    FreeAll();  // the destructor does not run for a half-built array
    throw;
  }
}

VRK_stringArray& VRK_stringArray::operator=(const VRK_stringArray& other) {
  if (this == &other) return *this;
  // Build the copy first so that running out of memory leaves this array intact.
  VRK_stringArray copy(other);
  items_.swap(copy.items_);
  DropIndex();
  return *this;
}

VRK_stringArray::~VRK_stringArray() { FreeAll(); }

void VRK_stringArray::Swap(VRK_stringArray& other) noexcept {
  items_.swap(other.items_);
  index_.swap(other.index_);
}

void VRK_stringArray::FreeAll() {
  DropIndex();
  for (char* s : items_) delete[] s;
  items_.clear();
}

void VRK_stringArray::InsertOwned(int index, char* copy) {
  std::unique_ptr<char[]> guard(copy);
  items_.insert(items_.begin() + index, copy);
  guard.release();
}

void VRK_stringArray::DropIndex() const { index_.reset(); }

void VRK_stringArray::BuildIndex() const {
  try {
    auto index = std::make_unique<Index>(items_.size());
    for (int i = 0; i < GetSize(); i++)
      if (items_[i] != nullptr && !index->Insert(items_, i)) index->unique = false;
    index_ = std::move(index);
  } catch (const std::bad_alloc&) {
    index_.reset();
  }
}

void VRK_stringArray::IndexReplace(int index, const char* replacement) {
  if (!index_) return;
  if (!index_->unique) {
    DropIndex();
    return;
  }
  // Every text stands for exactly one entry: the leaving text's is this one.
  if (items_[index] != nullptr) index_->Erase(items_, index);
  if (replacement == nullptr) return;
  // The replacement is entered under this position while the old text is
  // still in place; the caller puts it there next.
  char* leaving = items_[index];
  items_[index] = const_cast<char*>(replacement);
  bool entered = false;
  try {
    entered = index_->Insert(items_, index);
  } catch (const std::bad_alloc&) {
  }
  items_[index] = leaving;
  // A replacement that another entry holds already: which of the two comes
  // first is for a new index to find out.
  if (!entered) DropIndex();
}

int VRK_stringArray::SetString(int index, const char* text) {
  if (!IsInBounds(index)) return -2;
  char* copy = VRK_strdup(text);
  IndexReplace(index, copy);
  delete[] items_[index];
  items_[index] = copy;
  return 0;
}

int VRK_stringArray::Add(const char* text) {
  InsertOwned(GetSize(), VRK_strdup(text));
  if (index_ && items_.back() != nullptr) {
    try {
      // The earlier entry keeps the text: positions are first positions.
      if (!index_->Insert(items_, GetSize() - 1)) index_->unique = false;
    } catch (const std::bad_alloc&) {
      DropIndex();
    }
  }
  return 0;
}

int VRK_stringArray::Insert(int index, const char* text) {
  if (index == GetSize()) return Add(text);
  if (!IsInBounds(index)) return -2;
  InsertOwned(index, VRK_strdup(text));
  DropIndex();  // the entries after it moved
  return 0;
}

int VRK_stringArray::FindPosition(const char* text) const {
  if (!text) return -2;
  if (GetSize() >= kIndexedSize) {
    if (!index_) BuildIndex();
    if (index_) {
      int found = index_->Find(items_, text);
      return found >= 0 ? found : -2;
    }
  }
  for (int i = 0; i < GetSize(); i++)
    if (items_[i] && std::strcmp(items_[i], text) == 0) return i;
  return -2;
}

int VRK_stringArray::DeleteByIndex(int index) {
  if (!IsInBounds(index)) return -2;
  // The last entry leaves the others in place; any other moves them.
  if (index == GetSize() - 1)
    IndexReplace(index, nullptr);
  else
    DropIndex();
  delete[] items_[index];
  items_.erase(items_.begin() + index);
  return 0;
}

int VRK_stringArray::Delete(const char* text) {
  int pos = FindPosition(text);
  if (pos < 0) return -2;
  return DeleteByIndex(pos);
}

void VRK_stringArray::Flush() { FreeAll(); }

int VRK_stringArray::Permute(const VRK_intArray& perm) {
  if (perm.GetSize() != GetSize() || !perm.IsPermutation()) return -2;
  std::vector<char*> moved(items_.size());
  for (int i = 0; i < GetSize(); i++) moved[i] = items_[perm[i]];
  items_.swap(moved);
  DropIndex();
  return 0;
}
