// Random sequences of public operations on a network, for property tests and
// fuzzers: nodes of every definition type are added, retyped and deleted,
// arcs (ordinary, cost and temporal) added and removed, outcomes edited,
// tables, parameters, discretizations and equations set, evidence of every
// kind entered and cleared, beliefs updated with the algorithm codes, and the
// network copied, written and read. Arguments are drawn to be hostile: bad
// handles, outcome indices and counts, wrong table sizes, NaN and infinite
// numbers, invalid and duplicate identifiers.
#ifndef TARSK_TESTS_SUPPORT_HOSTILE_OPERATIONS_H
#define TARSK_TESTS_SUPPORT_HOSTILE_OPERATIONS_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/int_array.h"

class VRK_network;

namespace tarsk_test {

// Where the choices come from: a seeded generator or a fuzzer's bytes.
class ChoiceSource {
 public:
  virtual ~ChoiceSource() = default;
  virtual uint32_t Next() = 0;
  // False once a byte source has run dry.
  virtual bool HasMore() const { return true; }
};

class RandomChoices : public ChoiceSource {
 public:
  explicit RandomChoices(unsigned seed) : rng_(seed) {}
  uint32_t Next() override { return static_cast<uint32_t>(rng_()); }

 private:
  std::mt19937 rng_;
};

class ByteChoices : public ChoiceSource {
 public:
  ByteChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t Next() override;
  bool HasMore() const override { return position_ < size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

class HostileOperations {
 public:
  HostileOperations(VRK_network& network, ChoiceSource& choices) : network_(network), choices_(choices) {}

  // Runs one operation. Returns its description, with "!" in front when the
  // engine broke its own contract in it (a positive status, an operation
  // that reported success but did not happen); the invariants are checked by
  // the caller.
  std::string Step();

 private:
  uint32_t Pick(uint32_t n) { return n == 0 ? 0 : choices_.Next() % n; }
  bool Chance(uint32_t oneIn) { return Pick(oneIn) == 0; }
  int AnyHandle();
  int LiveHandle();
  int HostileInt(int ordinary);
  // A uniformly random permutation of 0..n-1.
  VRK_intArray Permutation(int n);
  double HostileDouble();
  std::string Identifier();
  std::vector<double> Items(int ordinary);
  std::string EquationText(int handle);

  std::string AddNode();
  std::string Arcs();
  std::string Outcomes();
  std::string Tables();
  std::string Evidence();
  std::string Update();
  std::string Structure();
  std::string Temporal();
  std::string Equations();
  std::string Cases();
  std::string Files();

  VRK_network& network_;
  ChoiceSource& choices_;
  int counter_ = 0;
};

}  // namespace tarsk_test

#endif
