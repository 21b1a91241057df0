/*
 * Two index spaces live side by side here: named variables with their values, and replacement
 * expressions that bound nodes refer to. BindExpression stores a replacement and writes its
 * position into the node, and GetValue later uses that position to evaluate it. Cache lookups go
 * through cacheInUse_, which is the context's own map until ShareWith redirects it.
 */
#include "equations/eval_context.h"

#include <limits>
#include <stdexcept>

#include "equations/binders.h"
#include "equations/expression.h"

VRK_evalContextCacheItem::~VRK_evalContextCacheItem() {}

VRK_evalContext::VRK_evalContext(int count) : generator_(nullptr), cacheInUse_(&cache_), binder_(nullptr) {
  if (count < 0) throw std::length_error("vector::reserve");
  values_.Reserve(count);
}

VRK_evalContext::~VRK_evalContext() {
  // Walks cache_ rather than cacheInUse_, since after ShareWith the map in use can belong to
  // another context.
  for (auto& item : cache_) delete item.second;
  for (VRK_expression* e : bound_) delete e;
  delete binder_;
}

int VRK_evalContext::AddVariable(const std::string& name) {
  auto it = variables_.find(name);
  if (it != variables_.end()) return it->second;
  // Taken before the insertion, so the third distinct name gets index 2.
  int index = static_cast<int>(variables_.size());
  variables_.emplace(name, index);
  // Values may already have been sized by the owner; a new name always gets
  // its own slot.
  if (values_.GetSize() <= index) values_.SetSize(index + 1);
  values_[index] = 0.0;
  return index;
}

int VRK_evalContext::FindVariable(const std::string& name) const {
  auto it = variables_.find(name);
  return it == variables_.end() ? -1 : it->second;
}

void VRK_evalContext::SetNumberOfValues(int n) {
  int old = values_.GetSize();
  values_.SetSize(n < 0 ? 0 : n);
  // Growing from 2 to 4 zeroes slots 2 and 3 only; shrinking skips the loop.
  for (int i = old; i < n; i++) values_[i] = 0.0;
}

double VRK_evalContext::GetValue(int index) {
  // The cast turns a negative index into a huge one, so a single comparison rejects both ends.
  if (static_cast<unsigned>(index) >= bound_.size()) return std::numeric_limits<double>::quiet_NaN();
  return bound_[static_cast<size_t>(index)]->EvaluateSigned(this);
}

void VRK_evalContext::BindExpression(VRK_expression* expression, VRK_expression* replacement) {
  bound_.push_back(replacement);
  expression->SetBoundIndex(static_cast<int>(bound_.size()) - 1);
}

VRK_expressionBinder* VRK_evalContext::GetBinder() {
  // Made on first use: contexts of user-function calls never bind anything
  // and so never allocate one.
  if (binder_ == nullptr) binder_ = new VRK_expressionBinder(this);
  return binder_;
}

void VRK_evalContext::SetBinder(VRK_expressionBinder* binder) {
  // Without this check, setting the current binder again would delete it and keep a dangling
  // pointer.
  if (binder == binder_) return;
  delete binder_;
  binder_ = binder;
}

VRK_evalContextCacheItem* VRK_evalContext::FindCacheItem(const void* key) const {
  auto it = cacheInUse_->find(key);
  return it == cacheInUse_->end() ? nullptr : it->second;
}

void VRK_evalContext::SetCacheItem(const void* key, VRK_evalContextCacheItem* item) {
  VRK_evalContextCacheItem*& slot = (*cacheInUse_)[key];
  if (slot != item) delete slot;
  slot = item;
}

void VRK_evalContext::ShareWith(const VRK_evalContext& outer) {
  generator_ = outer.generator_;
  // Copies the map outer itself uses, so deeper nesting still reaches the outermost cache, which
  // must outlive this use.
  cacheInUse_ = outer.cacheInUse_;
}
