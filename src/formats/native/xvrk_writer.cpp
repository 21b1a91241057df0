// Writing the document: the root with the network's settings, then the
// sections in their fixed order.
#include "formats/native/xvrk_writer.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "formats/native/layout_extension_writer.h"
#include "formats/native/xvrk_extension.h"
#include "formats/native/xvrk_network_saver.h"
#include "foundation/header.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/user_properties.h"
#include "foundation/xml_writer_output.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"

int SaveXmlNetwork(const char* path, std::string* out, VRK_network* network, void* extension) {
  if (network == nullptr || (path == nullptr && out == nullptr)) return -103;
  std::unique_ptr<IXmlWriterExtension> layout;
  IXmlWriterExtension* writerExtension = nullptr;
  if (extension == nullptr) {
    layout.reset(CreateXmlPelkoSaver(network));
    writerExtension = layout.get();
  } else if (extension != VRK_noXmlExtension()) {
    writerExtension = static_cast<IXmlWriterExtension*>(extension);
  }

  XmlWriterFileOutput file;
  XmlWriterStringOutput text(out);
  IXmlWriterOutput* output = &text;
  if (path != nullptr) {
    if (!file.Open(path)) return -103;
    output = &file;
  }
  bool failed;
  {
    XmlNetworkSaver saver(network, writerExtension);
    saver.SetOutput(output);
    saver.WriteDeclaration(true);
    saver.WriteNetwork();
    failed = saver.HasWriteError();
  }
  // A full disk may show only when the buffered tail is written out.
  if (path != nullptr && !file.Close()) failed = true;
  return failed || output->HasFailed() ? -101 : 0;
}

void XmlNetworkSaver::WriteNetwork() {
  AddAttribute("version", "1.0");
  AddAttribute("id", network_->Header().GetId());
  AddIntAttribute("numsamples", network_->GetNumberOfSamples());
  AddIntAttribute("discsamples", network_->GetNumberOfDiscretizationSamples());
  if (network_->GetRandSeed() != 0) AddIntAttribute("randseed", network_->GetRandSeed());
  if (!network_->GetZeroAvoidance()) AddBoolAttribute("discavoidzero", false);
  if (network_->GetOutlierRejection()) AddBoolAttribute("rejectoutliers", true);
  if (network_->GetNoisyDecomposition() || network_->GetNoisyDecompositionLimit() != 4) {
    AddBoolAttribute("enablenoisydecomp", network_->GetNoisyDecomposition());
    AddIntAttribute("noisydecomplimit", network_->GetNoisyDecompositionLimit());
  }
  XmlScopedElement root(this, "tarsk");
  WriteProperties();
  WriteAlgorithmParameters();
  WriteFunctions();
  WriteNodes();
  // The dynamic part and saved cases are written here once the engine holds
  // them; until then no network has plate nodes or cases.
  WriteObservationCosts();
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
    WriteElement("property", properties.GetValue(i) != nullptr ? properties.GetValue(i) : "", true);
  }
}

void XmlNetworkSaver::WriteAlgorithmParameters() {
  const VRK_episParams& params = network_->GetEpisParams();
  if (params == VRK_episParams()) return;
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
  XmlScopedElement section(this, "nodes");
  const VRK_intArray& order = network_->GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network_->GetNode(order[i]);
    AddAttribute("id", node->GetId());
    elementName_.clear();
    VRK_nodeDefVisitor::Dispatch(*this, *node->GetDefinition());
    const VRK_userProperties& properties = node->Header().GetUserProperties();
    for (int p = 0; p < properties.GetNumberOfProperties(); p++) {
      AddAttribute("id", properties.GetId(p));
      WriteElement("property", properties.GetValue(p) != nullptr ? properties.GetValue(p) : "",
                   true);
    }
    CloseElement(elementName_.c_str());
  }
}

namespace {

// A node goes into `observationcost` when it has cost parents or a cost that
// is not 0 (NaN counts as not 0).
bool HasCostData(const VRK_node& node) {
  if (node.GetCostParents().GetSize() > 0) return true;
  const VRK_doubleArray& items = node.GetCost().GetItems();
  for (int i = 0; i < items.GetSize(); i++)
    if (!(items[i] == 0)) return true;
  return false;
}

}  // namespace

void XmlNetworkSaver::WriteObservationCosts() {
  const VRK_intArray& order = network_->GetPartialOrder();
  int first = 0;
  while (first < order.GetSize() && !HasCostData(*network_->GetNode(order[first]))) first++;
  if (first == order.GetSize()) return;
  XmlScopedElement section(this, "observationcost");
  for (int i = first; i < order.GetSize(); i++) {
    const VRK_node& node = *network_->GetNode(order[i]);
    if (!HasCostData(node)) continue;
    AddAttribute("id", node.GetId());
    XmlScopedElement element(this, "node");
    WriteParents(node.GetCostParents());
    const VRK_doubleArray& items = node.GetCost().GetItems();
    WriteDoubleArray("cost", items.Items(), items.GetSize(), "n/a", VRK_NOT_AVAILABLE);
  }
}
