// Linear-Gaussian equations fitted to complete continuous data: each matched
// equation node gets the least-squares regression of its column on its
// parents' columns, written as "y=b1*x1+...+Normal(b0,sigma)".
//
// In a dynamic network only the equations of slice 0 are fitted, from the
// columns of slice 0; columns matched to later slices are refused.
//
// A fit that cannot be made (a singular normal-equation matrix: constant or
// repeated regressors, too few records) fails the request with its node
// named, and no equation of the network changes: a coefficient that is not
// a finite number never reaches an equation.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "equations/equation_def.h"
#include "foundation/dense_matrix.h"
#include "foundation/number_text.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

// Every digit of a learned number goes into the equation's text.
std::string FormatG(double x) {
  std::string text;
  VRK_appendShortest(text, x);
  return text;
}

// b = (X^T X)^-1 X^T y over the records; false when the system is singular
// or the result is not finite.
bool FitLeastSquares(const VRK_dataset& data, const std::vector<int>& regressors, int response,
                     std::vector<double>& b, double& sigma) {
  int records = data.GetNumberOfRecords();
  uint32_t m = static_cast<uint32_t>(regressors.size()) + 1;
  if (records < static_cast<int>(m) || records < 2) return false;
  VRK_denseMatrix xtx(m, m), xty(m, 1);
  for (uint32_t i = 0; i < m; i++) {
    xty[i][0] = 0;
    for (uint32_t j = 0; j < m; j++) xtx[i][j] = 0;
  }
  std::vector<double> x(m);
  for (int r = 0; r < records; r++) {
    x[0] = 1;
    for (size_t j = 0; j < regressors.size(); j++) x[j + 1] = data.Float(regressors[j], r);
    double y = data.Float(response, r);
    for (uint32_t i = 0; i < m; i++) {
      xty[i][0] += x[i] * y;
      for (uint32_t j = 0; j < m; j++) xtx[i][j] += x[i] * x[j];
    }
  }
  // X^T X is positive semi-definite: its determinant lies between 0 and the
  // product of its diagonal, and a tiny ratio means dependent columns that
  // rounding has only hidden.
  double diagonal = 1;
  for (uint32_t i = 0; i < m; i++) diagonal *= xtx[i][i];
  if (!(diagonal > 0) || !(xtx.Determinant() > 1e-12 * diagonal)) return false;
  if (xtx.Invert() != 0) return false;
  VRK_denseMatrix coefficients;
  if (VRK_denseMatrix::Multiply(xtx, xty, coefficients) != 0) return false;
  b.assign(m, 0.0);
  for (uint32_t i = 0; i < m; i++) {
    b[i] = coefficients[i][0];
    if (!std::isfinite(b[i])) return false;
  }
  double squares = 0;
  for (int r = 0; r < records; r++) {
    double e = data.Float(response, r) - b[0];
    for (size_t j = 0; j < regressors.size(); j++) e -= b[j + 1] * data.Float(regressors[j], r);
    squares += e * e;
  }
  sigma = std::sqrt(squares / (records - 1));
  return std::isfinite(sigma);
}

// A plate equation node's own equation holds in slice 0 and is fitted from
// the columns of slice 0; its temporal equations (x{t+1} = ...) are not
// learned. A column matched to a later slice would be fitted as if it were
// slice 0's, the last such match winning, while the equations that hold in
// that slice stay as they are: refused, naming column, node and slice.
int RefuseLaterSlices(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches) {
  for (const VRK_dataMatch& m : matches) {
    if (m.slice == 0 || network.GetTemporalType(m.node) != VRK_node::kPlate) continue;
    const char* id = network.GetNode(m.node)->GetId();
    int order = network.GetMaxNodeTemporalOrder(m.node);
    std::string temporal =
        order > 0 ? std::string(" (the temporal equations of '") + id + "', up to order " + std::to_string(order) +
                        ", hold from slice 1 on and are not learned)"
                  : std::string();
    return network.GetLogger()->Error(
        -51, ("EM: column '" + data.GetVariableId(m.column) + "' is matched to node '" + id + "' in slice " +
              std::to_string(m.slice) +
              ", which EM does not learn from: it fits the equation a plate node has in slice 0 from the columns "
              "of slice 0 only" + temporal + "; match the columns of slice 0 alone")
                 .c_str());
  }
  return 0;
}

}  // namespace

int VRK_em::LearnContinuous(const VRK_dataset& data, VRK_network& network,
                            const std::vector<VRK_dataMatch>& matches, const std::vector<int>& fixed,
                            double* score, VRK_progress* progress) const {
  if (int refused = RefuseLaterSlices(data, network, matches)) return refused;
  int records = data.GetNumberOfRecords();
  for (int v = 0; v < data.GetNumberOfVariables(); v++)
    for (int r = 0; r < records; r++)
      if (data.IsMissing(v, r)) {
        network.GetLogger()->Error(-4, "EM: missing values not allowed for continuous case\n");
        return -4;
      }
  std::vector<bool> learnable(static_cast<size_t>(network.GetLastNode() + 1), true);
  for (int h : fixed)
    if (h >= 0 && h < static_cast<int>(learnable.size())) learnable[static_cast<size_t>(h)] = false;
  // Every fit first; the equations change only when all succeeded.
  std::vector<std::pair<int, std::string>> texts;
  for (const VRK_dataMatch& match : matches) {
    if (!learnable[static_cast<size_t>(match.node)]) continue;
    const VRK_node* node = network.GetNode(match.node);
    std::vector<int> regressors;
    std::vector<std::string> names;
    const VRK_intArray& parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++)
      for (const VRK_dataMatch& other : matches)
        if (other.node == parents[k]) {
          regressors.push_back(other.column);
          names.push_back(network.GetNode(parents[k])->GetId());
        }
    std::vector<double> b;
    double sigma = 0;
    if (!FitLeastSquares(data, regressors, match.column, b, sigma)) {
      network.GetLogger()->Error(
          -4, (std::string("EM: the least-squares fit of node '") + node->GetId() +
               "' has no unique solution (constant or dependent columns, or too few records)")
                  .c_str());
      return -4;
    }
    std::string text = std::string(node->GetId()) + "=";
    for (size_t j = 0; j < regressors.size(); j++) {
      double c = b[j + 1];
      if (j == 0)
        text += FormatG(c);
      else
        text += c < 0 ? "-" + FormatG(-c) : "+" + FormatG(c);
      text += "*" + names[j];
    }
    if (!regressors.empty()) text += "+";
    text += "Normal(" + FormatG(b[0]) + "," + FormatG(sigma) + ")";
    texts.emplace_back(match.node, text);
  }
  {
    VRK_updateScope scope(&network, true);
    for (const auto& entry : texts) {
      auto* equation = static_cast<VRK_equation*>(network.GetNode(entry.first)->GetDefinition());
      equation->SetEquation(entry.second, nullptr, nullptr);
    }
  }
  if (score != nullptr) *score = 0;
  return 0;
}
