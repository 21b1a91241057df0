// Statements of words a reader does not know, in the formats whose readers
// pass such words over: each word is said once per block, where it first
// stood, with how often and on which lines; the read succeeds and keeps
// the network the file gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/native/unknown_words.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace unknown_words_test {

namespace {

using tarsk_test::LogText;

struct Case {
  const char* file;  // the extension picks the reader
  std::string text;
  std::string log;
};

TEST(UnknownWords, EachWordIsSaidOncePerBlockWithItsCount) {
  const std::vector<Case> cases = {
      {"potential.net",
       "net\n{\n}\nnode A\n{\n states = (\"y\" \"n\");\n}\npotential (A)\n{\n foo = 1;\n foo = 2;\n bar = 1;\n"
       " foo = 3;\n data = (0.25 0.75);\n}\n",
       "-100 (line 10) : WARNING: 'foo' : Unknown potential statement (3 times, lines 10 to 13); passed over\n"
       "-100 (line 12) : WARNING: 'bar' : Unknown potential statement; passed over\n"},
      {"objects.dsc",
       "belief network \"n\"\nnode A { type : discrete [ 2 ] = { \"y\", \"n\" }; foo : 1; foo : 2; }\nzz \"q\" { 1; }\n"
       "zz \"r\" { 2; }\nprobability ( A ) {\n 0.25, 0.75;\n}\n",
       "-100 (line 2) : WARNING: 'foo' : Unknown Node Statement (2 times, line 2); passed over\n"
       "-100 (line 3) : WARNING: 'zz' : Unknown Object (2 times, lines 3 to 4); passed over\n"},
      {"fields.dxp",
       "diagnostic network \"n\"\nkb { }\nnodes {\n standard A {\n  FOO : 1;\n"
       "  type : discrete [ 2 ] = 3 D { standard a { NAME : \"y\"; } standard b { NAME : \"n\"; } };\n"
       "  FOO : 2;\n }\n standard B {\n  FOO : 3;\n"
       "  type : discrete [ 2 ] = 3 D { standard a { NAME : \"y\"; } standard b { NAME : \"n\"; } };\n }\n}\n"
       "network {\n standard A parent ( ) { PROB : { ( ) ; 0.25, 0.75 ; } }\n"
       " standard B parent ( ) { PROB : { ( ) ; 0.5, 0.5 ; } }\n}\n",
       // One block per node: B's FOO is its own.
       "-100 (line 5) : WARNING: 'FOO' : Unknown Node Statement (2 times, lines 5 to 7); passed over\n"
       "-100 (line 10) : WARNING: 'FOO' : Unknown Node Statement; passed over\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    VRK_network net;
    ASSERT_EQ(net.ReadFile(WriteTempFile(c.file, c.text).c_str()), 0) << LogText(net);
    EXPECT_EQ(LogText(net), c.log);
    // (The KI reader rounds tables to five decimals.)
    const std::vector<double> table = tarsk_test::TableOf(net, net.FindNode("A"));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_NEAR(table[0], 0.25, 1e-12);
    EXPECT_NEAR(table[1], 0.75, 1e-12);
  }
}

// A block of more distinct unknown words than the tally holds: the words
// counted so far are said when one more would not fit, and counting starts
// afresh, so that the tally never outgrows the file and the log keeps the
// order of the lines (a word met again afterwards is said again, with the
// count since).
TEST(UnknownWords, DistinctWordsBeyondTheTallyAreSaidInTheOrderOfTheirLines) {
  const int words = static_cast<int>(VRK_unknownWords::kMaxWords) + 2;
  std::string text = "bnet N {\nnode A {\n\tstates = (y, n);\n\tparents = ();\n";
  for (int i = 0; i < words; i++) text += "\tw" + std::to_string(i) + " = 1;\n";
  text += "\tw0 = 2;\n\tw" + std::to_string(words - 1) + " = 2;\n\tprobs = (0.25, 0.75);\n\t};\n};\n";
  VRK_network net;
  ASSERT_EQ(net.ReadFile(WriteTempFile("many_words.dne", text).c_str()), 0);
  const VRK_logger& log = *net.GetLogger();
  // The first kMaxWords once each, then the last two and w0 again.
  EXPECT_EQ(log.GetNumberLogged(), words + 1);
  int previous = 0;
  for (int i = 0; i < log.GetNumberOfErrors(); i++) {
    const int line = std::stoi(std::string(log.GetErrorMessage(i)).substr(6));
    EXPECT_GE(line, previous) << log.GetErrorMessage(i);
    previous = line;
  }
  EXPECT_EQ(std::string(log.GetErrorMessage(0)), "(line 5) : WARNING: 'w0' : Unknown Node Statement; passed over");
  EXPECT_EQ(std::string(log.GetLastErrorMessage()),
            "(line " + std::to_string(5 + words) + ") : WARNING: 'w0' : Unknown Node Statement; passed over");
  EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("A")), (std::vector<double>{0.25, 0.75}));
}

}  // namespace

}  // namespace unknown_words_test
