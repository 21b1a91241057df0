#include "formats/native/filled_in.h"

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/identifiers.h"

std::string VRK_defaultStatesWarning(const std::string& subject, const VRK_nodeDef& definition) {
  std::string text = "WARNING: " + subject + " has no states; it keeps the states it was made with (";
  const VRK_idArray* ids = definition.GetOutcomeIds();
  for (int i = 0; ids != nullptr && i < ids->GetSize(); i++) text += std::string(i > 0 ? ", " : "") + (*ids)[i];
  return text + ")";
}

std::string VRK_defaultTableWarning(const std::string& subject, const char* what, bool utility) {
  return "WARNING: " + subject + " has no " + what + "; its table is " +
         (utility ? "all 1" : "uniform");
}

std::string VRK_defaultSettingsWarning(const std::string& subject, const std::vector<std::string>& statements) {
  std::string text = "WARNING: " + subject + " has no ";
  for (size_t i = 0; i < statements.size(); i++)
    text += (i == 0 ? "" : i + 1 == statements.size() ? " and no " : ", no ") + statements[i];
  return text + "; it keeps what a new node of its kind has there";
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether VRK_makeValidId makes the name into id: for a name of ASCII
// characters (no NUL) judged character by character, as that function
// builds it (an 'x' before a first character that cannot begin an
// identifier, a '_' for every character that cannot continue one), without
// building the text; any other name is built in scratch and compared.
bool MadeInto(const std::string& name, const char* id, std::string& scratch) {
  bool ascii = !name.empty();
  for (char c : name) ascii = ascii && static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) {
    scratch = name;
    VRK_makeValidId(scratch, 'x');
    return scratch == id;
  }
  size_t k = 0;
  if (!IsAsciiLetter(name[0]) && id[k++] != 'x') return false;
  for (char c : name) {
    const bool later = IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
    if (id[k++] != (later ? c : '_')) return false;
  }
  return id[k] == '\0';
}

}  // namespace

std::string VRK_renamedOutcomesWarning(const std::string& subject, const std::vector<std::string>& names,
                                       const VRK_idArray& ids) {
  // Two kinds of renaming, said apart: a name that is no identifier made
  // into one on its own ("1 bad" becomes x1_bad), and a name that clashes
  // with an earlier one, given another identifier. A name kept as it is
  // costs a comparison and nothing more: a file of many nodes reads its
  // states here, and most of them are identifiers already.
  std::string invalid, clashed, own;
  for (size_t i = 0; i < names.size() && static_cast<int>(i) < ids.GetSize(); i++) {
    const char* id = ids[static_cast<int>(i)];
    if (id != nullptr && names[i] == id) continue;
    std::string& list = id != nullptr && MadeInto(names[i], id, own) ? invalid : clashed;
    // Room for this entry and a few like it, taken once.
    const size_t entry = 2 * names[i].size() + 20;
    if (list.capacity() < list.size() + entry) list.reserve(list.size() + 4 * entry);
    if (!list.empty()) list += ", ";
    list += '\'';
    list += names[i];
    list += "' becomes '";
    list += id != nullptr ? id : "";
    list += '\'';
  }
  if (invalid.empty() && clashed.empty()) return std::string();
  std::string text;
  text.reserve(subject.size() + invalid.size() + clashed.size() + 120);
  text.append("WARNING: ").append(subject);
  if (!invalid.empty()) text.append(" has state names that are no identifiers; ").append(invalid);
  if (!clashed.empty())
    text.append(invalid.empty() ? "" : "; and it")
        .append(" lists a state name twice (or names that become one identifier); ")
        .append(clashed);
  return text;
}
