// XmlPelkoLoader: reads the layout element into the network. Every node,
// submodel and text box element becomes a layout object while it is open;
// the object collects its children and is applied to the network at its end
// tag.
#include "formats/native/layout_extension_reader.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "foundation/documentation.h"
#include "foundation/header.h"
#include "foundation/id_array.h"
#include "foundation/screen_info.h"
#include "foundation/logger.h"
#include "foundation/text_box.h"
#include "foundation/xml_error_handler.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_reader.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"

namespace {

class XmlPelkoLoader;

// One open `node`, `submodel` or `textbox` element.
class GraphObj {
 public:
  virtual ~GraphObj() = default;
  virtual void Apply(VRK_network* network, int submodel) {}

  int interiorColor = 0xF7F6E5;
  int textColor = 0;
  int borderColor = 0;
  int borderWidth = 1;
  int rect[4] = {0, 0, 0, 0};  // centre x, centre y, width, height
  std::string name;
  std::string comment;
  // A description the document does not give is none (null); an empty
  // comment element is the empty description.
  bool hasComment = false;
  const char* Comment() const { return hasComment ? comment.c_str() : nullptr; }

 protected:
  // The rectangle and colours a node shares with a submodel.
  void ApplyShape(VRK_screenInfo& screen) const {
    screen.centerX = rect[0];
    screen.centerY = rect[1];
    screen.width = rect[2];
    screen.height = rect[3];
    screen.color = interiorColor;
    screen.fontColor = textColor;
    screen.borderColor = borderColor;
    screen.borderThickness = borderWidth;
  }
};

class NodeObj : public GraphObj {
 public:
  explicit NodeObj(int h) : handle(h) {}
  void Apply(VRK_network* network, int submodel) override {
    VRK_node* node = network->GetNode(handle);
    if (node == nullptr) return;
    VRK_nodeHeader& header = node->Header();
    header.SetName(name.c_str());
    header.SetComment(Comment());
    VRK_screenInfo& screen = header.GetScreenInfo();
    ApplyShape(screen);
    screen.barchartActive = barchartActive;
    screen.barchartWidth = barchartWidth;
    screen.barchartHeight = barchartHeight;
  }

  int handle;
  bool barchartActive = false;
  int barchartWidth = VRK_SCREEN_UNSET;
  int barchartHeight = VRK_SCREEN_UNSET;
};

class SubmodelObj : public GraphObj {
 public:
  explicit SubmodelObj(int h) : handle(h) {}
  void Apply(VRK_network* network, int submodel) override {
    VRK_submodel* target = network->GetSubmodelSet()->GetSubmodel(handle);
    if (target == nullptr) return;
    ApplyShape(target->display);
    target->header.SetName(name.c_str());
    target->header.SetComment(Comment());
  }

  int handle;
};

// A text box keeps its caption and rectangle; its colours and comment are
// dropped.
class TextBoxObj : public GraphObj {
 public:
  void Apply(VRK_network* network, int submodel) override {
    VRK_submodel* target = network->GetSubmodelSet()->GetSubmodel(submodel);
    if (target == nullptr) return;
    VRK_textBox box;
    box.text = name;
    box.centerX = rect[0];
    box.centerY = rect[1];
    box.width = rect[2];
    box.height = rect[3];
    target->textBoxes.push_back(box);
  }
};

// Routes the callbacks of one element to member functions of the loader; owns
// the element's binding.
class XmlDelegator : public IXmlHandler {
 public:
  typedef void (XmlPelkoLoader::*Callback)(IXmlReader& reader);

  XmlDelegator(XmlReader* reader, XmlPelkoLoader* loader, const char* name, int mode,
               Callback start, Callback end, Callback token)
      : binding_(reader->CreateBinding(this, name, mode)),
        loader_(loader),
        start_(start),
        end_(end),
        token_(token) {}
  ~XmlDelegator() override { binding_->Release(); }
  XmlDelegator(const XmlDelegator&) = delete;
  XmlDelegator& operator=(const XmlDelegator&) = delete;

  void Start(IXmlReader& reader) override {
    if (start_) (loader_->*start_)(reader);
  }
  void End(IXmlReader& reader) override {
    if (end_) (loader_->*end_)(reader);
  }
  void Token(IXmlReader& reader) override {
    if (token_) (loader_->*token_)(reader);
  }
  bool IsTokenized() override { return token_ != nullptr; }

  XmlBinding* GetBinding() const { return binding_; }

 private:
  XmlBinding* binding_;
  XmlPelkoLoader* loader_;
  Callback start_;
  Callback end_;
  Callback token_;
};

class XmlPelkoLoader : public IXmlPelkoLoader {
 public:
  XmlPelkoLoader(XmlReader* reader, VRK_network* network, const XmlNodeIdMap* ids);
  ~XmlPelkoLoader() override;
  XmlBinding* GetBinding() override { return pelko_; }

 private:
  typedef XmlDelegator::Callback Callback;

  XmlBinding* Make(const char* name, Callback start = nullptr, Callback end = nullptr,
                   Callback token = nullptr);
  static void AddChildren(XmlBinding* parent, std::initializer_list<XmlBinding*> children,
                          int flags);

  void OnPelko(IXmlReader& reader);
  void OnNetworkComment(IXmlReader& reader);
  void OnNodeStart(IXmlReader& reader);
  void OnNodeEnd(IXmlReader& reader);
  void OnSubmodelStart(IXmlReader& reader);
  void OnSubmodelEnd(IXmlReader& reader);
  void OnTextBoxStart(IXmlReader& reader);
  void OnTextBoxEnd(IXmlReader& reader);
  // Applies the top object to the current submodel and drops it.
  void ApplyTop();
  void OnName(IXmlReader& reader);
  void OnCaption(IXmlReader& reader);
  void OnObjectComment(IXmlReader& reader);
  void OnInterior(IXmlReader& reader);
  void OnFont(IXmlReader& reader);
  void OnOutline(IXmlReader& reader);
  void OnBarchart(IXmlReader& reader);
  void OnIntegersStart(IXmlReader& reader);
  void OnIntegerToken(IXmlReader& reader);
  void OnPosition(IXmlReader& reader);
  void OnWindow(IXmlReader& reader);
  void OnPlateStart(IXmlReader& reader);
  void OnPlateEnd(IXmlReader& reader);
  void OnStateStart(IXmlReader& reader);
  void OnStateEnd(IXmlReader& reader);
  void OnNodeLink(IXmlReader& reader);
  void OnStateLink(IXmlReader& reader);
  void OnFix(IXmlReader& reader);
  void OnStateComment(IXmlReader& reader);
  void OnQuestion(IXmlReader& reader);

  // The element's text with the escapes resolved, the escaped line feed of
  // older files as carriage return and line feed.
  std::string ReadText();
  // The element's text as the parser delivers it: names are written without
  // backslash escapes, so a backslash in a name is the name's own.
  std::string ReadRawText() const { return reader_->GetTextBuffer(); }
  // The `color` attribute (six hexadecimal digits, red first) as 0x00BBGGRR;
  // false after a fatal error.
  bool ReadColor(int* out);
  // The four integers read as left, top, right, bottom; false after a fatal
  // error.
  bool ToRectangle(int* rect);
  void ReadLink(std::vector<std::pair<std::string, std::string>>& links);
  GraphObj* Top() const { return objects_.empty() ? nullptr : objects_.back().get(); }
  NodeObj* TopNode() const { return dynamic_cast<NodeObj*>(Top()); }
  VRK_discDef* TopNodeDefinition() const;
  // True inside a submodel element that the network refused: nothing in it
  // is applied.
  bool Skipping() const { return skipDepth_ > 0; }

  XmlReader* reader_;
  VRK_network* network_;
  const XmlNodeIdMap* ids_;
  std::vector<std::unique_ptr<XmlDelegator>> delegators_;
  XmlBinding* pelko_ = nullptr;

  std::vector<int> submodels_;
  std::vector<std::unique_ptr<GraphObj>> objects_;
  std::vector<long long> integers_;
  // The signed width and height a rectangle element gives beside its
  // corners (a negative size, which the corners cannot show); 0 for none.
  int signedWidth_ = 0;
  int signedHeight_ = 0;
  // False when the element's width or height was refused: the read stops,
  // and the element's end takes no rectangle of a size it does not have.
  bool sizeRead_ = true;
  // The width and height that may stand beside a position's corners; false
  // (the reader has reported which attribute) when one is no int.
  [[nodiscard]] bool ReadSignedSize();
  std::vector<std::pair<std::string, std::string>> nodeLinks_;
  std::vector<std::pair<std::string, std::string>> stateLinks_;
  int outcome_ = -1;
  int skipDepth_ = 0;
  // The nodes the layout has given so far.
  std::set<int> laidOut_;
  // Logs the text as a warning with the place in the document.
  void Warn(std::string text);
  int plateLeftWidth_ = 0;
  int plateRightWidth_ = 0;
};

XmlBinding* XmlPelkoLoader::Make(const char* name, Callback start, Callback end,
                                 Callback token) {
  delegators_.emplace_back(new XmlDelegator(reader_, this, name, XmlBinding::kModeInherit, start,
                                            end, token));
  return delegators_.back()->GetBinding();
}

void XmlPelkoLoader::AddChildren(XmlBinding* parent, std::initializer_list<XmlBinding*> children,
                                 int flags) {
  for (XmlBinding* child : children) parent->AddChild(child, flags);
}

XmlPelkoLoader::XmlPelkoLoader(XmlReader* reader, VRK_network* network, const XmlNodeIdMap* ids)
    : reader_(reader), network_(network), ids_(ids) {
  const int once = XmlBinding::kChildRequired, optional = 0, any = XmlBinding::kChildRepeats;
  // Unknown content anywhere inside the element is a warning.
  delegators_.emplace_back(
      new XmlDelegator(reader, this, "pelko", 0, &XmlPelkoLoader::OnPelko, nullptr, nullptr));
  pelko_ = delegators_.back()->GetBinding();
  pelko_->AddAttribute("version", true);
  pelko_->AddAttribute("name", true);
  for (const char* name : {"app", "faultnameformat", "arccolor", "costarccolor", "arcwidth",
                           "costarcwidth", "nodebarchartfontsize"})
    pelko_->AddAttribute(name, false);

  XmlBinding* networkComment = Make("comment", nullptr, &XmlPelkoLoader::OnNetworkComment);
  XmlBinding* node = Make("node", &XmlPelkoLoader::OnNodeStart, &XmlPelkoLoader::OnNodeEnd);
  XmlBinding* submodel =
      Make("submodel", &XmlPelkoLoader::OnSubmodelStart, &XmlPelkoLoader::OnSubmodelEnd);
  XmlBinding* textBox =
      Make("textbox", &XmlPelkoLoader::OnTextBoxStart, &XmlPelkoLoader::OnTextBoxEnd);
  XmlBinding* name = Make("name", nullptr, &XmlPelkoLoader::OnName);
  XmlBinding* caption = Make("caption", nullptr, &XmlPelkoLoader::OnCaption);
  XmlBinding* objectComment = Make("comment", nullptr, &XmlPelkoLoader::OnObjectComment);
  XmlBinding* interior = Make("interior", &XmlPelkoLoader::OnInterior);
  XmlBinding* outline = Make("outline", &XmlPelkoLoader::OnOutline);
  XmlBinding* font = Make("font", &XmlPelkoLoader::OnFont);
  XmlBinding* textBoxFont = Make("font");
  XmlBinding* position = Make("position", &XmlPelkoLoader::OnIntegersStart,
                              &XmlPelkoLoader::OnPosition, &XmlPelkoLoader::OnIntegerToken);
  XmlBinding* window = Make("window", &XmlPelkoLoader::OnIntegersStart,
                            &XmlPelkoLoader::OnWindow, &XmlPelkoLoader::OnIntegerToken);
  XmlBinding* plate = Make("plate", &XmlPelkoLoader::OnPlateStart, &XmlPelkoLoader::OnPlateEnd,
                           &XmlPelkoLoader::OnIntegerToken);
  XmlBinding* barchart = Make("barchart", &XmlPelkoLoader::OnBarchart);
  XmlBinding* state = Make("state", &XmlPelkoLoader::OnStateStart, &XmlPelkoLoader::OnStateEnd);
  XmlBinding* question = Make("question", nullptr, &XmlPelkoLoader::OnQuestion);
  XmlBinding* nodeLink = Make("link", &XmlPelkoLoader::OnNodeLink);
  XmlBinding* stateLink = Make("link", &XmlPelkoLoader::OnStateLink);
  XmlBinding* fix = Make("fix", nullptr, &XmlPelkoLoader::OnFix);
  XmlBinding* stateComment = Make("comment", nullptr, &XmlPelkoLoader::OnStateComment);
  XmlBinding* arcComment = Make("arccomment");
  XmlBinding* arcFormat = Make("arcformat");
  XmlBinding* diagAutoFormat = Make("diagautoformat");
  XmlBinding* qualColors = Make("qualcolors");
  XmlBinding* defComment = Make("defcomment");
  XmlBinding* costComment = Make("costcomment");

  AddChildren(pelko_, {node, submodel, textBox, arcComment, arcFormat}, any);
  AddChildren(pelko_, {networkComment, plate, diagAutoFormat, qualColors}, optional);

  for (XmlBinding* object : {node, submodel}) {
    object->AddAttribute("id", true);
    AddChildren(object, {name, interior, outline, font, position}, once);
    object->AddChild(objectComment, optional);
  }
  node->AddAttribute("faultnameformat", false);
  AddChildren(node, {barchart, question}, optional);
  AddChildren(node, {state, nodeLink, defComment, costComment}, any);
  AddChildren(submodel, {node, submodel, textBox}, any);
  submodel->AddChild(window, optional);
  AddChildren(textBox, {caption, textBoxFont, position}, once);
  textBox->AddChild(objectComment, optional);

  interior->AddAttribute("color", true);
  outline->AddAttribute("color", true);
  outline->AddAttribute("width", false);
  for (XmlBinding* f : {font, textBoxFont}) {
    for (const char* attribute : {"name", "size", "color"}) f->AddAttribute(attribute, true);
    for (const char* attribute : {"bold", "italic"}) f->AddAttribute(attribute, false);
  }
  textBoxFont->AddAttribute("align", false);
  for (const char* attribute : {"active", "width", "height"})
    barchart->AddAttribute(attribute, false);
  state->AddAttribute("id", true);
  state->AddAttribute("faultname", false);
  AddChildren(state, {fix, stateComment}, optional);
  state->AddChild(stateLink, any);
  for (XmlBinding* link : {nodeLink, stateLink}) {
    link->AddAttribute("title", true);
    link->AddAttribute("path", true);
  }
  plate->AddAttribute("leftwidth", true);
  plate->AddAttribute("rightwidth", true);
  for (XmlBinding* rectangle : {position, window, plate})
    for (const char* attribute : {"width", "height"}) rectangle->AddAttribute(attribute, false);
  for (XmlBinding* arc : {arcComment, arcFormat}) {
    arc->AddAttribute("parent", true);
    arc->AddAttribute("child", true);
    arc->AddAttribute("order", false);
    arc->AddAttribute("cost", false);
  }
  arcFormat->AddAttribute("width", true);
  arcFormat->AddAttribute("color", true);
  for (const char* attribute :
       {"target", "targetnr", "observation", "observationnr", "auxiliary"})
    diagAutoFormat->AddAttribute(attribute, true);
  for (const char* attribute : {"left", "center", "right"}) qualColors->AddAttribute(attribute, true);
  qualColors->AddAttribute("blend", false);
  for (XmlBinding* cell : {defComment, costComment}) {
    cell->AddAttribute("row", true);
    cell->AddAttribute("col", true);
  }

  submodels_.push_back(VRK_submodelSet::kMain);
}

// Layout objects of an aborted read are dropped without being applied.
XmlPelkoLoader::~XmlPelkoLoader() = default;

// ---- Values ------------------------------------------------------------------------

// Line breaks come as written: the writer puts carriage returns and line
// feeds as character references. Older writers dropped the carriage return
// and wrote the line feed as the escape "\n", from texts kept with carriage
// return and line feed as line break: that escape gives both back.
std::string XmlPelkoLoader::ReadText() {
  std::string text;
  XmlResolveEscapes(reader_->GetTextBuffer(), "\r\n", &text);
  return text;
}

bool XmlPelkoLoader::ReadColor(int* out) {
  std::string text;
  reader_->GetStringAttribute("color", &text);
  bool ok = text.size() == 6;
  for (char c : text) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
  if (!ok) {
    reader_->ReportError("Color specification 'rrggbb' expected");
    return false;
  }
  unsigned long v = strtoul(text.c_str(), nullptr, 16);
  *out = static_cast<int>(((v & 0xFF) << 16) | ((v >> 16) & 0xFF) | (v & 0xFF00));
  return true;
}

bool XmlPelkoLoader::ToRectangle(int* rect) {
  if (!sizeRead_) return false;
  if (integers_.size() != 4) {
    reader_->ReportError("Error while reading object position");
    return false;
  }
  // The corners of a rectangle around an extreme centre lie beyond the int
  // range (the writer computes them wider); what must fit is the centre and
  // the size that are kept.
  long long left = integers_[0], top = integers_[1], right = integers_[2], bottom = integers_[3];
  long long kept[4] = {(left + right) / 2, (top + bottom) / 2, right > left ? right - left : left - right,
                       bottom > top ? bottom - top : top - bottom};
  // A negative width or height stands beside the corners, which give its
  // size; it must be that size, negated.
  const struct {
    int value;
    long long size;
    const char* message;
  } signedSizes[] = {{signedWidth_, kept[2], "Invalid width attribute"},
                     {signedHeight_, kept[3], "Invalid height attribute"}};
  for (int i = 0; i < 2; i++) {
    if (signedSizes[i].value >= 0) continue;
    if (-static_cast<long long>(signedSizes[i].value) != signedSizes[i].size) {
      reader_->ReportError(signedSizes[i].message);
      return false;
    }
    kept[2 + i] = signedSizes[i].value;
  }
  for (long long v : kept)
    if (v < INT_MIN || v > INT_MAX) {
      reader_->ReportError("Object position out of range");
      return false;
    }
  for (int i = 0; i < 4; i++) rect[i] = static_cast<int>(kept[i]);
  return true;
}

void XmlPelkoLoader::ReadLink(std::vector<std::pair<std::string, std::string>>& links) {
  links.emplace_back();
  reader_->GetStringAttribute("title", &links.back().first);
  reader_->GetStringAttribute("path", &links.back().second);
}

VRK_discDef* XmlPelkoLoader::TopNodeDefinition() const {
  NodeObj* object = TopNode();
  VRK_node* node = object != nullptr ? network_->GetNode(object->handle) : nullptr;
  return node != nullptr ? dynamic_cast<VRK_discDef*>(node->GetDefinition()) : nullptr;
}

// ---- Handlers -------------------------------------------------------------------------

void XmlPelkoLoader::OnPelko(IXmlReader&) {
  std::string text;
  reader_->GetStringAttribute("version", &text);
  if (!reader_->CheckVersion(text.c_str(), "1.0")) return;
  // The writer always writes the name, so an empty attribute is a network whose
  // name is empty; keeping the default instead turned such a network into
  // "Unnamed" on its way through a file (the text format keeps it empty too).
  reader_->GetStringAttribute("name", &text);
  network_->Header().SetName(text.c_str());
}

void XmlPelkoLoader::OnNetworkComment(IXmlReader&) {
  network_->Header().SetComment(ReadText().c_str());
}

void XmlPelkoLoader::ApplyTop() {
  objects_.back()->Apply(network_, submodels_.back());
  objects_.pop_back();
}

void XmlPelkoLoader::OnNodeStart(IXmlReader&) {
  if (Skipping()) return;
  std::string id;
  reader_->GetStringAttribute("id", &id);
  auto found = ids_->find(std::string_view(id));
  VRK_node* node = found != ids_->end() ? network_->GetNode(found->second) : nullptr;
  if (node == nullptr) {
    std::string message("Node '");
    message.append(id).append("' doesn't exist in TARSK network");
    reader_->ReportError(message.c_str());
    return;
  }
  // A node given twice takes the layout its last element gives, which is
  // said: the first one's is lost.
  if (!laidOut_.insert(found->second).second)
    Warn("Warning: the layout gives node '" + id + "' more than once; the last one holds");
  node->SetSubmodel(submodels_.back());
  objects_.emplace_back(new NodeObj(found->second));
  nodeLinks_.clear();
}

void XmlPelkoLoader::OnNodeEnd(IXmlReader&) {
  if (Skipping()) return;
  NodeObj* object = TopNode();
  if (object == nullptr) return;
  VRK_node* node = network_->GetNode(object->handle);
  if (node != nullptr)
    for (const auto& link : nodeLinks_)
      node->Header().GetDocumentation().Add(link.first.c_str(), link.second.c_str());
  ApplyTop();
}

// A submodel the network refuses (its identifier is taken, for one) has no
// place for what its element holds: the whole element is skipped with a
// warning, and the nodes inside it stay where they are.
void XmlPelkoLoader::Warn(std::string text) {
  int line, column;
  reader_->GetPosition(&line, &column);
  XmlErrorHandler* handler = dynamic_cast<XmlErrorHandler*>(reader_);
  if (handler != nullptr) {
    handler->AppendPosition(&text, line, column);
  } else {
    text.append(" at ").append(std::to_string(line)).append(", ").append(std::to_string(column));
  }
  network_->GetLogger()->Error(XmlErrorHandler::kWarningCode, text.c_str());
}

void XmlPelkoLoader::OnSubmodelStart(IXmlReader&) {
  if (Skipping()) {
    skipDepth_++;
    return;
  }
  std::string id;
  reader_->GetStringAttribute("id", &id);
  int handle = network_->GetSubmodelSet()->CreateSubmodel(submodels_.back(), id.c_str());
  const char* networkId = network_->Header().GetId();
  if (handle < 0 && networkId != nullptr && id == networkId) {
    // The network's identifier is its main submodel's: a submodel may share
    // it (the text format and the editing calls allow that), so it is put
    // aside while the submodel is made.
    std::string kept(networkId);
    network_->Header().SetIdUnchecked(nullptr);
    handle = network_->GetSubmodelSet()->CreateSubmodel(submodels_.back(), id.c_str());
    network_->Header().SetIdUnchecked(kept.c_str());
  }
  if (handle < 0) {
    Warn("Warning: Ignored submodel '" + id + "', the network refuses its identifier");
    skipDepth_ = 1;
    return;
  }
  submodels_.push_back(handle);
  objects_.emplace_back(new SubmodelObj(handle));
}

void XmlPelkoLoader::OnSubmodelEnd(IXmlReader&) {
  if (Skipping()) {
    skipDepth_--;
    return;
  }
  ApplyTop();
  submodels_.pop_back();
}

void XmlPelkoLoader::OnTextBoxStart(IXmlReader&) {
  if (!Skipping()) objects_.emplace_back(new TextBoxObj());
}

void XmlPelkoLoader::OnTextBoxEnd(IXmlReader&) {
  if (!Skipping()) ApplyTop();
}

void XmlPelkoLoader::OnName(IXmlReader&) {
  if (Skipping()) return;
  if (Top() != nullptr) Top()->name = ReadRawText();
}

// A text box's caption is written with its escapes (it may span lines).
void XmlPelkoLoader::OnCaption(IXmlReader&) {
  if (Skipping()) return;
  if (Top() != nullptr) Top()->name = ReadText();
}

void XmlPelkoLoader::OnObjectComment(IXmlReader&) {
  if (Skipping()) return;
  if (Top() == nullptr) return;
  Top()->comment = ReadText();
  Top()->hasComment = true;
}

void XmlPelkoLoader::OnInterior(IXmlReader&) {
  if (Skipping()) return;
  int color;
  if (ReadColor(&color) && Top() != nullptr) Top()->interiorColor = color;
}

void XmlPelkoLoader::OnFont(IXmlReader&) {
  if (Skipping()) return;
  int color;
  if (ReadColor(&color) && Top() != nullptr) Top()->textColor = color;
}

void XmlPelkoLoader::OnOutline(IXmlReader&) {
  if (Skipping()) return;
  GraphObj* object = Top();
  if (object == nullptr) return;
  int width;
  // Any width the setters take reads back: 0 and below too (a border not
  // drawn is the caller's to decide).
  if (!reader_->GetIntAttribute("width", &width, object->borderWidth)) return;
  object->borderWidth = width;
  ReadColor(&object->borderColor);
}

void XmlPelkoLoader::OnBarchart(IXmlReader&) {
  if (Skipping()) return;
  NodeObj* object = TopNode();
  if (object == nullptr) return;
  if (!reader_->GetBoolAttribute("active", &object->barchartActive, false)) return;
  if (!reader_->GetIntAttribute("width", &object->barchartWidth, VRK_SCREEN_UNSET)) return;
  reader_->GetIntAttribute("height", &object->barchartHeight, VRK_SCREEN_UNSET);
}

void XmlPelkoLoader::OnIntegersStart(IXmlReader&) {
  if (Skipping()) return;
  integers_.clear();
  sizeRead_ = ReadSignedSize();
}

bool XmlPelkoLoader::ReadSignedSize() {
  signedWidth_ = signedHeight_ = 0;
  return reader_->GetIntAttribute("width", &signedWidth_, 0) && reader_->GetIntAttribute("height", &signedHeight_, 0);
}

void XmlPelkoLoader::OnIntegerToken(IXmlReader&) {
  if (Skipping()) return;
  const std::string& token = reader_->GetTextBuffer();
  if (integers_.size() == 4) {
    reader_->ReportError("Exactly 4 integers expected");
    return;
  }
  // A corner may lie up to twice the int range away (a centre at one end of
  // it and half of the largest size); beyond that nothing fits.
  const long long kCornerLimit = 4LL * INT_MAX;
  char* end = nullptr;
  errno = 0;
  long long value = strtoll(token.c_str(), &end, 10);
  if (token.empty() || *end != '\0' || errno == ERANGE || value < -kCornerLimit || value > kCornerLimit) {
    char message[80];
    snprintf(message, sizeof message, "Can't read list of integers, failed at element %u",
             static_cast<unsigned>(integers_.size() + 1));
    reader_->ReportError(message);
    return;
  }
  integers_.push_back(value);
}

void XmlPelkoLoader::OnPosition(IXmlReader&) {
  if (Skipping()) return;
  int rect[4];
  if (ToRectangle(rect) && Top() != nullptr)
    for (int i = 0; i < 4; i++) Top()->rect[i] = rect[i];
}

void XmlPelkoLoader::OnWindow(IXmlReader&) {
  if (Skipping()) return;
  int rect[4];
  if (!ToRectangle(rect)) return;
  VRK_submodel* submodel = network_->GetSubmodelSet()->GetSubmodel(submodels_.back());
  if (submodel != nullptr)
    for (int i = 0; i < 4; i++) submodel->window[i] = rect[i];
}

void XmlPelkoLoader::OnPlateStart(IXmlReader&) {
  if (!reader_->GetIntAttribute("leftwidth", &plateLeftWidth_, 0)) return;
  if (!reader_->GetIntAttribute("rightwidth", &plateRightWidth_, 0)) return;
  integers_.clear();
  sizeRead_ = ReadSignedSize();
}

// A network without a dynamic part has no plate: the element is checked and
// dropped.
void XmlPelkoLoader::OnPlateEnd(IXmlReader&) {
  int rect[4];
  if (!ToRectangle(rect)) return;
  if (VRK_dbnImpl* dbn = network_->FindDbnImpl()) dbn->SetPlateLayout(rect, plateLeftWidth_, plateRightWidth_);
}

void XmlPelkoLoader::OnStateStart(IXmlReader&) {
  if (Skipping()) return;
  std::string id;
  reader_->GetStringAttribute("id", &id);
  VRK_discDef* def = TopNodeDefinition();
  if (def == nullptr || def->GetNumberOfOutcomes() < 1) {
    std::string message("unexpected state info : '");
    message.append(id).append("'");
    reader_->ReportError(message.c_str());
    return;
  }
  int index = -1;
  if (def->HasOutcomeIds()) {
    index = def->GetOutcomeIds()->FindPosition(id.c_str());
  } else {
    // Outcomes whose identifiers are blank (interval nodes) are named by
    // their index, as the evidence of saved cases names them; an empty text
    // would match every outcome.
    char* end = nullptr;
    long value = strtol(id.c_str(), &end, 10);
    if (!id.empty() && *end == '\0' && value >= 0 && value < def->GetNumberOfOutcomes())
      index = static_cast<int>(value);
  }
  if (index < 0) {
    std::string message("Invalid state id: '");
    message.append(id).append("'");
    reader_->ReportError(message.c_str());
    return;
  }
  stateLinks_.clear();
  outcome_ = index;
}

void XmlPelkoLoader::OnStateEnd(IXmlReader&) {
  if (Skipping()) return;
  VRK_discDef* def = TopNodeDefinition();
  if (def == nullptr) return;
  VRK_documentation links;
  for (const auto& link : stateLinks_) links.Add(link.first.c_str(), link.second.c_str());
  def->SetOutcomeDocumentation(outcome_, &links);
}

void XmlPelkoLoader::OnNodeLink(IXmlReader&) {
  if (Skipping()) return;
  ReadLink(nodeLinks_);
}

void XmlPelkoLoader::OnStateLink(IXmlReader&) {
  if (Skipping()) return;
  ReadLink(stateLinks_);
}

void XmlPelkoLoader::OnFix(IXmlReader&) {
  if (Skipping()) return;
  VRK_discDef* def = TopNodeDefinition();
  if (def != nullptr) def->SetOutcomeFix(outcome_, ReadText().c_str());
}

void XmlPelkoLoader::OnStateComment(IXmlReader&) {
  if (Skipping()) return;
  VRK_discDef* def = TopNodeDefinition();
  if (def != nullptr) def->SetOutcomeDescription(outcome_, ReadText().c_str());
}

void XmlPelkoLoader::OnQuestion(IXmlReader&) {
  if (Skipping()) return;
  NodeObj* object = TopNode();
  VRK_node* node = object != nullptr ? network_->GetNode(object->handle) : nullptr;
  if (node != nullptr) node->SetQuestion(ReadText().c_str());
}

}  // namespace

IXmlPelkoLoader* CreateXmlPelkoLoader(XmlReader* reader, VRK_network* network,
                                      const XmlNodeIdMap* ids) {
  return new XmlPelkoLoader(reader, network, ids);
}
