#include "learning/data/column_nodes.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/identifiers.h"
#include "foundation/quoted_value.h"
#include "learning/data/dataset.h"
#include "learning/data/learned_ids.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// What may stand for a column whose text is no identifier, tried in this
// order: the nodes named after the text, the nodes of the identifier the
// learners repair it to (or numbered from it), the node of the identifier
// repaired in place.
enum class Stand { kName, kRepair, kRepairInPlace };

std::string Repaired(const std::string& text) {
  std::string id = text;
  VRK_makeValidId(id, 'x');
  return id;
}

// Empty when the repair in place fails or changes nothing.
std::string RepairedInPlace(const std::string& text) {
  std::string id = text;
  return VRK_repairIdString(id) && id != text ? id : std::string();
}

// False for a node without a name.
bool NameOf(const VRK_network& network, int h, std::string& name) {
  const char* text = network.GetNode(h)->Header().GetName();
  if (text == nullptr) return false;
  name = text;
  return true;
}

// A learner made the node of the column whose text is its name: the name is
// another text than the identifier and repairs to it, or to the base the
// identifier was numbered from ("a/b" for a_b_1).
bool MadeOfItsName(const VRK_network& network, int h) {
  std::string id = network.GetNode(h)->GetId();
  std::string name;
  if (!NameOf(network, h, name) || name == id) return false;
  std::string repaired = Repaired(name);
  return repaired == id || repaired == VRK_learnedIdBase(id);
}

// Where the learners number an identifier among those of a base: the base
// itself, then base_1, base_2, ... by the number (_9 before _10), then any
// other identifier.
struct Numbering {
  int rank;
  std::string suffix;
  bool operator<(const Numbering& other) const {
    if (rank != other.rank) return rank < other.rank;
    if (suffix.size() != other.suffix.size()) return suffix.size() < other.suffix.size();
    return suffix < other.suffix;
  }
};

Numbering NumberingOf(const std::string& id, const std::string& base) {
  if (id == base) return Numbering{0, std::string()};
  bool numbered = id.size() > base.size() + 1 && id.compare(0, base.size(), base) == 0 && id[base.size()] == '_' &&
                  VRK_learnedIdBase(id).size() == base.size();
  return numbered ? Numbering{1, id.substr(base.size() + 1)} : Numbering{2, std::string()};
}

// "'a', 'b', 'c'" for at most five, then ", ... (n in all)".
std::string NodeList(const VRK_network& network, const std::vector<int>& handles) {
  const size_t kShown = 5;
  std::string out;
  for (size_t i = 0; i < handles.size() && i < kShown; i++)
    out += (i > 0 ? ", '" : "'") + std::string(network.GetNode(handles[i])->GetId()) + "'";
  if (handles.size() > kShown) out += ", ... (" + std::to_string(handles.size()) + " in all)";
  return out;
}

class ColumnNodes {
 public:
  ColumnNodes(const VRK_dataset& data, const VRK_network& network, std::vector<int>& nodes)
      : data_(data), network_(network), nodes_(nodes) {}

  int Resolve(std::string& error) {
    int n = data_.GetNumberOfVariables();
    nodes_.assign(static_cast<size_t>(n), -1);
    taken_.assign(static_cast<size_t>(network_.GetSlotCount()), 0);
    std::vector<int> open;
    for (int c = 0; c < n; c++) {
      int h = network_.FindNode(Text(c).c_str());
      if (h >= 0)
        Take(c, h);
      else if (!VRK_isValidId(Text(c).c_str()))
        open.push_back(c);
    }
    for (Stand stand : {Stand::kName, Stand::kRepair, Stand::kRepairInPlace}) {
      int status = Place(stand, open, error);
      if (status != 0) return status;
    }
    return 0;
  }

 private:
  const std::string& Text(int c) const { return data_.GetVariableId(c); }

  void Take(int c, int h) {
    nodes_[static_cast<size_t>(c)] = h;
    taken_[static_cast<size_t>(h)] = 1;
  }

  // False when nothing of this kind can stand for the column.
  bool KeyOf(Stand stand, int c, std::string& key) const {
    switch (stand) {
      case Stand::kName: key = Text(c); return true;  // the empty text too
      case Stand::kRepair: key = Repaired(Text(c)); return true;
      default: key = RepairedInPlace(Text(c)); return !key.empty();
    }
  }

  // The keys a free node stands for in this way.
  std::vector<std::string> KeysOf(Stand stand, int h) const {
    if (stand == Stand::kName) {
      std::string name;
      return NameOf(network_, h, name) ? std::vector<std::string>{name} : std::vector<std::string>{};
    }
    if (MadeOfItsName(network_, h)) return {};
    std::string id = network_.GetNode(h)->GetId(), base = VRK_learnedIdBase(id);
    if (stand == Stand::kRepair && base != id) return {id, base};
    return {id};
  }

  // Places the open columns that nodes stand for in this way, in the
  // learners' numbering order; the others stay open.
  int Place(Stand stand, std::vector<int>& open, std::string& error) {
    if (open.empty()) return 0;
    struct Group {
      int columns = 0;
      std::string text;     // of the first column
      bool mixed = false;   // columns of different texts
      std::vector<int> nodes;
      size_t next = 0;
    };
    std::unordered_map<std::string, Group> groups;
    std::string key;
    for (int c : open) {
      if (!KeyOf(stand, c, key)) continue;
      Group& g = groups[key];
      if (g.columns++ == 0) g.text = Text(c);
      g.mixed = g.mixed || g.text != Text(c);
    }
    for (int h = network_.GetFirstNode(); h >= 0; h = network_.GetNextNode(h)) {
      if (taken_[static_cast<size_t>(h)]) continue;
      for (const std::string& key : KeysOf(stand, h)) {
        auto at = groups.find(key);
        if (at != groups.end()) at->second.nodes.push_back(h);
      }
    }
    for (auto& entry : groups) {
      std::string base = stand == Stand::kName ? Repaired(entry.first) : entry.first;
      std::stable_sort(entry.second.nodes.begin(), entry.second.nodes.end(), [&](int a, int b) {
        return NumberingOf(network_.GetNode(a)->GetId(), base) < NumberingOf(network_.GetNode(b)->GetId(), base);
      });
    }
    std::vector<int> left;
    for (int c : open) {
      auto at = KeyOf(stand, c, key) ? groups.find(key) : groups.end();
      if (at == groups.end() || at->second.nodes.empty()) {
        left.push_back(c);
        continue;
      }
      // A node numbered from one base may bear another (a_b_1 stands for
      // a_b and a_b_1): one that another column took is no longer free.
      Group& g = at->second;
      if (g.mixed || g.nodes.size() != static_cast<size_t>(g.columns) || taken_[static_cast<size_t>(g.nodes[g.next])]) {
        error = Refusal(stand, c, g.nodes, g.columns, g.mixed);
        return -4;
      }
      Take(c, g.nodes[g.next++]);
    }
    open.swap(left);
    return 0;
  }

  std::string Refusal(Stand stand, int c, const std::vector<int>& candidates, int columns, bool mixed) const {
    std::string how = stand == Stand::kName ? "bear its text as name" : "may each be the node made of it";
    std::string alike = stand == Stand::kName     ? "have that text"
                        : stand == Stand::kRepair ? "repair to that base"
                                                  : "repair to that identifier in place";
    return "Dataset column " + VRK_quotedValue(Text(c)) + " is no node's identifier, and nodes " + NodeList(network_, candidates) +
           " " + how + " (" + std::to_string(columns) + " column(s) of the data set " + alike +
           (mixed ? " from different texts" : "") + "): give the column its node's identifier";
  }

  const VRK_dataset& data_;
  const VRK_network& network_;
  std::vector<int>& nodes_;
  std::vector<char> taken_;  // per handle
};

}  // namespace

int VRK_columnNodes(const VRK_dataset& data, const VRK_network& network, std::vector<int>& nodes,
                    std::string& error) {
  return ColumnNodes(data, network, nodes).Resolve(error);
}
