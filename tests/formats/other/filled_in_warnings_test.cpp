// Files that leave a node's states or table out, Ergo files that end at a
// section's end, and repeated state names or names that are no identifiers
// read as before; but the reader says what it filled in or renamed, in a warning that names the node and the
// line, so that a deleted statement does not pass unseen. A count of states
// beyond what a count alone may give is damage, and so is a node whose parents
// would make a table the file cannot give.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace filled_in_warnings_test {

namespace {

using tarsk_test::LogEntries;
using tarsk_test::LogText;
using Entries = std::vector<std::string>;
using Strings = std::vector<std::string>;

Strings OutcomesOf(const VRK_network& net, const char* id) {
  Strings out;
  const VRK_idArray* ids = net.GetNode(net.FindNode(id))->GetDefinition()->GetOutcomeIds();
  for (int i = 0; ids != nullptr && i < ids->GetSize(); i++) out.push_back((*ids)[i]);
  return out;
}

struct Case {
  const char* file;
  std::string text;
  Entries log;  // every message, in order
  const char* node;
  Strings outcomes;  // of that node, as read
};

TEST(FilledInWarnings, ReadsSayWhatTheyFilledInOrRenamed) {
  const std::vector<Case> cases = {
      // Hugin: no states, no data, a state name given twice.
      {"no_states.net", "net { }\nnode A { label = \"A\"; }\npotential (A) { data = (0.2 0.8); }\n",
       {"-100|(line 2) : WARNING: Node (\"A\") has no states; it keeps the states it was made with (State0, State1)"},
       "A",
       {"State0", "State1"}},
      {"no_data.net", "net { }\nnode A { states = (\"lo\" \"hi\"); }\npotential (A) { }\n",
       {"-100|(line 3) : WARNING: The potential of node (\"A\") has no data; its table is uniform"},
       "A",
       {"lo", "hi"}},
      {"twice.net", "net { }\nnode A { states = (\"a\" \"b\" \"a\"); }\npotential (A) { data = (0.2 0.3 0.5); }\n",
       {"-100|(line 2) : WARNING: Node (\"A\") lists a state name twice (or names that become one identifier); "
        "'a' becomes 'x2'"},
       "A",
       {"a", "b", "x2"}},
      // Netica: no states and no table, a state name given twice.
      {"no_states.dne", "bnet N {\nnode A { kind = NATURE; discrete = TRUE; parents = (); };\n};\n",
       {"-100|(line 2) : WARNING: Node [A] has no states; it keeps the states it was made with (State0, State1)",
        "-100|(line 2) : WARNING: Node [A] has no table; its table is uniform"},
       "A",
       {"State0", "State1"}},
      {"twice.dne",
       "bnet N {\nnode A { kind = NATURE; discrete = TRUE; states = (a, a_b, a); parents = ();\n"
       "probs = (0.2, 0.3, 0.5); };\n};\n",
       {"-100|(line 2) : WARNING: Node [A] lists a state name twice (or names that become one identifier); "
        "'a' becomes 'x2'"},
       "A",
       {"a", "a_b", "x2"}},
      // Native text format: a node of a kind whose outcomes the file names,
      // without NAMESTATES (NAMECHOICES for a decision).
      {"no_states.vrk", "net N {\n node A { TYPE = CPT;\n DEFINITION = { PROBABILITIES = (0.2, 0.8); }; };\n};\n",
       {"-100|(line 3) : WARNING: Node 'A' has no states; it keeps the states it was made with (State0, State1)"},
       "A",
       {"State0", "State1"}},
      {"no_choices.vrk", "net N {\n node D { TYPE = LIST; };\n};\n",
       {"-100|(line 2) : WARNING: Node 'D' has no states; it keeps the states it was made with (State0, State1)"},
       "D",
       {"State0", "State1"}},
      // MSBN: a node block without a type, whose probability object
      // follows; KI: a node without a type.
      {"no_type.dsc", "belief network \"n\"\nnode A {\n name : \"A\";\n}\nprobability ( A ) {\n 0.4, 0.6;\n}\n",
       {"-100|(line 2) : WARNING: Node (\"A\") has no states; it keeps the states it was made with (State0, State1)"},
       "A",
       {"State0", "State1"}},
      {"no_type.dxp",
       "diagnostic network \"n\"\nkb { }\nnodes {\n standard A { NAME : \"a\"; }\n}\nnetwork {\n"
       " standard A parent ( ) { PROB : { ( ) ; 0.5, 0.5 ; } }\n}\n",
       {"-100|(line 4) : WARNING: Node (\"A\") has no states; it keeps the states it was made with (State0, State1)"},
       "A",
       {"State0", "State1"}},
      // MSBN: a state name given twice.
      {"twice.dsc",
       "belief network \"n\"\nnode A {\n type : discrete [ 3 ] = { \"a\", \"b\", \"a\" };\n}\n"
       "probability ( A ) {\n 0.2, 0.3, 0.5;\n}\n",
       {"-100|(line 3) : WARNING: Node (\"A\") lists a state name twice (or names that become one identifier); "
        "'a' becomes 'x2'"},
       "A",
       {"a", "b", "x2"}},
      // State names that are no identifiers are made into identifiers,
      // which is said as a repeated name is.
      {"invalid.dsc",
       "belief network \"n\"\nnode A {\n type : discrete[2] = {\"1 bad\", \"y\"};\n}\n"
       "probability ( A ) {\n 0.2, 0.8;\n}\n",
       {"-100|(line 3) : WARNING: Node (\"A\") has state names that are no identifiers; '1 bad' becomes 'x1_bad'"},
       "A",
       {"x1_bad", "y"}},
      {"invalid_and_twice.dsc",
       "belief network \"n\"\nnode A {\n type : discrete[3] = {\"a b\", \"y\", \"a_b\"};\n}\n"
       "probability ( A ) {\n 0.2, 0.3, 0.5;\n}\n",
       // The name the file gives keeps it; the one made into it takes another.
       {"-100|(line 3) : WARNING: Node (\"A\") lists a state name twice (or names that become one identifier); "
        "'a b' becomes 'x2'"},
       "A",
       {"x2", "y", "a_b"}},
      // A name beyond ASCII is judged as one of ASCII is.
      {"invalid_beyond_ascii.dsc",
       "belief network \"n\"\nnode A {\n type : discrete[3] = {\"\xC3\xA9 1\", \"\xC3\xA9_1\", \"1\xC3\xA9\"};\n}\n"
       "probability ( A ) {\n 0.2, 0.3, 0.5;\n}\n",
       {"-100|(line 3) : WARNING: Node (\"A\") has state names that are no identifiers; '1\xC3\xA9' becomes "
        "'x1\xC3\xA9'; and it lists a state name twice (or names that become one identifier); '\xC3\xA9 1' becomes "
        "'x2'"},
       "A",
       {"x2", "\xC3\xA9_1", "x1\xC3\xA9"}},
      {"invalid.net", "net { }\nnode A { states = (\"0\" \"1 2\"); }\npotential (A) { data = (0.2 0.8); }\n",
       {"-100|(line 2) : WARNING: Node (\"A\") has state names that are no identifiers; '0' becomes 'x0', '1 2' "
        "becomes 'x1_2'"},
       "A",
       {"x0", "x1_2"}},
      {"invalid.dne",
       "bnet N {\nnode A { kind = NATURE; discrete = TRUE; states = (0, 1.5, b); parents = ();\n"
       "probs = (0.2, 0.3, 0.5); };\n};\n",
       {"-100|(line 2) : WARNING: Node [A] has state names that are no identifiers; '0' becomes 'x0', '1.5' becomes "
        "'x1_5'"},
       "A",
       {"x0", "x1_5", "b"}},
      {"invalid.bif",
       "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\">\n<NETWORK>\n<NAME>n</NAME>\n<VARIABLE TYPE=\"nature\">\n"
       "<NAME>A</NAME>\n<OUTCOME>1</OUTCOME><OUTCOME>2</OUTCOME><OUTCOME>-a</OUTCOME><OUTCOME>a</OUTCOME>"
       "<OUTCOME>a</OUTCOME>\n</VARIABLE>\n"
       "<DEFINITION>\n<FOR>A</FOR>\n<TABLE>0.1 0.2 0.3 0.2 0.2</TABLE>\n</DEFINITION>\n</NETWORK>\n</BIF>\n",
       {"-100|(line 8) : WARNING: Node 'A' has state names that are no identifiers; '1' becomes 'x1', '2' becomes "
        "'x2', '-a' becomes 'x_a'; and it lists a state name twice (or names that become one identifier); 'a' "
        "becomes 'x3'"},
       "A",
       {"x1", "x2", "x_a", "a", "x3"}},
      {"invalid_labels.erg",
       "1\n2\n0\n/* Probabilities */\n2 0.5 0.5\n/* Names */\nRain\n/* Labels */\n1a yes\n/* Centers */\n10 20\n",
       {"-100|(line 9) : WARNING: Node (\"Rain\") has state names that are no identifiers; '1a' becomes 'x1a'"},
       "Rain",
       {"x1a", "yes"}},
      // Netica: titles that do not match the states in number.
      {"titles.dne",
       "bnet N {\nnode A { kind = NATURE; discrete = TRUE; states = (a, b, c); statetitles = (\"x\", \"y\");\n"
       "parents = (); probs = (0.2, 0.3, 0.5); };\n};\n",
       {"-100|(line 2) : WARNING: Node [A] gives 2 state titles for 3 states; the titles are not kept"},
       "A",
       {"a", "b", "c"}},
      // XMLBIF: a state name given twice.
      {"twice.bif",
       "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\">\n<NETWORK>\n<NAME>n</NAME>\n<VARIABLE TYPE=\"nature\">\n"
       "<NAME>A</NAME>\n<OUTCOME>x</OUTCOME>\n<OUTCOME>x</OUTCOME>\n</VARIABLE>\n"
       "<DEFINITION>\n<FOR>A</FOR>\n<TABLE>0.4 0.6</TABLE>\n</DEFINITION>\n</NETWORK>\n</BIF>\n",
       {"-100|(line 9) : WARNING: Node 'A' lists a state name twice (or names that become one identifier); "
        "'x' becomes 'x2'"},
       "A",
       {"x", "x2"}},
      // Ergo: cut after the Probabilities section, and after the Names.
      {"cut.erg", "2\n2 2\n0\n1 1\n/* Probabilities */\n2 0.5 0.5\n4 0.9 0.1 0.2 0.8\n",
       {"-100|(line 7) : WARNING: The file has no Names section; its nodes Node0 to Node1 keep the identifiers they "
        "were made with",
        "-100|(line 7) : WARNING: The file has no Labels section; the states of its nodes Node0 to Node1 keep the "
        "identifiers they were made with (State0, State1, ...)",
        "-100|(line 7) : WARNING: The file has no Centers section (a file cut short has none); the places of its "
        "nodes Node0 to Node1 stay as they were made"},
       "Node1",
       {"State0", "State1"}},
      {"cut_after_names.erg", "1\n2\n0\n/* Probabilities */\n2 0.5 0.5\n/* Names */\nRain\n",
       {"-100|(line 7) : WARNING: The file has no Labels section; the states of its node Rain keep the identifiers "
        "they were made with (State0, State1, ...)",
        "-100|(line 7) : WARNING: The file has no Centers section (a file cut short has none); the places of its "
        "node Rain stay as they were made"},
       "Rain",
       {"State0", "State1"}},
      {"labels_twice.erg",
       "1\n2\n0\n/* Probabilities */\n2 0.5 0.5\n/* Names */\nRain\n/* Labels */\nyes yes\n/* Centers */\n10 20\n",
       {"-100|(line 9) : WARNING: Node (\"Rain\") lists a state name twice (or names that become one identifier); "
        "'yes' becomes 'x2'"},
       "Rain",
       {"yes", "x2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    VRK_network net;
    const std::string path = WriteTempFile(c.file, c.text);
    const int status = net.ReadFile(path.c_str());
    std::remove(path.c_str());
    ASSERT_EQ(status, 0) << LogText(net);
    EXPECT_EQ(LogEntries(*net.GetLogger()), c.log);
    if (!c.outcomes.empty()) {
      EXPECT_EQ(OutcomesOf(net, c.node), c.outcomes);
    }
  }
}

// Netica's numstates gives a node its states by count alone, up to a
// thousand: a larger (or negative) count is damage, which fails the read
// naming node and line, where it used to give the node two states.
TEST(FilledInWarnings, ANeticaCountOfStatesBeyondTheCapFailsTheRead) {
  for (int count : {2, 1000, 1001, 5000, -3}) {
    SCOPED_TRACE(count);
    std::string probs = "1";
    for (int i = 1; i < count; i++) probs += ", 0";
    const std::string text = "bnet N {\nnode A { kind = NATURE; discrete = TRUE; numstates = " +
                             std::to_string(count) + "; parents = ();\nprobs = (" + probs + "); };\n};\n";
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
    const std::string before = tarsk_test::WriteXvrk(net);
    const int status = net.ReadFile(WriteTempFile("count.dne", text).c_str());
    if (count >= 2 && count <= 1000) {
      ASSERT_EQ(status, 0) << LogText(net);
      EXPECT_EQ(net.GetNode(net.FindNode("A"))->GetDefinition()->GetNumberOfOutcomes(), count);
      EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{});
    } else {
      EXPECT_EQ(status, -127);
      EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
      // First the count, last the verdict; between them the table that
      // does not fit the two states the node was left with.
      Entries log = LogEntries(*net.GetLogger());
      ASSERT_GE(log.size(), 2u) << LogText(net);
      EXPECT_EQ(log.front(), "-2|(line 2) : ERROR: '" + std::to_string(count) +
                                 "' : Invalid number of states of node [A]: a count alone gives from 1 to 1000 states");
      EXPECT_EQ(log.back(), "-127|(line 2) : ERROR: Node 'A' could not be read whole; the file is damaged");
    }
  }
}

// A count beside a list of states: the list gives the states, however many
// (titles alone give them too, and stand behind a count they agree with,
// past the thousand a count alone may give); a count that contradicts the
// states or levels is damage, which fails the read naming the node and the
// count's line and leaves the network as it was. Titles are labels: beside
// a count they do not match, the count gives the states and the titles are
// not kept, with a warning, as beside a list of states they do not match.
TEST(FilledInWarnings, ANeticaCountMustAgreeWithTheListBesideIt) {
  const auto numbers = [](int count) {
    std::string out = "1";
    for (int i = 1; i < count; i++) out += ", 0";
    return out;
  };
  const auto titles = [](int count) {
    std::string out;
    for (int i = 0; i < count; i++) out += (i ? ", \"t" : "\"t") + std::to_string(i) + "\"";
    return out;
  };
  struct CountCase {
    const char* what;
    std::string statements;  // of node A, from line 3 on
    int outcomes;            // read, or 0 for a refusal
    std::string error;       // the first message of a refusal, or the warning of a read
  };
  const std::vector<CountCase> cases = {
      {"1200 titles", "numstates = 1200;\nstatetitles = (" + titles(1200) + ");\nprobs = (" + numbers(1200) + ");",
       1200, ""},
      {"titles, no count", "statetitles = (" + titles(3) + ");\nprobs = (" + numbers(3) + ");", 3, ""},
      {"count agrees", "numstates = 2;\nstates = (a, b);\nprobs = (1, 0);", 2, ""},
      {"count and discrete levels agree", "numstates = 3;\nlevels = (1, 2, 5);\nprobs = (" + numbers(3) + ");", 3,
       ""},
      {"count over names", "numstates = 3;\nstates = (a, b);\nprobs = (0.4, 0.6);", 0,
       "-2|(line 3) : ERROR: 'numstates = 3' : Node [A] lists 2 states, which the count contradicts"},
      {"count under names", "states = (a, b, c);\nnumstates = 2;\nprobs = (" + numbers(3) + ");", 0,
       "-2|(line 4) : ERROR: 'numstates = 2' : Node [A] lists 3 states, which the count contradicts"},
      {"count over titles", "numstates = 3;\nstatetitles = (" + titles(2) + ");\nprobs = (" + numbers(3) + ");", 3,
       "-100|(line 2) : WARNING: Node [A] gives 2 state titles for 3 states; the titles are not kept"},
      {"count under titles", "numstates = 2;\nstatetitles = (" + titles(3) + ");\nprobs = (" + numbers(2) + ");", 2,
       "-100|(line 2) : WARNING: Node [A] gives 3 state titles for 2 states; the titles are not kept"},
      // Beside titles it does not match, a count past the thousand stands
      // alone.
      {"count beyond titles", "numstates = 1201;\nstatetitles = (" + titles(1200) + ");\nprobs = (" +
                                  numbers(1200) + ");",
       0, "-2|(line 2) : ERROR: '1201' : Invalid number of states of node [A]: a count alone gives from 1 to 1000 states"},
      {"count against levels", "numstates = 2;\nlevels = (1, 2, 5);\nprobs = (" + numbers(3) + ");", 0,
       "-2|(line 3) : ERROR: 'numstates = 2' : Node [A] has levels for 3 states, which the count contradicts"},
      {"negative count beside names", "numstates = -2;\nstates = (a, b);\nprobs = (0.4, 0.6);", 0,
       "-2|(line 3) : ERROR: 'numstates = -2' : Node [A] lists 2 states, which the count contradicts"},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text =
        "bnet N {\nnode A { kind = NATURE; discrete = TRUE; parents = ();\n" + c.statements + "\n};\n};\n";
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
    const std::string before = tarsk_test::WriteXvrk(net);
    const int status = net.ReadFile(WriteTempFile("count_and_list.dne", text).c_str());
    if (c.outcomes > 0) {
      ASSERT_EQ(status, 0) << LogText(net);
      EXPECT_EQ(LogEntries(*net.GetLogger()), c.error.empty() ? Entries{} : Entries{c.error});
      VRK_nodeDef* def = net.GetNode(net.FindNode("A"))->GetDefinition();
      ASSERT_EQ(def->GetNumberOfOutcomes(), c.outcomes);
      EXPECT_EQ((*def->GetExpandedDefinition())[0], 1.0);
      continue;
    }
    EXPECT_EQ(status, -127);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
    Entries log = LogEntries(*net.GetLogger());
    ASSERT_GE(log.size(), 2u) << LogText(net);
    EXPECT_EQ(log.front(), c.error);
    // The verdict names the count's line too.
    const std::string line = c.error.substr(c.error.find("(line"), c.error.find(')') + 1 - c.error.find("(line"));
    EXPECT_EQ(log.back(), "-127|" + line + " : ERROR: Node 'A' could not be read whole; the file is damaged");
  }
}

// The titles of a thousand-odd states come back as their labels.
TEST(FilledInWarnings, NeticaStateTitlesGiveTheStatesTheirLabels) {
  std::string titles, probs = "1";
  for (int i = 0; i < 1200; i++) titles += (i ? ", \"t" : "\"t") + std::to_string(i) + "\"";
  for (int i = 1; i < 1200; i++) probs += ", 0";
  const std::string text = "bnet N {\nnode A { kind = NATURE; discrete = TRUE; parents = ();\nnumstates = 1200;\n"
                           "statetitles = (" + titles + ");\nprobs = (" + probs + ");\n};\n};\n";
  VRK_network net;
  ASSERT_EQ(net.ReadFile(WriteTempFile("titles.dne", text).c_str()), 0) << LogText(net);
  const auto* def = dynamic_cast<const VRK_discDef*>(net.GetNode(net.FindNode("A"))->GetDefinition());
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->GetNumberOfOutcomes(), 1200);
  EXPECT_STREQ(def->GetOutcomeLabel(0), "t0");
  EXPECT_STREQ(def->GetOutcomeLabel(1199), "t1199");
}

// Thousands of states of one name (what a damaged list, or a tool that
// leaves its states unnamed, gives): every reader whose states are texts
// keeps the first and renames the k-th xk, in one warning.
TEST(FilledInWarnings, ThousandsOfOneStateNameAreRenamedInOrder) {
  const int n = 3000;
  std::string hugin, xmlbif, msbn, table;
  for (int k = 0; k < n; k++) {
    hugin += " \"s\"";
    xmlbif += "<OUTCOME>s</OUTCOME>";
    msbn += std::string(k == 0 ? "" : ", ") + "\"s\"";
    table += k == 0 ? "1" : " 0";
  }
  std::string commas = table;
  for (size_t at = 0; (at = commas.find(' ', at)) != std::string::npos; at += 2) commas.replace(at, 1, ", ");
  const struct {
    const char* file;
    std::string text;
  } files[] = {
      {"many.net", "net { }\nnode A { states = (" + hugin + "); }\npotential (A) { data = (" + table + "); }\n"},
      {"many.bif", "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\">\n<NETWORK>\n<NAME>n</NAME>\n"
                   "<VARIABLE TYPE=\"nature\">\n<NAME>A</NAME>\n" + xmlbif + "\n</VARIABLE>\n"
                   "<DEFINITION>\n<FOR>A</FOR>\n<TABLE>" + table + "</TABLE>\n</DEFINITION>\n</NETWORK>\n</BIF>\n"},
      {"many.dsc", "belief network \"n\"\nnode A {\n type : discrete [ " + std::to_string(n) + " ] = { " + msbn +
                   " };\n}\nprobability ( A ) {\n " + commas + ";\n}\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    VRK_network net;
    ASSERT_EQ(net.ReadFile(WriteTempFile(f.file, f.text).c_str()), 0) << LogText(net);
    const Strings outcomes = OutcomesOf(net, "A");
    ASSERT_EQ(outcomes.size(), static_cast<size_t>(n));
    EXPECT_EQ(outcomes[0], "s");
    for (int k = 2; k <= n; k++) ASSERT_EQ(outcomes[static_cast<size_t>(k - 1)], "x" + std::to_string(k));
    const Entries log = LogEntries(*net.GetLogger());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("lists a state name twice (or names that become one identifier); 's' becomes 'x2', "
                          "'s' becomes 'x3'"),
              std::string::npos);
  }
}

}  // namespace

}  // namespace filled_in_warnings_test
