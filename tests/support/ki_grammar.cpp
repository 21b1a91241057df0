/*
 * Writes random network files in a keyword-and-braces format, mostly well formed with a few rare
 * deviations a reader must warn about or refuse. File first draws all nodes with their parents and
 * outcome counts, then writes the kb block, the nodes block and the network block from that list.
 * NodeBlock describes a node and its outcomes; Entry names its parents and writes its numbers
 * through Prob or, for a noisy node, Function. One generator seeded at construction supplies the
 * random choices.
 */
#include "support/ki_grammar.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/grammar_random.h"

namespace tarsk_test {

namespace {

struct Node {
  std::string name;  // as the file writes it: a word or a quoted text
  bool noisy = false;
  int declared = 2;  // the type's count, 0 for a node without a type
  int outcomes = 2;  // as the tables count them: two for one without a type
  std::vector<int> parents;
};

// Parents are indices into nodes_, so that list must be complete before Entry, Prob or Function
// looks up a parent's name or outcome count. File appends to it without clearing, so a writer
// serves for one file.
class KiWriter {
 public:
  explicit KiWriter(uint64_t seed) : g_(seed) {}
  std::string File();

 private:
  // A keyword in the case the file chooses: the format reads any.
  std::string Key(const std::string& word) {
    std::string out = word;
    // Of the six equally likely draws, 0 lowers the word, 1 raises it and the other four keep the
    // spelling given.
    switch (g_.Int(0, 5)) {
      case 0:
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values other than EOF.
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        break;
      case 1:
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
      default:
        break;
    }
    return out;
  }
  static std::string Quoted(const std::string& text) { return GrammarRandom::Quoted(text); }
  static std::string Cat(std::initializer_list<std::string> parts) { return GrammarRandom::Cat(parts); }
  std::string Bool() { return Key(g_.Chance(0.5) ? "TRUE" : "FALSE"); }
  std::string Assign(const std::string& name, const std::string& value) {
    // The elements of a braced list are evaluated left to right, so the keyword's case is drawn
    // before the separator.
    return Cat({"    ", Key(name), g_.Pick({" : ", ":", " :\n      "}), value, " ;\n"});
  }
  std::string Row(int count, bool distribution);
  std::string Kb();
  std::string NodeBlock(const Node& node);
  std::string Outcome(const Node& node, int index);
  std::string Entry(const Node& node);
  std::string Prob(const Node& node);
  std::string Function(const Node& node);

  GrammarRandom g_;
  std::vector<Node> nodes_;
};

// The numbers of one row: a distribution (written with six decimals at
// times, whose rounding the reader must keep at 1), or any.
std::string KiWriter::Row(int count, bool distribution) {
  std::vector<double> values;
  if (distribution) {
    double sum = 0;
    for (int i = 0; i < count; i++) {
      values.push_back(g_.Int(0, 1000));
      sum += values.back();
    }
    // Integer weights are scaled to sum to 1: 200, 300 and 500 become 0.2, 0.3 and 0.5. If all
    // weights are 0, the row is uniform, which avoids dividing by 0.
    for (double& v : values) v = sum > 0 ? v / sum : 1.0 / count;
  }
  std::string out;
  char text[40];
  for (int i = 0; i < count; i++) {
    // Six decimals can miss 1: three equal thirds are written as 0.333333 and add up to 0.999999.
    // Seventeen significant digits preserve the double exactly.
    if (distribution)
      std::snprintf(text, sizeof text, g_.Chance(0.5) ? "%.6f" : "%.17g", values[i]);
    else
      std::snprintf(text, sizeof text, "%s", g_.DecimalProbability().c_str());
    out += std::string(i > 0 ? g_.Pick({", ", ",", " ,\n "}) : "") + text;
  }
  return out;
}

std::string KiWriter::Kb() {
  std::vector<std::string> statements = {
      Assign("NOTES", Quoted(g_.Text())),
      Assign("FIRSTSTATENAME", Quoted("present")),
      Assign("SECONDSTATENAME", Quoted("absent")),
      Assign("EXEPATH", Quoted("c:\\\\kb")),
      Assign("NODEDATATYPE", Quoted("x")),
      Assign("STATEDATATYPE", Quoted("y")),
      Assign("PRECISION", std::to_string(g_.Int(0, 9))),
      Assign("STATENAMETYPE", "1"),
      Assign("NODETYPE", "0"),
      Assign("ADDNODE", "1"),
      Assign("ASKNODE", "0"),
      Assign("ASKSTATE", "0"),
      Assign("SHOWDEBUGINFO", "0"),
      Assign("INCLUDENASTATES", "1"),
      Assign("VERSION", Cat({std::to_string(g_.Int(1, 9)), " ", std::to_string(g_.Int(0, 9))})),
      Assign("DISPLAYSIZE", "800 600"),
      "    " + Key("NODEFONTSPEC") + " { name : \"Arial\"; size : 10; };\n",
  };
  std::string out = Key("kb") + " {\n";
  // Each statement is kept with probability 0.6, so the block may lack any of them, or even be
  // empty.
  for (int i : g_.Order(static_cast<int>(statements.size())))
    if (g_.Chance(0.6)) out += statements[i];
  return out + "}\n";
}

// The index goes into both the outcome's label and its abbreviation, so outcome 2 is s2 and, when
// abbreviated, F2. That keeps both distinct within the node, while the random names may repeat.
std::string KiWriter::Outcome(const Node& node, int index) {
  const bool fault = g_.Chance(0.3);
  std::vector<std::string> fields;
  if (g_.Chance(0.9)) fields.push_back(Assign("NAME", Quoted(g_.Chance(0.7) ? g_.Name() : g_.Text())));
  // Fault labels must differ among the node's outcomes.
  if (g_.Chance(0.5)) fields.push_back(Assign("ABBREVIATION", Quoted("F" + std::to_string(index))));
  if (g_.Chance(0.3)) fields.push_back(Assign("DEFINITION", Quoted(g_.Text())));
  for (const char* skipped : {"APPNAME", "LONGNAME", "SHORTNAME", "CATEGORY"})
    if (g_.Chance(0.1)) fields.push_back(Assign(skipped, Quoted(g_.Text())));
  if (g_.Chance(0.1)) fields.push_back(Assign("GROUP", "g" + std::to_string(index)));
  if (g_.Chance(0.02)) fields.push_back(Assign("COLOUR", Quoted("red")));  // passed over with a warning
  std::string out = "      " + Key(fault ? "fault" : "standard") + " s" + std::to_string(index) + " {\n";
  for (int i : g_.Order(static_cast<int>(fields.size()))) out += fields[i];
  (void)node;
  return out + "      }\n";
}

// Collects the optional fields as finished text and writes them in a drawn order, so a reader
// cannot count on, say, the type coming before the position.
std::string KiWriter::NodeBlock(const Node& node) {
  std::vector<std::string> fields;
  if (g_.Chance(0.7)) fields.push_back(Assign("NAME", Quoted(g_.Chance(0.2) ? "  " + g_.Name() + "  " : g_.Text())));
  // Only half of the noisy nodes carry this field; the ci keyword in the block's header marks them
  // all.
  if (node.noisy && g_.Chance(0.5)) fields.push_back(Assign("CLASSTYPE", "noisymax"));
  // The outcomes; a node without them keeps two (with a warning).
  if (node.declared > 0) {
    std::string type =
        Cat({"    ", Key("type"), " : ", Key("discrete"), " [ ", std::to_string(node.declared), " ] = 3 D {\n"});
    // Here outcomes equals declared, so the number of outcome blocks matches the count in
    // brackets.
    for (int i = 0; i < node.outcomes; i++) type += Outcome(node, i);
    fields.push_back(type + "    };\n");
  }
  if (g_.Chance(0.5))
    fields.push_back(Cat({"    ", Key("position"), " = 3 D ( ", std::to_string(g_.Int(-500, 2000)), " , ",
                          std::to_string(g_.Int(-500, 2000)), " );\n"}));
  if (g_.Chance(0.3)) fields.push_back(Assign("cost", g_.Chance(0.8) ? std::to_string(g_.Int(0, 100)) : g_.EdgeNumber()));
  if (g_.Chance(0.3))
    fields.push_back(Cat({"    ", Key("size"), " : ( ", std::to_string(g_.Int(10, 200)), " , ",
                          std::to_string(g_.Int(10, 200)), " );\n"}));
  if (g_.Chance(0.3)) fields.push_back(Assign("OBSERVABLE", Bool()));
  if (g_.Chance(0.2)) fields.push_back(Assign("MANDATORY", Bool()));
  // The value is an index from 0 to outcomes - 1, so a node with a single outcome can only get 0.
  if (g_.Chance(0.2))
    fields.push_back(Assign("mandatoryValue", std::to_string(g_.Int(0, std::max(0, node.outcomes - 1)))));
  if (g_.Chance(0.2)) fields.push_back(Assign("HYPOTHESIS", Bool()));
  if (g_.Chance(0.2)) fields.push_back(Assign("RECOMMENDABLE", std::to_string(g_.Int(0, 1))));
  for (const char* text : {"QUESTION", "DEFINITION", "SHORTNAME", "LONGNAME", "CATEGORY", "ENTEREDNAME"})
    if (g_.Chance(0.15)) fields.push_back(Assign(text, Quoted(g_.Text())));
  for (const char* word : {"CLASS", "FONT", "FONTSIZE", "ORDER", "ENTRYTYPE"})
    if (g_.Chance(0.1)) fields.push_back(Assign(word, "w1"));
  if (g_.Chance(0.1)) fields.push_back(Assign("FINISHEDFLAG", Bool()));
  if (g_.Chance(0.1)) fields.push_back(Assign("INCLUDEDEBUGINFO", "0"));
  // Fields the reader has no use for are passed over with a warning.
  if (g_.Chance(0.05)) fields.push_back(Assign("APPNAME", Quoted("app")));
  if (g_.Chance(0.05)) fields.push_back(Assign("ABBREVIATION", Quoted("ab")));
  // The check for an empty list matters because every field is optional, and Pick needs something
  // to choose from.
  if (g_.Chance(0.02) && !fields.empty()) fields.push_back(g_.Pick(fields));  // a field given twice
  std::string out = "  " + Key(node.noisy ? "ci" : "standard") + " " + node.name + " {\n";
  for (int i : g_.Order(static_cast<int>(fields.size()))) out += fields[i];
  return out + "  }\n";
}

// Writes one row per configuration of the parents, so parents of 2 and 3 outcomes give six rows.
// Without parents, rows stays 1 and the single row has an empty configuration.
std::string KiWriter::Prob(const Node& node) {
  std::vector<int> sizes;
  long long rows = 1;
  for (int p : node.parents) {
    sizes.push_back(nodes_[p].outcomes);
    rows *= nodes_[p].outcomes;
  }
  std::string out = Key("PROB") + " : {\n";
  for (long long r = 0; r < rows; r++) {
    // The configuration is read and not used: any list of integers.
    std::string configuration = "(";
    long long rest = r;
    std::vector<int> coords(sizes.size());
    // Decodes r with the last parent fastest: for sizes 2 and 3, r = 4 gives 4 % 3 = 1, then 1 % 2
    // = 1, written as ( 1, 1 ).
    for (int d = static_cast<int>(sizes.size()) - 1; d >= 0; d--) {
      coords[d] = static_cast<int>(rest % sizes[d]);
      rest /= sizes[d];
    }
    for (size_t d = 0; d < coords.size(); d++) configuration += (d > 0 ? ", " : " ") + std::to_string(coords[d]);
    int length = g_.Chance(0.003) ? node.outcomes + 1 : node.outcomes;  // a row of the wrong length: refused
    // About 15 in 100 rows hold independently drawn decimals, which need not sum to 1.
    out += "      " + configuration + " ) ; " + Row(length, g_.Chance(0.85)) + " ;\n";
  }
  return out + "    }\n";
}

// Writes one row without a position first, then the parents' rows, then the absent states. Parents
// of 2 and 3 outcomes give five positioned rows: 0, 0, 1, 1, 1. The position refers to the parent
// list Entry writes, so both must follow node.parents in the same order.
std::string KiWriter::Function(const Node& node) {
  std::string out =
      Cat({Key("FUNCTION"), " : ", g_.Pick({"noisymax", "NoisyMax", "max"}), " ;\n      ", Row(node.outcomes, true), " ;\n"});
  // One row per outcome of each parent, placed by the parent's position;
  // the parents' rows may come in any order among the parents.
  std::vector<std::string> rows;
  for (size_t p = 0; p < node.parents.size(); p++)
    for (int o = 0; o < nodes_[node.parents[p]].outcomes; o++)
      rows.push_back("      ( " + std::to_string(p) + " ) ; " + Row(node.outcomes, true) + " ;\n");
  for (const std::string& row : rows) out += row;
  out += Cat({"      ", Key("end"), " ;\n      ", Key("predAbsentStates"), " : {\n"});
  for (size_t p = 0; p < node.parents.size(); p++) {
    int k = nodes_[node.parents[p]].outcomes;
    // Absent states are outcome indices of that parent, from 0 to k - 1. The optional second one
    // is drawn independently and may repeat the first.
    out += Cat({"        ", Key("predIndex"), " : ", std::to_string(p), " ; ", Key("predAbsentStates"), " : { ",
                std::to_string(g_.Int(0, k - 1))});
    if (g_.Chance(0.3)) out += ", " + std::to_string(g_.Int(0, k - 1));
    out += " } ;\n";
  }
  return out + "      } ;\n";
}

std::string KiWriter::Entry(const Node& node) {
  std::string out = Cat({"  ", Key(node.noisy ? "ci" : "standard"), " ", node.name, " ", Key("parent"), " ("});
  // Parents are written by their stored name, quotes included, so the spelling matches the one in
  // the nodes block.
  for (size_t i = 0; i < node.parents.size(); i++) out += (i > 0 ? ", " : " ") + nodes_[node.parents[i]].name;
  out += " ) {\n    ";
  if (g_.Chance(0.05)) out += Key("PARTITIONS") + " : { 0 1 } ";
  out += node.noisy ? Function(node) : Prob(node);
  return out + "  }\n";
}

std::string KiWriter::File() {
  std::string out = Cat({Key("diagnostic"), " ", Key("network"), " ", Quoted(g_.Text()), "\n", Kb()});
  const int count = g_.Count(6, 14);
  std::vector<std::string> names;
  for (int i = 0; i < count; i++) {
    Node node;
    // A node named by a quoted text that is no identifier gets one made.
    std::string base = "n" + std::to_string(i) + "_" + g_.Name();
    // The cut cannot make two names equal: the index and underscore come first and survive it, as
    // in n3_ and n12_.
    if (base.size() > 30) base.resize(30);
    node.name = g_.Chance(0.1) ? Quoted(base + " " + g_.Pick({"x", "1 bad", "a-b"})) : base;
    // The count is 0 in 3 of 100 nodes and 1 in about 5 of 100 others; the rest have at least 2,
    // with an upper limit of 4, or 6 in a tenth of the draws.
    node.declared = g_.Chance(0.03) ? 0 : g_.Chance(0.05) ? 1 : g_.Int(2, g_.Chance(0.9) ? 4 : 6);
    node.outcomes = node.declared == 0 ? 2 : node.declared;
    // Parents come only from the i nodes already in the list, which keeps the graph free of cycles
    // and makes the lookups below valid. The first node therefore has none.
    for (int p : g_.Subset(i, g_.Chance(0.95) ? 3 : 4)) node.parents.push_back(p);
    // A noisy-MAX node needs parents and variables of two states or more.
    bool single = node.outcomes < 2;
    for (int p : node.parents) single = single || nodes_[p].outcomes < 2;
    node.noisy = !single && !node.parents.empty() && g_.Chance(0.3);
    nodes_.push_back(node);
  }
  out += Key("nodes") + " {\n";
  // Every node is declared here before the network block refers to it as a child or parent.
  for (const Node& node : nodes_) out += NodeBlock(node);
  out += "}\n" + Key("network") + " {\n";
  for (const Node& node : nodes_) out += Entry(node);
  // A node the nodes block never declared: refused.
  if (g_.Chance(0.005)) out += "  standard Undeclared parent ( ) { PROB : { ( ) ; 0.5, 0.5 ; } }\n";
  return out + "}\n";
}

}  // namespace

// Each call uses a fresh writer, so no nodes or generator state carry over between files.
std::string KiGrammarFile(uint64_t seed) { return KiWriter(seed).File(); }

}  // namespace tarsk_test
