// Older text files carry Latin-1 names and texts. They are converted to
// UTF-8 as they are read, so that the network can be written into an XML
// document that its own reader takes back; before, the XML writer wrote the
// raw bytes, reported success, and the document could not be read.
#include <gtest/gtest.h>

#include <string>

#include "foundation/header.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace latin1_text_test {

namespace {

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The text format takes only ASCII identifiers; its strings carry the rest.
const char kLatin1File[] =
    "net N\n{\n"
    " HEADER = { ID = N; NAME = \"R\xE9seau\"; COMMENT = \"\xC0 la carte\"; };\n"
    " node cafe { TYPE = CPT; HEADER = { ID = cafe; NAME = \"Se\xF1or\"; COMMENT = \"gr\xFC\xDF\"; };\n"
    "   DEFINITION = { NAMESTATES = (s0, s1); PROBABILITIES = (0.25, 0.75); }; };\n"
    " node ok { TYPE = CPT; HEADER = { ID = ok; NAME = \"d\xC3\xA9j\xC3\xA0 UTF-8\"; }; };\n"
    "};\n";

}  // namespace

TEST(Latin1Text, NamesAreConvertedOnReadingAndSurviveAnXmlRoundTrip) {
  VRK_network net;
  ASSERT_EQ(tarsk_test::ReadVrkText(net, kLatin1File), 0) << net.GetLogger()->GetLastErrorMessage();
  int node = net.FindNode("cafe");
  ASSERT_GE(node, 0);
  EXPECT_EQ(Text(net.GetNode(node)->Header().GetName()), "Se\xC3\xB1or");
  EXPECT_EQ(Text(net.GetNode(node)->Header().GetComment()), "gr\xC3\xBC\xC3\x9F");
  EXPECT_EQ(Text(net.Header().GetName()), "R\xC3\xA9seau");
  EXPECT_EQ(Text(net.Header().GetComment()), "\xC3\x80 la carte");
  // Text that was UTF-8 already is kept as it is.
  EXPECT_EQ(Text(net.GetNode(net.FindNode("ok"))->Header().GetName()), "d\xC3\xA9j\xC3\xA0 UTF-8");

  const std::string path = TempFilePath("latin1.xvrk");
  ASSERT_EQ(net.WriteFile(path.c_str()), 0);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << back.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(tarsk_test::WriteXvrk(back), tarsk_test::WriteXvrk(net));
  EXPECT_EQ(Text(back.GetNode(back.FindNode("cafe"))->Header().GetName()), "Se\xC3\xB1or");
}

// Text handed to the engine directly, not through a reader, may still hold
// Latin-1 bytes: the XML writer writes them as the characters they stand
// for, so its own reader always takes the document back.
TEST(Latin1Text, TheXmlWriterNeverWritesADocumentItsReaderRefuses) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2);
  ASSERT_EQ(net.GetNode(a)->Header().SetName("\xE9t\xE9"), 0);
  ASSERT_EQ(net.Header().SetComment("na\xEFve <&>"), 0);
  int status = -1;
  const std::string document = tarsk_test::WriteXvrk(net, nullptr, &status);
  ASSERT_EQ(status, 0);
  VRK_network back;
  ASSERT_EQ(tarsk_test::ReadXvrk(back, document), 0) << back.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(Text(back.GetNode(back.FindNode("a"))->Header().GetName()), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Text(back.Header().GetComment()), "na\xC3\xAFve <&>");
}

}  // namespace latin1_text_test
