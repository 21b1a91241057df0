#include "formats/other/xmlbif_speaker.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "definitions/node_def.h"
#include "formats/native/declared_table.h"
#include "formats/native/filled_in.h"
#include "formats/native/written_outcome_ids.h"
#include "formats/native/single_outcomes.h"
#include "formats/other/other_format_output.h"
#include "formats/other/written_as_read.h"
#include "foundation/id_array.h"
#include "foundation/identifiers.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/safe_file_output.h"
#include "foundation/system_calls.h"
#include "foundation/xml_error_handler.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_input_stream.h"
#include "foundation/xml_reader.h"
#include "foundation/xml_writer.h"
#include "foundation/xml_writer_output.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"

namespace {

const int kCpt = 18;
const int kDecision = 17;
const int kUtility = 8;
const int kTruthTable = 20;

// The form in which the writer keeps the name of a variable or network that
// differs from its identifier, which stands in NAME: a PROPERTY whose text
// begins exactly so; the rest of the text is the name, as it was.
const char kNameProperty[] = "name = ";
// The network's comment, in the form every XMLBIF writer uses.
const char kCommentProperty[] = "detailed = ";

// Whether the text begins exactly with the prefix; the rest, as it was, in
// value. Texts written so keep leading blanks and line breaks, which the
// key-and-value reading below drops.
template <size_t N>
bool HasPrefix(const std::string& text, const char (&prefix)[N], std::string& value) {
  if (text.compare(0, N - 1, prefix) != 0) return false;
  value = text.substr(N - 1);
  return true;
}

// The key and value of a PROPERTY text "key = value": the key is the text
// before the first "=" cut at its first blank, the value the text after it
// without leading blanks. False when there is no "=".
bool SplitProperty(const std::string& text, std::string& key, std::string& value) {
  size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  key = text.substr(0, eq);
  size_t start = key.find_first_not_of(" \t\r\n");
  key = start == std::string::npos ? "" : key.substr(start);
  size_t blank = key.find_first_of(" \t\r\n");
  if (blank != std::string::npos) key.resize(blank);
  size_t v = text.find_first_not_of(" \t\r\n", eq + 1);
  value = v == std::string::npos ? "" : text.substr(v);
  return true;
}

// Reads one XMLBIF document into a network. A variable's node is created
// when the variable ends, from everything its children gave, so that the
// order of NAME, OUTCOME and PROPERTY inside a VARIABLE does not matter.
class XmlBifLoader : public XmlReader, public XmlErrorHandler {
 public:
  explicit XmlBifLoader(VRK_fileFormat& speaker)
      : network_(speaker.GetNetwork()),
        speaker_(speaker),
        bif_(this, "BIF", 0, &XmlBifLoader::BifStart, &XmlBifLoader::BifEnd),
        net_(this, "NETWORK", XmlBinding::kModeInherit),
        netName_(this, "NAME", XmlBinding::kModeInherit, nullptr, &XmlBifLoader::NetNameEnd),
        netProperty_(this, "PROPERTY", XmlBinding::kModeInherit, nullptr,
                     &XmlBifLoader::NetPropertyEnd),
        variable_(this, "VARIABLE", XmlBinding::kModeInherit, &XmlBifLoader::VariableStart,
                  &XmlBifLoader::VariableEnd),
        varName_(this, "NAME", XmlBinding::kModeInherit, nullptr, &XmlBifLoader::VarNameEnd),
        outcome_(this, "OUTCOME", XmlBinding::kModeInherit, nullptr, &XmlBifLoader::OutcomeEnd),
        varProperty_(this, "PROPERTY", XmlBinding::kModeInherit, nullptr,
                     &XmlBifLoader::VarPropertyEnd),
        definition_(this, "DEFINITION", XmlBinding::kModeInherit, &XmlBifLoader::DefinitionStart,
                    &XmlBifLoader::DefinitionEnd),
        probability_(this, "PROBABILITY", XmlBinding::kModeInherit, &XmlBifLoader::DefinitionStart,
                     &XmlBifLoader::DefinitionEnd),
        for_(this, "FOR", XmlBinding::kModeInherit, nullptr, &XmlBifLoader::ForEnd),
        given_(this, "GIVEN", XmlBinding::kModeInherit, nullptr, &XmlBifLoader::GivenEnd),
        table_(this, "TABLE", XmlBinding::kModeInherit, &XmlBifLoader::TableStart, nullptr,
               &XmlBifLoader::TableToken) {
    bif_.AddAttribute("VERSION", false);
    bif_.AddAttribute("xmlns", false);
    bif_.AddAttribute("xmlns:xsi", false);
    bif_.AddAttribute("xsi:schemaLocation", false);
    bif_.AddChild(&net_, XmlBinding::kChildRequired);
    // Most files in use carry no network NAME, so it is optional.
    net_.AddChild(&netName_, 0);
    net_.AddChild(&netProperty_, XmlBinding::kChildRepeats);
    net_.AddChild(&variable_, XmlBinding::kChildRepeats);
    net_.AddChild(&definition_, XmlBinding::kChildRepeats);
    // Files of the format's first versions call a definition PROBABILITY.
    net_.AddChild(&probability_, XmlBinding::kChildRepeats);
    // The format's DTD makes a variable "nature" where TYPE is left out.
    variable_.AddAttribute("TYPE", false);
    variable_.AddChild(&varName_, XmlBinding::kChildRequired);
    variable_.AddChild(&outcome_, XmlBinding::kChildRepeats);
    variable_.AddChild(&varProperty_, XmlBinding::kChildRepeats);
    // FOR, GIVEN and TABLE may come in any order: the definition is made
    // when it ends. A decision's DEFINITION lists its information parents
    // and no TABLE.
    for (XmlBinding* definition : {static_cast<XmlBinding*>(&definition_), static_cast<XmlBinding*>(&probability_)}) {
      definition->AddChild(&for_, XmlBinding::kChildRequired);
      definition->AddChild(&given_, XmlBinding::kChildRepeats);
      definition->AddChild(&table_, 0);
    }
  }

  // The file is parsed as it is read, so that an input without end (a
  // device, a pipe) is refused at its first byte that is no XML, as the
  // native XML reader refuses it, instead of being gathered into memory.
  bool Load(const char* path) {
    SetContext(path, network_->GetLogger());
    fileBytes_ = VRK_fileBytes(path);
    FILE* file = VRK_fopen(path, "rb");
    if (file == nullptr) {
      std::string message = std::string("Can't open file ") + path + ": " + VRK_openErrorText(errno);
      OnError(message.c_str(), 0, 0);
      return false;
    }
    // Some writers put blanks or line breaks before the XML declaration,
    // which XML forbids; they carry no meaning and are passed over.
    int c;
    while ((c = std::getc(file)) == ' ' || c == '\t' || c == '\r' || c == '\n') {
    }
    if (c != EOF) std::ungetc(c, file);
    XmlInputFileStream input(file);
    bool ok = Parse(&input, &bif_, this);
    bool readError = input.HasError() || std::ferror(file) != 0;
    std::fclose(file);
    if (ok && readError) {
      std::string message = std::string("Can't read file ") + path;
      OnError(message.c_str(), 0, 0);
      return false;
    }
    if (!ok || IsAborted()) return false;
    ReportUnknownContent();
    SetNetworkId();
    if (hasNetworkName_) network_->Header().SetName(networkName_.c_str());
    return true;
  }

  // The elements that make the network (its variables, their outcomes and
  // tables) standing where they mean nothing would be passed over, and that
  // part of the network lost with them: lines swapped, or an element closed
  // early ("</NETWORK>" before the variables). Other elements are passed
  // over with a warning, as the format allows.
  void OnUnknownElement(const char* element, const char* parent, int line, int column) override {
    static const char* const kShaping[] = {"NETWORK", "VARIABLE", "NAME",  "OUTCOME", "DEFINITION",
                                           "PROBABILITY", "FOR", "GIVEN", "TABLE"};
    for (const char* shaping : kShaping)
      if (std::strcmp(element, shaping) == 0)
        return Fatal(std::string("Element '") + element + "' stands inside '" + parent +
                     "', where it is lost; the file is damaged");
    XmlErrorHandler::OnUnknownElement(element, parent, line, column);
  }

 private:
  void Fatal(const std::string& message) { ReportError(message.c_str()); }
  std::string Text() const { return GetTextBuffer(); }
  const char* NameOf(int handle) const {
    const VRK_node* node = network_->GetNode(handle);
    if (node == nullptr) return "";
    return node->Header().GetName() != nullptr ? node->Header().GetName() : node->GetId();
  }

  void BifStart(IXmlReader& reader) {
    std::string version;
    reader.GetStringAttribute("VERSION", &version);
    if (version != "0.3")
      network_->GetLogger()->ErrorF(kWarningCode, "VERSION expected to be '0.3', got '%s' instead.",
                                    version.c_str());
  }

  void BifEnd(IXmlReader&) {
    // A variable without its table would read as a uniform one: the
    // DEFINITION was lost (or never written), and the network with it.
    for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h))
      if (network_->GetNode(h)->GetType() != kDecision && defined_.count(h) == 0)
        return Fatal(std::string("Variable '") + NameOf(h) + "' has no DEFINITION with a TABLE");
    if (VRK_allAtOnePlace(*network_)) network_->AutoLayout(nullptr);
  }

  // The network's identifier, made from its name, is set when every node is
  // there: a node named like the network (asia in the network asia) keeps
  // its identifier, and the network takes another.
  void NetNameEnd(IXmlReader&) {
    std::string text = Text();
    if (text.empty()) return;
    network_->Header().SetName(text.c_str());
    networkId_ = text;
    VRK_repairIdString(networkId_);
  }

  void SetNetworkId() {
    if (networkId_.empty()) return;
    // A refused identifier leaves the network the one it has.
    network_->Header().SetId(VRK_networkIdBesideNodes(networkId_, [this](const std::string& text) {
      return network_->FindNode(text.c_str()) >= 0;
    }).c_str());
  }

  void NetPropertyEnd(IXmlReader&) {
    if (HasPrefix(Text(), kNameProperty, networkName_)) {
      hasNetworkName_ = true;
      return;
    }
    std::string key, value;
    if (HasPrefix(Text(), kCommentProperty, value)) {
      if (!value.empty()) network_->Header().SetComment(value.c_str());
      return;
    }
    if (!SplitProperty(Text(), key, value) || value.empty()) return;
    if (key == "detailed") {
      network_->Header().SetComment(value.c_str());
    } else {
      std::string message = "Skipping network property: " + Text();
      network_->GetLogger()->Error(kWarningCode, message.c_str());
    }
  }

  void VariableStart(IXmlReader& reader) {
    std::string type;
    if (!reader.GetStringAttribute("TYPE", &type)) type = "nature";
    if (type == "nature") {
      varType_ = kCpt;
    } else if (type == "decision") {
      varType_ = kDecision;
    } else if (type == "utility") {
      varType_ = kUtility;
    } else {
      Fatal("Variable type is '" + type +
            "', but only 'nature', 'decision' and 'utility' are supported");
      return;
    }
    varName_Text_.clear();
    outcomeNames_.clear();
    int column = 0;
    GetPosition(&variableLine_, &column);
    hasPosition_ = false;
    positionFault_.clear();
    hasVarName_ = false;
  }

  void VarNameEnd(IXmlReader&) { varName_Text_ = Text(); }

  // Outcome names such as "0" and "1" are common; they become distinct
  // identifiers ("x0", "x1") when the variable ends.
  void OutcomeEnd(IXmlReader&) {
    if (Text().empty()) return Fatal("Empty outcome name is not allowed");
    outcomeNames_.push_back(Text());
  }

  void VarPropertyEnd(IXmlReader&) {
    if (HasPrefix(Text(), kNameProperty, keptVarName_)) {
      hasVarName_ = true;
      return;
    }
    std::string key, value;
    if (!SplitProperty(Text(), key, value) || key != "position") return;
    // A position that is not two numbers an int holds says nothing of where
    // the node stands, whichever numbers were meant: it is passed over, with
    // a warning when the variable ends (its name may come after it).
    hasPosition_ = false;
    positionFault_.clear();
    int line = 0, column = 0;
    GetPosition(&line, &column);
    positionLine_ = line;
    std::string why;
    if (!ReadPosition(value, posX_, posY_, why)) {
      positionFault_ = "its position '" + value + "' " + why;
      return;
    }
    hasPosition_ = true;
  }

  // "(x, y)" (the comma optional) into x and y, each truncated toward zero;
  // false, with why, for any other text or a number beyond the int range.
  static bool ReadPosition(const std::string& value, int& x, int& y, std::string& why) {
    const char* p = value.c_str();
    auto blanks = [&p] {
      while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') p++;
    };
    double xy[2];
    bool form = *p == '(';
    if (form) p++;
    for (int i = 0; form && i < 2; i++) {
      blanks();
      if (i == 1 && *p == ',') {
        p++;
        blanks();
      }
      char* end = nullptr;
      xy[i] = VRK_strtod(p, &end);
      form = end != p;
      p = end;
    }
    if (form) {
      blanks();
      form = *p == ')';
      if (form) p++;
      blanks();
      form = form && *p == '\0';
    }
    if (!form) {
      why = "is not two numbers in parentheses, (x, y)";
      return false;
    }
    for (int i = 0; i < 2; i++) {
      const double whole = std::trunc(xy[i]);
      if (!(whole >= static_cast<double>(INT_MIN) && whole <= static_cast<double>(INT_MAX))) {
        char number[VRK_SHORTEST_TEXT_SIZE];
        VRK_formatShortest(number, xy[i]);
        why = std::string("holds ") + number + ", which is no number of the int range " + std::to_string(INT_MIN) +
              " to " + std::to_string(INT_MAX);
        return false;
      }
    }
    x = static_cast<int>(std::trunc(xy[0]));
    y = static_cast<int>(std::trunc(xy[1]));
    return true;
  }

  void VariableEnd(IXmlReader&) {
    const std::string& name = varName_Text_;
    if (name.empty()) return Fatal("Empty variable name is not allowed");
    if (names_.count(name) != 0) return Fatal("Duplicate variable name: '" + name + "'");
    std::string id;
    if (name[0] >= '0' && name[0] <= '9') {
      long number = std::strtol(name.c_str(), nullptr, 10);
      if (number < 0 || number > 1000000000) number = 0;
      network_->GenerateNodeId(id, static_cast<int>(number));
    } else {
      id = name;
      VRK_repairIdString(id);
      if (network_->FindNode(id.c_str()) >= 0 || network_->IdExists(id.c_str(), -1))
        network_->GenerateNodeId(id, network_->GetNumberOfNodes());
    }
    int handle = network_->AddNode(varType_, id.c_str());
    if (handle < 0)
      return Fatal("Can't add node '" + id + "', error code: " + std::to_string(handle));
    VRK_node* node = network_->GetNode(handle);
    // NAME is the identifier the file refers to the variable by; the name,
    // when the writer kept one that differs, came in a PROPERTY.
    node->Header().SetName(hasVarName_ ? keptVarName_.c_str() : name.c_str());
    names_[name] = handle;
    if (hasPosition_) {
      node->Header().GetScreenInfo().centerX = posX_;
      node->Header().GetScreenInfo().centerY = posY_;
    }
    if (!positionFault_.empty())
      network_->GetLogger()->ErrorF(kWarningCode, "(line %d) : WARNING: Variable '%s' : %s; passed over",
                                    positionLine_, name.c_str(), positionFault_.c_str());
    // A utility variable declares a dummy outcome; utility nodes have none.
    // More than one are outcomes the node cannot keep, which is said.
    if (varType_ == kUtility) {
      if (outcomeNames_.size() > 1)
        network_->GetLogger()->ErrorF(kWarningCode,
                                      "(line %d) : WARNING: 'OUTCOME' : Variable '%s' is a utility node, which has no "
                                      "outcomes; its %d outcomes are not kept",
                                      variableLine_, name.c_str(), static_cast<int>(outcomeNames_.size()));
      return;
    }
    VRK_idArray outcomes;
    VRK_makeIdArray(outcomeNames_, outcomes);
    const std::string renamed = VRK_renamedOutcomesWarning("Node '" + name + "'", outcomeNames_, outcomes);
    if (!renamed.empty()) {
      int line = 0, column = 0;
      GetPosition(&line, &column);
      // Logged as it stands, after its line: no format to scan, no copy
      // through a buffer of the longest message.
      const std::string prefix = "(line " + std::to_string(line) + ") : ";
      network_->GetLogger()->Error(kWarningCode, renamed.c_str(), prefix.c_str());
    }
    if (varType_ == kDecision && outcomes.GetSize() == 1)
      return Fatal("Decision '" + name + "' has a single option, which is not supported");
    single_.Pad(speaker_, *node, outcomes);
    int status = node->GetDefinition()->SetNumberOfOutcomes(outcomes);
    if (status != 0)
      Fatal("Can't set outcomes for node '" + name + "', error code: " + std::to_string(status));
  }

  void DefinitionStart(IXmlReader&) {
    forName_.clear();
    hasFor_ = false;
    values_.clear();
    hasTable_ = false;
    givens_.clear();
    int column = 0;
    GetPosition(&definitionLine_, &column);
  }

  void ForEnd(IXmlReader&) {
    forName_ = Text();
    hasFor_ = true;
  }

  // The parents wait for the end of the definition, which may give its FOR
  // after them.
  void GivenEnd(IXmlReader&) { givens_.push_back(Text()); }

  void AddGivenArcs(int handle) {
    std::vector<int> parents;
    for (const std::string& given : givens_) {
      auto it = names_.find(given);
      if (it == names_.end()) return Fatal("Can't find parent node '" + given + "'");
      parents.push_back(it->second);
    }
    // The table the parents make is held against the file before any arc
    // builds it.
    const std::string oversized = VRK_oversizedTableText(*network_, handle, parents, fileBytes_);
    if (!oversized.empty()) return Fatal(oversized);
    for (size_t i = 0; i < parents.size(); i++) {
      // Files list a decision's information parents again in a second
      // DEFINITION; an arc already there is no contradiction.
      VRK_node* node = network_->GetNode(handle);
      if (node->GetType() == kDecision && node->Parents().FindPosition(parents[i]) >= 0) continue;
      int status = network_->AddArc(parents[i], handle, 0);
      if (status != 0)
        return Fatal("Can't add arc from '" + givens_[i] + "' to '" + NameOf(handle) +
                     "', error code: " + std::to_string(status));
    }
  }

  void TableStart(IXmlReader&) {
    hasTable_ = true;
    values_.clear();
  }

  void TableToken(IXmlReader&) {
    const std::string& token = GetTextBuffer();
    char* end = nullptr;
    double v = VRK_strtod(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0')
      return Fatal("Invalid definition table element: '" + token + "'");
    values_.push_back(v);
  }

  void Warn(int line, const std::string& text) {
    const std::string prefix = "(line " + std::to_string(line) + ") : ";
    network_->GetLogger()->Error(kWarningCode, text.c_str(), prefix.c_str());
  }

  void DefinitionEnd(IXmlReader&) {
    if (!hasFor_) return Fatal("DEFINITION without FOR");
    auto it = names_.find(forName_);
    if (it == names_.end()) return Fatal("Can't find node '" + forName_ + "'");
    const int handle = it->second;
    VRK_node* node = network_->GetNode(handle);
    const bool decision = node->GetType() == kDecision;
    // A second definition of a variable gives its table twice: which one
    // holds cannot be told. A decision's lists its information parents
    // again, which is no contradiction.
    const auto earlier = definitionLines_.emplace(handle, definitionLine_);
    if (!earlier.second && !decision)
      return Fatal("Variable '" + forName_ + "' has a second DEFINITION (the first at line " +
                   std::to_string(earlier.first->second) + "); which one holds cannot be told");
    AddGivenArcs(handle);
    if (IsAborted()) return;
    // A decision holds no table. Numbers all alike (ones, as tools write
    // them) say nothing; others are a policy the engine does not keep.
    if (decision) {
      for (size_t i = 1; i < values_.size(); i++) {
        if (values_[i] == values_[0]) continue;
        Warn(definitionLine_, "WARNING: 'TABLE' : Variable '" + forName_ +
                                  "' is a decision, which holds no table; its numbers are not kept");
        break;
      }
      return;
    }
    if (!hasTable_)
      return Fatal(std::string("DEFINITION of node '") + NameOf(handle) + "' has no TABLE");
    int status = single_.SetTable(*node, values_);
    if (status != 0) {
      // The code alone does not say which numbers are wrong.
      long long needed = single_.FileTableSize(*node);
      std::string why = needed != static_cast<long long>(values_.size())
                            ? " (it needs " + std::to_string(needed) + " numbers, the table holds " +
                                  std::to_string(values_.size()) + ")"
                            : "";
      return Fatal(std::string("Can't set definition for node '") + NameOf(handle) +
                   "', error code: " + std::to_string(status) + why);
    }
    defined_.insert(handle);
  }

  VRK_network* network_;
  VRK_fileFormat& speaker_;
  // Variables with one outcome, which get a second one.
  VRK_singleOutcomes single_;
  XmlHandler<XmlBifLoader> bif_, net_, netName_, netProperty_, variable_, varName_, outcome_,
      varProperty_, definition_, probability_, for_, given_, table_;

  int varType_ = kCpt;
  std::string networkId_;
  // The names kept in "name = ..." properties.
  std::string networkName_, keptVarName_;
  bool hasNetworkName_ = false, hasVarName_ = false;
  std::string varName_Text_;
  int variableLine_ = 0;
  std::vector<std::string> outcomeNames_;
  bool hasPosition_ = false;
  int posX_ = 0;
  int posY_ = 0;
  // Why the variable's position was passed over (empty when it was not),
  // and the line of the position.
  std::string positionFault_;
  int positionLine_ = 0;
  // The definition being read: its FOR, the parents it names, where it
  // began; and where each variable's definition began.
  std::string forName_;
  bool hasFor_ = false;
  std::vector<std::string> givens_;
  int definitionLine_ = 0;
  std::unordered_map<int, int> definitionLines_;
  long long fileBytes_ = -1;
  bool hasTable_ = false;
  std::vector<double> values_;
  std::unordered_map<std::string, int> names_;
  // Nodes whose TABLE was read.
  std::unordered_set<int> defined_;
};

// The XMLBIF type word of a definition type, null when the format cannot
// hold it. Truth tables are written as the probability tables they are.
const char* TypeWord(int type) {
  switch (type) {
    case kCpt:
    case kTruthTable: return "nature";
    case kDecision: return "decision";
    case kUtility: return "utility";
  }
  return nullptr;
}

// NAME holds the identifier, by which FOR and GIVEN refer to the variable
// and from which the reader makes the identifier again; a name that differs
// goes in a PROPERTY of the form the reader restores it from.
void WriteNames(XmlWriter& out, const VRK_header& header, const char* id) {
  out.WriteElement("NAME", id, false);
  const char* name = header.GetName();
  if (name != nullptr && std::strcmp(name, id) != 0)
    out.WriteElement("PROPERTY", (std::string(kNameProperty) + name).c_str(), false);
}

void WriteNetwork(XmlWriter& out, VRK_network& network) {
  out.WriteDeclaration(true);
  out.SetSubject("The network");
  out.AddAttribute("VERSION", "0.3");
  out.OpenElement("BIF");
  out.OpenElement("NETWORK");
  // The identifier the reader gives the network beside its nodes.
  const std::string netId = VRK_networkIdBesideNodes(
      network.Header().GetId() != nullptr ? network.Header().GetId() : "",
      [&network](const std::string& text) { return network.FindNode(text.c_str()) >= 0; });
  WriteNames(out, network.Header(), netId.c_str());
  const char* comment = network.Header().GetComment();
  if (comment != nullptr && comment[0] != '\0')
    out.WriteElement("PROPERTY", (std::string(kCommentProperty) + comment).c_str(), false);
  // Nodes that all stand at one place are written laid out, as the reader
  // would lay them out.
  const std::vector<std::pair<int, int>> centres = VRK_writtenCentres(network);
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    VRK_node* node = network.GetNode(h);
    out.SetSubject(std::string("Node '") + node->GetId() + "'");
    out.AddAttribute("TYPE", TypeWord(node->GetType()));
    out.OpenElement("VARIABLE");
    WriteNames(out, node->Header(), node->GetId());
    if (node->GetType() == kUtility) {
      out.WriteElement("OUTCOME", "utility", false);
    } else {
      VRK_idArray named;
      const VRK_idArray* ids = VRK_writtenOutcomeIds(*node->GetDefinition(), named);
      for (int i = 0; ids != nullptr && i < ids->GetSize(); i++)
        out.WriteElement("OUTCOME", (*ids)[i], false);
    }
    const std::pair<int, int>& centre = centres[static_cast<size_t>(h)];
    std::string position = "position = (" + std::to_string(centre.first) + ", " + std::to_string(centre.second) + ")";
    out.WriteElement("PROPERTY", position.c_str(), false);
    out.CloseElement("VARIABLE");
  }
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    VRK_node* node = network.GetNode(h);
    out.SetSubject(std::string("Node '") + node->GetId() + "'");
    out.OpenElement("DEFINITION");
    out.WriteElement("FOR", node->GetId(), false);
    const VRK_intArray& parents = node->Parents();
    for (int i = 0; i < parents.GetSize(); i++)
      out.WriteElement("GIVEN", network.GetNode(parents[i])->GetId(), false);
    if (node->GetType() != kDecision) {
      // Every number with the digits it takes to read back the same double,
      // written in pieces however large the table.
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      out.WriteDoubleArray("TABLE", table != nullptr ? table->GetItems().Items() : nullptr,
                           table != nullptr ? table->GetSize() : 0, nullptr, 0);
    }
    out.CloseElement("DEFINITION");
  }
  out.CloseElement("NETWORK");
  out.CloseElement("BIF");
}

}  // namespace

int VRK_xmlbifSpeaker::ReadFile(const char* fileName) {
  XmlBifLoader loader(*this);
  return loader.Load(fileName != nullptr ? fileName : "") ? 0 : -103;
}

int VRK_xmlbifSpeaker::WriteFile(const char* fileName) {
  VRK_network& network = *GetNetwork();
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    if (TypeWord(network.GetNode(h)->GetType()) == nullptr)
      return VRK_refuseNodeKind(network, h, -51, "XMLBIF",
                                "chance nodes of a probability table, deterministic, decision and utility nodes "
                                "only (noisy-MAX, noisy-adder, DeMorgan, CAST, multi-attribute utility and equation "
                                "nodes cannot be written)");
    int r = VRK_checkHeldContent(network, h, "XMLBIF", -51);
    if (r == 0) r = VRK_checkFiniteTable(network, h, -51);
    if (r == 0) r = VRK_checkWrittenCentre(network, h, "XMLBIF", -2);
    if (r) return r;
  }
  if (fileName == nullptr) return -103;
  XmlWriterFileOutput file;
  if (!file.Open(fileName)) return VRK_logCannotCreate(*network.GetLogger(), file.Error());
  XmlWriter writer;
  writer.SetOutput(&file);
  WriteNetwork(writer, network);
  // A text no XML document can hold would come back as another text.
  if (!writer.UnwritableText().empty()) {
    file.Abort();
    return network.GetLogger()->ErrorF(-2, "%s; the file was left as it was", writer.UnwritableText().c_str());
  }
  if (writer.HasWriteError() || !file.Close()) {
    file.Abort();
    return VRK_logLeftAsItWas(*network.GetLogger(), file.Error(), fileName);
  }
  return 0;
}
