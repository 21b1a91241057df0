/*
 * Fills a network with random settings, nodes, tables, equations and cases drawn from one seed.
 * The choices come from a single generator in a fixed sequence, so adding, removing or moving a
 * draw changes what follows it for the same seed. Build makes submodels and user functions before
 * the nodes, since layouts pick from the former and equations may call the latter; costs and cases
 * come last because they refer to nodes. BuildEquations takes a shorter path without submodels or
 * costs and keeps table numbers and bounds on binary fractions. Several refused steps are reported
 * as test failures.
 */
#include "support/network_corpus.h"

#include <gtest/gtest.h>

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
#include "equations/equation_def.h"
#include "equations/expression_matrix.h"
#include "equations/mau_def.h"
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

// One object fills one network. The members record what that network has so far, such as its
// submodels and the number of its user functions, and nothing resets them, so a second build needs
// a new object. The network is held by reference and must outlive the object.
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

  // Only what the native text format carries too, with numbers that its
  // eight decimals hold exactly.
  void BuildEquations() {
    // Has to be set before the first node, because Grid, FillTable and FillOutcomes read it while
    // the nodes are made.
    dyadic_ = true;
    net_.Header().SetId(("equations" + std::to_string(seed_)).c_str());
    if (Coin(0.7)) SetFunctions();
    // FillLayout picks from this list and needs at least one entry, so the main submodel goes in
    // although no others are made.
    submodels_.push_back(VRK_submodelSet::kMain);
    // Repeated entries set the odds: three in nine for equations, two in nine each for CPT and
    // multi-attribute utility nodes. The bound 8 in the draw below must follow the length of this
    // table.
    static const int kTypes[] = {VRK_nodeDef::kCpt,      VRK_nodeDef::kCpt,      VRK_nodeDef::kEquation,
                                 VRK_nodeDef::kEquation, VRK_nodeDef::kEquation, VRK_nodeDef::kDecision,
                                 VRK_nodeDef::kUtility,  VRK_nodeDef::kMau,      VRK_nodeDef::kMau};
    int count = Int(4, 12);
    for (int i = 0; i < count; i++) AddNode(i, kTypes[Int(0, 8)]);
    AddCases();
  }

 private:
  // Both ends can be drawn, and low must not exceed high. Callers that pick from a list pass size
  // - 1 and so need a list that is not empty.
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen_); }
  bool Coin(double p = 0.5) { return std::bernoulli_distribution(p)(gen_); }
  // The low end can be drawn, the high end cannot.
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(gen_); }

  // Printable text, with the characters the writer must turn into entities.
  std::string Words(int words) {
    // The entry with hex escapes brings in bytes beyond ASCII. The draw below uses index 8 as the
    // last one, so it must change with the number of entries.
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
    // With crlf false, as for property values and case descriptions, the break is a bare line
    // feed.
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
      // Each state count is at least one above the one before, so the three rise strictly, for
      // example 3, 5, 9. The ranges of the first three eps values touch only at their ends, so
      // these fall from one to the next.
      params.numstates1 = Int(1, 5);
      params.numstates2 = params.numstates1 + Int(1, 5);
      params.numstates3 = params.numstates2 + Int(1, 5);
      params.eps1 = Real(0.01, 0.1);
      params.eps2 = Real(0.001, 0.01);
      params.eps3 = Real(0.0001, 0.001);
      params.eps4 = Real(0, 1);
      net_.SetEpisParams(params);
    }
    // Up to three draws from six names can hit the same name twice, which tries a repeated
    // property as well.
    for (int i = Int(0, 3); i > 0; i--)
      net_.GetUserProperties().AddProperty(("prop" + std::to_string(Int(0, 5))).c_str(),
                                           EscapedText(false).c_str());
    if (Coin()) SetFunctions();
  }

  // One to three user functions, the later ones calling the earlier.
  void SetFunctions() {
    std::vector<std::string> texts = {"f(x) = x * 2 + 1", "Margin(price, cost) = (price - cost) / price",
                                      "g(a, b) = f(a) - max(a, b)"};
    // Cutting from the end keeps the set complete: g is the only function that calls another one,
    // and f, which it calls, stands first.
    texts.resize(static_cast<size_t>(Int(1, 3)));
    int index, position;
    std::string error;
    // The count is raised only after the network has accepted the functions, so equations and
    // expressions never call one that it does not have.
    if (net_.SetExtFunctions(texts, &index, &position, &error) != 0) ADD_FAILURE() << error;
    else functions_ = static_cast<int>(texts.size());
  }

  // A box whose corners are not negative, so that its centre survives the
  // corner form.
  void Box(int& x, int& y, int& w, int& h) {
    // The centre lies at least a full width and height from zero, so the near edges stay positive.
    // With a width of 400, x is 400 or more and the left edge is 200 or more.
    w = Int(10, 400);
    h = Int(10, 300);
    x = Int(w, 3000);
    y = Int(h, 3000);
  }

  void AddTextBoxes(VRK_submodel& submodel) {
    // The count is drawn once, when the loop starts, and then runs down. The same form is used for
    // most repeats in this class.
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
    // The main submodel goes in first, so the list is never empty when a parent is drawn from it.
    submodels_.push_back(VRK_submodelSet::kMain);
    AddTextBoxes(*set.GetSubmodel(VRK_submodelSet::kMain));
    for (int i = Int(0, 4); i > 0; i--) {
      // The parent is any submodel made so far, so the tree can grow deep as well as wide but
      // cannot contain a loop.
      int parent = submodels_[static_cast<size_t>(Int(0, static_cast<int>(submodels_.size()) - 1))];
      // The list already holds the main submodel, so the first name is "sub1". A refused submodel
      // leaves the list as it was, and the next turn tries the same name again.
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
    // The handles are gathered once and serve both the evidence and the targets of every case.
    std::vector<int> handles;
    for (int h = net_.GetFirstNode(); h >= 0; h = net_.GetNextNode(h)) handles.push_back(h);
    for (int i = Int(0, 3); i > 0; i--) {
      // The counter runs down, so three cases are named "case 3", "case 2" and "case 1", and no
      // name repeats.
      VRK_case* c = net_.GetCaseLibrary()->AddCase("case " + std::to_string(i));
      if (Coin()) c->SetCategory(Words(1));
      if (Coin()) c->SetDescription(EscapedText(false));
      // The range comes close to both limits of a signed 32-bit integer and includes negative
      // times.
      if (Coin()) c->SetCreated(Int(-2000000000, 2000000000));
      if (Coin()) c->SetModified(Int(-2000000000, 2000000000));
      for (int h : handles) {
        // About four nodes in ten stay without evidence in a given case.
        if (Coin(0.4)) continue;
        const VRK_nodeDef* def = net_.GetNode(h)->GetDefinition();
        const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(def);
        // Equation nodes take a number in any case, so they are handled before the discrete kinds
        // are told apart.
        if (def->GetType() == VRK_nodeDef::kEquation) {
          c->SetValueEvidence(h, Real(-10, 10));
          continue;
        }
        // What is left without a discrete definition, such as a utility node, gets no evidence.
        if (disc == nullptr) continue;
        int outcomes = disc->GetNumberOfOutcomes();
        int kind = Int(0, 2);
        // Kind 1 needs intervals. On a node without them it falls through to the last branch, so
        // there two draws in three end as a plain outcome.
        if (kind == 1 && disc->HasIntervals()) {
          c->SetValueEvidence(h, Real(-10, 10));
        } else if (kind == 2) {
          std::vector<double> likelihoods(static_cast<size_t>(outcomes));
          // The likelihoods are drawn one by one and are not scaled to sum to one.
          for (double& x : likelihoods) x = Real(0, 1);
          c->SetVirtualEvidence(h, likelihoods);
        } else {
          c->SetEvidence(h, Int(0, outcomes - 1));
        }
      }
      // Targets are drawn apart from the evidence, so a node can be drawn as a target in a case
      // that also holds evidence for it.
      for (int h : handles)
        if (Coin(0.2)) c->AddTarget(h);
    }
  }

  int PickType() {
    // Repeated entries make a type likelier: a CPT comes up three times in fifteen, a truth table
    // twice. The bound 14 in the draw below must follow the length of the table.
    static const int kTypes[] = {VRK_nodeDef::kCpt,        VRK_nodeDef::kCpt,
                                 VRK_nodeDef::kCpt,        VRK_nodeDef::kTruthTable,
                                 VRK_nodeDef::kTruthTable, VRK_nodeDef::kDecision,
                                 VRK_nodeDef::kUtility,    VRK_nodeDef::kNoisyMax,
                                 VRK_nodeDef::kNoisyMax,   VRK_nodeDef::kNoisyAdder,
                                 VRK_nodeDef::kCast,       VRK_nodeDef::kDemorgan,
                                 VRK_nodeDef::kEquation,   VRK_nodeDef::kEquation,
                                 VRK_nodeDef::kMau};
    // Qualitative nodes connect only among their own kind: they come in runs.
    if ((lastType_ == VRK_nodeDef::kCast || lastType_ == VRK_nodeDef::kDemorgan) && Coin(0.7))
      return lastType_;
    // The choice is stored as it is returned, so the next call can continue a run of qualitative
    // nodes.
    return lastType_ = kTypes[Int(0, 14)];
  }

  // The type PickType chose last. BuildEquations hands its own types to AddNode and leaves this
  // alone.
  int lastType_ = 0;

  void AddNode(int index) { AddNode(index, PickType()); }

  void AddNode(int index, int type) {
    // The index keeps identifiers distinct, with or without the suffix.
    std::string id = "n" + std::to_string(index) + (Coin() ? "_x" : "");
    int h = net_.AddNode(type, id.c_str());
    VRK_node* node = net_.GetNode(h);
    VRK_nodeDef* def = node->GetDefinition();
    // Null for definitions that are not discrete; the steps below that deal with outcomes test it
    // first.
    VRK_discDef* disc = dynamic_cast<VRK_discDef*>(def);

    // The outcomes are settled before any arc or table, as the table's size depends on them.
    if (disc != nullptr && !disc->IsOutcomeSetFixed()) {
      int outcomes = Int(2, 4);
      if (Coin()) {
        VRK_idArray ids;
        // The names hold the index of the node, so no two nodes share an outcome identifier made
        // here.
        for (int k = 0; k < outcomes; k++) ids.Add(("s" + std::to_string(index) + "_" + std::to_string(k)).c_str());
        disc->SetNumberOfOutcomes(ids);
      } else {
        disc->SetNumberOfOutcomes(outcomes);
      }
    }

    // Parents among the nodes before that the types allow, in a random order.
    std::vector<int> candidates;
    // Only nodes with a lower handle qualify, so arcs run from older to newer nodes and cannot
    // close a cycle.
    for (int p = 0; p < h; p++)
      if (VRK_nodeDef::IsArcAllowed(net_.GetNode(p)->GetType(), type)) candidates.push_back(p);
    bool qualitative = type == VRK_nodeDef::kCast || type == VRK_nodeDef::kDemorgan;
    // An equation names its parents.
    if (type == VRK_nodeDef::kEquation) {
      // FillEquation works on its own copy of the candidates, and its arcs come from the names in
      // the equation. Clearing the list afterwards keeps the loop below from adding further
      // parents.
      FillEquation(h, id, candidates);
      candidates.clear();
    }
    // A qualitative node tries at least one parent if there is a candidate; other nodes may stay
    // without any. Each pick is removed, so no parent is tried twice.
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
    // The table is filled after the arcs, because each parent changes the number of its items.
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
    // Bounds and point values of any digits; the text format takes no
    // blank outcome identifiers, so its nodes keep theirs.
    if (type == VRK_nodeDef::kCpt && Coin(0.4)) {
      // Intervals need one bound more than there are outcomes, for example four bounds for three
      // outcomes. Each step adds at least 0.01, so the values rise strictly.
      std::vector<double> values(static_cast<size_t>(outcomes + 1));
      double x = Real(-10, 10);
      for (double& v : values) {
        v = x;
        x += Real(0.01, 5);
      }
      if (Coin()) {
        // With dyadic_ set the second argument is false and the coin is not drawn at all.
        disc.SetIntervals(values, !dyadic_ && Coin());
      } else {
        // Point values come one per outcome, so the extra bound is dropped.
        values.pop_back();
        disc.SetPointValues(values);
      }
    }
  }

  // Canonical parameters from the engine's own generator, then random
  // strength orders and settings.
  void FillCanonical(VRK_nodeDef& def, int type) {
    // The engine's generator gets its seed from this class's own, so the parameters repeat with
    // the corpus seed.
    VRK_randGen generator(Int(1, 1000000));
    if (type == VRK_nodeDef::kNoisyMax) {
      VRK_noisyMAX& noisy = static_cast<VRK_noisyMAX&>(def);
      noisy.Randomize(generator);
      for (int i = 0; i < noisy.GetParents().GetSize(); i++) {
        VRK_intArray order;
        order.SetIdentity(noisy.GetParentOutcomeCount(i));
        // Shuffles in place: each position from the last down to the second is swapped with a
        // random one at or before it. The result stays a permutation, with every outcome of the
        // parent in it once.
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
      // The index equal to the number of parents addresses one more weight, after those of the
      // parents.
      adder.SetParentWeight(adder.GetParents().GetSize(), Real(0.1, 5));
      adder.SetFunction(Coin() ? VRK_noisyAdder::kAverage : VRK_noisyAdder::kSingleFault);
    } else if (type == VRK_nodeDef::kCast) {
      VRK_cast& cast = static_cast<VRK_cast&>(def);
      // Six significant digits carry the baseline exactly.
      cast.SetBaseline(Int(0, 1000) / 1000.0);
      VRK_doubleArray positive, negative;
      // One positive and one negative weight per parent, in parent order; both arrays are handed
      // over whole once they are filled.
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
        // Types and weights run in parallel, one of each per parent.
        types.Add(Int(0, 3));
        weights.Add(Real(0, 1));
      }
      demorgan.SetParentTypes(types);
      demorgan.SetParentWeights(weights);
    }
  }

  // The right side names some of the candidates, each in one of several
  // forms: plain, scaled, inside built-in or user functions, compared with
  // a number or (for outcomes with identifiers) with an outcome.
  std::string Term(int parent) {
    const VRK_node* node = net_.GetNode(parent);
    std::string id = node->GetId();
    const VRK_idArray* outcomes = node->GetDefinition()->GetOutcomeIds();
    // A first outcome without a name is taken as a sign that there are no names to compare with.
    // The coin stands last and is drawn only when the other conditions hold. For a node n1 the
    // result may read If(n1="s1_0",2,-1).
    if (outcomes != nullptr && outcomes->GetSize() > 0 && std::string(Text((*outcomes)[0])).size() > 0 &&
        node->GetType() != VRK_nodeDef::kDecision && Coin(0.3))
      return "If(" + id + "=\"" + (*outcomes)[Int(0, outcomes->GetSize() - 1)] + "\",2,-1)";
    // Draw 6 gives the plain identifier. Draws 4 and 5 do so too when the function they need is
    // not there, so without user functions three draws in seven end plain.
    switch (Int(0, 6)) {
      case 0: return "2.5*" + id;
      case 1: return "Sqrt(Abs(" + id + "))";
      case 2: return "If(" + id + "<0.5,1,0)";
      case 3: return "Max(" + id + ",-3)";
      case 4:
        if (functions_ >= 1) return "f(" + id + ")";
        break;
      case 5:
        if (functions_ >= 2) return "Margin(" + id + ",7)";
        break;
      default:
        break;
    }
    return id;
  }

  static const char* Text(const char* text) { return text != nullptr ? text : ""; }

  // Bounds, nominal bounds (one side may stay infinite), a default value and
  // no, uniform or explicit intervals.
  void FillEquation(int h, const std::string& id, std::vector<int> candidates) {
    VRK_equation& eq = *static_cast<VRK_equation*>(net_.GetNode(h)->GetDefinition());
    std::string right;
    // The list is a copy, so removing a pick does not touch the caller's. Up to three different
    // parents are joined by plus or minus.
    for (int n = Int(0, 3); n > 0 && !candidates.empty(); n--) {
      size_t pick = static_cast<size_t>(Int(0, static_cast<int>(candidates.size()) - 1));
      if (!right.empty()) right += Coin() ? "+" : "-";
      right += Term(candidates[pick]);
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    int extra = Int(0, 4);
    // The constant makes sure the right side is never empty. Without any term it reads "1.25",
    // which a draw of extra = 1 turns into "1.25+Normal(0,1)"; a term 2.5*n0 with extra = 0 gives
    // "2.5*n0+1.25".
    if (right.empty() || extra == 0) right += std::string(right.empty() ? "" : "+") + "1.25";
    if (extra == 1) right += std::string(right.empty() ? "" : "+") + "Normal(0,1)";
    // The whole right side becomes the first argument of g, so it needs no parentheses of its own.
    if (extra == 2 && functions_ >= 3) right = "g(" + right + ",0.5)";
    int position;
    std::string error;
    if (eq.SetEquation(id + "=" + right, &position, &error) != 0)
      ADD_FAILURE() << id << "=" << right << ": " << error;

    // These values also serve as the range of the intervals and nominal bounds below when no
    // bounds are set.
    double lower = -1, upper = 1;
    if (Coin()) {
      lower = Grid(-100, 0);
      // The width is at least 1, so the lower bound stays below the upper one.
      upper = lower + Grid(1, 100);
      if (eq.SetBounds(lower, upper) != 0) ADD_FAILURE() << "bounds of " << id;
    }
    int nominal = Int(0, 3);
    // Draws 0 and 3 leave the nominal bounds as they are. The added 0.5 is a multiple of 1/64, so
    // the sum stays on the grid.
    if (nominal == 1) eq.SetNominalBounds(lower, upper + 0.5);
    if (nominal == 2) eq.SetNominalBounds(Grid(-5, 5), std::numeric_limits<double>::infinity());
    if (Coin(0.3)) eq.SetDefaultValue(Grid(-5, 5));
    int intervals = Int(0, 2);
    if (intervals == 1 && eq.SetUniformDiscIntervals(Int(2, 4)) != 0) ADD_FAILURE() << "uniform " << id;
    if (intervals == 2) {
      std::vector<VRK_discInterval> list;
      int n = Int(2, 4);
      for (int k = 1; k <= n; k++) {
        std::string label = Coin(0.7) ? "i" + std::to_string(h) + "_" + std::to_string(k) : "";
        // Bound k falls inside the k-th of n equal parts, so the bounds rise, and the last is
        // exactly the upper bound passed below. For -1 to 1 with n = 2, k = 1 and a draw of 0.5,
        // it is -1 + 2 * 0.5 / 2 = -0.5. Some labels are left empty.
        list.emplace_back(label, k == n ? upper : lower + (upper - lower) * (k - Real(0.1, 0.9)) / n);
      }
      if (eq.SetDiscIntervals(list, lower, upper) != 0) ADD_FAILURE() << "intervals of " << id;
    }
  }

  // Weights, or one expression per configuration of the decision parents
  // over the utility parents.
  void FillMau(VRK_nodeDef& def) {
    VRK_mau& mau = static_cast<VRK_mau&>(def);
    if (Coin()) {
      VRK_matrix* table = mau.GetDefinitionMatrixForChange();
      // The arcs are already in place here, so the table has its final size and gets one weight
      // per item.
      std::vector<double> items(static_cast<size_t>(table->GetSize()));
      for (double& v : items) v = Grid(-5, 5);
      if (mau.SetDefinition(items) != 0) ADD_FAILURE() << "weights of " << mau.GetNodeId();
      return;
    }
    VRK_intArray utilities;
    mau.GetUtilityParents(utilities);
    VRK_expressionMatrix cells;
    mau.PrepareExpressionMatrix(cells);
    std::vector<std::string> texts;
    // SetExpressions gets one text per cell, in the order of the cells. A text may leave out some
    // or all of the utility parents.
    for (int i = 0; i < cells.GetNumberOfCells(); i++) {
      std::string text;
      for (int k = 0; k < utilities.GetSize(); k++) {
        if (Coin(0.3)) continue;
        if (!text.empty()) text += "+";
        text += std::to_string(Int(1, 4)) + "*" + net_.GetNode(utilities[k])->GetId();
      }
      // An empty sum becomes "f(2)" here or "0.75" on the next line, so no cell is left without an
      // expression.
      if (functions_ >= 1 && Coin(0.3)) text = "f(" + (text.empty() ? std::string("2") : text) + ")";
      if (text.empty() || Coin(0.2)) text += std::string(text.empty() ? "" : "-") + "0.75";
      texts.push_back(text);
    }
    std::string error;
    if (mau.SetExpressions(texts, &error) != 0) ADD_FAILURE() << mau.GetNodeId() << ": " << error;
  }

  // A number on a grid that eight decimals hold exactly in the text format
  // (any real number otherwise).
  double Grid(double low, double high) {
    if (!dyadic_) return Real(low, high);
    // The step of 1/64 is 0.015625, which takes six decimals. Rounding goes down, for example 3.3
    // to 211/64 = 3.296875, and does not pass below low as long as low is itself a multiple of the
    // step, as whole numbers are.
    return std::floor(Real(low, high) * 64) / 64;
  }

  void FillTable(VRK_nodeDef& def, int type) {
    // Types with parameters of their own are sent to their own fillers; the rest of the function
    // writes plain tables.
    if (type == VRK_nodeDef::kMau) {
      FillMau(def);
      return;
    }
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
      // A truth table takes one resulting state per combination of parent outcomes. With two
      // outcomes and one parent of three, 6 items give 6 / 2 = 3 states.
      for (int c = 0; c < size / outcomes; c++) states.Add(Int(0, outcomes - 1));
      static_cast<VRK_cpt&>(def).SetResultingStates(states);
      return;
    }
    std::vector<double> items(static_cast<size_t>(size));
    if (type == VRK_nodeDef::kUtility) {
      // About one utility in ten is the undefined value.
      for (double& v : items) v = Coin(0.1) ? VRK_UNDEFINED_VALUE : Grid(-1000, 1000);
    } else if (dyadic_) {
      // Sixteenths that sum to one.
      int outcomes = def.GetNumberOfOutcomes();
      for (int c = 0; c < size; c += outcomes) {
        // Each outcome takes a share of what is left of 16 units and the last takes the rest.
        // Shares of 5 and 4 leave 7, which gives 0.3125, 0.25 and 0.4375, with a sum of exactly 1.
        int left = 16;
        for (int k = 0; k < outcomes - 1; k++) {
          int units = Int(0, left);
          items[c + k] = units / 16.0;
          left -= units;
        }
        items[c + outcomes - 1] = left / 16.0;
      }
    } else {
      int outcomes = def.GetNumberOfOutcomes();
      for (int c = 0; c < size; c += outcomes) {
        double sum = 0;
        // Stores each item and adds it to the sum in one step. Zeros are mixed in on purpose of
        // the draw, so a whole group can be zero.
        for (int k = 0; k < outcomes; k++) sum += items[c + k] = Coin(0.1) ? 0 : Real(0, 1);
        // Scales the group to sum to one, for example 0.2, 0, 0.6 to 0.25, 0, 0.75. A group of
        // zeros becomes uniform, which avoids dividing by zero.
        for (int k = 0; k < outcomes; k++) items[c + k] = sum > 0 ? items[c + k] / sum : 1.0 / outcomes;
      }
    }
    def.SetDefinition(items);
  }

  int Color() { return Int(0, 0xFFFFFF); }

  // Handles of the submodels a node may be placed in, the main one first. It must have an entry
  // before the first node is made.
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
    // Setting an empty question and setting none are separate cases. The temporary string behind
    // c_str() lives until the call returns.
    if (Coin(0.3)) node.SetQuestion(Coin() ? "" : EscapedText(true).c_str());
    for (int i = Int(0, 2); i > 0; i--)
      header.GetDocumentation().Add(Words(1).c_str(), ("http://example.org/" + std::to_string(i)).c_str());
    if (disc == nullptr) return;
    // Unlike the marks in FillOutcomes, these texts are also given to nodes whose outcome set is
    // fixed.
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

  // Out of ten draws, one gives the not-available mark, one NaN, two zero and six a number from -5
  // up to 50, so negative costs occur too.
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
    // A cost arc needs two different nodes, so with fewer there is nothing to draw.
    if (discrete.size() < 2) return;
    // Cost arcs may run either way, cycles included.
    for (int i = Int(0, 4); i > 0; i--) {
      int p = discrete[static_cast<size_t>(Int(0, static_cast<int>(discrete.size()) - 1))];
      int c = discrete[static_cast<size_t>(Int(0, static_cast<int>(discrete.size()) - 1))];
      // A draw the network would refuse (a node to itself, an arc it has)
      // is skipped: a refusal logs why, and the corpus logs nothing.
      if (p != c && net_.GetNode(c)->GetCostParents().FindPosition(p) < 0) net_.AddArc(p, c, 1);
    }
    // Runs after the cost arcs, so the tables are filled at the size those arcs gave them.
    for (int h : discrete) {
      VRK_node* node = net_.GetNode(h);
      if (node->GetCostInfo() == nullptr) {
        // A node without cost information gets some in about three cases out of ten, and so has
        // costs without any cost parent.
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
  // User functions f, Margin and g, as many as the network has.
  int functions_ = 0;
  // Set by BuildEquations alone; keeps CPT items to sixteenths and the numbers from Grid to
  // multiples of 1/64.
  bool dyadic_ = false;
};

}  // namespace

void BuildCorpusNetwork(VRK_network& network, unsigned seed) { Corpus(network, seed).Build(); }

void BuildEquationCorpus(VRK_network& network, unsigned seed) { Corpus(network, seed).BuildEquations(); }

}  // namespace tarsk_test
