// The native text reader: the file, the statement loop, the net level and
// the pieces shared by the net and its submodels.
#include "formats/native/vrk_reader.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "formats/native/declared_table.h"
#include "formats/native/repeated_words.h"
#include "formats/native/tokenizer.h"
#include "formats/native/vrk_speaker.h"
#include "foundation/documentation.h"
#include "foundation/header.h"
#include "foundation/int_array.h"
#include "foundation/screen_info.h"
#include "foundation/text_box.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/submodel_set.h"

namespace {

constexpr int kId = VRK_token::kIdentifier;
constexpr int kString = VRK_token::kString;
constexpr int kPunct = VRK_token::kPunctuation;

// A statement of these levels must begin with one of the words (compared
// exactly) before its field reader runs.
const char* const kNetKeywords[] = {"NUMSAMPLES",    "HEADER",          "CREATION",
                                    "SCREEN",        "WINDOWPOSITION",  "BKCOLOR",
                                    "SCREENCOMMENT", "USER_PROPERTIES", "DOCUMENTATION",
                                    "SHOWAS",        "FUNCTIONS",       nullptr};
const char* const kSubmodelKeywords[] = {"PARENT",         "HEADER",  "SCREEN",
                                         "WINDOWPOSITION", "BKCOLOR", "SCREENCOMMENT",
                                         nullptr};

const char kUnnamedNetwork[] = "_Unnamed_Network_";

}  // namespace

VRK_vrkReader::VRK_vrkReader(VRK_vrkSpeaker& speaker)
    : s_(speaker), net_(speaker.GetNetwork()) {}

// ---- The file --------------------------------------------------------------------

int VRK_vrkReader::Read(const char* path) {
  s_.SetTokenizer(new VRK_tokenizer(VRK_vrkSpeaker::kVariant, net_->GetLogger()));
  int r = s_.GetTokenizer()->OpenFile(path);
  if (r) return r;
  fileBytes_ = VRK_fileBytes(path);
  // A file that does not begin with the net block holds no network: taking
  // it for an empty one would pass a damaged or foreign file for a read.
  if (s_.TokenIs("net") != 1) return s_.RefuseForeignFile("a net block");
  r = s_.Expect(kId, "net");
  if (r) return r;
  r = s_.Expect(kId, nullptr);
  if (r) return r;
  if (net_->Header().SetId(s_.TokenText()) != 0) {
    r = net_->Header().SetId(kUnnamedNetwork);
    if (r) return r;
  }
  r = s_.Expect(kPunct, "{");
  if (r) return r;
  // A network may share its identifier with one of its nodes, but while it is
  // the main submodel's identifier, such a node would be refused as a
  // duplicate: the identifier is put aside while the body is read.
  PutNetworkIdAside();
  Loop([this] { return NetStatement(); }, kNodesStand);
  net_->Header().SetIdUnchecked(networkId_.c_str());
  s_.MatchToken(kPunct, ";");
  // Text after the net block means a brace the damage added or removed
  // closed the block early: everything after it would be dropped unread.
  s_.NoteAnyTextAfterEnd("The net block");
  s_.DeleteTokenizer();
  return 0;
}

int VRK_vrkReader::Structural(int result) {
  if (result != 0 && result != -129 && !unknown_) s_.NoteDamage();
  return result;
}

int VRK_vrkReader::WholeList(int result) {
  if (result != 0) s_.NoteDamage();
  return result;
}

bool VRK_vrkReader::IdTakenByOther(int submodelHandle, const char* id) const {
  return net_->FindNode(id) >= 0 || net_->GetSubmodelSet()->IdExistsElsewhere(id, submodelHandle);
}

void VRK_vrkReader::PutNetworkIdAside() {
  VRK_header& header = net_->Header();
  if (header.GetId() == nullptr) return;
  networkId_ = header.GetId();
  header.SetIdUnchecked(nullptr);
}

// ---- Shared pieces ---------------------------------------------------------------

// The statement loop of every block: a failed statement is skipped up to its
// ";". Returns 0 whatever the statements returned.
int VRK_vrkReader::Loop(const Statement& statement, NodePlace nodes) {
  ++depth_;
  s_.OpenUnknownWords();
  // Where a statement of a node may have strayed to: the net block, the
  // node's block, or a block inside it (its header, display, definition).
  const Level level = depth_ == 1                                 ? kNetLevel
                      : nodeDepth_ > 0 && depth_ == nodeDepth_ ? kNodeLevel
                      : nodeDepth_ > 0 && depth_ > nodeDepth_  ? kInsideNode
                                                               : kOtherLevel;
  VRK_repeatedWords repeated;
  while (s_.AtCloseBrace() == 0) {
    unknown_ = false;
    const std::string word = RepeatableWord(nodes);
    const int line = s_.GetLineNumber();
    // Nodes stand in the net block and in the observation costs alone. A
    // node statement anywhere else is one that a block before it swallows:
    // its closing brace was lost or moved past the node, and the node would
    // be passed over as a statement of that block.
    if (nodes == kNoNodes && s_.TokenIs("node") == 1) StrayNodeStatement();
    // The same holds for a statement of a node (its parents, its
    // definition, a block) met in another block, which passes it over: the
    // block of the node, or one of its blocks, closed too early or too late.
    const std::string stray = StrayStatementWord(level);
    int r = statement();
    if (r == 0 && !unknown_ && !word.empty()) repeated.Count(word, line);
    if (r != 0) {
      // In the net block only a statement it does not know at all.
      const bool strayed = !stray.empty() && (level != kNetLevel || unknown_);
      if ((structuralDepth_ > 0 && !unknown_) || strayed) s_.NoteDamage();
      if (strayed)
        Report(-127, "ERROR: '%s' : A statement of a node outside its block; a block before it is not closed "
                     "where it should be", stray.c_str());
      s_.SkipStatement();
    }
    // Whatever stood between the statement and its ';' is lost with it.
    s_.EndStatement(structuralDepth_ > 0);
  }
  s_.CloseUnknownWords();
  WarnOfRepeats(repeated);
  --depth_;
  // The loop stops at a '}' or where no token can be read: the file stops
  // (or can no longer be read) inside the block, which the speaker notes.
  if (s_.ExpectCloseBrace() != 0) s_.RecoverBlockEnd();
  return 0;
}

std::string VRK_vrkReader::RepeatableWord(NodePlace nodes) const {
  if (s_.CurrentToken().kind != kId) return std::string();
  // Nodes, submodels and text boxes stand many to a block, and so do the
  // outcomes' documentation blocks in EXTRA_DEFINITION, one per outcome.
  if (nodes == kNodesStand && (s_.TokenEquals("node") || s_.TokenEquals("submodel"))) return std::string();
  if (s_.TokenEquals("SCREENCOMMENT")) return std::string();
  if (depth_ == extraDepth_ && s_.TokenEquals("DOCUMENTATION")) return std::string();
  return std::string(s_.TokenText(), static_cast<size_t>(s_.CurrentToken().length));
}

void VRK_vrkReader::WarnOfRepeats(const VRK_repeatedWords& repeated) {
  const std::string& node = s_.GetCurrentNode();
  const std::string subject = node.empty() ? std::string() : "Node '" + node + "'";
  for (const VRK_repeatedWords::Word& word : repeated.Repeated()) {
    const bool adds = word.word == "PARENTS" || word.word == "DOCUMENTATION" || word.word == "USER_PROPERTIES";
    s_.ReportAt(word.repeatLine, VRK_fileFormat::kWarningCode, VRK_repeatedWords::Text(word, subject, adds));
  }
}

void VRK_vrkReader::StrayNodeStatement() {
  s_.NoteDamage();
  s_.ReportError(-127, "ERROR: 'node' : A node statement inside a block that holds no nodes; "
                       "the block before it is not closed");
}

int VRK_vrkReader::KeywordBlock(const char* keyword, const Statement& statement, NodePlace nodes) {
  int r = s_.ReadBlockStart(keyword);
  if (r) return r;
  return Loop(statement, nodes);
}

int VRK_vrkReader::ListStart(const char* keyword) {
  if (s_.MatchToken(kId, keyword) != 0) return -129;
  return s_.Expect(kPunct, "=");
}

int VRK_vrkReader::Report(int code, const char* format, ...) {
  char text[VRK_fileFormat::kErrorTextSize];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return s_.ReportError(code, text);
}

int VRK_vrkReader::Unknown(const char* what) {
  unknown_ = true;
  return s_.PassOverUnknown(what);
}

// ---- Net statements ------------------------------------------------------------------

int VRK_vrkReader::NetStatement() {
  if (s_.PeekTokenInList(kNetKeywords) == 1) return NetField();
  if (s_.TokenIs("node") == 1) return NodeBlock();
  if (s_.TokenIs("submodel") == 1) return SubmodelBlock();
  if (s_.TokenIs("OBSERVATION_COST") == 1) return CostBlock();
  int r = Unknown("Unknown Net Statement");
  // A word followed by a name and a block may be a node whose keyword the
  // damage changed; a word assigned a block ("FOO = { a; b };") is a
  // statement of another writer, passed over whole like "FOO = 3;".
  s_.NoteBlockInUnknownStatement(true);
  return r;
}

int VRK_vrkReader::NetField() {
  int value = 0;
  int r = s_.ReadIntAssignment("NUMSAMPLES", value);
  if (r != -129) return r ? r : s_.ReportError(net_->SetNumberOfSamples(value), nullptr);
  r = KeywordBlock("HEADER", [this] { return HeaderStatement(net_->Header()); });
  if (r != -129) {
    PutNetworkIdAside();
    return r;
  }
  VRK_submodel& main = *net_->GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
  r = DisplayField(main);
  if (r != -129) return r;
  r = KeywordBlock(
      "USER_PROPERTIES", [this] { return PropertyStatement(net_->GetUserProperties()); }, kProperties);
  if (r != -129) return r;
  r = KeywordBlock("DOCUMENTATION",
                   [this] { return DocumentationStatement(net_->GetDocumentation()); });
  if (r != -129) return r;
  // Read for files of older writers; the value is not kept.
  r = s_.ReadIntAssignment("SHOWAS", value);
  if (r != -129) return r;
  r = FunctionsStatement();
  if (r != -129) return r;
  return Unknown("Unknown Net Field");
}

// SCREEN, WINDOWPOSITION, BKCOLOR and SCREENCOMMENT, on the main submodel or
// on a submodel of the file.
int VRK_vrkReader::DisplayField(VRK_submodel& submodel) {
  int r = KeywordBlock("SCREEN", [this, &submodel] { return ScreenStatement(submodel.display); });
  if (r != -129) return r;
  int* w = submodel.window;
  r = KeywordBlock("WINDOWPOSITION",
                   [this, w] { return RectangleStatement(&w[0], &w[1], &w[2], &w[3]); });
  if (r != -129) return r;
  int value = 0;
  r = s_.ReadIntAssignment("BKCOLOR", value);
  if (r != -129) {
    if (r == 0) submodel.backgroundColor = value;
    return r;
  }
  return TextBoxStatement(submodel);
}

int VRK_vrkReader::HeaderStatement(VRK_header& header) {
  int r = s_.ReadAssignment("ID", kId);
  if (r != -129) {
    if (r) return r;
    r = header.SetId(s_.TokenText());
    return r ? s_.ReportError(r, "Invalid ID") : 0;
  }
  r = s_.ReadAssignment("NAME", kString);
  if (r != -129) return r ? r : s_.ReportError(header.SetName(s_.TokenText()), nullptr);
  r = s_.ReadAssignment("COMMENT", kString);
  if (r != -129) return r ? r : s_.ReportError(header.SetComment(s_.TokenText()), nullptr);
  return Unknown("Unknown Header Statement");
}

int VRK_vrkReader::ScreenStatement(VRK_screenInfo& screen) {
  VRK_screenInfo* si = &screen;
  int r = KeywordBlock("POSITION", [this, si] {
    return RectangleStatement(&si->centerX, &si->centerY, &si->width, &si->height);
  });
  if (r != -129) return r;
  const struct {
    const char* name;
    int* field;
  } styles[] = {{"COLOR", &screen.color},         {"SELCOLOR", &screen.selColor},
                {"FONT", &screen.font},           {"FONTCOLOR", &screen.fontColor},
                {"BORDERTHICKNESS", &screen.borderThickness},
                {"BORDERCOLOR", &screen.borderColor}};
  int value = 0;
  for (const auto& style : styles) {
    r = s_.ReadIntAssignment(style.name, value);
    if (r != -129) {
      if (r == 0) *style.field = value;
      return r;
    }
  }
  // Read for files of older writers; the values are not kept.
  r = s_.ReadBoolAssignment("SHOWINARCS", value);
  if (r != -129) return r;
  r = s_.ReadBoolAssignment("SHOWOUTARCS", value);
  if (r != -129) return r;
  return Unknown("Unknown Screen Information Statement");
}

int VRK_vrkReader::RectangleStatement(int* centerX, int* centerY, int* width, int* height) {
  const struct {
    const char* name;
    int* field;
  } fields[] = {{"CENTER_X", centerX}, {"CENTER_Y", centerY}, {"WIDTH", width}, {"HEIGHT", height}};
  int value = 0;
  for (const auto& field : fields) {
    int r = s_.ReadIntAssignment(field.name, value);
    if (r != -129) {
      if (r == 0) *field.field = value;
      return r;
    }
  }
  return Unknown("Unknown Rectangle Statement");
}

int VRK_vrkReader::PropertyStatement(VRK_userProperties& properties) {
  int r = s_.Expect(kId, nullptr);
  if (r) return r;
  std::string id = s_.TokenText();
  // A property may be named "node" (the writer writes any identifier): only
  // "node" not followed by "=" is a node statement, which a block before it
  // swallowed.
  if (s_.TokenEquals("node") == 1 && s_.TokenIs("=") != 1) {
    StrayNodeStatement();
    return -127;
  }
  r = properties.AddProperty(id.c_str(), nullptr);
  if (r) return r;
  int index = properties.FindProperty(id.c_str());
  r = s_.Expect(kPunct, "=");
  if (r) return r;
  r = s_.Expect(kString, nullptr);
  if (r) return r;
  return properties.SetValue(index, s_.TokenText());
}

int VRK_vrkReader::DocumentationStatement(VRK_documentation& documentation) {
  int r = s_.Expect(kString, nullptr);
  if (r) return r;
  int index = documentation.GetSize();
  r = documentation.Add(s_.TokenText(), nullptr);
  if (r) return r;
  r = s_.Expect(kPunct, "=");
  if (r) return r;
  r = s_.Expect(kString, nullptr);
  if (r) return r;
  return documentation.SetPath(index, s_.TokenText());
}

// SCREENCOMMENT = { (centre x, centre y, width, height), "text" }
int VRK_vrkReader::TextBoxStatement(VRK_submodel& submodel) {
  if (s_.MatchToken(kId, "SCREENCOMMENT") != 0) return -129;
  int r = s_.Expect(kPunct, "=");
  if (r) return r;
  r = s_.Expect(kPunct, "{");
  if (r) return r;
  VRK_intArray rectangle;
  r = s_.ReadIntList(rectangle);
  if (r) {
    // A damaged list of corners: named at its own line, and the statement
    // passed over to its closing brace, so that the statements after it
    // are read as they stand.
    s_.NoteDamage();
    Report(-127, "ERROR: The corners of a screen comment could not be read");
    s_.SkipPastCloseBrace();
    return -127;
  }
  r = s_.Expect(kPunct, ",");
  if (r) return r;
  r = s_.Expect(kString, nullptr);
  if (r) return r;
  if (rectangle.GetSize() > 4)
    Report(VRK_fileFormat::kWarningCode,
           "WARNING: A screen comment gives %d coordinates; its first four are its rectangle, the rest are passed over",
           rectangle.GetSize());
  if (rectangle.GetSize() < 4) {
    s_.ReportError(-2, "ERROR: Wrong Number Of Screen Coordinates");
    // The closing brace belongs to this statement: left unread, it would
    // make the recovery pass over the statements that follow.
    s_.Expect(kPunct, "}");
    return -2;
  }
  VRK_textBox box;
  box.text = s_.TokenText();
  box.centerX = rectangle[0];
  box.centerY = rectangle[1];
  box.width = rectangle[2];
  box.height = rectangle[3];
  submodel.textBoxes.push_back(box);
  return s_.Expect(kPunct, "}");
}

// ---- Submodels ---------------------------------------------------------------------

int VRK_vrkReader::SubmodelBlock() {
  int r = s_.MatchToken(kId, "submodel");
  if (r) return r;
  r = s_.MatchToken(kId, nullptr);
  if (r) return r;
  std::string id = s_.TokenText();
  // Created under the main submodel; its PARENT statement moves it.
  int handle = net_->GetSubmodelSet()->CreateSubmodel(VRK_submodelSet::kMain, id.c_str());
  if (handle < 0) return Report(handle, "ERROR: Couldn't Create Submodel (\"%s\")", id.c_str());
  r = s_.MatchToken(kPunct, "{");
  if (r) return r;
  return Loop([this, handle] {
    if (s_.PeekTokenInList(kSubmodelKeywords) == 1) return SubmodelField(handle);
    return Unknown("Unknown Submodel Statement");
  });
}

int VRK_vrkReader::SubmodelField(int handle) {
  VRK_submodel* submodel = net_->GetSubmodelSet()->GetSubmodel(handle);
  if (submodel == nullptr) return -2;
  std::string before = submodel->header.GetId() != nullptr ? submodel->header.GetId() : "";
  int r = KeywordBlock("HEADER", [this, submodel] { return HeaderStatement(submodel->header); });
  if (r != -129) {
    // The header's identifier rule is syntax only; an identifier another
    // submodel or a node has already is refused here.
    const char* id = submodel->header.GetId();
    if (id != nullptr && before != id && IdTakenByOther(handle, id)) {
      Report(-32, "ERROR: (\"%s\") : Duplicate Submodel ID", id);
      submodel->header.SetIdUnchecked(before.c_str());
    }
    return r;
  }
  r = DisplayField(*submodel);
  if (r != -129) return r;
  r = s_.ReadAssignment("PARENT", kId);
  if (r != -129) {
    if (r) return r;
    std::string parentId = s_.TokenText();
    VRK_submodelSet& set = *net_->GetSubmodelSet();
    int parent = set.FindSubmodel(parentId.c_str());
    r = parent < 0 ? parent : set.SetSubmodel(handle, parent);
    if (r) return Report(r, "ERROR: (\"%s\") : Unknown Submodel", parentId.c_str());
    return 0;
  }
  return Unknown("Unknown Submodel Field");
}
