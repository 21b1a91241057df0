#include "learning/data/learned_ids.h"

#include <unordered_map>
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
  // The next suffix to try for each base: the suffixes below it are taken,
  // and stay so. Each base thus walks its suffixes once for the whole list
  // (a file without a header has thousands of columns that all repair to
  // x), and a taken identifier is passed over by the one base it extends.
  std::unordered_map<std::string, int> nextSuffix;
  for (const std::string& text : texts) {
    std::string id = text;
    bool isValid = VRK_isValidId(id.c_str());
    if (!isValid || taken.count(id) != 0) {
      if (!isValid) VRK_makeValidId(id, 'x');
      if (valid.count(id) != 0 || taken.count(id) != 0) {
        int& k = nextSuffix.emplace(id, 1).first->second;
        std::string base = id;
        do id = base + "_" + std::to_string(k++);
        while (valid.count(id) != 0 || taken.count(id) != 0);
      }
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

std::string VRK_learnedIdBase(const std::string& id) {
  size_t cut = id.find_last_of('_');
  if (cut == std::string::npos || cut == 0 || cut + 1 == id.size()) return id;
  for (size_t i = cut + 1; i < id.size(); i++)
    if (id[i] < '0' || id[i] > '9') return id;
  return id.substr(0, cut);
}
