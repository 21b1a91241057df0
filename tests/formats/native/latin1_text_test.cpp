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

namespace latin1_text_test {

// A text in memory is decoded already (a Java string, handed over as UTF-8):
// the encoding its XML declaration names, that of the file it may once have
// come from, must not decode it a second time. Before, "été 中" read from a
// text declaring ISO-8859-1 came back as "Ã©tÃ© ä¸­". A file is still read in
// the encoding it declares.
TEST(Latin1Text, ATextIsReadAsTheUtf8ItIsWhateverItsDeclarationSays) {
  const std::string name = "\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD";  // été 中
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2);
  ASSERT_EQ(net.GetNode(a)->Header().SetName(name.c_str()), 0);
  ASSERT_EQ(net.Header().SetComment(name.c_str()), 0);
  const std::string written = tarsk_test::WriteXvrk(net);
  const std::string utf8Declaration = "encoding=\"UTF-8\"";
  ASSERT_NE(written.find(utf8Declaration), std::string::npos);
  for (const char* declared : {"encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"", "encoding=\"US-ASCII\"",
                               "encoding=\"UTF-16\"", "encoding=\"windows-1252\""}) {
    SCOPED_TRACE(declared);
    std::string text = written;
    text.replace(text.find(utf8Declaration), utf8Declaration.size(), declared);
    VRK_network back;
    ASSERT_EQ(back.ReadString(text.c_str()), 0) << back.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(Text(back.GetNode(back.FindNode("a"))->Header().GetName()), name);
    EXPECT_EQ(Text(back.Header().GetComment()), name);
    EXPECT_EQ(tarsk_test::WriteXvrk(back), written);
  }
  // The same bytes in a file declaring ISO-8859-1 are Latin-1: each byte one
  // character, as the file says. "\xC3\xA9" is then "Ã©" (U+00C3 U+00A9).
  std::string text = written;
  text.replace(text.find(utf8Declaration), utf8Declaration.size(), "encoding=\"ISO-8859-1\"");
  VRK_network fromFile;
  ASSERT_EQ(fromFile.ReadFile(WriteTempFile("declared_latin1.xvrk", text).c_str()), 0);
  EXPECT_EQ(Text(fromFile.GetNode(fromFile.FindNode("a"))->Header().GetName()).substr(0, 4), "\xC3\x83\xC2\xA9");
}

}  // namespace latin1_text_test
