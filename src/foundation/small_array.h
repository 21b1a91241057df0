// Growable array of plain values that keeps its first few entries inside the
// object, so the short lists that dominate the engine (dimension sizes,
// strides, parent handles) never touch the heap.
#ifndef TARSK_FOUNDATION_SMALL_ARRAY_H
#define TARSK_FOUNDATION_SMALL_ARRAY_H

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

// foundation/memory_budget.h: refuses a block larger than the memory the
// system can still give (throws a bad_alloc that says how much was needed).
void VRK_checkBlock(int64_t bytes);

template <class T, int Inline>
class VRK_smallArray {
 public:
  VRK_smallArray() : data_(inline_), capacity_(Inline), count_(0) {}
  VRK_smallArray(const VRK_smallArray& other) : data_(inline_), capacity_(Inline), count_(0) {
    if (other.count_ > Inline) Grow(other.count_);
    count_ = other.count_;
    CopyItems(data_, other.data_, count_);
  }
  VRK_smallArray& operator=(const VRK_smallArray& other) {
    if (this != &other) {
      SetSize(other.count_);
      CopyItems(data_, other.data_, count_);
    }
    return *this;
  }
  ~VRK_smallArray() {
    if (data_ != inline_) delete[] data_;
  }

  int GetSize() const { return count_; }
  int GetCapacity() const { return capacity_; }
  T& operator[](int i) { return data_[i]; }
  const T& operator[](int i) const { return data_[i]; }
  T* Items() { return data_; }
  const T* Items() const { return data_; }

  int SetSize(int n) {
    if (n < 0) return -2;
    if (n > capacity_) Grow(n);
    count_ = n;
    return 0;
  }
  int Reserve(int n) {
    if (n > capacity_) Grow(n);
    return 0;
  }
  void Flush() { count_ = 0; }
  void Add(T value) {
    if (count_ == capacity_) {
      int twice = count_ * 2;
      if (twice <= count_) throw std::bad_alloc();
      Grow(twice);
    }
    data_[count_++] = value;
  }
  // Inserts the value at pos (0 .. size), moving the later entries up.
  int Insert(int pos, T value) {
    if (pos < 0 || pos > count_) return -2;
    Add(value);
    std::memmove(static_cast<void*>(data_ + pos + 1), data_ + pos,
                 sizeof(T) * static_cast<size_t>(count_ - 1 - pos));
    data_[pos] = value;
    return 0;
  }
  int Delete(int pos) {
    if (pos < 0 || pos >= count_) return -2;
    std::memmove(static_cast<void*>(data_ + pos), data_ + pos + 1,
                 sizeof(T) * static_cast<size_t>(count_ - pos - 1));
    count_--;
    return 0;
  }
  int DeleteLast() {
    if (count_ == 0) return -2;
    count_--;
    return 0;
  }
  void Fill(T value) {
    for (int i = 0; i < count_; i++) data_[i] = value;
  }
  bool operator==(const VRK_smallArray& other) const {
    if (count_ != other.count_) return false;
    for (int i = 0; i < count_; i++)
      if (!(data_[i] == other.data_[i])) return false;
    return true;
  }
  bool operator!=(const VRK_smallArray& other) const { return !(*this == other); }

  // Exchanges contents with another array; entries held inline are copied
  // across so that each array keeps pointing at its own inline storage.
  void Swap(VRK_smallArray& other) {
    if (this == &other) return;
    bool mineInline = data_ == inline_, theirsInline = other.data_ == other.inline_;
    if (mineInline && theirsInline) {
      T tmp[Inline];
      CopyItems(tmp, inline_, count_);
      CopyItems(inline_, other.inline_, other.count_);
      CopyItems(other.inline_, tmp, count_);
    } else if (mineInline) {
      CopyItems(other.inline_, inline_, count_);
      data_ = other.data_;
      other.data_ = other.inline_;
    } else if (theirsInline) {
      CopyItems(inline_, other.inline_, other.count_);
      other.data_ = data_;
      data_ = inline_;
    } else {
      std::swap(data_, other.data_);
    }
    std::swap(capacity_, other.capacity_);
    std::swap(count_, other.count_);
  }

 protected:
  static void CopyItems(T* to, const T* from, int n) {
    if (n > 0) std::memcpy(static_cast<void*>(to), from, sizeof(T) * static_cast<size_t>(n));
  }
  // Replaces the storage by a block of exactly n slots; n exceeds the capacity.
  // The new block is obtained before anything changes, so bad_alloc leaves the
  // array as it was.
  void Grow(int n) {
    // Large blocks are weighed against the memory available first: the
    // system would grant them and kill the process when they are filled.
    const int64_t bytes = static_cast<int64_t>(sizeof(T)) * n;
    if (bytes >= (int64_t(64) << 20)) VRK_checkBlock(bytes);
    T* block = new T[n];
    CopyItems(block, data_, count_);
    if (data_ != inline_) delete[] data_;
    data_ = block;
    capacity_ = n;
  }

  T inline_[Inline];
  T* data_;
  int capacity_;
  int count_;
};

#endif
