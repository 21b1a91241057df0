#include "learning/data/id_index.h"

void VRK_idIndex::Clear() {
  std::vector<Slot>().swap(slots_);
  count_ = 0;
}

void VRK_idIndex::Reserve(size_t count) {
  size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  if (slots > slots_.size()) Grow(slots);
}

void VRK_idIndex::Grow(size_t slots) {
  // Made aside and swapped in: running out of memory leaves the table whole.
  std::vector<Slot> grown(slots, Slot{0, -1});
  size_t mask = slots - 1;
  for (const Slot& s : slots_) {
    if (s.position < 0) continue;
    size_t i = static_cast<size_t>(s.hash) & mask;
    while (grown[i].position >= 0) i = (i + 1) & mask;
    grown[i] = s;
  }
  slots_.swap(grown);
}

int VRK_idIndex::Find(const std::string& id, const IdAt& idAt) const {
  if (slots_.empty()) return -1;
  uint32_t hash = Hash(id);
  size_t mask = slots_.size() - 1;
  for (size_t i = static_cast<size_t>(hash) & mask; slots_[i].position >= 0; i = (i + 1) & mask)
    if (slots_[i].hash == hash && idAt(slots_[i].position) == id) return slots_[i].position;
  return -1;
}

void VRK_idIndex::Insert(const std::string& id, int position) {
  if (2 * (count_ + 1) > slots_.size()) Grow(slots_.empty() ? 16 : 2 * slots_.size());
  uint32_t hash = Hash(id);
  size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(hash) & mask;
  while (slots_[i].position >= 0) i = (i + 1) & mask;
  slots_[i] = Slot{hash, position};
  count_++;
}

void VRK_idIndex::Erase(const std::string& id, int position) {
  if (slots_.empty()) return;
  uint32_t hash = Hash(id);
  size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(hash) & mask;
  while (slots_[i].position >= 0 && slots_[i].position != position) i = (i + 1) & mask;
  if (slots_[i].position < 0) return;
  // Backward shift: every later entry of the run that may sit at the freed
  // slot moves there, so that no probe stops early at a hole.
  size_t hole = i;
  for (size_t j = (i + 1) & mask; slots_[j].position >= 0; j = (j + 1) & mask) {
    size_t home = static_cast<size_t>(slots_[j].hash) & mask;
    // The entry may move when its home does not lie cyclically in (hole, j].
    bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
    if (stays) continue;
    slots_[hole] = slots_[j];
    hole = j;
  }
  slots_[hole] = Slot{0, -1};
  count_--;
}
