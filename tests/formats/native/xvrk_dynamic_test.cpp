// The dynamic part in the native XML format: the `dynamic` section with the
// temporal definitions of every order and the temporal equations, temporal
// evidence in saved cases and the plate layout, written and read back; and
// the messages of the section's errors.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "definitions/cast.h"
#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "equations/equation_def.h"
#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/case.h"
#include "network/network.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"
#include "support/network_compare.h"
#include "support/xvrk_io.h"

namespace xvrk_dynamic_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::LoggedEntries;
using tarsk_test::ReadXvrk;
using tarsk_test::WriteXvrk;
using Entries = std::vector<std::pair<int, std::string>>;

std::vector<int> Orders(VRK_network& net, int h) {
  VRK_intArray a;
  net.GetTemporalOrders(h, a);
  std::vector<int> out;
  for (int i = 0; i < a.GetSize(); i++) out.push_back(a[i]);
  return out;
}

std::vector<std::string> TemporalParentIds(VRK_network& net, int h, int order) {
  VRK_intArray a;
  net.GetTemporalParents(h, order, a);
  std::vector<std::string> out;
  for (int i = 0; i < a.GetSize(); i++) out.push_back(net.GetNode(a[i])->GetId());
  return out;
}

// A dynamic network using every part of the section: an anchor, a
// terminal, a CPT plate node with arcs of orders 1 and 2, a deterministic
// plate node with an order-1 arc, an equation plate node with temporal
// equations, temporal evidence in a case and a plate layout.
struct Dynamic {
  Dynamic() {
    anchor = AddCpt(net, "Start", 2, {}, {0.3, 0.7});
    rain = AddCpt(net, "Rain", 2, {anchor}, {0.9, 0.1, 0.2, 0.8});
    umbrella = AddCpt(net, "Umbrella", 3, {rain}, {0.7, 0.2, 0.1, 0.1, 0.3, 0.6});
    flag = net.AddNode(VRK_nodeDef::kTruthTable, "Flag");
    level = tarsk_test::AddEquation(net, "Level", "", 0, 20);
    end = AddCpt(net, "End", 2, {rain}, {0.5, 0.5, 0.25, 0.75});
    EXPECT_EQ(net.SetTemporalType(end, 2), 0);
    for (int h : {umbrella, rain, flag, level}) EXPECT_EQ(net.SetTemporalType(h, 3), 0);
    EXPECT_EQ(net.SetTemporalType(anchor, 1), 0);
    EXPECT_EQ(net.SetNumberOfSlices(6), 0);
    EXPECT_EQ(net.AddTemporalArc(rain, rain, 1), 0);
    EXPECT_EQ(net.AddTemporalArc(umbrella, rain, 2), 0);
    EXPECT_EQ(net.AddTemporalArc(rain, flag, 1), 0);
    VRK_nodeDef* r = net.GetNode(rain)->GetDefinition();
    EXPECT_EQ(r->SetTemporalDefinition(1, std::vector<double>{0.6, 0.4, 0.15, 0.85}), 0);
    std::vector<double> two;
    for (int i = 0; i < 6; i++) two.insert(two.end(), {0.05 * (i + 1), 1 - 0.05 * (i + 1)});
    EXPECT_EQ(r->SetTemporalDefinition(2, two), 0);
    // Flag copies Rain of the slice before.
    EXPECT_EQ(net.GetNode(flag)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0, 1}), 0);
    int index, position;
    std::string message;
    EXPECT_EQ(tarsk_test::EquationOf(net, level)->SetTemporalEquations({"Level{0} = 2", "Level{t+1} = Level{t} * 0.5 + t"},
                                                                      &index, &position, &message),
              0)
        << message;
    VRK_case* c = net.AddCase("morning");
    EXPECT_EQ(c->SetTemporalEvidence(umbrella, 3, 2), 0);
    EXPECT_EQ(c->SetTemporalVirtualEvidence(rain, 4, {0.2, 0.8}), 0);
    int rect[4] = {400, 200, 500, 260};
    net.FindDbnImpl()->SetPlateLayout(rect, 90, 110);
  }
  VRK_network net;
  int anchor, rain, umbrella, flag, level, end;
};

TEST(XvrkDynamic, WrittenAndReadBackSectionBySection) {
  Dynamic d;
  int status = -9;
  std::string text = WriteXvrk(d.net, nullptr, &status);
  ASSERT_EQ(status, 0);
  VRK_network back;
  ASSERT_EQ(ReadXvrk(back, text), 0) << (LoggedEntries(back).empty() ? text : LoggedEntries(back)[0].second);
  // Nodes: types, outcomes, parents and own tables, once the layout
  // element has given every node its (empty) texts.
  VRK_network again;
  // Read and written again: the same document, byte for byte.
  EXPECT_EQ(WriteXvrk(back), text);
  ASSERT_EQ(ReadXvrk(again, WriteXvrk(back)), 0);
  tarsk_test::ExpectSameNetworks(back, again);
  for (const char* id : {"Rain", "Umbrella", "Flag", "End"})
    EXPECT_EQ(tarsk_test::TableOf(back, back.FindNode(id)), tarsk_test::TableOf(d.net, d.net.FindNode(id))) << id;
  // The dynamic section.
  EXPECT_EQ(back.GetNumberOfSlices(), 6);
  for (const char* id : {"Start", "Rain", "Umbrella", "Flag", "Level", "End"}) {
    int a = d.net.FindNode(id), b = back.FindNode(id);
    EXPECT_EQ(back.GetTemporalType(b), d.net.GetTemporalType(a)) << id;
  }
  int rain = back.FindNode("Rain");
  EXPECT_EQ(Orders(back, rain), (std::vector<int>{1, 2}));
  EXPECT_EQ(TemporalParentIds(back, rain, 1), (std::vector<std::string>{"Rain"}));
  EXPECT_EQ(TemporalParentIds(back, rain, 2), (std::vector<std::string>{"Umbrella"}));
  for (int order : {1, 2})
    EXPECT_TRUE(*back.GetNode(rain)->GetDefinition()->GetTemporalDefinition(order) ==
                *d.net.GetNode(d.rain)->GetDefinition()->GetTemporalDefinition(order))
        << order;
  int flag = back.FindNode("Flag");
  EXPECT_TRUE(*back.GetNode(flag)->GetDefinition()->GetTemporalDefinition(1) ==
              *d.net.GetNode(d.flag)->GetDefinition()->GetTemporalDefinition(1));
  std::vector<std::string> mine, theirs;
  ASSERT_EQ(tarsk_test::EquationOf(d.net, d.level)->GetTemporalEquations(mine), 0);
  ASSERT_EQ(tarsk_test::EquationOf(back, back.FindNode("Level"))->GetTemporalEquations(theirs), 0);
  EXPECT_EQ(theirs, mine);
  // Cases: temporal evidence of both kinds.
  const VRK_case* c = back.FindCaseByName("morning");
  ASSERT_NE(c, nullptr);
  int node = -1;
  VRK_sliceOutcomeList states;
  VRK_sliceValueList values;
  VRK_sliceVirtualList virtuals;
  ASSERT_EQ(c->GetTemporalEvidence(0, node, states, values, virtuals), 0);
  EXPECT_STREQ(back.GetNode(node)->GetId(), "Umbrella");
  EXPECT_EQ(states, (VRK_sliceOutcomeList{{3, 2}}));
  ASSERT_EQ(c->GetTemporalEvidence(1, node, states, values, virtuals), 0);
  EXPECT_STREQ(back.GetNode(node)->GetId(), "Rain");
  ASSERT_EQ(virtuals.size(), 1u);
  EXPECT_EQ(virtuals[0].first, 4);
  EXPECT_EQ(virtuals[0].second, (std::vector<double>{0.2, 0.8}));
  // The plate layout travels in the layout element.
  int rect[4], left, right;
  back.FindDbnImpl()->GetPlateLayout(rect, left, right);
  EXPECT_EQ((std::vector<int>{rect[0], rect[1], rect[2], rect[3], left, right}),
            (std::vector<int>{400, 200, 500, 260, 90, 110}));
  // And the document is written again as it was.
  EXPECT_EQ(WriteXvrk(back), text);
}

// Plate nodes of the kinds whose temporal definitions hold no probability
// table of their own (CAST weights, a decision's information arcs, a
// utility table) read back with their temporal arcs: the reader skipped
// these elements with a warning and the read answered success without them.
TEST(XvrkDynamic, TemporalDefinitionsOfEveryKindReadBack) {
  VRK_network net;
  int k = net.AddNode(VRK_nodeDef::kCast, "K");
  int c = AddCpt(net, "C", 2, {}, {0.25, 0.75});
  int d = net.AddNode(VRK_nodeDef::kDecision, "D");
  int u = net.AddNode(VRK_nodeDef::kUtility, "U");
  ASSERT_EQ(net.AddArc(d, u, 0), 0);
  for (int h : {k, c, u, d}) ASSERT_EQ(net.SetTemporalType(h, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  ASSERT_EQ(net.AddTemporalArc(k, k, 1), 0);
  ASSERT_EQ(net.AddTemporalArc(c, d, 1), 0);
  ASSERT_EQ(net.AddTemporalArc(c, u, 2), 0);
  VRK_cast* cast = dynamic_cast<VRK_cast*>(net.FindDbnImpl()->GetTemporalDefinition(k, 1));
  ASSERT_NE(cast, nullptr);
  VRK_doubleArray positive, negative;
  positive.Add(0.5);
  negative.Add(-0.25);
  ASSERT_EQ(cast->SetPositiveWeights(positive), 0);
  ASSERT_EQ(cast->SetNegativeWeights(negative), 0);
  ASSERT_EQ(cast->SetBaseline(0.375), 0);
  ASSERT_EQ(net.GetNode(u)->GetDefinition()->SetTemporalDefinition(2, std::vector<double>{10, -5, 0, 20}), 0);
  std::string text = WriteXvrk(net);
  VRK_network back;
  ASSERT_EQ(ReadXvrk(back, text), 0);
  EXPECT_TRUE(LoggedEntries(back).empty()) << LoggedEntries(back)[0].second;
  struct Expected {
    const char* id;
    int order;
    std::vector<std::string> parents;
  } expected[] = {{"K", 1, {"K"}}, {"D", 1, {"C"}}, {"U", 2, {"C"}}};
  for (const Expected& e : expected) {
    int a = net.FindNode(e.id), b = back.FindNode(e.id);
    EXPECT_EQ(Orders(back, b), (std::vector<int>{e.order})) << e.id;
    EXPECT_EQ(TemporalParentIds(back, b, e.order), e.parents) << e.id;
    const VRK_matrix* mine = net.GetNode(a)->GetDefinition()->GetTemporalDefinition(e.order);
    const VRK_matrix* theirs = back.GetNode(b)->GetDefinition()->GetTemporalDefinition(e.order);
    ASSERT_EQ(mine == nullptr, theirs == nullptr) << e.id;
    if (mine != nullptr) {
      EXPECT_TRUE(*theirs == *mine) << e.id;
    }
  }
  EXPECT_EQ(WriteXvrk(back), text);
}

TEST(XvrkDynamic, ANetworkWithoutTemporalNodesHasNoSection) {
  VRK_network net;
  AddCpt(net, "a", 2);
  net.SetNumberOfSlices(4);
  EXPECT_EQ(WriteXvrk(net).find("<dynamic"), std::string::npos);
}

const char kPlate[] =
    "<cpt id=\"p\" dynamic=\"plate\"><state id=\"x\"/><state id=\"y\"/><probabilities>0.5 0.5</probabilities></cpt>\n"
    "<cpt id=\"c\"><state id=\"x\"/><state id=\"y\"/><probabilities>0.5 0.5</probabilities></cpt>\n";

TEST(XvrkDynamic, ErrorsOfTheSection) {
  struct Case {
    std::string dynamic;
    std::string message;
  } cases[] = {
      {"<dynamic numslices=\"-1\"/>", "Invalid slice count: -1, non-negative integer expected"},
      {"<dynamic numslices=\"3\"><cpt id=\"q\" order=\"1\"><parents>p</parents><probabilities>1 0 0 1</probabilities></cpt></dynamic>",
       "Invalid node identifier: 'q'"},
      {"<dynamic numslices=\"3\"><cpt id=\"c\" order=\"1\"><parents>p</parents><probabilities>1 0 0 1</probabilities></cpt></dynamic>",
       "Node is not part of temporal plate: 'c'"},
      {"<dynamic numslices=\"3\"><cpt id=\"p\" order=\"0\"><parents>p</parents><probabilities>1 0 0 1</probabilities></cpt></dynamic>",
       "Invalid temporal order: 0, positive value expected"},
      {"<dynamic numslices=\"3\"><cpt id=\"p\" order=\"1\"><probabilities>1 0 0 1</probabilities></cpt></dynamic>",
       "No temporal parents specified"},
      {"<dynamic numslices=\"3\"><cpt id=\"p\" order=\"1\"><parents>c</parents><probabilities>1 0 0 1</probabilities></cpt></dynamic>",
       "Node 'p': the temporal arc of order 1 from 'c' cannot be added"},
      {"<dynamic numslices=\"3\"><cpt id=\"p\" order=\"1\"><parents>p</parents><probabilities>1 0</probabilities></cpt></dynamic>",
       "Wrong probability table: node 'p' needs 4 numbers, the list holds 2"},
  };
  for (const Case& k : cases) {
    VRK_network net;
    EXPECT_EQ(ReadXvrk(net, tarsk_test::NodesDocument(kPlate, k.dynamic + "\n")), -103) << k.dynamic;
    Entries entries = LoggedEntries(net);
    ASSERT_FALSE(entries.empty()) << k.dynamic;
    const std::string& last = entries.back().second;
    EXPECT_EQ(last.substr(last.size() - std::min(last.size(), k.message.size())), k.message) << last;
  }
  // A count of 0 is accepted and leaves the default.
  VRK_network net;
  ASSERT_EQ(ReadXvrk(net, tarsk_test::NodesDocument(kPlate, "<dynamic numslices=\"0\"/>\n")), 0);
  EXPECT_EQ(net.GetNumberOfSlices(), 10);
}

TEST(XvrkDynamic, ARefusedTemporalEquationNamesTheText) {
  VRK_network net;
  std::string body =
      "<equation id=\"x\" dynamic=\"plate\"><definition lower=\"0\" upper=\"5\">x{0}=1</definition></equation>\n";
  std::string dynamic =
      "<dynamic numslices=\"3\"><equation id=\"x\"><definition order=\"2\">x{2}=x{1}</definition></equation></dynamic>\n";
  EXPECT_EQ(ReadXvrk(net, tarsk_test::NodesDocument(body, dynamic)), -103);
  Entries entries = LoggedEntries(net);
  ASSERT_FALSE(entries.empty());
  EXPECT_NE(entries.back().second.find("Node 'x': invalid temporal equation. Equation: [ x{2}=x{1} ]. Error pos: 0. 1 "
                                       "expected as subscript expression"),
            std::string::npos)
      << entries.back().second;
}

// A file with every kind of temporal definition the section holds (CPT,
// deterministic, noisy-MAX of two orders, temporal equations) reads, and what
// it reads is written again unchanged.
TEST(XvrkDynamic, AFileWithEveryTemporalKindReadsAndWritesStably) {
  VRK_network net;
  ASSERT_EQ(tarsk_test::ReadXvrkFile(net, std::string(TARSK_TEST_DATA) + "/dynamic.xvrk"), 0);
  int wind = net.FindNode("Wind");
  EXPECT_EQ(Orders(net, wind), (std::vector<int>{1, 2}));
  EXPECT_EQ(TemporalParentIds(net, wind, 2), (std::vector<std::string>{"Rain"}));
  std::string once = WriteXvrk(net);
  VRK_network again;
  ASSERT_EQ(ReadXvrk(again, once), 0);
  EXPECT_EQ(WriteXvrk(again), once);
  EXPECT_TRUE(*again.GetNode(wind)->GetDefinition()->GetTemporalDefinition(2) ==
              *net.GetNode(wind)->GetDefinition()->GetTemporalDefinition(2));
}

}  // namespace

}  // namespace xvrk_dynamic_test
