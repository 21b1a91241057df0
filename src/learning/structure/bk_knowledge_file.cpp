// The background-knowledge XML file: its reader (strict: unknown elements and
// attributes are errors) and its writer.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "foundation/number_text.h"
#include "foundation/safe_file_output.h"
#include "foundation/xml_error_handler.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_reader.h"
#include "foundation/xml_writer.h"
#include "foundation/xml_writer_output.h"
#include "learning/structure/bk_knowledge.h"

namespace {

constexpr int kMaxTiers = 1 << 16;

// The width of a tier that has none: the first is wider, as an editor shows it.
int DefaultTierWidth(size_t tier) { return tier == 0 ? 320 : 160; }

class Loader : public XmlReader, public XmlErrorHandler {
 public:
  Loader(VRK_bkKnowledge* target, std::string* errorText)
      : target_(target),
        errorText_(errorText),
        root_(this, "knowledge", XmlBinding::kModeStrict, &Loader::OnKnowledge),
        tier_(this, "tier", XmlBinding::kModeInherit, &Loader::OnTier),
        variable_(this, "variable", XmlBinding::kModeInherit, &Loader::OnVariable),
        force_(this, "force", XmlBinding::kModeInherit, &Loader::OnForce),
        forbid_(this, "forbid", XmlBinding::kModeInherit, &Loader::OnForbid),
        variableComment_(this, "comment", XmlBinding::kModeInherit, nullptr, &Loader::OnVariableComment),
        forceComment_(this, "comment", XmlBinding::kModeInherit, nullptr, &Loader::OnForceComment),
        forbidComment_(this, "comment", XmlBinding::kModeInherit, nullptr, &Loader::OnForbidComment) {
    root_.AddAttribute("version", true);
    root_.AddChild(&tier_, XmlBinding::kChildRequired | XmlBinding::kChildRepeats);
    root_.AddChild(&variable_, XmlBinding::kChildRequired | XmlBinding::kChildRepeats);
    root_.AddChild(&force_, XmlBinding::kChildRepeats);
    root_.AddChild(&forbid_, XmlBinding::kChildRepeats);
    tier_.AddAttribute("index", true);
    tier_.AddAttribute("width", true);
    variable_.AddAttribute("id", true);
    variable_.AddAttribute("tier", false);
    variable_.AddAttribute("position", true);
    variable_.AddChild(&variableComment_, 0);
    for (XmlBinding* arc : {static_cast<XmlBinding*>(&force_), static_cast<XmlBinding*>(&forbid_)}) {
      arc->AddAttribute("from", true);
      arc->AddAttribute("to", true);
    }
    force_.AddChild(&forceComment_, 0);
    forbid_.AddChild(&forbidComment_, 0);
  }

  bool Load(const std::string& path) { return Read(path.c_str(), &root_, this); }

  void OnError(const char* message, int line, int column) override {
    if (errorText_ != nullptr) *errorText_ = FormatError(message, line, column);
  }

 private:
  void Fail(const std::string& message) { ReportError(message.c_str()); }

  void OnKnowledge(IXmlReader& reader) {
    std::string version;
    reader.GetStringAttribute("version", &version);
    char* end = nullptr;
    double value = VRK_strtod(version.c_str(), &end);
    if (end == version.c_str() || value != 1.0) Fail("Invalid version attribute '" + version + "', expected '1.0'");
  }

  void OnTier(IXmlReader& reader) {
    int index = 0, width = 0;
    if (!reader.GetIntAttribute("index", &index, 0)) return;
    // The widths are kept for every index up to the largest: an index of
    // hundreds of millions in a file of a few bytes took gigabytes. No
    // knowledge has anywhere near kMaxTiers tiers.
    if (index < 0 || index >= kMaxTiers) return Fail("Invalid tier index");
    if (index >= static_cast<int>(target_->tierWidths.size())) target_->tierWidths.resize(index + 1, 0);
    if (!reader.GetIntAttribute("width", &width, 0)) return;
    if (width < 1) return Fail("Invalid tier width");
    target_->tierWidths[index] = width;
  }

  void OnVariable(IXmlReader& reader) {
    std::string id, position;
    reader.GetStringAttribute("id", &id);
    if (target_->FindVariable(id) >= 0) return Fail("Duplicated variable id: '" + id + "'");
    reader.GetStringAttribute("position", &position);
    int box[4];
    if (std::sscanf(position.c_str(), "%d %d %d %d", &box[0], &box[1], &box[2], &box[3]) < 4)
      return Fail("Invalid variable position specified for '" + id + "'");
    int tier = 0;
    if (!reader.GetIntAttribute("tier", &tier, 0)) return;
    if (tier < 0 || tier >= static_cast<int>(target_->tierWidths.size()))
      return Fail("Invalid tier index specified for '" + id + "'");
    int index = static_cast<int>(target_->variables.size());
    if (tier > 0) target_->tierAssignments.emplace_back(index, tier);
    target_->variables.push_back({id, "", {box[0], box[1], box[2], box[3]}});
  }

  void OnArc(IXmlReader& reader, VRK_bkKnowledge::PairList& list) {
    std::string from, to;
    reader.GetStringAttribute("from", &from);
    reader.GetStringAttribute("to", &to);
    int a = target_->FindVariable(from), b = target_->FindVariable(to);
    if (a < 0 || b < 0) return Fail("Invalid arc: '" + from + "' -> '" + to + "'");
    list.emplace_back(a, b);
  }
  void OnForce(IXmlReader& reader) { OnArc(reader, target_->forcedArcs); }
  void OnForbid(IXmlReader& reader) { OnArc(reader, target_->forbiddenArcs); }

  // Comments are written with the writer's backslash escapes (backslashes
  // doubled; older files also wrote line breaks and tabs so): they are read
  // with the escapes resolved, or every save and load doubled their
  // backslashes.
  static std::string Comment(IXmlReader& reader) {
    std::string text;
    reader.GetContent(&text);
    return text;
  }
  void OnVariableComment(IXmlReader& reader) {
    if (!target_->variables.empty()) target_->variables.back().comment = Comment(reader);
  }
  void OnArcComment(IXmlReader& reader, const VRK_bkKnowledge::PairList& list) {
    if (!list.empty()) target_->arcComments[list.back()] = Comment(reader);
  }
  void OnForceComment(IXmlReader& reader) { OnArcComment(reader, target_->forcedArcs); }
  void OnForbidComment(IXmlReader& reader) { OnArcComment(reader, target_->forbiddenArcs); }

  VRK_bkKnowledge* target_;
  std::string* errorText_;
  XmlHandler<Loader> root_, tier_, variable_, force_, forbid_;
  XmlHandler<Loader> variableComment_, forceComment_, forbidComment_;
};

// The text reaches the path only whole, through the engine's safe file
// output: a failure leaves an existing file as it was. False with the path
// and the system's reason in *error.
// 0, or the writers' code with the message ("WriteFile: " and the reason).
int WriteWholeFile(const std::string& path, const std::string& text, std::string* error) {
  VRK_safeFileOutput out;
  FILE* file = out.Open(path.c_str());
  if (file == nullptr) {
    *error = "WriteFile: " + VRK_cannotCreateText(out.Error());
    return kCannotCreateCode;
  }
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) out.NoteWriteError(errno != 0 ? errno : EIO);
  if (out.Commit()) return 0;
  *error = "WriteFile: " + VRK_leftAsItWasText(out.Error(), path.c_str());
  return kLeftAsItWasCode;
}

}  // namespace

int VRK_bkKnowledge::ReadFile(const std::string& path, std::string* errorText) {
  // Read into a fresh object: a failed read leaves this one as it was.
  VRK_bkKnowledge fresh;
  Loader loader(&fresh, errorText);
  if (!loader.Load(path)) return -103;
  *this = std::move(fresh);
  return 0;
}

void VRK_bkKnowledge::WriteArcList(IXmlWriter& writer, const char* element, const PairList& pairs) const {
  for (const auto& arc : pairs) {
    writer.AddAttribute("from", variables[arc.first].id.c_str());
    writer.AddAttribute("to", variables[arc.second].id.c_str());
    auto comment = arcComments.find(arc);
    if (comment == arcComments.end()) {
      writer.WriteElement(element, nullptr, false);
    } else {
      writer.OpenElement(element);
      writer.WriteElement("comment", comment->second.c_str(), true);
      writer.CloseElement(element);
    }
  }
}

int VRK_bkKnowledge::WriteFile(const std::string& path, std::string* errorText) {
  // Fill-ins: variables for the indices named, tier widths, box positions.
  if (variables.empty()) {
    int m = -1;
    for (const auto& p : forcedArcs) m = std::max({m, p.first, p.second});
    for (const auto& p : forbiddenArcs) m = std::max({m, p.first, p.second});
    for (const auto& p : tierAssignments) m = std::max(m, p.first);
    for (int i = 0; i <= m; i++) variables.push_back({"var" + std::to_string(i), "", {}});
  }
  // A file the reader refuses is no use: no variables at all ("variable" is
  // required), or an index past the variables (the arc lists of a knowledge
  // matched to a data set hold columns).
  auto refuse = [&](const std::string& message) {
    if (errorText != nullptr) *errorText = message;
    return -2;
  };
  if (variables.empty()) return refuse("WriteFile: the knowledge has no variables");
  int n = static_cast<int>(variables.size());
  auto bad = [n](int index) { return index < 0 || index >= n; };
  for (const PairList* list : {&forcedArcs, &forbiddenArcs})
    for (const auto& p : *list)
      if (bad(p.first) || bad(p.second))
        return refuse("WriteFile: arc " + std::to_string(p.first) + " -> " + std::to_string(p.second) +
                      " names no variable of the knowledge");
  for (const auto& p : tierAssignments)
    if (bad(p.first) || p.second < 0)
      return refuse("WriteFile: tier pair of variable " + std::to_string(p.first) + " names no variable or tier");
  int maxTier = 0;
  for (const auto& p : tierAssignments) maxTier = std::max(maxTier, p.second);
  if (static_cast<int>(tierWidths.size()) < maxTier + 1)
    while (static_cast<int>(tierWidths.size()) < maxTier + 2) tierWidths.push_back(DefaultTierWidth(tierWidths.size()));
  // A width below 1 (a tier the file read skipped, or one set by hand) would
  // make the file unreadable: it counts as missing.
  for (size_t i = 0; i < tierWidths.size(); i++)
    if (tierWidths[i] < 1) tierWidths[i] = DefaultTierWidth(i);
  for (int i = 0; i < n; i++) {
    if (variables[i].position.size() == 4) continue;
    int tier = GetTier(i), b = 0;
    for (int k = 0; k < n; k++)
      if (k != i && variables[k].position.size() == 4 && GetTier(k) == tier) b = std::max(b, variables[k].position[3]);
    variables[i].position = {10, b + 10, 82, b + 46};
  }

  std::string text;
  XmlWriterStringOutput output(&text);
  bool failed;
  {
    XmlWriter writer;
    writer.SetOutput(&output);
    writer.WriteDeclaration(true);
    writer.AddAttribute("version", "1.0");
    writer.OpenElement("knowledge");
    for (size_t i = 0; i < tierWidths.size(); i++) {
      writer.AddIntAttribute("index", static_cast<int>(i));
      writer.AddIntAttribute("width", tierWidths[i]);
      writer.WriteElement("tier", nullptr, false);
    }
    for (int i = 0; i < n; i++) {
      const VRK_bkVariable& var = variables[i];
      writer.SetSubject("Variable '" + var.id + "'");
      writer.AddAttribute("id", var.id.c_str());
      for (const auto& p : tierAssignments)
        if (p.first == i) {
          writer.AddIntAttribute("tier", p.second);
          break;
        }
      char position[64];
      const std::vector<int>& box = var.position;
      std::snprintf(position, sizeof position, "%d %d %d %d", box[0], box[1], box[2], box[3]);
      writer.AddAttribute("position", position);
      if (var.comment.empty()) {
        writer.WriteElement("variable", nullptr, false);
      } else {
        writer.OpenElement("variable");
        writer.WriteElement("comment", var.comment.c_str(), true);
        writer.CloseElement("variable");
      }
    }
    writer.SetSubject("An arc");
    WriteArcList(writer, "force", forcedArcs);
    WriteArcList(writer, "forbid", forbiddenArcs);
    writer.CloseElement("knowledge");
    failed = writer.HasWriteError() || output.HasFailed();
    // A text no XML document can hold (a control character in a column
    // name) would make the file unreadable: nothing is written.
    if (!writer.UnwritableText().empty()) return refuse("WriteFile: " + writer.UnwritableText());
  }
  // The reason names the path and what the system said.
  std::string reason;
  int status = failed ? kCannotCreateCode : WriteWholeFile(path, text, &reason);
  if (failed) reason = "WriteFile: can't write " + path + ": the knowledge could not be turned into XML";
  if (status != 0 && errorText != nullptr) *errorText = reason;
  return status;
}
