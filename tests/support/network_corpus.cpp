#include "support/network_corpus.h"

#include <cmath>
#include <limits>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/cpt.h"
#include "definitions/demorgan.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "foundation/documentation.h"
#include "foundation/header.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/rand_gen.h"
#include "foundation/screen_info.h"
#include "foundation/user_properties.h"
#include "foundation/text_box.h"
#include "network/algorithm_settings.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/submodel_set.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_cost_info.h"

namespace tarsk_test {

namespace {

class Corpus {
 public:
  Corpus(VRK_network& net, unsigned seed) : net_(net), gen_(seed), seed_(seed) {}

  void Build() {
    BuildSettings();
    BuildSubmodels();
    int count = Int(3, 12);
    for (int i = 0; i < count; i++) AddNode(i);
    AddCosts();
    AddCases();
  }

 private:
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen_); }
  bool Coin(double p = 0.5) { return std::bernoulli_distribution(p)(gen_); }
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(gen_); }

  // Printable text, with the characters the writer must turn into entities.
  std::string Words(int words) {
    static const char* const kWords[] = {"alpha", "beta", "<gamma>", "a&b", "\"quoted\"",
                                         "it's", "\xc3\xa9t\xc3\xa9", "x=1", "50%"};
    std::string text;
    for (int i = 0; i < words; i++) {
      if (i > 0) text += ' ';
      text += kWords[Int(0, 8)];
    }
    return text;
  }
  // A text kept with escapes: tabs, backslashes and line breaks, which the
  // layout element stores as carriage return and line feed.
  std::string EscapedText(bool crlf) {
    std::string text = Words(Int(1, 3));
    if (Coin()) text += crlf ? "\r\nsecond line" : "\nsecond line";
    if (Coin()) text += "\tand a tab \\ backslash";
    return text;
  }

  void BuildSettings() {
    VRK_header& header = net_.Header();
    header.SetId(("corpus" + std::to_string(seed_)).c_str());
    if (Coin(0.8)) header.SetName(Words(Int(1, 3)).c_str());
    if (Coin()) header.SetComment(EscapedText(true).c_str());
    net_.SetNumberOfSamples(Int(1, 100000));
    net_.SetNumberOfDiscretizationSamples(Int(1, 100000));
    if (Coin()) net_.SetRandSeed(Int(-1000, 1000));
    net_.SetZeroAvoidance(Coin());
    net_.SetOutlierRejection(Coin());
    net_.SetNoisyDecomposition(Coin(0.3));
    net_.SetNoisyDecompositionLimit(Coin(0.7) ? 4 : Int(1, 9));
    if (Coin()) {
      VRK_episParams params;
      params.proplen = Int(1, 9);
      params.numstates1 = Int(1, 5);
      params.numstates2 = params.numstates1 + Int(1, 5);
      params.numstates3 = params.numstates2 + Int(1, 5);
      params.eps1 = Real(0.01, 0.1);
      params.eps2 = Real(0.001, 0.01);
      params.eps3 = Real(0.0001, 0.001);
      params.eps4 = Real(0, 1);
      net_.SetEpisParams(params);
    }
    for (int i = Int(0, 3); i > 0; i--)
      net_.GetUserProperties().AddProperty(("prop" + std::to_string(Int(0, 5))).c_str(),
                                           EscapedText(false).c_str());
    if (Coin()) {
      std::vector<std::string> texts = {"f(x) = x * 2 + 1", "Margin(price, cost) = (price - cost) / price",
                                        "g(a, b) = f(a) - max(a, b)"};
      texts.resize(static_cast<size_t>(Int(1, 3)));
      int index, position;
      std::string error;
      net_.SetExtFunctions(texts, &index, &position, &error);
    }
  }

  // A box whose corners are not negative, so that its centre survives the
  // corner form.
  void Box(int& x, int& y, int& w, int& h) {
    w = Int(10, 400);
    h = Int(10, 300);
    x = Int(w, 3000);
    y = Int(h, 3000);
  }

  void AddTextBoxes(VRK_submodel& submodel) {
    for (int i = Int(0, 2); i > 0; i--) {
      VRK_textBox box;
      box.text = EscapedText(true);
      Box(box.centerX, box.centerY, box.width, box.height);
      submodel.textBoxes.push_back(box);
    }
  }

  // A tree of submodels under the main one, each with its own layout, window
  // and text boxes.
  void BuildSubmodels() {
    VRK_submodelSet& set = *net_.GetSubmodelSet();
    submodels_.push_back(VRK_submodelSet::kMain);
    AddTextBoxes(*set.GetSubmodel(VRK_submodelSet::kMain));
    for (int i = Int(0, 4); i > 0; i--) {
      int parent = submodels_[static_cast<size_t>(Int(0, static_cast<int>(submodels_.size()) - 1))];
      int h = set.CreateSubmodel(parent, ("sub" + std::to_string(submodels_.size())).c_str());
      if (h < 0) continue;
      submodels_.push_back(h);
      VRK_submodel& submodel = *set.GetSubmodel(h);
      if (Coin(0.8)) submodel.header.SetName(Words(Int(1, 2)).c_str());
      if (Coin()) submodel.header.SetComment(EscapedText(true).c_str());
      VRK_screenInfo& screen = submodel.display;
      Box(screen.centerX, screen.centerY, screen.width, screen.height);
      screen.color = Color();
      screen.fontColor = Color();
      screen.borderColor = Color();
      screen.borderThickness = Int(1, 3);
      Box(submodel.window[0], submodel.window[1], submodel.window[2], submodel.window[3]);
      AddTextBoxes(submodel);
    }
  }

  void AddCases() {
    std::vector<int> handles;
    for (int h = net_.GetFirstNode(); h >= 0; h = net_.GetNextNode(h)) handles.push_back(h);
    for (int i = Int(0, 3); i > 0; i--) {
      VRK_case* c = net_.GetCaseLibrary()->AddCase("case " + std::to_string(i));
      if (Coin()) c->SetCategory(Words(1));
      if (Coin()) c->SetDescription(EscapedText(false));
      if (Coin()) c->SetCreated(Int(-2000000000, 2000000000));
      if (Coin()) c->SetModified(Int(-2000000000, 2000000000));
      for (int h : handles) {
        if (Coin(0.4)) continue;
        const VRK_nodeDef* def = net_.GetNode(h)->GetDefinition();
        const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(def);
        if (disc == nullptr) continue;
        int outcomes = disc->GetNumberOfOutcomes();
        int kind = Int(0, 2);
        if (kind == 1 && disc->HasIntervals()) {
          c->SetValueEvidence(h, Real(-10, 10));
        } else if (kind == 2) {
          std::vector<double> likelihoods(static_cast<size_t>(outcomes));
          for (double& x : likelihoods) x = Real(0, 1);
          c->SetVirtualEvidence(h, likelihoods);
        } else {
          c->SetEvidence(h, Int(0, outcomes - 1));
        }
      }
      for (int h : handles)
        if (Coin(0.2)) c->AddTarget(h);
    }
  }

  int PickType() {
    static const int kTypes[] = {VRK_nodeDef::kCpt,        VRK_nodeDef::kCpt,
                                 VRK_nodeDef::kCpt,        VRK_nodeDef::kTruthTable,
                                 VRK_nodeDef::kTruthTable, VRK_nodeDef::kDecision,
                                 VRK_nodeDef::kUtility,    VRK_nodeDef::kNoisyMax,
                                 VRK_nodeDef::kNoisyMax,   VRK_nodeDef::kNoisyAdder,
                                 VRK_nodeDef::kCast,       VRK_nodeDef::kDemorgan};
    // Qualitative nodes connect only among their own kind: they come in runs.
    if ((lastType_ == VRK_nodeDef::kCast || lastType_ == VRK_nodeDef::kDemorgan) && Coin(0.7))
      return lastType_;
    return lastType_ = kTypes[Int(0, 11)];
  }

  int lastType_ = 0;

  void AddNode(int index) {
    int type = PickType();
    std::string id = "n" + std::to_string(index) + (Coin() ? "_x" : "");
    int h = net_.AddNode(type, id.c_str());
    VRK_node* node = net_.GetNode(h);
    VRK_nodeDef* def = node->GetDefinition();
    VRK_discDef* disc = dynamic_cast<VRK_discDef*>(def);

    if (disc != nullptr && !disc->IsOutcomeSetFixed()) {
      int outcomes = Int(2, 4);
      if (Coin()) {
        VRK_idArray ids;
        for (int k = 0; k < outcomes; k++) ids.Add(("s" + std::to_string(index) + "_" + std::to_string(k)).c_str());
        disc->SetNumberOfOutcomes(ids);
      } else {
        disc->SetNumberOfOutcomes(outcomes);
      }
    }

    // Parents among the nodes before that the types allow, in a random order.
    std::vector<int> candidates;
    for (int p = 0; p < h; p++)
      if (VRK_nodeDef::IsArcAllowed(net_.GetNode(p)->GetType(), type)) candidates.push_back(p);
    bool qualitative = type == VRK_nodeDef::kCast || type == VRK_nodeDef::kDemorgan;
    for (int tries = Int(qualitative ? 1 : 0, 3); tries > 0 && !candidates.empty(); tries--) {
      size_t pick = static_cast<size_t>(Int(0, static_cast<int>(candidates.size()) - 1));
      net_.AddArc(candidates[pick], h);
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }

    int diagType = Int(0, 2);
    node->SetDiagType(diagType);
    if (diagType == VRK_node::kDiagObservation) {
      node->SetRanked(Coin());
      node->SetMandatory(Coin());
    }
    if (Coin(0.3)) net_.SetTarget(h, true);

    if (disc != nullptr) FillOutcomes(*disc, index, diagType == VRK_node::kDiagTarget, type);
    FillTable(*def, type);
    for (int i = Int(0, 2); i > 0; i--)
      node->Header().GetUserProperties().AddProperty(("p" + std::to_string(Int(0, 3))).c_str(),
                                                     EscapedText(false).c_str());
    FillLayout(*node, disc);
  }

  void FillOutcomes(VRK_discDef& disc, int index, bool diagTarget, int type) {
    // The document gives qualitative nodes no states: their outcomes are
    // fixed and carry no labels, default or fault marks.
    if (disc.IsOutcomeSetFixed()) return;
    int outcomes = disc.GetNumberOfOutcomes();
    if (Coin(0.4)) disc.SetDefaultOutcome(Int(0, outcomes - 1));
    if (diagTarget) {
      for (int k = 0; k < outcomes; k++) {
        // Labels name one outcome of the whole network.
        if (Coin()) disc.SetOutcomeLabel(k, ("L" + std::to_string(index) + "_" + std::to_string(k)).c_str());
        if (Coin(0.3)) disc.SetFaultOutcome(k, true);
      }
    }
    if (type == VRK_nodeDef::kCpt && Coin(0.4)) {
      std::vector<double> values(static_cast<size_t>(outcomes + 1));
      double x = Real(-10, 10);
      for (double& v : values) {
        v = x;
        x += Real(0.01, 5);
      }
      if (Coin()) {
        disc.SetIntervals(values, Coin());
      } else {
        values.pop_back();
        disc.SetPointValues(values);
      }
    }
  }

  // Canonical parameters from the engine's own generator, then random
  // strength orders and settings.
  void FillCanonical(VRK_nodeDef& def, int type) {
    VRK_randGen generator(Int(1, 1000000));
    if (type == VRK_nodeDef::kNoisyMax) {
      VRK_noisyMAX& noisy = static_cast<VRK_noisyMAX&>(def);
      noisy.Randomize(generator);
      for (int i = 0; i < noisy.GetParents().GetSize(); i++) {
        VRK_intArray order;
        order.SetIdentity(noisy.GetParentOutcomeCount(i));
        for (int j = order.GetSize() - 1; j > 0; j--) std::swap(order[j], order[Int(0, j)]);
        noisy.SetParentOutcomeStrengths(i, order);
      }
    } else if (type == VRK_nodeDef::kNoisyAdder) {
      VRK_noisyAdder& adder = static_cast<VRK_noisyAdder&>(def);
      adder.Randomize(generator);
      adder.SetDistinguishedState(Int(0, adder.GetNumberOfOutcomes() - 1));
      for (int i = 0; i < adder.GetParents().GetSize(); i++) {
        adder.SetParentDistinguishedState(i, Int(0, adder.GetParentOutcomeCount(i) - 1));
        adder.SetParentWeight(i, Real(0.1, 5));
      }
      adder.SetParentWeight(adder.GetParents().GetSize(), Real(0.1, 5));
      adder.SetFunction(Coin() ? VRK_noisyAdder::kAverage : VRK_noisyAdder::kSingleFault);
    } else if (type == VRK_nodeDef::kCast) {
      VRK_cast& cast = static_cast<VRK_cast&>(def);
      // Six significant digits carry the baseline exactly.
      cast.SetBaseline(Int(0, 1000) / 1000.0);
      VRK_doubleArray positive, negative;
      for (int i = 0; i < cast.GetParents().GetSize(); i++) {
        positive.Add(Real(-1, 1));
        negative.Add(Real(-1, 1));
      }
      cast.SetPositiveWeights(positive);
      cast.SetNegativeWeights(negative);
    } else if (type == VRK_nodeDef::kDemorgan) {
      VRK_demorgan& demorgan = static_cast<VRK_demorgan&>(def);
      demorgan.SetPriorBelief(Int(0, 1000) / 1000.0);
      VRK_intArray types;
      VRK_doubleArray weights;
      for (int i = 0; i < demorgan.GetParents().GetSize(); i++) {
        types.Add(Int(0, 3));
        weights.Add(Real(0, 1));
      }
      demorgan.SetParentTypes(types);
      demorgan.SetParentWeights(weights);
    }
  }

  void FillTable(VRK_nodeDef& def, int type) {
    if (type == VRK_nodeDef::kNoisyMax || type == VRK_nodeDef::kNoisyAdder ||
        type == VRK_nodeDef::kCast || type == VRK_nodeDef::kDemorgan) {
      FillCanonical(def, type);
      return;
    }
    VRK_matrix* table = def.GetDefinitionMatrixForChange();
    if (table == nullptr) return;
    int size = table->GetSize();
    if (type == VRK_nodeDef::kTruthTable) {
      int outcomes = def.GetNumberOfOutcomes();
      VRK_intArray states;
      for (int c = 0; c < size / outcomes; c++) states.Add(Int(0, outcomes - 1));
      static_cast<VRK_cpt&>(def).SetResultingStates(states);
      return;
    }
    std::vector<double> items(static_cast<size_t>(size));
    if (type == VRK_nodeDef::kUtility) {
      for (double& v : items) v = Coin(0.1) ? VRK_UNDEFINED_VALUE : Real(-1000, 1000);
    } else {
      int outcomes = def.GetNumberOfOutcomes();
      for (int c = 0; c < size; c += outcomes) {
        double sum = 0;
        for (int k = 0; k < outcomes; k++) sum += items[c + k] = Coin(0.1) ? 0 : Real(0, 1);
        for (int k = 0; k < outcomes; k++) items[c + k] = sum > 0 ? items[c + k] / sum : 1.0 / outcomes;
      }
    }
    def.SetDefinition(items);
  }

  int Color() { return Int(0, 0xFFFFFF); }

  std::vector<int> submodels_;

  void FillLayout(VRK_node& node, VRK_discDef* disc) {
    VRK_nodeHeader& header = node.Header();
    header.SetName(Words(Int(1, 2)).c_str());
    if (Coin()) header.SetComment(EscapedText(true).c_str());
    VRK_screenInfo& screen = header.GetScreenInfo();
    Box(screen.centerX, screen.centerY, screen.width, screen.height);
    node.SetSubmodel(submodels_[static_cast<size_t>(Int(0, static_cast<int>(submodels_.size()) - 1))]);
    screen.color = Color();
    screen.fontColor = Color();
    screen.borderColor = Color();
    screen.borderThickness = Int(1, 3);
    screen.barchartActive = Coin();
    if (Coin()) {
      screen.barchartWidth = Int(20, 200);
      screen.barchartHeight = Int(20, 200);
    }
    if (Coin(0.3)) node.SetQuestion(Coin() ? "" : EscapedText(true).c_str());
    for (int i = Int(0, 2); i > 0; i--)
      header.GetDocumentation().Add(Words(1).c_str(), ("http://example.org/" + std::to_string(i)).c_str());
    if (disc == nullptr) return;
    for (int k = 0; k < disc->GetNumberOfOutcomes(); k++) {
      if (Coin(0.3)) disc->SetOutcomeFix(k, EscapedText(true).c_str());
      if (Coin(0.3)) disc->SetOutcomeDescription(k, EscapedText(true).c_str());
      if (Coin(0.3)) {
        VRK_documentation links;
        for (int i = Int(1, 2); i > 0; i--) links.Add(Words(1).c_str(), "file:///doc.html");
        disc->SetOutcomeDocumentation(k, &links);
      }
    }
  }

  double CostValue() {
    int r = Int(0, 9);
    if (r == 0) return VRK_NOT_AVAILABLE;
    if (r == 1) return std::numeric_limits<double>::quiet_NaN();
    if (r < 4) return 0;
    return Real(-5, 50);
  }

  void AddCosts() {
    std::vector<int> discrete;
    for (int h = net_.GetFirstNode(); h >= 0; h = net_.GetNextNode(h))
      if (net_.GetNode(h)->GetDefinition()->GetNumberOfOutcomes() >= 2) discrete.push_back(h);
    if (discrete.size() < 2) return;
    // Cost arcs may run either way, cycles included.
    for (int i = Int(0, 4); i > 0; i--) {
      int p = discrete[static_cast<size_t>(Int(0, static_cast<int>(discrete.size()) - 1))];
      int c = discrete[static_cast<size_t>(Int(0, static_cast<int>(discrete.size()) - 1))];
      net_.AddArc(p, c, 1);
    }
    for (int h : discrete) {
      VRK_node* node = net_.GetNode(h);
      if (node->GetCostInfo() == nullptr) {
        if (Coin(0.7)) continue;
        node->SetCostInfo(new VRK_nodeCostInfo());
      }
      VRK_doubleArray& items = node->GetCostInfo()->costTable.GetItems();
      for (int i = 0; i < items.GetSize(); i++) items[i] = CostValue();
    }
  }

  VRK_network& net_;
  std::mt19937 gen_;
  unsigned seed_;
};

}  // namespace

void BuildCorpusNetwork(VRK_network& network, unsigned seed) { Corpus(network, seed).Build(); }

}  // namespace tarsk_test
