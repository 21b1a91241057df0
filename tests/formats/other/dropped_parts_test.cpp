// What each format drops: a network holding every part that leaves the model
// alone (names, descriptions, documentation, user properties, layout,
// targets, saved cases, settings) is written in each format and read back;
// each part either comes back as it was or reads back as it does from a
// network that never had it, as the list of the format says (the list the
// Javadoc of Network.writeFile and the README give). A part that did
// neither would be changed by the round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/documentation.h"
#include "foundation/header.h"
#include "foundation/int_array.h"
#include "foundation/screen_info.h"
#include "foundation/text_box.h"
#include "foundation/user_properties.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace dropped_parts_test {

namespace {

using tarsk_test::LogText;

VRK_discDef& Disc(VRK_network& net, int h) { return *dynamic_cast<VRK_discDef*>(net.GetNode(h)->GetDefinition()); }
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// One part: how it is read from a network (by the node "a" and its child
// "b"), as text, so that the copy read back is compared with the original.
struct Part {
  const char* name;
  std::function<std::string(VRK_network&, int a, int b)> read;
};

const std::vector<Part>& Parts() {
  static const std::vector<Part> parts = {
      {"network identifier", [](VRK_network& n, int, int) { return Text(n.Header().GetId()); }},
      {"network name", [](VRK_network& n, int, int) { return Text(n.Header().GetName()); }},
      {"network description", [](VRK_network& n, int, int) { return Text(n.Header().GetComment()); }},
      {"network properties",
       [](VRK_network& n, int, int) {
         const VRK_userProperties& p = n.GetUserProperties();
         return p.GetNumberOfProperties() > 0 ? Text(p.GetValue(0)) : "";
       }},
      {"node names", [](VRK_network& n, int a, int) { return Text(n.GetNode(a)->Header().GetName()); }},
      {"node descriptions", [](VRK_network& n, int a, int) { return Text(n.GetNode(a)->Header().GetComment()); }},
      {"node properties",
       [](VRK_network& n, int a, int) {
         const VRK_userProperties& p = n.GetNode(a)->Header().GetUserProperties();
         return p.GetNumberOfProperties() > 0 ? Text(p.GetValue(0)) : "";
       }},
      {"documentation",
       [](VRK_network& n, int a, int) {
         const VRK_documentation& d = n.GetNode(a)->Header().GetDocumentation();
         return d.GetSize() > 0 ? Text(d.GetTitle(0)) + "|" + Text(d.GetPath(0)) : "";
       }},
      {"outcome labels", [](VRK_network& n, int a, int) { return Text(Disc(n, a).GetOutcomeLabel(1)); }},
      {"outcome descriptions",
       [](VRK_network& n, int a, int) { return Text(Disc(n, a).GetOutcomeDescription(1)); }},
      {"default outcomes", [](VRK_network& n, int a, int) { return std::to_string(Disc(n, a).GetDefaultOutcome()); }},
      // What a diagnosis session shows or reads of a node of a diagnosis
      // type; the node here has none.
      {"node questions", [](VRK_network& n, int a, int) { return Text(n.GetNode(a)->GetQuestion()); }},
      {"outcome repair texts", [](VRK_network& n, int a, int) { return Text(Disc(n, a).GetOutcomeFix(1)); }},
      {"fault outcomes", [](VRK_network& n, int a, int) { return std::to_string(Disc(n, a).IsFaultOutcome(1)); }},
      {"point values",
       [](VRK_network& n, int a, int) {
         std::vector<double> values;
         return Disc(n, a).HasPointValues() && Disc(n, a).GetPointValues(values) == 0 ? std::to_string(values[1])
                                                                                      : "";
       }},
      {"interval bounds",
       [](VRK_network& n, int, int b) {
         std::vector<double> bounds;
         return Disc(n, b).HasIntervals() && Disc(n, b).GetIntervals(bounds) == 0 ? std::to_string(bounds[1]) : "";
       }},
      // Where the nodes stand to each other: the Hugin reader puts the
      // layout's top edge at 0.
      {"positions",
       [](VRK_network& n, int a, int b) {
         const VRK_screenInfo& s = n.GetNode(a)->Header().GetScreenInfo();
         const VRK_screenInfo& t = n.GetNode(b)->Header().GetScreenInfo();
         return std::to_string(t.centerX - s.centerX) + "," + std::to_string(t.centerY - s.centerY);
       }},
      {"box sizes",
       [](VRK_network& n, int a, int) {
         const VRK_screenInfo& s = n.GetNode(a)->Header().GetScreenInfo();
         return std::to_string(s.width) + "x" + std::to_string(s.height);
       }},
      {"colours", [](VRK_network& n, int a, int) { return std::to_string(n.GetNode(a)->Header().GetScreenInfo().color); }},
      // Shown on a, hidden on b.
      {"bar charts shown",
       [](VRK_network& n, int a, int b) {
         return std::to_string(n.GetNode(a)->Header().GetScreenInfo().barchartActive) +
                std::to_string(n.GetNode(b)->Header().GetScreenInfo().barchartActive);
       }},
      {"bar chart sizes",
       [](VRK_network& n, int a, int) {
         const VRK_screenInfo& s = n.GetNode(a)->Header().GetScreenInfo();
         return std::to_string(s.barchartWidth) + "x" + std::to_string(s.barchartHeight);
       }},
      {"border widths",
       [](VRK_network& n, int a, int) { return std::to_string(n.GetNode(a)->Header().GetScreenInfo().borderThickness); }},
      {"submodels",
       [](VRK_network& n, int, int) {
         VRK_intArray children;
         n.GetSubmodelSet()->GetChildSubmodels(VRK_submodelSet::kMain, children);
         return std::to_string(children.GetSize());
       }},
      {"text boxes",
       [](VRK_network& n, int, int) {
         return std::to_string(n.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain)->textBoxes.size());
       }},
      {"targets", [](VRK_network& n, int a, int) { return std::to_string(n.IsTarget(a)); }},
      {"saved cases", [](VRK_network& n, int, int) { return std::to_string(n.GetNumberOfCases()); }},
      {"sample count", [](VRK_network& n, int, int) { return std::to_string(n.GetNumberOfSamples()); }},
      {"other algorithm settings",
       [](VRK_network& n, int, int) {
         return std::to_string(n.GetRandSeed()) + "," + std::to_string(n.GetNumberOfDiscretizationSamples());
       }},
      {"algorithm choices",
       [](VRK_network& n, int, int) {
         return std::to_string(n.GetDefaultBNAlgorithm()) + "," + std::to_string(n.GetDefaultIDAlgorithm());
       }},
      {"relevance switch", [](VRK_network& n, int, int) { return std::to_string(n.IsRelevanceOn()); }},
  };
  return parts;
}

// The two nodes alone, and with every part set to something no reader
// makes up by itself.
void BuildBare(VRK_network& net, int& a, int& b) {
  a = tarsk_test::AddWithOutcomes(net, VRK_nodeDef::kCpt, "a", {"yes", "no"}, {});
  b = tarsk_test::AddWithOutcomes(net, VRK_nodeDef::kCpt, "b", {"low", "high"}, {a});
  ASSERT_EQ(net.GetNode(a)->GetDefinition()->SetDefinition(std::vector<double>{0.25, 0.75}), 0);
  ASSERT_EQ(net.GetNode(b)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.125, 0.875}), 0);
  net.GetNode(a)->Header().GetScreenInfo().centerX = 123;
  net.GetNode(a)->Header().GetScreenInfo().centerY = 45;
  net.GetNode(b)->Header().GetScreenInfo().centerX = 300;
  net.GetNode(b)->Header().GetScreenInfo().centerY = 200;
}

void Build(VRK_network& net, int& a, int& b) {
  BuildBare(net, a, b);
  if (::testing::Test::HasFatalFailure()) return;
  net.Header().SetId("Clinic");
  net.Header().SetName("The clinic");
  net.Header().SetComment("Chest clinic network");
  net.GetUserProperties().AddProperty("owner", "ward 7");
  net.SetNumberOfSamples(777);
  net.SetRandSeed(31);
  net.SetNumberOfDiscretizationSamples(555);
  VRK_node& node = *net.GetNode(a);
  node.Header().SetName("Smoker");
  node.Header().SetComment("Smokes daily");
  node.Header().GetUserProperties().AddProperty("unit", "packs");
  node.Header().GetDocumentation().Add("guide", "http://example.org/guide");
  ASSERT_EQ(Disc(net, a).SetOutcomeLabel(1, "N"), 0);
  ASSERT_EQ(Disc(net, a).SetOutcomeDescription(1, "never smoked"), 0);
  ASSERT_EQ(Disc(net, a).SetDefaultOutcome(1), 0);
  node.SetQuestion("Does the patient smoke?");
  ASSERT_EQ(Disc(net, a).SetOutcomeFix(1, "stop smoking"), 0);
  ASSERT_EQ(Disc(net, a).SetFaultOutcome(1, true), 0);
  ASSERT_EQ(Disc(net, a).SetPointValues(std::vector<double>{1, 2.5}), 0);
  ASSERT_EQ(Disc(net, b).SetIntervals(std::vector<double>{0, 1.5, 3}, false), 0);
  net.GetNode(b)->Header().SetName("Level");
  node.Header().GetScreenInfo().color = 0x00336699;
  node.Header().GetScreenInfo().barchartActive = true;
  node.Header().GetScreenInfo().barchartWidth = 100;
  node.Header().GetScreenInfo().barchartHeight = 50;
  node.Header().GetScreenInfo().borderThickness = 3;
  net.SetDefaultBNAlgorithm(7);
  net.SetDefaultIDAlgorithm(1);
  net.SetRelevanceOn(false);
  node.Header().GetScreenInfo().width = 70;
  node.Header().GetScreenInfo().height = 30;
  ASSERT_GE(net.GetSubmodelSet()->CreateSubmodel(VRK_submodelSet::kMain, "ward"), 0);
  VRK_textBox box;
  box.text = "note";
  box.width = box.height = 10;
  net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain)->textBoxes.push_back(box);
  ASSERT_EQ(net.SetTarget(a, true), 0);
  ASSERT_NE(net.GetCaseLibrary()->AddCase("first visit"), nullptr);
}

// What each format drops of the parts above; everything else comes back.
const std::map<std::string, std::set<std::string>>& Dropped() {
  // No format of other tools has a place for these.
  // The Netica reader shows the bar chart of every node it places (the
  // writer places every node): a hidden one reads back shown, as it does
  // from a network that never had one shown.
  const std::set<std::string> common = {"network properties", "documentation", "colours", "box sizes", "submodels",
                                        "text boxes", "targets", "saved cases", "sample count",
                                        "other algorithm settings", "algorithm choices", "relevance switch",
                                        "default outcomes", "outcome labels", "outcome descriptions",
                                        "node questions", "outcome repair texts", "fault outcomes",
                                        "bar charts shown", "bar chart sizes", "border widths"};
  auto with = [&](std::set<std::string> more) {
    more.insert(common.begin(), common.end());
    return more;
  };
  static const std::map<std::string, std::set<std::string>> dropped = {
      {"xvrk", {}},
      {"vrk", {"saved cases", "other algorithm settings", "algorithm choices", "relevance switch",
               "bar charts shown", "bar chart sizes"}},
      {"dne", with({})},
      {"net", with({"network identifier", "network name", "network description", "node descriptions"})},
      {"dsc", with({"network identifier", "network description", "node descriptions", "node properties",
                    "point values", "interval bounds"})},
      // The reader takes the identifier as the node's name and description.
      {"erg", with({"network identifier", "network name", "network description", "node names",
                    "node descriptions", "node properties", "point values", "interval bounds"})},
      {"bif", with({"node descriptions", "node properties", "point values", "interval bounds"})},
  };
  return dropped;
}

// Writes the network in the format and reads it back into back; the handles
// of a and b there.
void RoundTrip(VRK_network& net, const std::string& format, VRK_network& back, int& a, int& b) {
  std::string path = TempFilePath("parts." + format);
  ASSERT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  std::remove(path.c_str());
  a = back.FindNode("a");
  b = back.FindNode("b");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
}

TEST(DroppedParts, EachFormatKeepsOrDropsWhatItsListSays) {
  VRK_network original, bare;
  int a = -1, b = -1, bareA = -1, bareB = -1;
  Build(original, a, b);
  BuildBare(bare, bareA, bareB);
  if (HasFatalFailure()) return;
  for (const auto& [format, dropped] : Dropped()) {
    SCOPED_TRACE(format);
    VRK_network back, bareBack;
    int ba = -1, bb = -1, bareBa = -1, bareBb = -1;
    RoundTrip(original, format, back, ba, bb);
    RoundTrip(bare, format, bareBack, bareBa, bareBb);
    if (HasFatalFailure()) return;
    for (const Part& part : Parts()) {
      std::string was = part.read(original, a, b), is = part.read(back, ba, bb);
      if (dropped.count(part.name) == 0) {
        EXPECT_EQ(is, was) << part.name << " should come back";
      } else {
        EXPECT_NE(is, was) << part.name << " should be dropped";
        EXPECT_EQ(is, part.read(bareBack, bareBa, bareBb)) << part.name << " should read as if never set";
      }
      // Read from Netica, every placed node shows its bar chart.
      if (format == "dne" && std::string(part.name) == "bar charts shown") {
        EXPECT_EQ(is, "11");
      }
    }
  }
}

// Every writer but XMLBIF's writes the nodes parents first, and every
// reader numbers them in the order of the file: nodes made before their
// parents, or beside the slot of a deleted node, read back in another order
// with other handles. XMLBIF keeps the order of the handles.
TEST(DroppedParts, EveryWriterButXmlbifWritesTheNodesParentsFirst) {
  VRK_network net;
  const int child = tarsk_test::AddCpt(net, "child", 2);
  const int gone = tarsk_test::AddCpt(net, "gone", 2);
  const int parent = tarsk_test::AddCpt(net, "parent", 2);
  const int lone = tarsk_test::AddCpt(net, "lone", 2);
  ASSERT_EQ(net.AddArc(parent, child), 0);
  ASSERT_EQ(net.DeleteNode(gone), 0);
  (void)lone;
  const std::vector<std::string> parentsFirst = {"parent", "child", "lone"};
  const std::vector<std::string> byHandle = {"child", "parent", "lone"};
  for (const char* format : {"xvrk", "vrk", "dne", "net", "dsc", "erg", "bif"}) {
    SCOPED_TRACE(format);
    const std::string path = TempFilePath(std::string("order.") + format);
    ASSERT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
    std::vector<std::string> order;
    for (int h = back.GetFirstNode(); h >= 0; h = back.GetNextNode(h)) {
      EXPECT_EQ(h, static_cast<int>(order.size()));
      order.push_back(back.GetNode(h)->GetId());
    }
    EXPECT_EQ(order, std::string(format) == "bif" ? byHandle : parentsFirst);
    std::remove(path.c_str());
  }
}

// A network with every part, its nodes added against the arcs (the child
// first) and a second submodel inside the first: written, read back and
// written again, every format makes the same file.
TEST(DroppedParts, AFileReadBackAndWrittenAgainIsTheSameFile) {
  for (const auto& entry : Dropped()) {
    const std::string& format = entry.first;
    SCOPED_TRACE(format);
    VRK_network net;
    int a = -1, b = -1;
    Build(net, a, b);
    if (HasFatalFailure()) return;
    int late = tarsk_test::AddWithOutcomes(net, VRK_nodeDef::kCpt, "late", {"on", "off"}, {});
    ASSERT_EQ(net.AddArc(late, a), 0);
    net.GetNode(late)->Header().GetScreenInfo().centerX = 40;
    net.GetNode(late)->Header().GetScreenInfo().centerY = 300;
    if (format == "vrk" || format == "xvrk") {
      VRK_intArray children;
      net.GetSubmodelSet()->GetChildSubmodels(VRK_submodelSet::kMain, children);
      ASSERT_EQ(children.GetSize(), 1);
      ASSERT_GE(net.GetSubmodelSet()->CreateSubmodel(children[0], "inner"), 0);
    }
    std::string first = TempFilePath("again-1." + format), second = TempFilePath("again-2." + format);
    ASSERT_EQ(net.WriteFile(first.c_str()), 0) << LogText(net);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(first.c_str()), 0) << LogText(back);
    ASSERT_EQ(back.WriteFile(second.c_str()), 0) << LogText(back);
    EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
    std::remove(first.c_str());
    std::remove(second.c_str());
  }
}

}  // namespace

}  // namespace dropped_parts_test
