/*
 * Plans the nodes of a random network in memory, then writes the network's own statements and a
 * block for each node. The plan must be complete before the first block, because blocks look up
 * the names and state counts of their parents by index. All steps draw from one random stream and
 * append to one string, so adding, removing or moving a draw can change all that follows it for
 * the same seed. Departures from the grammar mostly go through Slip, ordinary variety through
 * Chance and Int.
 */
#include "support/netica_grammar.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/grammar_random.h"

namespace tarsk_test {

namespace {

// The kind settles what Plan and NodeBlock give a node: equations and utilities have no states,
// constants have one, params get neither a parents statement nor a table, and only chance nodes
// and equations may carry levels.
enum Kind { kChance, kDetermin, kDecision, kUtility, kEquation, kConstant, kParam };

struct Node {
  std::string name;
  Kind kind;
  std::vector<std::string> states;  // empty for utilities and equations
  // Strictly rising. For n states these are n values or the n + 1 bounds of n intervals; an
  // equation has none, or 3 to 6 bounds.
  std::vector<double> levels;
  // Positions in nodes_, smaller than the node's own except for the one added at the end of Plan.
  // Their order is also the order of the table's dimensions, the last parent innermost.
  std::vector<size_t> parents;
  int States() const { return static_cast<int>(states.size()); }
};

const GrammarRandom::ListStyle kComma{"(", ")", ", "};

class NeticaWalk {
 public:
  // Most files keep to what the grammar allows; pieces drawn one after
  // another are joined in the order drawn (see hugin_grammar.cpp).
  explicit NeticaWalk(uint64_t seed) : r_(seed) { r_.SetLegalOnly(r_.Chance(0.6)); }

  // Meant for one call per object: neither the text nor the planned nodes are cleared at the
  // start.
  std::string File() {
    if (!r_.Slip(0.02)) out_ += "// ~->[DNET-1]->~\n\n";
    if (r_.Chance(0.3)) out_ += "// File created by " + r_.Identifier() + "\n\n";
    Plan();
    out_ += r_.Chance(0.03) ? "Bnet " : "bnet ";
    out_ += Word() + " {\n";
    const int settings = r_.Count(3, 12);
    for (int i = 0; i < settings; i++) NetStatement();
    if (r_.Chance(0.7)) VisualNet();
    // The positions are shuffled, not the nodes themselves, since moving a node would turn the
    // parents of others into wrong indexes.
    std::vector<size_t> order(nodes_.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    // Parents may stand after their children.
    if (r_.Chance(0.3)) std::shuffle(order.begin(), order.end(), r_.Engine());
    for (size_t i : order) {
      NodeBlock(nodes_[i]);
      if (r_.Slip(0.02)) NodeBlock(nodes_[i]);
      if (r_.Chance(0.1)) NetStatement();
    }
    if (r_.Chance(0.2)) {
      out_ += r_.Chance(0.5) ? "ElimOrder = (" : "elimorder = (";
      for (size_t i = 0; i < nodes_.size(); i++) out_ += (i > 0 ? ", " : "") + nodes_[i].name;
      out_ += ");\n";
    }
    out_ += r_.Slip(0.02) ? "}\n" : "};\n";
    return out_;
  }

 private:
  std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
      // A quote or backslash gets a backslash before it so that it cannot end the string early;
      // other characters go out as they are.
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }

  // The format's names begin with a letter.
  std::string Word() {
    // A name with a leading underscore is drawn again unless a slip lets it through.
    for (;;) {
      std::string name = r_.Identifier();
      if (name[0] != '_' || r_.Slip(0.1)) return name;
    }
  }

  std::string StateName() {
    // One case in ten gives a bare number such as 17 as the state's name. Repeats within a node
    // are not ruled out here.
    switch (r_.Int(0, 9)) {
      case 0: return std::to_string(r_.Int(0, 20));
      case 1: return r_.Slip(0.2) ? r_.Name() : Word();
      default: return Word();
    }
  }

  void Plan() {
    const int count = r_.Count(6, 40);
    std::vector<std::string> names;
    for (int i = 0; i < count; i++) {
      Node node;
      for (;;) {
        // The test for an empty list comes first, so the first node never picks from nothing. A
        // name taken from an earlier node must still pass the duplicate test below, so it stays
        // only if a second slip hits there; otherwise the loop draws again.
        node.name = names.empty() || !r_.Slip(0.02) ? Word() : r_.Pick(names);
        if (node.name.size() > 30 && !r_.Slip(0.2)) continue;
        if (std::find(names.begin(), names.end(), node.name) == names.end() || r_.Slip(0.02)) break;
      }
      names.push_back(node.name);
      // The bounds are cumulative: out of 100 values, 55 give a chance node, 10 each a
      // deterministic, a decision and a utility node, 7 an equation, 4 a constant and 4 a param. A
      // k of 90, for example, is below 92 and gives an equation.
      const int k = r_.Int(0, 99);
      node.kind = k < 55 ? kChance : k < 65 ? kDetermin : k < 75 ? kDecision : k < 85 ? kUtility
                  : k < 92 ? kEquation : k < 96 ? kConstant : kParam;
      if (node.kind != kUtility && node.kind != kEquation) {
        // Two to four states are the rule. A slip may leave a node with one or none, which is why
        // the table methods below guard against an empty state list.
        const int n = node.kind == kConstant ? 1 : r_.Slip(0.05) ? r_.Int(0, 1) : r_.Int(2, 4);
        for (int s = 0; s < n; s++) {
          std::string state = !node.states.empty() && r_.Slip(0.05) ? r_.Pick(node.states) : StateName();
          node.states.push_back(state);
        }
      }
      // Levels: a value per state, or the bounds of intervals.
      if (node.kind == kEquation || (node.kind == kChance && r_.Chance(0.1))) {
        // A chance node of 3 states gets 3 levels, one per state, or 4, the bounds of 3 intervals.
        // An equation never gets 1 or 2, so its levels, if there are any, bound at least two
        // intervals.
        const int n = node.kind == kEquation ? (r_.Chance(0.5) ? 0 : r_.Int(3, 6)) : node.States() + r_.Int(0, 1);
        double at = r_.Int(-10, 10);
        for (int s = 0; s < n; s++) {
          node.levels.push_back(at);
          // The step is at least 1, which keeps the levels strictly rising.
          at += r_.Int(1, 5);
        }
      }
      // Parents among the nodes before it: nodes of a table take table
      // parents (an equation's parents may be anything but a utility).
      const int wanted = node.kind == kParam || node.kind == kConstant || r_.Chance(0.3) ? 0 : r_.Int(1, 3);
      // A candidate that is passed over is not replaced, so a node may end up with fewer parents
      // than wanted. The first node has nothing before it and gets none here.
      for (int p = 0; p < wanted && i > 0; p++) {
        const size_t parent = static_cast<size_t>(r_.Int(0, i - 1));
        const Kind pk = nodes_[parent].kind;
        if (pk == kUtility && !r_.Slip(0.02)) continue;
        if (pk == kEquation && node.kind != kEquation && !r_.Slip(0.05)) continue;
        if (std::find(node.parents.begin(), node.parents.end(), parent) != node.parents.end() && !r_.Slip(0.05))
          continue;
        node.parents.push_back(parent);
      }
      nodes_.push_back(node);
    }
    // The only place where a parent's index can be larger than the node's own. The size test keeps
    // a lone node from becoming its own parent.
    if (r_.Slip(0.01) && nodes_.size() > 1) nodes_[0].parents.push_back(nodes_.size() - 1);  // a cycle
  }

  // The value is drawn after the name, whatever the compiler's order of
  // the arguments.
  void Statement(const std::string& indent, const std::string& name, const std::function<std::string()>& value) {
    out_ += indent + name;
    out_ += r_.Chance(0.1) ? "=" : " = ";
    out_ += value() + ";";
    if (r_.Chance(0.05)) out_ += "  // " + r_.Text();
    out_ += "\n";
  }
  // For callers whose name is a literal: with a single draw among the arguments there is no order
  // to fix, and the finished text will do. Where name and value are both drawn, the form above is
  // the one to use.
  void Statement(const std::string& indent, const std::string& name, const std::string& value) {
    Statement(indent, name, [&value] { return value; });
  }

  std::string NumberList(int count) {
    std::string out = "(";
    for (int i = 0; i < count; i++) out += (i > 0 ? ", " : "") + std::to_string(r_.Int(-10, 2000));
    return out + ")";
  }

  void NetStatement() {
    // Draws 10 and 11 write nothing and 8 writes only on a slip, so the number of calls is an
    // upper bound on the statements.
    switch (r_.Int(0, 11)) {
      case 0: Statement("", "autoupdate", r_.Pick({"TRUE", "FALSE"})); break;
      case 1: Statement("", "title", Quoted(r_.Text())); break;
      case 2: Statement("", "comment", Quoted(r_.Text())); break;
      case 3:
        Statement("", r_.Pick({"whenchanged", "numdimensions"}), [this] { return std::to_string(r_.Int(0, 2000000000)); });
        break;
      case 4: Statement("", r_.Pick({"whochanged", "author"}), [this] { return Quoted(r_.Text()); }); break;
      case 5: Statement("", "locked", r_.Pick({"TRUE", "FALSE"})); break;
      case 6: Statement("", "AutoCompile", r_.Pick({"TRUE", "FALSE"})); break;
      case 7:
        out_ += "user U" + std::to_string(r_.Int(1, 3)) + " {\n";
        UserBody("\t");
        out_ += "\t};\n";
        break;
      case 8:
        if (r_.Slip(0.3))
          Statement("", r_.Identifier(), [this] { return r_.Chance(0.5) ? Quoted(r_.Text()) : r_.EdgeNumber(); });
        break;
      case 9: Statement("", "eqncontext", Quoted(r_.Text())); break;
      default: break;
    }
  }

  void UserBody(const std::string& indent) {
    const int count = r_.Count(2, 5);
    for (int i = 0; i < count; i++) Statement(indent + "\t", Word(), [this] { return Quoted(r_.Text()); });
  }

  void VisualNet() {
    out_ += "\nvisual V1 {\n";
    const int count = r_.Count(6, 20);
    for (int i = 0; i < count; i++) {
      // As in NetStatement some draws write nothing, here 13 to 15, and the same setting may come
      // more than once.
      switch (r_.Int(0, 15)) {
        case 0: Statement("\t", "defdispform", r_.Pick({"BELIEFBARS", "LABELBOX", "BELIEFLINE"})); break;
        case 1: Statement("\t", "nodelabeling", r_.Pick({"TITLE", "NAME", "NAMETITLE"})); break;
        case 2: Statement("\t", "NodeMaxNumEntries", std::to_string(r_.Int(1, 100))); break;
        case 3:
          Statement("\t", r_.Pick({"nodefont", "linkfont", "commentfont"}), [this] {
            // Items of a braced list are evaluated from left to right, so the font is drawn before
            // its size. Operands joined by + carry no such promise, so several draws in one text
            // go through Cat.
            return Cat({"font {shape= ", Quoted(r_.Pick({"Arial", "Helvetica"})), "; size= ",
                        std::to_string(r_.Int(6, 14)), ";}"});
          });
          break;
        case 4:
          Statement("\t", r_.Pick({"windowposn", "CommentWindowPosn"}),
                    [this] { return r_.Slip(0.2) ? NumberList(r_.Int(1, 5)) : NumberList(4); });
          break;
        case 5:
          Statement("\t", r_.Pick({"resolution", "magnification"}), [this] { return std::to_string(r_.Int(1, 200)); });
          break;
        case 6: Statement("\t", r_.Pick({"drawingbounds", "gridspace", "scrollposn"}), [this] { return NumberList(2); });
          break;
        case 7: Statement("\t", r_.Pick({"showpagebreaks", "usegrid", "CommentShowing", "ShowLinkStrengths"}),
                          [this] { return std::string(r_.Pick({"TRUE", "FALSE"})); });
          break;
        case 8:
          out_ += Cat({"\tNodeSet ", r_.Pick({"Node", "Nature", "Deterministic", "Finding", "Constant", "ConstantValue",
                                               "Utility", "Decision"}),
                       " {BuiltIn = 1; Color = 0x00", r_.Pick({"E1E1E1", "F8EED2", "D3CAA6", "FFFFB4"}), ";};\n"});
          break;
        case 9:
          out_ += "\tPrinterSetting A {\n\t\tmargins = (1270, 1270, 1270, 1270);\n\t\tlandscape = FALSE;\n"
                  "\t\tmagnify = 1;\n\t\t};\n";
          break;
        case 10:
          Statement("\t", r_.Pick({"backcolor", "nodebordercolor"}), [this] { return std::to_string(r_.Int(0, 16777215)); });
          break;
        case 11:
          Statement("\t", r_.Pick({"linkjoin", "showstrength", "dispname"}),
                    [this] { return std::string(r_.Pick({"TRUE", "FALSE"})); });
          break;
        case 12:
          if (r_.Slip(0.3)) Statement("\t", r_.Identifier(), [this] { return std::to_string(r_.Int(0, 9)); });
          break;
        default: break;
      }
    }
    out_ += "\t};\n";
  }

  std::string StatesList(const Node& node) {
    std::string out = "(";
    for (size_t i = 0; i < node.states.size(); i++) out += (i > 0 ? ", " : "") + node.states[i];
    return out + ")";
  }

  std::string ParentsList(const Node& node) {
    std::string out = "(";
    // Walks the parents in the same order as ParentSizes, so the names listed and the dimensions
    // of the table agree.
    for (size_t i = 0; i < node.parents.size(); i++) out += (i > 0 ? ", " : "") + nodes_[node.parents[i]].name;
    return out + ")";
  }

  std::vector<int> ParentSizes(const Node& node) {
    std::vector<int> sizes;
    // Gives one size per parent. A parent with 3 states counts 3; an equation with the levels (-2,
    // 1, 5, 6) has no states and counts its 4 - 1 = 3 intervals; an equation without levels, or a
    // utility, counts 2.
    for (size_t p : node.parents) {
      const Node& parent = nodes_[p];
      // A parent without states keeps the two a node is made with.
      sizes.push_back(parent.States() > 0 ? parent.States()
                      : parent.levels.size() >= 3 ? static_cast<int>(parent.levels.size()) - 1
                                                  : 2);
    }
    return sizes;
  }

  std::string Probability() { return r_.Slip(0.05) ? r_.EdgeNumber() : r_.Probability(); }

  // A probability table: nested over the parents, one list a row (the
  // format's own form), or flat, or rows of one number less (early files),
  // or rows given by a state (#k), now and then @imposs.
  std::string Probs(const Node& node) {
    std::vector<int> sizes = ParentSizes(node);
    // A node that a slip left without states still gets rows of one number.
    const int n = std::max(node.States(), 1);
    switch (r_.Int(0, 11)) {
      case 0: {
        std::string out = "(";
        long long count = r_.TableCount(sizes, 0, 4096) * n;
        // The slip draws -1, 0 or 1, so even then the count may come out right.
        if (r_.Slip(0.2)) count += r_.Int(-1, 1);
        for (long long k = 0; k < count; k++) out += (k > 0 ? ", " : "") + Probability();
        return out + ")";
      }
      case 1: {
        // Early files: each row without its last number, the rest summing to
        // at most 1.
        std::vector<int> shorter = sizes;
        // With n = 3 a row holds two numbers of at most 1/3 each, so at least 1/3 remains for the
        // one left out.
        shorter.push_back(n - 1);
        return GrammarRandom::NestedList(shorter, 1, kComma, [this, n] {
          return std::to_string(1.0 / (n + r_.Int(0, 3)));
        });
      }
      case 2:
        // A state number stands for a whole row, so the node's own dimension is not added: with n
        // = 3 each configuration holds one of #0, #1 and #2. A chance or decision node mostly
        // leaves this case and gets the nested form below.
        if (node.kind == kDetermin || r_.Chance(0.3))
          return GrammarRandom::NestedList(sizes, 0, kComma, [this, n] { return "#" + std::to_string(r_.Int(0, n - 1)); });
        break;
      default: break;
    }
    // The node's own states become the innermost dimension. The slip after it makes the rows one
    // number too long or too short, all of them alike.
    sizes.push_back(n);
    if (r_.Slip(0.1)) sizes.back() += r_.Chance(0.5) ? 1 : -1;
    return GrammarRandom::NestedList(sizes, 1, kComma, [this] {
      return r_.Chance(0.02) ? std::string(r_.Pick({"@imposs", "@undef"})) : Probability();
    });
  }

  // A function table: a state per parent configuration, by name or by
  // level, the last parent innermost.
  std::string FuncTable(const Node& node) {
    std::vector<int> sizes = ParentSizes(node);
    // Without parents there is still one configuration, so the table keeps one entry.
    if (sizes.empty()) sizes.push_back(1);
    return GrammarRandom::NestedList(sizes, 1, kComma, [this, &node] {
      // Must come before the draw of k, whose range would otherwise end at -1.
      if (node.states.empty()) return std::string("x");
      const int k = r_.Int(0, node.States() - 1);
      // The level stands in for the name of the same state, so k must have a level. The text has
      // six decimals, such as 3.000000.
      if (k < static_cast<int>(node.levels.size()) && r_.Chance(0.3)) return std::to_string(node.levels[k]);
      return r_.Slip(0.02) ? r_.Identifier() : node.states[static_cast<size_t>(k)];
    });
  }

  std::string Utilities(const Node& node) {
    std::vector<int> sizes = ParentSizes(node);
    if (sizes.empty()) sizes.push_back(1);
    // The slip widens the last dimension only: sizes (2, 3) become (2, 4), which gives 8 entries
    // in place of 6.
    if (r_.Slip(0.1)) sizes.back() += 1;
    return GrammarRandom::NestedList(sizes, 1, kComma, [this] {
      return r_.Slip(0.05) ? r_.EdgeNumber() : std::to_string(r_.Int(-1000, 1000));
    });
  }

  std::string Equation(const Node& node) {
    // The left side names the node and its parents, the formula uses the first two at most, with 1
    // and 2 standing in for absent ones. Node C with parents A and B may give C (A, B) = A + B;
    // without parents the same case gives C = 1 + 2.
    std::string head = node.name;
    if (!node.parents.empty()) head += " " + ParentsList(node);
    std::string a = node.parents.empty() ? "1" : nodes_[node.parents[0]].name;
    std::string b = node.parents.size() > 1 ? nodes_[node.parents[1]].name : "2";
    switch (r_.Int(0, 13)) {
      case 0: return head + " = NormalDist(" + node.name + ", " + a + ", 1)";
      case 1: return head + " = UniformDist(" + node.name + ", 0, " + std::to_string(r_.Int(1, 9)) + ")";
      case 2: return head + " = " + a + " + " + b;
      case 3: return head + " = clip(" + a + ", 0, 10)";
      case 4: return head + " = plus(" + a + ", " + b + ", 3)";
      case 5: return head + " = binomial(5, 2) * " + a;
      case 6: return head + " = TriangularEnd3Dist(" + node.name + ", 0, 1, 3)";
      case 7: return head + " = ExponentialDist(" + node.name + ", 2)";
      case 8: return head + " = " + a + " > " + b + " ? 1 : 0";
      case 9: return head + " = sqrt(" + a + " * " + a + ")";
      case 10:
        // Wrong argument counts, undefined results and unbalanced brackets come only on a slip;
        // otherwise the equation is a whole number from -5 to 5.
        if (r_.Slip(0.5)) return head + " = " + r_.Pick({"NormalDist(X, 1)", "normaldist(1, 2)", "0/0", "sqrt(-1)",
                                                        "plus(1)", "sin(1e400)", "((((1)))"});
        return head + " = " + std::to_string(r_.Int(-5, 5));
      default: return head + " = LognormalDist(" + node.name + ", 0, 1)";
    }
  }

  void Visual(const std::string& indent) {
    out_ += indent + "visual V1 {\n";
    const int count = r_.Count(2, 5);
    for (int i = 0; i < count; i++) {
      switch (r_.Int(0, 6)) {
        case 0:
        case 1:
          Statement(indent + "\t", "center", [this] { return r_.Slip(0.1) ? NumberList(r_.Int(1, 3)) : NumberList(2); });
          break;
        case 2: Statement(indent + "\t", "height", [this] { return std::to_string(r_.Int(1, 9)); }); break;
        case 3: Statement(indent + "\t", "size", [this] { return NumberList(2); }); break;
        case 4:
          // The four coordinates are drawn inside the braces, in the order in which they are
          // written.
          out_ += Cat({indent, "\tlink ", std::to_string(r_.Int(1, 3)), " {\n", indent, "\t\tpath = ((",
                       std::to_string(r_.Int(0, 500)), ", ", std::to_string(r_.Int(0, 500)), "), (",
                       std::to_string(r_.Int(0, 500)), ", ", std::to_string(r_.Int(0, 500)), "));\n", indent,
                       "\t\t};\n"});
          break;
        case 5: Statement(indent + "\t", "dispform", [this] { return std::string(r_.Pick({"BELIEFBARS", "LABELBOX"})); });
          break;
        default: Statement(indent + "\t", "hidden", [this] { return std::string(r_.Pick({"TRUE", "FALSE"})); }); break;
      }
    }
    out_ += indent + "\t};\n";
  }

  // The statements of a node, in a random order; a template (define node)
  // may give the first of them, the node made from it the rest.
  void NodeBlock(const Node& node) {
    // Statements are gathered without indent or semicolon, so they can be shuffled and divided
    // between a template and its node before anything is written.
    std::vector<std::string> statements;
    auto add = [&statements](const std::string& name, const std::string& value) {
      statements.push_back(name + " = " + value);
    };
    switch (node.kind) {
      case kChance:
      case kDetermin:
      case kConstant:
      case kParam:
        add("kind", node.kind == kConstant ? "CONSTANT" : "NATURE");
        add("discrete", "TRUE");
        add("chance", node.kind == kDetermin ? "DETERMIN" : "CHANCE");
        break;
      case kDecision:
        add("kind", "DECISION");
        add("discrete", "TRUE");
        break;
      case kUtility:
        add("kind", "UTILITY");
        add("discrete", "FALSE");
        if (r_.Chance(0.5)) add("measure", r_.Pick({"RATIO", "ORDINAL", "INTERVAL"}));
        break;
      case kEquation:
        add("kind", "NATURE");
        add("discrete", "FALSE");
        add("chance", r_.Pick({"CHANCE", "DETERMIN"}));
        break;
    }
    // The number of statements that say what sort of node this is: 3 for a chance node, 2 for a
    // decision, 2 or 3 for a utility. The shuffle and the template below both count from here.
    const size_t shape = statements.size();
    if (node.kind == kConstant) {
      add("numstates", "1");
    } else if (!node.states.empty()) {
      // The bare count stands in for the list of names, never beside it. A decision is kept to the
      // list.
      if (r_.Chance(0.05) && node.kind != kDecision) add("numstates", std::to_string(node.States()));
      else add("states", StatesList(node));
      if (r_.Chance(0.1)) {
        std::string titles = "(";
        for (int s = 0; s < node.States(); s++) titles += (s > 0 ? ", " : "") + Quoted(r_.Text());
        add("statetitles", titles + ")");
      }
    }
    if (r_.Slip(0.03) && node.kind == kUtility) add("states", "(u1, u2)");
    if (!node.levels.empty()) {
      std::string levels = "(";
      for (size_t i = 0; i < node.levels.size(); i++) levels += (i > 0 ? ", " : "") + std::to_string(node.levels[i]);
      add("levels", levels + ")");
    }
    if (node.kind != kParam) add("parents", ParentsList(node));
    // Tables by kind. A deterministic node draws its two forms separately, so about 28 in 100
    // carry both and 18 in 100 neither; a decision has a table only on a slip.
    switch (node.kind) {
      case kChance:
        if (!r_.Slip(0.05)) add("probs", Probs(node));
        if (r_.Slip(0.05)) add("functable", FuncTable(node));
        if (r_.Slip(0.02)) add("probs", Probs(node));
        if (r_.Chance(0.05)) add("equation", Quoted(Equation(node)));
        break;
      case kDetermin:
        if (r_.Chance(0.7)) add("functable", FuncTable(node));
        if (r_.Chance(0.4)) add("probs", Probs(node));
        if (r_.Chance(0.1)) add("equation", Quoted(Equation(node)));
        break;
      case kDecision:
        if (r_.Slip(0.1)) add("probs", Probs(node));
        if (r_.Slip(0.05)) add("functable", FuncTable(node));
        break;
      case kUtility:
        if (!r_.Slip(0.05)) add("functable", Utilities(node));
        if (r_.Chance(0.1)) add("equation", Quoted(Equation(node)));
        break;
      case kEquation:
        add("equation", Quoted(Equation(node)));
        break;
      default: break;
    }
    const int more = r_.Count(2, 8);
    for (int i = 0; i < more; i++) {
      // Draws 10 and 11 add nothing, and a statement may be added twice.
      switch (r_.Int(0, 11)) {
        case 0: add("title", Quoted(r_.Text())); break;
        case 1: add("comment", Quoted(r_.Text())); break;
        case 2: add("whenchanged", std::to_string(r_.Int(0, 2000000000))); break;
        case 3: add("numcases", std::to_string(r_.Int(0, 100))); break;
        case 4:
          if (!node.states.empty()) {
            std::string belief = "(";
            for (int s = 0; s < node.States(); s++) belief += (s > 0 ? ", " : "") + r_.Probability();
            add("belief", belief + ")");
          }
          break;
        case 5: {
          // The name is drawn in a statement of its own, because the order in which a call's
          // arguments are evaluated is not fixed and both draws come from the same stream. The
          // unknown word further down is handled alike.
          const std::string name = r_.Pick({"author", "whochanged"});
          add(name, Quoted(r_.Text()));
          break;
        }
        case 6: add("evidcost", std::to_string(r_.Int(0, 9))); break;
        case 7: add("inputs", ParentsList(node)); break;
        case 8: add("value", std::to_string(r_.Int(0, 9))); break;
        case 9:
          if (r_.Slip(0.3)) {
            const std::string name = r_.Identifier();
            add(name, std::to_string(r_.Int(0, 9)));
          }
          break;
        default: break;
      }
    }
    // Everything after the kind may come in any order.
    std::shuffle(statements.begin() + static_cast<long>(std::min(shape, statements.size())), statements.end(),
                 r_.Engine());
    // One node in ten is shuffled whole, so its kind may follow statements that depend on it.
    if (r_.Chance(0.1)) std::shuffle(statements.begin(), statements.end(), r_.Engine());
    size_t fromTemplate = 0;
    // The division comes after the shuffles and goes by position: a chance node has shape 3, so
    // the first 3 + 1 = 4 statements go to the template and the rest to the node.
    if (node.kind == kChance && r_.Chance(0.08)) {
      // A template gives the node's kind and states.
      fromTemplate = std::min(shape + 1, statements.size());
      const std::string base = "T_" + node.name;
      out_ += "\ndefine node " + base + " {\n";
      for (size_t i = 0; i < fromTemplate; i++) out_ += "\t" + statements[i] + ";\n";
      out_ += "\t};\n";
      out_ += "\nnode " + node.name + " (" + base + ") {\n";
    } else {
      out_ += "\n" + std::string(node.kind == kParam ? "param " : "node ") + node.name + " {\n";
    }
    // Starts after the statements the template has taken, or at 0 without one, so each statement
    // is written exactly once.
    for (size_t i = fromTemplate; i < statements.size(); i++) {
      out_ += "\t" + statements[i] + ";";
      if (r_.Chance(0.03)) out_ += "\t// " + r_.Text();
      out_ += "\n";
    }
    // The user and visual blocks are written straight to the output and take no part in the
    // shuffles, so they close the node's block.
    if (r_.Chance(0.2)) {
      out_ += "\tuser U1 {\n";
      UserBody("\t");
      out_ += "\t\t};\n";
    }
    if (r_.Chance(0.7)) Visual("\t");
    out_ += "\t};\n";
  }

  static std::string Cat(std::initializer_list<std::string> parts) { return GrammarRandom::Cat(parts); }

  GrammarRandom r_;
  std::string out_;
  // Grows only in Plan. The references to its nodes that the writing methods hold rely on that, as
  // growth could move the nodes.
  std::vector<Node> nodes_;
};

}  // namespace

// A new walk for each call, so no text or node carries over from one seed to the next.
std::string NeticaGrammarFile(uint64_t seed) { return NeticaWalk(seed).File(); }

}  // namespace tarsk_test
