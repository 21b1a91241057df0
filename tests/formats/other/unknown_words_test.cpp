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
      // A Hugin node attribute whose value is a list, repeated.
      {"attributes.net",
       "net\n{\n}\nnode A\n{\n states = (\"y\" \"n\");\n foo = (1 2);\n foo = (1 2);\n foo = (1 2);\n}\n"
       "potential (A) { data = (0.25 0.75); }\n",
       "-100 (line 7) : WARNING: 'foo' : Unknown node attribute whose value is not a single text, number or word (3 "
       "times, lines 7 to 9); passed over\n"},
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

// Every line a redirected log was given, in order.
class Lines : public VRK_loggerRedirect {
 public:
  explicit Lines(std::vector<std::string>& out) : out_(out) {}
  void Log(int, const char* text) override { out_.push_back(text); }
  VRK_loggerRedirect* Clone() const override { return new Lines(out_); }

 private:
  std::vector<std::string>& out_;
};

// 20,000 distinct unknown words of one block, in the Hugin and the native
// text format: each said once, in the order of their lines, as a redirected
// log writes them (those beyond the tally came first).
TEST(UnknownWords, ManyDistinctWordsAreSaidInTheOrderOfTheirLines) {
  const int words = 20000;
  std::string hugin = "net\n{\n";
  for (int i = 0; i < words; i++) hugin += " a" + std::to_string(i) + " = \"x\";\n";
  hugin += "}\nnode A\n{\n states = (\"y\" \"n\");\n}\npotential (A) { data = (0.25 0.75); }\n";
  // The native text file of a network of one node, FOO... standing after
  // its first two lines.
  VRK_network source;
  tarsk_test::AddCpt(source, "A", 2);
  const std::string written = TempFilePath("one_node.vrk");
  ASSERT_EQ(source.WriteFile(written.c_str()), 0);
  std::string vrk = ReadWholeFile(written);
  std::string foo;
  for (int i = 0; i < words; i++) foo += " FOO" + std::to_string(i) + " = 1;\n";
  vrk.insert(vrk.find('\n', vrk.find('\n') + 1) + 1, foo);
  for (const auto& file : {std::make_pair(std::string("many.net"), hugin), std::make_pair(std::string("many.vrk"), vrk)}) {
    SCOPED_TRACE(file.first);
    std::vector<std::string> lines;
    Lines redirect(lines);
    VRK_network net;
    net.GetLogger()->SetRedirect(&redirect);
    const int status = net.ReadFile(WriteTempFile(file.first, file.second).c_str());
    net.GetLogger()->SetRedirect(nullptr);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(lines.size(), static_cast<size_t>(words));
    for (int i = 0; i < words; i++)
      ASSERT_EQ(lines[static_cast<size_t>(i)].substr(0, lines[static_cast<size_t>(i)].find(')') + 1),
                "(line " + std::to_string(i + 3) + ")");
  }
}

}  // namespace

}  // namespace unknown_words_test
