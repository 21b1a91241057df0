// XmlPelkoSaver: writes the layout element. It writes everything the network
// keeps for drawing and documenting: names, comments, colours, boxes, bar
// charts, per-outcome texts and links, questions and node links, submodel by
// submodel from the main one down.
#include "formats/native/layout_extension_writer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "foundation/documentation.h"
#include "foundation/header.h"
#include "foundation/id_array.h"
#include "foundation/number_text.h"
#include "foundation/int_array.h"
#include "foundation/screen_info.h"
#include "foundation/text_box.h"
#include "foundation/xml_writer.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"

namespace {

class XmlPelkoSaver : public IXmlWriterExtension {
 public:
  explicit XmlPelkoSaver(VRK_network* network) : network_(network) {}
  void Write(IXmlWriter* writer) override;

 private:
  // Every submodel from the main one down: child submodels first, then
  // nodes, then text boxes, at every level.
  void WriteSubmodels();
  // The nodes lying directly in the submodel (in the order the nodes
  // section lists them) and its text boxes.
  void WriteOwnContents(int submodel, const std::vector<int>& nodes);
  void WriteCommon(const VRK_header& header, const VRK_screenInfo& screen);
  void WriteNode(const VRK_node& node);
  void WriteLinks(const VRK_documentation& links);
  void AddColor(const char* name, int color);
  void WriteRectangle(const char* name, int centerX, int centerY, int width, int height);

  VRK_network* network_;
  IXmlWriter* writer_ = nullptr;
};

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// "Node 'a'": the owner of the texts written next, named when one of them
// cannot be written.
std::string Named(const char* kind, const char* id) {
  return std::string(kind) + " '" + (id != nullptr ? id : "") + "'";
}

// Stored 0x00BBGGRR, written as six digits red first; the top byte is not
// written.
void XmlPelkoSaver::AddColor(const char* name, int color) {
  unsigned long c = static_cast<unsigned int>(color);
  unsigned long v = (((c & 0xFF) << 16) | ((c >> 16) & 0xFF) | (c & 0xFF00)) & 0xFFFFFF;
  char text[16];
  snprintf(text, sizeof text, "%06lx", v);
  writer_->AddAttribute(name, text);
}

void XmlPelkoSaver::WriteRectangle(const char* name, int centerX, int centerY, int width,
                                   int height) {
  // Extreme stored values must not overflow while the corners are computed.
  // A negative size (a text file or a caller may give one) is written as the
  // same rectangle with its corners in order, which is how a reader takes
  // them, and the signed size as an attribute. A reader takes the centre as the mean of the corners rounded
  // toward zero, so the corners of an odd size around a centre below 0 are
  // placed one lower: otherwise the rectangle moved by one on every save
  // and load.
  long long w = width < 0 ? -static_cast<long long>(width) : width;
  long long h = height < 0 ? -static_cast<long long>(height) : height;
  long long left = centerX - (w + (centerX < 0 ? 1 : 0)) / 2;
  long long top = centerY - (h + (centerY < 0 ? 1 : 0)) / 2;
  long long right = left + w, bottom = top + h;
  // The corners cannot show a negative size: it is written beside them, so
  // that the rectangle reads back as it was stored.
  if (width < 0) writer_->AddIntAttribute("width", width);
  if (height < 0) writer_->AddIntAttribute("height", height);
  std::string text = std::to_string(left) + ' ' + std::to_string(top) + ' ' +
                     std::to_string(right) + ' ' + std::to_string(bottom);
  writer_->WriteElement(name, text.c_str(), false);
}

void XmlPelkoSaver::Write(IXmlWriter* writer) {
  writer_ = writer;
  std::string build;
  VRK_network::GetLibraryBuild(build);
  const VRK_header& header = network_->Header();
  writer_->SetSubject("The network");
  writer_->AddAttribute("version", "1.0");
  writer_->AddAttribute("app", build.c_str());
  writer_->AddAttribute("name", header.GetName() != nullptr ? header.GetName() : "");
  XmlScopedElement pelko(writer_, "pelko");
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    if (network_->GetTemporalType(h) != VRK_dbnImpl::kPlate) continue;
    int rect[4], left, right;
    network_->FindDbnImpl()->GetPlateLayout(rect, left, right);
    writer_->AddIntAttribute("leftwidth", left);
    writer_->AddIntAttribute("rightwidth", right);
    WriteRectangle("plate", rect[0], rect[1], rect[2], rect[3]);
    break;
  }
  // A description, even an empty one, is written; none is left out, so that
  // each reads back as it was.
  if (header.GetComment() != nullptr) writer_->WriteElement("comment", header.GetComment(), true);
  WriteSubmodels();
  writer_->SetSubject("The network");
}

// Submodels nest as deep as the network has them: the walk keeps its own
// stack rather than the call stack, and each submodel's nodes are sorted
// out once, so that the whole costs time in proportion to the submodels
// and nodes written.
void XmlPelkoSaver::WriteSubmodels() {
  const VRK_submodelSet& set = *network_->GetSubmodelSet();
  // In the order the nodes section lists them (the partial order), not in
  // handle order: a network read back has its handles in file order, and
  // writing it again must give the same document.
  std::vector<std::vector<int>> nodesOf(static_cast<size_t>(set.GetSlotCount()));
  const VRK_intArray& order = network_->GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    const VRK_node* node = network_->GetNode(order[i]);
    const int slot = node != nullptr ? VRK_submodelSet::SlotOfHandle(node->GetSubmodel()) : -1;
    if (slot >= 0 && slot < set.GetSlotCount()) nodesOf[static_cast<size_t>(slot)].push_back(order[i]);
  }
  struct Level {
    int submodel;
    VRK_intArray children;
    int next;
  };
  std::vector<Level> open;
  open.push_back(Level{VRK_submodelSet::kMain, VRK_intArray(), 0});
  set.GetChildSubmodels(VRK_submodelSet::kMain, open.back().children);
  while (!open.empty()) {
    Level& level = open.back();
    if (level.next < level.children.GetSize()) {
      const int handle = level.children[level.next++];
      const VRK_submodel* child = set.GetSubmodel(handle);
      if (child == nullptr) continue;
      writer_->SetSubject(Named("Submodel", child->header.GetId()));
      writer_->AddAttribute("id", child->header.GetId() != nullptr ? child->header.GetId() : "");
      writer_->OpenElement("submodel");
      WriteCommon(child->header, child->display);
      WriteRectangle("window", child->window[0], child->window[1], child->window[2], child->window[3]);
      open.push_back(Level{handle, VRK_intArray(), 0});
      set.GetChildSubmodels(handle, open.back().children);
      continue;
    }
    const int submodel = level.submodel;
    WriteOwnContents(submodel, nodesOf[static_cast<size_t>(VRK_submodelSet::SlotOfHandle(submodel))]);
    open.pop_back();
    if (submodel != VRK_submodelSet::kMain) writer_->CloseElement("submodel");
  }
}

void XmlPelkoSaver::WriteOwnContents(int submodel, const std::vector<int>& nodes) {
  const VRK_submodelSet& set = *network_->GetSubmodelSet();
  for (int handle : nodes) {
    const VRK_node& node = *network_->GetNode(handle);
    writer_->SetSubject(Named("Node", node.GetId()));
    writer_->AddAttribute("id", node.GetId());
    XmlScopedElement element(writer_, "node");
    WriteNode(node);
  }

  const VRK_submodel* own = set.GetSubmodel(submodel);
  if (own == nullptr) return;
  writer_->SetSubject(submodel == VRK_submodelSet::kMain ? std::string("A text box of the network")
                                                         : "A text box of " + Named("submodel", own->header.GetId()));
  for (const VRK_textBox& box : own->textBoxes) {
    XmlScopedElement element(writer_, "textbox");
    writer_->WriteElement("caption", box.text.c_str(), true);
    // The model keeps no font of a text box; these are fixed.
    writer_->AddAttribute("color", "000000");
    writer_->AddAttribute("name", "MS Sans Serif");
    writer_->AddIntAttribute("size", 10);
    writer_->AddBoolAttribute("bold", true);
    writer_->WriteElement("font", nullptr, false);
    WriteRectangle("position", box.centerX, box.centerY, box.width, box.height);
  }
}

void XmlPelkoSaver::WriteCommon(const VRK_header& header, const VRK_screenInfo& screen) {
  writer_->WriteElement("name", header.GetName() != nullptr ? header.GetName() : "", false);
  AddColor("color", screen.color);
  writer_->WriteElement("interior", nullptr, false);
  AddColor("color", screen.borderColor);
  // 1, the reader's default, goes without saying; every other width (0 and
  // below among them, which the setters take) is written.
  if (screen.borderThickness != 1) writer_->AddIntAttribute("width", screen.borderThickness);
  writer_->WriteElement("outline", nullptr, false);
  AddColor("color", screen.fontColor);
  writer_->AddAttribute("name", "MS Sans Serif");
  writer_->AddIntAttribute("size", 8);
  writer_->WriteElement("font", nullptr, false);
  WriteRectangle("position", screen.centerX, screen.centerY, screen.width, screen.height);
  if (header.GetComment() != nullptr) writer_->WriteElement("comment", header.GetComment(), true);
}

void XmlPelkoSaver::WriteLinks(const VRK_documentation& links) {
  for (int i = 0; i < links.GetSize(); i++) {
    writer_->AddAttribute("title", links.GetTitle(i) != nullptr ? links.GetTitle(i) : "");
    writer_->AddAttribute("path", links.GetPath(i) != nullptr ? links.GetPath(i) : "");
    writer_->WriteElement("link", nullptr, false);
  }
}

void XmlPelkoSaver::WriteNode(const VRK_node& node) {
  const VRK_nodeHeader& header = node.Header();
  const VRK_screenInfo& screen = header.GetScreenInfo();
  WriteCommon(header, screen);

  bool sized = screen.barchartWidth != VRK_SCREEN_UNSET && screen.barchartHeight != VRK_SCREEN_UNSET;
  if (screen.barchartActive || sized) {
    if (screen.barchartActive) writer_->AddBoolAttribute("active", true);
    if (sized) {
      writer_->AddIntAttribute("width", screen.barchartWidth);
      writer_->AddIntAttribute("height", screen.barchartHeight);
    }
    // A start and an end tag with nothing between them.
    writer_->WriteElement("barchart", "", false);
  }

  const VRK_discDef* def = dynamic_cast<const VRK_discDef*>(node.GetDefinition());
  if (def != nullptr && def->GetNumberOfOutcomes() > 1) {
    const VRK_idArray& ids = *def->GetOutcomeIds();
    for (int i = 0; i < ids.GetSize(); i++) {
      const char* fix = def->GetOutcomeFix(i);
      const char* description = def->GetOutcomeDescription(i);
      const VRK_documentation* links = def->GetOutcomeDocumentation(i);
      bool hasLinks = links != nullptr && links->GetSize() > 0;
      if (IsEmpty(fix) && IsEmpty(description) && !hasLinks) continue;
      // Blank identifiers (an interval node's) cannot tell the outcomes
      // apart; the outcome's index does.
      if (def->HasOutcomeIds())
        writer_->AddAttribute("id", ids[i] != nullptr ? ids[i] : "");
      else
        writer_->AddIntAttribute("id", i);
      XmlScopedElement state(writer_, "state");
      if (!IsEmpty(fix)) writer_->WriteElement("fix", fix, true);
      if (!IsEmpty(description)) writer_->WriteElement("comment", description, true);
      if (hasLinks) WriteLinks(*links);
    }
  }
  if (node.GetQuestion() != nullptr) writer_->WriteElement("question", node.GetQuestion(), true);
  WriteLinks(header.GetDocumentation());
}

}  // namespace

IXmlWriterExtension* CreateXmlPelkoSaver(VRK_network* network) {
  return new XmlPelkoSaver(network);
}
