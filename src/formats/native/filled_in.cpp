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

std::string VRK_renamedOutcomesWarning(const std::string& subject, const std::vector<std::string>& names,
                                       const VRK_idArray& ids) {
  // Two kinds of renaming, said apart: a name that is no identifier made
  // into one on its own ("1 bad" becomes x1_bad), and a name that clashes
  // with an earlier one, given another identifier.
  std::string invalid, clashed;
  for (size_t i = 0; i < names.size() && static_cast<int>(i) < ids.GetSize(); i++) {
    std::string own = names[i];
    VRK_makeValidId(own, 'x');
    const char* id = ids[static_cast<int>(i)];
    std::string& list = own == id ? invalid : clashed;
    if (own == id && own == names[i]) continue;
    list += std::string(list.empty() ? "" : ", ") + "'" + names[i] + "' becomes '" + id + "'";
  }
  std::string text;
  if (!invalid.empty()) text = " has state names that are no identifiers; " + invalid;
  if (!clashed.empty())
    text += std::string(invalid.empty() ? "" : "; and it") +
            " lists a state name twice (or names that become one identifier); " + clashed;
  return text.empty() ? text : "WARNING: " + subject + text;
}
