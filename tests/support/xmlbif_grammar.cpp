/*
 * Turns a seed into the text of one random XMLBIF file. File writes the opening of the document
 * and then calls Plan, which draws the variables, their outcomes and their arcs; the variable and
 * definition blocks are built from that plan, so it has to be complete before the first of them.
 * The blocks are collected as strings, which lets their order be changed before they are joined.
 * All randomness comes from one generator, so adding, dropping or moving a single draw changes the
 * rest of the file that a seed gives.
 */
#include "support/xmlbif_grammar.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/grammar_random.h"

namespace tarsk_test {

namespace {

enum Kind { kNature, kDecision, kUtility };

// One planned variable. The parents are positions in variables_, not names, so a definition can
// look up a parent's name, kind and outcome count even where two variables share a name.
struct Variable {
  std::string name;
  Kind kind;
  int outcomes;  // as listed (a utility lists its one dummy outcome, or none)
  std::vector<size_t> parents;
};

const char kDtd[] =
    "<!DOCTYPE BIF [\n"
    "\t<!ELEMENT BIF ( NETWORK )*>\n"
    "\t      <!ATTLIST BIF VERSION CDATA #REQUIRED>\n"
    "\t<!ELEMENT NETWORK ( NAME, ( PROPERTY | VARIABLE | DEFINITION )* )>\n"
    "\t<!ELEMENT NAME (#PCDATA)>\n"
    "\t<!ELEMENT VARIABLE ( NAME, ( OUTCOME |  PROPERTY )* ) >\n"
    "\t      <!ATTLIST VARIABLE TYPE (nature|decision|utility) \"nature\">\n"
    "\t<!ELEMENT OUTCOME (#PCDATA)>\n"
    "\t<!ELEMENT DEFINITION ( FOR | GIVEN | TABLE | PROPERTY )* >\n"
    "\t<!ELEMENT FOR (#PCDATA)>\n"
    "\t<!ELEMENT GIVEN (#PCDATA)>\n"
    "\t<!ELEMENT TABLE (#PCDATA)>\n"
    "\t<!ELEMENT PROPERTY (#PCDATA)>\n"
    "]>\n";

class XmlbifWalk {
 public:
  // Most files keep to what the grammar allows; pieces drawn one after
  // another are joined in the order drawn (see hugin_grammar.cpp).
  explicit XmlbifWalk(uint64_t seed) : r_(seed) { r_.SetLegalOnly(r_.Chance(0.6)); }

  // Works once per object: out_ and variables_ start empty and are never cleared, so a second call
  // would append to the first file.
  std::string File() {
    // The declaration, once the text shows which encodings can hold it.
    const bool blanks = r_.Slip(0.05), declared = !r_.Slip(0.05);
    // Drawn here but used only at the end, when it is known whether the body is plain ASCII.
    const std::string encoding =
        r_.Pick({"", " encoding=\"UTF-8\"", " encoding=\"US-ASCII\"", " encoding=\"ISO-8859-1\""});
    if (r_.Chance(0.3)) out_ += "<!--\n\tBayesian network in XMLBIF v0.3\n\tOutput created " + r_.Identifier() + "\n-->\n";
    if (r_.Chance(0.3)) out_ += kDtd;
    out_ += "\n<BIF";
    if (!r_.Slip(0.1)) out_ += std::string(" VERSION=\"") + (r_.Slip(0.1) ? "0.2" : "0.3") + "\"";
    if (r_.Chance(0.3))
      out_ += " xmlns=\"http://www.cs.ubc.ca/labs/lci/fopi/ve/XMLBIFv0_3\"\n\txmlns:xsi=\"http://www.w3.org/2001/"
              "XMLSchema-instance\"\n\txsi:schemaLocation=\"http://www.cs.ubc.ca/labs/lci/fopi/ve/XMLBIFv0_3 "
              "http://www.cs.ubc.ca/labs/lci/fopi/ve/XMLBIFv0_3/XMLBIFv0_3.xsd\"";
    out_ += ">\n<NETWORK>\n";
    // Must come before the blocks below, since a definition reads the outcome counts of its
    // parents as well as its own variable.
    Plan();
    if (!r_.Chance(0.1)) Element("", "NAME", Escaped(r_.Text()));
    const int properties = r_.Count(1, 4);
    for (int i = 0; i < properties; i++) NetProperty();
    // The variables, then the definitions, or the two mixed.
    std::vector<std::string> blocks;
    for (const Variable& v : variables_) blocks.push_back(VariableBlock(v));
    std::vector<std::string> definitions;
    for (size_t i = 0; i < variables_.size(); i++) {
      // A variable may be left without a definition, or get a second one that is drawn anew and so
      // may hold other numbers.
      if (r_.Slip(0.03)) continue;
      definitions.push_back(Definition(i));
      if (r_.Slip(0.02)) definitions.push_back(Definition(i));
    }
    if (r_.Chance(0.2)) std::shuffle(definitions.begin(), definitions.end(), r_.Engine());
    if (r_.Chance(0.1)) {
      // Each insertion shifts the later blocks by one, hence the step of two: V0 V1 V2 takes D0 at
      // 1, D1 at 3 and D2 at 5, giving V0 D0 V1 D1 V2 D2. The min puts surplus definitions at the
      // end instead of past it.
      for (size_t i = 0; i < definitions.size(); i++)
        blocks.insert(blocks.begin() + static_cast<long>(std::min(blocks.size(), 2 * i + 1)), definitions[i]);
    } else {
      blocks.insert(blocks.end(), definitions.begin(), definitions.end());
    }
    for (const std::string& block : blocks) {
      out_ += block;
      if (r_.Chance(0.05)) out_ += "<!-- " + r_.Identifier() + " -->\n";
    }
    out_ += "</NETWORK>\n</BIF>\n";
    if (r_.Chance(0.1)) out_ += "<!-- the end -->\n";
    // A byte with the high bit set means text outside ASCII. Then the declaration says UTF-8 in
    // place of the drawn encoding, except where a slip keeps the drawn one; pure ASCII reads the
    // same under all of the choices.
    const bool ascii = std::all_of(out_.begin(), out_.end(), [](char c) { return (c & 0x80) == 0; });
    // Blanks ahead of an XML declaration make the document ill-formed, so this is a slip; without
    // a declaration they are harmless.
    std::string head = blanks ? "\n  " : "";
    if (declared)
      head += "<?xml version=\"1.0\"" + (ascii || r_.Slip(0.2) ? encoding : std::string(" encoding=\"UTF-8\"")) +
              "?>\n";
    return head + out_;
  }

 private:
  static std::string Escaped(const std::string& text) { return XmlEscaped(text); }
  // A braced list is evaluated from left to right, while the operands of + may be evaluated in any
  // order. Texts with several draws go through here so that a seed gives the same file with every
  // compiler.
  static std::string Cat(std::initializer_list<std::string> parts) { return GrammarRandom::Cat(parts); }

  void Element(const std::string& indent, const char* name, const std::string& text) {
    out_ += indent + "<" + name + ">" + text + "</" + name + ">\n";
  }

  // Returns the line where Element appends it, so that parts can be shuffled first. The text goes
  // in as it is: callers escape names and free text themselves, and a TABLE needs its comments and
  // CDATA kept as markup.
  std::string Tagged(const std::string& indent, const char* name, const std::string& text) {
    return indent + "<" + name + ">" + text + "</" + name + ">\n";
  }

  void NetProperty() {
    switch (r_.Int(0, 3)) {
      case 0: Element("", "PROPERTY", "detailed = " + Escaped(r_.Text())); break;
      case 1: Element("", "PROPERTY", "short = " + Escaped(r_.Text())); break;
      case 2: Element("", "PROPERTY", Cat({Escaped(r_.Identifier()), " = ", Escaped(r_.Text())})); break;
      default: Element("", "PROPERTY", Escaped(r_.Text())); break;
    }
  }

  std::string OutcomeName() {
    switch (r_.Int(0, 9)) {
      case 0: return std::to_string(r_.Int(0, 12));
      case 1: {
        const std::string text = r_.Text();
        // An empty text is replaced, which leaves empty outcome names to the rare slip in
        // VariableBlock.
        if (!text.empty()) return text;
        return r_.Identifier();
      }
      default: return r_.Identifier();
    }
  }

  void Plan() {
    const int count = r_.Count(6, 40);
    std::vector<std::string> names;
    for (int i = 0; i < count; i++) {
      Variable v;
      for (;;) {
        // A name taken from the earlier ones still has to pass the test for repeats below, so a
        // duplicate needs a slip there too. Empty names are drawn again unless a slip lets them
        // through.
        v.name = !names.empty() && r_.Slip(0.02) ? r_.Pick(names) : r_.Chance(0.1) ? r_.Name() : r_.Identifier();
        if (v.name.empty() && !r_.Slip(0.2)) continue;
        if (std::find(names.begin(), names.end(), v.name) == names.end() || r_.Slip(0.05)) break;
      }
      names.push_back(v.name);
      const int k = r_.Int(0, 99);
      // Of the hundred values, 0 to 74 give a nature variable, 75 to 87 a decision and 88 to 99 a
      // utility.
      v.kind = k < 75 ? kNature : k < 88 ? kDecision : kUtility;
      v.outcomes = v.kind == kUtility ? (r_.Chance(0.7) ? 1 : 0) : r_.Slip(0.05) ? r_.Int(0, 1) : r_.Int(2, 4);
      if (v.kind == kUtility && r_.Slip(0.1)) v.outcomes = r_.Int(2, 3);
      const int wanted = r_.Chance(0.3) ? 0 : r_.Int(1, 3);
      // Parents come only from earlier variables, so the arcs cannot form a cycle here. A refused
      // candidate is not replaced, so a variable may end with fewer parents than wanted.
      for (int p = 0; p < wanted && i > 0; p++) {
        const size_t parent = static_cast<size_t>(r_.Int(0, i - 1));
        if (variables_[parent].kind == kUtility && !r_.Slip(0.02)) continue;
        if (std::find(v.parents.begin(), v.parents.end(), parent) != v.parents.end() && !r_.Slip(0.05)) continue;
        v.parents.push_back(parent);
      }
      variables_.push_back(v);
    }
    // An arc from the last variable to the first runs against that order and closes a cycle if the
    // last descends from the first. With one variable it would be its own parent, hence the size
    // test.
    if (r_.Slip(0.01) && variables_.size() > 1) variables_[0].parents.push_back(variables_.size() - 1);
  }

  // Shuffles the parts that do not hold the tag; those that do keep their
  // places, and so their order among themselves.
  void ShuffleAllBut(std::vector<std::string>& parts, const char* tag) {
    // Both passes make the same test, so there are as many moved parts as free places. With NAME,
    // two OUTCOMEs and a PROPERTY, only places 0 and 3 can trade their contents.
    std::vector<std::string> moved;
    for (const std::string& part : parts)
      if (part.find(tag) == std::string::npos) moved.push_back(part);
    std::shuffle(moved.begin(), moved.end(), r_.Engine());
    size_t m = 0;
    for (std::string& part : parts)
      if (part.find(tag) == std::string::npos) part = moved[m++];
  }

  std::string Position() {
    // Without a slip the value 5 selects the default, a pair of integers; the cases before it are
    // the malformed and extreme forms.
    switch (r_.Slip(0.2) ? r_.Int(0, 4) : 5) {
      case 0: return Cat({"position = (", r_.EdgeNumber(), ", ", r_.EdgeNumber(), ")"});
      case 1: return "position = (" + std::to_string(r_.Int(0, 99)) + ")";
      case 2: return Cat({"position = ", std::to_string(r_.Int(0, 99)), " ", std::to_string(r_.Int(0, 99))});
      case 3: return "position = (nan, 3)";
      case 4: return "position = (1, 2, 3)";
      default:
        return Cat({"position = (", std::to_string(r_.Int(-100, 3000)), r_.Chance(0.2) ? " " : ", ",
                    std::to_string(r_.Int(-100, 3000)), ")"});
    }
  }

  std::string VariableBlock(const Variable& v) {
    std::string type = v.kind == kNature ? "nature" : v.kind == kDecision ? "decision" : "utility";
    std::string out = "<VARIABLE";
    // TYPE is left out for nature variables only, because nature is the default the DTD declares
    // and the meaning stays the same.
    if (!(v.kind == kNature && r_.Chance(0.05))) out += " TYPE=\"" + type + "\"";
    out += ">\n";
    std::vector<std::string> parts;
    parts.push_back(Tagged("\t", "NAME", Escaped(v.name)));
    if (r_.Slip(0.02)) parts.push_back(Tagged("\t", "NAME", Escaped(v.name)));
    std::vector<std::string> outcomes;
    for (int i = 0; i < v.outcomes; i++) {
      std::string name = !outcomes.empty() && r_.Slip(0.05) ? r_.Pick(outcomes)
                         : r_.Slip(0.002)                  ? std::string()
                         : v.kind == kUtility              ? std::string(r_.Pick({"utility", "0", "u"}))
                                                           : OutcomeName();
      outcomes.push_back(name);
      parts.push_back(Tagged("\t", "OUTCOME", Escaped(name)));
    }
    const int properties = r_.Count(1, 3);
    for (int i = 0; i < properties; i++) {
      switch (r_.Int(0, 3)) {
        case 0:
        case 1: parts.push_back(Tagged("\t", "PROPERTY", Position())); break;
        case 2: parts.push_back(Tagged("\t", "PROPERTY", Escaped(r_.Text()))); break;
        default: parts.push_back(Tagged("\t", "PROPERTY", Cat({Escaped(r_.Identifier()), " = ", Escaped(r_.Text())})));
      }
    }
    // NAME, OUTCOME and PROPERTY in any order (the outcomes keep theirs).
    if (r_.Chance(0.3)) ShuffleAllBut(parts, "<OUTCOME>");
    for (const std::string& part : parts) out += part;
    return out + "</VARIABLE>\n";
  }

  std::string Number(Kind kind) {
    if (kind == kUtility) return r_.Slip(0.05) ? r_.EdgeNumber() : std::to_string(r_.Int(-1000, 1000));
    return r_.Slip(0.05) ? r_.EdgeNumber() : r_.Probability();
  }

  std::string Definition(size_t i) {
    const Variable& v = variables_[i];
    std::vector<std::string> parts;
    parts.push_back(Tagged("\t", "FOR", Escaped(v.name)));
    // The table size is the product of the variable's own outcomes and those of its parents: 3
    // outcomes under parents with 2 and 4 need 24 numbers. A utility counts as 1 whatever it
    // lists, and the max keeps a variable without outcomes from making the product zero.
    long long count = v.kind == kUtility ? 1 : std::max(v.outcomes, 1);
    for (size_t p : v.parents) {
      parts.push_back(Tagged("\t", "GIVEN", Escaped(variables_[p].name)));
      count *= variables_[p].kind == kUtility ? 1 : std::max(variables_[p].outcomes, 1);
    }
    // One number too many or too few; a count of 1 can fall to 0, which writes an empty TABLE.
    if (r_.Slip(0.1)) count += r_.Chance(0.5) ? 1 : -1;
    // Nature and utility variables get a table every time, decisions only now and then, half of
    // those filled with ones.
    const bool table = v.kind != kDecision || r_.Slip(0.2) || r_.Chance(0.1);
    if (table) {
      std::string numbers;
      const bool ones = v.kind == kDecision && r_.Chance(0.5);
      for (long long k = 0; k < count; k++) {
        if (k > 0) numbers += r_.Chance(0.1) ? "\n\t\t" : " ";
        if (r_.Chance(0.01)) numbers += "<!-- row -->";
        numbers += ones ? "1" : Number(v.kind);
      }
      if (r_.Chance(0.2)) numbers += " ";
      if (r_.Chance(0.05)) numbers = "<![CDATA[" + numbers + "]]>";
      parts.push_back(Tagged("\t", "TABLE", numbers));
      if (r_.Slip(0.02)) parts.push_back(Tagged("\t", "TABLE", numbers));
    }
    if (r_.Chance(0.05)) parts.push_back(Tagged("\t", "PROPERTY", Escaped(r_.Identifier()) + " = 1"));
    // FOR, GIVEN and TABLE in any order (the GIVENs keep theirs).
    if (r_.Chance(0.3)) ShuffleAllBut(parts, "<GIVEN>");
    const char* element = r_.Chance(0.1) ? "PROBABILITY" : "DEFINITION";
    std::string out = std::string("<") + element + ">\n";
    for (const std::string& part : parts) out += part;
    return out + "</" + element + ">\n";
  }

  GrammarRandom r_;
  std::string out_;
  std::vector<Variable> variables_;
};

}  // namespace

std::string XmlbifGrammarFile(uint64_t seed) { return XmlbifWalk(seed).File(); }

}  // namespace tarsk_test
