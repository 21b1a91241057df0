// Background knowledge: its XML file both ways, the reader's refusals, the
// writer's fill-ins and refusals, and matching to a data set.
#include "learning/structure/bk_knowledge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sampled_data.h"
#include "support/child_process.h"
#include "support/temp_files.h"

namespace bk_knowledge_test {

namespace {

using Pairs = VRK_bkKnowledge::PairList;

// WriteFile changes the object it writes, filling in what is missing, so the checks after the read
// compare against k as the writer left it, not as it was set up here.
TEST(BkKnowledge, FileRoundTrip) {
  VRK_bkKnowledge k;
  // Column names and comments keep tabs, line breaks and backslashes.
  k.variables = {{"a\tcolumn", "first & <one>\r\nsecond \\n line", {10, 10, 82, 46}},
                 {"b\nc", "", {}},
                 {"c\r", "", {200, 10, 272, 46}}};
  k.tierWidths = {320, 160};
  // Each pair is a variable index and its tier, so c goes to tier 1. Variables that are not listed
  // count as tier 0.
  k.tierAssignments = {{2, 1}};
  k.forcedArcs = {{0, 1}};
  k.forbiddenArcs = {{0, 1}, {2, 0}};
  // The comment is keyed by the pair alone, so this one entry serves both the forced and the
  // forbidden arc 0 -> 1.
  k.arcComments[{0, 1}] = "shared comment";
  std::string path = TempFilePath("round.xml");
  std::string error;
  ASSERT_EQ(k.WriteFile(path, &error), 0) << error;
  // The numbers are left, top, right and bottom: b's top is a's bottom 46 plus a gap of 10, and a
  // height of 36 gives 92.
  EXPECT_EQ(k.variables[1].position, (std::vector<int>{10, 56, 82, 92}));  // filled in below a
  VRK_bkKnowledge back;
  ASSERT_EQ(back.ReadFile(path, &error), 0) << error;
  ASSERT_EQ(back.variables.size(), 3u);
  // An XML parser turns a raw tab or line break in an attribute into a space, so these ids come
  // back intact only if the writer escapes them.
  for (size_t i = 0; i < 3; i++) EXPECT_EQ(back.variables[i].id, k.variables[i].id) << i;
  // The carriage return must survive XML line-end handling, which folds a raw \r\n into \n, and
  // the backslash followed by n must stay two characters.
  EXPECT_EQ(back.variables[0].comment, "first & <one>\r\nsecond \\n line");
  EXPECT_EQ(back.variables[1].position, (std::vector<int>{10, 56, 82, 92}));
  EXPECT_EQ(back.forcedArcs, k.forcedArcs);
  EXPECT_EQ(back.forbiddenArcs, k.forbiddenArcs);
  EXPECT_EQ(back.tierAssignments, k.tierAssignments);
  EXPECT_EQ(back.tierWidths, k.tierWidths);
  EXPECT_EQ(back.arcComments, k.arcComments);
}

TEST(BkKnowledge, WriterFillsInVariablesWidthsAndPositions) {
  VRK_bkKnowledge k;
  // With no variables given, the highest index named by an arc sets how many are made: index 2
  // gives var0, var1 and var2.
  k.forcedArcs = {{0, 2}};
  ASSERT_EQ(k.WriteFile(TempFilePath("fill.xml"), nullptr), 0);
  ASSERT_EQ(k.variables.size(), 3u);
  EXPECT_EQ(k.variables[2].id, "var2");
  EXPECT_EQ(k.tierWidths, (std::vector<int>{320, 160}));
  EXPECT_EQ(k.variables[0].position, (std::vector<int>{10, 10, 82, 46}));
  EXPECT_EQ(k.variables[1].position, (std::vector<int>{10, 56, 82, 92}));
  // Each box starts 46 below the one before it, so the third has its top at 10 + 2 * 46 = 102 and
  // its bottom at 138.
  EXPECT_EQ(k.variables[2].position, (std::vector<int>{10, 102, 82, 138}));
}

TEST(BkKnowledge, WriterRefusesKnowledgeItCouldNotReadBack) {
  // The target already has content, so a refusal that came after the file was opened for writing
  // would show as lost text.
  std::string path = WriteTempFile("keep.xml", "old content");
  VRK_bkKnowledge empty;
  std::string error;
  EXPECT_EQ(empty.WriteFile(path, &error), -2);
  EXPECT_EQ(error, "WriteFile: the knowledge has no variables");
  // Matched knowledge whose arcs name columns past its own variables.
  VRK_bkKnowledge matched;
  matched.variables = {{"a", "", {}}, {"b", "", {}}};
  // Index 5 is refused here rather than filled in, because the knowledge already names two
  // variables of its own.
  matched.forcedArcs = {{0, 5}};
  EXPECT_EQ(matched.WriteFile(path, &error), -2);
  EXPECT_EQ(ReadWholeFile(path), "old content");
  // The arc is valid now, which leaves the missing directory as the cause. A file failure gives
  // -103, a refusal of the knowledge itself -2.
  matched.forcedArcs = {{0, 1}};
  EXPECT_EQ(matched.WriteFile(TempFilePath("no/such/dir.xml"), &error), -103);
  // A column name with a character no XML document can hold.
  matched.variables[1].id = "b\x02";
  EXPECT_EQ(matched.WriteFile(path, &error), -2);
  EXPECT_EQ(error,
            "WriteFile: Variable 'b\x02': its text in the attribute 'id' of the element 'variable' holds the control "
            "character U+0002, which no XML document can hold");
  EXPECT_EQ(ReadWholeFile(path), "old content");
}

TEST(BkKnowledge, ReaderRefusals) {
  struct Case {
    const char* body;
    const char* message;
  };
  const std::string head = "<?xml version=\"1.0\"?>\n";
  // Versions "1" and "1e0" pass the version check and fail only later on a tier, so the version is
  // compared as a number. The second case fails because its variable comes before any tier. Tier
  // widths are stored up to the highest index, so accepting 666666661 would ask for about 2.7 GB
  // of ints.
  std::vector<Case> cases = {
      {"<knowledge version=\"1.1\"><tier index=\"0\" width=\"5\"/><variable id=\"a\" position=\"1 2 3 "
       "4\"/></knowledge>",
       "Invalid version attribute '1.1', expected '1.0'"},
      {"<knowledge version=\"1\"><variable id=\"a\" position=\"1 2 3 4\"/><tier index=\"0\" width=\"5\"/></knowledge>",
       "Invalid tier index specified for 'a'"},
      {"<knowledge version=\"1e0\"><tier index=\"-1\" width=\"5\"/></knowledge>", "Invalid tier index"},
      {"<knowledge version=\"1.0\"><tier index=\"666666661\" width=\"5\"/></knowledge>", "Invalid tier index"},
      {"<knowledge version=\"1.0\"><tier index=\"0\" width=\"0\"/></knowledge>", "Invalid tier width"},
      {"<knowledge version=\"1.0\"><tier index=\"0\" width=\"5\"/><variable id=\"a\" position=\"1 2 3 4\"/>"
       "<variable id=\"a\" position=\"1 2 3 4\"/></knowledge>",
       "Duplicated variable id: 'a'"},
      {"<knowledge version=\"1.0\"><tier index=\"0\" width=\"5\"/><variable id=\"a\" position=\"1 2 3\"/></knowledge>",
       "Invalid variable position specified for 'a'"},
      {"<knowledge version=\"1.0\"><tier index=\"0\" width=\"5\"/><variable id=\"a\" position=\"1 2 3 4\"/>"
       "<force from=\"a\" to=\"b\"/></knowledge>",
       "Invalid arc: 'a' -> 'b'"},
      {"<knowledge version=\"1.0\"><tier index=\"0\" width=\"5\"/></knowledge>", "Required element 'variable'"},
      {"<knowledge version=\"1.0\" extra=\"1\"><tier index=\"0\" width=\"5\"/></knowledge>", "extra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string path = WriteTempFile("bad.xml", head + c.body);
    VRK_bkKnowledge k;
    k.variables = {{"old", "", {}}};
    std::string error;
    EXPECT_EQ(k.ReadFile(path, &error), -103);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(error.rfind("Error at ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A failed read leaves the knowledge as it was, as every reader does.
    EXPECT_EQ(k.FindVariable("old"), 0);
    EXPECT_EQ(k.variables.size(), 1u);
  }
}

// An input without end is refused at its first byte that is no XML, not
// gathered until memory runs out (run where it could not be).
TEST(BkKnowledge, InputWithoutEndIsRefusedAtOnce) {
  // The limit holds for a whole process, so it is set in a child. Assertions made there would not
  // reach this process, so the exit status carries the result: 77 for no limit, 1 for a wrong
  // return code, 2 for a wrong message.
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([] {
    if (!tarsk_test::LimitAddressSpace(32LL << 20)) return 77;
    VRK_bkKnowledge k;
    std::string error;
    if (k.ReadFile("/dev/zero", &error) != -103) return 1;
    return error == "Error at 1, 0: not an XML document: not well-formed (invalid token) before its first element" ? 0
                                                                                                                : 2;
  });
  ASSERT_TRUE(child.exited);
  if (child.status == 77) GTEST_SKIP() << "no address-space limit under the sanitizers";
  EXPECT_EQ(child.status, 0);
}

TEST(BkKnowledge, ReaderDetails) {
  std::string path = WriteTempFile(
      "details.xml",
      "<?xml version=\"1.0\"?><knowledge version=\"1.0\"><tier index=\"2\" width=\"50\"/>"
      "<variable id=\"a\" tier=\"0\" position=\"1 2 3 4 5\"/><variable id=\"b\" tier=\"1\" position=\"1 2 3 4\"/>"
      "<forbid from=\"b\" to=\"a\"><comment>no</comment></forbid></knowledge>");
  VRK_bkKnowledge k;
  ASSERT_EQ(k.ReadFile(path, nullptr), 0);
  // Only tier 2 is in the file. The gaps below it get width 0, a value the reader refuses when a
  // file states it.
  EXPECT_EQ(k.tierWidths, (std::vector<int>{0, 0, 50}));
  // A fifth number is ignored, while fewer than four are an error.
  EXPECT_EQ(k.variables[0].position, (std::vector<int>{1, 2, 3, 4}));
  // Tier 0 is the default and is not stored, so only b has an entry.
  EXPECT_EQ(k.tierAssignments, (Pairs{{1, 1}}));
  EXPECT_EQ(k.GetTier(0), 0);
  EXPECT_EQ(k.GetTier(1), 1);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ((k.arcComments[{1, 0}]), "no");
}

TEST(BkKnowledge, MatchData) {
  // Column order differs from the variable order below, so A maps to column 1, C to column 0 and B
  // to none.
  VRK_dataset data = tarsk_test::MakeDiscreteData({"C", "A"}, {{0, 1}, {1, 0}});
  VRK_bkKnowledge k;
  k.variables = {{"A", "", {}}, {"B", "", {}}, {"C", "", {}}};
  k.forcedArcs = {{0, 1}, {2, 0}};
  k.tierAssignments = {{1, 2}, {0, 1}};
  ASSERT_EQ(k.MatchData(data, nullptr), 0);
  // C -> A, stored as {2, 0}, becomes {0, 1} in columns. A -> B is dropped because B has no
  // column.
  EXPECT_EQ(k.forcedArcs, (Pairs{{0, 1}}));
  EXPECT_EQ(k.tierAssignments, (Pairs{{1, 1}}));
  // The variable list keeps its order and length, so from here on variable indices and the column
  // numbers in the pairs are two different numberings.
  EXPECT_EQ(k.variables.size(), 3u);
  // Matched again, the pairs are read as variable indices once more; one
  // past the variables has no column and is dropped, never read past the map.
  k.forcedArcs = {{2, 0}, {0, 7}};
  ASSERT_EQ(k.MatchData(data, nullptr), 0);
  EXPECT_EQ(k.forcedArcs, (Pairs{{0, 1}}));

  VRK_bkKnowledge strangers;
  strangers.variables = {{"x", "", {}}};
  std::string error;
  EXPECT_EQ(strangers.MatchData(data, &error), -2);
  EXPECT_EQ(error, "MatchData: there are no matches between dataset and background knowledge.");

  VRK_bkKnowledge blank;
  // Without variables there is nothing to match by name: the list is taken from the data set's
  // columns, and the arc's indices stand as column numbers.
  blank.forcedArcs = {{1, 0}};
  ASSERT_EQ(blank.MatchData(data, nullptr), 0);
  ASSERT_EQ(blank.variables.size(), 2u);
  EXPECT_EQ(blank.variables[0].id, "C");
  EXPECT_EQ(blank.forcedArcs, (Pairs{{1, 0}}));
}

}  // namespace

}  // namespace bk_knowledge_test
