// Texts of other tools' files: valid UTF-8 is kept, anything else is taken as
// Latin-1 and converted, so that names read from old files are UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "foundation/text_encoding.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace text_encoding_test {

namespace {

TEST(TextEncoding, Utf8IsKeptAndEverythingElseIsLatin1) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},                   // UTF-8 stays
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},         // four bytes stay
      {"caf\xe9", "caf\xc3\xa9"},                       // Latin-1 e-acute
      {"\xc3", "\xc3\x83"},                             // a cut sequence is Latin-1
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                 // an overlong form is not UTF-8
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},     // nor a surrogate
      {"\xff", "\xc3\xbf"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    VRK_makeUtf8(text);
    EXPECT_EQ(text, c.out);
    EXPECT_TRUE(VRK_isValidUtf8(text.data(), text.size()));
  }
}

TEST(TextEncoding, Latin1NamesOfAHuginFileBecomeUtf8) {
  std::string path = WriteTempFile(
      "latin.net", "net { }\nnode A { label = \"Caf\xe9\"; states = (\"\xe9t\xe9\" \"hiver\"); }\npotential (A) { }\n");
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0);
  int a = net.FindNode("A");
  EXPECT_STREQ(net.GetNode(a)->Header().GetName(), "Caf\xc3\xa9");
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, a)[0], "\xc3\xa9t\xc3\xa9");
}

}  // namespace

}  // namespace text_encoding_test
