// Texts of any length in every format of other tools: long identifiers and
// names (longer than the first buffer of the tokenizer) read and write back
// whole, and an identifier or a text too long to stay one token of the
// readers is refused by the writer, naming the node, before any file is
// made.
#include <gtest/gtest.h>

#include <string>

#include "formats/native/file_format.h"
#include "formats/native/tokenizer.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace long_texts_test {

namespace {

using tarsk_test::LogText;

const char* const kWritable[] = {"net", "dne", "dsc", "erg", "bif"};

TEST(LongTexts, LongIdentifiersAndNamesRoundTripInEveryFormat) {
  std::string id(5000, 'a');
  std::string name(12000, 'n');
  for (const char* extension : kWritable) {
    VRK_network source;
    int a = tarsk_test::AddCpt(source, id.c_str(), 2, {}, {0.25, 0.75});
    tarsk_test::AddCpt(source, "b", 2, {a}, {0.5, 0.5, 0.125, 0.875});
    source.GetNode(a)->Header().SetName(name.c_str());
    std::string path = TempFilePath(std::string("long.") + extension);
    ASSERT_EQ(source.WriteFile(path.c_str()), 0) << extension << "\n" << LogText(source);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << extension << "\n" << LogText(back);
    // XMLBIF keeps names only; its identifiers come from them.
    bool namesOnly = std::string(extension) == "bif";
    tarsk_test::ExpectSameTables(source, back, 0, namesOnly);
    // Ergo keeps no names.
    if (std::string(extension) == "erg") continue;
    std::string read = back.GetNode(back.GetFirstNode())->Header().GetName();
    EXPECT_TRUE(read == name) << extension << ": " << read.size() << " bytes read back";
  }
}

TEST(LongTexts, IdentifierTooLongToReadBackIsRefusedBeforeAnyOutput) {
  std::string id(VRK_tokenizer::kMaxTokenText + 10, 'a');
  const std::string shown = "'" + std::string(60, 'a') + "...' (" + std::to_string(id.size()) + " characters)";
  const char* const formats[][2] = {{"net", "Hugin"}, {"dne", "Netica"}, {"dsc", "MSBN"}, {"erg", "Ergo"}};
  for (const auto& format : formats) {
    VRK_network net;
    tarsk_test::AddCpt(net, id.c_str(), 2);
    std::string path = WriteTempFile(std::string("kept.") + format[0], "old content");
    EXPECT_EQ(net.WriteFile(path.c_str()), -2) << format[0];
    EXPECT_NE(LogText(net).find("ERROR: Node " + shown + " cannot be saved in " + format[1] +
                                " format: its identifier " + shown + " is longer than the " +
                                std::to_string(VRK_tokenizer::kMaxTokenText) + " characters its reader takes"),
              std::string::npos)
        << format[0] << "\n" << LogText(net);
    EXPECT_EQ(ReadWholeFile(path), "old content") << format[0];
  }
}

// The texts each format writes (names, comments, property values) are
// refused the same way when they are too long to be read back; a text the
// format does not hold (a comment in Hugin or MSBN files) is no reason to
// refuse.
TEST(LongTexts, TextsTooLongToReadBackAreRefusedBeforeAnyOutput) {
  const std::string tooLong(VRK_tokenizer::kMaxTokenText + 1, 't');
  const std::string limit = std::to_string(VRK_tokenizer::kMaxTokenText);
  struct Case {
    const char* extension;
    const char* text;  // name, comment, property or network
    std::string message;
  } cases[] = {
      {"dne", "name", "ERROR: Node 'a' cannot be saved in Netica format: its name is longer than the " + limit},
      {"dne", "comment", "ERROR: Node 'a' cannot be saved in Netica format: its comment is longer than the " + limit},
      {"dne", "property",
       "ERROR: Node 'a' cannot be saved in Netica format: the value of one of its properties is longer than the " +
           limit},
      {"dne", "network", "ERROR: The network cannot be saved in Netica format: its name is longer than the " + limit},
      {"net", "name", "ERROR: Node 'a' cannot be saved in Hugin format: its name is longer than the " + limit},
      {"net", "property",
       "ERROR: Node 'a' cannot be saved in Hugin format: the value of one of its properties is longer than the " +
           limit},
      {"net", "comment", ""},
      {"dsc", "name", "ERROR: Node 'a' cannot be saved in MSBN format: its name is longer than the " + limit},
      {"dsc", "network", "ERROR: The network cannot be saved in MSBN format: its name is longer than the " + limit},
      {"dsc", "comment", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + c.text);
    VRK_network net;
    int a = tarsk_test::AddCpt(net, "a", 2);
    std::string what = c.text;
    if (what == "name") net.GetNode(a)->Header().SetName(tooLong.c_str());
    if (what == "comment") net.GetNode(a)->Header().SetComment(tooLong.c_str());
    if (what == "property") net.GetNode(a)->Header().GetUserProperties().AddProperty("p", tooLong.c_str());
    if (what == "network") net.Header().SetName(tooLong.c_str());
    std::string path = WriteTempFile(std::string("kept.") + c.extension, "old content");
    if (c.message.empty()) {
      EXPECT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
      continue;
    }
    EXPECT_EQ(net.WriteFile(path.c_str()), -2);
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << LogText(net);
    EXPECT_EQ(ReadWholeFile(path), "old content");
  }
}

TEST(LongTexts, LongWordsInReadFilesNeedNoFixedBuffer) {
  std::string word(3000, 'w');
  struct Case {
    const char* extension;
    std::string text;
  };
  const Case cases[] = {
      {"erg", "1\n2\n0\n/* Probabilities */\n2 0.5 0.5\n/* Names */\n" + word + "\n/* Labels */\n" + word + " b\n"},
      {"dxp", "diagnostic network \"n\"\nkb { }\nnodes {\n standard A { NAME : \"  " + word +
                  "  \"; type : discrete [ 2 ] = 3 D { standard a { NAME : \"" + word +
                  "\"; } standard b { NAME : \"b\"; } }; }\n}\nnetwork { }\n"},
  };
  for (const Case& c : cases) {
    std::string path = WriteTempFile(std::string("words.") + c.extension, c.text);
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << c.extension << "\n" << LogText(net);
    int h = net.GetFirstNode();
    ASSERT_GE(h, 0);
    EXPECT_EQ(std::string(net.GetNode(h)->Header().GetName()), word) << c.extension;
    EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, h)[0], word) << c.extension;
  }
}

}  // namespace

}  // namespace long_texts_test
