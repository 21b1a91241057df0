// Networks of equation nodes under evidence against the test's own model of
// them, enumerated exactly: discrete chance nodes whose outcomes an
// equation reads as numbers (their point values or their indices), equation
// nodes that are deterministic functions of them (sums with integer
// coefficients, products, maxima, and sums that shift another equation
// node by whole numbers), and discrete children of equation nodes, whose
// rows follow their equation parent's interval. Every equation value is a
// whole number and every interval holds one whole number, so the
// discretized tables are exact and the joint over the discrete nodes
// decides every answer.
//
// Evidence of every kind: findings on discrete nodes, numbers on equation
// nodes (at a drawn configuration, or at any whole number in range, which
// may rule the evidence out), likelihoods, interventions and the outcomes
// findings imply; relevance reasoning on, off before the evidence or off
// after it; targets; the exact algorithm codes. Where every evidence node's
// parents are fixed and there are no likelihoods, the update samples the
// network forward: discrete posteriors, and each equation node's mean,
// standard deviation, smallest and largest sample and histogram, are held
// to the enumerated distribution within bounds that follow from the sample
// count (an outcome or value of probability 0 is never drawn). Otherwise it
// runs on the discretized network: discrete posteriors and each equation
// node's interval probabilities are exact, and its mean and standard
// deviation are those of the interval probabilities with the values spread
// evenly over each interval. The discretized route is also run under a
// sampler and under loopy propagation (CheckApproximateCode).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/equation_def.h"
#include "equations/equation_value.h"
#include "foundation/matrix.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"
#include "support/network_plan.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace equation_differential_test {

namespace {

using tarsk_test::EquationOf;
using tarsk_test::EquationValueOf;

// Standard errors a sampled statistic may stray: a wrong answer lies far
// beyond, a right one passes a million checks.
const double kErrors = 6;
const int kSamples = 2000;

enum Form { kLinear, kProduct, kMaximum };

// One node of the test's model; the model lists them parents first.
struct ModelNode {
  bool equation = false;
  int handle = -1;
  std::vector<int> parents;  // model indexes, in the network's parent order
  // A discrete node: its outcome count, the number an equation reads for
  // each outcome and P(node | parents), the parents' coordinates in parent
  // order (an equation parent's interval index) and its own outcome last.
  int outcomes = 0;
  std::vector<double> numbers;
  std::vector<double> table;
  // An equation node: its form over its parents (a sum with these
  // coefficients plus the constant, a product plus the constant, a
  // maximum) and the whole numbers its values may take.
  Form form = kLinear;
  std::vector<int> coefficients;
  int constant = 0;
  int low = 0, high = 0;
  // Evidence as set on the network: an outcome or a number, likelihoods,
  // whether the outcome is set from outside.
  int finding = -1;
  bool hasNumber = false;
  double number = 0;
  std::vector<double> likelihoods;
  bool controlled = false;
  int Size() const { return equation ? high - low + 1 : outcomes; }
};

struct Model {
  std::vector<ModelNode> nodes;

  // The value of every node for a configuration of the discrete ones (the
  // outcome index; equation entries are ignored): a discrete node's
  // number, an equation node's value.
  std::vector<double> Values(const std::vector<int>& config) const {
    std::vector<double> v(nodes.size());
    for (size_t i = 0; i < nodes.size(); i++) {
      const ModelNode& m = nodes[i];
      if (!m.equation) {
        v[i] = m.numbers[static_cast<size_t>(config[i])];
        continue;
      }
      double x = m.form == kProduct ? 1 : m.form == kMaximum ? -1e300 : 0;
      for (size_t k = 0; k < m.parents.size(); k++) {
        double p = v[static_cast<size_t>(m.parents[k])];
        if (m.form == kLinear) x += m.coefficients[k] * p;
        if (m.form == kProduct) x *= p;
        if (m.form == kMaximum) x = std::max(x, p);
      }
      v[i] = m.form == kMaximum ? x : x + m.constant;
    }
    return v;
  }

  // The coordinate of node i in its children's tables.
  int Coordinate(size_t i, const std::vector<int>& config, const std::vector<double>& values) const {
    return nodes[i].equation ? static_cast<int>(values[i]) - nodes[i].low : config[i];
  }

  // The configuration's share of the probability of the evidence.
  double Weight(const std::vector<int>& config) const {
    std::vector<double> values = Values(config);
    double w = 1;
    for (size_t i = 0; i < nodes.size() && w != 0; i++) {
      const ModelNode& m = nodes[i];
      if (m.equation) {
        if (m.hasNumber && values[i] != m.number) w = 0;
        continue;
      }
      const int o = config[i];
      if (m.finding >= 0 && o != m.finding) w = 0;
      if (!m.likelihoods.empty()) w *= m.likelihoods[static_cast<size_t>(o)];
      if (m.controlled) continue;
      size_t row = 0;
      for (int p : m.parents)
        row = row * static_cast<size_t>(nodes[static_cast<size_t>(p)].Size()) +
              static_cast<size_t>(Coordinate(static_cast<size_t>(p), config, values));
      w *= m.table[row * static_cast<size_t>(m.outcomes) + static_cast<size_t>(o)];
    }
    return w;
  }

  // Calls visit(config, values, weight) for every configuration of the
  // discrete nodes.
  template <class Visit>
  void ForEach(Visit visit) const {
    std::vector<int> config(nodes.size(), 0);
    for (;;) {
      double w = Weight(config);
      visit(config, Values(config), w);
      size_t d = 0;
      for (; d < nodes.size(); d++) {
        if (nodes[d].equation) continue;
        if (++config[d] < nodes[d].outcomes) break;
        config[d] = 0;
      }
      if (d == nodes.size()) break;
    }
  }
};

// The distribution of each node given the evidence: over outcomes for a
// discrete node, over the whole numbers low..high for an equation node.
struct Truth {
  double evidence = 0;
  std::vector<std::vector<double>> posteriors;
};

Truth Enumerate(const Model& model) {
  Truth t;
  for (const ModelNode& m : model.nodes) t.posteriors.emplace_back(static_cast<size_t>(m.Size()), 0.0);
  model.ForEach([&](const std::vector<int>& config, const std::vector<double>& values, double w) {
    t.evidence += w;
    for (size_t i = 0; i < model.nodes.size(); i++)
      t.posteriors[i][static_cast<size_t>(model.Coordinate(i, config, values))] += w;
  });
  if (t.evidence > 0)
    for (auto& p : t.posteriors)
      for (double& x : p) x /= t.evidence;
  return t;
}

std::string Number(double x) {
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%g", x);
  return buffer;
}

// A random model built into the network: the discrete nodes and the
// equation nodes are created in a shuffled order (an equation node without
// its equation), the arcs between discrete nodes added afterwards in a
// shuffled order, then the equations set (which link their parents) in a
// shuffled order, then discrete children of equation nodes; tables in the
// parents' order as the network holds it.
class Builder {
 public:
  Builder(VRK_network& net, Model& model, std::mt19937& rng) : net_(net), model_(model), rng_(rng) {}

  void Build() {
    const int discrete = 2 + Pick(4), equations = 1 + Pick(3), children = Pick(3);
    model_.nodes.resize(static_cast<size_t>(discrete));
    for (int i = 0; i < discrete; i++) PlanDiscreteNode(static_cast<size_t>(i));
    for (int i = 0; i < equations; i++) PlanEquationNode(discrete);
    std::vector<size_t> creation(model_.nodes.size());
    for (size_t i = 0; i < creation.size(); i++) creation[i] = i;
    std::shuffle(creation.begin(), creation.end(), rng_);
    for (size_t i : creation) ASSERT_NO_FATAL_FAILURE(Create(i));
    std::vector<std::pair<int, int>> arcs;
    for (int i = 0; i < discrete; i++)
      for (int p = 0; p < i; p++)
        if (Pick(100) < 40) arcs.push_back({p, i});
    std::shuffle(arcs.begin(), arcs.end(), rng_);
    for (const auto& arc : arcs) EXPECT_EQ(net_.AddArc(Handle(arc.first), Handle(arc.second)), 0);
    std::vector<size_t> linking;
    for (size_t i = static_cast<size_t>(discrete); i < model_.nodes.size(); i++) linking.push_back(i);
    std::shuffle(linking.begin(), linking.end(), rng_);
    for (size_t i : linking) ASSERT_NO_FATAL_FAILURE(SetEquation(i));
    for (int i = 0; i < children; i++) ASSERT_NO_FATAL_FAILURE(AddChildOfAnEquation(discrete));
    for (size_t i = 0; i < model_.nodes.size(); i++)
      if (!model_.nodes[i].equation) {
        ASSERT_NO_FATAL_FAILURE(SetTable(i));
      }
  }

  // The equation of each equation node, by model index (empty for others).
  std::vector<std::string> texts;

 private:
  int Pick(int k) { return static_cast<int>(rng_() % static_cast<unsigned>(k)); }
  int Handle(int i) const { return model_.nodes[static_cast<size_t>(i)].handle; }
  static std::string Id(const ModelNode& m, size_t i) { return (m.equation ? "y" : "d") + std::to_string(i); }

  void PlanDiscreteNode(size_t i) {
    ModelNode& m = model_.nodes[i];
    m.outcomes = 2 + Pick(2);
    // An equation reads the outcome's index, or a point value given it.
    for (int o = 0; o < m.outcomes; o++) m.numbers.push_back(o);
    if (Pick(2) == 0) {
      int at = Pick(5) - 3;
      for (double& x : m.numbers) x = at += 1 + Pick(2);
    }
    texts.emplace_back();
  }

  // The smallest and largest value of a parent.
  static void Range(const ModelNode& p, int& low, int& high) {
    if (p.equation) {
      low = p.low;
      high = p.high;
    } else {
      low = static_cast<int>(*std::min_element(p.numbers.begin(), p.numbers.end()));
      high = static_cast<int>(*std::max_element(p.numbers.begin(), p.numbers.end()));
    }
  }

  void PlanEquationNode(int discrete) {
    ModelNode m;
    m.equation = true;
    const size_t index = model_.nodes.size();
    // One to three discrete parents; a sum may shift an earlier equation
    // node besides, which keeps the discretized table exact.
    std::vector<int> from;
    for (int i = 0; i < discrete; i++) from.push_back(i);
    std::shuffle(from.begin(), from.end(), rng_);
    from.resize(static_cast<size_t>(1 + Pick(std::min(3, discrete))));
    m.form = static_cast<Form>(Pick(3));
    if (m.form == kProduct) from.resize(std::min<size_t>(from.size(), 2));
    if (m.form == kLinear && index > static_cast<size_t>(discrete) && Pick(2) == 0)
      from.push_back(discrete + Pick(static_cast<int>(index) - discrete));
    m.constant = m.form == kMaximum ? 0 : Pick(5) - 2;
    std::string text = "y" + std::to_string(index) + " = ";
    int low = m.constant, high = m.constant;
    if (m.form == kMaximum) low = high = -1000000;
    if (m.form == kProduct) low = high = 1;
    for (size_t k = 0; k < from.size(); k++) {
      const ModelNode& p = model_.nodes[static_cast<size_t>(from[k])];
      const std::string name = Id(p, static_cast<size_t>(from[k]));
      int pl, ph;
      Range(p, pl, ph);
      if (m.form == kLinear) {
        static const int kCoefficients[] = {-2, -1, 1, 2, 3};
        int c = p.equation ? (Pick(2) == 0 ? -1 : 1) : kCoefficients[Pick(5)];
        m.coefficients.push_back(c);
        text += (k == 0 ? "" : " + ") + std::string("(") + std::to_string(c) + ") * " + name;
        low += std::min(c * pl, c * ph);
        high += std::max(c * pl, c * ph);
      } else if (m.form == kProduct) {
        text += (k == 0 ? "" : " * ") + name;
        int corners[] = {low * pl, low * ph, high * pl, high * ph};
        low = *std::min_element(corners, corners + 4);
        high = *std::max_element(corners, corners + 4);
      } else {
        // Max of one parent names it twice.
        text += (k == 0 ? "Max(" : ", ") + name + (from.size() == 1 ? ", " + name : "");
        low = std::max(low, pl);
        high = std::max(high, ph);
      }
      m.parents.push_back(from[k]);
    }
    if (m.form == kMaximum) text += ")";
    if (m.form != kMaximum) text += " + (" + std::to_string(m.constant) + ")";
    if (m.form == kProduct) {
      low += m.constant;
      high += m.constant;
    }
    m.low = low;
    m.high = high;
    model_.nodes.push_back(m);
    texts.push_back(text);
  }

  void Create(size_t i) {
    ModelNode& m = model_.nodes[i];
    const std::string id = Id(m, i);
    if (m.equation) {
      m.handle = tarsk_test::AddEquation(net_, id.c_str(), "", m.low - 0.5, m.high + 0.5);
      ASSERT_GE(m.handle, 0);
      return;
    }
    m.handle = net_.AddNode(VRK_nodeDef::kCpt, id.c_str());
    ASSERT_GE(m.handle, 0);
    ASSERT_EQ(net_.GetNode(m.handle)->GetDefinition()->SetNumberOfOutcomes(m.outcomes), 0);
    bool indices = true;
    for (size_t o = 0; o < m.numbers.size(); o++) indices = indices && m.numbers[o] == static_cast<double>(o);
    if (!indices) {
      auto* def = dynamic_cast<VRK_discDef*>(net_.GetNode(m.handle)->GetDefinition());
      ASSERT_NE(def, nullptr);
      ASSERT_EQ(def->SetPointValues(m.numbers), 0);
    }
  }

  // The equation, one interval per whole number from low to high, and the
  // model's parents in the network's order.
  void SetEquation(size_t i) {
    ModelNode& m = model_.nodes[i];
    const std::string& text = texts[i];
    int position = -1;
    std::string message;
    ASSERT_EQ(EquationOf(net_, m.handle)->SetEquation(text, &position, &message), 0) << text << ": " << message;
    std::vector<double> uppers;
    for (int v = m.low; v <= m.high; v++) uppers.push_back(v + 0.5);
    ASSERT_EQ(EquationOf(net_, m.handle)->SetDiscIntervals(tarsk_test::Intervals(uppers), m.low - 0.5, m.high + 0.5),
              0);
    std::vector<int> parents = tarsk_test::ParentsOf(net_, m.handle);
    ASSERT_EQ(parents.size(), m.parents.size()) << text;
    std::vector<int> ordered, coefficients;
    for (int h : parents)
      for (size_t k = 0; k < m.parents.size(); k++)
        if (Handle(m.parents[k]) == h) {
          ordered.push_back(m.parents[k]);
          if (m.form == kLinear) coefficients.push_back(m.coefficients[k]);
        }
    m.parents = ordered;
    m.coefficients = coefficients;
  }

  void AddChildOfAnEquation(int discrete) {
    ModelNode m;
    const size_t index = model_.nodes.size();
    m.outcomes = 2 + Pick(2);
    for (int o = 0; o < m.outcomes; o++) m.numbers.push_back(o);
    std::vector<int> equations;
    for (size_t i = static_cast<size_t>(discrete); i < index; i++)
      if (model_.nodes[i].equation) equations.push_back(static_cast<int>(i));
    std::vector<int> parents{equations[static_cast<size_t>(Pick(static_cast<int>(equations.size())))]};
    if (Pick(2) == 0) parents.push_back(Pick(discrete));
    std::shuffle(parents.begin(), parents.end(), rng_);
    m.handle = net_.AddNode(VRK_nodeDef::kCpt, ("c" + std::to_string(index)).c_str());
    ASSERT_GE(m.handle, 0);
    ASSERT_EQ(net_.GetNode(m.handle)->GetDefinition()->SetNumberOfOutcomes(m.outcomes), 0);
    for (int p : parents) ASSERT_EQ(net_.AddArc(Handle(p), m.handle), 0);
    model_.nodes.push_back(m);
    texts.emplace_back();
  }

  // A random table in the network's parent order: now and then
  // deterministic, else with zeros here and there.
  void SetTable(size_t i) {
    ModelNode& m = model_.nodes[i];
    m.parents.clear();
    for (int h : tarsk_test::ParentsOf(net_, m.handle))
      for (size_t j = 0; j < model_.nodes.size(); j++)
        if (model_.nodes[j].handle == h) m.parents.push_back(static_cast<int>(j));
    size_t rows = 1;
    for (int p : m.parents) rows *= static_cast<size_t>(model_.nodes[static_cast<size_t>(p)].Size());
    const int k = m.outcomes;
    m.table.assign(rows * static_cast<size_t>(k), 0.0);
    const bool deterministic = !m.parents.empty() && Pick(4) == 0;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (size_t r = 0; r < rows; r++) {
      double* row = &m.table[r * static_cast<size_t>(k)];
      double sum = 0;
      const int one = Pick(k);
      for (int j = 0; j < k; j++) sum += row[j] = deterministic ? (j == one) : Pick(5) == 0 ? 0.0 : 0.05 + unit(rng_);
      if (sum == 0) row[one] = sum = 1;
      for (int j = 0; j < k; j++) row[j] /= sum;
    }
    ASSERT_EQ(net_.GetNode(m.handle)->GetDefinition()->SetDefinition(m.table), 0);
  }

  VRK_network& net_;
  Model& model_;
  std::mt19937& rng_;
};

// A configuration drawn from the model's joint without evidence: outcomes
// of the discrete nodes, values of all.
std::vector<double> DrawValues(const Model& model, std::mt19937& rng) {
  std::vector<int> config(model.nodes.size(), 0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> values;
  for (size_t i = 0; i < model.nodes.size(); i++) {
    values = model.Values(config);
    const ModelNode& m = model.nodes[i];
    if (m.equation) continue;
    size_t row = 0;
    for (int p : m.parents)
      row = row * static_cast<size_t>(model.nodes[static_cast<size_t>(p)].Size()) +
            static_cast<size_t>(model.Coordinate(static_cast<size_t>(p), config, values));
    double u = unit(rng), run = 0;
    int o = 0;
    for (; o < m.outcomes - 1; o++) {
      run += m.table[row * static_cast<size_t>(m.outcomes) + static_cast<size_t>(o)];
      if (u < run) break;
    }
    config[i] = o;
  }
  values = model.Values(config);
  for (size_t i = 0; i < model.nodes.size(); i++)
    if (!model.nodes[i].equation) values[i] = config[i];
  return values;
}

// Evidence in a random order: findings on discrete nodes and numbers on
// equation nodes (mostly at the drawn configuration, now and then at any
// outcome or whole number in range), likelihoods and interventions where
// asked for. What the network refuses is left out.
void SetRandomEvidence(VRK_network& net, const Model& model, bool likelihoods, bool interventions,
                       std::mt19937& rng) {
  auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
  std::vector<double> drawn = DrawValues(model, rng);
  std::vector<size_t> order(model.nodes.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  for (size_t i : order) {
    const ModelNode& m = model.nodes[i];
    VRK_nodeVal* value = net.GetNode(m.handle)->GetValue();
    const int kind = pick(10);
    if (m.equation) {
      if (kind < 2) value->SetEvidence(pick(6) == 0 ? static_cast<double>(m.low + pick(m.high - m.low + 1)) : drawn[i]);
    } else if (kind < 3) {
      value->SetEvidence(pick(6) == 0 ? pick(m.outcomes) : static_cast<int>(drawn[i]));
    } else if (kind < 4 && likelihoods) {
      std::vector<double> l(static_cast<size_t>(m.outcomes));
      for (double& x : l) x = pick(4) == 0 ? 0.0 : 0.1 + 0.3 * pick(4);
      l[static_cast<size_t>(pick(m.outcomes))] = 1;
      value->SetVirtualEvidence(l);
    } else if (kind < 5 && interventions) {
      value->ControlValue(pick(m.outcomes));
    }
  }
}

// The network's evidence into the model.
void ReadEvidence(VRK_network& net, Model& model) {
  for (ModelNode& m : model.nodes) {
    const VRK_nodeVal* value = net.GetNode(m.handle)->GetValue();
    m.finding = -1;
    m.hasNumber = false;
    m.likelihoods.clear();
    m.controlled = value->IsControlled();
    if (m.equation) {
      m.hasNumber = value->GetContEvidence(m.number) == 0;
      continue;
    }
    if (value->HasEvidence()) m.finding = value->GetEvidence();
    if (value->HasVirtualEvidence()) value->GetVirtualEvidence(m.likelihoods);
  }
}

// Whether the update samples the network forward: no likelihoods, and
// every node with evidence has fixed parents only (a node with evidence,
// or an equation node with fixed parents only).
bool SamplesForward(VRK_network& net, const Model& model) {
  std::vector<char> fixed(model.nodes.size(), 0);
  for (size_t i = 0; i < model.nodes.size(); i++) {
    const ModelNode& m = model.nodes[i];
    const VRK_nodeVal* value = net.GetNode(m.handle)->GetValue();
    if (value->HasVirtualEvidence()) return false;
    bool parentsFixed = true;
    for (int p : m.parents) parentsFixed = parentsFixed && fixed[static_cast<size_t>(p)] != 0;
    if (value->HasEvidence()) {
      if (!parentsFixed) return false;
      fixed[i] = 1;
    } else if (m.equation && parentsFixed) {
      fixed[i] = 1;
    }
  }
  return true;
}

std::string Describe(const Model& model, const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < model.nodes.size(); i++) {
    const ModelNode& m = model.nodes[i];
    out += "\n  " + std::to_string(i) + (m.equation ? " " + texts[i] : " parents");
    if (!m.equation) {
      for (int p : m.parents) out += " " + std::to_string(p);
      out += " numbers";
      for (double x : m.numbers) out += " " + Number(x);
      out += " table";
      for (double x : m.table) out += " " + Number(x);
    }
    if (m.finding >= 0) out += std::string(m.controlled ? " controlled " : " observed ") + std::to_string(m.finding);
    if (m.hasNumber) out += " observed " + Number(m.number);
    if (!m.likelihoods.empty()) {
      out += " likelihoods";
      for (double x : m.likelihoods) out += " " + Number(x);
    }
  }
  return out;
}

struct Tally {
  int seeds = 0, impossible = 0, impossibleAnswered = 0, forward = 0, discretized = 0, sampledEquations = 0, fixedEquations = 0,
      intervalEquations = 0, observedEquations = 0, likelihoods = 0, interventions = 0, implied = 0,
      relevanceOff = 0, targets = 0, histograms = 0;
};

// A count of samples drawn with chance p, within kErrors standard errors
// (and a few draws beyond, for counts so small that the normal
// approximation is poor); exactly 0 for chance 0.
void ExpectCount(double count, double p, int n, const std::string& what) {
  if (p == 0) {
    EXPECT_EQ(count, 0) << what << ": drawn with probability 0";
    return;
  }
  EXPECT_NEAR(count, n * p, kErrors * std::sqrt(n * p * (1 - p)) + 6) << what;
}

// An equation node's samples against its distribution over low..high.
void JudgeSamples(const ModelNode& m, const VRK_equationEvaluation& value, const std::vector<double>& p,
                  const std::string& where, Tally& tally) {
  double mu = 0, m2 = 0, m4 = 0;
  int smallest = -1, largest = -1;
  for (size_t k = 0; k < p.size(); k++) {
    if (p[k] == 0) continue;
    const double x = m.low + static_cast<double>(k);
    mu += p[k] * x;
    if (smallest < 0) smallest = static_cast<int>(k);
    largest = static_cast<int>(k);
  }
  for (size_t k = 0; k < p.size(); k++) {
    const double d = m.low + static_cast<double>(k) - mu;
    m2 += p[k] * d * d;
    m4 += p[k] * d * d * d * d;
  }
  double mean = -1, deviation = -1, low = -1, high = -1;
  value.GetSampleStats(&mean, &deviation, &low, &high);
  double viaValue = 0;
  ASSERT_EQ(value.GetMean(viaValue), 0) << where;
  EXPECT_EQ(viaValue, mean) << where;
  ASSERT_EQ(value.GetStdDev(viaValue), 0) << where;
  EXPECT_EQ(viaValue, deviation) << where;
  if (m2 == 0) {
    // One value: every sample is it.
    EXPECT_EQ(mean, mu) << where;
    EXPECT_EQ(deviation, 0) << where;
    EXPECT_EQ(low, mu) << where;
    EXPECT_EQ(high, mu) << where;
    return;
  }
  tally.sampledEquations++;
  const int n = static_cast<int>(value.GetSamples().size());
  ASSERT_EQ(n, kSamples) << where;
  EXPECT_NEAR(mean, mu, kErrors * std::sqrt(m2 / n)) << where << ": mean";
  // The sample variance is n / (n - 1) times the mean square deviation
  // from the distribution's mean (which strays from m2 by about
  // sqrt((m4 - m2^2) / n)) less the square of the sample mean's own
  // deviation (bounded above); near a symmetric two-point distribution the
  // latter is all there is.
  const double square = (mean - mu) * (mean - mu);
  EXPECT_NEAR(deviation * deviation, m2,
              kErrors * std::sqrt(std::max(0.0, m4 - m2 * m2) / n) + (square + m2 / (n - 1)) * n / (n - 1) + 1e-12)
      << where << ": deviation";
  // Drawn values are values of positive probability; the extreme ones are
  // drawn when a few dozen draws are expected.
  EXPECT_GE(low, m.low + smallest) << where;
  EXPECT_LE(high, m.low + largest) << where;
  EXPECT_EQ(low, std::floor(low)) << where;
  EXPECT_EQ(high, std::floor(high)) << where;
  if (p[static_cast<size_t>(smallest)] * n >= 40) {
    EXPECT_EQ(low, m.low + smallest) << where;
  }
  if (p[static_cast<size_t>(largest)] * n >= 40) {
    EXPECT_EQ(high, m.low + largest) << where;
  }
  // One bin per whole number over the node's bounds.
  std::vector<int> counts;
  const int bins = m.high - m.low + 1;
  if (bins >= 2) {
    ASSERT_EQ(value.GetHistogram(bins, counts, m.low - 0.5, m.high + 0.5), 0) << where;
    ASSERT_EQ(counts.size(), static_cast<size_t>(bins)) << where;
    for (int k = 0; k < bins; k++)
      ExpectCount(counts[static_cast<size_t>(k)], p[static_cast<size_t>(k)], n,
                  where + " histogram bin " + std::to_string(k));
    tally.histograms++;
  }
}

// The discretized route under a sampler (codes 1, 3 to 8) or loopy
// propagation (9), after the exact code has answered or refused: the same
// network updated again with the code.
// - Impossible evidence (no targets) is refused: -5 by loopy propagation,
//   which checks it exactly before passing messages; by a sampler with -5
//   (no sample agrees with it) or -43.
// - A sampler's posterior of each discrete node and interval probability of
//   each equation node lies within five standard errors (and five draws)
//   of the enumerated one for N P(e) samples (rejection sampling keeps those; four times
//   that for backward and EPIS sampling, which spread wider; logic sampling
//   not judged below 200 expected samples); an outcome or interval of
//   probability 0 gets exactly 0. Evidence that rejection sampling would
//   meet in fewer than 100 draws may find no sample (-5), fewer than 400
//   for backward and EPIS sampling: backward sampling draws an observed
//   node's parents from its table, and where those parents are functions of
//   others (equation nodes, truth tables) few such draws agree with them
//   (seen at P(e) 0.036: 4,000 samples found none under 15 of 20 seeds).
// - Loopy propagation is exact on a network without loops; with loops each
//   belief is a distribution with 0 only where the posterior is 0.
// - Each equation node's mean and deviation are those of the interval
//   probabilities it holds, the values spread evenly over each interval.
struct ApproximateTally {
  int samplerValues = 0, loopyExact = 0, loopyValues = 0, refusals = 0, noSample = 0;
};

const int kApproximateSamples = 4000;

void CheckApproximateCode(VRK_network& net, const Model& model, const Truth& truth, const std::vector<int>& targets,
                          int code, const std::string& where, ApproximateTally& tally) {
  net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
  net.SetNumberOfSamples(kApproximateSamples);
  VRK_episParams params;
  params.proplen = static_cast<int>(model.nodes.size()) + 1;
  ASSERT_EQ(net.SetEpisParams(params), 0);
  net.InvalidateValues();
  const std::string at = where + "\nunder code " + std::to_string(code);
  const int status = net.UpdateBeliefs();
  if (truth.evidence == 0) {
    if (!targets.empty()) return;
    tally.refusals++;
    if (code == 9) {
      EXPECT_EQ(status, -5) << at;
    } else {
      EXPECT_TRUE(status == -5 || status == -43) << at << ": " << status;
    }
    return;
  }
  const double effective = kApproximateSamples * truth.evidence;
  const double spread = code == 6 || code == 8 ? 4 : 1;
  // A sampler may keep no sample of evidence that rejection sampling would
  // meet in fewer than 100 of its draws (400 for the wider ones).
  if (code != 9 && status == -5 && effective < 100 * spread) {
    tally.noSample++;
    return;
  }
  ASSERT_EQ(status, 0) << at << ": " << net.GetLogger()->GetLastErrorMessage();
  const bool exact = code == 9 && tarsk_test::IsSinglyConnected(model.nodes);
  for (size_t i = 0; i < model.nodes.size(); i++) {
    const ModelNode& m = model.nodes[i];
    if (!targets.empty() && std::find(targets.begin(), targets.end(), m.handle) == targets.end()) continue;
    const std::string node = at + " node " + std::to_string(i);
    VRK_nodeVal* value = net.GetNode(m.handle)->GetValue();
    ASSERT_TRUE(value->IsValid()) << node;
    if (value->HasEvidence() || m.hasNumber) continue;
    const std::vector<double> held = tarsk_test::ValueOf(net, m.handle);
    const std::vector<double>& p = truth.posteriors[i];
    ASSERT_EQ(held.size(), p.size()) << node;
    double sum = 0;
    for (size_t k = 0; k < p.size(); k++) {
      sum += held[k];
      if (code == 9) {
        EXPECT_GE(held[k], 0) << node << " entry " << k;
        if (held[k] == 0) {
          EXPECT_EQ(p[k], 0) << node << " entry " << k << ": 0 where the evidence allows it";
        }
        if (exact) {
          EXPECT_NEAR(held[k], p[k], 1e-9) << node << " entry " << k;
        }
        continue;
      }
      if (p[k] == 0) {
        EXPECT_EQ(held[k], 0) << node << " entry " << k << ": ruled out";
        continue;
      }
      if (code == 1 && effective < 200) continue;
      // Five standard errors, and five draws besides: the count of a small
      // probability is skewed, and wide runs over millions of values met 32
      // draws where 13 were expected (p 0.019 of 687 kept samples).
      EXPECT_NEAR(held[k], p[k], spread * (5 * std::sqrt(p[k] * (1 - p[k]) / effective) + 5 / effective) + 1e-12)
          << node << " entry " << k;
      tally.samplerValues++;
    }
    EXPECT_NEAR(sum, 1, 1e-9) << node;
    if (code == 9) (exact ? tally.loopyExact : tally.loopyValues)++;
    if (!m.equation) continue;
    const auto& eq = *EquationValueOf(net, m.handle);
    ASSERT_TRUE(eq.HasDiscretizedValue()) << node;
    double mu = 0, square = 0, mean = 0, deviation = -1;
    for (size_t k = 0; k < held.size(); k++) {
      const double x = m.low + static_cast<double>(k);
      mu += held[k] * x;
      square += held[k] * (x * x + 1.0 / 12);
    }
    ASSERT_EQ(eq.GetMean(mean), 0) << node;
    ASSERT_EQ(eq.GetStdDev(deviation), 0) << node;
    EXPECT_NEAR(mean, mu, 1e-9) << node;
    EXPECT_NEAR(deviation, std::sqrt(std::max(0.0, square - mu * mu)), 1e-7) << node;
  }
}

TEST(EquationDifferential, ValuesAndStatisticsUnderEvidenceAgreeWithEnumeration) {
  Tally tally;
  ApproximateTally approximate;
  for (int seed : tarsk_test::Seeds(300)) {
    tally.seeds++;
    std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u + 11u);
    auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    VRK_network net;
    net.SetNumberOfSamples(kSamples);
    net.SetNumberOfDiscretizationSamples(20);
    net.SetRandSeed(seed);
    Model model;
    Builder builder(net, model, rng);
    ASSERT_NO_FATAL_FAILURE(builder.Build()) << "seed " << seed;
    const int relevance = pick(4);
    if (relevance == 0) net.SetRelevanceOn(false);
    const int kinds = pick(4);
    SetRandomEvidence(net, model, kinds == 1 || kinds == 3, kinds >= 2, rng);
    if (relevance == 1) net.SetRelevanceOn(false);
    std::vector<int> handles;
    for (const ModelNode& m : model.nodes) handles.push_back(m.handle);
    std::vector<int> targets = tarsk_test::ChooseTargets(net, handles, pick(3), -1, rng);
    static const int kCodes[] = {0, 10, 11, 12};
    const int code = kCodes[pick(4)];
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    ReadEvidence(net, model);
    for (const ModelNode& m : model.nodes) {
      const VRK_nodeVal* value = net.GetNode(m.handle)->GetValue();
      tally.implied += value->HasPropagatedEvidence() ? 1 : 0;
      tally.likelihoods += m.likelihoods.empty() ? 0 : 1;
      tally.interventions += m.controlled ? 1 : 0;
      tally.observedEquations += m.hasNumber ? 1 : 0;
    }
    tally.relevanceOff += relevance < 2 ? 1 : 0;
    tally.targets += targets.empty() ? 0 : 1;
    const bool forward = SamplesForward(net, model);
    const Truth truth = Enumerate(model);
    const std::string where = "seed " + std::to_string(seed) + " code " + std::to_string(code) + " relevance " +
                              std::to_string(relevance) + " targets " + std::to_string(targets.size()) +
                              (forward ? " sampled forward" : " discretized") + " P(e) " + Number(truth.evidence) +
                              Describe(model, builder.texts);
    const int status = net.UpdateBeliefs();
    const char* text = net.GetLogger()->GetLastErrorMessage();
    // The sampler and loopy propagation the discretized route runs under
    // the other codes, one sampler per seed in turn.
    static const int kSamplers[] = {1, 3, 4, 5, 6, 7, 8};
    auto approximateCodes = [&] {
      if (forward) return;
      for (int other : {kSamplers[seed % 7], 9}) {
        ASSERT_NO_FATAL_FAILURE(CheckApproximateCode(net, model, truth, targets, other, where, approximate));
      }
    };
    if (truth.evidence == 0) {
      // Refused by every route; with targets only the evidence they depend
      // on counts, and impossible evidence no target depends on is
      // answered (the targets given the evidence they depend on).
      tally.impossible++;
      if (targets.empty()) {
        EXPECT_EQ(status, -43) << where << ": impossible evidence answered";
      }
      tally.impossibleAnswered += status == 0 ? 1 : 0;
      approximateCodes();
      continue;
    }
    ASSERT_EQ(status, 0) << where << ": " << (text != nullptr ? text : "");
    tally.forward += forward ? 1 : 0;
    tally.discretized += forward ? 0 : 1;
    for (size_t i = 0; i < model.nodes.size(); i++) {
      const ModelNode& m = model.nodes[i];
      if (!targets.empty() && std::find(targets.begin(), targets.end(), m.handle) == targets.end()) continue;
      const std::string node = where + "\nnode " + std::to_string(i);
      VRK_nodeVal* value = net.GetNode(m.handle)->GetValue();
      ASSERT_TRUE(value->IsValid()) << node;
      const std::vector<double>& p = truth.posteriors[i];
      if (!m.equation) {
        if (value->HasEvidence()) continue;
        std::vector<double> held = tarsk_test::ValueOf(net, m.handle);
        ASSERT_EQ(held.size(), p.size()) << node;
        for (size_t k = 0; k < p.size(); k++) {
          if (forward)
            ExpectCount(held[k] * kSamples, p[k], kSamples, node + " outcome " + std::to_string(k));
          else
            EXPECT_NEAR(held[k], p[k], 1e-9) << node << " outcome " << k;
        }
        continue;
      }
      const auto& eq = *EquationValueOf(net, m.handle);
      double mean = 0, deviation = -1;
      if (m.hasNumber) {
        ASSERT_EQ(eq.GetMean(mean), 0) << node;
        EXPECT_EQ(mean, m.number) << node;
        continue;
      }
      if (forward) {
        ASSERT_FALSE(eq.HasDiscretizedValue()) << node;
        ASSERT_NO_FATAL_FAILURE(JudgeSamples(m, eq, p, node, tally));
        tally.fixedEquations += eq.GetSamples().size() <= 1 ? 1 : 0;
        continue;
      }
      ASSERT_TRUE(eq.HasDiscretizedValue()) << node;
      tally.intervalEquations++;
      std::vector<double> held = tarsk_test::ValueOf(net, m.handle);
      ASSERT_EQ(held.size(), p.size()) << node;
      double mu = 0, square = 0;
      for (size_t k = 0; k < p.size(); k++) {
        EXPECT_NEAR(held[k], p[k], 1e-9) << node << " interval " << k;
        // Spread evenly over [x - 1/2, x + 1/2]: the mean x, the square
        // x^2 + 1/12.
        const double x = m.low + static_cast<double>(k);
        mu += p[k] * x;
        square += p[k] * (x * x + 1.0 / 12);
      }
      ASSERT_EQ(eq.GetMean(mean), 0) << node;
      ASSERT_EQ(eq.GetStdDev(deviation), 0) << node;
      EXPECT_NEAR(mean, mu, 1e-9) << node;
      EXPECT_NEAR(deviation, std::sqrt(std::max(0.0, square - mu * mu)), 1e-7) << node;
      std::vector<int> counts;
      EXPECT_EQ(eq.GetHistogram(2, counts, m.low - 0.5, m.high + 0.5), -4) << node << ": a histogram of intervals";
    }
    approximateCodes();
    if (::testing::Test::HasFailure()) return;
  }
  if (tally.seeds >= 300) {
    EXPECT_GE(tally.forward, 20);
    EXPECT_GE(tally.discretized, 20);
    EXPECT_GE(tally.sampledEquations, 20);
    EXPECT_GE(tally.intervalEquations, 20);
    EXPECT_GE(tally.histograms, 20);
    EXPECT_GE(tally.observedEquations, 10);
    EXPECT_GE(tally.likelihoods, 10);
    EXPECT_GE(tally.interventions, 10);
    EXPECT_GE(tally.relevanceOff, 20);
    EXPECT_GE(tally.targets, 20);
    EXPECT_GE(tally.impossible, 3);
    EXPECT_GE(approximate.samplerValues, 200);
    EXPECT_GE(approximate.loopyExact, 20);
    EXPECT_GE(approximate.loopyValues, 20);
    EXPECT_GE(approximate.refusals, 3);
  }
  if (tally.seeds > 300)
    std::printf("[ counts   ] %d seeds: %d impossible (%d answered for targets that do not depend on it), %d sampled forward (%d equation nodes sampled, %d fixed, %d "
                "histograms), %d discretized (%d equation nodes over intervals); %d observed equation nodes, %d "
                "likelihoods, %d interventions, %d implied, %d relevance off, %d with targets\n",
                tally.seeds, tally.impossible, tally.impossibleAnswered, tally.forward, tally.sampledEquations, tally.fixedEquations,
                tally.histograms, tally.discretized, tally.intervalEquations, tally.observedEquations,
                tally.likelihoods, tally.interventions, tally.implied, tally.relevanceOff, tally.targets);
  if (tally.seeds > 300)
    std::printf("[ counts   ] discretized route under the samplers and loopy propagation: %d sampled entries judged, "
                "%d loopy beliefs exact without loops, %d with loops, %d refusals of impossible evidence, %d updates "
                "without a sample of rare evidence\n",
                approximate.samplerValues, approximate.loopyExact, approximate.loopyValues, approximate.refusals,
                approximate.noSample);
}

}  // namespace

}  // namespace equation_differential_test
