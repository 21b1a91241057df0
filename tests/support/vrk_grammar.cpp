/*
 * Writes a random text file in the native format from one seed. The nodes are planned first, with
 * their kinds, outcomes and parents; the text is then appended to one string in a fixed outer
 * order: network fields, submodels, nodes, observation costs. The steps share one generator, so
 * adding, dropping or moving a draw can change whatever follows it for a given seed. A flag drawn
 * at the start decides whether the file is held to legal forms or may also hold unknown words,
 * forbidden arcs and values out of range.
 */
#include "support/vrk_grammar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/grammar_nodes.h"
#include "support/grammar_random.h"

namespace tarsk_test {

namespace {

// One walk makes one file: out_, nodes_ and submodels_ are never reset, so File() is to be called
// once per object. The statement and block methods append to out_ as they go, while helpers such
// as Quoted and List return text and leave it alone.
class VrkWalk {
 public:
  explicit VrkWalk(uint64_t seed) : g_(seed) {}

  std::string File() {
    // Must come before PlanNodes(), which already asks LegalOnly() when it picks kinds and arcs.
    g_.SetLegalOnly(g_.Chance(0.6));
    PlanNodes();
    out_ += Pick3("net", "net", "net ") + std::string(" ") + (g_.Slip(0.05) ? "1bad" : g_.Name()) + "\n{\n";
    NetFields();
    Submodels();
    for (size_t i = 0; i < nodes_.size(); i++) {
      Blank();
      Node(nodes_[i]);
      // The second call draws its statements anew: the two blocks share identifier, kind and
      // parents, but their text can differ.
      if (g_.Slip(0.02)) Node(nodes_[i]);  // a node given twice
    }
    if (g_.Chance(0.7)) CostBlock();
    out_ += g_.Chance(0.9) ? "};\n" : "}";
    // Half of the whole text is dropped wherever that falls, so the file can end inside a block, a
    // list or a quoted string.
    if (g_.Slip(0.02)) out_.resize(out_.size() / 2);  // cut short
    return out_;
  }

 private:
  GrammarRandom g_;
  std::string out_;
  // Parents are held as indexes into this vector rather than as identifiers, because two nodes can
  // carry the same identifier.
  std::vector<GrammarNode> nodes_;
  // Filled while the submodels are written, which happens before the nodes, so a node's SUBMODEL
  // can pick from the full list.
  std::vector<std::string> submodels_;

  std::string Pick3(const char* a, const char* b, const char* c) { return g_.Pick({a, b, c}); }

  // Blanks, line breaks and the three comment forms between statements.
  void Blank() {
    switch (g_.Int(0, 12)) {
      // The line comment brings its own line break; without it the next statement would be
      // swallowed by the comment.
      case 0: out_ += "// a comment " + g_.Name() + "\n"; break;
      case 1: out_ += "/* a\n comment */ "; break;
      case 2: out_ += "/# another\n comment #/ "; break;
      case 3: out_ += "\r\n"; break;
      default: out_ += "\n";
    }
  }

  std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
      // The text a"b goes out as "a\"b", so an inner quote does not end the string early.
      if (c == '"') out += '\\';
      out += c;
    }
    return out + "\"";
  }

  // Calls item once for each index in ascending order, so its draws happen in list order. A count
  // of 0 gives "()", a count of 2 "(a, b)".
  template <typename F>
  std::string List(int n, F item) {
    std::string out = "(";
    for (int i = 0; i < n; i++) out += (i > 0 ? ", " : "") + item(i);
    return out + ")";
  }

  std::string NumberList(const std::vector<std::string>& items) {
    return List(static_cast<int>(items.size()), [&](int i) { return items[static_cast<size_t>(i)]; });
  }

  // Identifiers stand unquoted in a list, so the number form serves them unchanged.
  std::string IdList(const std::vector<std::string>& ids) { return NumberList(ids); }

  // A count the statement should have, now and then one off or none.
  void Statement(const std::string& keyword, const std::string& value) {
    // Keywords inside statements are read ignoring case.
    std::string word = keyword;
    // Lowers A to Z alone, so PARENT_TYPES turns into parent_types with its underscore kept.
    if (g_.Chance(0.02))
      for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    out_ += " " + word + " = " + value + ";";
    Blank();
    // The repeat carries the same word and value as the first, lowered letters included.
    if (g_.Chance(0.015)) out_ += " " + word + " = " + value + ";\n";  // repeated
  }

  // The body appends to out_ itself, which lets blocks nest, as when Screen() calls Rectangle().
  // The closing brace is written whatever the body leaves out.
  template <typename F>
  void Block(const std::string& keyword, F body) {
    out_ += " " + keyword + " =\n {";
    Blank();
    body();
    out_ += " };";
    Blank();
  }

  // ---- Planning ------------------------------------------------------------

  void PlanNodes() {
    // CPT is listed three times to come up more often. With the empty word Node() writes no TYPE
    // statement, and BOGUS is an unknown type that the loop below draws again for legal files.
    // Definition() gives both of these the CPT body.
    static const std::vector<const char*> kTypes = {
        "CPT",         "CPT",  "CPT",   "TRUTHTABLE", "LIST",     "TABLE",   "NOISY_MAX", "NOISY_ADDER",
        "MAU",         "CAST", "DEMORGAN", "EQUATION", "NOISY_OR", "NOISY_AND", "", "BOGUS"};
    const int n = std::max(1, g_.Count(6, 30));
    std::vector<std::string> ids;
    for (int i = 0; i < n; i++) {
      GrammarNode node;
      // The index keeps generated identifiers apart (n0_, n1_ and so on), so a clash comes only
      // from the slips that reuse an earlier one or take a bare name.
      node.id = g_.Slip(0.03) && !ids.empty() ? g_.Pick(ids) : "n" + std::to_string(i) + "_" + g_.Name();
      if (g_.Slip(0.02)) node.id = g_.Name();
      ids.push_back(node.id);
      do node.kind = g_.Pick(kTypes);
      while (g_.LegalOnly() && node.kind == "BOGUS");
      const int states = node.kind == "CAST" || node.kind == "DEMORGAN" ? 2 : std::max(1, g_.Count(3, 12));
      node.states = g_.StateNames(states);
      if (g_.LegalOnly() && node.kind == "LIST" && node.states.size() < 2) node.states.push_back("s_more");
      // Parents are drawn from lower indexes, so planned arcs cannot form a cycle by index and
      // nodes_[p] already exists. Node 2 gets at most 2 parents, node 10 at most 3, or 6 when the
      // rarer limit is drawn.
      const int parents = i == 0 ? 0 : g_.Int(0, std::min(i, g_.Chance(0.05) ? 6 : 3));
      for (int k = 0; k < parents; k++) {
        int p = g_.Int(0, i - 1);
        bool again = false;
        for (int q : node.parents) again = again || q == p;
        // A refused arc is dropped and not drawn again, so the number drawn above is an upper
        // limit. A legal node can end up with fewer parents or none.
        if (g_.LegalOnly() && !MayBeParent(nodes_[static_cast<size_t>(p)].kind, node.kind)) continue;
        if (!again || g_.Slip(0.05)) node.parents.push_back(p);
      }
      // Stray parents are kept as names because they stand for no earlier planned node. Node()
      // lists them after the planned ones, but the counts that Definition() takes from
      // node.parents leave them out.
      if (g_.Slip(0.02)) node.strayParents.push_back(g_.Chance(0.5) ? "Nowhere" : node.id);
      nodes_.push_back(node);
    }
  }

  // Which arcs the engine takes: CAST nodes stand among CAST nodes alone,
  // utilities feed only multi-attribute utilities, and so on. Files that
  // break these rules are made too, with legal-only off.
  static bool MayBeParent(const std::string& parent, const std::string& child) {
    const bool utility = parent == "TABLE" || parent == "MAU";
    // This test has to stand before the next one, which would otherwise refuse TABLE to MAU along
    // with every other arc out of a utility. Traced through: TABLE to CPT is refused, CPT to MAU
    // is refused, EQUATION to TABLE is refused, CPT to EQUATION is allowed. An empty kind passes
    // wherever CPT does.
    if (child == "MAU") return utility;
    if (utility) return false;
    if (parent == "CAST" || child == "CAST") return parent == child;
    if (parent == "DEMORGAN" || child == "DEMORGAN") return parent == child;
    if (child == "TABLE") return parent != "EQUATION";
    return true;
  }

  // The outcome count a parent has, as far as the walk knows it.
  static int Outcomes(const GrammarNode& node) {
    // Planning hands outcome names to these kinds too, so the size of states would overstate them.
    if (node.kind == "TABLE" || node.kind == "MAU" || node.kind == "EQUATION") return 1;
    return static_cast<int>(node.states.size());
  }

  // ---- Net level -----------------------------------------------------------

  // A HEADER's ID renames what it stands in; a legal file gives the name
  // it has (`id`), so that later statements still find it.
  void Header(bool withId, const std::string& id = std::string()) {
    Block("HEADER", [&] {
      std::vector<int> order = {0, 1, 2};
      g_.Shuffle(order);
      for (int part : order) {
        if (g_.Chance(0.15)) continue;
        // The network's own header passes no id and takes a random name even in a legal file;
        // nothing written later refers to the network by name.
        if (part == 0 && withId) Statement("ID", g_.LegalOnly() && !id.empty() ? id : g_.Name());
        if (part == 1) Statement("NAME", Quoted(g_.Text()));
        if (part == 2) Statement("COMMENT", Quoted(g_.Chance(0.1) ? std::string(200, 'w') + " words" : g_.Text()));
      }
      if (g_.Slip(0.02)) Statement("FOO", "3");
    });
  }

  void Rectangle(const char* keyword) {
    Block(keyword, [&] {
      for (const char* field : {"CENTER_X", "CENTER_Y", "WIDTH", "HEIGHT"})
        if (!g_.Slip(0.05)) Statement(field, g_.EdgeInt());
    });
  }

  void Screen() {
    Block("SCREEN", [&] {
      if (!g_.Chance(0.1)) Rectangle("POSITION");
      for (const char* style : {"COLOR", "SELCOLOR", "FONT", "FONTCOLOR", "BORDERTHICKNESS", "BORDERCOLOR"})
        if (!g_.Chance(0.1)) Statement(style, g_.EdgeInt());
      if (g_.Chance(0.3)) Statement("SHOWINARCS", g_.Pick({"TRUE", "FALSE"}));
      if (g_.Chance(0.3)) Statement("SHOWOUTARCS", g_.Pick({"TRUE", "FALSE"}));
    });
  }

  void TextBoxes() {
    const int boxes = g_.Chance(0.3) ? g_.Count(2, 5) : 0;
    for (int i = 0; i < boxes; i++) {
      // A box normally has four numbers; the slip draws 0 to 6, which can leave the list empty.
      const int corners = g_.Slip(0.05) ? g_.Int(0, 6) : 4;
      out_ += " SCREENCOMMENT =  { " + List(corners, [&](int) { return g_.EdgeInt(); }) + "," + Quoted(g_.Text()) +
              "};\n";
    }
  }

  void Properties() {
    Block("USER_PROPERTIES", [&] {
      const int n = g_.Count(3, 20);
      std::vector<std::string> names;
      for (int i = 0; i < n; i++) {
        // The slip takes the word that opens a node block and uses it as a property name.
        std::string name = g_.Slip(0.05) ? "node" : g_.Name(names);
        names.push_back(name);
        out_ += " " + name + " = " + Quoted(g_.Text()) + ";\n";
      }
    });
  }

  void Documentation() {
    Block("DOCUMENTATION", [&] {
      const int n = g_.Count(2, 6);
      for (int i = 0; i < n; i++) out_ += " " + Quoted(g_.Text()) + " = " + Quoted("http://x/" + g_.Name()) + ";\n";
    });
  }

  void NetFields() {
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    g_.Shuffle(order);
    // Each field comes up once in the shuffled order and is left out about one time in five.
    for (int field : order) {
      if (g_.Chance(0.2)) continue;
      switch (field) {
        case 0: Header(true); break;
        case 1: Statement("NUMSAMPLES", g_.Chance(0.8) ? std::to_string(g_.Int(1, 100000)) : g_.EdgeInt()); break;
        case 2: Screen(); break;
        case 3: Rectangle("WINDOWPOSITION"); break;
        case 4: Statement("BKCOLOR", g_.EdgeInt()); break;
        case 5: TextBoxes(); break;
        case 6: Properties(); break;
        case 7: Documentation(); break;
        case 8: Statement("SHOWAS", g_.EdgeInt()); break;
        case 9:
          Statement("FUNCTIONS", List(g_.Count(2, 4), [&](int i) {
                      std::string text = g_.Pick({"f#(x)=x*2+1", "g#(a,b)=Max(a,b)-a", "h#(x)=Sqrt(x)", "k#()=3"});
                      // Each text above holds one '#', which gives way to the list index, so the
                      // names within a list differ: the third item may be f2(x)=x*2+1. A text
                      // added without '#' would make find() return npos and replace() throw.
                      return Quoted(text.replace(text.find('#'), 1, std::to_string(i)));
                    }));
          break;
        case 10:
          // Unknown network fields are kept out of legal files.
          if (g_.Chance(0.1) && !g_.LegalOnly()) Statement(g_.Pick({"CREATION", "UNKNOWN_NET_FIELD", "HR_Grid"}), g_.EdgeInt());
          break;
      }
    }
  }

  void Submodels() {
    const int n = g_.Chance(0.4) ? g_.Count(3, 8) : 0;
    for (int i = 0; i < n; i++) {
      std::string id = g_.Slip(0.05) && !submodels_.empty() ? g_.Pick(submodels_) : "sub" + std::to_string(i);
      out_ += "\nsubmodel " + id + "\n{\n";
      // The block's own id joins submodels_ only at the end of the loop body, so the pick comes
      // from blocks already written and the first submodel never has a PARENT.
      if (!submodels_.empty() && g_.Chance(0.6)) Statement("PARENT", g_.Slip(0.05) ? "NoSuch" : g_.Pick(submodels_));
      if (g_.Chance(0.7)) Header(g_.Chance(0.5), id);
      if (g_.Chance(0.5)) Screen();
      if (g_.Chance(0.5)) Rectangle("WINDOWPOSITION");
      if (g_.Chance(0.5)) Statement("BKCOLOR", g_.EdgeInt());
      TextBoxes();
      out_ += "};\n";
      submodels_.push_back(id);
    }
  }

  // ---- Nodes ---------------------------------------------------------------

  void Node(const GrammarNode& node) {
    out_ += "node " + node.id + "\n{\n";
    std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // TYPE before DEFINITION and PARENTS before it, as the writer puts them,
    // but the other statements in any order.
    g_.Shuffle(order);
    // The outcome statements count the outcomes the definition gives, which
    // a legal file therefore gives first.
    if (g_.LegalOnly()) {
      order.erase(std::find(order.begin(), order.end(), 9));
      order.push_back(9);
    }
    // These flags let the shuffled fields pull TYPE and PARENTS forward without writing them
    // twice. If field 8 comes first, it writes TYPE, PARENTS and DEFINITION, and fields 0 and 7
    // then add nothing.
    bool typed = false, parented = false;
    auto type = [&] {
      if (typed) return;
      // Set even when nothing gets written, so a TYPE left out here stays out for the whole node.
      typed = true;
      if (!node.kind.empty() && !g_.Slip(0.02)) Statement("TYPE", node.kind);
    };
    auto parents = [&] {
      if (parented) return;
      parented = true;
      std::vector<std::string> ids;
      for (int p : node.parents) ids.push_back(nodes_[static_cast<size_t>(p)].id);
      for (const std::string& stray : node.strayParents) ids.push_back(stray);
      // A node without parents writes "PARENTS = ()" about half the time and otherwise no
      // statement.
      if (!ids.empty() || g_.Chance(0.5)) Statement("PARENTS", IdList(ids));
    };
    for (int field : order) {
      switch (field) {
        case 0: type(); break;
        case 1: if (g_.Chance(0.7)) Header(!g_.Chance(0.1), node.id); break;
        case 2: if (g_.Chance(0.5)) Screen(); break;
        case 3: if (g_.Chance(0.2)) Statement("TARGET", g_.Pick({"TRUE", "FALSE"})); break;
        case 4:
          // A legal file writes SUBMODEL only when there is a submodel to name; other files may
          // point to "Nowhere".
          if (g_.Chance(0.2) && (!submodels_.empty() || !g_.LegalOnly()))
            Statement("SUBMODEL", submodels_.empty() || g_.Slip(0.05) ? "Nowhere" : g_.Pick(submodels_));
          break;
        case 5: if (g_.Chance(0.3)) Properties(); break;
        case 6: if (g_.Chance(0.3)) Documentation(); break;
        case 7: type(); parents(); break;
        case 8:
          type();
          parents();
          if (!g_.Slip(0.03)) Definition(node);
          break;
        case 9: if (g_.Chance(0.5)) Extra(node); break;
      }
    }
    if (g_.Slip(0.02)) Statement("UNKNOWN_NODE_FIELD", "1");
    out_ += "};\n";
  }

  std::vector<std::string> Numbers(int n, bool probabilities) {
    std::vector<std::string> out;
    for (int i = 0; i < n; i++)
      out.push_back(probabilities ? g_.Probability()
                                  : (g_.Slip(0.05) ? std::string(g_.Pick({"nan", "inf", "-inf"})) : g_.EdgeNumber()));
    return out;
  }

  std::string QuotedNumbers(const std::vector<std::string>& numbers) {
    return List(static_cast<int>(numbers.size()), [&](int i) { return Quoted(numbers[static_cast<size_t>(i)]); });
  }

  void States(const GrammarNode& node, const char* keyword) {
    // The slips work on a copy. Definition() still counts from node.states, so a changed list can
    // disagree with the probabilities beside it. Their order matters too: cutting to a single
    // outcome also removes the doubled name, and clearing overrides both.
    std::vector<std::string> states = node.states;
    if (g_.Slip(0.03)) states.push_back(states.empty() ? "x" : states[0]);  // a name given twice
    if (g_.Slip(0.03)) states.resize(1);                                      // a single outcome
    if (g_.Slip(0.01)) states.clear();                                        // none
    Statement(keyword, IdList(states));
  }

  void Definition(const GrammarNode& node) {
    const int n = static_cast<int>(node.states.size());
    const int rows = ParentConfigurations(nodes_, node, &Outcomes);
    const int parents = static_cast<int>(node.parents.size());
    // Parents with 3 and 2 outcomes give parentOutcomes 5 and freeRows 3, the latter leaving out
    // one outcome of each parent. NOISY_MAX and NOISY_ADDER then ask for 5 + 1 rows, NOISY_OR and
    // NOISY_AND for 3 + 1; the extra row is the leak. A parent without named outcomes counts as 1
    // and adds no free row.
    int parentOutcomes = 0, freeRows = 0;
    for (int p : node.parents) {
      parentOutcomes += Outcomes(nodes_[static_cast<size_t>(p)]);
      freeRows += Outcomes(nodes_[static_cast<size_t>(p)]) - 1;
    }
    Block("DEFINITION", [&] {
      const std::string& t = node.kind;
      if (t == "CPT" || t.empty() || t == "BOGUS") {
        if (!g_.Slip(0.05)) States(node, "NAMESTATES");
        if (!g_.Slip(0.05)) Statement("PROBABILITIES", NumberList(g_.DistributionRows(g_.Miscount(rows), n)));
        Discretization(node);
      } else if (t == "TRUTHTABLE") {
        States(node, "NAMESTATES");
        // Each row is one outcome name here, where a CPT row is n numbers.
        std::vector<std::string> result;
        for (int r = 0; r < g_.Miscount(rows); r++) result.push_back(g_.Slip(0.03) ? "NoState" : g_.Pick(node.states));
        Statement("RESULTINGSTATES", IdList(result));
      } else if (t == "LIST") {
        States(node, "NAMECHOICES");
        if (g_.Slip(0.05)) Statement("PROBABILITIES", NumberList(g_.DistributionRows(rows, n)));  // a decision's table
      } else if (t == "TABLE") {
        Statement("UTILITIES", NumberList(Numbers(g_.Miscount(rows), false)));
        if (g_.Slip(0.05)) States(node, "NAMESTATES");  // a utility's outcomes
      } else if (t == "NOISY_MAX") {
        States(node, "NAMESTATES");
        std::vector<std::string> strengths;
        for (int p : node.parents) {
          // Each parent contributes its outcome indexes as one run, shuffled half the time, and
          // the runs are joined in parent order. Parents with 3 and 2 outcomes, unshuffled, give
          // 0, 1, 2, 0, 1.
          std::vector<int> order;
          for (int k = 0; k < Outcomes(nodes_[static_cast<size_t>(p)]); k++) order.push_back(k);
          if (g_.Chance(0.5)) g_.Shuffle(order);
          for (int k : order) strengths.push_back(std::to_string(g_.Slip(0.02) ? 0 : k));
        }
        if (!g_.Slip(0.05)) Statement("STRENGTHS", NumberList(strengths));
        Statement("PROBABILITIES", NumberList(g_.DistributionRows(g_.Miscount(parentOutcomes + 1), n)));
      } else if (t == "NOISY_OR" || t == "NOISY_AND") {
        States(node, "NAMESTATES");
        std::vector<std::string> rows = g_.DistributionRows(g_.Miscount(freeRows + 1), n);
        // A cause may only raise the node (NOISY_OR) or lower it
        // (NOISY_AND) from where the leak puts it: a leak that gives all to
        // the last outcome (the first, NOISY_AND) allows every row.
        if (g_.LegalOnly() && rows.size() >= static_cast<size_t>(n))
          for (int k = 0; k < n; k++)
            rows[rows.size() - static_cast<size_t>(n - k)] = (t == "NOISY_OR" ? k == n - 1 : k == 0) ? "1" : "0";
        Statement("PROBABILITIES", NumberList(rows));
      } else if (t == "NOISY_ADDER") {
        States(node, "NAMESTATES");
        // Valid indexes end at n - 1, so the slip's n is one past the last outcome.
        Statement("DISTINGUISHED_STATE", std::to_string(g_.Slip(0.05) ? n : g_.Int(0, n > 0 ? n - 1 : 0)));
        std::vector<std::string> states, weights;
        for (int p : node.parents)
          states.push_back(std::to_string(g_.Int(0, Outcomes(nodes_[static_cast<size_t>(p)]) - 1)));
        // The loop runs to k <= parents, one weight more than there are parents: two parents give
        // three weights.
        for (int k = 0; k <= parents; k++)
          weights.push_back(g_.Chance(0.1) ? g_.EdgeNumber() : std::to_string(g_.Int(1, 5)));
        Statement("PARENT_DISTINGUISHED_STATES", NumberList(states));
        Statement("ADDER_WEIGHTS", NumberList(weights));
        Statement("ADDER_FUNCTION", g_.LegalOnly() ? g_.Pick({"AVERAGE", "SINGLE_FAULT"}) : g_.Pick({"AVERAGE", "SINGLE_FAULT", "OTHER"}));
        Statement("PROBABILITIES", NumberList(g_.DistributionRows(g_.Miscount(parentOutcomes + 1), n)));
      } else if (t == "CAST") {
        std::vector<std::string> positive, negative;
        for (int k = 0; k < g_.Miscount(parents); k++) {
          positive.push_back(g_.Chance(0.1) ? g_.EdgeNumber() : g_.Probability());
          // A negative weight is a probability with a minus sign put before its text, so 0.3 goes
          // out as -0.3.
          negative.push_back(g_.Chance(0.1) ? g_.EdgeNumber() : "-" + g_.Probability());
        }
        Statement("PWEIGHTS", NumberList(positive));
        Statement("NWEIGHTS", NumberList(negative));
        Statement("BASELINE", Quoted(g_.Probability()));
      } else if (t == "DEMORGAN") {
        std::vector<std::string> types, weights;
        for (int k = 0; k < g_.Miscount(parents); k++) {
          // The usual draw stays within 0 to 3; the slip's 7 lies outside that range.
          types.push_back(std::to_string(g_.Slip(0.05) ? 7 : g_.Int(0, 3)));
          weights.push_back(g_.Chance(0.1) ? g_.EdgeNumber() : g_.Probability());
        }
        Statement("PRIOR_BELIEF", Quoted(g_.Probability()));
        Statement("PARENT_TYPES", NumberList(types));
        Statement("PARENT_WEIGHTS", NumberList(weights));
        Discretization(node);
      } else if (t == "MAU") {
        if (g_.Chance(0.5)) {
          Statement("WEIGHTS", NumberList(Numbers(g_.Miscount(parents), false)));
        } else {
          Statement("EXPRESSIONS", List(g_.Miscount(1), [&](int) {
                      std::string text;
                      // Each parent adds a term that ends in a plus, and the number picked below
                      // completes it: parents u1 and u2 may give u1*0.5+u2*0.5+1. Without parents
                      // the number alone is the expression.
                      for (int p : node.parents) text += nodes_[static_cast<size_t>(p)].id + "*0.5+";
                      return Quoted(text + g_.Pick({"1", "0", "1e308", "-3"}));
                    }));
        }
      } else if (t == "EQUATION") {
        Equation(node);
      }
      if (g_.Slip(0.02)) Statement("UNKNOWN_DEFINITION", "(1, 2)");
    });
  }

  // INTERVALS and POINT_VALUES of a discrete node.
  void Discretization(const GrammarNode& node) {
    const int n = static_cast<int>(node.states.size());
    if (g_.Chance(0.15)) {
      std::vector<std::string> bounds;
      double at = g_.Chance(0.2) ? -1e308 : 0;
      // The loop includes its limit because n outcomes are parted by n + 1 bounds: three outcomes
      // may give 0, 4, 9, 12. A step of 0 repeats a bound, and from -1e308 even a step of 10 is
      // lost to rounding, so the bounds stay equal.
      for (int k = 0; k <= g_.Miscount(n); k++) {
        char text[32];
        // Seventeen significant digits bring the same double back when read, and the longest such
        // text fits in the buffer.
        std::snprintf(text, sizeof text, "%.17g", at);
        bounds.push_back(g_.Slip(0.05) ? std::string(g_.Pick({"-inf", "inf", "5e-324"})) : text);
        at += g_.Chance(0.1) ? 0 : g_.Int(1, 10);
      }
      Statement("INTERVALS", QuotedNumbers(bounds));
    }
    if (g_.Chance(0.15)) Statement("POINT_VALUES", QuotedNumbers(Numbers(g_.Miscount(n), false)));
  }

  void Equation(const GrammarNode& node) {
    std::string text = node.id + "=";
    // Works like the MAU expression: each parent is followed by an operator, which the last pick
    // completes, as in n2_x=n0_a+n1_b*1.
    for (int p : node.parents) text += nodes_[static_cast<size_t>(p)].id + g_.Pick({"+", "*", "-"});
    text += g_.Pick({"Normal(0,1)", "1", "0/0", "Sqrt(-1)", "Sin(1e400)", "Uniform(-1,1)", "1e308*10"});
    if (!g_.Slip(0.05)) Statement("EQUATION", Quoted(text));
    // The usual draws put the lower bound between -100 and 0 and the upper between 1 and 100, so
    // they are in order without being compared. Edge numbers can break that order.
    const std::string lower = g_.Chance(0.8) ? "-" + std::to_string(g_.Int(0, 100)) : g_.EdgeNumber();
    const std::string upper = g_.Chance(0.8) ? std::to_string(g_.Int(1, 100)) : g_.EdgeNumber();
    if (!g_.Slip(0.05)) Statement("BOUNDS", QuotedNumbers({lower, g_.Slip(0.03) ? "inf" : upper}));
    if (!g_.Slip(0.05))
      Statement("NOMINAL_BOUNDS", QuotedNumbers({g_.Pick({"-inf", "-5", "nan"}), g_.Pick({"inf", "5", "1e308"})}));
    if (g_.Chance(0.4)) Statement("DEFAULT_VALUE", Quoted(g_.Chance(0.1) ? "nan" : g_.EdgeNumber()));
    if (g_.Chance(0.4)) {
      Block("DISCRETIZATION", [&] {
        const int intervals = g_.Count(3, 8);
        // The values ascend in steps of ten from -50, so three intervals get -50, -40 and -30.
        for (int k = 0; k < intervals; k++)
          out_ += " " + Quoted(g_.Chance(0.8) ? "i" + std::to_string(k) : g_.Text()) + " = " +
                  Quoted(std::to_string(k * 10 - 50)) + ";\n";
      });
    }
  }

  void Extra(const GrammarNode& node) {
    // The outcome statements count the node's outcomes, which the kinds
    // without named outcomes do not have.
    const int n = node.kind == "TABLE" || node.kind == "MAU" || node.kind == "EQUATION"
                      ? (g_.LegalOnly() ? 0 : 1)
                      : Outcomes(node);
    Block("EXTRA_DEFINITION", [&] {
      Statement("DIAGNOSIS_TYPE", g_.Pick({"TARGET", "OBSERVATION", "AUXILIARY", "OTHER"}));
      if (g_.Chance(0.5)) Statement("RANKED", g_.Pick({"TRUE", "FALSE"}));
      if (g_.Chance(0.5)) Statement("MANDATORY", g_.Pick({"TRUE", "FALSE"}));
      if (g_.Chance(0.5)) Statement("SETASDEFAULT", g_.Pick({"TRUE", "FALSE"}));
      // The legal range is -1 to n - 1; other files can also draw n, one past the last outcome.
      if (g_.Chance(0.5)) Statement("DEFAULT_STATE", std::to_string(g_.Int(-1, g_.LegalOnly() ? n - 1 : n)));
      if (g_.Chance(0.5))
        Statement("FAULT_STATES", List(g_.Miscount(n), [&](int) { return std::string(g_.Pick({"0", "1", "2"})); }));
      if (g_.Chance(0.5)) Statement("FAULT_LABELS", List(g_.Miscount(n), [&](int) { return Quoted(g_.Text()); }));
      if (n >= 2 && g_.Chance(0.5)) Statement("STATECOMMENTS", List(g_.Miscount(n), [&](int) { return Quoted(g_.Text()); }));
      if (n >= 2 && g_.Chance(0.5)) Statement("STATEREPAIRINFO", List(g_.Miscount(n), [&](int) { return Quoted(g_.Text()); }));
      // Writes separate DOCUMENTATION blocks, about one per outcome, with nothing in them that
      // names the outcome.
      const int documents = g_.Chance(0.3) ? g_.Miscount(n) : 0;
      for (int k = 0; k < documents; k++) Documentation();
      if (g_.Chance(0.5)) Statement("QUESTION", Quoted(g_.Text()));
    });
  }

  void CostBlock() {
    Block("OBSERVATION_COST", [&] {
      for (const GrammarNode& node : nodes_) {
        if (g_.Chance(0.2)) continue;
        out_ += "\n node " + (g_.Slip(0.02) ? std::string("NoSuchNode") : node.id) + "\n {\n";
        std::vector<std::string> parents;
        // Cost parents may come from anywhere in the list, later nodes included. The node itself
        // is told apart by address, since another node may share its identifier.
        for (const GrammarNode& other : nodes_)
          if (&other != &node && g_.Chance(0.1)) parents.push_back(other.id);
        if (!g_.Chance(0.1)) Statement("PARENTS", IdList(parents));
        long long costs = 1;
        // The count doubles per parent, whatever outcomes the parent has, and stops at 1024 to
        // bound the list: 3 parents give 8 costs, 10 or more give 1024.
        for (size_t k = 0; k < parents.size() && costs < 1024; k++) costs *= 2;
        if (!g_.Chance(0.1)) Statement("COSTS", NumberList(Numbers(g_.Miscount(static_cast<int>(costs)), false)));
        out_ += " };\n";
      }
    });
  }
};

}  // namespace

// A fresh walk for each call, so nothing carries over from one seed to the next.
std::string VrkGrammarFile(uint64_t seed) { return VrkWalk(seed).File(); }

}  // namespace tarsk_test
