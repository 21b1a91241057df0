/*
 * Walks two networks side by side and reports differences as GoogleTest failures.
 * ExpectSameNetworks compares the data of the whole network, then the submodels, then the nodes,
 * pairing submodels and nodes by identifier because their handles may differ between the two. The
 * helpers mostly flatten a field into a vector of strings, numbers or bit patterns and compare the
 * vectors, so that a failure prints both sides. A failed ASSERT leaves just the helper it stands
 * in, and the caller goes on with its next check.
 */
#include "support/network_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/disc_def.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "definitions/node_def.h"
#include "foundation/documentation.h"
#include "foundation/double_array.h"
#include "foundation/header.h"
#include "foundation/matrix.h"
#include "foundation/screen_info.h"
#include "foundation/text_box.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/definition_summary.h"
#include "support/matrix_fixtures.h"

namespace tarsk_test {
namespace {

// Null becomes a visible mark, so a null text and an empty one count as different, and no
// std::string is ever made from a null pointer.
std::string Text(const char* s) { return s != nullptr ? s : "<null>"; }

// Handles are turned into identifiers because the same node can have another handle in the other
// network. The order is kept, so the same nodes in another order count as a difference.
std::vector<std::string> Ids(const VRK_network& net, const VRK_intArray& handles) {
  std::vector<std::string> out;
  for (int i = 0; i < handles.GetSize(); i++) {
    const VRK_node* node = net.GetNode(handles[i]);
    out.push_back(node != nullptr ? Text(node->GetId()) : "<none>");
  }
  return out;
}

// The entries keep their order, so equal texts at different positions do not match.
std::vector<std::string> Entries(const VRK_stringArray& a) {
  std::vector<std::string> out;
  for (int i = 0; i < a.GetSize(); i++) out.push_back(Text(a[i]));
  return out;
}

void ExpectSameHeader(const VRK_header& a, const VRK_header& b, const std::string& where) {
  EXPECT_EQ(Text(a.GetId()), Text(b.GetId())) << where;
  EXPECT_EQ(Text(a.GetName()), Text(b.GetName())) << where;
  EXPECT_EQ(Text(a.GetComment()), Text(b.GetComment())) << where;
}

void ExpectSameScreen(const VRK_screenInfo& a, const VRK_screenInfo& b, const std::string& where) {
  // Both lists must name the same fields in the same order. A field added to one has to go into
  // the other at the same place.
  std::vector<int> x = {a.centerX, a.centerY, a.width, a.height, a.color, a.selColor,
                        a.font, a.fontColor, a.borderThickness, a.borderColor};
  std::vector<int> y = {b.centerX, b.centerY, b.width, b.height, b.color, b.selColor,
                        b.font, b.fontColor, b.borderThickness, b.borderColor};
  EXPECT_EQ(x, y) << where << ": display";
}

void ExpectSameProperties(const VRK_userProperties& a, const VRK_userProperties& b,
                          const std::string& where) {
  EXPECT_EQ(Entries(a.GetIds()), Entries(b.GetIds())) << where << ": property names";
  EXPECT_EQ(Entries(a.GetValues()), Entries(b.GetValues())) << where << ": property values";
}

void ExpectSameDocumentation(const VRK_documentation* a, const VRK_documentation* b,
                             const std::string& where) {
  const VRK_documentation empty;
  if (a == nullptr) a = &empty;
  if (b == nullptr) b = &empty;
  EXPECT_EQ(Entries(a->GetTitles()), Entries(b->GetTitles())) << where << ": documentation";
  EXPECT_EQ(Entries(a->GetPaths()), Entries(b->GetPaths())) << where << ": documentation";
}

// The bit patterns of the values, so that NaN matches NaN and 0 differs
// from -0.
std::vector<uint64_t> Bits(const VRK_doubleArray* values) {
  std::vector<uint64_t> out;
  // A null array gives an empty list, the same as an array without items.
  for (int i = 0; values != nullptr && i < values->GetSize(); i++) {
    uint64_t bits;
    double v = (*values)[i];
    // memcpy reads the representation of the double without breaking the aliasing rules, as a cast
    // pointer would.
    std::memcpy(&bits, &v, sizeof bits);
    out.push_back(bits);
  }
  return out;
}

void ExpectSameOutcomes(const VRK_nodeDef& a, const VRK_nodeDef& b, const std::string& where) {
  // The counts must agree before anything else, since the loop below indexes the outcomes of b
  // with the count of a.
  ASSERT_EQ(a.GetNumberOfOutcomes(), b.GetNumberOfOutcomes()) << where;
  // Identifiers are compared only where both sides have a list.
  if (a.GetOutcomeIds() != nullptr && b.GetOutcomeIds() != nullptr) {
    EXPECT_EQ(Entries(*a.GetOutcomeIds()), Entries(*b.GetOutcomeIds())) << where;
  }
  const VRK_discDef* da = dynamic_cast<const VRK_discDef*>(&a);
  const VRK_discDef* db = dynamic_cast<const VRK_discDef*>(&b);
  // Once this holds, a null da means a null db too, so the single check below covers both
  // pointers.
  ASSERT_EQ(da == nullptr, db == nullptr) << where;
  if (da == nullptr) return;
  EXPECT_EQ(da->HasIntervals(), db->HasIntervals()) << where << ": intervals";
  EXPECT_EQ(da->HasPointValues(), db->HasPointValues()) << where << ": point values";
  // Without intervals or point values the discretization carries no meaning for the comparison and
  // is left out.
  if (da->HasIntervals() || da->HasPointValues()) {
    EXPECT_EQ(Bits(da->GetDiscretization()), Bits(db->GetDiscretization())) << where << ": discretization";
  }
  EXPECT_EQ(da->GetDefaultOutcome(), db->GetDefaultOutcome()) << where << ": default outcome";
  for (int i = 0; i < da->GetNumberOfOutcomes(); i++) {
    std::string o = where + ", outcome " + std::to_string(i);
    EXPECT_EQ(da->IsFaultOutcome(i), db->IsFaultOutcome(i)) << o;
    EXPECT_EQ(Text(da->GetOutcomeLabel(i)), Text(db->GetOutcomeLabel(i))) << o;
    EXPECT_EQ(Text(da->GetOutcomeDescription(i)), Text(db->GetOutcomeDescription(i))) << o;
    EXPECT_EQ(Text(da->GetOutcomeFix(i)), Text(db->GetOutcomeFix(i))) << o;
    ExpectSameDocumentation(da->GetOutcomeDocumentation(i), db->GetOutcomeDocumentation(i), o);
  }
}

// The settings of the canonical and qualitative definitions beside their
// parameter tables.
void ExpectSameSettings(const VRK_nodeDef& a, const VRK_nodeDef& b, const std::string& where) {
  // The casts below rely on both definitions having the same type. A mismatch needs no second
  // failure here, as ExpectSameNode has already reported it.
  if (a.GetType() != b.GetType()) return;
  switch (a.GetType()) {
    case VRK_nodeDef::kNoisyMax: {
      const auto& x = static_cast<const VRK_noisyMAX&>(a).GetParentOutcomeStrengths();
      const auto& y = static_cast<const VRK_noisyMAX&>(b).GetParentOutcomeStrengths();
      // The loop indexes y with the size of x, so unequal sizes have to stop the function first.
      ASSERT_EQ(x.size(), y.size()) << where;
      for (size_t i = 0; i < x.size(); i++)
        EXPECT_EQ(ToVector(x[i]), ToVector(y[i])) << where << ": strengths";
      break;
    }
    case VRK_nodeDef::kNoisyAdder: {
      const auto& x = static_cast<const VRK_noisyAdder&>(a);
      const auto& y = static_cast<const VRK_noisyAdder&>(b);
      EXPECT_EQ(x.GetDistinguishedState(), y.GetDistinguishedState()) << where;
      EXPECT_EQ(ToVector(x.GetParentDistinguishedStates()),
                ToVector(y.GetParentDistinguishedStates()))
          << where;
      EXPECT_EQ(ToVector(x.GetWeights()), ToVector(y.GetWeights())) << where;
      EXPECT_EQ(x.GetFunction(), y.GetFunction()) << where;
      break;
    }
    case VRK_nodeDef::kCast: {
      const auto& x = static_cast<const VRK_cast&>(a);
      const auto& y = static_cast<const VRK_cast&>(b);
      EXPECT_EQ(ToVector(x.GetPositiveWeights()), ToVector(y.GetPositiveWeights())) << where;
      EXPECT_EQ(ToVector(x.GetNegativeWeights()), ToVector(y.GetNegativeWeights())) << where;
      // Numbers are compared exactly, with no tolerance, so a value that went through a file must
      // come back as the very same double.
      EXPECT_EQ(x.GetBaseline(), y.GetBaseline()) << where;
      break;
    }
    case VRK_nodeDef::kDemorgan: {
      const auto& x = static_cast<const VRK_demorgan&>(a);
      const auto& y = static_cast<const VRK_demorgan&>(b);
      EXPECT_EQ(x.GetPriorBelief(), y.GetPriorBelief()) << where;
      EXPECT_EQ(ToVector(x.GetParentTypes()), ToVector(y.GetParentTypes())) << where;
      EXPECT_EQ(ToVector(x.GetParentWeights()), ToVector(y.GetParentWeights())) << where;
      break;
    }
    default:
      break;
  }
}

void ExpectSameNode(const VRK_network& na, const VRK_node& a, const VRK_network& nb,
                    const VRK_node& b) {
  // The identifier of a goes into every message of this node; b was found by the same identifier.
  const std::string where = "node " + Text(a.GetId());
  // A type mismatch does not stop the comparison, so the other fields are still reported.
  EXPECT_EQ(a.GetType(), b.GetType()) << where;
  ExpectSameHeader(a.Header(), b.Header(), where);
  ExpectSameScreen(a.Header().GetScreenInfo(), b.Header().GetScreenInfo(), where);
  ExpectSameProperties(a.Header().GetUserProperties(), b.Header().GetUserProperties(), where);
  ExpectSameDocumentation(&a.Header().GetDocumentation(), &b.Header().GetDocumentation(), where);
  EXPECT_EQ(a.IsTarget(), b.IsTarget()) << where << ": target";
  // Submodel handles may differ between the networks, so the identifiers stand in for them. A
  // handle without a submodel gives an empty text, while a submodel with a null identifier would
  // give the mark from Text.
  const VRK_submodel* sa = na.GetSubmodelSet()->GetSubmodel(a.GetSubmodel());
  const VRK_submodel* sb = nb.GetSubmodelSet()->GetSubmodel(b.GetSubmodel());
  EXPECT_EQ(sa != nullptr ? Text(sa->header.GetId()) : "", sb != nullptr ? Text(sb->header.GetId()) : "")
      << where << ": submodel";
  EXPECT_EQ(a.GetDiagFlags(), b.GetDiagFlags()) << where << ": diagnosis flags";
  EXPECT_EQ(Text(a.GetQuestion()), Text(b.GetQuestion())) << where << ": question";
  // The order of the parents counts here, because it sets the order of the table's dimensions.
  EXPECT_EQ(Ids(na, a.Parents()), Ids(nb, b.Parents())) << where << ": parents";
  ExpectSameOutcomes(*a.GetDefinition(), *b.GetDefinition(), where);
  // The weights of a multi-attribute utility node in expression mode are
  // not written.
  bool weights = !(HasMauExpressions(*a.GetDefinition()) && HasMauExpressions(*b.GetDefinition()));
  // The weights are left out only when both nodes are in expression mode. If just one is, the
  // tables are compared like any others.
  if (weights) {
    EXPECT_EQ(ItemsOf(a.GetDefinition()->GetDefinitionMatrix()),
              ItemsOf(b.GetDefinition()->GetDefinitionMatrix()))
        << where << ": table";
  }
  // Runs beside the table comparison because settings such as strengths or weights are not part of
  // the parameter table.
  ExpectSameSettings(*a.GetDefinition(), *b.GetDefinition(), where);
  EXPECT_EQ(EquationSummary(*a.GetDefinition()), EquationSummary(*b.GetDefinition())) << where;
  // The table inference uses, which lazy definitions compute.
  if (weights) {
    EXPECT_EQ(ItemsOf(a.GetDefinition()->GetExpandedDefinition()),
              ItemsOf(b.GetDefinition()->GetExpandedDefinition()))
        << where << ": expanded table";
  }
  EXPECT_EQ(Ids(na, a.GetCostParents()), Ids(nb, b.GetCostParents())) << where << ": cost parents";
  EXPECT_EQ(ItemsOf(&a.GetCost()), ItemsOf(&b.GetCost())) << where << ": costs";
}

// A box becomes one line, such as "note@100,50,80,20" for centre 100, 50 and size 80 by 20. Boxes
// are compared in their stored order.
std::vector<std::string> TextBoxes(const VRK_submodel& s) {
  std::vector<std::string> out;
  for (const VRK_textBox& b : s.textBoxes)
    out.push_back(b.text + "@" + std::to_string(b.centerX) + "," + std::to_string(b.centerY) + "," +
                  std::to_string(b.width) + "," + std::to_string(b.height));
  return out;
}

void ExpectSameSubmodel(const VRK_submodel& a, const VRK_submodel& b, const std::string& where) {
  ExpectSameHeader(a.header, b.header, where);
  ExpectSameScreen(a.display, b.display, where);
  // The window is a plain array of four numbers; copying it into a vector compares the contents
  // and not the addresses.
  EXPECT_EQ(std::vector<int>(a.window, a.window + 4), std::vector<int>(b.window, b.window + 4))
      << where << ": window";
  EXPECT_EQ(a.backgroundColor, b.backgroundColor) << where << ": background";
  EXPECT_EQ(TextBoxes(a), TextBoxes(b)) << where << ": text boxes";
}

// Every submodel of a, matched by identifier, with the same parent.
void ExpectSameSubmodels(const VRK_network& a, const VRK_network& b) {
  const VRK_submodelSet& sa = *a.GetSubmodelSet();
  const VRK_submodelSet& sb = *b.GetSubmodelSet();
  // The loop below visits only the submodels of a, so this count is what shows extra ones in b.
  EXPECT_EQ(sa.GetSubmodelCount(), sb.GetSubmodelCount());
  // The main submodel exists under a fixed handle in both networks, so it is paired by that handle
  // and not by its identifier. It has no parent to compare, and the loop starts after it.
  ExpectSameSubmodel(*sa.GetSubmodel(VRK_submodelSet::kMain), *sb.GetSubmodel(VRK_submodelSet::kMain),
                     "main submodel");
  for (int h = sa.GetNextSubmodel(VRK_submodelSet::kMain); h >= 0; h = sa.GetNextSubmodel(h)) {
    const VRK_submodel& x = *sa.GetSubmodel(h);
    const std::string where = "submodel " + Text(x.header.GetId());
    int other = sb.FindSubmodel(x.header.GetId());
    // A missing submodel ends this function, so the ones after it are not compared. The nodes
    // still are.
    ASSERT_GE(other, 0) << where << " missing";
    ExpectSameSubmodel(x, *sb.GetSubmodel(other), where);
    EXPECT_EQ(Text(sa.GetSubmodel(sa.GetParent(h))->header.GetId()),
              Text(sb.GetSubmodel(sb.GetParent(other))->header.GetId()))
        << where << ": parent";
  }
}

}  // namespace

void ExpectSameNetworks(const VRK_network& a, const VRK_network& b) {
  ExpectSameHeader(a.Header(), b.Header(), "network");
  EXPECT_EQ(a.GetNumberOfSamples(), b.GetNumberOfSamples());
  ExpectSameProperties(a.GetUserProperties(), b.GetUserProperties(), "network");
  ExpectSameDocumentation(&a.GetDocumentation(), &b.GetDocumentation(), "network");
  std::vector<std::string> fa, fb;
  a.GetExtFunctions(fa, true);
  b.GetExtFunctions(fb, true);
  // The functions are compared as lists of texts, so their order counts too.
  EXPECT_EQ(fa, fb) << "user functions";
  ExpectSameSubmodels(a, b);
  // With equal counts and distinct identifiers, finding each node of a in b also proves that b has
  // no extra node. Unequal counts stop here, before any node is compared.
  ASSERT_EQ(a.GetNumberOfNodes(), b.GetNumberOfNodes());
  // The search gives the handle in b, which need not equal h; a negative handle ends the walk.
  for (int h = a.GetFirstNode(); h >= 0; h = a.GetNextNode(h)) {
    const VRK_node* na = a.GetNode(h);
    int other = b.FindNode(na->GetId());
    ASSERT_GE(other, 0) << "node " << Text(na->GetId()) << " missing";
    ExpectSameNode(a, *na, b, *b.GetNode(other));
  }
}

}  // namespace tarsk_test
