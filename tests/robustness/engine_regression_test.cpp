// Faults of the engine found by fuzzing and random operation sequences, each
// with the smallest input that showed it.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "equations/eval_context.h"
#include "equations/expression.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "learning/structure/bk_knowledge.h"
#include "learning/structure/pattern.h"
#include "foundation/rand_gen.h"
#include "foundation/text_box.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/temp_files.h"
#include "support/xvrk_io.h"
#include "support/sanitizer.h"

namespace engine_regression_test {

namespace {

// ---- Random draws with extreme parameters ----------------------------------

// Both powers of the rejection method underflowed to 0 and the quotient 0/0
// was redrawn for ever. Beta(a, a) with tiny a puts half its mass near 0 and
// half near 1.
TEST(RandomDrawRegression, BetaWithTinyParametersEnds) {
  VRK_randGen generator(7);
  int high = 0;
  for (int i = 0; i < 400; i++) {
    double x = generator.Beta(1e-300, 1e-300);
    ASSERT_TRUE(x >= 0 && x <= 1) << x;
    EXPECT_TRUE(x < 1e-6 || x > 1 - 1e-6) << x;
    if (x > 0.5) high++;
  }
  // Binomial(400, 1/2): mean 200, standard deviation 10.
  EXPECT_NEAR(high, 200, 60);
}

// The gammas of huge shapes overflowed (the square root of 2a - 1), their sum
// overflowed, and the quotient inf/inf was redrawn for ever. Beta(a, a) for
// huge a has mean 1/2 and a spread of about 1/sqrt(8a).
TEST(RandomDrawRegression, BetaWithHugeParametersEnds) {
  VRK_randGen generator(8);
  for (int i = 0; i < 50; i++) {
    double x = generator.Beta(DBL_MAX, DBL_MAX);
    EXPECT_NEAR(x, 0.5, 1e-12);
    double g = generator.Gamma(1e308, 1);
    // Mean 1e308, standard deviation 1e154.
    EXPECT_NEAR(g / 1e308, 1, 1e-12);
  }
}

// One uniform per trial made Binomial(2^31 - 1, p) draw two billion numbers.
TEST(RandomDrawRegression, BinomialWithHugeCountsIsFast) {
  VRK_randGen generator(9);
  const double n = INT_MAX;
  for (int i = 0; i < 20; i++) {
    double k = generator.Binomial(INT_MAX, 0.5);
    // Mean n/2, standard deviation sqrt(n)/2, about 23170.
    EXPECT_NEAR(k, n / 2, 6 * 23170.0);
    double rare = generator.Binomial(INT_MAX, 1e-9);
    // Mean 2.1: practically never above 20.
    EXPECT_GE(rare, 0);
    EXPECT_LE(rare, 20);
  }
  EXPECT_EQ(generator.Binomial(INT_MAX, 0.0), 0);
  EXPECT_EQ(generator.Binomial(INT_MAX, 1.0), INT_MAX);
  EXPECT_EQ(generator.Binomial(INT_MAX, std::nan("")), 0);
}

// The split of large counts must keep the binomial distribution: sample mean
// and variance of Binomial(5000, 0.3) against n p = 1500 and n p (1 - p) = 1050.
TEST(RandomDrawRegression, SplitBinomialKeepsItsDistribution) {
  VRK_randGen generator(10);
  const int draws = 4000;
  double sum = 0, squares = 0;
  for (int i = 0; i < draws; i++) {
    double k = generator.Binomial(5000, 0.3);
    sum += k;
    squares += k * k;
  }
  double mean = sum / draws;
  double variance = squares / draws - mean * mean;
  // Standard error of the mean sqrt(1050 / 4000) = 0.51; of the variance
  // about 1050 * sqrt(2 / 4000) = 23.
  EXPECT_NEAR(mean, 1500, 3);
  EXPECT_NEAR(variance, 1050, 140);
}

TEST(RandomDrawRegression, ExpressionsWithHugeTrialCountsEnd) {
  int position = -1;
  std::string message;
  std::unique_ptr<VRK_expression> tree(
      VRK_expression::Parse("Binomial(1e18, 0.25) + Beta(1e-300, 1e-300)", &position, &message, nullptr, nullptr));
  ASSERT_TRUE(tree) << message;
  VRK_evalContext context(0);
  VRK_randGen generator(3);
  context.SetGenerator(&generator);
  tree->Bind(context);
  double x = tree->EvaluateSigned(&context);
  // The count is cut to 2^31 - 1: mean 536870912, standard deviation 20066.
  EXPECT_NEAR(x, 536870912, 6 * 20066.0);
}

// ---- Observation-cost arcs and type changes ---------------------------------

VRK_discDef* Disc(VRK_network& net, int handle) {
  return dynamic_cast<VRK_discDef*>(net.GetNode(handle)->GetDefinition());
}

// A node kept its cost arcs when it became a node without outcomes, and its
// cost children kept a dimension of its old outcome count: the document
// written then could not be read back.
TEST(CostArcRegression, TypeChangesKeepCostTablesInShape) {
  VRK_network net;
  int a = net.AddNode(VRK_nodeDef::kCpt, "a");
  int b = net.AddNode(VRK_nodeDef::kCpt, "b");
  int c = net.AddNode(VRK_nodeDef::kCpt, "c");
  ASSERT_EQ(Disc(net, a)->AddOutcome("third"), 0);
  ASSERT_EQ(net.AddCostArc(a, b), 0);
  ASSERT_EQ(net.AddCostArc(b, c), 0);
  ASSERT_EQ(net.GetNode(b)->SetCostValues({1, 2, 3}), 0);
  ASSERT_EQ(net.GetNode(b)->GetCost().GetSizeOfDimension(0), 3);

  // Three outcomes become True and False: b's costs over a shrink to two,
  // the first two kept.
  ASSERT_EQ(net.GetNode(a)->ChangeType(VRK_nodeDef::kCast), 0);
  const VRK_matrix& cost = net.GetNode(b)->GetCost();
  ASSERT_EQ(cost.GetNumberOfDimensions(), 2);
  EXPECT_EQ(cost.GetSizeOfDimension(0), 2);
  EXPECT_EQ(cost.GetSizeOfDimension(1), 1);
  EXPECT_EQ(cost.GetItems()[0], 1);
  EXPECT_EQ(cost.GetItems()[1], 2);

  // An equation node has no outcomes: its cost arcs, in and out, go.
  ASSERT_EQ(net.GetNode(b)->ChangeType(VRK_nodeDef::kEquation), 0);
  EXPECT_EQ(net.GetNode(b)->GetCostParents().GetSize(), 0);
  EXPECT_EQ(net.GetNode(b)->GetCostChildren().GetSize(), 0);
  EXPECT_EQ(net.GetNode(a)->GetCostChildren().GetSize(), 0);
  EXPECT_EQ(net.GetNode(c)->GetCostParents().GetSize(), 0);

  int status = -1;
  std::string text = tarsk_test::WriteXvrk(net, nullptr, &status);
  ASSERT_EQ(status, 0);
  VRK_network back;
  EXPECT_EQ(tarsk_test::ReadXvrk(back, text), 0);
}

// ---- Outcomes ------------------------------------------------------------------

// A truth table with blank (interval) outcome identifiers was written with
// empty resulting states, which no reader accepts.
TEST(OutcomeRegression, TruthTablesKeepTheirOutcomeIdentifiers) {
  VRK_network net;
  int t = net.AddNode(VRK_nodeDef::kTruthTable, "t");
  EXPECT_EQ(Disc(net, t)->SetIntervals(std::vector<double>{0, 1, 2}, true), -51);
  EXPECT_FALSE(Disc(net, t)->HasIntervals());
  EXPECT_STREQ((*Disc(net, t)->GetOutcomeIds())[0], "State0");
  // Intervals that keep the identifiers are fine.
  EXPECT_EQ(Disc(net, t)->SetIntervals(std::vector<double>{0, 1, 2}, false), 0);

  // A CPT whose outcomes lost their identifiers gets default ones when it
  // becomes a truth table.
  int c = net.AddNode(VRK_nodeDef::kCpt, "c");
  ASSERT_EQ(Disc(net, c)->SetIntervals(std::vector<double>{0, 1, 2, 3}, true), 0);
  ASSERT_FALSE(Disc(net, c)->HasOutcomeIds());
  ASSERT_EQ(net.AddArc(c, t), 0);
  ASSERT_EQ(net.GetNode(c)->ChangeType(VRK_nodeDef::kTruthTable), 0);
  const VRK_idArray& ids = *Disc(net, c)->GetOutcomeIds();
  ASSERT_EQ(ids.GetSize(), 3);
  EXPECT_STREQ(ids[0], "State0");
  EXPECT_STREQ(ids[2], "State2");

  int status = -1;
  std::string text = tarsk_test::WriteXvrk(net, nullptr, &status);
  ASSERT_EQ(status, 0);
  VRK_network back;
  EXPECT_EQ(tarsk_test::ReadXvrk(back, text), 0);
  EXPECT_EQ(back.GetNumberOfNodes(), 2);
}

// NaN bounds passed the order check.
TEST(OutcomeRegression, NaNIntervalBoundsAreRefused) {
  VRK_network net;
  int c = net.AddNode(VRK_nodeDef::kCpt, "c");
  EXPECT_EQ(Disc(net, c)->SetIntervals(std::vector<double>{0, std::nan(""), 2}, false), -4);
  EXPECT_FALSE(Disc(net, c)->HasIntervals());
}

// Qualitative nodes have the fixed outcomes True and False, but the list form
// of RenameOutcomes renamed them; saved cases then named outcomes the
// document does not carry.
TEST(OutcomeRegression, FixedOutcomesCannotBeRenamed) {
  VRK_network net;
  int d = net.AddNode(VRK_nodeDef::kDemorgan, "d");
  VRK_nodeDef* def = net.GetNode(d)->GetDefinition();
  EXPECT_EQ(def->RenameOutcomes(std::vector<std::string>{"yes", "no"}), -51);
  EXPECT_STREQ((*def->GetOutcomeIds())[0], "True");
  EXPECT_STREQ((*def->GetOutcomeIds())[1], "False");
}

// ---- Equation discretization ----------------------------------------------------

// A count no memory can hold threw std::bad_alloc out of the engine.
TEST(EquationRegression, HugeUniformDiscretizationAnswersOutOfMemory) {
#if TARSK_TEST_ASAN
  // AddressSanitizer aborts on an allocation it cannot satisfy instead of
  // throwing; the release build runs this test.
  GTEST_SKIP();
#endif
  VRK_network net;
  int e = net.AddNode(VRK_nodeDef::kEquation, "e");
  auto* eq = dynamic_cast<VRK_equation*>(net.GetNode(e)->GetDefinition());
  ASSERT_NE(eq, nullptr);
  ASSERT_EQ(eq->SetBounds(0, 1), 0);
  ASSERT_EQ(eq->SetUniformDiscIntervals(4), 0);
  EXPECT_EQ(eq->SetUniformDiscIntervals(INT_MAX), -42);
  EXPECT_EQ(eq->GetNumberOfIntervals(), 4);
}

// ---- Graph order ------------------------------------------------------------------

// With automatic updating on, removing the deleted node's arcs updated the
// network (the sampler of networks with equation nodes walks the partial
// order), which computed the order again while the node was still there; the
// order kept naming the deleted node.
TEST(GraphRegression, DeletedNodeLeavesThePartialOrder) {
  VRK_network net;
  int a = net.AddNode(VRK_nodeDef::kCpt, "a");
  int b = net.AddNode(VRK_nodeDef::kCpt, "b");
  ASSERT_GE(net.AddNode(VRK_nodeDef::kEquation, "e"), 0);
  ASSERT_EQ(net.AddArc(a, b), 0);
  net.SetNumberOfSamples(100);
  ASSERT_EQ(net.SetAutoUpdate(true), 0);
  ASSERT_EQ(net.DeleteNode(a), 0);
  const VRK_intArray& order = net.GetPartialOrder();
  ASSERT_EQ(order.GetSize(), 2);
  for (int i = 0; i < order.GetSize(); i++) EXPECT_NE(order[i], a);
  VRK_intArray decisions;
  EXPECT_EQ(net.GetDecisionOrder(decisions), 0);
}

}  // namespace

namespace {

// ---- Texts in documents ------------------------------------------------------------

// A name that is not UTF-8 is written as Latin-1 (a surrogate's bytes
// too): the document is well formed and reads back the same from then on.
// The two non-characters U+FFFE and U+FFFF are UTF-8 but no XML document
// may hold them: a node named with one is refused, naming the node. An
// identifier is UTF-8 and holds no such character: it is refused when set,
// so that every document writes it and reads it back as it was.
TEST(DocumentTextRegression, TextsThatNoDocumentHoldsAreWrittenAsCharactersItHolds) {
  VRK_network net;
  // 0xBD alone, a truncated sequence, a surrogate; valid "é".
  const char* const names[] = {"a\xBD", "b\xE2\x82", "c\xED\xA0\x80", "e\xC3\xA9"};
  for (const char* name : names) {
    const char id[] = {name[0], '\0'};
    int h = net.AddNode(VRK_nodeDef::kCpt, id);
    ASSERT_GE(h, 0);
    net.GetNode(h)->Header().SetName(name);
  }
  int status = -1;
  std::string text = tarsk_test::WriteXvrk(net, nullptr, &status);
  ASSERT_EQ(status, 0);
  VRK_network back;
  ASSERT_EQ(tarsk_test::ReadXvrk(back, text), 0) << text;
  EXPECT_STREQ(back.GetNode(back.FindNode("a"))->Header().GetName(), "a\xC2\xBD");
  EXPECT_STREQ(back.GetNode(back.FindNode("b"))->Header().GetName(), "b\xC3\xA2\xC2\x82");
  EXPECT_STREQ(back.GetNode(back.FindNode("c"))->Header().GetName(), "c\xC3\xAD\xC2\xA0\xC2\x80");
  EXPECT_STREQ(back.GetNode(back.FindNode("e"))->Header().GetName(), "e\xC3\xA9");
  EXPECT_EQ(back.GetNumberOfNodes(), 4);
  EXPECT_EQ(tarsk_test::WriteXvrk(back), text);

  int f = net.AddNode(VRK_nodeDef::kCpt, "f");
  ASSERT_GE(f, 0);
  for (const char* id : {"a\xBD", "c\xED\xA0\x80", "f\xEF\xBF\xBFg"}) {
    EXPECT_EQ(net.GetNode(f)->Header().SetId(id), -30) << id;
    EXPECT_STREQ(net.GetNode(f)->GetId(), "f");
  }
  net.GetNode(f)->Header().SetName("f\xEF\xBF\xBFg");
  std::string refused;
  EXPECT_EQ(net.WriteString(refused), -2);
  EXPECT_EQ(refused, "");
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "Node 'f': its text in the element 'name' holds the non-character U+FFFF, which no XML document "
               "can hold");
}

// Names are written in the layout section as they are, but were read with
// the backslash escapes of comments resolved: a backslash in a name was lost
// on every read. Captions of text boxes are written with escapes and keep
// being read with them.
TEST(DocumentTextRegression, BackslashesInNamesSurviveADocument) {
  VRK_network net;
  int a = net.AddNode(VRK_nodeDef::kCpt, "a");
  ASSERT_EQ(net.GetNode(a)->Header().SetName("C:\\new\\table \\n"), 0);
  VRK_textBox box;
  box.text = "two\nlines \\ and a backslash";
  box.width = box.height = 10;
  net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain)->textBoxes.push_back(box);
  std::string text = tarsk_test::WriteXvrk(net);
  VRK_network back;
  ASSERT_EQ(tarsk_test::ReadXvrk(back, text), 0) << text;
  EXPECT_STREQ(back.GetNode(back.FindNode("a"))->Header().GetName(), "C:\\new\\table \\n");
  const std::vector<VRK_textBox>& boxes = back.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain)->textBoxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "two\nlines \\ and a backslash");
}

// A negative width or height (a text file may give one) was written as a
// rectangle whose corners are out of order; the reader takes the corners in
// order, so the document read back wrote differently. And the centre of a
// rectangle of odd size left of or above 0 moved by one on every read. The
// corners are written in order, with the negative size beside them, and the
// rectangle reads back as it was stored, signs and all.
TEST(DocumentTextRegression, RectanglesWithNegativeSizesReadBackAsWritten) {
  VRK_network net;
  VRK_textBox box;
  box.text = "note";
  box.centerX = 100;
  box.centerY = -7;
  box.width = -97;
  box.height = -INT_MAX;
  net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain)->textBoxes.push_back(box);
  box.centerX = -3;
  box.width = 5;
  net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain)->textBoxes.push_back(box);
  std::string text = tarsk_test::WriteXvrk(net);
  VRK_network back;
  ASSERT_EQ(tarsk_test::ReadXvrk(back, text), 0) << text;
  const std::vector<VRK_textBox>& boxes = back.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain)->textBoxes;
  ASSERT_EQ(boxes.size(), 2u);
  const VRK_textBox& read = boxes[0];
  EXPECT_EQ(boxes[1].centerX, -3);
  EXPECT_EQ(boxes[1].centerY, -7);
  EXPECT_EQ(boxes[1].width, 5);
  EXPECT_EQ(read.centerX, 100);
  EXPECT_EQ(read.centerY, -7);
  EXPECT_EQ(boxes[1].height, -INT_MAX);
  EXPECT_EQ(read.width, -97);
  EXPECT_EQ(read.height, -INT_MAX);
  EXPECT_EQ(tarsk_test::WriteXvrk(back), text);
}

// ---- Sizes no memory holds ---------------------------------------------------------

// A pattern of 2^20 variables (4 TB of marks) was filled row by row, each
// row granted on its own, until the process was killed; the square is now
// weighed first and refused.
TEST(MemoryRegression, HugePatternIsRefusedBeforeItIsFilled) {
  VRK_pattern pattern;
  pattern.SetSize(3);
  pattern.SetEdge(0, 1, VRK_pattern::Directed);
  EXPECT_THROW(pattern.SetSize(1 << 20), std::bad_alloc);
  ASSERT_EQ(pattern.GetSize(), 3);
  EXPECT_EQ(pattern.GetEdge(0, 1), VRK_pattern::Directed);
}

}  // namespace

namespace {

// A knowledge file that names tier 5 only reads with the width 0 for tiers 0
// to 4, which the writer wrote and the reader then refused: the file written
// from a file that was read could not be read. The writer now gives widths
// below 1 the width of a missing tier.
TEST(KnowledgeRegression, SkippedTiersGetAWidthThatReadsBack) {
  std::string path = WriteTempFile("tiers.xml",
                                   "<knowledge version=\"1.0\"><tier index=\"2\" width=\"7\"/>"
                                   "<variable id=\"x\" position=\"0 0 1 1\"/></knowledge>");
  VRK_bkKnowledge knowledge;
  std::string error;
  ASSERT_EQ(knowledge.ReadFile(path, &error), 0) << error;
  EXPECT_EQ(knowledge.tierWidths, (std::vector<int>{0, 0, 7}));
  knowledge.tierWidths[2] = -4;
  std::string out = TempFilePath("tiers-out.xml");
  ASSERT_EQ(knowledge.WriteFile(out, &error), 0) << error;
  VRK_bkKnowledge back;
  ASSERT_EQ(back.ReadFile(out, &error), 0) << error << "\n" << ReadWholeFile(out);
  EXPECT_EQ(back.tierWidths, (std::vector<int>{320, 160, 160}));
}

// Comments were written with backslash escapes but read as they stood: a
// line break came back as a backslash and an n, a backslash doubled on every
// save and load.
TEST(KnowledgeRegression, CommentsSurviveASaveAndLoad) {
  VRK_bkKnowledge knowledge;
  knowledge.variables = {{"a", "two\nlines\tand C:\\dir", {}}, {"b", "", {}}};
  knowledge.forcedArcs = {{0, 1}};
  knowledge.arcComments[{0, 1}] = "known \\ cause";
  std::string path = TempFilePath("comments.xml"), error;
  ASSERT_EQ(knowledge.WriteFile(path, &error), 0) << error;
  VRK_bkKnowledge back;
  ASSERT_EQ(back.ReadFile(path, &error), 0) << error;
  EXPECT_EQ(back.variables.at(0).comment, "two\nlines\tand C:\\dir");
  EXPECT_EQ((back.arcComments[{0, 1}]), "known \\ cause");
}

}  // namespace

}  // namespace engine_regression_test
