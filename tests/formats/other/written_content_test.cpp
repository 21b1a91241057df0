// What each writer does with every kind of network content that weighs in
// inference, format by format: the file reads back to the same meaning
// (node types as the format holds them, parents, expanded tables and
// posteriors under evidence, compared with the native XML copy the network
// was read from), or the write is refused before the file is touched, with
// the writer's code and a message naming the node and what the format
// cannot hold. Content that no format but the native XML one has a place
// for and that leaves inference alone (saved cases, layout) is dropped
// without a refusal. Every other difference between the network and the
// copy read back is one the format's list of documented changes gives, and
// the copy written again makes the same file as the first write.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/double_array.h"
#include "foundation/screen_info.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/network_compare.h"
#include "support/network_diff.h"
#include "support/temp_files.h"
#include "support/xvrk_io.h"

namespace written_content_test {

namespace {

using tarsk_test::ExpandedOf;
using tarsk_test::LogText;
using tarsk_test::OutcomeIdsOf;
using tarsk_test::ValueOf;

const char* const kFormats[] = {"dne", "net", "dsc", "erg", "bif", "vrk", "xvrk", "qvrk"};

bool Native(const std::string& format) { return format == "vrk" || format == "xvrk" || format == "qvrk"; }

// Two roots most fixtures hang their nodes on.
const std::string kRoots =
    "<cpt id=\"A\"><state id=\"a0\"/><state id=\"a1\"/><probabilities>0.3 0.7</probabilities></cpt>\n"
    "<cpt id=\"B\"><state id=\"b0\"/><state id=\"b1\"/><state id=\"b2\"/>"
    "<probabilities>0.2 0.5 0.3</probabilities></cpt>\n";

// A small influence diagram: C is seen before D, and U weighs D against C.
const std::string kDiagram =
    "<cpt id=\"C\"><state id=\"c1\"/><state id=\"c2\"/><probabilities>0.3 0.7</probabilities></cpt>\n"
    "<decision id=\"D\"><state id=\"go\"/><state id=\"stay\"/><parents>C</parents></decision>\n"
    "<utility id=\"U\"><parents>D C</parents><utilities>100 -20 10 10</utilities></utility>\n";

struct Refusal {
  int code;
  std::string message;
};

struct Content {
  const char* name;
  // The native XML copy: its nodes (and the sections after them, below).
  std::string nodes;
  // The writers that refuse the network, with their code and message.
  std::map<std::string, Refusal> refusals;
  // Evidence entered in both copies before their posteriors are compared.
  const char* evidenceNode;
  int evidenceOutcome;
  std::string after = "";
  // What the document cannot say (texts kept in the layout), set on the
  // network before it is written.
  void (*prepare)(VRK_network&) = nullptr;
  // Posteriors worked out by hand, which both copies must give.
  std::map<std::string, std::vector<double>> expected = {};
};

// The refusal of a node the format has no place for, in the style of the
// writers of other tools' text formats.
std::map<std::string, Refusal> NoPlaceFor(const std::string& node, const std::string& what) {
  std::map<std::string, Refusal> out;
  for (auto [format, name] : std::map<std::string, std::string>{
           {"dne", "Netica"}, {"net", "Hugin"}, {"dsc", "MSBN"}, {"erg", "Ergo"}, {"bif", "XMLBIF"}})
    out[format] = {format == "bif" ? -51 : -2, "ERROR: Node '" + node + "' cannot be saved in " + name +
                                                   " format: the format has no place for " + what};
  return out;
}

// An influence diagram of two decisions and two utilities: whether to pay 5
// for a test R of C, then, having seen its result, whether to act on C.
const std::string kTwoDecisions =
    "<cpt id=\"C\"><state id=\"c1\"/><state id=\"c2\"/><probabilities>0.3 0.7</probabilities>"
    "<property id=\"Owner\">lab</property><property id=\"Empty\"></property></cpt>\n"
    "<decision id=\"D1\"><state id=\"test\"/><state id=\"skip\"/></decision>\n"
    "<cpt id=\"R\"><state id=\"pos\"/><state id=\"neg\"/><parents>C D1</parents>"
    "<probabilities>0.9 0.1 0.5 0.5 0.2 0.8 0.5 0.5</probabilities></cpt>\n"
    "<decision id=\"D2\"><state id=\"act\"/><state id=\"wait\"/><parents>D1 R</parents></decision>\n"
    "<utility id=\"U1\"><parents>D1</parents><utilities>-5 0</utilities></utility>\n"
    "<utility id=\"U2\"><parents>D2 C</parents><utilities>100 -20 0 0</utilities></utility>\n";

// A diagnosis network: a fault under a context, an observation that is
// ranked and one that is mandatory, with costs (the second's depending on
// the first), fault outcomes and properties.
const std::string kDiagnosis =
    "<cpt id=\"Context\"><state id=\"new\"/><state id=\"old\"/><probabilities>0.75 0.25</probabilities>"
    "<property id=\"Site\">north</property></cpt>\n"
    "<cpt id=\"Fault\" diagtype=\"target\"><state id=\"ok\"/><state id=\"worn\" fault=\"true\"/>"
    "<state id=\"broken\" fault=\"true\"/><parents>Context</parents>"
    "<probabilities>0.9 0.06 0.04 0.6 0.3 0.1</probabilities>"
    "<property id=\"Vendor\">Acme</property><property id=\"Empty\"></property></cpt>\n"
    "<cpt id=\"Reading\" diagtype=\"observation\" ranked=\"true\"><state id=\"pass\"/><state id=\"fail\"/>"
    "<parents>Fault</parents><probabilities>0.95 0.05 0.5 0.5 0.1 0.9</probabilities></cpt>\n"
    "<cpt id=\"Gauge\" diagtype=\"observation\" mandatory=\"true\"><state id=\"low\"/><state id=\"high\"/>"
    "<parents>Fault</parents><probabilities>0.8 0.2 0.4 0.6 0.3 0.7</probabilities></cpt>\n";

// The fixes of the faults and the question of the ranked observation.
void DiagnosisTexts(VRK_network& net) {
  VRK_discDef* fault = dynamic_cast<VRK_discDef*>(net.GetNode(net.FindNode("Fault"))->GetDefinition());
  ASSERT_NE(fault, nullptr);
  ASSERT_EQ(fault->SetOutcomeFix(1, "Replace the seal"), 0);
  ASSERT_EQ(fault->SetOutcomeFix(2, "Replace the pump"), 0);
  net.GetNode(net.FindNode("Reading"))->SetQuestion("Does the reading pass?");
}

// What the formats of other tools say of a node they have no place for: the
// node, its kind and what the format holds.
std::string BifRefusal(const char* node, const char* kind) {
  return std::string("Node '") + node + "': ERROR: This Network cannot be saved in XMLBIF format: it is " + kind +
         ", and the format holds chance nodes of a probability table, deterministic, decision and utility nodes "
         "only (noisy-MAX, noisy-adder, DeMorgan, CAST, multi-attribute utility and equation nodes cannot be written)";
}
std::string TableFormatRefusal(const char* format) {
  return std::string("Node 'X': ERROR: This Network cannot be saved in ") + format +
         " format: it is an equation node, and the format holds chance, deterministic, decision and utility nodes "
         "only (noisy-MAX, noisy-adder, DeMorgan and CAST nodes are written as the tables they compute; "
         "multi-attribute utility and equation nodes cannot be written)";
}

std::vector<Content> Contents() {
  std::map<std::string, Refusal> temporal = NoPlaceFor("Start", "temporal nodes");
  temporal["vrk"] = {-51, "Cannot write node 'Start': the native text format has no statements for temporal nodes"};
  std::map<std::string, Refusal> temporalRain = NoPlaceFor("Rain", "temporal nodes");
  temporalRain["vrk"] = {-51, "Cannot write node 'Rain': the native text format has no statements for temporal nodes"};
  return {
      {"probability table",
       kRoots + "<cpt id=\"C\"><state id=\"c0\"/><state id=\"c1\"/><parents>A B</parents>"
                "<probabilities>0.1 0.9 0.4 0.6 0.8 0.2 0.25 0.75 0.5 0.5 0.9 0.1</probabilities></cpt>\n",
       {},
       "C",
       0},
      {"truth table",
       kRoots + "<deterministic id=\"T\"><state id=\"t0\"/><state id=\"t1\"/><state id=\"t2\"/><parents>A B</parents>"
                "<resultingstates>t0 t1 t2 t2 t1 t0</resultingstates></deterministic>\n"
                "<cpt id=\"E\"><state id=\"e0\"/><state id=\"e1\"/><parents>T</parents>"
                "<probabilities>0.9 0.1 0.5 0.5 0.2 0.8</probabilities></cpt>\n",
       {},
       "E",
       0},
      {"noisy-MAX",
       kRoots + "<noisymax id=\"N\"><state id=\"n0\"/><state id=\"n1\"/><parents>A B</parents>"
                "<strengths>1 0 0 1 2</strengths>"
                "<parameters>0.8 0.2 0 1 0.6 0.4 0.3 0.7 0 1 0.1 0.9</parameters></noisymax>\n",
       {{"bif", {-51, BifRefusal("N", "a noisy-MAX node")}}},
       "N",
       0},
      {"noisy-adder",
       kRoots + "<noisyadder id=\"S\"><state id=\"s0\"/><state id=\"s1\"/><parents>A B</parents>"
                "<dstates>1 1 2</dstates><weights>2 1 1</weights>"
                "<parameters>0.7 0.3 0 1 0.4 0.6 0.9 0.1 0 1 0.2 0.8</parameters></noisyadder>\n",
       {{"bif", {-51, BifRefusal("S", "a noisy-adder node")}}},
       "S",
       0},
      {"DeMorgan",
       "<demorgan id=\"D0\"><priorbelief>0.3</priorbelief></demorgan>\n"
       "<demorgan id=\"D1\"><priorbelief>0.6</priorbelief></demorgan>\n"
       "<demorgan id=\"D\"><parents>D0 D1</parents><types>cause inhibitor</types>"
                "<weights>0.5 0.25</weights><priorbelief>0.2</priorbelief></demorgan>\n",
       {{"bif", {-51, BifRefusal("D0", "a DeMorgan node")}}},
       "D",
       0},
      {"CAST",
       "<cast id=\"K0\"><baseline>0.75</baseline></cast>\n"
       "<cast id=\"K\"><parents>K0</parents><pweights>0.5</pweights><nweights>-0.25</nweights>"
       "<baseline>0.4</baseline></cast>\n",
       {{"bif", {-51, BifRefusal("K0", "a CAST node")}}},
       "K",
       1},
      {"decision and utility",
       kDiagram,
       {{"erg", {-2, "Node 'D': ERROR: This Network cannot be saved in Ergo format: it is a decision node, and the "
                    "format holds chance nodes only (decision, utility, multi-attribute utility and equation nodes "
                    "cannot be written)"}}},
       nullptr,
       0},
      {"multi-attribute utility",
       kDiagram + "<utility id=\"V\"><parents>C</parents><utilities>5 -5</utilities></utility>\n"
                  "<mau id=\"M\"><parents>U V</parents><weights>0.25 0.75</weights></mau>\n",
       {{"dne", {-2, "Node 'M': ERROR: This Network cannot be saved in Netica format: the format has no "
                    "multi-attribute utility node"}},
        {"net", {-2, "Node 'M': ERROR: This Network cannot be saved in Hugin format: the format has no "
                    "multi-attribute utility node"}},
        {"dsc", {-2, "Node 'M': ERROR: This Network cannot be saved in MSBN format: the format has no "
                    "multi-attribute utility node"}},
        {"erg", {-2, "Node 'D': ERROR: This Network cannot be saved in Ergo format: it is a decision node, and the "
                    "format holds chance nodes only (decision, utility, multi-attribute utility and equation nodes "
                    "cannot be written)"}},
        {"bif", {-51, BifRefusal("M", "a multi-attribute utility node")}}},
       nullptr,
       0},
      {"equation",
       "<equation id=\"X\"><definition lower=\"0\" upper=\"10\">X=Normal(5,1)</definition>"
       "<discretization><interval label=\"low\" upper=\"5\"/><interval upper=\"10\"/></discretization></equation>\n"
       "<equation id=\"Y\"><parents>X</parents><definition lower=\"0\" upper=\"20\">Y=X*2</definition>"
       "<discretization><interval upper=\"8\"/><interval upper=\"12\"/><interval upper=\"20\"/></discretization>"
       "</equation>\n",
       {{"dne", {-2, TableFormatRefusal("Netica")}},
        {"net", {-2, TableFormatRefusal("Hugin")}},
        {"dsc", {-2, TableFormatRefusal("MSBN")}},
        {"erg", {-2, "Node 'X': ERROR: This Network cannot be saved in Ergo format: it is an equation node"}},
        {"bif", {-51, BifRefusal("X", "an equation node")}}},
       nullptr,
       0},
      {"equation without discretization",
       "<equation id=\"X\"><definition lower=\"0\" upper=\"10\">X=Normal(5,1)</definition></equation>\n"
       "<equation id=\"Y\"><parents>X</parents><definition lower=\"0\" upper=\"20\">Y=X*2</definition></equation>\n",
       {{"dne", {-2, TableFormatRefusal("Netica")}},
        {"net", {-2, TableFormatRefusal("Hugin")}},
        {"dsc", {-2, TableFormatRefusal("MSBN")}},
        {"erg", {-2, "Node 'X': ERROR: This Network cannot be saved in Ergo format: it is an equation node"}},
        {"bif", {-51, BifRefusal("X", "an equation node")}}},
       nullptr,
       0},
      // Plate nodes with temporal arcs of orders 1 to 3 (Rain of orders 1
      // and 2 on itself, Wind of order 3 on itself, Umbrella of order 3 on
      // Rain beside its arc in the slice), an anchor into the first slice and
      // a terminal out of the last.
      {"temporal plate",
       "<cpt id=\"Start\" dynamic=\"anchor\"><state id=\"s0\"/><state id=\"s1\"/>"
       "<probabilities>0.3 0.7</probabilities></cpt>\n"
       "<cpt id=\"Rain\" dynamic=\"plate\"><state id=\"r0\"/><state id=\"r1\"/><parents>Start</parents>"
       "<probabilities>0.9 0.1 0.2 0.8</probabilities></cpt>\n"
       "<cpt id=\"Wind\" dynamic=\"plate\"><state id=\"w0\"/><state id=\"w1\"/>"
       "<probabilities>0.4 0.6</probabilities></cpt>\n"
       "<cpt id=\"Umbrella\" dynamic=\"plate\"><state id=\"u0\"/><state id=\"u1\"/><parents>Rain</parents>"
       "<probabilities>0.75 0.25 0.125 0.875</probabilities></cpt>\n"
       "<cpt id=\"Flood\" dynamic=\"terminal\"><state id=\"f0\"/><state id=\"f1\"/><parents>Rain Wind</parents>"
       "<probabilities>0.5 0.5 0.25 0.75 0.125 0.875 0.0625 0.9375</probabilities></cpt>\n",
       temporal,
       "Umbrella",
       1,
       "<dynamic numslices=\"5\">"
       "<cpt id=\"Rain\" order=\"1\"><parents>Rain</parents>"
       "<probabilities>0.6 0.4 0.15 0.85</probabilities></cpt>"
       "<cpt id=\"Rain\" order=\"2\"><parents>Rain</parents>"
       "<probabilities>0.7 0.3 0.5 0.5 0.25 0.75 0.1 0.9</probabilities></cpt>"
       "<cpt id=\"Wind\" order=\"3\"><parents>Wind</parents>"
       "<probabilities>0.8 0.2 0.3 0.7</probabilities></cpt>"
       "<cpt id=\"Umbrella\" order=\"3\"><parents>Rain</parents>"
       "<probabilities>0.5 0.5 0.375 0.625 0.25 0.75 0.0625 0.9375</probabilities></cpt>"
       "</dynamic>\n",
       nullptr,
       // Wind hangs on itself three slices back only, and the evidence is
       // on the other side of a terminal nobody observed: 0.4 in slices 0 to
       // 2, then 0.4 * 0.8 + 0.6 * 0.3 = 0.5.
       {{"Wind", {0.4, 0.6, 0.4, 0.6, 0.4, 0.6, 0.5, 0.5, 0.5, 0.5}}}},
      // A canonical kind in the plate: its temporal definition has its own
      // parameters beside the temporal arc.
      {"temporal noisy-MAX",
       "<cpt id=\"Rain\" dynamic=\"plate\"><state id=\"r0\"/><state id=\"r1\"/>"
       "<probabilities>0.3 0.7</probabilities></cpt>\n"
       "<noisymax id=\"Alarm\" dynamic=\"plate\"><state id=\"on\"/><state id=\"off\"/><parents>Rain</parents>"
       "<strengths>0 1</strengths><parameters>0.7 0.3 0 1 0.1 0.9</parameters></noisymax>\n",
       temporalRain,
       "Alarm",
       0,
       "<dynamic numslices=\"4\">"
       "<cpt id=\"Rain\" order=\"2\"><parents>Rain</parents><probabilities>0.6 0.4 0.15 0.85</probabilities></cpt>"
       "<noisymax id=\"Alarm\" order=\"1\"><parents>Alarm</parents><strengths>0 1 0 1</strengths>"
       "<parameters>0.7 0.3 0 1 0.4 0.6 0 1 0.1 0.9</parameters></noisymax>"
       "</dynamic>\n"},
      {"discretization intervals and point values",
       "<cpt id=\"L\"><state id=\"low\"/><state id=\"mid\"/><state id=\"high\"/><intervals>0 1 2 4</intervals>"
       "<probabilities>0.2 0.3 0.5</probabilities></cpt>\n"
       "<cpt id=\"P\"><state id=\"lo\"/><state id=\"hi\"/><pointvalues>1.5 7</pointvalues><parents>L</parents>"
       "<probabilities>0.125 0.875 0.5 0.5 0.75 0.25</probabilities></cpt>\n",
       {},
       "P",
       1},
      {"diagnosis types",
       "<cpt id=\"Fault\" diagtype=\"target\"><state id=\"ok\"/><state id=\"broken\" fault=\"true\"/>"
       "<probabilities>0.9 0.1</probabilities></cpt>\n"
       "<cpt id=\"Test\" diagtype=\"observation\" ranked=\"true\"><state id=\"pass\"/><state id=\"fail\"/>"
       "<parents>Fault</parents><probabilities>0.95 0.05 0.2 0.8</probabilities></cpt>\n",
       NoPlaceFor("Fault", "diagnosis targets"),
       "Test",
       1},
      {"diagnosis observations",
       "<cpt id=\"Cause\"><state id=\"yes\"/><state id=\"no\"/><probabilities>0.25 0.75</probabilities></cpt>\n"
       "<cpt id=\"Reading\" diagtype=\"observation\" mandatory=\"true\"><state id=\"high\"/><state id=\"low\"/>"
       "<parents>Cause</parents><probabilities>0.875 0.125 0.5 0.5</probabilities></cpt>\n",
       NoPlaceFor("Reading", "diagnosis observations"),
       "Reading",
       0},
      {"observation costs",
       kRoots,
       NoPlaceFor("B", "observation costs"),
       "B",
       2,
       "<observationcost><node id=\"B\"><parents>A</parents><cost>2.5 4</cost></node></observationcost>\n"},
      // Saved evidence is no part of the model: formats without cases drop
      // them, as they drop the layout.
      {"saved cases",
       kRoots,
       {},
       "A",
       1,
       "<cases><case name=\"morning\"><evidence node=\"B\" state=\"b2\"/></case></cases>\n"},
      // By hand: without the test, acting is worth 0.3 * 100 - 0.7 * 20 = 16.
      // With it, pos (0.41) holds c1 with 0.27 and c2 with 0.14 and acting
      // on it gives 27 - 2.8 = 24.2; neg (0.59) holds 0.03 and 0.56, where
      // acting loses, so waiting: 24.2 - 5 = 19.2.
      {"influence diagram with two decisions and two utilities",
       kTwoDecisions,
       {{"erg", {-2, "Node 'D1': ERROR: This Network cannot be saved in Ergo format: it is a decision node, and the "
                     "format holds chance nodes only (decision, utility, multi-attribute utility and equation nodes "
                     "cannot be written)"}}},
       nullptr,
       0,
       "",
       nullptr,
       {{"D1", {19.2, 16}}}},
      // By hand, with Reading failing: P(Fault) is ok 0.825, worn 0.12,
      // broken 0.055, times P(fail) 0.05, 0.5, 0.9: 0.04125, 0.06, 0.0495,
      // in all 0.15075; Context new 0.75 * 0.111, old 0.25 * 0.27.
      {"diagnosis network",
       kDiagnosis,
       NoPlaceFor("Fault", "diagnosis targets"),
       "Reading",
       1,
       "<observationcost><node id=\"Reading\"><cost>2.5</cost></node>"
       "<node id=\"Gauge\"><parents>Reading</parents><cost>4 1.5</cost></node></observationcost>\n",
       DiagnosisTexts,
       {{"Fault", {0.04125 / 0.15075, 0.06 / 0.15075, 0.0495 / 0.15075}},
        {"Context", {0.08325 / 0.15075, 0.0675 / 0.15075}}}},
  };
}

// The definition type a format gives back for a node written from one of
// this type: formats without canonical or qualitative nodes write the table
// the node expands to.
int TypeReadBack(const std::string& format, int type) {
  if (Native(format)) return type;
  if (type == VRK_nodeDef::kDecision || type == VRK_nodeDef::kUtility) return type;
  if (format == "dne" && type == VRK_nodeDef::kTruthTable) return type;
  return VRK_nodeDef::kCpt;
}

// What a format changes of these networks, beside the Javadoc of
// Network.writeFile that lists it: the part of a difference found between
// the network and the copy read back (its section and the start of its
// text), and why. Any other difference is a change nobody documented.
struct Change {
  const char* section;
  const char* field;
  const char* why;
};

const std::vector<Change>& DocumentedChanges(const std::string& format) {
  static const std::vector<Change> none;
  static const std::vector<Change> dropped = {
      {"cases", "count", "saved cases are dropped"},
      {"settings", "samples", "the algorithm settings are dropped"},
  };
  auto with = [](std::vector<Change> more) {
    more.insert(more.end(), dropped.begin(), dropped.end());
    return more;
  };
  const Change computed = {"node", "type", "kinds the format lacks become the tables they compute"};
  const Change intervals = {"node", "intervals", "interval bounds are dropped"};
  const Change points = {"node", "point values", "point values are dropped"};
  const Change discretization = {"node", "discretization", "interval bounds and point values are dropped"};
  const Change id = {"settings", "id", "the network identifier is dropped"};
  const Change properties = {"node", "properties", "node user properties are dropped"};
  const Change mainSubmodel = {"layout", "submodel", "the main submodel is named as the network"};
  static const std::map<std::string, std::vector<Change>> changes = {
      {"xvrk", none},
      {"vrk", {{"cases", "count", "saved cases are dropped"}}},
      {"dne", with({computed, {"layout", "bar chart", "the layout but positions is dropped"}})},
      {"net", with({computed, intervals, points, discretization, id, mainSubmodel,
                    {"layout", "centre y", "the layout as a whole moves (the file's y axis points up)"}})},
      {"dsc", with({computed, intervals, points, discretization, id, mainSubmodel, properties})},
      {"erg", with({computed, intervals, points, discretization, id, mainSubmodel,
                    {"layout", "comment", "a node is described by its identifier"}})},
      {"bif", with({computed, intervals, points, discretization, properties})},
  };
  auto found = changes.find(format);
  return found != changes.end() ? found->second : none;
}

// Every difference between the network and its copy read back is one the
// format's list gives.
void ExpectOnlyDocumentedChanges(VRK_network& source, VRK_network& back, const std::string& format) {
  for (const std::string& line : tarsk_test::NetworkDifferences(source, back)) {
    size_t colon = line.find(": ");
    std::string section = line.substr(0, line.find_first_of(" :"));
    std::string text = colon == std::string::npos ? line : line.substr(colon + 2);
    bool documented = false;
    for (const Change& change : DocumentedChanges(format))
      documented = documented || (section == change.section && text.rfind(change.field, 0) == 0);
    EXPECT_TRUE(documented) << "undocumented change: " << line;
  }
}

std::vector<double> Items(const VRK_doubleArray* values) {
  std::vector<double> out;
  for (int i = 0; values != nullptr && i < values->GetSize(); i++) out.push_back((*values)[i]);
  return out;
}

std::vector<std::string> ParentIds(VRK_network& net, int h) {
  std::vector<std::string> ids;
  const VRK_intArray& parents = net.GetNode(h)->Parents();
  for (int i = 0; i < parents.GetSize(); i++) ids.push_back(net.GetNode(parents[i])->GetId());
  return ids;
}

// The node's posterior: its value table, or for a sampled equation node the
// mean and standard deviation of its samples.
std::vector<double> Posterior(VRK_network& net, int h) {
  std::vector<double> value = ValueOf(net, h);
  if (!value.empty()) return value;
  double mean = 0, stdDev = 0;
  if (net.GetNode(h)->GetValue()->GetMean(mean) != 0 || net.GetNode(h)->GetValue()->GetStdDev(stdDev) != 0) return {};
  return {mean, stdDev};
}

int Update(VRK_network& net, const Content& content) {
  // Equation networks are sampled: the same seed in both copies.
  net.SetRandSeed(17);
  if (content.evidenceNode != nullptr) {
    int h = net.FindNode(content.evidenceNode);
    EXPECT_GE(h, 0) << content.evidenceNode;
    if (h >= 0) {
      EXPECT_EQ(net.GetNode(h)->GetValue()->SetEvidence(content.evidenceOutcome), 0);
    }
  }
  return net.UpdateBeliefs();
}

void ExpectSameMeaning(VRK_network& source, VRK_network& back, const std::string& format, const Content& content) {
  ASSERT_EQ(back.GetNumberOfNodes(), source.GetNumberOfNodes()) << LogText(back);
  for (int h = source.GetFirstNode(); h >= 0; h = source.GetNextNode(h)) {
    const char* id = source.GetNode(h)->GetId();
    int b = back.FindNode(id);
    ASSERT_GE(b, 0) << id << "\n" << LogText(back);
    EXPECT_EQ(back.GetNode(b)->GetType(), TypeReadBack(format, source.GetNode(h)->GetType())) << id;
    EXPECT_EQ(ParentIds(back, b), ParentIds(source, h)) << id;
    if (source.GetNode(h)->GetType() != VRK_nodeDef::kUtility && source.GetNode(h)->GetType() != VRK_nodeDef::kMau &&
        source.GetNode(h)->GetType() != VRK_nodeDef::kEquation) {
      EXPECT_EQ(OutcomeIdsOf(back, b), OutcomeIdsOf(source, h)) << id;
    }
    // Netica files hold intervals and point values as levels; the formats
    // of the other tools have no place for them and drop them.
    const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(source.GetNode(h)->GetDefinition());
    if (disc != nullptr && (format == "dne" || Native(format))) {
      const VRK_discDef* readDisc = dynamic_cast<const VRK_discDef*>(back.GetNode(b)->GetDefinition());
      ASSERT_NE(readDisc, nullptr) << id;
      EXPECT_EQ(readDisc->HasIntervals(), disc->HasIntervals()) << id;
      EXPECT_EQ(readDisc->HasPointValues(), disc->HasPointValues()) << id;
      EXPECT_EQ(Items(readDisc->GetDiscretization()), Items(disc->GetDiscretization())) << id;
    }
    // The writers write every digit, except the native text one, which
    // writes eight decimals (the fixtures' numbers have no more).
    std::vector<double> expected = ExpandedOf(source, h);
    std::vector<double> read = ExpandedOf(back, b);
    ASSERT_EQ(read.size(), expected.size()) << id;
    for (size_t i = 0; i < read.size(); i++) EXPECT_NEAR(read[i], expected[i], 1e-15) << id << " item " << i;
  }
  ASSERT_EQ(Update(source, content), 0) << LogText(source);
  ASSERT_EQ(Update(back, content), 0) << LogText(back);
  for (int h = source.GetFirstNode(); h >= 0; h = source.GetNextNode(h)) {
    const char* id = source.GetNode(h)->GetId();
    std::vector<double> expected = Posterior(source, h);
    std::vector<double> read = Posterior(back, back.FindNode(id));
    EXPECT_FALSE(expected.empty()) << id;
    ASSERT_EQ(read.size(), expected.size()) << id;
    for (size_t i = 0; i < read.size(); i++) EXPECT_NEAR(read[i], expected[i], 1e-12) << id << " value " << i;
  }
  for (const auto& [id, values] : content.expected) {
    for (VRK_network* net : {&source, &back}) {
      std::vector<double> got = Posterior(*net, net->FindNode(id.c_str()));
      ASSERT_EQ(got.size(), values.size()) << id;
      for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], values[i], 1e-12) << id << " value " << i;
    }
  }
}

// One test per kind of content, so that each stays short under the
// sanitizers.
class WrittenContent : public testing::TestWithParam<Content> {};

std::string ContentName(const testing::TestParamInfo<Content>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; c++)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

TEST_P(WrittenContent, EveryWriterReadsBackTheSameMeaningOrRefusesNamingTheNode) {
  const Content& content = GetParam();
  for (const char* format : kFormats) {
    SCOPED_TRACE(std::string(content.name) + " in " + format);
    VRK_network source;
    {
      // The copy as the native XML writer leaves it (with its layout).
      VRK_network fixture;
      ASSERT_EQ(tarsk_test::ReadXvrk(fixture, tarsk_test::NodesDocument(content.nodes, content.after)), 0)
          << LogText(fixture);
      ASSERT_EQ(tarsk_test::ReadXvrk(source, tarsk_test::WriteXvrk(fixture)), 0) << LogText(source);
    }
    // The documents are named N, as the noisy-MAX fixture's node is; a
    // network named like a node takes another identifier in the Netica and
    // XMLBIF readers (written_files_read_back_test), a change of its own.
    ASSERT_EQ(source.Header().SetId("Fixture"), 0);
    if (content.prepare != nullptr) content.prepare(source);
    // Nodes placed apart: a file whose nodes all stand at one place is laid
    // out anew by the Hugin and XMLBIF readers.
    int place = 0;
    for (int h = source.GetFirstNode(); h >= 0; h = source.GetNextNode(h), place++) {
      source.GetNode(h)->Header().GetScreenInfo().centerX = 60 + 130 * place;
      source.GetNode(h)->Header().GetScreenInfo().centerY = 40 + 90 * (place % 3);
    }
    std::string path = WriteTempFile(std::string("content.") + format, "old content");
    auto refusal = content.refusals.find(format);
    if (refusal != content.refusals.end()) {
      EXPECT_EQ(source.WriteFile(path.c_str()), refusal->second.code) << LogText(source);
      EXPECT_NE(LogText(source).find(refusal->second.message), std::string::npos)
          << refusal->second.message << "\nin\n" << LogText(source);
      EXPECT_EQ(ReadWholeFile(path), "old content");
      continue;
    }
    ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
    // The native formats hold the whole network.
    if (Native(format)) tarsk_test::ExpectSameNetworks(source, back);
    // What the first write changed, it changed once: the file read back
    // and written again is the same file.
    std::string again = TempFilePath(std::string("content-again.") + format);
    ASSERT_EQ(back.WriteFile(again.c_str()), 0) << LogText(back);
    EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(path));
    ExpectOnlyDocumentedChanges(source, back, format);
    ExpectSameMeaning(source, back, format, content);
  }
}

INSTANTIATE_TEST_SUITE_P(Contents, WrittenContent, testing::ValuesIn(Contents()), ContentName);

}  // namespace

}  // namespace written_content_test
