// Canonical (noisy-MAX, noisy-adder) and qualitative (CAST, DeMorgan)
// definitions in native text files: their statements as written, read back,
// and read from the noisy-OR and noisy-AND forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"
#include "support/network_compare.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace vrk_canonical_test {

using tarsk_test::AddWithOutcomes;
using tarsk_test::LogEntries;
using tarsk_test::ReadVrkText;
using tarsk_test::WriteVrkText;
using Entries = std::vector<std::string>;
using Numbers = std::vector<double>;

namespace {

template <class T>
T& Def(VRK_network& net, int h) {
  return *dynamic_cast<T*>(net.GetNode(h)->GetDefinition());
}

void BuildCanonical(VRK_network& net) {
  int p = AddWithOutcomes(net, VRK_nodeDef::kCpt, "P", {"p0", "p1", "p2"}, {});
  // Probabilities are written with eight decimals: values that read back exact.
  EXPECT_EQ(net.GetNode(p)->GetDefinition()->SetDefinition(std::vector<double>{0.25, 0.25, 0.5}), 0);
  int q = AddWithOutcomes(net, VRK_nodeDef::kCpt, "Q", {}, {});
  int n = AddWithOutcomes(net, VRK_nodeDef::kNoisyMax, "N", {"n0", "n1", "n2"}, {p, q});
  VRK_noisyMAX& noisy = Def<VRK_noisyMAX>(net, n);
  EXPECT_EQ(noisy.SetParentOutcomeStrengths(0, Ints({2, 0, 1})), 0);
  EXPECT_EQ(noisy.SetDefinition(std::vector<double>{0.5, 0.25, 0.25, 0.125, 0.375, 0.5, 0, 0, 1,
                                                    0.75, 0.125, 0.125, 0, 0, 1, 0.0625, 0.0625,
                                                    0.875}),
            0);
  int a = AddWithOutcomes(net, VRK_nodeDef::kNoisyAdder, "A", {"a0", "a1"}, {p, q});
  VRK_noisyAdder& adder = Def<VRK_noisyAdder>(net, a);
  EXPECT_EQ(adder.SetDistinguishedState(1), 0);
  EXPECT_EQ(adder.SetParentDistinguishedState(0, 0), 0);
  EXPECT_EQ(adder.SetParentDistinguishedState(1, 1), 0);
  EXPECT_EQ(adder.SetParentWeight(0, 2), 0);
  EXPECT_EQ(adder.SetParentWeight(1, 0.5), 0);
  EXPECT_EQ(adder.SetParentWeight(2, 1.25), 0);
  EXPECT_EQ(adder.SetFunction(VRK_noisyAdder::kSingleFault), 0);
  EXPECT_EQ(adder.SetDefinition(std::vector<double>{0, 1, 0.25, 0.75, 0.5, 0.5, 0.875, 0.125, 0, 1,
                                                    0.125, 0.875}),
            0);
  int c1 = AddWithOutcomes(net, VRK_nodeDef::kCast, "C1", {}, {});
  EXPECT_EQ(Def<VRK_cast>(net, c1).SetBaseline(0.25), 0);
  int c2 = AddWithOutcomes(net, VRK_nodeDef::kCast, "C2", {}, {c1});
  VRK_cast& cast = Def<VRK_cast>(net, c2);
  EXPECT_EQ(cast.SetPositiveWeights(Doubles({0.5})), 0);
  EXPECT_EQ(cast.SetNegativeWeights(Doubles({-0.25})), 0);
  EXPECT_EQ(cast.SetBaseline(0.75), 0);
  int d1 = AddWithOutcomes(net, VRK_nodeDef::kDemorgan, "D1", {}, {});
  EXPECT_EQ(Def<VRK_demorgan>(net, d1).SetPriorBelief(0.125), 0);
  int d2 = AddWithOutcomes(net, VRK_nodeDef::kDemorgan, "D2", {}, {d1});
  VRK_demorgan& demorgan = Def<VRK_demorgan>(net, d2);
  EXPECT_EQ(demorgan.SetPriorBelief(0.375), 0);
  EXPECT_EQ(demorgan.SetParentTypes(Ints({VRK_demorgan::kRequirement})), 0);
  EXPECT_EQ(demorgan.SetParentWeights(Doubles({0.625})), 0);
  // The other kinds, so that one network holds every kind the format carries.
  int t = AddWithOutcomes(net, VRK_nodeDef::kTruthTable, "T", {"t0", "t1"}, {p});
  EXPECT_EQ(net.GetNode(t)->GetDefinition()->SetDefinition(std::vector<double>{0, 1, 1, 0, 0, 1}), 0);
  int choice = AddWithOutcomes(net, VRK_nodeDef::kDecision, "Choice", {"left", "right"}, {q});
  int u = AddWithOutcomes(net, VRK_nodeDef::kUtility, "U", {}, {choice, t, n});
  std::vector<double> utilities;
  for (int i = 0; i < 12; i++) utilities.push_back(i * 0.5 - 2);
  EXPECT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(utilities), 0);
}

std::string DefinitionOf(const std::string& file, const std::string& id) {
  return tarsk_test::DefinitionBlockOf(file, id);
}

TEST(VrkCanonical, DefinitionStatementsAsWritten) {
  VRK_network net;
  BuildCanonical(net);
  int status = -1;
  std::string file = WriteVrkText(net, &status);
  ASSERT_EQ(status, 0);
  // Strengths: P's order is (p2, p0, p1), so p0 stands at position 1, p1 at
  // 2 and p2 at 0; Q keeps (0, 1). The parameter lists wrap after ", ".
  EXPECT_EQ(DefinitionOf(file, "N"),
            "   DEFINITION = \n"
            "    {\n"
            "     NAMESTATES = (n0, n1, n2);\n"
            "     STRENGTHS = (1, 2, 0, 0, 1);\n"
            "     PROBABILITIES = (0.5, 0.25, 0.25, 0.125, 0.375, 0.5, 0, 0, 1, 0.75, \n"
            "     0.125, 0.125, 0, 0, 1, 0.0625, 0.0625, 0.875);\n"
            "    };\n");
  EXPECT_EQ(DefinitionOf(file, "A"),
            "   DEFINITION = \n"
            "    {\n"
            "     NAMESTATES = (a0, a1);\n"
            "     DISTINGUISHED_STATE = 1;\n"
            "     PARENT_DISTINGUISHED_STATES = (0, 1);\n"
            "     ADDER_WEIGHTS = (2, 0.5, 1.25);\n"
            "     ADDER_FUNCTION = SINGLE_FAULT;\n"
            "     PROBABILITIES = (0, 1, 0.25, 0.75, 0.5, 0.5, 0.875, 0.125, 0, 1, \n"
            "     0.125, 0.875);\n"
            "    };\n");
  EXPECT_EQ(DefinitionOf(file, "C2"),
            "   DEFINITION = \n"
            "    {\n"
            "     PWEIGHTS = (0.5);\n"
            "     NWEIGHTS = (-0.25);\n"
            "     BASELINE = \"0.75\";\n"
            "    };\n");
  EXPECT_EQ(DefinitionOf(file, "D2"),
            "   DEFINITION = \n"
            "    {\n"
            "     PRIOR_BELIEF = \"0.375\";\n"
            "     PARENT_TYPES = (1);\n"
            "     PARENT_WEIGHTS = (0.625);\n"
            "    };\n");
  EXPECT_NE(file.find("   TYPE = NOISY_ADDER;\n"), std::string::npos);
  EXPECT_NE(file.find("   TYPE = DEMORGAN;\n"), std::string::npos);
}

// Every definition kind the format carries in one network: written, read,
// and written again.
TEST(VrkCanonical, EveryKindReadsBackAndWritesTheSameFile) {
  VRK_network original;
  BuildCanonical(original);
  int status = -1;
  std::string first = WriteVrkText(original, &status, "canonical1.vrk");
  ASSERT_EQ(status, 0);
  VRK_network read;
  ASSERT_EQ(tarsk_test::ReadVrk(read, TempFilePath("canonical1.vrk")), 0);
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{});
  tarsk_test::ExpectSameNetworks(original, read);
  EXPECT_EQ(WriteVrkText(read, &status, "canonical2.vrk"), first);
}

// ---- Reading the noisy-OR and noisy-AND forms and the strength orders ----------------------

const char kOneParent[] =
    "net N {\n"
    " node P { DEFINITION = { NAMESTATES = (t, f); PROBABILITIES = (0.5, 0.5); }; };\n"
    " node M { TYPE = %s; PARENTS = (P); DEFINITION = { NAMESTATES = (yes, no);\n"
    "  PROBABILITIES = (%s); }; };\n"
    "};\n";

std::string OneParent(const char* type, const char* probabilities) {
  char text[512];
  snprintf(text, sizeof text, kOneParent, type, probabilities);
  return text;
}

TEST(VrkCanonical, NoisyOrProbabilitiesAreInHenrionForm) {
  // Binary noisy-OR: with the cause alone and the leak, "no" needs both to
  // fail: 1 - h = (1 - p)(1 - l), so h = 0.8 and l = 0.2 give p = 0.75.
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, OneParent("NOISY_OR", "0.8, 0.2, 0.2, 0.8")), 0);
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{});
  const VRK_matrix& m = Def<VRK_noisyMAX>(net, net.FindNode("M")).GetParameters();
  const Numbers expected = {0.75, 0.25, 0, 1, 0.2, 0.8};
  ASSERT_EQ(m.GetSize(), 6);
  for (int i = 0; i < 6; i++) EXPECT_NEAR(m.GetItem(i), expected[i], 1e-12) << i;

  // After NOISY_MAX the same list is the parameter table itself.
  VRK_network plain;
  ASSERT_EQ(ReadVrkText(plain, OneParent("NOISY_MAX", "0.8, 0.2, 0, 1, 0.2, 0.8")), 0);
  EXPECT_EQ(tarsk_test::TableOf(plain, plain.FindNode("M")), (Numbers{0.8, 0.2, 0, 1, 0.2, 0.8}));
}

TEST(VrkCanonical, NoisyAndReversesOutcomesAndParentStates) {
  // The list (rows without fixed ones) x (outcomes) = ((0.1, 0.9), (0.4,
  // 0.6)) becomes, with the outcomes reversed to (no, yes) and the columns
  // with them, the Henrion row (0.9, 0.1) and the leak (0.6, 0.4); P's first
  // outcome becomes its distinguished one. Then p(no) = 1 - 0.1 / 0.4.
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, OneParent("NOISY_AND", "0.1, 0.9, 0.4, 0.6")), 0);
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{});
  int m = net.FindNode("M");
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, m), (std::vector<std::string>{"no", "yes"}));
  const VRK_noisyMAX& def = Def<VRK_noisyMAX>(net, m);
  EXPECT_EQ(ToVector(def.GetParentOutcomeStrengths()[0]), (std::vector<int>{1, 0}));
  const Numbers expected = {0.75, 0.25, 0, 1, 0.6, 0.4};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(def.GetParameters().GetItem(i), expected[i], 1e-12) << i;

  // A list of the wrong size leaves the node without its parameters: the
  // file is damaged and the read fails.
  VRK_network wrong;
  ASSERT_EQ(ReadVrkText(wrong, OneParent("NOISY_AND", "0.1, 0.9, 0.4")), -127);
  EXPECT_EQ(LogEntries(*wrong.GetLogger()),
            (Entries{"-2|(line 4) : OUT OF RANGE",
                     "-127|(line 4) : ERROR: Node 'M' could not be read whole; the file is damaged"}));
  EXPECT_EQ(wrong.GetNumberOfNodes(), 0);
}

TEST(VrkCanonical, Strengths) {
  const char* text =
      "net N {\n"
      " node P { DEFINITION = { NAMESTATES = (p0, p1); PROBABILITIES = (0.5, 0.5); }; };\n"
      " node Q { DEFINITION = { NAMESTATES = (a, b, c); PROBABILITIES = (0.2, 0.3, 0.5); }; };\n"
      " node M { TYPE = NOISY_MAX; PARENTS = (P, Q); DEFINITION = { NAMESTATES = (m0, m1); STRENGTHS = (%s); }; };\n"
      "};\n";
  char file[512];
  snprintf(file, sizeof file, text, "1, 0, 2, 0, 1");
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, file), 0);
  // The node keeps the parameters it was made with, which the read says.
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            Entries{"-100|(line 4) : WARNING: Node 'M' has no PROBABILITIES; it keeps what a new node of its kind has "
                    "there"});
  const auto& orders = Def<VRK_noisyMAX>(net, net.FindNode("M")).GetParentOutcomeStrengths();
  EXPECT_EQ(ToVector(orders[0]), (std::vector<int>{1, 0}));
  EXPECT_EQ(ToVector(orders[1]), (std::vector<int>{1, 2, 0}));

  // Q's part is no permutation: reported, and the node could not be read
  // as the file says, so the read fails.
  snprintf(file, sizeof file, text, "0, 1, 0, 0, 1");
  VRK_network bad;
  ASSERT_EQ(ReadVrkText(bad, file), -127);
  EXPECT_EQ(LogEntries(*bad.GetLogger()),
            (Entries{"-127|(line 4) : ERROR: NoisyMAX strengths are inconsistent for parent 1",
                     "-127|(line 4) : ERROR: Node 'M' could not be read whole; the file is damaged"}));
  EXPECT_EQ(bad.GetNumberOfNodes(), 0);

  // Entries for a parent the node does not have: its PARENTS line was lost.
  snprintf(file, sizeof file, text, "1, 0, 2, 0, 1, 1, 0");
  VRK_network more;
  ASSERT_EQ(ReadVrkText(more, file), -127);
  EXPECT_EQ(LogEntries(*more.GetLogger()),
            (Entries{"-127|(line 4) : ERROR: NoisyMAX strengths list holds 7 entries, and the parents of node [M] have "
                     "5 outcomes",
                     "-127|(line 4) : ERROR: Node 'M' could not be read whole; the file is damaged"}));
}

TEST(VrkCanonical, RefusedStatements) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net,
                        "net N {\n"
                        " node P { DEFINITION = { PWEIGHTS = (1); STRENGTHS = (); PARENT_TYPES = (1);\n"
                        "  ADDER_FUNCTION = AVERAGE; PRIOR_BELIEF = \"0.5\"; }; };\n"
                        " node C { TYPE = CAST; DEFINITION = { BASELINE = \"abc\"; BASELINE = \"1.5\";\n"
                        "  BASELINE = \"0.0E-2\"; PWEIGHTS = (0.5, 0.5); }; };\n"
                        " node A { TYPE = NOISY_ADDER; DEFINITION = { ADDER_FUNCTION = SOMETIMES;\n"
                        "  ADDER_WEIGHTS = (1, 2); DISTINGUISHED_STATE = 7; }; };\n"
                        "};\n"),
            -127);
  // Every refused statement is reported where it stands; the first one makes
  // the file damaged.
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            (Entries{"-51|(line 2) : WRONG NODE TYPE", "-51|(line 2) : WRONG NODE TYPE",
                     "-51|(line 2) : WRONG NODE TYPE", "-51|(line 3) : WRONG NODE TYPE",
                     "-51|(line 3) : WRONG NODE TYPE", "-2|(line 4) : OUT OF RANGE",
                     "-4|(line 4) : INVALID VALUE", "-2|(line 5) : OUT OF RANGE",
                     "-2|(line 6) : OUT OF RANGE", "-2|(line 7) : OUT OF RANGE",
                     "-2|(line 7) : OUT OF RANGE",
                     "-127|(line 2) : ERROR: Node 'P' could not be read whole; the file is damaged"}));
  EXPECT_EQ(net.GetNumberOfNodes(), 0);

  // The marker text reads as the marker value.
  VRK_network marker;
  ASSERT_EQ(ReadVrkText(marker,
                        "net N {\n node C { TYPE = CAST; DEFINITION = { BASELINE = \"0.0E-2\"; }; };\n};\n"),
            0);
  EXPECT_EQ(Def<VRK_cast>(marker, marker.FindNode("C")).GetBaseline(), 0x1p-1021);
}

}  // namespace

}  // namespace vrk_canonical_test
