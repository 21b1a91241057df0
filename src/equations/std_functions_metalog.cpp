// Metalog(lo, hi, k, x1..xm, p1..pm): fits a k-term metalog to m quantiles and
// draws from it. Fitting solves a least-squares system, so a call site keeps
// its coefficients in the evaluation context and fits again only when its
// argument values change.
#include <cmath>

#include "equations/eval_context.h"
#include "equations/std_functions.h"
#include "foundation/metalog.h"
#include "foundation/number_text.h"
#include "foundation/rand_gen.h"

namespace {

class MetalogCacheItem : public VRK_evalContextCacheItem {
 public:
  MetalogCacheItem() : fitted(false) {}

  VRK_smallArray<double, 64> arguments;  // of the last fit
  VRK_smallArray<double, 20> coefficients;
  bool fitted;  // false when the last fit failed
};

bool SameValues(const VRK_smallArray<double, 64>& a, const VRK_argumentBuffer& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (int i = 0; i < a.GetSize(); i++)
    if (!(a[i] == b[i])) return false;  // a NaN never matches
  return true;
}

// Fits into coefficients (resized to k); false when the points cannot
// determine k coefficients, in which case nothing must be drawn from them.
template <int Inline>
bool Fit(const VRK_argumentBuffer& values, int k, VRK_smallArray<double, Inline>& coefficients) {
  int m = (values.GetSize() - 3) / 2;
  // More coefficients than points leave the least-squares system singular;
  // refusing early also keeps an absurd k from sizing a huge buffer.
  if (k < 2 || k > m) return false;
  coefficients.SetSize(k);
  const double* x = values.Items() + 3;
  return VRK_metalog::Fit(m, x, x + m, k, coefficients.Items(), values[0], values[1], -1) == 0;
}

}  // namespace

double VRK_fnMetalog(const VRK_stdFunctionFrame& f) {
  VRK_argumentBuffer values;
  VRK_collectArguments(f, 0, VRK_argCount(f), values);
  double lo = values[0], hi = values[1];
  int k = 0;
  if (!VRK_truncToInt(values[2], k)) return VRK_quietNaN();

  if (f.context == nullptr) {
    VRK_smallArray<double, 20> coefficients;
    if (!Fit(values, k, coefficients)) return VRK_quietNaN();
    return f.generator->Metalog(k, coefficients.Items(), lo, hi);
  }

  MetalogCacheItem* item = static_cast<MetalogCacheItem*>(f.context->FindCacheItem(f.call));
  if (item == nullptr || !SameValues(item->arguments, values)) {
    if (item == nullptr) {
      item = new MetalogCacheItem;
      f.context->SetCacheItem(f.call, item);
    }
    item->arguments = values;
    item->fitted = Fit(values, k, item->coefficients);
  }
  if (!item->fitted) return VRK_quietNaN();
  return f.generator->Metalog(k, item->coefficients.Items(), lo, hi);
}
