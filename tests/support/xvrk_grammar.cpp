/*
 * Turns a seed into the text of one random network document with the root element tarsk. Document
 * decides first whether the file must be legal, then PlanNodes fixes the ids, kinds, states and
 * arcs in nodes_, and the section methods append their markup to out_ from that shared plan, which
 * they no longer change. Sections that refer to nodes therefore name real ones except where a slip
 * puts in a wrong name. One generator serves all draws, so a change in their number or order
 * changes the file a seed gives.
 */
#include "support/xvrk_grammar.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/grammar_nodes.h"
#include "support/grammar_random.h"

namespace tarsk_test {

namespace {

class XvrkWalk {
 public:
  explicit XvrkWalk(uint64_t seed) : g_(seed) {}

  // Good for one call per object, since nodes_ and out_ are only added to.
  std::string Document() {
    // Has to be set before anything else is drawn: the plan and many sections ask LegalOnly() to
    // choose between a strict list of values and one with a wrong entry.
    g_.SetLegalOnly(g_.Chance(0.6));
    // Has to precede the sections: HasPlate and every reference to a node read the finished plan.
    PlanNodes();
    out_ = g_.Chance(0.95) ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "";
    Root();
    // The sections in the writer's order, or now and then in another order
    // (the nodes still before the sections that name them).
    std::vector<int> before = {0, 1, 2};
    if (g_.Chance(0.2)) g_.Shuffle(before);
    // The shuffled numbers only decide the order; each section is still drawn at most once and may
    // be absent.
    for (int section : before) {
      if (section == 0 && g_.Chance(0.5)) Properties("  ");
      if (section == 1 && g_.Chance(0.3)) Algparams();
      if (section == 2 && g_.Chance(0.3)) Functions();
    }
    Nodes();
    std::vector<int> after = {0, 1, 2, 3};
    if (g_.Chance(0.2)) g_.Shuffle(after);
    for (int section : after) {
      // The temporal section needs a plate node, because its entries are made for plate nodes
      // alone and another plate node may be picked as a parent.
      if (section == 0 && HasPlate() && g_.Chance(0.8)) Dynamic();
      if (section == 1 && g_.Chance(0.4)) Costs();
      if (section == 2 && g_.Chance(0.3)) Cases();
      if (section == 3 && g_.Chance(0.5)) Extensions();
    }
    out_ += "</tarsk>\n";
    // Cuts the finished text to its first two thirds, 900 bytes to 600, so the end tags are lost
    // and the document is no longer well-formed.
    if (g_.Slip(0.01)) out_.resize(out_.size() * 2 / 3);
    return out_;
  }

 private:
  GrammarRandom g_;
  std::string out_;
  std::vector<GrammarNode> nodes_;
  // Drawn once in the plan, so that the slices declared in Dynamic and the slice numbers in Cases
  // agree.
  int slices_ = 0;

  // ---- Markup --------------------------------------------------------------

  using Attributes = std::vector<std::pair<std::string, std::string>>;

  // A start tag with the attributes in a random order; some optional ones
  // left out by the caller.
  std::string Tag(const std::string& name, Attributes attributes, bool empty = false) {
    // The attributes are a copy, so the shuffle does not reach the caller's list. Values are
    // escaped below, which means callers pass them raw; names are written as they are.
    if (g_.Chance(0.5)) g_.Shuffle(attributes);
    std::string out = "<" + name;
    for (const auto& a : attributes) out += " " + a.first + "=\"" + XmlEscaped(a.second) + "\"";
    return out + (empty ? " />" : ">");
  }

  // Escapes the text itself, so it suits plain content only. Elements with children are written by
  // hand around their inner lines.
  void Element(const std::string& indent, const std::string& name, const std::string& text, Attributes attributes = {}) {
    out_ += indent + Tag(name, std::move(attributes)) + XmlEscaped(text) + "</" + name + ">\n";
  }

  // An empty list gives an empty string, and the rare newline and tab test that lists are split at
  // any white space, not just at single blanks.
  std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); i++) out += (i > 0 ? (g_.Slip(0.02) ? "\n\t " : " ") : "") + items[i];
    return out;
  }

  std::string Bool() {
    return !g_.Slip(0.1) ? g_.Pick({"true", "false"}) : g_.Pick({"1", "yes", "TRUE"});
  }

  // The slip gives spellings that are no finite number; 1e400 is written like an ordinary number
  // but lies beyond the range of a double.
  std::string Number() {
    return g_.Slip(0.04) ? std::string(g_.Pick({"nan", "inf", "-inf", "NaN", "1e400"})) : g_.EdgeNumber();
  }

  std::vector<std::string> Numbers(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; i++) out.push_back(Number());
    return out;
  }

  // ---- Plan ----------------------------------------------------------------

  bool HasPlate() const {
    for (const GrammarNode& node : nodes_)
      if (node.dynamic == "plate") return true;
    return false;
  }

  // The kinds whose states are written to the file. Every planned node holds state names, so this
  // test, not an empty list, tells whether they count.
  static bool Discrete(const std::string& element) {
    return element == "cpt" || element == "deterministic" || element == "decision" || element == "noisymax" ||
           element == "noisyadder";
  }

  // How many values a node offers to a child's table. Kinds without states that are not two-valued
  // count as 1, which leaves a product over the parents unchanged.
  static int Outcomes(const GrammarNode& node) {
    if (Discrete(node.kind)) return static_cast<int>(node.states.size());
    if (node.kind == "cast" || node.kind == "demorgan") return 2;
    return 1;
  }

  // Which arcs the engine takes (files that break the rules come with
  // legal-only off).
  static bool MayBeParent(const GrammarNode& from, const GrammarNode& to) {
    // Plate nodes feed plate and terminal nodes; terminal nodes feed
    // terminal nodes; anchors feed the plate.
    const std::string& a = from.dynamic;
    // An empty string is a node outside the temporal part. It may feed any of the others, but of
    // the temporal kinds none may feed it: a plate to an ordinary node is refused here, an
    // ordinary node to a plate is not.
    const std::string& b = to.dynamic;
    if (a == "plate" && b != "plate" && b != "terminal") return false;
    if (a == "terminal" && b != "terminal") return false;
    if (a == "anchor" && b != "plate" && b != "anchor") return false;
    if (b == "anchor" && !a.empty() && a != "anchor") return false;
    const std::string& parent = from.kind;
    const std::string& child = to.kind;
    // Utility kinds feed only mau and maux nodes, and those accept nothing else, so the first test
    // settles both directions for such children and the second turns away all other children of a
    // utility.
    const bool utility = parent == "utility" || parent == "mau" || parent == "maux";
    if (child == "mau" || child == "maux") return utility;
    if (utility) return false;
    // These two families stay among themselves: a cast node takes and feeds cast nodes only, and
    // the same holds for demorgan.
    if (parent == "cast" || child == "cast") return parent == child;
    if (parent == "demorgan" || child == "demorgan") return parent == child;
    if (child == "utility") return parent != "equation";
    return true;
  }

  void PlanNodes() {
    // Repeating cpt raises its share of the draws.
    static const std::vector<const char*> kElements = {"cpt",  "cpt",      "cpt",  "deterministic", "decision",
                                                       "utility", "noisymax", "noisyadder", "cast", "demorgan",
                                                       "mau",  "maux",     "equation"};
    // At least one node, since later sections pick from nodes_ and could not do so from an empty
    // list.
    const int n = std::max(1, g_.Count(6, 30));
    slices_ = g_.Int(1, 6);
    for (int i = 0; i < n; i++) {
      GrammarNode node;
      // The index in front keeps ids apart whatever name follows: n1_ and n11_ already differ at
      // the underscore. A slip takes the id of an earlier node instead, which makes a duplicate.
      node.id = g_.Slip(0.02) && i > 0 ? nodes_[static_cast<size_t>(g_.Int(0, i - 1))].id
                                         : "n" + std::to_string(i) + "_" + g_.Name();
      // A bare name without the index may collide with another id.
      if (g_.Slip(0.02)) node.id = g_.Name();
      node.kind = g_.Pick(kElements);
      // A legal node needs two states or more; otherwise a single one is allowed.
      const int states = std::max(g_.LegalOnly() ? 2 : 1, g_.Count(3, 10));
      node.states = g_.StateNames(states);
      const int parents = i == 0 ? 0 : g_.Int(0, std::min(i, 3));
      for (int k = 0; k < parents; k++) {
        // Only earlier nodes are candidates, so the arcs form no cycle and parents are written
        // before their children. Refused or repeated candidates are not replaced, so the number
        // drawn above is an upper limit.
        int p = g_.Int(0, i - 1);
        if (g_.LegalOnly() && !MayBeParent(nodes_[static_cast<size_t>(p)], node)) continue;
        if (std::find(node.parents.begin(), node.parents.end(), p) == node.parents.end() || g_.Slip(0.03))
          node.parents.push_back(p);
      }
      if (g_.Chance(0.15))
        node.dynamic = g_.LegalOnly() ? g_.Pick({"plate", "plate", "anchor", "terminal"})
                                      : g_.Pick({"plate", "plate", "anchor", "terminal", "bogus"});
      nodes_.push_back(node);
    }
  }

  // ---- Sections --------------------------------------------------------------

  void Root() {
    // The bad id starts with a digit and holds a blank, which no XML name may do.
    Attributes attributes = {{"version", !g_.Slip(0.05) ? "1.0" : g_.Pick({"1", "2.0", "0.5", "x"})},
                             {"id", !g_.Slip(0.05) ? g_.Name() : "1 bad"}};
    // All values are drawn here before it is decided which are written, so leaving an attribute
    // out does not skip its draws. The algorithm numbers normally stay in a fixed range, 0 to 12
    // and 0 to 1; a slip widens each range on both sides.
    const std::vector<std::pair<const char*, std::string>> optional = {
        {"numsamples", g_.Chance(0.8) ? std::to_string(g_.Int(1, 100000)) : g_.EdgeInt()},
        {"discsamples", g_.Chance(0.8) ? std::to_string(g_.Int(1, 100000)) : g_.EdgeInt()},
        {"randseed", g_.EdgeInt()},
        {"discavoidzero", Bool()},
        {"rejectoutliers", Bool()},
        {"enablenoisydecomp", Bool()},
        {"noisydecomplimit", g_.EdgeInt()},
        {"bnalgorithm", std::to_string(!g_.Slip(0.1) ? g_.Int(0, 12) : g_.Int(-1, 14))},
        {"idalgorithm", std::to_string(!g_.Slip(0.1) ? g_.Int(0, 1) : g_.Int(-1, 2))},
        {"relevance", Bool()}};
    for (const auto& a : optional)
      if (g_.Chance(0.3)) attributes.emplace_back(a.first, a.second);
    out_ += Tag("tarsk", attributes) + "\n";
  }

  void Properties(const std::string& indent) {
    out_ += indent + "<properties>\n";
    const int n = std::max(1, g_.Count(3, 12));
    std::vector<std::string> names;
    for (int i = 0; i < n; i++) {
      std::string name = g_.Name(names);
      names.push_back(name);
      // The doubled backslashes put a backslash followed by n or t into the file, not a real line
      // break or tab, so the reader meets the escapes as text.
      Element(indent + "  ", "property", g_.Chance(0.1) ? "line\\nbreak\\ttab \\\\ back" : g_.Text(), {{"id", name}});
    }
    out_ += indent + "</properties>\n";
  }

  void Algparams() {
    Attributes epis;
    if (!g_.Slip(0.2)) {
      // The counts ascend and eps3 is at most eps2, as the settings require.
      const int first = g_.Int(1, 10);
      // The steps do not overlap, which keeps the order strict: with 4 as the first count, the
      // second lies in 5 to 9 and the third in 10 to 24.
      epis = {{"proplen", std::to_string(g_.Int(1, 10))},
              {"numstates1", std::to_string(first)},
              {"numstates2", std::to_string(first + g_.Int(1, 5))},
              {"numstates3", std::to_string(first + g_.Int(6, 20))},
              {"eps1", g_.Pick({"0.006", "0.0001", "0.5"})},
              {"eps2", "0.0001"},
              {"eps3", g_.Pick({"0.00005", "5e-324", "0.0001"})},
              {"eps4", g_.Pick({"0.00005", "1e-20"})}};
    }
    // Takes effect only when the ordered set above was skipped. The counts are then drawn one by
    // one, in no particular order, and the size tests stop both loops from adding to a complete
    // set of eight.
    for (const char* name : {"proplen", "numstates1", "numstates2", "numstates3"})
      if (epis.empty() || epis.size() < 4) epis.emplace_back(name, g_.Chance(0.8) ? std::to_string(g_.Int(1, 10)) : g_.EdgeInt());
    for (const char* name : {"eps1", "eps2", "eps3", "eps4"})
      if (epis.size() < 8) epis.emplace_back(name, g_.Chance(0.8) ? g_.Probability() : Number());
    // Removes eps4, the last attribute in either case, because the shuffle happens later, inside
    // Tag.
    if (g_.Slip(0.05)) epis.pop_back();
    out_ += "  <algparams>\n    " + Tag("epis", epis, true) + "\n  </algparams>\n";
  }

  void Functions() {
    out_ += "  <functions>\n";
    const int n = g_.Count(2, 5);
    for (int i = 0; i < n; i++) {
      // The mark is replaced by the running number, so the functions of a file have different
      // names: the first template becomes f2(x)=x*2+1 for i = 2. Each template must hold the mark,
      // as the replacement below relies on finding it.
      std::string text = g_.Pick({"f#(x)=x*2+1", "g#(a,b)=Max(a,b)-a", "h#(x)=Sqrt(x)", "k#()=3", "bad#(x)=x+"});
      // The template starting with b ends in an operator and is no complete expression, so a legal
      // file gets another in its place.
      if (g_.LegalOnly() && text[0] == 'b') text = "m#(x)=x";
      Element("    ", "function", text.replace(text.find('#'), 1, std::to_string(i)));
    }
    out_ += "  </functions>\n";
  }

  // The ids keep the order of node.parents, the same order in which Definition lists strengths,
  // weights and states per parent. A slip adds an unknown node or the node itself.
  std::string ParentIds(const GrammarNode& node) {
    std::vector<std::string> ids;
    for (int p : node.parents) ids.push_back(nodes_[static_cast<size_t>(p)].id);
    if (g_.Slip(0.02)) ids.push_back(g_.Chance(0.5) ? "NoSuchNode" : node.id);
    return Join(ids);
  }

  void Nodes() {
    out_ += "  <nodes>\n";
    for (const GrammarNode& node : nodes_) Node(node);
    out_ += "  </nodes>\n";
  }

  void Node(const GrammarNode& node) {
    Attributes attributes = {{"id", node.id}};
    if (g_.Chance(0.15)) attributes.emplace_back("target", Bool());
    if (g_.Chance(0.2))
      attributes.emplace_back("diagtype", g_.LegalOnly() ? g_.Pick({"target", "observation", "auxiliary"})
                                                          : g_.Pick({"target", "observation", "auxiliary", "other"}));
    if (!node.dynamic.empty()) attributes.emplace_back("dynamic", node.dynamic);
    if (g_.Chance(0.1)) attributes.emplace_back("ranked", Bool());
    if (g_.Chance(0.1)) attributes.emplace_back("mandatory", Bool());
    const std::string& e = node.kind;
    if (e == "noisyadder" && g_.Chance(0.8))
      attributes.emplace_back("function", g_.LegalOnly() ? g_.Pick({"average", "singlefault"})
                                                          : g_.Pick({"average", "singlefault", "other"}));
    out_ += "    " + Tag(e, attributes) + "\n";
    const std::string in = "      ";
    if (Discrete(e)) {
      std::vector<std::string> taken;
      for (size_t k = 0; k < node.states.size(); k++) {
        Attributes state = {{"id", node.states[k]}};
        if (g_.Chance(0.1)) state.emplace_back("label", g_.Name(taken));
        if (g_.Slip(0.05)) state.emplace_back("default", Bool());
        if (g_.Chance(0.1)) state.emplace_back("fault", Bool());
        out_ += in + Tag("state", state, true) + "\n";
      }
      if (g_.Slip(0.03)) out_ += in + "<state id=\"" + node.states[0] + "\" />\n";
    }
    // Without parents the element is normally left out; a slip writes it although the list is
    // empty.
    if (!node.parents.empty() || g_.Slip(0.05)) Element(in, "parents", ParentIds(node));
    if (Discrete(e) && g_.Chance(0.1)) {
      std::vector<std::string> bounds;
      // Bounds go up by 0 to 10, a step of 0 giving an interval without width. Starting at -1e308
      // the steps are far below the precision of a double, so the bounds all stay equal. Three
      // states have four bounds, hence the <= in the loop.
      double at = g_.Chance(0.2) ? -1e308 : 0;
      for (int k = 0; k <= g_.Miscount(static_cast<int>(node.states.size())); k++) {
        bounds.push_back(g_.Slip(0.05) ? std::string(g_.Pick({"-inf", "inf", "5e-324"})) : std::to_string(at));
        at += g_.Chance(0.1) ? 0 : g_.Int(1, 10);
      }
      Element(in, "intervals", Join(bounds));
    }
    if (Discrete(e) && g_.Chance(0.1)) Element(in, "pointvalues", Join(Numbers(g_.Miscount(static_cast<int>(node.states.size())))));
    Definition(node, in);
    if (g_.Chance(0.2)) {
      const int n = g_.Count(2, 6);
      // The fixed id p can come up more than once in a node, which gives properties with the same
      // id.
      for (int k = 0; k < n; k++) Element(in, "property", g_.Text(), {{"id", g_.Chance(0.2) ? "p" : g_.Name()}});
    }
    out_ += "    </" + e + ">\n";
  }

  // Writes the numeric part of a node according to its kind. Dynamic calls it too, with a copy
  // that has one more parent, so sizes must come from the node passed in and not from the entry in
  // nodes_.
  void Definition(const GrammarNode& node, const std::string& in) {
    const std::string& e = node.kind;
    const int n = static_cast<int>(node.states.size());
    const int rows = ParentConfigurations(nodes_, node, &Outcomes);
    const int parents = static_cast<int>(node.parents.size());
    // A sum, where rows depends on the combinations of the parents: parents with 2 and 3 outcomes
    // give 5. The noisy kinds take one distribution per parent outcome and one more, here 6.
    int parentOutcomes = 0;
    for (int p : node.parents) parentOutcomes += Outcomes(nodes_[static_cast<size_t>(p)]);
    if (e == "cpt") {
      Element(in, "probabilities", Join(g_.DistributionRows(g_.Miscount(rows), n)));
    } else if (e == "deterministic") {
      // One state name of the node itself for each row.
      std::vector<std::string> result;
      for (int r = 0; r < g_.Miscount(rows); r++) result.push_back(g_.Slip(0.03) ? "NoState" : g_.Pick(node.states));
      Element(in, "resultingstates", Join(result));
    } else if (e == "utility") {
      Element(in, "utilities", Join(Numbers(g_.Miscount(rows))));
    } else if (e == "noisymax") {
      std::vector<std::string> strengths;
      for (int p : node.parents) {
        // Each parent contributes an ordering of its outcome numbers, such as 2 0 1 for three
        // outcomes. A slip writes 0 for a number, which can make the ordering hold 0 twice.
        std::vector<int> order;
        for (int k = 0; k < Outcomes(nodes_[static_cast<size_t>(p)]); k++) order.push_back(k);
        if (g_.Chance(0.5)) g_.Shuffle(order);
        for (int k : order) strengths.push_back(std::to_string(g_.Slip(0.02) ? 0 : k));
      }
      if (g_.Chance(0.9)) Element(in, "strengths", Join(strengths));
      if (g_.Chance(0.95)) Element(in, "parameters", Join(g_.DistributionRows(g_.Miscount(parentOutcomes + 1), n)));
    } else if (e == "noisyadder") {
      std::vector<std::string> dstates, weights;
      // The node's own state comes first and then one for each parent, each below that parent's
      // outcome count.
      dstates.push_back(std::to_string(g_.Int(0, n - 1)));
      for (int p : node.parents) dstates.push_back(std::to_string(g_.Int(0, Outcomes(nodes_[static_cast<size_t>(p)]) - 1)));
      // The <= gives one weight more than there are parents. The odd values include the smallest
      // subnormal and the smallest normal double, zero and a negative weight.
      for (int k = 0; k <= parents; k++)
        weights.push_back(g_.Chance(0.1) ? g_.Pick({"1e-320", "5e-324", "1e308", "0", "-1", "2.2250738585072014e-308"})
                                         : std::to_string(g_.Int(1, 5)));
      if (g_.Chance(0.9)) Element(in, "dstates", Join(dstates));
      if (g_.Chance(0.9)) Element(in, "weights", Join(weights));
      if (g_.Chance(0.9)) Element(in, "parameters", Join(g_.DistributionRows(g_.Miscount(parentOutcomes + 1), n)));
    } else if (e == "cast") {
      Element(in, "baseline", g_.Chance(0.9) ? g_.Probability() : Number());
      std::vector<std::string> positive, negative;
      // Both lists grow in the same pass and so have equal length, even when the count is wrong.
      // The negative weights are probabilities with a minus sign, apart from the edge values.
      for (int k = 0; k < g_.Miscount(parents); k++) {
        positive.push_back(g_.Chance(0.1) ? Number() : g_.Probability());
        negative.push_back(g_.Chance(0.1) ? Number() : "-" + g_.Probability());
      }
      // A node without parents usually omits both lists; now and then they are written all the
      // same.
      if (parents > 0 || g_.Chance(0.1)) {
        Element(in, "pweights", Join(positive));
        Element(in, "nweights", Join(negative));
      }
    } else if (e == "demorgan") {
      Element(in, "priorbelief", g_.Chance(0.9) ? g_.Probability() : Number());
      std::vector<std::string> types, weights;
      // Type and weight are drawn in pairs, so the two lists match in length.
      for (int k = 0; k < g_.Miscount(parents); k++) {
        types.push_back(g_.Pick({"inhibitor", "requirement", "cause", "barrier", "other"}));
        weights.push_back(g_.Chance(0.1) ? Number() : g_.Probability());
      }
      if (parents > 0 || g_.Chance(0.1)) {
        Element(in, "types", Join(types));
        Element(in, "weights", Join(weights));
      }
    } else if (e == "mau") {
      Element(in, "weights", Join(Numbers(g_.Miscount(parents))));
    } else if (e == "maux") {
      for (int k = 0; k < g_.Miscount(1); k++) {
        std::string text;
        // Every parent leaves a plus sign behind, which the closing constant completes: parents a
        // and b with the constant 1 give a*0.5+b*0.5+1.
        for (int p : node.parents) text += nodes_[static_cast<size_t>(p)].id + "*0.5+";
        Element(in, "expression", text + g_.Pick({"1", "0", "1e308", "-3"}));
      }
    } else if (e == "equation") {
      Equation(node, in);
    }
  }

  void Equation(const GrammarNode& node, const std::string& in) {
    std::string text = node.id + "=";
    // An operator follows each parent, so the last term is always needed. Several of those terms
    // have no finite value, such as 0/0, the root of -1 or 1e308*10.
    for (int p : node.parents) text += nodes_[static_cast<size_t>(p)].id + g_.Pick({"+", "*", "-"});
    text += g_.Pick({"Normal(0,1)", "1", "0/0", "Sqrt(-1)", "Sin(1e400)", "Uniform(-1,1)", "1e308*10"});
    Attributes attributes;
    // Mostly both bounds are written or neither; the small chance on each line lets one appear
    // alone. The usual ranges, at most 0 and at least 1, keep the lower bound under the upper.
    const bool bounds = g_.Chance(0.6);
    if (bounds || g_.Chance(0.1)) attributes.emplace_back("lower", g_.Chance(0.8) ? "-" + std::to_string(g_.Int(0, 100)) : Number());
    if (bounds || g_.Chance(0.1)) attributes.emplace_back("upper", g_.Chance(0.8) ? std::to_string(g_.Int(1, 100)) : Number());
    if (g_.Chance(0.3)) attributes.emplace_back("default", Number());
    // The nominal bounds are drawn apart from each other and from the real ones, so they may
    // coincide, as 0 and 0, or lie outside.
    if (g_.Chance(0.3)) attributes.emplace_back("lowernominal", g_.Pick({"-inf", "-5", "nan", "0"}));
    if (g_.Chance(0.3)) attributes.emplace_back("uppernominal", g_.Pick({"inf", "5", "1e308", "0"}));
    Element(in, "definition", text, attributes);
    if (g_.Chance(0.3)) {
      out_ += in + "<discretization>\n";
      const int n = g_.Count(3, 8);
      for (int k = 0; k < n; k++) {
        // The upper ends rise in steps of ten, -50, -40, -30 and so on, unless an edge value
        // breaks the order.
        Attributes interval = {{"upper", g_.Chance(0.9) ? std::to_string(k * 10 - 50) : Number()}};
        if (g_.Chance(0.8)) interval.emplace_back("label", g_.Chance(0.8) ? "i" + std::to_string(k) : g_.Text());
        out_ += in + "  " + Tag("interval", interval, true) + "\n";
      }
      out_ += in + "</discretization>\n";
    }
  }

  // The temporal part: the plate nodes' definitions of orders 1 and up.
  void Dynamic() {
    out_ += "  " + Tag("dynamic", {{"numslices", g_.Chance(0.9) ? std::to_string(slices_) : g_.EdgeInt()}}) + "\n";
    std::vector<int> plate;
    for (size_t i = 0; i < nodes_.size(); i++)
      if (nodes_[i].dynamic == "plate") plate.push_back(static_cast<int>(i));
    for (int i : plate) {
      const GrammarNode& node = nodes_[static_cast<size_t>(i)];
      const int orders = g_.Count(2, 3);
      if (node.kind == "equation") {
        // Equations have their own form here, with the text built from the id: order 2 of a node x
        // reads x{t+2}=x{t}*0.5+t.
        out_ += "    <equation id=\"" + node.id + "\">\n";
        for (int order = 1; order <= orders; order++)
          Element("      ", "definition", node.id + "{t+" + std::to_string(order) + "}=" + node.id + "{t}*0.5+t",
                  {{"order", std::to_string(order)}});
        out_ += "    </equation>\n";
        continue;
      }
      // Utility kinds have no temporal definition here, and decisions get one only in files that
      // may break the rules.
      if (node.kind == "mau" || node.kind == "maux" || node.kind == "utility" ||
          (g_.LegalOnly() && node.kind == "decision"))
        continue;
      for (int order = 1; order <= orders; order++) {
        // The node itself as its temporal parent, or another plate node.
        GrammarNode temporal = node;
        temporal.parents = {g_.Chance(0.7) ? i : g_.Pick(plate)};
        out_ += "    " + Tag(node.kind, {{"id", node.id}, {"order", std::to_string(order)}}) + "\n";
        // Only the temporal parent is named in the element, while the definition below is sized
        // for more.
        Element("      ", "parents", nodes_[static_cast<size_t>(temporal.parents[0])].id);
        GrammarNode all = node;
        // The temporal parent goes in front of the node's ordinary parents, so per-parent lists
        // start with it. The copy leaves the plan as it was.
        all.parents.insert(all.parents.begin(), temporal.parents[0]);
        Definition(all, "      ");
        out_ += "    </" + node.kind + ">\n";
      }
    }
    out_ += "  </dynamic>\n";
  }

  void Costs() {
    out_ += "  <observationcost>\n";
    for (const GrammarNode& node : nodes_) {
      if (g_.Chance(0.3)) continue;
      out_ += "    <node id=\"" + XmlEscaped(g_.Slip(0.02) ? std::string("NoSuchNode") : node.id) + "\">\n";
      std::vector<std::string> parents;
      // Any other node with states can be a parent here, whatever the arcs of the network are.
      for (const GrammarNode& other : nodes_)
        if (&other != &node && Discrete(other.kind) && g_.Chance(0.1)) parents.push_back(other.id);
      // One cost per combination of the parents' states: parents with 2 and 3 states need 6. The
      // lookup goes by id, so an id held by two nodes multiplies by both.
      long long costs = 1;
      for (const std::string& id : parents)
        for (const GrammarNode& other : nodes_)
          if (other.id == id) costs *= static_cast<long long>(other.states.size());
      if (!parents.empty()) Element("      ", "parents", Join(parents));
      std::vector<std::string> values;
      // The inner limit keeps the count within an int and the outer one bounds the list after the
      // miscount, so no node gets more than 512 costs.
      for (long long k = 0; k < std::min<long long>(g_.Miscount(static_cast<int>(std::min<long long>(costs, 512))), 512); k++)
        values.push_back(g_.Slip(0.05) ? "n/a" : Number());
      Element("      ", "cost", Join(values));
      out_ += "    </node>\n";
    }
    out_ += "  </observationcost>\n";
  }

  void Cases() {
    out_ += "  <cases>\n";
    const int n = g_.Count(2, 5);
    for (int c = 0; c < n; c++) {
      Attributes attributes = {{"name", g_.Chance(0.9) ? "case " + std::to_string(c) : g_.Text()}};
      if (g_.Chance(0.5)) attributes.emplace_back("category", g_.Text());
      if (g_.Chance(0.5)) attributes.emplace_back("created", g_.EdgeInt());
      if (g_.Chance(0.5)) attributes.emplace_back("modified", g_.EdgeInt());
      out_ += "    " + Tag("case", attributes) + "\n";
      if (g_.Chance(0.5)) Element("      ", "description", g_.Text());
      const int findings = g_.Count(3, 10);
      for (int f = 0; f < findings; f++) {
        const GrammarNode& node = g_.Pick(nodes_);
        Attributes finding = {{"node", g_.Slip(0.03) ? std::string("NoSuchNode") : node.id}};
        // Temporal nodes name a slice every time, others only by a slip. The range includes
        // slices_ itself.
        if (!node.dynamic.empty() || g_.Slip(0.05)) finding.emplace_back("slice", std::to_string(g_.Int(0, slices_)));
        switch (g_.Int(0, 3)) {
          case 0:
            // Nodes with states are observed by state name, all others by a number.
            if (Discrete(node.kind)) finding.emplace_back("state", g_.Chance(0.95) ? g_.Pick(node.states) : "nostate");
            else finding.emplace_back("value", Number());
            out_ += "      " + Tag("evidence", finding, true) + "\n";
            break;
          case 1:
          case 2: {
            const char* kind = g_.Pick({"virtevidence", "softevidence"});
            // Soft evidence is written without a slice, so one added above is taken out again.
            if (kind[0] == 's') finding.erase(std::remove_if(finding.begin(), finding.end(),
                                                              [](const auto& a) { return a.first == "slice"; }),
                                              finding.end());
            // One number per outcome, so two for a cast or demorgan node and a single one for a
            // utility or an equation.
            Element("      ", kind, Join(g_.DistributionRow(g_.Miscount(Outcomes(node)))), finding);
            break;
          }
          default:
            // Uses the node's own id and leaves the prepared attributes aside, so a target carries
            // neither a slice nor a wrong name.
            out_ += "      " + Tag("target", {{"node", node.id}}, true) + "\n";
        }
      }
      out_ += "    </case>\n";
    }
    out_ += "  </cases>\n";
  }

  // ---- The layout extension --------------------------------------------------

  std::string Color() {
    static const char kHex[] = "0123456789abcdefABCDEF";
    // Broken forms: a hexadecimal prefix, a sign, five digits instead of six, and letters that are
    // no hexadecimal digits.
    if (g_.Slip(0.03)) return g_.Pick({"0x1234", "+f8000", "12345", "gggggg"});
    std::string out;
    // The string has 22 characters, so 21 is the last index before the terminating zero. Upper and
    // lower case are mixed freely within one color.
    for (int i = 0; i < 6; i++) out += kHex[g_.Int(0, 21)];
    return out;
  }

  // Mostly four integers, drawn independently, so the second pair need not lie beyond the first.
  std::string Rectangle() {
    std::vector<std::string> numbers;
    for (int i = 0; i < (g_.Chance(0.95) ? 4 : g_.Int(0, 6)); i++)
      numbers.push_back(g_.Chance(0.9) ? std::to_string(g_.Int(-10, 3000)) : g_.EdgeInt());
    return Join(numbers);
  }

  // The appearance that nodes and submodels share. The caller writes the enclosing element and
  // passes the deeper indent.
  void Look(const std::string& in, const std::string& name) {
    Element(in, "name", name);
    out_ += in + Tag("interior", {{"color", Color()}}, true) + "\n";
    Attributes outline = {{"color", Color()}};
    if (g_.Chance(0.5)) outline.emplace_back("width", g_.Chance(0.9) ? std::to_string(g_.Int(1, 5)) : g_.EdgeInt());
    out_ += in + Tag("outline", outline, true) + "\n";
    Attributes font = {{"color", Color()}, {"name", g_.Pick({"Arial", "MS Sans Serif", ""})}, {"size", std::to_string(g_.Int(1, 20))}};
    if (g_.Chance(0.3)) font.emplace_back("bold", Bool());
    if (g_.Chance(0.3)) font.emplace_back("italic", Bool());
    out_ += in + Tag("font", font, true) + "\n";
    Element(in, "position", Rectangle());
    if (g_.Chance(0.3)) Element(in, "comment", g_.Text());
  }

  void LayoutNode(const std::string& in, const GrammarNode& node) {
    Attributes attributes = {{"id", g_.Slip(0.02) ? std::string("NoSuchNode") : node.id}};
    if (g_.Chance(0.1)) attributes.emplace_back("faultnameformat", g_.Pick({"user", "nodestate", "node", "inherit"}));
    out_ += in + Tag("node", attributes) + "\n";
    Look(in + "  ", g_.Text());
    if (g_.Chance(0.3)) {
      Attributes barchart;
      for (const char* a : {"active", "width", "height"})
        if (g_.Chance(0.7)) barchart.emplace_back(a, a[0] == 'a' ? Bool() : std::to_string(g_.Int(10, 200)));
      out_ += in + "  " + Tag("barchart", barchart, true) + "\n";
    }
    if (g_.Chance(0.2)) Element(in + "  ", "question", g_.Text());
    if (Discrete(node.kind))
      for (const std::string& state : node.states) {
        // A state may have no entry, so the layout lists a subset of the states, in their order.
        if (g_.Chance(0.6)) continue;
        Attributes attributes = {{"id", g_.Slip(0.03) ? std::string("nostate") : state}};
        if (g_.Chance(0.3)) attributes.emplace_back("faultname", g_.Text());
        out_ += in + "  " + Tag("state", attributes) + "\n";
        if (g_.Chance(0.5)) Element(in + "    ", "fix", g_.Text());
        if (g_.Chance(0.5)) Element(in + "    ", "comment", g_.Text());
        if (g_.Chance(0.3)) out_ += in + "    " + Tag("link", {{"title", g_.Text()}, {"path", "m.pdf"}}, true) + "\n";
        out_ += in + "  </state>\n";
      }
    if (g_.Chance(0.2)) out_ += in + "  " + Tag("link", {{"title", g_.Text()}, {"path", "plan.png"}}, true) + "\n";
    if (g_.Chance(0.1))
      out_ += in + "  " + Tag("defcomment", {{"row", g_.EdgeInt()}, {"col", g_.EdgeInt()}}) + XmlEscaped(g_.Text()) + "</defcomment>\n";
    if (g_.Chance(0.1))
      out_ += in + "  " + Tag("costcomment", {{"row", g_.EdgeInt()}, {"col", g_.EdgeInt()}}) + XmlEscaped(g_.Text()) + "</costcomment>\n";
    out_ += in + "</node>\n";
  }

  void TextBox(const std::string& in) {
    out_ += in + "<textbox>\n";
    Element(in + "  ", "caption", g_.Text());
    Attributes font = {{"color", Color()}, {"name", "Arial"}, {"size", std::to_string(g_.Int(1, 20))}};
    if (g_.Chance(0.3)) font.emplace_back("align", g_.Pick({"left", "center", "right", "other"}));
    out_ += in + "  " + Tag("font", font, true) + "\n";
    Element(in + "  ", "position", Rectangle());
    out_ += in + "</textbox>\n";
  }

  void Extensions() {
    out_ += "  <extensions>\n";
    Attributes pelko = {{"version", "1.0"}, {"name", g_.Text()}};
    const std::vector<std::pair<const char*, std::string>> optional = {
        {"app", "any text"},
        {"faultnameformat", g_.Pick({"user", "nodestate", "node"})},
        {"arccolor", Color()},
        {"costarccolor", Color()},
        {"arcwidth", std::to_string(g_.Int(0, 5))},
        {"costarcwidth", std::to_string(g_.Int(0, 5))},
        {"nodebarchartfontsize", std::to_string(g_.Int(1, 20))}};
    // As with the root's attributes, the values are drawn already and only their presence is
    // decided here.
    for (const auto& a : optional)
      if (g_.Chance(0.4)) pelko.emplace_back(a.first, a.second);
    out_ += "    " + Tag("pelko", pelko) + "\n";
    if (g_.Chance(0.3)) Element("      ", "comment", g_.Text());
    // Submodels nest; each node goes into the top level or a submodel.
    std::vector<int> order(nodes_.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = static_cast<int>(i);
    g_.Shuffle(order);
    // One cursor runs through the shuffled nodes, first for the submodels and then for the top
    // level, so no node is laid out twice.
    size_t next = 0;
    const int submodels = g_.Chance(0.4) ? g_.Count(2, 5) : 0;
    for (int s = 0; s < submodels; s++) {
      Attributes attributes = {{"id", "sub" + std::to_string(s)}};
      out_ += "      " + Tag("submodel", attributes) + "\n";
      Look("        ", g_.Text());
      if (g_.Chance(0.5)) Element("        ", "window", Rectangle());
      const int inside = g_.Int(0, 3);
      // The second test stops when earlier submodels have used up the nodes; the submodel is still
      // written, without them.
      for (int k = 0; k < inside && next < order.size(); k++)
        LayoutNode("        ", nodes_[static_cast<size_t>(order[next++])]);
      if (g_.Chance(0.3)) TextBox("        ");
      if (g_.Chance(0.2)) {
        // A second level of nesting, with a look of its own but no nodes.
        out_ += "        <submodel id=\"inner" + std::to_string(s) + "\">\n";
        Look("          ", g_.Text());
        out_ += "        </submodel>\n";
      }
      out_ += "      </submodel>\n";
    }
    while (next < order.size()) {
      if (g_.Chance(0.8)) LayoutNode("      ", nodes_[static_cast<size_t>(order[next])]);
      // Moves on even when the node was not written, so some nodes have no layout at all.
      next++;
    }
    if (g_.Chance(0.3)) TextBox("      ");
    // Goes through the planned arcs, so each format or comment belongs to an arc that exists; a
    // comment appears only beside a format.
    for (const GrammarNode& node : nodes_)
      for (int p : node.parents) {
        if (!g_.Chance(0.1)) continue;
        Attributes arc = {{"parent", nodes_[static_cast<size_t>(p)].id}, {"child", node.id}, {"width", std::to_string(g_.Int(1, 4))},
                          {"color", Color()}};
        out_ += "      " + Tag("arcformat", arc, true) + "\n";
        if (g_.Chance(0.5))
          out_ += "      " + Tag("arccomment", {{"parent", nodes_[static_cast<size_t>(p)].id}, {"child", node.id}}) +
                  XmlEscaped(g_.Text()) + "</arccomment>\n";
      }
    // Written only when some node is in the plate. The left width stays in a plain range, while
    // the right one takes edge values.
    if (HasPlate() && g_.Chance(0.5))
      out_ += "      " + Tag("plate", {{"leftwidth", std::to_string(g_.Int(0, 200))}, {"rightwidth", g_.EdgeInt()}}) +
              Rectangle() + "</plate>\n";
    if (g_.Chance(0.2)) {
      Attributes format;
      for (const char* a : {"target", "targetnr", "observation", "observationnr", "auxiliary"}) format.emplace_back(a, Color());
      out_ += "      " + Tag("diagautoformat", format, true) + "\n";
    }
    if (g_.Chance(0.2))
      out_ += "      " + Tag("qualcolors", {{"left", Color()}, {"center", Color()}, {"right", Color()}}, true) + "\n";
    // An element outside the layout's vocabulary, with a child of its own, well-formed so that
    // only its name is unexpected.
    if (g_.Slip(0.05)) out_ += "      <unknownelement a=\"1\"><x/></unknownelement>\n";
    out_ += "    </pelko>\n  </extensions>\n";
  }
};

}  // namespace

// A fresh walk for each call, so the result depends on the seed alone and calls share no state.
std::string XvrkGrammarFile(uint64_t seed) { return XvrkWalk(seed).Document(); }

}  // namespace tarsk_test
