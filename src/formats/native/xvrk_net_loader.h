// XmlNetLoader: the loader behind LoadXmlNetwork. It is the XML reader that
// parses the document and the error handler that logs into the network's
// Logger at once, and it owns the tree of element bindings whose callbacks
// rebuild the network through its public operations as the elements arrive.
//
// Private to the reader; its handlers are split by concept over
// xvrk_reader.cpp (document, settings, functions, number lists),
// xvrk_reader_nodes.cpp (node elements and definitions),
// xvrk_reader_canonical.cpp (canonical and qualitative definitions),
// xvrk_reader_equations.cpp (equation and multi-attribute utility nodes) and
// xvrk_reader_sections.cpp (observation costs, cases) and
// xvrk_reader_dynamic.cpp (the dynamic part).
#ifndef TARSK_FORMATS_NATIVE_XVRK_NET_LOADER_H
#define TARSK_FORMATS_NATIVE_XVRK_NET_LOADER_H

#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "formats/native/xvrk_extension.h"
#include "foundation/xml_error_handler.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_reader.h"

class VRK_network;
class VRK_case;
class VRK_nodeDef;
class VRK_discDef;
class VRK_userProperties;

class XmlNetLoader : public XmlReader, public XmlErrorHandler {
 public:
  typedef void (XmlNetLoader::*Callback)(IXmlReader& reader);

  // Every binding the loader makes.
  class Binding : public XmlHandler<XmlNetLoader> {
   public:
    using XmlHandler<XmlNetLoader>::XmlHandler;
  };

  // The element of one node kind: creates the node at its start, and at its
  // end adds the arcs, sets the outcomes and calls the kind's definition
  // handler.
  class NodeBinding : public Binding {
   public:
    NodeBinding(XmlNetLoader* loader, const char* name, int typeCode, Callback definition,
                bool discrete);
    void Start(IXmlReader& reader) override;
    void End(IXmlReader& reader) override;

   private:
    XmlNetLoader* loader_;
    int typeCode_;
    Callback definition_;
    bool discrete_;
  };

  // A temporal definition inside `dynamic`: at its end the temporal arcs of
  // its order are added and the kind's definition handler runs on the
  // temporal definition (null handler: the node's temporal equations).
  class TemporalBinding : public Binding {
   public:
    TemporalBinding(XmlNetLoader* loader, const char* name, Callback definition);
    void Start(IXmlReader& reader) override;
    void End(IXmlReader& reader) override;

   private:
    XmlNetLoader* loader_;
    Callback definition_;
  };

  XmlNetLoader(VRK_network* network, void* extension);
  ~XmlNetLoader() override;
  XmlNetLoader(const XmlNetLoader&) = delete;
  XmlNetLoader& operator=(const XmlNetLoader&) = delete;

  // Parses the file or the text; true without a fatal error.
  bool Load(const char* fileName, const char* text);

 private:
  using XmlReader::ReportError;
  // Fatal error "<message>: '<argument>'".
  void ReportError(const char* message, const char* argument);
  // Fatal error built from a printf format.
  void ReportErrorF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A warning built from a printf format, with the place in the document.
  void ReportWarningF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A table the node refused: the message the format names, then why (the
  // count the node needs beside the count the file holds, or the code).
  // The identifier of the node being read ("" for none).
  const char* CurrentId() const;
  // The parent at that position of the definition being read, as a message
  // names it: its identifier in quotes, or, for a temporal definition, whose
  // parents are the slices' copies, "number <position + 1>".
  std::string ParentText(int position) const;
  void ReportTableRefusal(const char* message, const VRK_nodeDef* definition, size_t given, int status);

  // ---- Binding factories (xvrk_reader.cpp) --------------------------------
  Binding* AddBinding(const char* name, Callback start = nullptr, Callback end = nullptr,
                      Callback token = nullptr);
  Binding* AddListBinding(const char* name, Callback token);
  NodeBinding* AddNodeBinding(const char* name, int typeCode, Callback definition,
                              bool discrete);
  NodeBinding* AddNodeBindingWithDef(const char* name, int typeCode, Callback definition,
                                     Binding* definitionBinding, bool discrete);
  void BuildBindings();
  void BuildNodeBindings();
  void BuildSectionBindings();

  // ---- Document, settings, functions (xvrk_reader.cpp) --------------------
  void OnRoot(IXmlReader& reader);
  void OnRootEnd(IXmlReader& reader);
  void OnPropertyStart(IXmlReader& reader);
  void OnNetworkPropertyEnd(IXmlReader& reader);
  void OnNodePropertyEnd(IXmlReader& reader);
  // Warns, once per owner and property, of a property the owner has already.
  void WarnOfRepeatedProperty(const VRK_userProperties& properties, const char* owner);
  void OnEpis(IXmlReader& reader);
  void OnFunctionsStart(IXmlReader& reader);
  void OnFunctionEnd(IXmlReader& reader);
  void OnFunctionsEnd(IXmlReader& reader);

  // Number tokens: false (after the fatal error) when the token is not a
  // complete number; position is the 1-based place of the token in its list.
  bool ParseDouble(double* out, size_t position, bool notAvailable);
  bool ParseInt(int* out, size_t position);
  void OnNumberToken(IXmlReader& reader);
  void OnReserveNumbers(IXmlReader& reader);

  // ---- Node elements (xvrk_reader_nodes.cpp) ------------------------------
  void OnNodeStart(int typeCode);
  void OnNodeEnd(Callback definition, bool discrete);
  // Tables from this many entries up must be given whole before they are
  // allocated; false (reported) when the document gives another count.
  static constexpr long long kLargeDeclaredTable = 1 << 20;
  bool DeclaredTableIsGiven();
  // Outcomes, labels, default, fault flags and discretization of the open
  // discrete node; false after a fatal error.
  bool ApplyOutcomes();
  bool ApplyDiscretization(VRK_discDef* def, bool allEmpty);
  void ResetNodeState();
  void OnStateStart(IXmlReader& reader);
  void OnParentToken(IXmlReader& reader);
  void OnIntervalsStart(IXmlReader& reader);
  void OnIntervalToken(IXmlReader& reader);
  void OnPointValueToken(IXmlReader& reader);
  void OnResultingStateToken(IXmlReader& reader);

  // Definition handlers, each on the current definition.
  void SetProbabilities(IXmlReader& reader);
  void SetUtilities(IXmlReader& reader);
  void SetResultingStates(IXmlReader& reader);
  // A decision's temporal definition is its temporal arcs alone.
  void SetNoTable(IXmlReader&) {}

  // ---- Canonical and qualitative definitions (xvrk_reader_canonical.cpp) --
  void BuildCanonicalBindings();
  // The noisy-adder function of the open element; false after a fatal error.
  bool ReadNoisyAdderFunction();
  void OnPositiveWeightToken(IXmlReader& reader);
  void OnNegativeWeightToken(IXmlReader& reader);
  void OnBaselineEnd(IXmlReader& reader);
  void OnPriorBeliefEnd(IXmlReader& reader);
  void OnDemorganTypeToken(IXmlReader& reader);
  void OnDemorganWeightToken(IXmlReader& reader);
  void OnStrengthToken(IXmlReader& reader);
  void OnParameterToken(IXmlReader& reader);
  void OnDistinguishedStateToken(IXmlReader& reader);
  void OnAdderWeightToken(IXmlReader& reader);
  void SetCast(IXmlReader& reader);
  void SetDemorgan(IXmlReader& reader);
  void SetNoisyMax(IXmlReader& reader);
  void SetNoisyAdder(IXmlReader& reader);

  // ---- Equation and multi-attribute utility nodes (xvrk_reader_equations.cpp)
  void BuildEquationBindings();
  // End of `expression` and of an equation's `definition`: the text must
  // parse; it joins the texts.
  void OnExpressionEnd(IXmlReader& reader);
  // Start of an equation's `definition`: bounds, default value, nominal
  // bounds.
  void OnEquationDefinitionStart(IXmlReader& reader);
  void OnIntervalStart(IXmlReader& reader);
  // Warns of a pair of bound attributes of which one stands alone.
  void WarnOfHalfPair(const char* lowerName, const char* upperName, double lower, double upper);
  void SetWeights(IXmlReader& reader);
  void SetMauExpressions(IXmlReader& reader);
  void SetEquation(IXmlReader& reader);

  // ---- Observation costs, cases, dynamic part (xvrk_reader_sections.cpp) --
  void OnCostStart(IXmlReader& reader);
  void OnCostToken(IXmlReader& reader);
  void OnCostEnd(IXmlReader& reader);
  void OnCaseStart(IXmlReader& reader);
  void OnDescriptionEnd(IXmlReader& reader);
  void OnEvidenceStart(IXmlReader& reader);
  void OnVirtualEvidenceStart(IXmlReader& reader);
  void OnVirtualEvidenceEnd(IXmlReader& reader);
  void OnCaseTarget(IXmlReader& reader);

  // ---- Dynamic part (xvrk_reader_dynamic.cpp) ------------------------------
  void BuildDynamicBindings();
  TemporalBinding* AddTemporalBinding(Binding* dynamic, const char* name, Callback definition);
  void OnDynamicStart(IXmlReader& reader);
  void OnDynamicEnd(IXmlReader& reader);
  // False after a fatal error.
  bool OnTemporalStart();
  void OnTemporalEnd(Callback definition);
  void OnTemporalEquationEnd();

  // The handle of a node named in the document; -1 when none has that id.
  int LookUpNode(const char* id) const;

  VRK_network* network_;
  void* extension_;
  IXmlPelkoLoader* layoutLoader_ = nullptr;

  int currentNode_ = -1;
  int currentOrder_ = 0;
  VRK_nodeDef* currentDefinition_ = nullptr;
  VRK_case* currentCase_ = nullptr;
  int evidenceSlice_ = -1;
  int sliceCount_ = 0;
  XmlNodeIdMap ids_;
  // The identifiers the document gave nodes that the network read as others,
  // which ids_ also names them by.
  std::deque<std::string> givenIds_;

  std::string propertyName_;
  std::vector<std::string> stateIds_;
  // The identifiers of stateIds_, for the duplicate test of every state.
  std::unordered_set<std::string> stateIdSet_;
  std::vector<std::string> stateLabels_;
  int defaultState_ = -1;
  std::vector<int> faultStates_;
  std::vector<int> parents_;
  std::vector<double> numbers_;
  std::vector<double> intervals_;
  int intervalsLine_ = 0;  // where the node's intervals start
  std::vector<double> pointValues_;
  std::unordered_map<std::string, int> resultOrdinals_;
  std::vector<std::string> resultIds_;
  std::vector<int> resultTokens_;
  std::vector<std::string> texts_;
  // (label, upper end) of each `interval` of the open equation node.
  std::vector<std::pair<std::string, double>> equationIntervals_;
  std::vector<double> castPositive_;
  // The owners and properties warned of as given twice.
  std::set<std::string> repeatedProperties_;
  // The nodes whose observation costs were read.
  std::set<int> costNodes_;
  std::vector<double> castNegative_;
  double baseline_ = -1;
  std::vector<int> demorganTypes_;
  std::vector<double> demorganWeights_;
  double priorBelief_ = -1;
  std::vector<int> strengths_;
  std::vector<double> parameters_;
  std::vector<int> distinguishedStates_;
  std::vector<double> adderWeights_;
  int adderFunction_ = 0;

  std::vector<Binding*> owned_;
  Binding* root_ = nullptr;
  Binding* extensions_ = nullptr;
  Binding* nodes_ = nullptr;
  Binding* parentsBinding_ = nullptr;
  Binding* stateBinding_ = nullptr;
  Binding* intervalsBinding_ = nullptr;
  Binding* pointValuesBinding_ = nullptr;
  Binding* nodePropertyBinding_ = nullptr;
};

#endif
