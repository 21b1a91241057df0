#include "support/hugin_grammar.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/grammar_random.h"

namespace tarsk_test {

namespace {

enum Kind { kChance, kDecision, kUtility };

struct Node {
  std::string name;
  Kind kind;
  int states;  // as the file gives them (2, the default, when it gives none)
};

class HuginWalk {
 public:
  // Most files keep to what the grammar allows: a walk reaches deep only
  // through files that read. Pieces drawn one after another are joined in
  // the order drawn (GrammarRandom::Cat), so that a seed names one file in
  // every build.
  explicit HuginWalk(uint64_t seed) : r_(seed) { r_.SetLegalOnly(r_.Chance(0.6)); }

  std::string File() {
    if (r_.Chance(0.3)) out_ += "% " + r_.Text() + "\n";
    if (r_.Slip(0.01)) return ClassFile();
    Net();
    const int count = r_.Count(6, 40);
    for (int i = 0; i < count; i++) NodeBlock();
    // Potentials follow the nodes, in any order; now and then one is
    // missing or comes twice, or a node block stands among them.
    std::vector<size_t> order(nodes_.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    if (r_.Chance(0.3)) std::shuffle(order.begin(), order.end(), r_.Engine());
    for (size_t i : order) {
      if (r_.Slip(0.03)) continue;
      Potential(i);
      if (r_.Slip(0.02)) Potential(i);
      if (r_.Slip(0.01)) NodeBlock();
    }
    if (r_.Slip(0.02)) out_ += "potential (" + r_.Name() + ")\n{\n}\n";
    if (r_.Chance(0.1)) out_ += "% the end\n";
    return out_;
  }

 private:
  // A word, number or string as a value of a free attribute.
  std::string AnyValue() {
    switch (r_.Int(0, 5)) {
      case 0: return Quoted(r_.Text());
      case 1: return r_.EdgeNumber();
      case 2: return r_.Identifier();
      case 3: return List([this] { return r_.EdgeNumber(); }, r_.Count(3, 12));
      case 4: return List([this] { return Quoted(r_.Text()); }, r_.Count(3, 6));
      default: return "\"" + std::to_string(r_.Int(0, 100)) + "\"";
    }
  }

  std::string SingleValue() {
    switch (r_.Int(0, 2)) {
      case 0: return Quoted(r_.Text());
      case 1: return r_.EdgeNumber();
      default: return r_.Identifier();
    }
  }

  static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

  template <class Item>
  std::string List(Item item, int count) {
    std::string out = "(";
    for (int i = 0; i < count; i++) {
      if (i > 0) out += r_.Chance(0.1) ? "  " : " ";
      out += item();
    }
    return out + ")";
  }

  void Comment() {
    if (r_.Chance(0.05)) out_ += "\t% " + r_.Text();
  }

  // The value is drawn after the name, whatever the compiler's order of
  // the arguments.
  void Attribute(const std::string& indent, const std::string& name, const std::function<std::string()>& value) {
    out_ += indent + name;
    out_ += r_.Chance(0.05) ? "=" : " = ";
    out_ += value() + ";";
    Comment();
    out_ += "\n";
  }
  void Attribute(const std::string& indent, const std::string& name, const std::string& value) {
    Attribute(indent, name, [&value] { return value; });
  }

  std::string Pair() {
    switch (r_.Int(0, 9)) {
      case 0:
        if (r_.Slip(0.5)) return "(" + r_.EdgeNumber() + ")";
        break;
      case 1:
        if (r_.Slip(0.5)) return Cat({"(", r_.EdgeNumber(), " ", r_.EdgeNumber(), " ", r_.EdgeNumber(), ")"});
        break;
      case 2:
        if (r_.Slip(0.5)) return "()";
        break;
      case 3:
        if (r_.Slip(0.5)) return Cat({"(", r_.EdgeNumber(), " ", r_.EdgeNumber(), ")"});
        return Cat({"(", std::to_string(r_.Int(-2000000, 2000000)), ".5 ", std::to_string(r_.Int(-9, 9)), "e2)"});
      default: break;
    }
    return Cat({"(", std::to_string(r_.Int(-50, 2000)), " ", std::to_string(r_.Int(-50, 2000)), ")"});
  }

  void Net() {
    out_ += "net\n{\n";
    const int count = r_.Count(4, 60);
    for (int i = 0; i < count; i++) {
      switch (r_.Int(0, 8)) {
        case 0: Attribute("    ", "node_size", Pair()); break;
        case 1:
          Attribute("    ", r_.Pick({"HR_Grid_X", "HR_Grid_Y", "HR_Grid_GridSnap", "HR_Grid_GridShow", "HR_Font_Name",
                                      "HR_Font_Size", "HR_Font_Weight", "HR_Font_Italic", "HR_Propagate_Auto",
                                      "HR_Propagate_AutoSum", "HR_Propagate_AutoNormal", "HR_Compile_TriangMethod",
                                      "HR_Compile_Compress", "HR_Compile_Approximate", "HR_Compile_ApproxEpsilon",
                                      "HR_Monitor_AutoUpdGraph", "HR_Monitor_GraphPrecision",
                                      "HR_Monitor_OpenGraph", "HR_Monitor_InitStates", "HR_Monitor_InitSD",
                                      "HRUNTIME_Grid_X", "HRUNTIME_Font_Name", "HR_Desc", "HR_DBSeparator",
                                      "HR_Html_Desc", "HR_Groups_UserColors", "HR_Node_Label_Style",
                                      "HR_realname_A", "HR_Color_Utility", "HR_OOBN_CheckConsistency"}),
                    [this] { return r_.Chance(0.8) ? Quoted(r_.Text()) : AnyValue(); });
          break;
        case 2: Attribute("    ", r_.Pick({"name", "label"}), [this] { return Quoted(r_.Text()); }); break;
        case 3: Attribute("    ", r_.Pick({"fraction", "foo", "grain", "x_y"}), [this] { return AnyValue(); }); break;
        case 4: Attribute("    ", "HR_Unknown_" + std::to_string(r_.Int(0, 3)), [this] { return AnyValue(); }); break;
        case 5: out_ += "    % " + r_.Text() + "\n"; break;
        default: Attribute("    ", r_.Identifier(), [this] { return AnyValue(); }); break;
      }
    }
    if (r_.Slip(0.005)) {
      // A node inside the net block: the block was not closed before it.
      out_ += "node inside\n{\n}\n";
    }
    out_ += "}\n";
  }

  std::string ClassFile() {
    out_ += "class " + r_.Name() + "\n{\n    inputs = ();\n    outputs = ();\n    node_size = (80 40);\n";
    out_ += "    node A\n    {\n\tstates = (\"a\" \"b\");\n    }\n    potential (A) { data = (0.5 0.5); }\n}\n";
    return out_;
  }

  std::string StateName() {
    switch (r_.Int(0, 9)) {
      case 0: return std::to_string(r_.Int(0, 9));
      case 1: return r_.Text();
      default: return r_.Name();
    }
  }

  // The states list, as strings (the format's own form) or, as some writers
  // do, words and numbers.
  std::string StatesList(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; i++) {
      std::string name = !names.empty() && r_.Slip(0.05) ? r_.Pick(names) : StateName();
      names.push_back(name);
    }
    std::string out = "(";
    for (size_t i = 0; i < names.size(); i++) {
      if (i > 0) out += r_.Chance(0.2) ? "  " : " ";
      const bool bare = r_.Chance(0.03) && !names[i].empty() && names[i].size() < 60 &&
                        names[i].find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789") ==
                            std::string::npos;
      out += bare ? names[i] : Quoted(names[i]);
    }
    return out + ")";
  }

  void NodeBlock() {
    Node node;
    const int k = r_.Int(0, 99);
    node.kind = k < 75 ? kChance : k < 88 ? kDecision : kUtility;
    std::string head;
    if (node.kind == kChance) {
      head = r_.Chance(0.3) ? "discrete node" : "node";
      if (r_.Slip(0.003)) head = r_.Pick({"continuous node", "function", "instance"});
    } else {
      head = node.kind == kDecision ? (r_.Chance(0.2) ? "discrete decision" : "decision") : "utility";
    }
    std::vector<std::string> earlier;
    for (const Node& n : nodes_) earlier.push_back(n.name);
    node.name = NodeName(earlier);
    node.states = 2;
    out_ += head + " " + node.name;
    Comment();
    out_ += "\n{\n";
    const int count = r_.Count(5, 14);
    int givenStates = -1;
    for (int i = 0; i < count; i++) {
      switch (r_.Int(0, 11)) {
        case 0:
        case 1: Attribute("    ", "label", [this] { return Quoted(r_.Text()); }); break;
        case 2: Attribute("    ", "position", Pair()); break;
        case 3:
        case 4: {
          // A decision and a chance node give their states; a utility node
          // has none, but some files give it some.
          if (node.kind == kUtility && !r_.Slip(0.2)) break;
          int n = r_.Slip(0.05) ? r_.Int(0, 1) : r_.Int(2, 4);
          if (n > 1 && r_.Chance(0.05)) n += r_.Int(0, 8);
          if (givenStates < 0 || r_.Slip(0.1)) {
            givenStates = n;
            Attribute("    ", "states", StatesList(n));
          }
          break;
        }
        case 5: Attribute("    ", "subtype", r_.Pick({"labeled", "boolean", "number", "interval", "other"})); break;
        case 6: {
          const int n = std::max(givenStates, 2) + (r_.Slip(0.5) ? r_.Int(-2, 2) : r_.Int(0, 1));
          // Interval nodes bound their outer intervals by the infinity words.
          const bool open = r_.Chance(0.2);
          Attribute("    ", "state_values", [this, n, open] {
            int k = 0;
            return List(
                [this, n, open, &k] {
                  const int i = k++;
                  if (open && i == 0) return std::string("-infinity");
                  if (open && i == n - 1) return std::string("infinity");
                  return r_.EdgeNumber();
                },
                std::max(n, 0));
          });
          break;
        }
        case 7:
          Attribute("    ", r_.Pick({"HR_State_0", "HR_State_1", "HR_Desc", "HR_Group", "HR_NodeSize",
                                      "HR_LinkMode", "HR_LinkGroup", "HR_LinkControlPoints", "HR_Html_Desc"}),
                    [this] { return Quoted(r_.Text()); });
          break;
        case 8: {
          // A free attribute that holds a list, often repeated (where the
          // states may have gone to it, the reader refuses the node).
          if (givenStates < 0 && !r_.Slip(0.3)) break;
          const std::string name = r_.Pick({"foo", "bar", "HR_Points"});
          const int repeats = r_.Count(2, 6);
          for (int k2 = 0; k2 < repeats; k2++)
            Attribute("    ", name, [this] { return List([this] { return r_.EdgeNumber(); }, r_.Int(1, 3)); });
          break;
        }
        case 9:
          // A list in a node without states may be where a damaged
          // keyword took them: the reader refuses the node then.
          Attribute("    ", r_.Identifier(),
                    [this, givenStates] { return givenStates >= 0 || r_.Slip(0.3) ? AnyValue() : SingleValue(); });
          break;
        case 10: out_ += "    % " + r_.Text() + "\n"; break;
        default: Attribute("    ", r_.Pick({"user_note", "source", "ident"}), [this] { return Quoted(r_.Text()); }); break;
      }
    }
    if (givenStates >= 0 && node.kind != kUtility) node.states = givenStates;
    out_ += "}\n\n";
    nodes_.push_back(node);
  }

  std::string Number() { return r_.Slip(0.05) ? r_.EdgeNumber() : r_.Probability(); }

  // A node's name: a word, now and then a number (as some tools name their
  // nodes) or, as a flaw, the name of a node before it.
  std::string NodeName(const std::vector<std::string>& earlier) {
    if (!earlier.empty() && r_.Slip(0.02)) return r_.Pick(earlier);
    if (r_.Chance(0.02)) return std::to_string(r_.Int(0, 40));
    for (;;) {
      std::string name = r_.Name();
      if (std::find(earlier.begin(), earlier.end(), name) != earlier.end()) continue;
      if (name[0] >= '0' && name[0] <= '9' && !r_.Slip(0.1)) continue;
      return name;
    }
  }

  void Potential(size_t i) {
    const Node& node = nodes_[i];
    // Parents among the nodes before it (now and then after it: a cycle
    // the reader must refuse), decisions and chance nodes alike.
    std::vector<size_t> parents;
    const int wanted = r_.Chance(0.4) ? 0 : r_.Int(1, 4);
    for (int k = 0; k < wanted && i > 0; k++) {
      size_t p = static_cast<size_t>(r_.Int(0, static_cast<int>(i) - 1));
      if (r_.Slip(0.01)) p = static_cast<size_t>(r_.Int(0, static_cast<int>(nodes_.size()) - 1));
      if (nodes_[p].kind == kUtility && !r_.Slip(0.02)) continue;
      if (std::find(parents.begin(), parents.end(), p) == parents.end() || r_.Slip(0.02)) parents.push_back(p);
    }
    out_ += "potential (" + node.name;
    if (!parents.empty() || r_.Chance(0.3)) out_ += r_.Chance(0.1) ? "|" : " |";
    for (size_t p : parents) out_ += " " + nodes_[p].name;
    out_ += ")";
    Comment();
    out_ += "\n{\n";
    std::vector<int> sizes;
    for (size_t p : parents) sizes.push_back(nodes_[p].states);
    if (node.kind != kUtility) sizes.push_back(node.states);
    // Utility tables: every parent but the last nested, the last flat.
    const int inner = node.kind == kUtility ? std::min<int>(1, static_cast<int>(sizes.size())) : 1;
    const bool decisionData = node.kind == kDecision && r_.Chance(0.5);
    const int statements = node.kind == kDecision && !decisionData ? r_.Int(0, 1) : r_.Int(1, 3);
    bool data = false;
    for (int s = 0; s < statements; s++) {
      const int pick = r_.Int(0, 19);
      if (pick < 14 && (!data || r_.Slip(0.05)) && (node.kind != kDecision || decisionData)) {
        data = true;
        out_ += r_.Chance(0.2) ? "    data\n     = " : "    data = ";
        out_ += Table(sizes, inner, node.kind) + ";";
        Comment();
        out_ += "\n";
      } else if (pick < 16) {
        const std::vector<int> counts = parents.empty() ? std::vector<int>{1}
                                                        : std::vector<int>(sizes.begin(), sizes.end() -
                                                                                              (node.kind == kUtility ? 0 : 1));
        Attribute("    ", r_.Pick({"experience", "fading"}), [this, &counts] {
          return GrammarRandom::NestedList(counts, 0, GrammarRandom::ListStyle(), [this] { return r_.EdgeNumber(); });
        });
      } else if (pick < 17) {
        out_ += "    model_nodes = ();\n    model_data = ( );\n";
      } else if (pick < 18) {
        if (r_.Slip(0.3) || data) Attribute("    ", r_.Identifier(), [this] { return AnyValue(); });
      } else {
        out_ += "    % " + r_.Text() + "\n";
      }
    }
    out_ += "}\n\n";
  }

  std::string Table(std::vector<int> sizes, int inner, Kind kind) {
    // A decision's data, as the format's tool writes it: all ones.
    const bool ones = kind == kDecision && r_.Chance(0.5);
    auto item = [this, ones, kind] {
      if (ones) return std::string("1");
      return kind == kUtility ? (r_.Chance(0.9) ? std::to_string(r_.Int(-100, 100)) : r_.EdgeNumber()) : Number();
    };
    if (sizes.empty()) sizes.push_back(1);
    switch (r_.Slip(0.2) ? r_.Int(0, 1) : 2) {
      case 0: {
        // One flat list, of the right size or not.
        std::string out = "(";
        const long long count = r_.TableCount(sizes, 0.3);
        for (long long k = 0; k < count; k++) {
          if (k > 0) out += " ";
          out += item();
        }
        return out + ")";
      }
      case 1: {
        // A dimension one too long or short.
        size_t d = static_cast<size_t>(r_.Int(0, static_cast<int>(sizes.size()) - 1));
        sizes[d] = std::max(0, sizes[d] + (r_.Chance(0.5) ? 1 : -1));
        return GrammarRandom::NestedList(sizes, inner, GrammarRandom::ListStyle(), item);
      }
      default:
        return GrammarRandom::NestedList(sizes, inner, GrammarRandom::ListStyle(), item);
    }
  }

  static std::string Cat(std::initializer_list<std::string> parts) { return GrammarRandom::Cat(parts); }

  GrammarRandom r_;
  std::string out_;
  std::vector<Node> nodes_;
};

}  // namespace

std::string HuginGrammarFile(uint64_t seed) { return HuginWalk(seed).File(); }

}  // namespace tarsk_test
