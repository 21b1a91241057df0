// Texts of any length in every format of other tools: long identifiers read
// and write back whole, names longer than a token of the text readers are
// written cut so that they read back, and an identifier too long to stay one
// token of the readers is refused by the writer, naming it, before any file
// is made.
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
    std::string expected = namesOnly ? name : name.substr(0, VRK_fileFormat::kMaxWrittenText);
    EXPECT_TRUE(read == expected) << extension << ": " << read.size() << " bytes read back";
  }
}

TEST(LongTexts, IdentifierTooLongToReadBackIsRefusedBeforeAnyOutput) {
  std::string id(VRK_tokenizer::kMaxTokenText + 10, 'a');
  for (const char* extension : {"net", "dne", "dsc", "erg"}) {
    VRK_network net;
    tarsk_test::AddCpt(net, id.c_str(), 2);
    std::string path = WriteTempFile(std::string("kept.") + extension, "old content");
    EXPECT_EQ(net.WriteFile(path.c_str()), -2) << extension;
    EXPECT_NE(LogText(net).find("ERROR: '" + std::string(40, 'a') + "...' : Identifier too long to be read back"),
              std::string::npos)
        << extension << "\n" << LogText(net);
    EXPECT_EQ(ReadWholeFile(path), "old content") << extension;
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
