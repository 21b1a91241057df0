/*
 * Compares two networks and returns one line of text per difference found, so an empty list means
 * that no check failed. NetworkDifferences wraps its result vector in a collector and hands that
 * to the comparers of nodes, cases and submodels, which append to it. Nodes and submodels are
 * paired by id and cases by position. Lists are first flattened to bracketed text, so that one
 * check can both compare and print them, while number tables are compared bit by bit. Where a
 * mismatch would leave later steps comparing unlike things, the comparer reports it and stops
 * early.
 */
#include "support/network_diff.h"

#include <cstring>
#include <sstream>

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/disc_def.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "foundation/documentation.h"
#include "foundation/double_array.h"
#include "foundation/header.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "foundation/screen_info.h"
#include "foundation/user_properties.h"
#include "foundation/text_box.h"
#include "network/algorithm_settings.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/definition_summary.h"

namespace tarsk_test {

namespace {

// Collects the difference lines. It borrows the caller's vector and does not own it, so the vector
// must outlive the collector. Lines are appended in the order the checks run.
class Differences {
 public:
  explicit Differences(std::vector<std::string>* out) : out_(out) {}
  // Both values must deduce to the same type T, which needs == and stream output. A raw const
  // char* would be compared by address, so texts go through Text first. Doubles follow ==, under
  // which 0.0 equals -0.0 and NaN differs from itself, unlike in SameNumbers.
  template <class T>
  void Check(const std::string& where, const char* what, const T& a, const T& b) {
    if (a == b) return;
    std::ostringstream text;
    text << where << ": " << what << " " << a << " vs " << b;
    out_->push_back(text.str());
  }
  // For findings with no short pair of values to print, such as a differing table or a missing
  // node.
  void Add(const std::string& where, const std::string& text) {
    out_->push_back(where + ": " + text);
  }

 private:
  std::vector<std::string>* out_;
};

// Absent and empty texts count as equal: the document has no way to tell
// them apart.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Stricter than == on doubles, except for NaN: {1, NaN} matches {1, NaN}, but {0.0} does not match
// {-0.0}. The lengths are compared first, so the loop stays inside both arrays.
bool SameNumbers(const double* a, int na, const double* b, int nb) {
  if (na != nb) return false;
  for (int i = 0; i < na; i++) {
    // A number that differs from itself is NaN. Two NaNs count as equal whatever their bits, so
    // this test must come before the byte comparison.
    if (a[i] != a[i] && b[i] != b[i]) continue;
    // There is no tolerance: a change in the last bit is a difference, as between 0.1 + 0.2 and
    // 0.3.
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return false;
  }
  return true;
}

// Two absent tables are equal, while an absent one never equals a present one. Dimensions are
// compared as well as numbers, because a 2x3 and a 3x2 table hold the same count of items.
bool SameMatrix(const VRK_matrix* a, const VRK_matrix* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->GetDimensions() == b->GetDimensions() &&
         SameNumbers(a->GetItems().Items(), a->GetSize(), b->GetItems().Items(), b->GetSize());
}

// The brackets keep item borders visible: {"ab", "c"} gives "[ab][c]" and {"a", "bc"} gives
// "[a][bc]". An empty list gives "", but a list of one empty text gives "[]".
std::string Join(const VRK_stringArray& list) {
  std::string text;
  for (int i = 0; i < list.GetSize(); i++) text += "[" + Text(list[i]) + "]";
  return text;
}

// Turns handles into node ids, because the same node may have different handles in the two
// networks. Order is kept, so the same parents in another order count as a difference. Each handle
// must name a node of this network.
std::string Ids(VRK_network& net, const VRK_intArray& handles) {
  std::string text;
  for (int i = 0; i < handles.GetSize(); i++) text += "[" + Text(net.GetNode(handles[i])->GetId()) + "]";
  return text;
}

// A null object gives "", while an object with no entries gives "->", so here absent and empty do
// differ.
std::string Links(const VRK_documentation* links) {
  if (links == nullptr) return "";
  return Join(links->GetTitles()) + "->" + Join(links->GetPaths());
}

// Ids come first and values after them, each in stored order: a=1 and b=2 give "[a][b]=[1][2]".
// Reordered properties are therefore reported.
std::string Properties(const VRK_userProperties& properties) {
  return Join(properties.GetIds()) + "=" + Join(properties.GetValues());
}

void CompareScreens(Differences& d, const std::string& where, const VRK_screenInfo& a,
                    const VRK_screenInfo& b) {
  d.Check(where, "centre x", a.centerX, b.centerX);
  d.Check(where, "centre y", a.centerY, b.centerY);
  d.Check(where, "width", a.width, b.width);
  d.Check(where, "height", a.height, b.height);
  d.Check(where, "colour", a.color, b.color);
  d.Check(where, "selection colour", a.selColor, b.selColor);
  d.Check(where, "font", a.font, b.font);
  d.Check(where, "font colour", a.fontColor, b.fontColor);
  d.Check(where, "border", a.borderThickness, b.borderThickness);
  d.Check(where, "border colour", a.borderColor, b.borderColor);
  d.Check(where, "bar chart", a.barchartActive, b.barchartActive);
  d.Check(where, "bar chart width", a.barchartWidth, b.barchartWidth);
  d.Check(where, "bar chart height", a.barchartHeight, b.barchartHeight);
}

void CompareOutcomes(Differences& d, const std::string& where, const VRK_discDef& a,
                     const VRK_discDef& b) {
  d.Check(where, "outcomes", Join(*a.GetOutcomeIds()), Join(*b.GetOutcomeIds()));
  // The outcome lists have just been reported as different. The loop below uses one index for both
  // definitions, so it needs equal counts.
  if (a.GetNumberOfOutcomes() != b.GetNumberOfOutcomes()) return;
  d.Check(where, "default outcome", a.GetDefaultOutcome(), b.GetDefaultOutcome());
  for (int i = 0; i < a.GetNumberOfOutcomes(); i++) {
    std::string at = where + " outcome " + std::to_string(i);
    d.Check(at, "label", Text(a.GetOutcomeLabel(i)), Text(b.GetOutcomeLabel(i)));
    d.Check(at, "fault", a.IsFaultOutcome(i), b.IsFaultOutcome(i));
    d.Check(at, "fix", Text(a.GetOutcomeFix(i)), Text(b.GetOutcomeFix(i)));
    d.Check(at, "description", Text(a.GetOutcomeDescription(i)), Text(b.GetOutcomeDescription(i)));
    d.Check(at, "links", Links(a.GetOutcomeDocumentation(i)), Links(b.GetOutcomeDocumentation(i)));
  }
  d.Check(where, "intervals", a.HasIntervals(), b.HasIntervals());
  d.Check(where, "point values", a.HasPointValues(), b.HasPointValues());
  const VRK_doubleArray* da = a.GetDiscretization();
  const VRK_doubleArray* db = b.GetDiscretization();
  // The first test catches one side being null. Past it both are null or both are set, so checking
  // da alone is enough before reading db.
  if ((da == nullptr) != (db == nullptr) ||
      (da != nullptr && !SameNumbers(da->Items(), da->GetSize(), db->Items(), db->GetSize())))
    d.Add(where, "discretization differs");
}

// Seventeen significant digits are enough to tell any two different finite doubles apart. The
// default of six would print close values alike and hide the difference.
std::string Numbers(const VRK_doubleArray& a) {
  std::ostringstream text;
  text.precision(17);
  for (int i = 0; i < a.GetSize(); i++) text << "[" << a[i] << "]";
  return text.str();
}

std::string Numbers(const VRK_intArray& a) {
  std::string text;
  for (int i = 0; i < a.GetSize(); i++) text += "[" + std::to_string(a[i]) + "]";
  return text;
}

// The settings of canonical and qualitative definitions beside their tables.
void CompareSettings(Differences& d, const std::string& where, const VRK_nodeDef& a,
                     const VRK_nodeDef& b) {
  // Only the type of a is looked at, and b is cast to the same class without a check. Callers must
  // make sure that both types are equal, as CompareNode and CompareTemporal do.
  switch (a.GetType()) {
    case VRK_nodeDef::kNoisyMax: {
      const auto& x = static_cast<const VRK_noisyMAX&>(a).GetParentOutcomeStrengths();
      const auto& y = static_cast<const VRK_noisyMAX&>(b).GetParentOutcomeStrengths();
      // The semicolon ends the list of one parent. Without it {{0,1},{}} and {{0},{1}} would both
      // read "[0][1]"; with it they read "[0][1];;" and "[0];[1];".
      std::string sx, sy;
      for (const VRK_intArray& order : x) sx += Numbers(order) + ";";
      for (const VRK_intArray& order : y) sy += Numbers(order) + ";";
      d.Check(where, "strengths", sx, sy);
      break;
    }
    case VRK_nodeDef::kNoisyAdder: {
      const auto& x = static_cast<const VRK_noisyAdder&>(a);
      const auto& y = static_cast<const VRK_noisyAdder&>(b);
      d.Check(where, "distinguished state", x.GetDistinguishedState(), y.GetDistinguishedState());
      d.Check(where, "parent distinguished states", Numbers(x.GetParentDistinguishedStates()),
              Numbers(y.GetParentDistinguishedStates()));
      d.Check(where, "weights", Numbers(x.GetWeights()), Numbers(y.GetWeights()));
      d.Check(where, "function", x.GetFunction(), y.GetFunction());
      break;
    }
    case VRK_nodeDef::kCast: {
      const auto& x = static_cast<const VRK_cast&>(a);
      const auto& y = static_cast<const VRK_cast&>(b);
      d.Check(where, "positive weights", Numbers(x.GetPositiveWeights()), Numbers(y.GetPositiveWeights()));
      d.Check(where, "negative weights", Numbers(x.GetNegativeWeights()), Numbers(y.GetNegativeWeights()));
      d.Check(where, "baseline", x.GetBaseline(), y.GetBaseline());
      break;
    }
    case VRK_nodeDef::kDemorgan: {
      const auto& x = static_cast<const VRK_demorgan&>(a);
      const auto& y = static_cast<const VRK_demorgan&>(b);
      d.Check(where, "prior belief", x.GetPriorBelief(), y.GetPriorBelief());
      d.Check(where, "parent types", Numbers(x.GetParentTypes()), Numbers(y.GetParentTypes()));
      d.Check(where, "parent weights", Numbers(x.GetParentWeights()), Numbers(y.GetParentWeights()));
      break;
    }
    default:
      break;
  }
}

// A plate node's temporal arcs, order by order, with the table of each order.
void CompareTemporal(Differences& d, const std::string& where, VRK_network& na, int a, VRK_network& nb, int b) {
  VRK_intArray oa, ob;
  na.GetTemporalOrders(a, oa);
  nb.GetTemporalOrders(b, ob);
  d.Check(where, "temporal orders", Numbers(oa), Numbers(ob));
  // The loop takes its orders from the first network and uses them to query both, so the two lists
  // must match.
  if (Numbers(oa) != Numbers(ob)) return;
  for (int k = 0; k < oa.GetSize(); k++) {
    std::string at = where + " order " + std::to_string(oa[k]);
    VRK_intArray pa, pb;
    na.GetTemporalParents(a, oa[k], pa);
    nb.GetTemporalParents(b, oa[k], pb);
    d.Check(at, "temporal parents", Ids(na, pa), Ids(nb, pb));
    const VRK_nodeDef* ta = na.FindDbnImpl()->GetTemporalDefinition(a, oa[k]);
    const VRK_nodeDef* tb = nb.FindDbnImpl()->GetTemporalDefinition(b, oa[k]);
    // Same pattern as for discretizations: after the first test, ta being set means that tb is set
    // too.
    if ((ta == nullptr) != (tb == nullptr) ||
        (ta != nullptr && !SameMatrix(ta->GetDefinitionMatrix(), tb->GetDefinitionMatrix())))
      d.Add(at, "temporal table differs");
    // Settings are compared only for equal types, since CompareSettings casts the second
    // definition by the type of the first.
    if (ta != nullptr && tb != nullptr && ta->GetType() == tb->GetType()) CompareSettings(d, at, *ta, *tb);
  }
}

// Compares a pair of nodes already matched by id. The label before the colon, "node", "layout" or
// "costs", tells which group a difference belongs to.
void CompareNode(Differences& d, VRK_network& na, const VRK_node& a, VRK_network& nb,
                 const VRK_node& b) {
  std::string where = "node " + Text(a.GetId());
  VRK_nodeDef* da = a.GetDefinition();
  VRK_nodeDef* db = b.GetDefinition();
  d.Check(where, "type", da->GetType(), db->GetType());
  d.Check(where, "parents", Ids(na, a.Parents()), Ids(nb, b.Parents()));
  d.Check(where, "target", na.IsTarget(a.GetHandle()), nb.IsTarget(b.GetHandle()));
  d.Check(where, "diagnosis flags", a.GetDiagFlags(), b.GetDiagFlags());
  d.Check(where, "temporal type", a.GetTemporalType(), b.GetTemporalType());
  CompareTemporal(d, where, na, a.GetHandle(), nb, b.GetHandle());
  // The type mismatch is already reported. The return skips everything after it, layout and costs
  // included, so further differences of this node stay unlisted until the types agree.
  if (da->GetType() != db->GetType()) return;
  // The cast gives null for a definition that does not derive from VRK_discDef, and the outcome
  // comparison is then skipped.
  const VRK_discDef* ca = dynamic_cast<const VRK_discDef*>(da);
  const VRK_discDef* cb = dynamic_cast<const VRK_discDef*>(db);
  if (ca != nullptr && cb != nullptr) CompareOutcomes(d, where, *ca, *cb);
  // The weights of a multi-attribute utility node in expression mode are
  // not part of the document.
  if (!(HasMauExpressions(*da) && HasMauExpressions(*db)) &&
      !SameMatrix(da->GetDefinitionMatrix(), db->GetDefinitionMatrix()))
    d.Add(where, "definition table differs");
  CompareSettings(d, where, *da, *db);
  d.Check(where, "equation or expressions", EquationSummary(*da), EquationSummary(*db));
  if (!(HasMauExpressions(*da) && HasMauExpressions(*db)) &&
      !SameMatrix(da->GetExpandedDefinition(), db->GetExpandedDefinition()))
    d.Add(where, "expanded table differs");
  d.Check(where, "properties", Properties(a.Header().GetUserProperties()),
          Properties(b.Header().GetUserProperties()));

  std::string layout = "layout " + Text(a.GetId());
  d.Check(layout, "name", Text(a.Header().GetName()), Text(b.Header().GetName()));
  d.Check(layout, "comment", Text(a.Header().GetComment()), Text(b.Header().GetComment()));
  CompareScreens(d, layout, a.Header().GetScreenInfo(), b.Header().GetScreenInfo());
  // Text makes a null and an empty question look the same, so whether a question exists is checked
  // on its own.
  d.Check(layout, "has question", a.GetQuestion() != nullptr, b.GetQuestion() != nullptr);
  d.Check(layout, "question", Text(a.GetQuestion()), Text(b.GetQuestion()));
  d.Check(layout, "links", Links(&a.Header().GetDocumentation()),
          Links(&b.Header().GetDocumentation()));
  // Submodel handles belong to their own network, so the submodels are compared by id.
  const VRK_submodel* sa = na.GetSubmodelSet()->GetSubmodel(a.GetSubmodel());
  const VRK_submodel* sb = nb.GetSubmodelSet()->GetSubmodel(b.GetSubmodel());
  d.Check(layout, "submodel", Text(sa ? sa->header.GetId() : nullptr),
          Text(sb ? sb->header.GetId() : nullptr));

  // Cost parents are a list separate from the definition's parents, with a table of their own.
  std::string costs = "costs " + Text(a.GetId());
  d.Check(costs, "parents", Ids(na, a.GetCostParents()), Ids(nb, b.GetCostParents()));
  if (!SameMatrix(&a.GetCost(), &b.GetCost())) d.Add(costs, "cost table differs");
}

std::string SubmodelId(VRK_network& net, int handle) {
  const VRK_submodel* s = net.GetSubmodelSet()->GetSubmodel(handle);
  return s != nullptr ? Text(s->header.GetId()) : "";
}

// Walks the submodels of the first network and looks each up in the second. One found only in the
// second is never named: with {X, Y} against {X, Z}, Y is reported missing, the counts agree and Z
// is not mentioned.
void CompareSubmodels(Differences& d, VRK_network& na, VRK_network& nb) {
  VRK_submodelSet& sa = *na.GetSubmodelSet();
  VRK_submodelSet& sb = *nb.GetSubmodelSet();
  d.Check("submodels", "count", sa.GetSubmodelCount(), sb.GetSubmodelCount());
  VRK_intArray all;
  sa.ListAllSubmodels(all);
  for (int i = 0; i < all.GetSize(); i++) {
    const VRK_submodel* a = sa.GetSubmodel(all[i]);
    // The main submodel is paired by its fixed handle, so its id need not match. Others are looked
    // up by id.
    int other = all[i] == VRK_submodelSet::kMain ? VRK_submodelSet::kMain : sb.FindSubmodel(a->header.GetId());
    const VRK_submodel* b = sb.GetSubmodel(other);
    std::string where = "submodel " + Text(a->header.GetId());
    if (b == nullptr) {
      d.Add(where, "missing");
      continue;
    }
    // For the main submodel the parent, name, comment, display and window are left out; its text
    // boxes are still compared below.
    if (all[i] != VRK_submodelSet::kMain) {
      d.Check(where, "parent", SubmodelId(na, sa.GetParent(all[i])), SubmodelId(nb, sb.GetParent(other)));
      d.Check(where, "name", Text(a->header.GetName()), Text(b->header.GetName()));
      d.Check(where, "comment", Text(a->header.GetComment()), Text(b->header.GetComment()));
      CompareScreens(d, where, a->display, b->display);
      for (int k = 0; k < 4; k++) d.Check(where, "window", a->window[k], b->window[k]);
    }
    d.Check(where, "text boxes", a->textBoxes.size(), b->textBoxes.size());
    // Text boxes are paired by position, so a changed order counts as a difference. The loop ends
    // at the shorter list, and the check above has reported unequal counts.
    for (size_t k = 0; k < a->textBoxes.size() && k < b->textBoxes.size(); k++) {
      const VRK_textBox& x = a->textBoxes[k];
      const VRK_textBox& y = b->textBoxes[k];
      d.Check(where, "text box text", x.text, y.text);
      d.Check(where, "text box centre x", x.centerX, y.centerX);
      d.Check(where, "text box centre y", x.centerY, y.centerY);
      d.Check(where, "text box width", x.width, y.width);
      d.Check(where, "text box height", x.height, y.height);
    }
  }
}

// Writes the evidence of a case as text, in stored order and with node ids in place of handles.
// State 1 on A and virtual evidence on B give, for example, "[A state 1][B 0.25 0.75]".
std::string Evidence(VRK_network& net, const VRK_case& c) {
  std::ostringstream text;
  text.precision(17);
  for (int k = 0; k < c.GetNumberOfEvidenceNodes(); k++) {
    int node = c.GetEvidenceNode(k);
    text << "[" << Text(net.GetNode(node)->GetId());
    int state;
    double value;
    std::vector<double> likelihoods;
    // Each entry is asked for all three kinds of evidence. A result of 0 means that the kind is
    // present and the output variable was filled; otherwise that variable is not read.
    if (c.GetEvidence(k, node, state) == 0) text << " state " << state;
    if (c.GetValueEvidence(k, node, value) == 0) text << " value " << value;
    if (c.GetVirtualEvidence(k, node, likelihoods) == 0)
      for (double x : likelihoods) text << " " << x;
    text << "]";
  }
  return text.str();
}

// Cases are paired by position, not by name, so one extra case at the front shifts all later pairs
// and each may be reported. Labels use the name from the first network.
void CompareCases(Differences& d, VRK_network& na, VRK_network& nb) {
  const VRK_caseLibrary& la = *na.GetCaseLibrary();
  const VRK_caseLibrary& lb = *nb.GetCaseLibrary();
  d.Check("cases", "count", la.GetNumberOfCases(), lb.GetNumberOfCases());
  for (int i = 0; i < la.GetNumberOfCases() && i < lb.GetNumberOfCases(); i++) {
    const VRK_case& a = *la.GetCase(i);
    const VRK_case& b = *lb.GetCase(i);
    std::string where = "cases " + a.GetName();
    d.Check(where, "name", a.GetName(), b.GetName());
    d.Check(where, "category", a.GetCategory(), b.GetCategory());
    d.Check(where, "description", a.GetDescription(), b.GetDescription());
    d.Check(where, "created", a.GetCreated(), b.GetCreated());
    d.Check(where, "modified", a.GetModified(), b.GetModified());
    d.Check(where, "evidence", Evidence(na, a), Evidence(nb, b));
    std::string ta, tb;
    // Targets become ids in stored order, for the same reason as in Ids.
    for (int t = 0; t < a.GetNumberOfTargets(); t++) ta += "[" + Text(na.GetNode(a.GetTarget(t))->GetId()) + "]";
    for (int t = 0; t < b.GetNumberOfTargets(); t++) tb += "[" + Text(nb.GetNode(b.GetTarget(t))->GetId()) + "]";
    d.Check(where, "targets", ta, tb);
  }
}

}  // namespace

// Neither argument is a reference copy: differences read "first vs second", and lookups go from a
// to b. Swapping the arguments can change which nodes and submodels are named as missing.
std::vector<std::string> NetworkDifferences(VRK_network& a, VRK_network& b) {
  std::vector<std::string> out;
  Differences d(&out);
  d.Check("settings", "id", Text(a.Header().GetId()), Text(b.Header().GetId()));
  d.Check("settings", "samples", a.GetNumberOfSamples(), b.GetNumberOfSamples());
  d.Check("settings", "discretization samples", a.GetNumberOfDiscretizationSamples(),
          b.GetNumberOfDiscretizationSamples());
  d.Check("settings", "seed", a.GetRandSeed(), b.GetRandSeed());
  d.Check("settings", "zero avoidance", a.GetZeroAvoidance(), b.GetZeroAvoidance());
  d.Check("settings", "outlier rejection", a.GetOutlierRejection(), b.GetOutlierRejection());
  d.Check("settings", "noisy decomposition", a.GetNoisyDecomposition(), b.GetNoisyDecomposition());
  d.Check("settings", "noisy decomposition limit", a.GetNoisyDecompositionLimit(),
          b.GetNoisyDecompositionLimit());
  // The parameters are compared as a whole and only the outcome is printed, so a mismatch reads
  // "EPIS parameters equal 0 vs 1".
  d.Check("settings", "EPIS parameters equal", a.GetEpisParams() == b.GetEpisParams(), true);

  d.Check("properties", "list", Properties(a.GetUserProperties()), Properties(b.GetUserProperties()));

  std::vector<std::string> fa, fb;
  a.GetExtFunctions(fa, true);
  b.GetExtFunctions(fb, true);
  std::string ja, jb;
  for (const std::string& t : fa) ja += "[" + t + "]";
  for (const std::string& t : fb) jb += "[" + t + "]";
  d.Check("functions", "list", ja, jb);

  // The slice count is part of a dynamic network only.
  bool dynamic = false;
  // One node with a temporal type other than kContemporal, in either network, is enough to make
  // the slice count matter. A negative handle ends the walk.
  for (VRK_network* net : {&a, &b})
    for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h))
      dynamic = dynamic || net->GetTemporalType(h) != VRK_dbnImpl::kContemporal;
  if (dynamic) d.Check("dynamic", "slices", a.GetNumberOfSlices(), b.GetNumberOfSlices());

  d.Check("nodes", "count", a.GetNumberOfNodes(), b.GetNumberOfNodes());
  // Walks the nodes of a only. A node found only in b shows up through the count above, or through
  // a missing partner when the counts are equal.
  for (int h = a.GetFirstNode(); h >= 0; h = a.GetNextNode(h)) {
    const VRK_node* node = a.GetNode(h);
    int other = b.FindNode(node->GetId());
    if (other < 0) {
      d.Add("nodes", "missing " + Text(node->GetId()));
      continue;
    }
    CompareNode(d, a, *node, b, *b.GetNode(other));
  }

  CompareCases(d, a, b);
  CompareSubmodels(d, a, b);
  d.Check("layout", "network name", Text(a.Header().GetName()), Text(b.Header().GetName()));
  d.Check("layout", "network comment", Text(a.Header().GetComment()), Text(b.Header().GetComment()));
  return out;
}

}  // namespace tarsk_test
