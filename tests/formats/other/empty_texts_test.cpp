// "No description" and "the empty description" through every writable
// format: the native formats keep them apart (none reads back as none, the
// empty text as the empty text), for the network, its nodes and submodels.
// The other tools' formats leave an empty description out, so both read back
// as none, and drop submodels; the Ergo reader describes a node by its
// identifier. The list the Javadoc of Network.writeFile gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/header.h"
#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace empty_texts_test {

namespace {

using tarsk_test::LogText;

const char* const kNone = "(none)";

std::string Shown(const char* text) { return text == nullptr ? kNone : text; }

// What a description written as none, or as the empty text, reads back as:
// the network's, node a's and submodel S's ("-": the format drops the
// submodel).
struct Row {
  const char* format;
  const char* written;
  std::vector<std::string> readBack;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"xvrk", kNone, {kNone, kNone, kNone}}, {"xvrk", "", {"", "", ""}},
      {"vrk", kNone, {kNone, kNone, kNone}},  {"vrk", "", {"", "", ""}},
      {"dne", kNone, {kNone, kNone, "-"}},    {"dne", "", {kNone, kNone, "-"}},
      {"net", kNone, {kNone, kNone, "-"}},    {"net", "", {kNone, kNone, "-"}},
      {"dsc", kNone, {kNone, kNone, "-"}},    {"dsc", "", {kNone, kNone, "-"}},
      {"bif", kNone, {kNone, kNone, "-"}},    {"bif", "", {kNone, kNone, "-"}},
      {"erg", kNone, {kNone, "a", "-"}},      {"erg", "", {kNone, "a", "-"}},
  };
  return rows;
}

TEST(EmptyTexts, NoDescriptionAndTheEmptyOneThroughEveryFormat) {
  for (const Row& row : Rows()) {
    const char* text = std::string(row.written) == kNone ? nullptr : row.written;
    SCOPED_TRACE(std::string(row.format) + ", written " + Shown(text));
    VRK_network net;
    int a = tarsk_test::AddCpt(net, "a", 2, {}, {0.25, 0.75});
    tarsk_test::AddCpt(net, "b", 2, {a}, {0.5, 0.5, 0.25, 0.75});
    int sub = net.GetSubmodelSet()->CreateSubmodel(VRK_submodelSet::kMain, "S");
    ASSERT_GE(sub, 0);
    net.Header().SetComment(text);
    net.GetNode(a)->Header().SetComment(text);
    net.GetSubmodelSet()->GetSubmodel(sub)->header.SetComment(text);
    std::string path = TempFilePath(std::string("descriptions.") + row.format);
    ASSERT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
    int ba = back.FindNode("a");
    ASSERT_GE(ba, 0);
    VRK_intArray children;
    back.GetSubmodelSet()->GetChildSubmodels(VRK_submodelSet::kMain, children);
    std::string submodel = children.GetSize() > 0
                               ? Shown(back.GetSubmodelSet()->GetSubmodel(children[0])->header.GetComment())
                               : "-";
    EXPECT_EQ((std::vector<std::string>{Shown(back.Header().GetComment()),
                                        Shown(back.GetNode(ba)->Header().GetComment()), submodel}),
              row.readBack);
  }
}

}  // namespace

}  // namespace empty_texts_test
