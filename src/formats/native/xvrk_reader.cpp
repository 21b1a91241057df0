// The document as a whole: the binding tree, the root's settings, user
// properties, EPIS parameters, user functions and the number lists shared by
// every section.
#include "formats/native/xvrk_reader.h"

#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "formats/native/layout_extension_reader.h"
#include "formats/native/xvrk_net_loader.h"
#include "foundation/header.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/user_properties.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"

bool LoadXmlNetwork(const char* fileName, const char* text, VRK_network* network,
                    void* extension) {
  if (network == nullptr || (fileName == nullptr && text == nullptr)) return false;
  XmlNetLoader loader(network, extension);
  return loader.Load(fileName, text);
}

XmlNetLoader::XmlNetLoader(VRK_network* network, void* extension)
    : network_(network), extension_(extension) {}

XmlNetLoader::~XmlNetLoader() {
  for (Binding* binding : owned_) binding->Release();
  delete layoutLoader_;
}

bool XmlNetLoader::Load(const char* fileName, const char* text) {
  SetContext(fileName, network_->GetLogger());
  if (extension_ == nullptr) layoutLoader_ = CreateXmlPelkoLoader(this, network_, &ids_);
  BuildBindings();
  bool ok = fileName != nullptr ? Read(fileName, root_, this) : ReadString(text, root_, this);
  if (ok) ReportUnknownContent();
  return ok;
}

void XmlNetLoader::ReportError(const char* message, const char* argument) {
  std::string text(message);
  text.append(": '").append(argument != nullptr ? argument : "").append("'");
  XmlReader::ReportError(text.c_str());
}

namespace {

// A printf format's text, cut at the Logger's longest text.
std::string FormattedV(const char* format, va_list args) {
  char buffer[VRK_logger::kMaxText + 1];
  vsnprintf(buffer, sizeof buffer, format, args);
  return buffer;
}

}  // namespace

void XmlNetLoader::ReportErrorF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormattedV(format, args);
  va_end(args);
  XmlReader::ReportError(text.c_str());
}

void XmlNetLoader::ReportWarningF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = "Warning: " + FormattedV(format, args);
  va_end(args);
  int line, column;
  GetPosition(&line, &column);
  AppendPosition(&text, line, column);
  network_->GetLogger()->Error(kWarningCode, text.c_str());
}

const char* XmlNetLoader::CurrentId() const {
  const VRK_node* node = network_->GetNode(currentNode_);
  return node != nullptr && node->GetId() != nullptr ? node->GetId() : "";
}

std::string XmlNetLoader::ParentText(int position) const {
  const VRK_node* node = network_->GetNode(currentNode_);
  if (node != nullptr && currentDefinition_ == node->GetDefinition() && position >= 0 &&
      position < node->Parents().GetSize()) {
    const VRK_node* parent = network_->GetNode(node->Parents()[position]);
    if (parent != nullptr && parent->GetId() != nullptr) return std::string("'") + parent->GetId() + "'";
  }
  return "number " + std::to_string(position + 1);
}

void XmlNetLoader::ReportTableRefusal(const char* message, const VRK_nodeDef* definition, size_t given,
                                      int status) {
  const char* id = CurrentId();
  const VRK_matrix* table = definition != nullptr ? definition->GetDefinitionMatrix() : nullptr;
  if (table != nullptr && static_cast<size_t>(table->GetSize()) != given)
    ReportErrorF("%s: node '%s' needs %d number%s, the list holds %zu", message, id, table->GetSize(),
                 table->GetSize() == 1 ? "" : "s", given);
  else
    ReportErrorF("%s: node '%s' refused its %zu numbers (code %d)", message, id, given, status);
}

int XmlNetLoader::LookUpNode(const char* id) const {
  auto found = ids_.find(std::string_view(id != nullptr ? id : ""));
  return found != ids_.end() && found->second >= 0 ? found->second : -1;
}

// ---- Bindings ---------------------------------------------------------------

XmlNetLoader::Binding* XmlNetLoader::AddBinding(const char* name, Callback start, Callback end,
                                                Callback token) {
  Binding* binding = new Binding(this, name, XmlBinding::kModeInherit, start, end, token);
  owned_.push_back(binding);
  return binding;
}

XmlNetLoader::Binding* XmlNetLoader::AddListBinding(const char* name, Callback token) {
  return AddBinding(name, &XmlNetLoader::OnReserveNumbers, nullptr, token);
}

void XmlNetLoader::BuildBindings() {
  const int once = 0, repeats = XmlBinding::kChildRepeats;
  // The root and `extensions` take unknown content as warnings; everything
  // else inherits that.
  root_ = new Binding(this, "tarsk", 0, &XmlNetLoader::OnRoot, &XmlNetLoader::OnRootEnd);
  owned_.push_back(root_);
  for (const char* name : {"version", "id"}) root_->AddAttribute(name, true);
  for (const char* name : {"numsamples", "discsamples", "randseed", "discavoidzero", "rejectoutliers",
                           "enablenoisydecomp", "noisydecomplimit", "bnalgorithm", "idalgorithm", "relevance"})
    root_->AddAttribute(name, false);

  Binding* properties = AddBinding("properties");
  Binding* property = AddBinding("property", &XmlNetLoader::OnPropertyStart,
                                 &XmlNetLoader::OnNetworkPropertyEnd);
  property->AddAttribute("id", true);
  properties->AddChild(property, repeats);
  root_->AddChild(properties, once);

  Binding* algparams = AddBinding("algparams");
  Binding* epis = AddBinding("epis", &XmlNetLoader::OnEpis);
  for (const char* name : {"proplen", "numstates1", "numstates2", "numstates3", "eps1", "eps2",
                           "eps3", "eps4"})
    epis->AddAttribute(name, true);
  algparams->AddChild(epis, once);
  root_->AddChild(algparams, once);

  Binding* functions =
      AddBinding("functions", &XmlNetLoader::OnFunctionsStart, &XmlNetLoader::OnFunctionsEnd);
  functions->AddChild(AddBinding("function", nullptr, &XmlNetLoader::OnFunctionEnd), repeats);
  root_->AddChild(functions, once);

  nodes_ = AddBinding("nodes");
  root_->AddChild(nodes_, once);
  BuildNodeBindings();
  BuildSectionBindings();

  extensions_ = new Binding(this, "extensions", 0);
  owned_.push_back(extensions_);
  root_->AddChild(extensions_, once);
  XmlBinding* extension = nullptr;
  if (extension_ == nullptr)
    extension = layoutLoader_->GetBinding();
  else if (extension_ != VRK_noXmlExtension())
    extension = static_cast<XmlBinding*>(extension_);
  if (extension != nullptr) extensions_->AddChild(extension, XmlBinding::kChildRequired);
}

// ---- Root, properties, parameters, functions --------------------------------

void XmlNetLoader::OnRoot(IXmlReader&) {
  std::string text;
  GetStringAttribute("id", &text);
  // An identifier the header refuses leaves the network's own.
  network_->Header().SetId(text.c_str());
  GetStringAttribute("version", &text);
  if (!CheckVersion(text.c_str(), "1.0")) return;
  int number;
  bool flag;
  // The sample counts keep their value when the network refuses the one read.
  if (!GetIntAttribute("numsamples", &number, 1000)) return;
  network_->SetNumberOfSamples(number);
  if (!GetIntAttribute("discsamples", &number, 10000)) return;
  network_->SetNumberOfDiscretizationSamples(number);
  if (!GetIntAttribute("randseed", &number, 0)) return;
  network_->SetRandSeed(number);
  if (!GetBoolAttribute("discavoidzero", &flag, true)) return;
  network_->SetZeroAvoidance(flag);
  if (!GetBoolAttribute("rejectoutliers", &flag, false)) return;
  network_->SetOutlierRejection(flag);
  if (!GetBoolAttribute("enablenoisydecomp", &flag, false)) return;
  network_->SetNoisyDecomposition(flag);
  if (!GetIntAttribute("noisydecomplimit", &number, 4)) return;
  network_->SetNoisyDecompositionLimit(number);
  // The algorithm choices and the relevance switch are settings of the
  // network like the sample counts; files without them take the defaults. A
  // code this engine has no algorithm for is refused, not dropped.
  if (!GetIntAttribute("bnalgorithm", &number, 0)) return;
  if (number < 0 || number >= VRK_network::kBNAlgorithmCount) {
    ReportErrorF("Unknown Bayesian-network algorithm code %d in 'bnalgorithm': the codes are 0 to %d", number,
                 VRK_network::kBNAlgorithmCount - 1);
    return;
  }
  network_->SetDefaultBNAlgorithm(static_cast<unsigned>(number));
  if (!GetIntAttribute("idalgorithm", &number, 0)) return;
  if (number != 0 && number != 1) {
    ReportErrorF("Unknown influence-diagram algorithm code %d in 'idalgorithm': the codes are 0 and 1", number);
    return;
  }
  network_->SetDefaultIDAlgorithm(static_cast<unsigned>(number));
  if (!GetBoolAttribute("relevance", &flag, true)) return;
  network_->SetRelevanceOn(flag);
}

// The network's duplicate-identifier and cycle tests are off while the
// document is read, and nothing in the format itself forbids arcs that close
// a cycle (an extension's handlers, for one, may add arcs). A network with a
// directed cycle would make every later walk of the graph run forever, so it
// is refused here, naming a node on the cycle.
void XmlNetLoader::OnRootEnd(IXmlReader&) {
  int slots = network_->GetSlotCount();
  std::vector<int> pending(static_cast<size_t>(slots), 0);
  std::vector<int> ready;
  for (int h = 0; h < slots; h++) {
    VRK_node* node = network_->GetNode(h);
    if (node == nullptr) continue;
    pending[h] = node->Parents().GetSize();
    if (pending[h] == 0) ready.push_back(h);
  }
  while (!ready.empty()) {
    int h = ready.back();
    ready.pop_back();
    const VRK_intArray& children = network_->GetNode(h)->Children();
    for (int i = 0; i < children.GetSize(); i++)
      if (--pending[children[i]] == 0) ready.push_back(children[i]);
  }
  for (int h = 0; h < slots; h++) {
    if (pending[h] <= 0) continue;
    // Every node left over has a parent left over; walking up from one of
    // them as many steps as there are nodes must end on a cycle.
    int on = h;
    for (int step = 0; step < slots; step++) {
      const VRK_intArray& parents = network_->GetNode(on)->Parents();
      for (int i = 0; i < parents.GetSize(); i++)
        if (pending[parents[i]] > 0) {
          on = parents[i];
          break;
        }
    }
    ReportError("Directed cycle of arcs through node", network_->GetNode(on)->GetId());
    return;
  }
}

void XmlNetLoader::OnPropertyStart(IXmlReader&) { GetStringAttribute("id", &propertyName_); }

void XmlNetLoader::WarnOfRepeatedProperty(const VRK_userProperties& properties, const char* owner) {
  if (properties.FindProperty(propertyName_.c_str()) < 0) return;
  // Once per property and owner: a document may repeat one a million times.
  if (!repeatedProperties_.insert(std::string(owner) + '\0' + propertyName_).second) return;
  ReportWarningF("the %s has the property '%s' more than once; the last value given holds", owner,
                 propertyName_.c_str());
}

void XmlNetLoader::OnNetworkPropertyEnd(IXmlReader&) {
  std::string value;
  GetContent(&value);
  WarnOfRepeatedProperty(network_->GetUserProperties(), "network");
  if (network_->GetUserProperties().AddProperty(propertyName_.c_str(), value.c_str()) != 0)
    ReportError("Can't add network property", propertyName_.c_str());
}

void XmlNetLoader::OnNodePropertyEnd(IXmlReader&) {
  std::string value;
  GetContent(&value);
  VRK_node* node = network_->GetNode(currentNode_);
  if (node != nullptr)
    WarnOfRepeatedProperty(node->Header().GetUserProperties(), ("node '" + std::string(CurrentId()) + "'").c_str());
  if (node == nullptr ||
      node->Header().GetUserProperties().AddProperty(propertyName_.c_str(), value.c_str()) != 0)
    ReportError("Can't add node property", propertyName_.c_str());
}

void XmlNetLoader::OnEpis(IXmlReader&) {
  VRK_episParams params;
  if (!GetIntAttribute("proplen", &params.proplen, params.proplen) ||
      !GetIntAttribute("numstates1", &params.numstates1, params.numstates1) ||
      !GetIntAttribute("numstates2", &params.numstates2, params.numstates2) ||
      !GetIntAttribute("numstates3", &params.numstates3, params.numstates3) ||
      !GetDoubleAttribute("eps1", &params.eps1, params.eps1) ||
      !GetDoubleAttribute("eps2", &params.eps2, params.eps2) ||
      !GetDoubleAttribute("eps3", &params.eps3, params.eps3) ||
      !GetDoubleAttribute("eps4", &params.eps4, params.eps4))
    return;
  if (network_->SetEpisParams(params) != 0) ReportError("Invalid EPIS parameters");
}

// The texts list also collects equation and expression texts of node
// elements; a `functions` element after `nodes` must not install those as
// function definitions, so it starts from an empty list.
void XmlNetLoader::OnFunctionsStart(IXmlReader&) { texts_.clear(); }

void XmlNetLoader::OnFunctionEnd(IXmlReader&) { texts_.push_back(GetTextBuffer()); }

void XmlNetLoader::OnFunctionsEnd(IXmlReader&) {
  int index = -1, position = -1;
  std::string error;
  if (network_->SetExtFunctions(texts_, &index, &position, &error) == 0) return;
  if (index < 0 || index >= static_cast<int>(texts_.size())) {
    ReportError(error.c_str());
    return;
  }
  std::string message("Invalid function defintion: '");
  message.append(texts_[index]).append("': ").append(error);
  if (position >= 0) message.append(" at position ").append(std::to_string(position));
  ReportError(message.c_str());
}

// ---- Number lists -------------------------------------------------------------

bool XmlNetLoader::ParseDouble(double* out, size_t position, bool notAvailable) {
  const std::string& token = GetTextBuffer();
  const char* first = token.data();
  const char* last = first + token.size();
  if (notAvailable && token == "n/a") {
    *out = VRK_NOT_AVAILABLE;
    return true;
  }
  // from_chars reads the common texts quickly and without regard to the
  // locale; whatever it leaves (a sign in front, hexadecimal) goes to strtod.
  auto result = std::from_chars(first, last, *out);
  if (result.ec == std::errc() && result.ptr == last) return true;
  char* end = nullptr;
  double value = VRK_strtod(first, &end);
  if (end == last && !token.empty()) {
    *out = value;
    return true;
  }
  ReportErrorF("Can't read list of doubles, failed at element %zu", position);
  return false;
}

bool XmlNetLoader::ParseInt(int* out, size_t position) {
  const std::string& token = GetTextBuffer();
  char* end = nullptr;
  long value = strtol(token.c_str(), &end, 10);
  if (token.empty() || *end != '\0' || value < INT_MIN || value > INT_MAX) {
    ReportErrorF("Can't read list of integers, failed at element %zu", position);
    return false;
  }
  *out = static_cast<int>(value);
  return true;
}

void XmlNetLoader::OnNumberToken(IXmlReader&) {
  double value;
  if (ParseDouble(&value, numbers_.size() + 1, false)) numbers_.push_back(value);
}

// A table's numbers arrive one by one; for a CPT the count is known from the
// states and parents read before it, so the list is sized once.
void XmlNetLoader::OnReserveNumbers(IXmlReader&) {
  if (currentDefinition_ != nullptr && currentDefinition_->GetType() == VRK_nodeDef::kCpt) {
    long long count = static_cast<long long>(stateIds_.size());
    for (int parent : parents_) {
      VRK_node* node = network_->GetNode(parent);
      int outcomes = node != nullptr ? node->GetDefinition()->GetNumberOfOutcomes() : 0;
      if (outcomes >= 1) count *= outcomes;
      if (count > INT_MAX) return;
    }
    // A huge declared count is no promise that the numbers follow: the list
    // grows past this first room only as numbers actually arrive.
    if (count > kLargeDeclaredTable) count = kLargeDeclaredTable;
    if (count > 0 && static_cast<size_t>(count) > numbers_.capacity())
      numbers_.reserve(static_cast<size_t>(count));
    return;
  }
  if (numbers_.capacity() < 4096) numbers_.reserve(4096);
}
