// VRK_evalContext: what expression trees are evaluated against. It holds the
// named variables with their current values, replacement expressions for
// bound subexpressions, per-call-site state of built-ins and the random
// generator of the random built-ins. Trees are bound to it once (names turn
// into indices); evaluation then only reads by index.
#ifndef TARSK_EQUATIONS_EVAL_CONTEXT_H
#define TARSK_EQUATIONS_EVAL_CONTEXT_H

#include <map>
#include <string>
#include <vector>

#include "foundation/small_array.h"

class VRK_expression;
class VRK_expressionBinder;
class VRK_randGen;

// State a built-in keeps for one call site between evaluations.
class VRK_evalContextCacheItem {
 public:
  virtual ~VRK_evalContextCacheItem();
};

class VRK_evalContext {
 public:
  typedef std::map<const void*, VRK_evalContextCacheItem*> CacheMap;

  // Reserves room for count values; a negative count throws std::length_error.
  explicit VRK_evalContext(int count);
  VRK_evalContext(const VRK_evalContext&) = delete;
  VRK_evalContext& operator=(const VRK_evalContext&) = delete;
  // Deletes the replacement expressions, the items of its own cache and its
  // binder; the trees it bound are left alone.
  ~VRK_evalContext();

  VRK_randGen* GetGenerator() const { return generator_; }
  void SetGenerator(VRK_randGen* generator) { generator_ = generator; }

  // Index of name; a new name gets the next index and the value 0.
  int AddVariable(const std::string& name);
  // Index of name, -1 when absent.
  int FindVariable(const std::string& name) const;
  int GetNumberOfVariables() const { return static_cast<int>(variables_.size()); }

  // Values by index, written by the owner before evaluating.
  int GetNumberOfValues() const { return values_.GetSize(); }
  void SetNumberOfValues(int n);
  double* Values() { return values_.Items(); }
  const double* Values() const { return values_.Items(); }
  double GetVariableValue(int index) const { return values_[index]; }
  void SetVariableValue(int index, double value) { values_[index] = value; }

  // Signed value of the replacement expression at index (NaN for an index
  // this context never handed out).
  double GetValue(int index);
  // Binds expression to replacement, which the context now owns.
  void BindExpression(VRK_expression* expression, VRK_expression* replacement);
  int GetNumberOfBoundExpressions() const { return static_cast<int>(bound_.size()); }

  // The binder that Bind uses; a plain name binder unless replaced.
  VRK_expressionBinder* GetBinder();
  // Deletes the current binder and takes ownership of binder.
  void SetBinder(VRK_expressionBinder* binder);

  VRK_evalContextCacheItem* FindCacheItem(const void* key) const;
  // Stores item under key (deleting an item stored there before).
  void SetCacheItem(const void* key, VRK_evalContextCacheItem* item);
  // Evaluations nested inside one of outer's (user-function calls) draw from
  // outer's generator and keep their cache items in outer's cache.
  void ShareWith(const VRK_evalContext& outer);

 private:
  VRK_randGen* generator_;
  std::map<std::string, int> variables_;
  VRK_smallArray<double, 8> values_;
  std::vector<VRK_expression*> bound_;
  CacheMap cache_;
  CacheMap* cacheInUse_;
  VRK_expressionBinder* binder_;
};

#endif
