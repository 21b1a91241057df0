// The document against the format's own tables: a document written by hand
// is read into exactly the values it states, and small networks are written
// as documents spelled out here by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/cpt.h"
#include "definitions/demorgan.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "foundation/documentation.h"
#include "foundation/header.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/screen_info.h"
#include "foundation/user_properties.h"
#include "formats/native/xvrk_extension.h"
#include "network/algorithm_settings.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/xvrk_io.h"

namespace xvrk_document_test {

using tarsk_test::ExpectNear;
using tarsk_test::LoggedEntries;
using tarsk_test::OutcomeIdsOf;
using tarsk_test::ReadXvrk;
using tarsk_test::TableOf;
using tarsk_test::WriteXvrk;

namespace {

typedef std::vector<std::string> Strings;
typedef std::vector<double> Numbers;

const char kHandWritten[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<tarsk version="0.9" id="Plant" numsamples="500" discsamples="2000" randseed="-7" discavoidzero="false" rejectoutliers="true" enablenoisydecomp="true" noisydecomplimit="6">
  <properties>
    <property id="Owner">first value</property>
    <property id="Site">line one\nline two\ttab \\ back</property>
    <property id="Owner">replaced</property>
  </properties>
  <algparams>
    <epis proplen="3" numstates1="2" numstates2="4" numstates3="9" eps1="0.05" eps2="0.005" eps3="0.0005" eps4="0.25"/>
  </algparams>
  <functions>
    <function>twice(x) = 2 * x</function>
    <function>shift(a, b) = twice(a) + b</function>
  </functions>
  <nodes>
    <cpt id="Pump" target="true" diagtype="target">
      <state id="Ok" label="Pump_ok" default="true"/>
      <state id="Worn" fault="true"/>
      <state id="Broken" label="Pump_broken" fault="true"/>
      <probabilities>0.7 0.2 0.1</probabilities>
      <property id="Vendor">Acme &amp; Sons</property>
    </cpt>
    <cpt id="Temp">
      <state id=""/>
      <state id=""/>
      <intervals>-10 20.5 45</intervals>
      <probabilities>
        0.25
        0.75
      </probabilities>
    </cpt>
    <cpt id="Flow" diagtype="observation" ranked="true" mandatory="true">
      <state id="Low"/>
      <state id="High"/>
      <pointvalues>1.5 8</pointvalues>
      <parents>Pump Temp</parents>
      <probabilities>0.9 0.1 0.8 0.2 0.6 0.4 0.5 0.5 0.3 0.7 0.05 0.95</probabilities>
    </cpt>
    <deterministic id="Alarm">
      <state id="Off"/>
      <state id="On"/>
      <parents>Flow</parents>
      <resultingstates>On Off</resultingstates>
    </deterministic>
    <decision id="Repair">
      <state id="Wait"/>
      <state id="Fix"/>
      <parents>Alarm</parents>
    </decision>
    <utility id="Cost">
      <parents>Repair Pump</parents>
      <utilities>0 -50 -200 -10 -10 -10</utilities>
    </utility>
  </nodes>
  <observationcost>
    <node id="Flow"><cost>12.5</cost></node>
    <node id="Alarm"><parents>Flow</parents><cost>0 n/a</cost></node>
  </observationcost>
  <extensions>
    <pelko version="1.0" app="any text" name="Pumping plant">
      <comment>First line\nsecond line</comment>
      <node id="Pump">
        <name>Main pump</name>
        <interior color="ff8000"/>
        <outline color="00ff00" width="2"/>
        <font color="0000FF" name="Arial" size="9" bold="true"/>
        <position>10 20 30 40</position>
        <comment>Checked weekly</comment>
        <barchart active="true" width="120" height="80"/>
        <state id="Worn"><fix>Replace seals</fix><comment>Seals leak</comment><link title="Manual" path="m.pdf"/></state>
        <question>Does it hum?</question>
        <link title="Site plan" path="plan.png"/>
      </node>
      <node id="Temp">
        <name>Temperature</name>
        <interior color="ffffff"/>
        <outline color="000000"/>
        <font color="000000" name="Arial" size="8"/>
        <position>-3 0 0 0</position>
        <state id="1"><fix>Cool down</fix></state>
      </node>
      <plate leftwidth="100" rightwidth="90">0 0 10 10</plate>
      <arcformat parent="Pump" child="Flow" width="2" color="ff0000"/>
      <qualcolors left="1" center="2" right="3"/>
    </pelko>
  </extensions>
</tarsk>
)";

// Collects the flags of all outcomes, so one comparison also shows that no other outcome was
// marked.
std::vector<bool> Faults(const VRK_discDef& def) {
  std::vector<bool> faults;
  for (int i = 0; i < def.GetNumberOfOutcomes(); i++) faults.push_back(def.IsFaultOutcome(i));
  return faults;
}

// Every test gets a fixture of its own and reads the document afresh, so none sees changes made by
// another. When the read fails, the ASSERT in SetUp keeps the test body from running on an empty
// network.
class HandWritten : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReadXvrk(net, kHandWritten), 0) << net.GetLogger()->GetLastErrorMessage();
  }
  // Meant for identifiers that the document contains, as the result of the search is used without
  // a check.
  VRK_node& Node(const char* id) { return *net.GetNode(net.FindNode(id)); }
  const VRK_discDef& Disc(const char* id) {
    return *dynamic_cast<const VRK_discDef*>(Node(id).GetDefinition());
  }
  VRK_network net;
};

TEST_F(HandWritten, SettingsPropertiesParametersAndFunctions) {
  // The property given twice keeps its last value, and says so.
  using Entries = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(LoggedEntries(net),
            (Entries{{-100, "Warning: the network has the property 'Owner' more than once; the last value given holds "
                            "at 6, 33"}}));
  EXPECT_STREQ(net.Header().GetId(), "Plant");
  EXPECT_EQ(net.GetNumberOfSamples(), 500);
  EXPECT_EQ(net.GetNumberOfDiscretizationSamples(), 2000);
  EXPECT_EQ(net.GetRandSeed(), -7);
  EXPECT_FALSE(net.GetZeroAvoidance());
  EXPECT_TRUE(net.GetOutlierRejection());
  EXPECT_TRUE(net.GetNoisyDecomposition());
  EXPECT_EQ(net.GetNoisyDecompositionLimit(), 6);

  const VRK_userProperties& properties = net.GetUserProperties();
  // Three property elements leave two properties, because 'Owner' occurs twice.
  ASSERT_EQ(properties.GetNumberOfProperties(), 2);
  // A name met again moves to the end with its new value.
  EXPECT_STREQ(properties.GetId(0), "Site");
  // The document's backslash sequences have become a real line feed, a tab and a single backslash.
  EXPECT_STREQ(properties.GetValue(0), "line one\nline two\ttab \\ back");
  EXPECT_STREQ(properties.GetId(1), "Owner");
  EXPECT_STREQ(properties.GetValue(1), "replaced");

  const VRK_episParams& epis = net.GetEpisParams();
  EXPECT_EQ(epis.proplen, 3);
  EXPECT_EQ(epis.numstates1, 2);
  EXPECT_EQ(epis.numstates2, 4);
  EXPECT_EQ(epis.numstates3, 9);
  EXPECT_EQ(epis.eps1, 0.05);
  EXPECT_EQ(epis.eps2, 0.005);
  EXPECT_EQ(epis.eps3, 0.0005);
  EXPECT_EQ(epis.eps4, 0.25);

  Strings functions;
  net.GetExtFunctions(functions, true);
  // The functions come back without their blanks and in the order of the document. That order
  // matters here, since shift calls twice.
  EXPECT_EQ(functions, (Strings{"twice(x)=2*x", "shift(a,b)=twice(a)+b"}));
}

TEST_F(HandWritten, NodesOutcomesAndDefinitions) {
  ASSERT_EQ(net.GetNumberOfNodes(), 6);
  const VRK_discDef& pump = Disc("Pump");
  EXPECT_EQ(OutcomeIdsOf(net, net.FindNode("Pump")), (Strings{"Ok", "Worn", "Broken"}));
  EXPECT_STREQ(pump.GetOutcomeLabel(0), "Pump_ok");
  // An outcome without a label attribute gives null, not an empty text, so callers can tell the
  // two apart.
  EXPECT_EQ(pump.GetOutcomeLabel(1), nullptr);
  EXPECT_STREQ(pump.GetOutcomeLabel(2), "Pump_broken");
  EXPECT_EQ(pump.GetDefaultOutcome(), 0);
  EXPECT_EQ(Faults(pump), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(net.IsTarget(net.FindNode("Pump")), 1);
  EXPECT_EQ(Node("Pump").GetDiagType(), VRK_node::kDiagTarget);
  EXPECT_EQ(TableOf(net, net.FindNode("Pump")), (Numbers{0.7, 0.2, 0.1}));
  // The entity &amp; is decoded before the value is stored.
  EXPECT_STREQ(Node("Pump").Header().GetUserProperties().GetValue(0), "Acme & Sons");

  const VRK_discDef& temp = Disc("Temp");
  EXPECT_EQ(temp.GetNumberOfOutcomes(), 2);
  // Both state elements have an empty id, and the intervals tell the outcomes apart. Two outcomes
  // need three bounds: -10 to 20.5 and 20.5 to 45.
  EXPECT_FALSE(temp.HasOutcomeIds());
  Numbers bounds;
  ASSERT_EQ(temp.GetIntervals(bounds), 0);
  EXPECT_EQ(bounds, (Numbers{-10, 20.5, 45}));
  EXPECT_EQ(TableOf(net, net.FindNode("Temp")), (Numbers{0.25, 0.75}));
  EXPECT_EQ(net.IsTarget(net.FindNode("Temp")), 0);
  // Without a diagtype attribute a node is auxiliary, and without a target attribute it is no
  // target.
  EXPECT_EQ(Node("Temp").GetDiagType(), VRK_node::kDiagAuxiliary);

  VRK_node& flow = Node("Flow");
  EXPECT_EQ(flow.GetDiagType(), VRK_node::kDiagObservation);
  EXPECT_TRUE(flow.IsRanked());
  EXPECT_TRUE(flow.IsMandatory());
  Numbers points;
  ASSERT_EQ(Disc("Flow").GetPointValues(points), 0);
  // Point values go one to an outcome, unlike interval bounds, of which there is one more.
  EXPECT_EQ(points, (Numbers{1.5, 8}));
  ASSERT_EQ(flow.Parents().GetSize(), 2);
  // The order of the parents must be that of the parents element, because it decides how the
  // numbers of the table are laid out.
  EXPECT_EQ(flow.Parents()[0], net.FindNode("Pump"));
  EXPECT_EQ(flow.Parents()[1], net.FindNode("Temp"));
  // Pump = Broken, Temp = first interval, Flow = High: the fifth column's
  // second entry.
  const VRK_matrix* table = nullptr;
  ASSERT_EQ(flow.GetDefinition()->GetDefinition(table), 0);
  VRK_intArray at;
  // The coordinates are the parents in their order and then the node's own outcome. With sizes 3,
  // 2 and 2, the place (2, 0, 1) is number 2 * 4 + 0 * 2 + 1 = 9 counted from 0, the tenth number
  // of the list, 0.7.
  for (int c : {2, 0, 1}) at.Add(c);
  EXPECT_EQ(table->GetItemAt(at), 0.7);

  // Flow = Low gives On, Flow = High gives Off.
  EXPECT_EQ(TableOf(net, net.FindNode("Alarm")), (Numbers{0, 1, 1, 0}));
  EXPECT_EQ(Node("Alarm").GetType(), VRK_nodeDef::kTruthTable);
  EXPECT_EQ(Node("Repair").GetType(), VRK_nodeDef::kDecision);
  EXPECT_EQ(OutcomeIdsOf(net, net.FindNode("Repair")), (Strings{"Wait", "Fix"}));
  EXPECT_EQ(Node("Repair").Parents()[0], net.FindNode("Alarm"));
  // The parents Repair and Pump give the sizes 2 and 3. A utility has no outcomes, so its own
  // dimension has size 1 and the table holds six numbers.
  EXPECT_EQ(tarsk_test::DimensionsOf(net, net.FindNode("Cost")), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(TableOf(net, net.FindNode("Cost")), (Numbers{0, -50, -200, -10, -10, -10}));
}

TEST_F(HandWritten, ObservationCosts) {
  VRK_node& flow = Node("Flow");
  EXPECT_EQ(flow.GetCostParents().GetSize(), 0);
  // A node without cost parents has a table of exactly one cost.
  EXPECT_EQ(flow.GetCost().GetSize(), 1);
  EXPECT_EQ(flow.GetCost().GetItem(0), 12.5);
  VRK_node& alarm = Node("Alarm");
  ASSERT_EQ(alarm.GetCostParents().GetSize(), 1);
  EXPECT_EQ(alarm.GetCostParents()[0], net.FindNode("Flow"));
  // The cost arc must be known at both ends: Alarm lists Flow as cost parent and Flow lists Alarm
  // as cost child.
  EXPECT_EQ(flow.GetCostChildren()[0], net.FindNode("Alarm"));
  ASSERT_EQ(alarm.GetCost().GetSize(), 2);
  EXPECT_EQ(alarm.GetCost().GetItem(0), 0.0);
  // "n/a" is stored as the marker 2 to the power -1020. It is tiny but not zero, so a cost that is
  // not available stays distinct from the real cost 0 before it. The comparison has to be exact.
  EXPECT_EQ(alarm.GetCost().GetItem(1), std::ldexp(1.0, -1020));
}

TEST_F(HandWritten, Layout) {
  EXPECT_STREQ(net.Header().GetName(), "Pumping plant");
  // In the layout's comment \n becomes a carriage return and a line feed, whereas the property
  // value in the first test gets a line feed alone.
  EXPECT_STREQ(net.Header().GetComment(), "First line\r\nsecond line");

  VRK_node& pump = Node("Pump");
  EXPECT_STREQ(pump.Header().GetName(), "Main pump");
  EXPECT_STREQ(pump.Header().GetComment(), "Checked weekly");
  const VRK_screenInfo& screen = pump.Header().GetScreenInfo();
  // The document writes colours as red, green, blue, while the engine keeps red in the lowest
  // byte. So ff8000 becomes 0x0080FF, and the font's 0000FF, in capitals, becomes 0xFF0000.
  EXPECT_EQ(screen.color, 0x000080FF);
  EXPECT_EQ(screen.borderColor, 0x0000FF00);
  EXPECT_EQ(screen.fontColor, 0x00FF0000);
  EXPECT_EQ(screen.borderThickness, 2);
  // The position gives left, top, right and bottom, and the engine keeps centre and size. From 10
  // 20 30 40 come the centre (10 + 30) / 2 = 20 and (20 + 40) / 2 = 30, the width 30 - 10 = 20 and
  // the height 40 - 20 = 20.
  EXPECT_EQ(screen.centerX, 20);
  EXPECT_EQ(screen.centerY, 30);
  EXPECT_EQ(screen.width, 20);
  EXPECT_EQ(screen.height, 20);
  EXPECT_TRUE(screen.barchartActive);
  EXPECT_EQ(screen.barchartWidth, 120);
  EXPECT_EQ(screen.barchartHeight, 80);
  const VRK_discDef& def = Disc("Pump");
  // The layout's state element is matched by outcome name: "Worn" is outcome 1. Outcome 0 has no
  // such element, and its fix stays null.
  EXPECT_STREQ(def.GetOutcomeFix(1), "Replace seals");
  EXPECT_STREQ(def.GetOutcomeDescription(1), "Seals leak");
  ASSERT_NE(def.GetOutcomeDocumentation(1), nullptr);
  ASSERT_EQ(def.GetOutcomeDocumentation(1)->GetSize(), 1);
  EXPECT_STREQ(def.GetOutcomeDocumentation(1)->GetTitle(0), "Manual");
  EXPECT_STREQ(def.GetOutcomeDocumentation(1)->GetPath(0), "m.pdf");
  EXPECT_EQ(def.GetOutcomeFix(0), nullptr);
  EXPECT_STREQ(pump.GetQuestion(), "Does it hum?");
  ASSERT_EQ(pump.Header().GetDocumentation().GetSize(), 1);
  EXPECT_STREQ(pump.Header().GetDocumentation().GetTitle(0), "Site plan");
  EXPECT_STREQ(pump.Header().GetDocumentation().GetPath(0), "plan.png");

  VRK_node& temp = Node("Temp");
  const VRK_screenInfo& box = temp.Header().GetScreenInfo();
  EXPECT_EQ(box.centerX, -1);  // (-3 + 0) / 2 toward zero
  // The width is 0 - (-3) = 3, taken from the edges and not from the rounded centre.
  EXPECT_EQ(box.width, 3);
  EXPECT_EQ(box.height, 0);
  EXPECT_FALSE(box.barchartActive);
  // Without a barchart element the size is marked as unset, so it cannot be taken for a real size
  // of 0.
  EXPECT_EQ(box.barchartWidth, VRK_SCREEN_UNSET);
  // An outline without a width attribute is one unit thick.
  EXPECT_EQ(box.borderThickness, 1);
  EXPECT_EQ(temp.Header().GetComment(), nullptr);  // no comment element: no description
  // Temp has no outcome names, so its state element gives the index "1" instead.
  EXPECT_STREQ(Disc("Temp").GetOutcomeFix(1), "Cool down");

  // A node the layout element leaves out keeps the layout of a new node.
  VRK_network fresh;
  // The expected values are taken from a new node of the same name, so this test needs no change
  // when the engine's default layout does.
  int h = fresh.AddNode(VRK_nodeDef::kCpt, "Flow");
  const VRK_screenInfo& expected = fresh.GetNode(h)->Header().GetScreenInfo();
  const VRK_screenInfo& flow = Node("Flow").Header().GetScreenInfo();
  EXPECT_EQ(flow.color, expected.color);
  EXPECT_EQ(flow.width, expected.width);
  // Without a name in the layout the node's name is its identifier.
  EXPECT_STREQ(Node("Flow").Header().GetName(), "Flow");
}

TEST(DocumentDefaults, AMinimalDocumentGivesTheDocumentDefaults) {
  VRK_network net;
  ASSERT_EQ(ReadXvrk(net, "<tarsk version=\"1.0\" id=\"N1\"/>"), 0);
  EXPECT_TRUE(LoggedEntries(net).empty());
  EXPECT_STREQ(net.Header().GetId(), "N1");
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
  // A document without numsamples gives 1000, not a new network's 10000.
  EXPECT_EQ(net.GetNumberOfSamples(), 1000);
  EXPECT_EQ(net.GetNumberOfDiscretizationSamples(), 10000);
  EXPECT_EQ(net.GetRandSeed(), 0);
  EXPECT_TRUE(net.GetZeroAvoidance());
  EXPECT_FALSE(net.GetOutlierRejection());
  EXPECT_FALSE(net.GetNoisyDecomposition());
  EXPECT_EQ(net.GetNoisyDecompositionLimit(), 4);
}

TEST(DocumentDefaults, AnIdentifierTheNetworkRefusesAndRefusedSampleCountsAreDropped) {
  VRK_network net;
  ASSERT_EQ(ReadXvrk(net, "<tarsk version=\"1.0\" id=\"9 bad\" numsamples=\"0\" discsamples=\"-5\"/>"),
            0);
  // The identifier "9 bad" starts with a digit and contains a blank. The read still succeeds, and
  // the network keeps the identifier of a new one.
  EXPECT_STREQ(net.Header().GetId(), "Unnamed");
  // A refused count is not the same as a missing one: numsamples="0" leaves the new network's
  // 10000, while the test above gets 1000 when the attribute is absent.
  EXPECT_EQ(net.GetNumberOfSamples(), 10000);
  EXPECT_EQ(net.GetNumberOfDiscretizationSamples(), 10000);
}

// The algorithm choices and the relevance switch travel as root attributes,
// written only when they are not the defaults (so that a document written
// before they travelled, or by a network that keeps the defaults, is the
// same), read back as written, and taken as the defaults when absent.
TEST(DocumentDefaults, AlgorithmChoicesAndTheRelevanceSwitchAreKept) {
  VRK_network net;
  net.SetDefaultBNAlgorithm(7);
  net.SetDefaultIDAlgorithm(1);
  net.SetRelevanceOn(false);
  // Writing with VRK_noXmlExtension leaves out the extensions element, so the expected text is
  // free of layout and of the library's build string.
  std::string text = WriteXvrk(net, VRK_noXmlExtension());
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<tarsk version=\"1.0\" id=\"Unnamed\" numsamples=\"10000\" discsamples=\"10000\" bnalgorithm=\"7\" "
            "idalgorithm=\"1\" relevance=\"false\">\n"
            "\t<nodes>\n"
            "\t</nodes>\n"
            "</tarsk>\n");
  VRK_network back;
  ASSERT_EQ(ReadXvrk(back, text), 0);
  EXPECT_TRUE(LoggedEntries(back).empty());
  EXPECT_EQ(back.GetDefaultBNAlgorithm(), 7);
  EXPECT_EQ(back.GetDefaultIDAlgorithm(), 1);
  EXPECT_FALSE(back.IsRelevanceOn());
  // Each alone, the others at their defaults.
  struct Case {
    const char* attribute;
    int bn, id;
    bool relevance;
  };
  // The first case uses 12, the highest code that is accepted. The last one has no attribute at
  // all and must give the three defaults.
  const Case cases[] = {{" bnalgorithm=\"12\"", 12, 0, true},
                        {" idalgorithm=\"1\"", 0, 1, true},
                        {" relevance=\"false\"", 0, 0, false},
                        {" relevance=\"true\"", 0, 0, true},
                        {"", 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    // The same network is read into again and again, and it starts with 7, 1 and false from the
    // read above. Absent attributes must therefore be set back to their defaults: after the first
    // case the influence-diagram code is 0 and relevance is on again.
    ASSERT_EQ(ReadXvrk(back, std::string("<tarsk version=\"1.0\" id=\"N1\"") + c.attribute + "/>"), 0);
    EXPECT_EQ(back.GetDefaultBNAlgorithm(), c.bn);
    EXPECT_EQ(back.GetDefaultIDAlgorithm(), c.id);
    EXPECT_EQ(back.IsRelevanceOn(), c.relevance);
  }
}

// A code the engine has no algorithm for is refused at the root, and the
// network stays as it was.
TEST(DocumentDefaults, AnAlgorithmCodeTheEngineLacksIsRefused) {
  struct Case {
    const char* attribute;
    const char* message;
  };
  // The codes lie just outside the ranges: 13 and -1 on either side of 0 to 12, and 2 above 0 to
  // 1.
  const Case cases[] = {
      {"bnalgorithm=\"13\"", "Unknown Bayesian-network algorithm code 13 in 'bnalgorithm': the codes are 0 to 12"},
      {"bnalgorithm=\"-1\"", "Unknown Bayesian-network algorithm code -1 in 'bnalgorithm': the codes are 0 to 12"},
      {"idalgorithm=\"2\"", "Unknown influence-diagram algorithm code 2 in 'idalgorithm': the codes are 0 and 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    VRK_network net;
    // These two settings differ from both the defaults and the document, so the checks at the end
    // show that the refused read changed neither.
    net.Header().SetId("Kept");
    net.SetDefaultBNAlgorithm(4);
    EXPECT_EQ(ReadXvrk(net, std::string("<tarsk version=\"1.0\" id=\"N1\" ") + c.attribute + "/>"), -103);
    std::vector<std::pair<int, std::string>> logged = LoggedEntries(net);
    // Only the last entry is compared, so the reader may log others before it. The position 1, 0
    // is that of the root element, which carries the attribute.
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().first, -103);
    EXPECT_EQ(logged.back().second, std::string("Error at 1, 0: ") + c.message);
    EXPECT_STREQ(net.Header().GetId(), "Kept");
    EXPECT_EQ(net.GetDefaultBNAlgorithm(), 4);
  }
}

// ---- Writing ------------------------------------------------------------------------

std::string Build() {
  // The library fills in a string that is passed by reference; this wrapper lets the text be used
  // inside an expression.
  std::string build;
  VRK_network::GetLibraryBuild(build);
  return build;
}

TEST(Writing, AnEmptyNetwork) {
  VRK_network net;
  // Settings that have their default values, such as the seed, are left out, but the two sample
  // counts are written even so. The nodes element is there although it is empty.
  EXPECT_EQ(WriteXvrk(net),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<tarsk version=\"1.0\" id=\"Unnamed\" numsamples=\"10000\" discsamples=\"10000\">\n"
            "\t<nodes>\n"
            "\t</nodes>\n"
            "\t<extensions>\n"
            "\t\t<pelko version=\"1.0\" app=\"TARSK 2.4.0@070aab1774fd \" name=\"Unnamed\">\n"
            "\t\t</pelko>\n"
            "\t</extensions>\n"
            "</tarsk>\n");
  // The build string ends with a blank, which also appears inside the app attribute above. Both
  // literals have to change together when the version does.
  EXPECT_EQ(Build(), "TARSK 2.4.0@070aab1774fd ");
  EXPECT_EQ(WriteXvrk(net, VRK_noXmlExtension()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<tarsk version=\"1.0\" id=\"Unnamed\" numsamples=\"10000\" discsamples=\"10000\">\n"
            "\t<nodes>\n"
            "\t</nodes>\n"
            "</tarsk>\n");
}

TEST(Writing, NodesInPartialOrderWithTheirAttributesStatesAndTables) {
  VRK_network net;
  net.Header().SetId("Small");
  net.SetRandSeed(3);
  net.SetNoisyDecompositionLimit(5);
  // B is created before A but is A's child. The document must name parents before children, so A
  // is expected first in the text.
  int b = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "B", 2);
  int a = tarsk_test::AddCpt(net, "A", 2);
  // The arc comes before the resulting states, because B needs one state for each outcome of its
  // parent: two with A, one without.
  ASSERT_EQ(net.AddArc(a, b), 0);
  VRK_nodeDef* bDef = net.GetNode(b)->GetDefinition();
  VRK_intArray states;
  // The states are given as indexes: the first outcome of A leads to State1, the second to State0.
  // The document writes them as names.
  states.Add(1);
  states.Add(0);
  ASSERT_EQ(static_cast<VRK_cpt*>(bDef)->SetResultingStates(states), 0);
  VRK_discDef* aDef = static_cast<VRK_discDef*>(net.GetNode(a)->GetDefinition());
  VRK_idArray ids;
  ids.Add("yes");
  ids.Add("no");
  // The list brings new names for the same number of outcomes, so the two probabilities set next
  // fit the table.
  ASSERT_EQ(aDef->SetNumberOfOutcomes(ids), 0);
  ASSERT_EQ(aDef->SetDefinition(Numbers{0.25, 0.75}), 0);
  aDef->SetDefaultOutcome(1);
  aDef->SetOutcomeLabel(0, "Lyes");
  // Outcome 1 is now both default and fault, and the expected text fixes the order of the two
  // attributes.
  aDef->SetFaultOutcome(1, true);
  net.GetNode(a)->SetDiagType(VRK_node::kDiagTarget);
  net.GetNode(b)->SetDiagType(VRK_node::kDiagObservation);
  net.GetNode(b)->SetRanked(true);
  ASSERT_EQ(net.SetTarget(b, true), 0);
  net.GetNode(b)->Header().GetUserProperties().AddProperty("note", "a<b");
  std::string text = WriteXvrk(net, VRK_noXmlExtension());
  // The decomposition limit 5 is not the default, and it brings enablenoisydecomp into the text
  // although that is still at its default, false. In the property, "<" has to appear as &lt;, or
  // the document could not be parsed again.
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<tarsk version=\"1.0\" id=\"Small\" numsamples=\"10000\" discsamples=\"10000\" "
            "randseed=\"3\" enablenoisydecomp=\"false\" noisydecomplimit=\"5\">\n"
            "\t<nodes>\n"
            "\t\t<cpt id=\"A\" diagtype=\"target\">\n"
            "\t\t\t<state id=\"yes\" label=\"Lyes\" />\n"
            "\t\t\t<state id=\"no\" default=\"true\" fault=\"true\" />\n"
            "\t\t\t<probabilities>0.25 0.75</probabilities>\n"
            "\t\t</cpt>\n"
            "\t\t<deterministic id=\"B\" target=\"true\" diagtype=\"observation\" ranked=\"true\">\n"
            "\t\t\t<state id=\"State0\" />\n"
            "\t\t\t<state id=\"State1\" />\n"
            "\t\t\t<parents>A</parents>\n"
            "\t\t\t<resultingstates>State1 State0</resultingstates>\n"
            "\t\t\t<property id=\"note\">a&lt;b</property>\n"
            "\t\t</deterministic>\n"
            "\t</nodes>\n"
            "</tarsk>\n");
}

// The document names one outcome per row of a truth table: a row that is
// none (left by the generic table setter) would come back as another row,
// so the document is refused naming the node and the row. A row naming one
// outcome is written whatever the sign of its zeros.
TEST(Writing, ATruthTableRowThatIsNotOneOutcomeIsRefused) {
  // Exactly one of refusal and named is set in a case, and refusal decides which branch of the
  // loop applies. The trace below relies on this, as it would otherwise print a null text.
  struct Case {
    Numbers row;
    const char* refusal;  // null: written, naming the outcome below
    const char* named;
  };
  const Case cases[] = {
      {{0.5, 0.5, 0}, "Node 'T': row 1 of its truth table is (0.5, 0.5, 0), not one outcome", nullptr},
      {{1, 1, 0}, "Node 'T': row 1 of its truth table is (1, 1, 0), not one outcome", nullptr},
      {{0, 0, 0}, "Node 'T': row 1 of its truth table is (0, 0, 0), not one outcome", nullptr},
      {{0, std::nan(""), 1}, "Node 'T': row 1 of its truth table is (0, nan, 1), not one outcome", nullptr},
      {{-0.0, 0, 1}, nullptr, "State0 State2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal != nullptr ? c.refusal : c.named);
    VRK_network net;
    int p = tarsk_test::AddNode(net, VRK_nodeDef::kCpt, "P", 2);
    int h = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "T", 3, {p});
    // Row 0 is always the proper row for State0, and the row of the case follows as row 1, which
    // makes six numbers for two parent outcomes and three own ones. So the refusals all speak of
    // row 1, and the accepted case is written as "State0 State2".
    Numbers table = {1, 0, 0};
    table.insert(table.end(), c.row.begin(), c.row.end());
    // The general setter must accept every one of these rows, even the one with NaN; the refusal
    // is to come from the writer.
    ASSERT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(table), 0);
    int status = 0;
    std::string text = WriteXvrk(net, VRK_noXmlExtension(), &status);
    if (c.refusal == nullptr) {
      EXPECT_EQ(status, 0);
      EXPECT_NE(text.find(std::string("<resultingstates>") + c.named + "</resultingstates>"), std::string::npos)
          << text;
      continue;
    }
    EXPECT_EQ(status, -2);
    // A refused write hands back no text at all, not the part produced up to the faulty node.
    EXPECT_EQ(text, "");
    EXPECT_EQ(LoggedEntries(net),
              (std::vector<std::pair<int, std::string>>{
                  {-2, std::string(c.refusal) + ", and the format names one outcome per row"}}));
  }
}

TEST(Writing, CostsAreWrittenWithTheNotAvailableMarkerAndOnlyForNodesThatHaveThem) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "A", 2);
  int b = tarsk_test::AddCpt(net, "B", 2);
  tarsk_test::AddCpt(net, "C", 2);
  // This is a cost arc, so B gets a table of two costs, both 0. B is written all the same because
  // it has a cost parent; A and C have none and stay out of the section.
  ASSERT_EQ(net.AddArc(a, b, 1), 0);
  std::string text = WriteXvrk(net, VRK_noXmlExtension());
  EXPECT_NE(text.find("\t<observationcost>\n"
                      "\t\t<node id=\"B\">\n"
                      "\t\t\t<parents>A</parents>\n"
                      "\t\t\t<cost>0 0</cost>\n"
                      "\t\t</node>\n"
                      "\t</observationcost>\n"),
            std::string::npos)
      << text;
  // A cost table of zeros alone puts no node into the section; the marker
  // and NaN do.
  VRK_network other;
  int c = tarsk_test::AddCpt(other, "C", 2);
  // With no node to list, the whole section is left out and no empty element remains.
  EXPECT_EQ(WriteXvrk(other, VRK_noXmlExtension()).find("observationcost"), std::string::npos);
  VRK_network marked;
  // The network is built by reading, which also shows that "n/a" and "nan" survive a full round.
  // The document names B before A in the section, and the checks below do not depend on the order
  // in which they are written.
  ASSERT_EQ(ReadXvrk(marked, "<tarsk version=\"1.0\" id=\"M\"><nodes><cpt id=\"A\"><state id=\"a\"/>"
                             "<state id=\"b\"/><probabilities>1 0</probabilities></cpt><cpt id=\"B\">"
                             "<state id=\"a\"/><state id=\"b\"/><probabilities>1 0</probabilities>"
                             "</cpt></nodes><observationcost><node id=\"B\"><parents>A</parents>"
                             "<cost>n/a nan</cost></node><node id=\"A\"><cost>nan</cost></node>"
                             "</observationcost></tarsk>"),
            0);
  text = WriteXvrk(marked, VRK_noXmlExtension());
  EXPECT_NE(text.find("<node id=\"A\">\n\t\t\t<cost>nan</cost>"), std::string::npos) << text;
  EXPECT_NE(text.find("<cost>n/a nan</cost>"), std::string::npos) << text;
  (void)c;
}

}  // namespace

// ---- Saved cases ----------------------------------------------------------------------

namespace {

// The first case is complete: a state by name, a value for the interval node t, soft evidence, and
// two targets. The second holds the unusual forms: state "5" for a node of two outcomes, an index
// for a node without outcome names, and evidence with no state. It has no category, times or
// description.
const char kCases[] = R"(<tarsk version="1.0" id="C">
<nodes>
<cpt id="a"><state id="x"/><state id="y"/><probabilities>0.5 0.5</probabilities></cpt>
<cpt id="t"><state id=""/><state id=""/><intervals>0 1 2</intervals><probabilities>0.5 0.5</probabilities></cpt>
<cpt id="b"><state id="p"/><state id="q"/><state id="r"/><probabilities>0.2 0.3 0.5</probabilities></cpt>
</nodes>
<cases>
<case name="first" category="tests" created="-5" modified="2147483647">
<description>two\nlines</description>
<evidence node="a" state="y"/>
<evidence node="t" value="1.25"/>
<softevidence node="b">0.1 0.2 0.7</softevidence>
<target node="a"/>
<target node="b"/>
</case>
<case name="second">
<evidence node="a" state="5"/>
<evidence node="t" state="1"/>
<evidence node="b"/>
</case>
</cases>
</tarsk>
)";

TEST(Cases, EveryKindOfEvidenceIsReadAsTheDocumentStatesIt) {
  VRK_network net;
  ASSERT_EQ(ReadXvrk(net, kCases), 0) << net.GetLogger()->GetLastErrorMessage();
  // The log must stay empty although the evidence state="5" is dropped: the reader passes over it
  // without a message.
  EXPECT_TRUE(LoggedEntries(net).empty());
  const VRK_caseLibrary& library = *net.GetCaseLibrary();
  ASSERT_EQ(library.GetNumberOfCases(), 2);
  int a = net.FindNode("a"), t = net.FindNode("t"), b = net.FindNode("b");

  const VRK_case& first = *library.GetCase(0);
  EXPECT_EQ(first.GetName(), "first");
  EXPECT_EQ(first.GetCategory(), "tests");
  EXPECT_EQ(first.GetCreated(), -5);
  // 2147483647 is the largest signed 32-bit number, the upper end of what the times can hold in a
  // document.
  EXPECT_EQ(first.GetModified(), 2147483647);
  EXPECT_EQ(first.GetDescription(), "two\nlines");
  int node = -1, state = -1;
  // FindNodeEvidence turns a node handle into its place among the evidence of the case, and the
  // Get calls take that place, not the handle. A negative place means that the node has no
  // evidence.
  ASSERT_EQ(first.GetEvidence(first.FindNodeEvidence(a), node, state), 0);
  EXPECT_EQ(state, 1);
  double value = 0;
  ASSERT_EQ(first.GetValueEvidence(first.FindNodeEvidence(t), node, value), 0);
  // The value is kept as it was given and is not replaced by the interval from 1 to 2 in which it
  // lies.
  EXPECT_EQ(value, 1.25);
  Numbers likelihoods;
  ASSERT_EQ(first.GetVirtualEvidence(first.FindNodeEvidence(b), node, likelihoods), 0);
  EXPECT_EQ(likelihoods, (Numbers{0.1, 0.2, 0.7}));
  ASSERT_EQ(first.GetNumberOfTargets(), 2);
  EXPECT_EQ(first.GetTarget(0), a);
  EXPECT_EQ(first.GetTarget(1), b);

  // An index beyond the outcomes drops the element; a number is an index;
  // no state is the first outcome.
  const VRK_case& second = *library.GetCase(1);
  // Three evidence elements were given and two remain, since the one for a was dropped.
  EXPECT_EQ(second.GetNumberOfEvidenceNodes(), 2);
  EXPECT_LT(second.FindNodeEvidence(a), 0);
  ASSERT_EQ(second.GetEvidence(second.FindNodeEvidence(t), node, state), 0);
  EXPECT_EQ(state, 1);
  ASSERT_EQ(second.GetEvidence(second.FindNodeEvidence(b), node, state), 0);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(second.GetCreated(), 0);
}

TEST(Cases, WrittenWithIndexesForBlankOutcomesAndTheLow32BitsOfTheirTimes) {
  VRK_network net;
  ASSERT_EQ(ReadXvrk(net, kCases), 0);
  VRK_case& first = *net.GetCaseLibrary()->GetCase(0);
  // The low 32 bits of 2^32 + 5 are 5, and those of 2^31, read as a signed number, are
  // -2147483648. These are the two values expected in the text.
  first.SetCreated((int64_t{1} << 32) + 5);
  first.SetModified(int64_t{1} << 31);
  std::string text = WriteXvrk(net, VRK_noXmlExtension());
  // The text is not a copy of what was read: softevidence is written as virtevidence, the line
  // feed in the description as &#10;, and the evidence without a state as state="p". Node t has no
  // outcome names and keeps its index. The second case has no times, so it gets no time
  // attributes.
  EXPECT_NE(text.find("\t<cases>\n"
                      "\t\t<case name=\"first\" category=\"tests\" created=\"5\" modified=\"-2147483648\">\n"
                      "\t\t\t<description>two&#10;lines</description>\n"
                      "\t\t\t<evidence node=\"a\" state=\"y\" />\n"
                      "\t\t\t<evidence node=\"t\" value=\"1.25\" />\n"
                      "\t\t\t<virtevidence node=\"b\">0.1 0.2 0.7</virtevidence>\n"
                      "\t\t\t<target node=\"a\" />\n"
                      "\t\t\t<target node=\"b\" />\n"
                      "\t\t</case>\n"
                      "\t\t<case name=\"second\">\n"
                      "\t\t\t<evidence node=\"t\" state=\"1\" />\n"
                      "\t\t\t<evidence node=\"b\" state=\"p\" />\n"
                      "\t\t</case>\n"
                      "\t</cases>\n"),
            std::string::npos)
      << text;
}

}  // namespace

// ---- Canonical and qualitative definitions -----------------------------------------

namespace {

// The counts follow from the parents. With one parent of three outcomes, n and s need four rows of
// two parameters, one for each parent outcome and a last one for the leak. In the noisyadder the
// first of the dstates is the node's own and the parent's comes after it, while the weights give
// the parent's first and the leak's last. Without parents, node a has one of each.
const char kCanonical[] = R"(<tarsk version="1.0" id="K">
<nodes>
<cpt id="p3"><state id="s0"/><state id="s1"/><state id="s2"/><probabilities>0.2 0.3 0.5</probabilities></cpt>
<noisymax id="n">
  <state id="u"/><state id="v"/>
  <parents>p3</parents>
  <strengths>2 0 1</strengths>
  <parameters>0.3 0.7 0.6 0.4 0 1 0.1 0.9</parameters>
</noisymax>
<noisyadder id="s" function="singlefault">
  <state id="u"/><state id="v"/>
  <parents>p3</parents>
  <dstates>1 0</dstates>
  <weights>2 3</weights>
  <parameters>0 1 0.25 0.75 0.5 0.5 0.125 0.875</parameters>
</noisyadder>
<noisyadder id="a">
  <state id="u"/><state id="v"/>
  <dstates>0</dstates>
  <weights>1</weights>
  <parameters>0.5 0.5</parameters>
</noisyadder>
<demorgan id="d0"><priorbelief>0.3</priorbelief></demorgan>
<demorgan id="dc"><parents>d0</parents><types>cause</types><weights>0.5</weights><priorbelief>0.2</priorbelief></demorgan>
<demorgan id="db"><parents>d0</parents><types>barrier</types><weights>0.5</weights><priorbelief>0.2</priorbelief></demorgan>
<demorgan id="di"><parents>d0</parents><types>inhibitor</types><weights>0.25</weights><priorbelief>0.2</priorbelief></demorgan>
<cast id="c0"><baseline>0.5</baseline></cast>
<cast id="c"><parents>c0</parents><pweights>0.5</pweights><nweights>-0.25</nweights><baseline>0.4</baseline></cast>
</nodes>
</tarsk>
)";

// T must be the real type of the node's definition, because the cast is dereferenced unchecked.
// The reference points into the network and is valid only as long as the network keeps that
// definition.
template <class T>
const T& DefinitionOf(VRK_network& net, const char* id) {
  return *dynamic_cast<const T*>(net.GetNode(net.FindNode(id))->GetDefinition());
}

// Gives the full conditional table worked out from the parameters, whereas TableOf gives the
// parameters as they are stored.
std::vector<double> Expanded(VRK_network& net, const char* id) {
  return ItemsOf(net.GetNode(net.FindNode(id))->GetDefinition()->GetExpandedDefinition());
}

// Reads the canonical document afresh for every test. It must be read without a single log entry,
// so a new warning in the reader makes each of these tests fail.
class Canonical : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReadXvrk(net, kCanonical), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_TRUE(LoggedEntries(net).empty());
  }
  VRK_network net;
};

// The strengths list gives each parent outcome's place in the strength
// order: outcome 0 in place 2 (the distinguished state), outcome 1 in place
// 0, outcome 2 in place 1. With v the absent state, P(v | outcome) is the
// outcome's row times the leak.
TEST_F(Canonical, NoisyMaxStrengthsAndParameters) {
  const VRK_noisyMAX& n = DefinitionOf<VRK_noisyMAX>(net, "n");
  ASSERT_EQ(n.GetParentOutcomeStrengths().size(), 1u);
  const VRK_intArray& order = n.GetParentOutcomeStrengths()[0];
  // The engine stores the inverse of the strengths list: not the place of each outcome but the
  // outcome in each place. From 2 0 1 this gives outcome 1 first, then 2, then 0.
  EXPECT_EQ(ToVector(order), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(TableOf(net, net.FindNode("n")), (Numbers{0.3, 0.7, 0.6, 0.4, 0, 1, 0.1, 0.9}));
  // The parameter rows follow the strength order, so 0.3 0.7 belongs to outcome 1, 0.6 0.4 to
  // outcome 2 and 0 1 to outcome 0. With the leak 0.1 0.9, P(v) is 1 * 0.9 = 0.9 for outcome 0,
  // 0.7 * 0.9 = 0.63 for outcome 1 and 0.4 * 0.9 = 0.36 for outcome 2.
  ExpectNear(Expanded(net, "n"), {1 - 0.9, 0.9, 1 - 0.7 * 0.9, 0.7 * 0.9, 1 - 0.4 * 0.9, 0.4 * 0.9});
}

TEST_F(Canonical, NoisyAdderSettings) {
  const VRK_noisyAdder& s = DefinitionOf<VRK_noisyAdder>(net, "s");
  EXPECT_EQ(s.GetFunction(), VRK_noisyAdder::kSingleFault);
  // From the dstates "1 0" the first number is the node's own state and the second that of its
  // parent.
  EXPECT_EQ(s.GetDistinguishedState(), 1);
  EXPECT_EQ(s.GetParentDistinguishedStates()[0], 0);
  EXPECT_EQ(s.GetWeights()[0], 2.0);
  // There is one weight more than there are parents; the extra one, at the end, belongs to the
  // leak.
  EXPECT_EQ(s.GetWeights()[1], 3.0);
  EXPECT_EQ(TableOf(net, net.FindNode("s")), (Numbers{0, 1, 0.25, 0.75, 0.5, 0.5, 0.125, 0.875}));
  // Without a function attribute the average is used.
  EXPECT_EQ(DefinitionOf<VRK_noisyAdder>(net, "a").GetFunction(), VRK_noisyAdder::kAverage);
}

// P(True) starts at the prior; a True cause raises it to p + (1 - p) w, a
// False barrier the same, a True inhibitor lowers it to p (1 - w).
TEST_F(Canonical, DeMorganTypesWeightsAndPrior) {
  const VRK_demorgan& dc = DefinitionOf<VRK_demorgan>(net, "dc");
  EXPECT_EQ(dc.GetPriorBelief(), 0.2);
  EXPECT_EQ(dc.GetParentTypes()[0], VRK_demorgan::kCause);
  EXPECT_EQ(dc.GetParentWeights()[0], 0.5);
  EXPECT_EQ(DefinitionOf<VRK_demorgan>(net, "db").GetParentTypes()[0], VRK_demorgan::kBarrier);
  EXPECT_EQ(DefinitionOf<VRK_demorgan>(net, "di").GetParentTypes()[0], VRK_demorgan::kInhibitor);
  // With the prior 0.2 and the weight 0.5, a True cause gives 0.2 + 0.8 * 0.5 = 0.6, and a False
  // one leaves 0.2. For the barrier the two rows change places.
  ExpectNear(Expanded(net, "dc"), {0.6, 0.4, 0.2, 0.8});
  ExpectNear(Expanded(net, "db"), {0.2, 0.8, 0.6, 0.4});
  // The inhibitor has the weight 0.25, so a True parent gives 0.2 * (1 - 0.25) = 0.15.
  ExpectNear(Expanded(net, "di"), {0.15, 0.85, 0.2, 0.8});
  // The document gives no state elements for a demorgan node; its outcomes are fixed, with True
  // first, which is also the order of the rows above.
  EXPECT_EQ(OutcomeIdsOf(net, net.FindNode("d0")), (Strings{"True", "False"}));
}

// A node without parents has no weights (weights beside no parents are a
// lost parents element, which the errors' table refuses).
TEST_F(Canonical, CastWeightsAndBaseline) {
  const VRK_cast& c0 = DefinitionOf<VRK_cast>(net, "c0");
  EXPECT_EQ(c0.GetPositiveWeights().GetSize(), 0);
  EXPECT_EQ(c0.GetBaseline(), 0.5);
  const VRK_cast& c = DefinitionOf<VRK_cast>(net, "c");
  EXPECT_EQ(c.GetPositiveWeights()[0], 0.5);
  // The negative weight is stored with the sign it has in the document.
  EXPECT_EQ(c.GetNegativeWeights()[0], -0.25);
  EXPECT_EQ(c.GetBaseline(), 0.4);
}

TEST_F(Canonical, WrittenAsTheFormatSpellsThem) {
  std::string text = WriteXvrk(net, VRK_noXmlExtension());
  // The strengths must come out as 2 0 1 again, although the node holds the inverse order 1 2 0.
  // Node a is written without a function attribute, because the average is what a reader takes
  // when there is none. Nodes without parents get no elements for parents or weights.
  for (const char* piece :
       {"\t\t<noisymax id=\"n\">\n\t\t\t<state id=\"u\" />\n\t\t\t<state id=\"v\" />\n"
        "\t\t\t<parents>p3</parents>\n\t\t\t<strengths>2 0 1</strengths>\n"
        "\t\t\t<parameters>0.3 0.7 0.6 0.4 0 1 0.1 0.9</parameters>\n\t\t</noisymax>\n",
        "\t\t<noisyadder id=\"s\" function=\"singlefault\">\n",
        "\t\t\t<dstates>1 0</dstates>\n\t\t\t<weights>2 3</weights>\n",
        "\t\t<noisyadder id=\"a\">\n",
        "\t\t<demorgan id=\"d0\">\n\t\t\t<priorbelief>0.3</priorbelief>\n\t\t</demorgan>\n",
        "\t\t\t<parents>d0</parents>\n\t\t\t<types>barrier</types>\n\t\t\t<weights>0.5</weights>\n"
        "\t\t\t<priorbelief>0.2</priorbelief>\n",
        "\t\t<cast id=\"c0\">\n\t\t\t<baseline>0.5</baseline>\n\t\t</cast>\n",
        "\t\t\t<pweights>0.5</pweights>\n\t\t\t<nweights>-0.25</nweights>\n"
        "\t\t\t<baseline>0.4</baseline>\n"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
}

// The baseline and the prior belief are written as every other real of the
// document: they read back as the very doubles that were set, and the
// document stays the same from one save to the next.
TEST(CanonicalNumbers, BaselineAndPriorBeliefKeepEveryDigit) {
  VRK_network net;
  int c = net.AddNode(VRK_nodeDef::kCast, "c");
  int d = net.AddNode(VRK_nodeDef::kDemorgan, "d");
  ASSERT_EQ(static_cast<VRK_cast*>(net.GetNode(c)->GetDefinition())->SetBaseline(0.123456789), 0);
  // One third has no finite decimal form, so it shows whether enough digits are written: the
  // sixteen digits below lead back to the same double. The baseline 0.123456789 must not grow
  // extra digits.
  ASSERT_EQ(static_cast<VRK_demorgan*>(net.GetNode(d)->GetDefinition())->SetPriorBelief(1.0 / 3), 0);
  std::string first = WriteXvrk(net);
  EXPECT_NE(first.find("<baseline>0.123456789</baseline>"), std::string::npos) << first;
  EXPECT_NE(first.find("<priorbelief>0.3333333333333333</priorbelief>"), std::string::npos) << first;
  VRK_network second;
  ASSERT_EQ(ReadXvrk(second, first), 0);
  EXPECT_EQ(DefinitionOf<VRK_cast>(second, "c").GetBaseline(), 0.123456789);
  EXPECT_EQ(DefinitionOf<VRK_demorgan>(second, "d").GetPriorBelief(), 1.0 / 3);
  // The second document is compared whole, with its layout, so nothing may drift when a network is
  // saved, read and saved again.
  EXPECT_EQ(WriteXvrk(second), first);
}

}  // namespace

}  // namespace xvrk_document_test
