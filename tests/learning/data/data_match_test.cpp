// Matching data-set columns to nodes, the recoding of named columns, nodes
// built from variables and data sets built from saved cases.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "learning/data/data_file.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "network/case.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace data_match_test {

namespace {

using tarsk_test::AddWithOutcomes;

std::vector<std::string> Outcomes(const VRK_network& net, int h) {
  std::vector<std::string> out;
  const VRK_idArray* ids = net.GetNode(h)->GetDefinition()->GetOutcomeIds();
  for (int i = 0; i < ids->GetSize(); i++) out.push_back((*ids)[i]);
  return out;
}

TEST(DataMatch, RecodesEveryRecordToTheNodeOrder) {
  VRK_network net;
  int x = AddWithOutcomes(net, 18, "X", {"low", "medium", "high"}, {});
  AddWithOutcomes(net, 18, "Y", {}, {});
  VRK_dataset data;
  data.AddIntVariable("Z");
  data.AddIntVariable("X");
  data.SetNumberOfRecords(4);
  data.SetStateNames(1, {"high", "low"});
  int cells[] = {0, 1, -1, 0};
  for (int r = 0; r < 4; r++) data.SetInt(1, r, cells[r]);
  // Records outside the subset are recoded too.
  data.SetRecordSubset({0, 1});
  std::vector<VRK_dataMatch> matches;
  std::string error;
  ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].node, x);
  EXPECT_EQ(matches[0].column, 1);
  EXPECT_EQ(matches[0].slice, 0);
  EXPECT_EQ(data.IntColumn(1), (std::vector<int>{2, 0, -1, 2}));
  EXPECT_EQ(data.GetStateNames(1), (std::vector<std::string>{"low", "medium", "high"}));
  // A second run changes nothing.
  std::vector<VRK_dataMatch> again;
  ASSERT_EQ(data.MatchNetwork(net, again, error), 0);
  EXPECT_EQ(data.IntColumn(1), (std::vector<int>{2, 0, -1, 2}));
}

// {node, slice, column} of every match, in list order.
std::vector<std::vector<int>> Triples(const std::vector<VRK_dataMatch>& matches) {
  std::vector<std::vector<int>> out;
  for (const VRK_dataMatch& m : matches) out.push_back({m.node, m.slice, m.column});
  return out;
}

TEST(DataMatch, SliceColumnsOfPlateNodes) {
  // A plate node X over three slices: "X_<k>" feeds slice k for 1 <= k < 3
  // (the number read as strtol reads it); slice 0 only by the plain name.
  VRK_network net;
  int x = tarsk_test::AddCpt(net, "X", 2);
  ASSERT_EQ(net.SetTemporalType(x, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  std::string error;
  {
    VRK_dataset data;
    for (const char* id : {"X_1", "X", "X_02", "X_0", "X_3", "X_1a", "X_", "X_-1"}) data.AddIntVariable(id);
    std::vector<VRK_dataMatch> matches;
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    // Plain matches first, then the slices of the plate nodes.
    EXPECT_EQ(Triples(matches), (std::vector<std::vector<int>>{{x, 0, 1}, {x, 1, 0}, {x, 2, 2}}));
  }
  {
    // A continuous column is no slice column.
    VRK_dataset data;
    data.AddIntVariable("X");
    data.AddFloatVariable("X_1");
    std::vector<VRK_dataMatch> matches;
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    EXPECT_EQ(Triples(matches), (std::vector<std::vector<int>>{{x, 0, 0}}));
  }
  {
    // A node named X_1 takes the column by its name.
    int other = tarsk_test::AddCpt(net, "X_1", 2);
    VRK_dataset data;
    data.AddIntVariable("X_1");
    data.AddIntVariable("X_2");
    std::vector<VRK_dataMatch> matches;
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    EXPECT_EQ(Triples(matches), (std::vector<std::vector<int>>{{other, 0, 0}, {x, 2, 1}}));
  }
}

TEST(DataMatch, Failures) {
  VRK_network net;
  AddWithOutcomes(net, 18, "X", {"low", "high"}, {});
  int e = net.AddNode(4, "E");
  ASSERT_GE(e, 0);
  struct Case {
    const char* column;
    bool discrete;
    std::vector<std::string> names;
    int status;
    const char* message;
  } cases[] = {
      {"Q", true, {}, -2,
       "No matches found: no column of the data set has the identifier of a node of the network (nor, for a plate "
       "node, its identifier followed by _ and a slice)"},
      {"X", false, {}, -51, "Dataset column 'X' is continous, but matching node is discrete"},
      {"E", true, {"a"}, -51, "Dataset column 'E' is discrete, but matching node is continuous"},
      {"X", true, {"low", "mid"}, -4,
       "Dataset column 'X' contains value 'mid' which doesn't map to any node outcome (record 0 is the first to hold "
       "it); the outcomes of node 'X' are low, high"},
  };
  for (const Case& c : cases) {
    VRK_dataset data;
    if (c.discrete)
      data.AddIntVariable(c.column);
    else
      data.AddFloatVariable(c.column);
    data.SetNumberOfRecords(1);
    if (!c.names.empty()) {
      data.SetStateNames(0, c.names);
      data.SetInt(0, 0, 1);
    }
    std::vector<VRK_dataMatch> matches;
    std::string error;
    EXPECT_EQ(data.MatchNetwork(net, matches, error), c.status) << c.column;
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(matches.size(), c.status == -2 ? 0u : 1u);
    if (!c.names.empty()) {
      EXPECT_EQ(data.GetStateNames(0), c.names);
      EXPECT_EQ(data.Int(0, 0), 1);
    }
  }
}

// A cell's value in a message shows what a reader could not see (a control
// character by number) and no more than a reader can take (a long value cut,
// with its length); a column name alike.
TEST(DataMatch, ValuesInMessagesAreQuotedAsTheyCanBeShown) {
  VRK_network net;
  AddWithOutcomes(net, 18, "X", {"low", "high"}, {});
  struct Case {
    std::string column;
    std::string value;
    std::string shownColumn, shownValue;
  };
  const std::string huge(5000000, 'v');
  const Case cases[] = {
      {"X", "n\x1Bo", "'X'", "'n<U+001B>o'"},
      {"X", "a\tb\x7F", "'X'", "'a<U+0009>b<U+007F>'"},
      {"X", huge, "'X'", "'" + huge.substr(0, 60) + "...' (5000000 characters)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownValue);
    VRK_dataset data;
    data.AddIntVariable(c.column);
    data.SetNumberOfRecords(1);
    data.SetStateNames(0, {"low", c.value});
    data.SetInt(0, 0, 1);
    std::vector<VRK_dataMatch> matches;
    std::string error;
    EXPECT_EQ(data.MatchNetwork(net, matches, error), -4);
    EXPECT_EQ(error, "Dataset column " + c.shownColumn + " contains value " + c.shownValue +
                         " which doesn't map to any node outcome (record 0 is the first to hold it); the outcomes of "
                         "node 'X' are low, high");
    EXPECT_LT(error.size(), 300u);
  }
}

// A value no outcome takes is named with the first record holding it and,
// for a data set read from a file, that record's line: with a header line,
// record r is line r + 2; without one, line r + 1. Removing a record before
// it loses the line; records added after it keep theirs.
TEST(DataMatch, ValueOfNoOutcomeNamesItsRecordAndLine) {
  VRK_network net;
  AddWithOutcomes(net, 18, "Smoker", {"no", "yes"}, {});
  struct Case {
    const char* what;
    const char* text;
    bool header;
    std::function<void(VRK_dataset&)> edit;
    const char* where;
  } cases[] = {
      {"header", "Smoker\nyes\nno\nyes\nno\nmaybe\nno\nmaybe\n", true, nullptr,
       "(record 4, line 6 of its data file, is the first to hold it)"},
      {"no header", "yes\nno\nmaybe\n", false, nullptr, "(record 2, line 3 of its data file, is the first to hold it)"},
      {"a record added after it", "Smoker\nno\nmaybe\n", true, [](VRK_dataset& d) { d.AddEmptyRecord(); },
       "(record 1, line 3 of its data file, is the first to hold it)"},
      {"a record removed before it", "Smoker\nno\nmaybe\n", true, [](VRK_dataset& d) { d.RemoveRecord(0); },
       "(record 0 is the first to hold it)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_datasetParseParams params;
    params.hasHeader = c.header;
    VRK_dataset data;
    std::string error;
    ASSERT_EQ(data.ReadFile(WriteTempFile("smokers.txt", c.text).c_str(), &params, &error), 0) << error;
    if (!c.header) {
      ASSERT_EQ(data.SetVariableId(0, "Smoker"), 0);
    }
    if (c.edit) c.edit(data);
    std::vector<VRK_dataMatch> matches;
    EXPECT_EQ(data.MatchNetwork(net, matches, error), -4);
    EXPECT_EQ(error, std::string("Dataset column 'Smoker' contains value 'maybe' which doesn't map to any node "
                                 "outcome ") +
                         c.where + "; the outcomes of node 'Smoker' are no, yes");
  }
}

// A matching refused at a later column recodes no column: the one before
// it, which would have been recoded, keeps its cells and names.
TEST(DataMatch, RefusedMatchingRecodesNothing) {
  VRK_network net;
  AddWithOutcomes(net, 18, "X", {"low", "high"}, {});
  AddWithOutcomes(net, 18, "Y", {"no", "yes"}, {});
  VRK_dataset data;
  data.AddIntVariable("X");
  data.AddIntVariable("Y");
  data.SetNumberOfRecords(3);
  data.SetStateNames(0, {"high", "low"});
  data.SetStateNames(1, {"no", "maybe"});
  for (int r = 0; r < 3; r++) {
    data.SetInt(0, r, r % 2);
    data.SetInt(1, r, 0);
  }
  std::vector<VRK_dataMatch> matches;
  std::string error;
  EXPECT_EQ(data.MatchNetwork(net, matches, error), -4);
  EXPECT_EQ(error,
            "Dataset column 'Y' contains value 'maybe' which doesn't map to any node outcome (no record holds it); "
            "the outcomes of node 'Y' are no, yes");
  EXPECT_EQ(matches.size(), 2u);
  EXPECT_EQ(data.IntColumn(0), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(data.GetStateNames(0), (std::vector<std::string>{"high", "low"}));
  // Planned and applied in two steps, the same matching as in one.
  data.SetStateNames(1, {"yes", "no"});
  VRK_dataMatchPlan plan;
  ASSERT_EQ(data.PlanMatch(net, plan, error), 0) << error;
  EXPECT_EQ(data.IntColumn(0), (std::vector<int>{0, 1, 0}));
  data.ApplyMatch(plan);
  EXPECT_EQ(plan.matches.size(), 2u);
  EXPECT_EQ(data.IntColumn(0), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(data.IntColumn(1), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(data.GetStateNames(1), (std::vector<std::string>{"no", "yes"}));
}

// A column of integer codes (no state names) holds outcome indices, unless
// its node has, for every code, the outcome the learners name after it (x7
// for 7), as the nodes they make from such columns do: each code then goes
// to the outcome of its name, and the column takes the node's outcomes as
// its names; the network's Logger notes the column and where each code went.
// Cells that already are those indices stay as they are, and nothing is
// noted.
TEST(DataMatch, IntegerCodesToOutcomesNamedAfterThem) {
  struct Case {
    const char* name;
    std::vector<const char*> outcomes;
    std::vector<int> cells, after;
    std::vector<std::string> names;
    const char* noted;
  };
  const std::string head = "Column 'X' holds integer codes, not outcome indices, of node 'X': each code goes to the "
                           "outcome named after it: ";
  const std::vector<Case> cases = {
      {"from 1", {"x1", "x2", "x3"}, {1, 3, -1, 2, 1}, {0, 2, -1, 1, 0}, {"x1", "x2", "x3"},
       "1 -> x1 (outcome 0), 2 -> x2 (outcome 1), 3 -> x3 (outcome 2)"},
      {"gaps, an outcome unused", {"x2", "x5", "x8", "x9"}, {9, 2, 5, 9}, {3, 0, 1, 3}, {"x2", "x5", "x8", "x9"},
       "2 -> x2 (outcome 0), 5 -> x5 (outcome 1), 8 -> x8 (outcome 2), 9 -> x9 (outcome 3)"},
      {"negative codes", {"x_3", "x4"}, {4, -3, 4}, {1, 0, 1}, {"x_3", "x4"},
       "-3 -> x_3 (outcome 0), 4 -> x4 (outcome 1)"},
      {"already indices", {"x0", "x1", "x2"}, {2, 0, 1}, {2, 0, 1}, {}, nullptr},
      {"a code without its outcome", {"x1", "x2"}, {0, 1, 1}, {0, 1, 1}, {}, nullptr},
      {"other outcome names", {"low", "high"}, {1, 0}, {1, 0}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_network net;
    int x = AddWithOutcomes(net, 18, "X", c.outcomes, {});
    VRK_dataset data;
    data.AddIntVariable("X");
    data.SetNumberOfRecords(static_cast<int>(c.cells.size()));
    for (size_t r = 0; r < c.cells.size(); r++) data.SetInt(0, static_cast<int>(r), c.cells[r]);
    std::vector<VRK_dataMatch> matches;
    std::string error;
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].node, x);
    EXPECT_EQ(data.IntColumn(0), c.after);
    EXPECT_EQ(data.GetStateNames(0), c.names);
    const VRK_network::Logger& log = *net.GetLogger();
    if (c.noted == nullptr) {
      EXPECT_EQ(log.GetNumberOfErrors(), 0);
    } else {
      ASSERT_EQ(log.GetNumberOfErrors(), 1);
      EXPECT_EQ(log.GetError(0), 0);
      EXPECT_EQ(log.GetErrorMessage(0), head + c.noted);
    }
    // Matched again, nothing moves, and nothing more is noted.
    int noted = log.GetNumberOfErrors();
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    EXPECT_EQ(data.IntColumn(0), c.after);
    EXPECT_EQ(log.GetNumberOfErrors(), noted);
  }
}

TEST(DataMatch, StateNamesRepairedAsTheLearnersRepairThem) {
  // States that are no identifiers reach the outcomes the learners made of
  // them; where the column cannot tell which of several outcomes a repaired
  // state was learned as, it is refused.
  struct Case {
    const char* what;
    std::vector<std::string> states;
    std::vector<const char*> outcomes;
    std::vector<int> position;  // of each state; empty when refused
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"slash", {"Asy/Patch", "Normal"}, {"Normal", "Asy_Patch"}, {1, 0}, {}},
      {"signs and digits", {"12+", "5-12", "<5", ">=7.5"}, {"x_5", "x12_", "x5_12", "x__7_5"}, {1, 2, 0, 3}, {}},
      // A valid state keeps its name, the repaired one is numbered after it.
      {"beside its repair", {"a/b", "a_b"}, {"a_b", "a_b_1"}, {1, 0}, {}},
      // "a-b" sorts first and was named first.
      {"two alike", {"a-b", "a/b"}, {"a_b", "a_b_1"}, {0, 1}, {}},
      // x5_12 is the outcome of "5-12", not a second candidate for "5".
      {"one a numbered form of another", {"5", "5-12"}, {"x5", "x5_12"}, {0, 1}, {}},
      {"learned from more states", {"a/b"}, {"a_b", "a_b_1"}, {}, {"'a/b'", "a_b, a_b_1", "rename"}},
      {"no such outcome", {"c/d"}, {"a_b", "c"}, {}, {"'c/d' which doesn't map to any node outcome"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net;
    AddWithOutcomes(net, 18, "X", c.outcomes, {});
    VRK_dataset data;
    data.AddIntVariable("X");
    data.SetStateNames(0, c.states);
    data.SetNumberOfRecords(static_cast<int>(c.states.size()));
    for (int r = 0; r < static_cast<int>(c.states.size()); r++) data.SetInt(0, r, r);
    std::vector<VRK_dataMatch> matches;
    std::string error;
    int status = data.MatchNetwork(net, matches, error);
    if (c.position.empty()) {
      EXPECT_EQ(status, -4);
      for (const std::string& part : c.said) EXPECT_NE(error.find(part), std::string::npos) << error;
      // Nothing recoded.
      EXPECT_EQ(data.GetStateNames(0), c.states);
      continue;
    }
    ASSERT_EQ(status, 0) << error;
    EXPECT_EQ(data.IntColumn(0), c.position);
    EXPECT_EQ(data.GetStateNames(0), Outcomes(net, 0));
  }
}

TEST(DataMatch, CreateNetworkNodes) {
  VRK_network net;
  AddWithOutcomes(net, 18, "Old", {}, {});
  VRK_dataset data;
  data.AddIntVariable("v");
  data.AddIntVariable("with space");
  data.AddIntVariable("single");
  data.SetNumberOfRecords(4);
  int v[] = {9, 2, 5, -1};
  for (int r = 0; r < 4; r++) {
    data.SetInt(0, r, v[r]);
    data.SetInt(1, r, r % 2);
    data.SetInt(2, r, 7);
  }
  data.SetStateNames(1, {"0-3", "0+3"});
  data.CreateNetworkNodes(net);
  ASSERT_EQ(net.GetNumberOfNodes(), 3);
  EXPECT_LT(net.FindNode("Old"), 0);
  int h = net.FindNode("v");
  ASSERT_GE(h, 0);
  EXPECT_EQ(data.IntColumn(0), (std::vector<int>{2, 0, 1, -1}));
  EXPECT_EQ(data.GetStateNames(0), Outcomes(net, h));
  EXPECT_EQ(Outcomes(net, h).size(), 3u);
  int s = net.FindNode("with_space");
  ASSERT_GE(s, 0);
  EXPECT_STREQ(net.GetNode(s)->Header().GetName(), "with space");
  EXPECT_EQ(data.GetVariableId(1), "with_space");
  // Repaired state names are valid and distinct.
  std::vector<std::string> names = Outcomes(net, s);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0], names[1]);
  EXPECT_EQ(data.GetStateNames(1), names);
  // A single value: one state name, the node keeps two default outcomes.
  EXPECT_EQ(data.GetStateNames(2).size(), 1u);
  EXPECT_EQ(Outcomes(net, net.FindNode("single")).size(), 2u);
  // The data match the network they built.
  std::vector<VRK_dataMatch> matches;
  std::string error;
  EXPECT_EQ(data.MatchNetwork(net, matches, error), -4);  // "single": 7 is state 0, name "x7"
  EXPECT_EQ(matches.size(), 3u);
}

TEST(DataMatch, FromNetworkCases) {
  VRK_network net;
  int a = AddWithOutcomes(net, 18, "A", {"yes", "no"}, {});
  AddWithOutcomes(net, 18, "B", {}, {});
  VRK_dataset data;
  EXPECT_EQ(data.FromNetworkCases(net), -3);
  VRK_case* first = net.AddCase("first");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->SetEvidence(a, 1), 0);
  ASSERT_NE(net.AddCase("second"), nullptr);
  ASSERT_EQ(data.FromNetworkCases(net), 0);
  ASSERT_EQ(data.GetNumberOfVariables(), 2);
  EXPECT_EQ(data.GetVariableId(0), "case_name");
  EXPECT_EQ(data.GetStateNames(0), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(data.GetStateNames(1), (std::vector<std::string>{"yes", "no"}));
  EXPECT_EQ(data.IntColumn(0), (std::vector<int>{0, 1}));
  EXPECT_EQ(data.IntColumn(1), (std::vector<int>{1, -1}));
}

}  // namespace

}  // namespace data_match_test
