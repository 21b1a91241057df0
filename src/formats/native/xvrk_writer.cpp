// Writing the document: the root with the network's settings, then the
// sections in their fixed order.
#include "formats/native/xvrk_writer.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "formats/native/held_content.h"
#include "formats/native/layout_extension_writer.h"
#include "formats/native/xvrk_extension.h"
#include "formats/native/xvrk_network_saver.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/header.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/number_text.h"
#include "foundation/safe_file_output.h"
#include "foundation/user_properties.h"
#include "foundation/id_array.h"
#include "foundation/xml_writer_output.h"
#include "network/algorithm_settings.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// "node 'x'" where the saver was when the write failed, else "the network".
std::string FailurePlace(const std::string& node) {
  return node.empty() ? std::string("the network") : "node '" + node + "'";
}

}  // namespace

int SaveXmlNetwork(const char* path, std::string* out, VRK_network* network, void* extension) {
  // When both targets are given the path wins and the document goes to the file, though running
  // out of memory still empties out.
  if (network == nullptr || (path == nullptr && out == nullptr)) return -103;
  // Owns the default extension writer and must outlive the saver below, which gets only a raw
  // pointer. An extension passed in by the caller is not deleted here.
  std::unique_ptr<IXmlWriterExtension> layout;
  IXmlWriterExtension* writerExtension = nullptr;
  // Null picks the layout writer made here, and VRK_noXmlExtension() leaves writerExtension null,
  // so no `extensions` element is written. Anything else is cast from void*, so the caller must
  // have passed exactly an IXmlWriterExtension pointer; a pointer to a derived class could point
  // elsewhere in the object.
  if (extension == nullptr) {
    layout.reset(CreateXmlPelkoSaver(network));
    writerExtension = layout.get();
  } else if (extension != VRK_noXmlExtension()) {
    writerExtension = static_cast<IXmlWriterExtension*>(extension);
  }

  XmlWriterFileOutput file;
  // Made for a file as well, when out may be null; the output pointer then moves to the file and
  // nothing is written through this object.
  XmlWriterStringOutput text(out);
  IXmlWriterOutput* output = &text;
  if (path != nullptr) {
    if (!file.Open(path)) return VRK_logCannotCreate(*network->GetLogger(), file.Error());
    output = &file;
  }
  bool failed;
  std::string failedAt, unwritable;
  {
    XmlNetworkSaver saver(network, writerExtension);
    saver.SetOutput(output);
    try {
      saver.WriteDeclaration(true);
      saver.WriteNetwork();
    } catch (const std::bad_alloc& e) {
      // The document is streamed, so this is memory that a node's own parts
      // needed (a computed table, a list of its texts): the old file stays,
      // and a text holds nothing of a document that is not whole.
      file.Abort();
      // Swapping with an empty string gives the memory back, where clear() would usually keep it.
      if (out != nullptr) std::string().swap(*out);
      // An exception inside a node skips LeaveNode, so CurrentNode() still names that node.
      // Outside nodes it is empty and the message speaks of the network.
      std::string context = "while writing " + FailurePlace(saver.CurrentNode());
      return network->GetLogger()->Error(-42, VRK_outOfMemoryText(e, context.c_str()).c_str());
    }
    // The saver ends with this block, so what it found is copied out for the tests below.
    failed = saver.HasWriteError();
    failedAt = saver.FailedNode();
    unwritable = saver.UnwritableText();
  }
  // A text no XML document can hold would come back as another text, or
  // make the document unreadable: the network is refused as a whole.
  if (!unwritable.empty()) {
    // This case is settled before the output failures, so -2 is the result even when the output
    // failed as well.
    if (path == nullptr) {
      std::string().swap(*out);
      return network->GetLogger()->Error(-2, unwritable.c_str());
    }
    file.Abort();
    return network->GetLogger()->ErrorF(-2, "%s; the file was left as it was", unwritable.c_str());
  }
  if (path == nullptr) {
    if (!failed && !output->HasFailed()) return 0;
    // A text in memory refuses only what memory cannot hold.
    std::string().swap(*out);
    // How long the text had grown, and what its growth asked for.
    char asked[320];
    VRK_askedAndLeftInto(text.RefusedAsking(), asked, sizeof asked);
    return network->GetLogger()->ErrorF(-42, "Out of memory while writing %s into a text, which had reached %s%s",
                                        FailurePlace(failedAt).c_str(),
                                        VRK_byteText(static_cast<int64_t>(text.RefusedAt())).c_str(), asked);
  }
  // The reason is read from file.Error() after Abort(), so Abort() has to keep it.
  if (failed || file.HasFailed()) {
    file.Abort();
    return VRK_logLeftAsItWas(*network->GetLogger(), file.Error(), path);
  }
  // A full disk may show only when the buffered tail is written out.
  if (!file.Close()) return VRK_logLeftAsItWas(*network->GetLogger(), file.Error(), path);
  return 0;
}

void XmlNetworkSaver::WriteNetwork() {
  // Attributes wait for the next element to be opened, so all the settings must be added before
  // the root. Those left out when they have their usual value rely on the reader assuming the same
  // one, such as a seed of 0 or relevance being on.
  AddAttribute("version", "1.0");
  AddAttribute("id", network_->Header().GetId());
  AddIntAttribute("numsamples", network_->GetNumberOfSamples());
  AddIntAttribute("discsamples", network_->GetNumberOfDiscretizationSamples());
  if (network_->GetRandSeed() != 0) AddIntAttribute("randseed", network_->GetRandSeed());
  if (!network_->GetZeroAvoidance()) AddBoolAttribute("discavoidzero", false);
  if (network_->GetOutlierRejection()) AddBoolAttribute("rejectoutliers", true);
  // The two noisy settings go as a pair as soon as either departs from off and 4: off with a limit
  // of 6 writes both false and 6.
  if (network_->GetNoisyDecomposition() || network_->GetNoisyDecompositionLimit() != 4) {
    AddBoolAttribute("enablenoisydecomp", network_->GetNoisyDecomposition());
    AddIntAttribute("noisydecomplimit", network_->GetNoisyDecompositionLimit());
  }
  if (network_->GetDefaultBNAlgorithm() != 0) AddIntAttribute("bnalgorithm", network_->GetDefaultBNAlgorithm());
  if (network_->GetDefaultIDAlgorithm() != 0) AddIntAttribute("idalgorithm", network_->GetDefaultIDAlgorithm());
  if (!network_->IsRelevanceOn()) AddBoolAttribute("relevance", false);
  SetSubject("The network");
  XmlScopedElement root(this, "tarsk");
  // Costs, cases and the dynamic part refer to nodes by identifier, and the reader looks up those
  // of costs and cases as it meets them, so WriteNodes must come before them.
  WriteProperties();
  WriteAlgorithmParameters();
  WriteFunctions();
  WriteNodes();
  WriteDynamic();
  WriteObservationCosts();
  WriteCases();
  if (extension_ != nullptr) {
    XmlScopedElement extensions(this, "extensions");
    extension_->Write(this);
  }
}

void XmlNetworkSaver::WriteProperties() {
  const VRK_userProperties& properties = network_->GetUserProperties();
  if (properties.GetNumberOfProperties() == 0) return;
  XmlScopedElement section(this, "properties");
  for (int i = 0; i < properties.GetNumberOfProperties(); i++) {
    AddAttribute("id", properties.GetId(i));
    // A null value is written as empty text, so the property keeps its identifier in the document.
    WriteElement("property", properties.GetValue(i) != nullptr ? properties.GetValue(i) : "", true);
  }
}

void XmlNetworkSaver::WriteAlgorithmParameters() {
  const VRK_episParams& params = network_->GetEpisParams();
  // The set is compared as a whole with a default one: a single changed number writes all eight,
  // and an unchanged set writes no section.
  if (params == VRK_episParams()) return;
  // The section is opened before the numbers are added, so they land on the `epis` element inside
  // it and not on `algparams`.
  XmlScopedElement section(this, "algparams");
  AddIntAttribute("proplen", params.proplen);
  AddIntAttribute("numstates1", params.numstates1);
  AddIntAttribute("numstates2", params.numstates2);
  AddIntAttribute("numstates3", params.numstates3);
  AddDoubleAttribute("eps1", params.eps1);
  AddDoubleAttribute("eps2", params.eps2);
  AddDoubleAttribute("eps3", params.eps3);
  AddDoubleAttribute("eps4", params.eps4);
  WriteElement("epis", nullptr, false);
}

void XmlNetworkSaver::WriteFunctions() {
  std::vector<std::string> texts;
  network_->GetExtFunctions(texts, true);
  if (texts.empty()) return;
  XmlScopedElement section(this, "functions");
  for (const std::string& text : texts) WriteElement("function", text.c_str(), false);
}

void XmlNetworkSaver::WriteNodes() {
  // Opened without a test, so a network without nodes still gets this section, unlike properties
  // or cases.
  XmlScopedElement section(this, "nodes");
  const VRK_intArray& order = network_->GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network_->GetNode(order[i]);
    EnterNode(node->GetId());
    AddAttribute("id", node->GetId());
    elementName_.clear();
    // The visit calls the method for the definition's type, which opens the element through
    // WriteNodeHeader and stores its name in elementName_. The element is left open so that the
    // properties can follow inside it, and is closed by that name below. The identifier has to be
    // added before the visit for the same reason: the visit opens the element.
    VRK_nodeDefVisitor::Dispatch(*this, *node->GetDefinition());
    const VRK_userProperties& properties = node->Header().GetUserProperties();
    for (int p = 0; p < properties.GetNumberOfProperties(); p++) {
      AddAttribute("id", properties.GetId(p));
      WriteElement("property", properties.GetValue(p) != nullptr ? properties.GetValue(p) : "",
                   true);
    }
    CloseElement(elementName_.c_str());
    if (!LeaveNode()) return;
  }
}

void XmlNetworkSaver::EnterNode(const char* id) {
  // A std::string cannot be assigned from a null pointer, so a null identifier becomes empty text.
  currentNode_ = id != nullptr ? id : "";
  SetSubject("Node '" + currentNode_ + "'");
}

bool XmlNetworkSaver::LeaveNode() {
  SetSubject("The network");
  if (HasWriteError()) {
    // WriteNetwork goes on to the later sections after WriteNodes stops, so this method can run
    // again while the error stands. Keeping the first name makes the final message point to where
    // the trouble began.
    if (failedNode_.empty()) failedNode_ = currentNode_;
    currentNode_.clear();
    return false;
  }
  currentNode_.clear();
  return true;
}

// Only the nodes whose costs differ from those of a node without cost data.
void XmlNetworkSaver::WriteObservationCosts() {
  const VRK_intArray& order = network_->GetPartialOrder();
  // The first node with costs is sought before the section is opened, so a network without any
  // gets no empty section. The writing loop then starts from that node.
  int first = 0;
  while (first < order.GetSize() && !VRK_hasObservationCosts(*network_->GetNode(order[first]))) first++;
  if (first == order.GetSize()) return;
  XmlScopedElement section(this, "observationcost");
  for (int i = first; i < order.GetSize(); i++) {
    const VRK_node& node = *network_->GetNode(order[i]);
    if (!VRK_hasObservationCosts(node)) continue;
    EnterNode(node.GetId());
    {
      // The inner block closes the `node` element before LeaveNode asks for write errors, so a
      // failure in the closing tag still counts for this node.
      AddAttribute("id", node.GetId());
      XmlScopedElement element(this, "node");
      WriteParents(node.GetCostParents());
      const VRK_doubleArray& items = node.GetCost().GetItems();
      WriteDoubleArray("cost", items.Items(), items.GetSize(), "n/a", VRK_NOT_AVAILABLE);
    }
    if (!LeaveNode()) return;
  }
}

void XmlNetworkSaver::WriteCases() {
  const VRK_caseLibrary* library = network_->GetCaseLibrary();
  if (library->GetNumberOfCases() == 0) return;
  XmlScopedElement section(this, "cases");
  for (int i = 0; i < library->GetNumberOfCases(); i++) WriteCase(*library->GetCase(i));
  // WriteCase leaves its case as the subject, so it is put back here before the extension writes.
  SetSubject("The network");
}

namespace {

// The document carries case times as 32-bit signed numbers: the low 32 bits.
int LowBits(int64_t time) {
  // 4294967301 becomes 5, and 2147483648 becomes -2147483648. The mask works on an unsigned
  // number, so a negative time is cut in a defined way too: -1 stays -1.
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(time) & 0xFFFFFFFFu));
}

}  // namespace

void XmlNetworkSaver::WriteCase(const VRK_case& oneCase) {
  SetSubject("Case '" + oneCase.GetName() + "'");
  AddAttribute("name", oneCase.GetName().c_str());
  if (!oneCase.GetCategory().empty()) AddAttribute("category", oneCase.GetCategory().c_str());
  if (oneCase.GetCreated() != 0) AddIntAttribute("created", LowBits(oneCase.GetCreated()));
  if (oneCase.GetModified() != 0) AddIntAttribute("modified", LowBits(oneCase.GetModified()));
  XmlScopedElement element(this, "case");
  if (!oneCase.GetDescription().empty())
    WriteElement("description", oneCase.GetDescription().c_str(), true);
  for (int k = 0; k < oneCase.GetNumberOfEvidenceNodes(); k++) {
    int handle = oneCase.GetEvidenceNode(k);
    const VRK_node* node = network_->GetNode(handle);
    // Without a node there is no identifier to write, so this evidence is left out; targets are
    // treated alike below.
    if (node == nullptr) continue;
    // The lists give plain and temporal evidence one form, pairs of slice and content, so that
    // three loops can write both. Plain evidence carries slice -1.
    VRK_sliceOutcomeList states;
    VRK_sliceValueList values;
    VRK_sliceVirtualList virtuals;
    // Type 3 is the plate, as kTemporal in WriteNodeHeader has it. One call can fill all three
    // lists here, while the other branches add at most one entry.
    if (node->GetTemporalType() == 3) {
      oneCase.GetTemporalEvidence(k, handle, states, values, virtuals);
    } else if (oneCase.HasEvidence(handle)) {
      int state;
      if (oneCase.GetEvidence(k, handle, state) == 0) states.push_back({-1, state});
    } else if (oneCase.HasValueEvidence(handle)) {
      double value;
      if (oneCase.GetValueEvidence(k, handle, value) == 0) values.push_back({-1, value});
    } else {
      // What is neither an outcome nor a value is asked for as virtual evidence. As in the
      // branches above, a nonzero status leaves the list empty and nothing is written.
      std::vector<double> likelihoods;
      if (oneCase.GetVirtualEvidence(k, handle, likelihoods) == 0)
        virtuals.push_back({-1, likelihoods});
    }
    // Outcomes whose identifiers are blank (interval nodes) go by index.
    const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(node->GetDefinition());
    // The cast gives null for a definition that is no VRK_discDef, and its states then go by index
    // as well.
    bool byId = disc != nullptr && disc->HasOutcomeIds();
    for (const auto& entry : states) {
      AddAttribute("node", node->GetId());
      if (byId)
        AddAttribute("state", (*disc->GetOutcomeIds())[entry.second]);
      else
        AddIntAttribute("state", entry.second);
      // Slice 0 is written like any other. Only a negative slice is left out, and the reader turns
      // the missing attribute back into -1.
      if (entry.first >= 0) AddIntAttribute("slice", entry.first);
      WriteElement("evidence", nullptr, false);
    }
    for (const auto& entry : values) {
      AddAttribute("node", node->GetId());
      AddDoubleAttribute("value", entry.second);
      if (entry.first >= 0) AddIntAttribute("slice", entry.first);
      WriteElement("evidence", nullptr, false);
    }
    for (const auto& entry : virtuals) {
      AddAttribute("node", node->GetId());
      if (entry.first >= 0) AddIntAttribute("slice", entry.first);
      // The reader also takes the older `softevidence`, but this name alone is written.
      WriteDoubleArray("virtevidence", entry.second.data(), static_cast<int>(entry.second.size()),
                       nullptr, 0);
    }
  }
  for (int t = 0; t < oneCase.GetNumberOfTargets(); t++) {
    const VRK_node* target = network_->GetNode(oneCase.GetTarget(t));
    if (target == nullptr) continue;
    AddAttribute("node", target->GetId());
    WriteElement("target", nullptr, false);
  }
}
