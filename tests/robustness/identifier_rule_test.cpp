// One identifier rule on every road by which an identifier enters: node,
// network, submodel, outcome and property identifiers are refused at the
// setter when they hold a character beyond ASCII that is no letter (so that
// no writer meets one it cannot write), and every identifier the setters
// take is written by every writer: the XML formats give it back byte for
// byte, the text formats, which take only ASCII in identifiers, refuse the
// network naming it. Readers and learners that make identifiers out of
// other texts repair them by the same rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/disc_def.h"
#include "equations/expression_parser.h"
#include "foundation/identifiers.h"
#include "foundation/user_properties.h"
#include "learning/data/learned_ids.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/identifier_cases.h"
#include "support/network_builder.h"
#include "support/seed_count.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace identifier_rule_test {

namespace {

using tarsk_test::CodePointCase;

VRK_discDef* Disc(VRK_network& net, int h) { return dynamic_cast<VRK_discDef*>(net.GetNode(h)->GetDefinition()); }

// A network whose every kind of identifier holds the text: the network, a
// submodel, the node "n" + text with the outcomes text and "ok", its parent
// "p", and a property of the node.
struct Everywhere {
  VRK_network net;
  int p = -1, n = -1, sub = -1;
};

void Build(Everywhere& e, const std::string& text) {
  VRK_network& net = e.net;
  e.p = tarsk_test::AddCpt(net, "p", 2);
  e.n = tarsk_test::AddCpt(net, "n", 2, {e.p});
  ASSERT_EQ(net.Header().SetId(("net" + text).c_str()), 0);
  ASSERT_EQ(net.GetNode(e.n)->Header().SetId(("n" + text).c_str()), 0);
  ASSERT_EQ(Disc(net, e.n)->RenameOutcome(0, text.c_str()), 0);
  ASSERT_EQ(Disc(net, e.n)->RenameOutcome(1, "ok"), 0);
  e.sub = net.GetSubmodelSet()->CreateSubmodel(VRK_submodelSet::kMain, ("sub" + text).c_str());
  ASSERT_GE(e.sub, 0);
  ASSERT_EQ(net.GetNode(e.n)->Header().GetUserProperties().AddProperty(("q" + text).c_str(), "v"), 0);
}

}  // namespace

// Every setter of an identifier takes the letters of the table and refuses
// the rest, alone, first and after a letter, and a refusal changes nothing.
// A mark, digit or joining punctuation is taken after a letter only.
TEST(IdentifierRule, EverySetterTakesLettersAndRefusesTheRest) {
  for (const CodePointCase& c : tarsk_test::IdentifierCodePoints()) {
    const std::string ch = tarsk_test::Utf8(c.codePoint);
    for (const std::string& text : {ch, ch + "1", "a" + ch, "a" + ch + "b"}) {
      SCOPED_TRACE(tarsk_test::CodePointName(c.codePoint) + " in '" + text + "'");
      // Whether the text is an identifier, and whether it is one behind a
      // letter (as "x" + text).
      const bool letter = c.kind == nullptr && !(c.laterOnly && text.compare(0, ch.size(), ch) == 0);
      const bool behindLetter = c.kind == nullptr;
      VRK_network net;
      int h = tarsk_test::AddCpt(net, "n", 2);
      EXPECT_EQ(net.GetNode(h)->Header().SetId(text.c_str()), letter ? 0 : -30);
      EXPECT_EQ(net.GetNode(h)->GetId(), letter ? text : std::string("n"));
      EXPECT_EQ(net.FindNode(text.c_str()), letter ? h : -2);

      EXPECT_EQ(net.Header().SetId(text.c_str()), letter ? 0 : -30);
      EXPECT_EQ(std::string(net.Header().GetId()) == text, letter);

      // A node added with an identifier the rule refuses gets one of its own.
      int added = net.AddNode(18, ("x" + text).c_str());
      ASSERT_GE(added, 0);
      EXPECT_EQ(net.GetNode(added)->GetId() == "x" + text, behindLetter);
      EXPECT_TRUE(VRK_isValidId(net.GetNode(added)->GetId()));

      VRK_submodelSet& submodels = *net.GetSubmodelSet();
      int sub = submodels.CreateSubmodel(VRK_submodelSet::kMain, ("s" + text).c_str());
      EXPECT_EQ(sub >= 0, behindLetter);
      int named = submodels.CreateSubmodel(VRK_submodelSet::kMain, "named");
      ASSERT_GE(named, 0);
      EXPECT_EQ(submodels.GetSubmodel(named)->header.SetId(("t" + text).c_str()), behindLetter ? 0 : -30);
      EXPECT_EQ(submodels.GetSubmodel(named)->header.GetId() == "t" + text, behindLetter);

      VRK_discDef* def = Disc(net, h);
      EXPECT_EQ(def->RenameOutcome(0, text.c_str()), letter ? 0 : -2);
      // An outcome added with an identifier the rule refuses gets one of its own.
      EXPECT_EQ(def->AddOutcome(("o" + text).c_str()), 0);
      const std::vector<std::string> outcomes = tarsk_test::OutcomeIdsOf(net, h);
      ASSERT_EQ(outcomes.size(), 3u);
      EXPECT_EQ(outcomes[0] == text, letter);
      EXPECT_EQ(outcomes[2] == "o" + text, behindLetter);
      EXPECT_TRUE(VRK_isValidId(outcomes[2].c_str()));

      EXPECT_EQ(net.GetUserProperties().AddProperty(text.c_str(), "v") == 0, letter);
      EXPECT_EQ(net.GetUserProperties().GetNumberOfProperties(), letter ? 1 : 0);

      // A learner makes node identifiers of column names by the same rule.
      const std::vector<std::string> learned = VRK_learnedIds({text, "a"});
      EXPECT_EQ(learned[0] == text, letter);
      EXPECT_TRUE(VRK_isValidId(learned[0].c_str())) << learned[0];
    }
  }
}

// Every identifier the setters take, in every place an identifier stands,
// through every writer: the XML formats read it back as it was, the text
// formats refuse the network and name the identifier. (Before, a node named
// U+FFFE was taken and every XML write then refused the network.)
TEST(IdentifierRule, EveryWriterWritesWhatTheSettersTake) {
  struct Writer {
    const char* extension;
    int refusal;  // 0: it writes and reads back
  };
  const Writer writers[] = {{"xvrk", 0}, {"qvrk", 0}, {"bif", 0}, {"vrk", -30},
                            {"dne", -2}, {"net", -2},  {"dsc", -2}, {"erg", -2}};
  for (const CodePointCase& c : tarsk_test::IdentifierCodePoints()) {
    if (c.kind != nullptr) continue;
    // A mark, digit or joining punctuation stands behind a letter.
    const std::string ch = (c.laterOnly ? "o" : "") + tarsk_test::Utf8(c.codePoint);
    Everywhere built;
    Build(built, ch);
    if (HasFatalFailure()) return;
    VRK_network& net = built.net;
    for (const Writer& writer : writers) {
      SCOPED_TRACE(tarsk_test::CodePointName(c.codePoint) + " written to ." + writer.extension);
      const std::string path = TempFilePath(std::string("ids.") + writer.extension);
      ASSERT_EQ(net.WriteFile(path.c_str()), writer.refusal) << tarsk_test::LogEntries(*net.GetLogger()).back();
      if (writer.refusal != 0) {
        // The first identifier the format cannot hold is named.
        EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find(ch), std::string::npos);
        continue;
      }
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str()), 0) << tarsk_test::LogEntries(*back.GetLogger()).back();
      int n = back.FindNode(("n" + ch).c_str());
      ASSERT_GE(n, 0);
      EXPECT_EQ(tarsk_test::OutcomeIdsOf(back, n), (std::vector<std::string>{ch, "ok"}));
      EXPECT_EQ(back.GetNode(n)->Parents().GetSize(), 1);
      if (writer.extension[0] == 'b') continue;  // XMLBIF keeps nodes, outcomes and its own name only
      EXPECT_EQ(back.Header().GetId(), "net" + ch);
      EXPECT_GE(back.GetSubmodelSet()->FindSubmodel(("sub" + ch).c_str()), 0);
      EXPECT_EQ(back.GetNode(n)->Header().GetUserProperties().FindProperty(("q" + ch).c_str()), 0);
    }
  }
}

// Random texts of ASCII, characters beyond it (any code point, letters or
// not) and stray bytes: a text the rule takes names a node and comes back
// from a native XML document as it was; one it refuses is refused by the
// setter and changes nothing; every repair gives an identifier, and
// repairing one changes nothing.
TEST(IdentifierRule, RandomTextsKeepTheRuleThroughSettersRepairsAndDocuments) {
  for (int seed : tarsk_test::Seeds(10)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    VRK_network net;
    std::vector<std::pair<int, std::string>> named;
    for (int k = 0; k < 60; k++) {
      std::string text;
      for (int pieces = 1 + pick(6); pieces > 0; pieces--) {
        switch (pick(6)) {
          case 0: text += static_cast<char>('a' + pick(26)); break;
          case 1: text += "_09 -."[pick(6)]; break;
          case 2: text += static_cast<char>(0x80 + pick(0x80)); break;  // a byte beyond ASCII alone
          case 3: text += tarsk_test::Utf8(0x80 + static_cast<uint32_t>(pick(0x800 - 0x80))); break;
          case 4: text += tarsk_test::Utf8(0x800 + static_cast<uint32_t>(pick(0x10000 - 0x800))); break;
          default: text += tarsk_test::Utf8(0x10000 + static_cast<uint32_t>(pick(0x110000 - 0x10000))); break;
        }
      }
      SCOPED_TRACE("seed " + std::to_string(seed) + ": '" + text + "'");
      const bool valid = VRK_isValidId(text.c_str());
      std::string repaired = text, inPlace = text;
      VRK_makeValidId(repaired, 'x');
      ASSERT_TRUE(VRK_isValidId(repaired.c_str())) << repaired;
      ASSERT_TRUE(VRK_repairIdString(inPlace));
      ASSERT_TRUE(VRK_isValidId(inPlace.c_str())) << inPlace;
      ASSERT_EQ(inPlace.size(), text.size());
      ASSERT_EQ(repaired == text, valid);
      std::string again = repaired;
      VRK_makeValidId(again, 'x');
      ASSERT_EQ(again, repaired);

      const std::string id = "n" + std::to_string(k) + "_" + text;
      int h = tarsk_test::AddCpt(net, ("k" + std::to_string(k)).c_str(), 2);
      const bool takes = VRK_isValidId(id.c_str());
      ASSERT_EQ(net.GetNode(h)->Header().SetId(id.c_str()), takes ? 0 : -30);
      if (takes) named.emplace_back(h, id);
    }
    std::string text;
    ASSERT_EQ(net.WriteString(text, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
    VRK_network back;
    ASSERT_EQ(tarsk_test::ReadXvrk(back, text), 0) << tarsk_test::LogEntries(*back.GetLogger()).back();
    EXPECT_EQ(back.GetNumberOfNodes(), 60);
    for (const auto& node : named) EXPECT_GE(back.FindNode(node.second.c_str()), 0) << node.second;
  }
}

// A native XML document written before identifiers took in only letters
// beyond ASCII still reads: a node whose identifier the rule refuses now is
// read as another, with a warning that names both and the line, and the
// elements that name it by its old identifier still find it.
TEST(IdentifierRule, AnOldDocumentWithAnIdentifierTheRuleRefusesStillReads) {
  const std::string old = "a" + tarsk_test::Utf8(0xA0) + "b";
  const std::string document = tarsk_test::NodesDocument(
      "<cpt id=\"" + old + "\"><state id=\"x\"/><state id=\"y\"/><probabilities>0.3 0.7</probabilities></cpt>\n"
      "<cpt id=\"c\"><state id=\"x\"/><state id=\"y\"/><parents>" + old +
          "</parents><probabilities>1 0 0 1</probabilities></cpt>\n",
      "<cases><case name=\"k\"><evidence node=\"" + old + "\" state=\"y\"/></case></cases>\n");
  VRK_network net;
  ASSERT_EQ(tarsk_test::ReadXvrk(net, document), 0) << tarsk_test::LogEntries(*net.GetLogger()).back();
  ASSERT_EQ(net.GetNumberOfNodes(), 2);
  int c = net.FindNode("c");
  ASSERT_GE(c, 0);
  ASSERT_EQ(net.GetNode(c)->Parents().GetSize(), 1);
  const char* now = net.GetNode(net.GetNode(c)->Parents()[0])->GetId();
  EXPECT_TRUE(VRK_isValidId(now));
  EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()),
            (std::vector<std::string>{"-100|Warning: node '" + old + "' is read as '" + now + "': its identifier '" + old +
                                      "' is invalid - it should start with a letter and contain only letters, digits "
                                      "and underscores; U+00A0, a space or separator, is no letter at 3, 0"}));

  // A digit of another script took the first place before identifiers began
  // with a letter that Unicode lets begin one: such a document reads too.
  const std::string digit = tarsk_test::Utf8(0x663) + "x";
  VRK_network second;
  ASSERT_EQ(tarsk_test::ReadXvrk(second, tarsk_test::NodesDocument("<cpt id=\"" + digit +
                                                                   "\"><state id=\"x\"/><state id=\"y\"/>"
                                                                   "<probabilities>0.3 0.7</probabilities></cpt>\n")),
            0);
  ASSERT_EQ(second.GetNumberOfNodes(), 1);
  const std::string repaired = second.GetNode(second.GetFirstNode())->GetId();
  EXPECT_TRUE(VRK_isValidId(repaired.c_str()));
  EXPECT_EQ(tarsk_test::LogEntries(*second.GetLogger()),
            (std::vector<std::string>{"-100|Warning: node '" + digit + "' is read as '" + repaired +
                                      "': its identifier '" + digit +
                                      "' is invalid - it should start with a letter and contain only letters, digits "
                                      "and underscores; U+0663, a mark, digit or joining punctuation, cannot begin an "
                                      "identifier at 3, 0"}));
}

// An expression names nodes and functions by their identifiers: a name
// that holds a character beyond ASCII that is no letter is refused, naming
// it, where before the whole run of bytes was taken as one unknown name.
TEST(IdentifierRule, AnExpressionRefusesANameThatIsNoIdentifier) {
  for (const std::string& text : {"x" + tarsk_test::Utf8(0xA0) + "+ 1", "x" + tarsk_test::Utf8(0xB2)}) {
    SCOPED_TRACE(text);
    std::string error;
    int position = -1;
    VRK_expressionParser parser;
    VRK_expression* expression = parser.Parse(text, &error, &position, nullptr, nullptr);
    EXPECT_EQ(expression, nullptr);
    EXPECT_EQ(error.rfind("Invalid identifier '", 0), 0u) << error;
    EXPECT_NE(error.find(" is no letter"), std::string::npos) << error;
    EXPECT_EQ(position, 0);
  }
}

}  // namespace identifier_rule_test
