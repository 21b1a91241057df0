// VRK_tableWalk: one pass over a clique table that combines it with several
// small tables at once. The factors' entries are multiplied into the table
// (or make it up), then the table's entries are added into the targets. This
// lets a clique be built from its potentials and its children's messages and
// send its own message in a single write pass, and take its parent's ratio
// while producing its children's messages and its nodes' marginals in a
// single read-write pass.
//
// The table is walked in blocks of its innermost dimensions (a block stays in
// the first-level cache). How each small table moves inside a block is
// worked out once per walk: where it moves in runs (the same entry for a
// stretch of the block, or consecutive entries along it) the block is
// processed run by run with plain loops the compiler vectorises; otherwise
// through a list of per-entry offsets.
#ifndef TARSK_INFERENCE_TABLE_WALK_H
#define TARSK_INFERENCE_TABLE_WALK_H

#include <cstdint>
#include <vector>

// A small table as seen from the large one: its position moves by strides[k]
// along large dimension k; `start` is its position for the first large entry.
struct VRK_walkFactor {
  const double* values;
  const int64_t* strides;
  int64_t start;
};

struct VRK_walkTarget {
  double* values;
  const int64_t* strides;
  int64_t start;
};

// How one small table moves through a block of the large table.
struct VRK_walkPlan {
  int kind;           // 0 per-entry offsets, 1 runs on one entry, 2 runs along entries
  int64_t runLength;  // kinds 1 and 2: entries per run
  int64_t runs;       // kinds 1 and 2: runs per block
  int64_t* offsets;   // kinds 1 and 2: small offset of each run; kind 0 factor:
                      // of each entry
  // Kind 0 target: block entry g*groupSize + t sits at groupStart[g] +
  // member[t] and adds into small offset offsets[g].
  int64_t groups, groupSize;
  int64_t* groupStart;
  int64_t* member;
};

class VRK_tableWalk {
 public:
  // The large table has `dimCount` dimensions of the given sizes, the first
  // fastest. Without multiplyInto its entries become the product of the
  // factors (1 without factors); with it they are multiplied by that
  // product. Then every target receives the sum of the entries that map to
  // each of its positions.
  //
  // With kStream the large table is written with stores that bypass the
  // caches: a table far larger than the caches, written now and read long
  // after, is then not first read from memory only to be overwritten. With
  // kDiscard there is no large table (`large` is null, multiplyInto false):
  // its entries only feed the targets. Either way the entries are built
  // block by block in a small buffer instead of in place.
  enum Store { kStore = 0, kStream = 1, kDiscard = 2 };
  void Run(double* large, const int* sizes, int dimCount, const VRK_walkFactor* factors,
           int factorCount, bool multiplyInto, const VRK_walkTarget* targets, int targetCount,
           Store store = kStore);

 private:
  // Reused between walks so that a walk allocates nothing once warmed up.
  std::vector<int64_t> work_;
  std::vector<VRK_walkPlan> plans_;
  std::vector<int64_t> position_;
  std::vector<double> scratch_;
};

#endif
