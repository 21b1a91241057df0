// VRK_idIndex: finds the position of an identifier among many in constant
// time, without a copy of the identifiers. It holds (hash, position) pairs
// in an open-addressing table and asks its owner for the identifier at a
// position to confirm a match, so adding an identifier allocates nothing
// but the table's occasional growth. A data set of a million columns adds
// them one by one, each checked against all before it.
#ifndef TARSK_LEARNING_DATA_ID_INDEX_H
#define TARSK_LEARNING_DATA_ID_INDEX_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VRK_idIndex {
 public:
  // The identifier at a position, as its owner holds it.
  using IdAt = std::function<const std::string&(int)>;

  void Clear();
  void Reserve(size_t count);
  // The position stored for the identifier, -1 when none.
  int Find(const std::string& id, const IdAt& idAt) const;
  // Adds a position for its identifier (the caller has made sure that no
  // other position has it). Running out of memory changes nothing.
  void Insert(const std::string& id, int position);
  // Removes the entry of a position stored for the identifier; no change
  // when there is none.
  void Erase(const std::string& id, int position);

 private:
  // Eight bytes: a slot holds the low half of the hash, enough to skip
  // nearly every identifier that differs.
  struct Slot {
    uint32_t hash;
    int position;  // -1: empty
  };

  static uint32_t Hash(const std::string& id) { return static_cast<uint32_t>(std::hash<std::string>()(id)); }
  void Grow(size_t slots);

  std::vector<Slot> slots_;  // a power of two long, at most half full
  size_t count_ = 0;
};

#endif
