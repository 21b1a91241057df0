#include "support/msbn_grammar.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/grammar_random.h"

namespace tarsk_test {

namespace {

enum Kind { kChance, kDecision, kUtility };

struct Node {
  std::string id;
  Kind kind = kChance;
  int states = 2;  // the states the engine gives the node (the last type's list)
  std::vector<int> parents;
};

std::string Quoted(const std::string& text) { return GrammarRandom::Quoted(text); }
std::string Cat(std::initializer_list<std::string> parts) { return GrammarRandom::Cat(parts); }

// State names as other tools write them: identifiers, numbers, intervals,
// texts with blanks and signs, at times a name given twice.
std::string StateName(GrammarRandom& g, const std::vector<std::string>& earlier) {
  if (g.Chance(0.4)) return g.Name(earlier);
  return g.Pick({"0", "1", "-1", "-10", "5+", "[1_12.9]", "_12.9_24.8]", "0 - 10", "Grass/Burnt Bricks", "1 bad",
                 "low", "high", "yes", "no", "a b", "x"});
}

class MsbnWriter {
 public:
  explicit MsbnWriter(uint64_t seed) : g_(seed) {}
  std::string File();

 private:
  std::string Sep() { return g_.Chance(0.7) ? ", " : g_.Pick({" ", ",", " ,\n   ", "\t"}); }
  std::string NumberFor(const Node& node) {
    if (node.kind == kUtility && g_.Chance(0.5)) return std::to_string(g_.Int(-50, 50));
    // The format's numbers have digits after a point ("1." is none).
    if (node.kind != kUtility) return g_.DecimalProbability();
    std::string number = g_.EdgeNumber();
    return number.back() == '.' ? number + "0" : number;
  }
  std::string Numbers(const Node& node, int count) {
    std::string out;
    for (int i = 0; i < count; i++) out += Cat({i > 0 ? Sep() : "", NumberFor(node)});
    return out;
  }
  std::string Coordinates(const std::vector<int>& coords) {
    std::string out = "(";
    for (size_t i = 0; i < coords.size(); i++) out += (i > 0 ? Sep() : "") + std::to_string(coords[i]);
    return out + ")";
  }
  void NodeBlock(Node& node);
  std::string TypeStatement(Node& node);
  std::string Family(const Node& node);
  std::string Body(const Node& node);
  std::string Object(const Node& node);

  GrammarRandom g_;
  std::vector<Node> nodes_;
  std::string out_;
};

std::string MsbnWriter::TypeStatement(Node& node) {
  std::vector<std::string> names;
  // A decision of one option is refused: now and then.
  int count = g_.Count(4, 8);
  if (count == 0 || (count == 1 && node.kind == kDecision && !g_.Chance(0.05))) count = 2;
  for (int i = 0; i < count; i++) names.push_back(StateName(g_, names));
  node.states = count;
  // The count the list does not meet is refused, now and then.
  int declared = g_.Chance(0.003) ? count + 1 : count;
  std::string out = Cat({"type", g_.Blank(), ":", g_.Blank(), "discrete", g_.Pick({"", " "}), "[", g_.Pick({"", " "}),
                         std::to_string(declared), g_.Pick({"", " "}), "]", g_.Blank(), "=", g_.Blank(), "{"});
  for (size_t i = 0; i < names.size(); i++) out += (i > 0 ? Sep() : " ") + Quoted(names[i]);
  return out + g_.Blank() + "}";
}

void MsbnWriter::NodeBlock(Node& node) {
  std::vector<std::string> statements;
  // A utility may go without a type; one that has one loses its states
  // (with a warning). A chance node without one keeps two default states.
  // Of two types the later holds.
  bool typed = node.kind == kUtility ? g_.Chance(0.2) : !g_.Chance(0.05);
  int types = typed ? (g_.Chance(0.05) ? 2 : 1) : 0;
  std::vector<int> typeStates;
  for (int i = 0; i < types; i++) {
    statements.push_back(TypeStatement(node));
    typeStates.push_back(node.states);
  }
  if (!typed) node.states = 2;
  int names = g_.Chance(0.5) ? (g_.Chance(0.05) ? 2 : 1) : 0;
  for (int i = 0; i < names; i++) statements.push_back(Cat({"name", g_.Blank(), ":", g_.Blank(), Quoted(g_.Text())}));
  if (g_.Chance(0.6)) {
    std::vector<std::string> xy;
    int coordinates = g_.Chance(0.97) ? 2 : g_.Chance(0.9) ? 3 : 1;
    for (int i = 0; i < coordinates; i++)
      xy.push_back(g_.Chance(0.95) ? std::to_string(g_.Int(-2000, 2000)) : g_.EdgeInt());
    std::string list = "(";
    for (size_t i = 0; i < xy.size(); i++) list += (i > 0 ? Sep() : "") + xy[i];
    statements.push_back(Cat({"position", g_.Blank(), ":", g_.Blank(), list, ")"}));
  }
  if (g_.Chance(0.4) || node.kind != kChance) {
    const char* word = node.kind == kDecision ? "decision"
                       : node.kind == kUtility ? "utility"
                                               : g_.Pick({"hypothesis", "informational", "problem", "fixobs", "fixunobs",
                                                          "unfixable", "configuration", "other"});
    statements.push_back(Cat({"label", g_.Blank(), ":", g_.Blank(), word}));
  }
  // A statement of a word the reader does not know is passed over.
  if (g_.Chance(0.01)) statements.push_back(g_.Pick({"colour : red", "property foo = \"x\"", "cost : 5"}));
  std::vector<int> order = g_.Order(static_cast<int>(statements.size()));
  out_ += Cat({"node ", node.id, g_.Blank(), "{", g_.Blank()});
  for (int i : order) {
    out_ += statements[i] + ";" + g_.Blank();
    if (i < types) node.states = typeStates[i];
  }
  out_ += "}\n";
}

std::string MsbnWriter::Family(const Node& node) {
  std::string out = Cat({"(", g_.Pick({"", " "}), node.id});
  for (size_t i = 0; i < node.parents.size(); i++)
    out += (i == 0 ? std::string(g_.Pick({" | ", "|", " |\n"})) : Sep()) + nodes_[node.parents[i]].id;
  return Cat({out, g_.Pick({"", " "}), ")"});
}

// The rows of a probability or utility body, in one of the forms the format
// allows.
std::string MsbnWriter::Body(const Node& node) {
  std::vector<int> sizes;
  long long rows = 1;
  for (int p : node.parents) {
    sizes.push_back(nodes_[p].states);
    rows *= nodes_[p].states;
  }
  const int rowSize = node.kind == kUtility ? 1 : node.states;
  std::string out;
  auto configuration = [&](long long r) {
    std::vector<int> coords(sizes.size());
    for (int d = static_cast<int>(sizes.size()) - 1; d >= 0; d--) {
      coords[d] = static_cast<int>(r % sizes[d]);
      r /= sizes[d];
    }
    return coords;
  };
  switch (g_.Int(0, 4)) {
    case 0: {  // flat rows, the table cut anywhere
      long long total = rows * rowSize;
      long long at = 0;
      while (at < total) {
        long long take = g_.Chance(0.5) ? rowSize : g_.Int(1, static_cast<int>(std::min<long long>(total - at, 12)));
        take = std::min(take, total - at);
        out += "  " + Numbers(node, static_cast<int>(take)) + ";\n";
        at += take;
      }
      break;
    }
    case 1:    // one row per configuration, in any order
    case 2: {  // the same with the node's own coordinate, rows at times split
      bool own = g_.Chance(0.5);
      for (int r : g_.Order(static_cast<int>(rows))) {
        std::vector<int> coords = configuration(r);
        if (!own) {
          out += Cat({"  ", Coordinates(coords), g_.Blank(), ":", g_.Blank(), Numbers(node, rowSize), ";\n"});
          continue;
        }
        int at = 0;
        while (at < rowSize) {
          int take = g_.Chance(0.6) ? rowSize - at : g_.Int(1, rowSize - at);
          std::vector<int> cell = coords;
          cell.push_back(at);
          out += Cat({"  ", Coordinates(cell), " : ", Numbers(node, take), ";\n"});
          at += take;
        }
      }
      break;
    }
    case 3: {  // a default row and some rows of configurations
      std::string dflt = Cat({"  default", g_.Blank(), ":", g_.Blank(), Numbers(node, rowSize), ";\n"});
      bool first = g_.Chance(0.5);
      if (first) out += dflt;
      for (int r : g_.Order(static_cast<int>(rows)))
        if (g_.Chance(0.5))
          out += Cat({"  ", Coordinates(configuration(r)), " : ", Numbers(node, rowSize), ";\n"});
      if (!first) out += dflt;
      break;
    }
    default:  // one flat run in one row
      out += "  " + Numbers(node, static_cast<int>(rows * rowSize)) + ";\n";
  }
  return out;
}

std::string MsbnWriter::Object(const Node& node) {
  std::string out;
  if (node.kind == kDecision) {
    out = Cat({"information", g_.Blank(), Family(node)});
    switch (g_.Chance(0.02) ? 4 : g_.Int(0, 3)) {
      case 4:  // numbers a decision has no place for: refused
        out += " {\n  " + Numbers(node, node.states) + ";\n}\n";
        break;
      case 0:
        out += ";\n";
        break;
      case 1:
        out += " {\n}\n";
        break;
      case 2: {  // rows that place nothing
        out += " {\n";
        std::vector<int> coords;
        for (int p : node.parents) coords.push_back(g_.Int(0, nodes_[p].states - 1));
        out += "  " + Coordinates(coords) + " : ;\n}\n";
        break;
      }
      default:
        out += "\n";
    }
    return out;
  }
  // A table given by a function: refused.
  const std::string body = g_.Chance(0.01) ? "  function : " + std::string(g_.Pick({"max", "plus", "and"})) + ";\n"
                                           : Body(node);
  out = Cat({node.kind == kUtility ? "utility" : "probability", g_.Blank(), Family(node), g_.Blank(), "{\n", body, "}",
             g_.Pick({"", ";"}), "\n"});
  return out;
}

std::string MsbnWriter::File() {
  out_.clear();
  std::string out = Cat({g_.Pick({"belief", "belief", "diagnostic", "trouble"}), " network ", Quoted(g_.Text()), "\n"});
  int count = g_.Count(6, 16);
  std::vector<std::string> ids;
  for (int i = 0; i < count; i++) {
    Node node;
    // Node identifiers are words of the format; now and then one is given
    // twice, which the network refuses.
    node.id = g_.Chance(0.002) && !ids.empty() ? g_.Pick(ids) : "n" + std::to_string(i) + "_" + g_.Name();
    if (node.id.size() > 40) node.id.resize(40);
    ids.push_back(node.id);
    int kind = g_.Int(0, 9);
    node.kind = kind < 7 ? kChance : kind < 9 ? kDecision : kUtility;
    // Parents among the chance and decision nodes before it.
    std::vector<int> candidates;
    for (int p = 0; p < i; p++)
      if (nodes_[p].kind != kUtility) candidates.push_back(p);
    for (int k : g_.Subset(static_cast<int>(candidates.size()), g_.Chance(0.95) ? 3 : 5))
      node.parents.push_back(candidates[k]);
    nodes_.push_back(node);
  }
  for (int i : g_.Order(count)) NodeBlock(nodes_[i]);
  std::string blocks = out_;
  out_.clear();
  // The objects, in any order once every node is declared.
  for (int i : g_.Order(count)) {
    if (g_.Chance(0.003)) continue;  // a node without its object
    out_ += Object(nodes_[i]);
    // Forms the reader refuses, now and then.
    if (g_.Chance(0.003)) out_ += Object(nodes_[i]);
  }
  // An object of a word the reader does not know is passed over.
  if (g_.Chance(0.03)) out_ += "properties {\n  type foo = real;\n}\n";
  return out + blocks + out_;
}

}  // namespace

std::string MsbnGrammarFile(uint64_t seed) { return MsbnWriter(seed).File(); }

}  // namespace tarsk_test
