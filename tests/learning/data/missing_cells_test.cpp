// One meaning of a missing cell: a cell holding its column's missing code.
// The same records written in several file forms (the missing-value token,
// an empty field, a number equal to the column's code) read as the same data
// set, and what EM, the validator, the instance counts, node creation and the
// structure learners then make of the data agrees with that one reading. The
// expected counts are worked out by hand from the records below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "learning/data/data_file.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/instance_counts.h"
#include "learning/data/validator.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace missing_cells_test {

namespace {

using tarsk_test::AddCpt;

// The records (A, B), ? missing:
//   r1 (0, 0)  r2 (0, ?)  r3 (1, 1)  r4 (?, 1)  r5 (1, 0)  r6 (0, 0)
const char* const kRecords = "A:i=0,0,1,?,1,0 | B:i=0,?,1,1,0,0";

struct MissingFile {
  const char* name;
  std::string text;
  int missingInt;
  const char* token;
};

const std::vector<MissingFile>& Files() {
  static const std::vector<MissingFile> files = {
      {"default code -1", "A,B\n0,0\n0,-1\n1,1\n-1,1\n1,0\n0,0\n", -1, "*"},
      {"token and empty field", "A,B\n0,0\n0,*\n1,1\n,1\n1,0\n0,0\n", -1, "*"},
      {"code, token and a quoted empty field", "A\tB\n0\t0\n0\t\"\"\n1\t1\n-1\t1\n1\t0\n0\t0", -1, "*"},
      {"code 7 of the options", "A;B\n0;0\n0;7\n1;1\n7;1\n1;0\n0;0\n", 7, "*"},
      {"code 7 written as a float", "A B\n0 0\n0 7.0\n1 1\n7e0 1\n1 0\n0 0\n", 7, "*"},
      {"code -1 and token NA", "A,B\n0,0\n0,na\n1,1\n-1,1\n1,0\n0,0\n", -1, "NA"},
  };
  return files;
}

std::string Dump(const VRK_dataset& data) {
  std::string out;
  for (int v = 0; v < data.GetNumberOfVariables(); v++) {
    if (v > 0) out += " | ";
    out += data.GetVariableId(v) + ":" + (data.IsDiscrete(v) ? "i" : "f") + "=";
    for (int r = 0; r < data.GetNumberOfRecords(); r++) {
      if (r > 0) out += ",";
      out += data.IsMissing(v, r) ? "?" : std::to_string(data.Int(v, r));
    }
  }
  return out;
}

bool ReadCase(const MissingFile& file, VRK_dataset& data) {
  VRK_datasetParseParams params;
  params.missingInt = file.missingInt;
  params.missingValueToken = file.token;
  std::string error, path = WriteTempFile("missing.txt", file.text);
  int status = data.ReadFile(path.c_str(), &params, &error);
  EXPECT_EQ(status, 0) << file.name << ": " << error;
  return status == 0;
}

// A -> B: P(A) = (0.7, 0.3), P(B | a0) = (0.9, 0.1), P(B | a1) = (0.2, 0.8).
struct Chain {
  Chain() {
    a = AddCpt(net, "A", 2, {}, {0.7, 0.3});
    b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  }
  std::vector<VRK_dataMatch> Match(VRK_dataset& data) {
    std::vector<VRK_dataMatch> matches;
    std::string error;
    EXPECT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    return matches;
  }
  VRK_network net;
  int a, b;
};

std::vector<double> Table(const VRK_network& net, int handle) {
  const VRK_matrix* m = net.GetNode(handle)->GetDefinition()->GetDefinitionMatrix();
  std::vector<double> out;
  for (int i = 0; i < m->GetSize(); i++) out.push_back(m->GetItem(i));
  return out;
}

// The same records built cell by cell, the reference every file must equal.
VRK_dataset Reference() {
  const int rows[6][2] = {{0, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, 0}, {0, 0}};
  VRK_dataset data;
  data.AddIntVariable("A");
  data.AddIntVariable("B");
  data.SetNumberOfRecords(6);
  for (int r = 0; r < 6; r++)
    for (int v = 0; v < 2; v++) {
      if (rows[r][v] < 0)
        data.SetMissing(v, r);
      else
        data.SetInt(v, r, rows[r][v]);
    }
  return data;
}

TEST(MissingCells, EveryFileFormReadsTheSameRecords) {
  EXPECT_EQ(Dump(Reference()), kRecords);
  for (const MissingFile& file : Files()) {
    VRK_dataset data;
    if (!ReadCase(file, data)) continue;
    EXPECT_EQ(Dump(data), kRecords) << file.name;
    EXPECT_EQ(data.GetMissingInt(0), file.missingInt) << file.name;
    EXPECT_EQ(data.GetMissingInt(1), file.missingInt) << file.name;
    EXPECT_TRUE(data.HasMissingData(0)) << file.name;
  }
}

// EM learns from every file exactly what it learns from the reference built
// cell by cell: the same tables to the bit and the same score. A is missing
// in one record whose expected count is split, so P(a0) lies strictly
// between 3/6 (were that A a1) and 4/6 (were it a0).
TEST(MissingCells, EmTakesTheSameCellsForMissing) {
  VRK_em em;
  em.SetRandomizeParameters(false);
  Chain reference;
  VRK_dataset refData = Reference();
  double refScore = 0;
  ASSERT_EQ(em.Learn(refData, reference.net, reference.Match(refData), {}, &refScore, nullptr), 0);
  // P(a0) lies between 3/6 (the missing A is a1) and 4/6 (it is a0).
  std::vector<double> refA = Table(reference.net, reference.a);
  EXPECT_GT(refA[0], 0.5);
  EXPECT_LT(refA[0], 4.0 / 6);
  for (const MissingFile& file : Files()) {
    VRK_dataset data;
    if (!ReadCase(file, data)) continue;
    Chain chain;
    double score = 0;
    ASSERT_EQ(em.Learn(data, chain.net, chain.Match(data), {}, &score, nullptr), 0) << file.name;
    EXPECT_EQ(Table(chain.net, chain.a), refA) << file.name;
    EXPECT_EQ(Table(chain.net, chain.b), Table(reference.net, reference.b)) << file.name;
    EXPECT_EQ(score, refScore) << file.name;
  }
}

// Class node B. r2 has no class value and is not counted. r1, r6 (a0):
// P(B | a0) predicts b0, recorded b0. r3 (a1) predicts b1, recorded b1.
// r5 (a1) predicts b1, recorded b0. r4 (A missing): P(b0) = 0.7 * 0.9 +
// 0.3 * 0.2 = 0.69 predicts b0, recorded b1.
TEST(MissingCells, ValidatorSkipsOnlyTheMissingClassValue) {
  for (const MissingFile& file : Files()) {
    VRK_dataset data;
    if (!ReadCase(file, data)) continue;
    Chain chain;
    chain.net.GetLogger()->Flush();
    VRK_validator validator(chain.net, data, chain.Match(data));
    ASSERT_EQ(validator.AddClassNode(chain.b), 0);
    ASSERT_EQ(validator.Test(nullptr), 0) << file.name;
    std::vector<std::vector<int>> matrix;
    ASSERT_EQ(validator.GetConfusionMatrix(chain.b, matrix), 0);
    EXPECT_EQ(matrix, (std::vector<std::vector<int>>{{2, 1}, {1, 1}})) << file.name;
    EXPECT_EQ(chain.net.GetLogger()->GetNumberOfErrors(), 0) << file.name;
  }
}

// A has no parents: one count per record, 6. B counts records by A: a0 in
// r1, r2, r6; a1 in r3, r5, and r4, whose missing A takes its most probable
// outcome given b1: 0.7 * 0.1 = 0.07 against 0.3 * 0.8 = 0.24, so a1.
TEST(MissingCells, InstanceCountsTakeTheMissingParentFromTheRecord) {
  for (const MissingFile& file : Files()) {
    VRK_dataset data;
    if (!ReadCase(file, data)) continue;
    Chain chain;
    VRK_instanceCounts counts;
    ASSERT_EQ(counts.Calculate(chain.net, data, chain.Match(data)), 0) << file.name;
    EXPECT_EQ(counts.GetCounts()[static_cast<size_t>(chain.a)], std::vector<int>{6}) << file.name;
    EXPECT_EQ(counts.GetCounts()[static_cast<size_t>(chain.b)], (std::vector<int>{3, 3})) << file.name;
  }
}

// Nodes made from the data get the present values as states, nothing for
// the missing code; the structure learners refuse the missing cells.
TEST(MissingCells, NodeCreationAndStructureLearnersSeeMissingCells) {
  for (const MissingFile& file : Files()) {
    VRK_dataset data;
    if (!ReadCase(file, data)) continue;
    VRK_dataset copy(data);
    VRK_network net;
    copy.CreateNetworkNodes(net);
    for (int v = 0; v < 2; v++) {
      int h = net.FindNode(data.GetVariableId(v).c_str());
      ASSERT_GE(h, 0) << file.name;
      EXPECT_EQ(net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes(), 2) << file.name;
      EXPECT_EQ(copy.GetStateNames(v).size(), 2u) << file.name;
      EXPECT_EQ(Dump(copy), kRecords) << file.name;
    }
    VRK_bayesianSearch search;
    VRK_network learned;
    EXPECT_EQ(search.Learn(data, learned, nullptr, nullptr, nullptr, nullptr, nullptr), -1) << file.name;
    std::string said = learned.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(said.rfind("BS: missing values not allowed; variable: A. ", 0), 0u)
        << file.name;
    VRK_pattern pattern;
    std::string error;
    EXPECT_EQ(VRK_pc::Learn(VRK_pc(), data, pattern, nullptr, &error), -1) << file.name;
    EXPECT_EQ(error.rfind("PC: missing values not allowed; variable: B, record: 1. ", 0), 0u) << file.name;
  }
}

// A float column's own code is missing there; the int code is a value of a
// float column and the float code a value of an int column.
TEST(MissingCells, FloatColumnsUseTheirOwnCode) {
  VRK_datasetParseParams params;
  params.missingInt = -1;
  params.missingFloat = -99.0f;
  std::string error, path = WriteTempFile("floats.txt", "x,y\n0.5,-99\n-99,3\n-1,-1\n-99.0,2\n2.5,*\n");
  VRK_dataset data;
  ASSERT_EQ(data.ReadFile(path.c_str(), &params, &error), 0) << error;
  ASSERT_FALSE(data.IsDiscrete(0));
  ASSERT_TRUE(data.IsDiscrete(1));
  const bool missingX[] = {false, true, false, true, false};
  const bool missingY[] = {false, false, true, false, true};
  for (int r = 0; r < 5; r++) {
    EXPECT_EQ(data.IsMissing(0, r), missingX[r]) << r;
    EXPECT_EQ(data.IsMissing(1, r), missingY[r]) << r;
  }
  EXPECT_EQ(data.Float(0, 2), -1.0f);
  EXPECT_EQ(data.Int(1, 0), -99);
  // In a column that turns float on its third record every number is a
  // value: the int code read before the turn too, as it would be after it.
  // The token stays missing, and so does the float code.
  path = WriteTempFile("floats.txt", "z\n-1\n*\n0.25\n-99\n-1\n");
  ASSERT_EQ(data.ReadFile(path.c_str(), &params, &error), 0) << error;
  ASSERT_FALSE(data.IsDiscrete(0));
  const bool missingZ[] = {false, true, false, true, false};
  for (int r = 0; r < 5; r++) EXPECT_EQ(data.IsMissing(0, r), missingZ[r]) << r;
  EXPECT_EQ(data.Float(0, 0), -1.0f);
  // In a column that turns text every field is a text: the code read
  // before the turn becomes its state, as it would after it; the token
  // stays missing.
  path = WriteTempFile("floats.txt", "t\n-1\n*\n2\nabc\n-1\n");
  ASSERT_EQ(data.ReadFile(path.c_str(), &params, &error), 0) << error;
  EXPECT_EQ(data.GetStateNames(0), (std::vector<std::string>{"-1", "2", "abc"}));
  const int cells[] = {0, -1, 1, 2, 0};
  for (int r = 0; r < 5; r++) EXPECT_EQ(data.Int(0, r), cells[r]) << r;
  EXPECT_TRUE(data.IsMissing(0, 1));
}

// EM refuses what it cannot learn from instead of dropping it: a present
// value that is no outcome of its node, and two columns for one node.
TEST(MissingCells, EmRefusesValuesOutsideTheOutcomesAndTwoColumnsForOneNode) {
  struct Case {
    const char* name;
    int code;
    int value;
    const char* message;
  } cases[] = {
      {"beyond the outcomes", -1, 2,
       "EM: value 2 in record 3 of column 'B' is not an outcome of node 'B' (2 outcomes; missing code -1)"},
      {"negative, not the code", -9, -1,
       "EM: value -1 in record 3 of column 'B' is not an outcome of node 'B' (2 outcomes; missing code -9)"},
  };
  for (const Case& c : cases) {
    Chain chain;
    std::vector<double> before = Table(chain.net, chain.b);
    VRK_dataset data;
    data.AddIntVariable("A", c.code);
    data.AddIntVariable("B", c.code);
    data.SetNumberOfRecords(5);
    for (int r = 0; r < 5; r++) {
      data.SetInt(0, r, r % 2);
      data.SetInt(1, r, r == 3 ? c.value : 0);
    }
    VRK_em em;
    EXPECT_EQ(em.Learn(data, chain.net, chain.Match(data), {}, nullptr, nullptr), -2) << c.name;
    EXPECT_STREQ(chain.net.GetLogger()->GetLastErrorMessage(), c.message) << c.name;
    EXPECT_EQ(Table(chain.net, chain.b), before) << c.name;
  }
  Chain chain;
  VRK_dataset data = Reference();
  data.AddIntVariable("B2");
  std::vector<VRK_dataMatch> matches = {{chain.a, 0, 0}, {chain.b, 0, 1}, {chain.b, 0, 2}};
  std::vector<double> before = Table(chain.net, chain.b);
  EXPECT_EQ(VRK_em().Learn(data, chain.net, matches, {}, nullptr, nullptr), -2);
  EXPECT_STREQ(chain.net.GetLogger()->GetLastErrorMessage(),
               "EM: node 'B' is matched to two columns: 'B' and 'B2'");
  EXPECT_EQ(Table(chain.net, chain.b), before);
}

// A message names a record by its index in the data set, as the data set's
// accessors take it (from 0): record 3 holds the value 2, no outcome of B,
// for EM (also when it learns from a subset of the records, as k-fold
// validation makes it), the instance counts and the validator alike.
TEST(MissingCells, MessagesNameRecordsAsTheDataSetDoes) {
  VRK_dataset data;
  data.AddIntVariable("A");
  data.AddIntVariable("B");
  data.SetNumberOfRecords(5);
  for (int r = 0; r < 5; r++) {
    data.SetInt(0, r, r % 2);
    data.SetInt(1, r, r == 3 ? 2 : 0);
  }
  Chain chain;
  std::vector<VRK_dataMatch> matches = chain.Match(data);
  const std::string em =
      "EM: value 2 in record 3 of column 'B' is not an outcome of node 'B' (2 outcomes; missing code -1)";
  EXPECT_EQ(VRK_em().Learn(data, chain.net, matches, {}, nullptr, nullptr), -2);
  EXPECT_STREQ(chain.net.GetLogger()->GetLastErrorMessage(), em.c_str());
  data.SetRecordSubset({4, 3, 0});
  EXPECT_EQ(VRK_em().Learn(data, chain.net, matches, {}, nullptr, nullptr), -2);
  EXPECT_STREQ(chain.net.GetLogger()->GetLastErrorMessage(), em.c_str());
  data.UseAllRecords();
  VRK_instanceCounts counts;
  std::string why;
  EXPECT_EQ(counts.Calculate(chain.net, data, matches, &why), -2);
  EXPECT_EQ(why, "Value 2 in record 3 of column 'B' is not an outcome of node 'B'");
  chain.net.GetLogger()->Flush();
  VRK_validator validator(chain.net, data, matches);
  ASSERT_EQ(validator.AddClassNode(chain.a), 0);
  ASSERT_EQ(validator.Test(nullptr), 0);
  // The record's own message, then the count the run left out.
  ASSERT_EQ(chain.net.GetLogger()->GetNumberOfErrors(), 2);
  EXPECT_STREQ(chain.net.GetLogger()->GetErrorMessage(0),
               "Can't instantiate data record #3; error -2 during SetEvidence(2) on node B");
  EXPECT_EQ(std::string(chain.net.GetLogger()->GetErrorMessage(1)).rfind("The test left out 1 of 5 records", 0), 0u);
}

}  // namespace

}  // namespace missing_cells_test
