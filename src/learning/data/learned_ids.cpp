#include "learning/data/learned_ids.h"

#include <unordered_set>

#include "foundation/identifiers.h"
#include "learning/data/dataset.h"

std::vector<std::string> VRK_learnedIds(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  // The valid texts are reserved first: a repaired text never takes the
  // identifier of a text that needs no repair, whatever their order.
  std::unordered_set<std::string> valid, taken;
  for (const std::string& text : texts)
    if (VRK_isValidId(text.c_str())) valid.insert(text);
  for (const std::string& text : texts) {
    std::string id = text;
    bool isValid = VRK_isValidId(id.c_str());
    if (!isValid || taken.count(id) != 0) {
      if (!isValid) VRK_makeValidId(id, 'x');
      std::string base = id;
      for (int k = 1; valid.count(id) != 0 || taken.count(id) != 0; k++)
        id = base + "_" + std::to_string(k);
    }
    taken.insert(id);
    out.push_back(std::move(id));
  }
  return out;
}

std::vector<std::string> VRK_learnedNodeIds(const VRK_dataset& data) {
  std::vector<std::string> ids;
  ids.reserve(static_cast<size_t>(data.GetNumberOfVariables()));
  for (int v = 0; v < data.GetNumberOfVariables(); v++) ids.push_back(data.GetVariableId(v));
  return VRK_learnedIds(ids);
}
