#include "learning/data/column_nodes.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/identifiers.h"
#include "learning/data/dataset.h"
#include "learning/data/learned_ids.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// False for a node without a name.
bool NameOf(const VRK_network& network, int h, std::string& name) {
  const char* text = network.GetNode(h)->Header().GetName();
  if (text == nullptr) return false;
  name = text;
  return true;
}

std::string Repaired(const std::string& text) {
  std::string id = text;
  VRK_makeValidId(id, 'x');
  return id;
}

// Whether a learner made the node of the column whose text is its name: the
// name is another text than the identifier and repairs to it, or to the
// base the identifier was numbered from ("a/b" for a_b_1). Such a node is
// that text's, never a stand-in for another column.
bool MadeOfItsName(const VRK_network& network, int h) {
  std::string id = network.GetNode(h)->GetId();
  std::string name;
  if (!NameOf(network, h, name) || name == id) return false;
  std::string repaired = Repaired(name);
  return repaired == id || repaired == VRK_learnedIdBase(id);
}

// Where the learners number an identifier among those of a base, column by
// column: the base itself (rank 0), then base_1, base_2, ... (rank 1, by the
// number: _9 before _10); any other identifier after them (rank 2).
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
    std::vector<int> loose;
    for (int c = 0; c < n; c++) {
      const std::string& id = data_.GetVariableId(c);
      int h = network_.FindNode(id.c_str());
      if (h >= 0)
        Take(c, h);
      else if (!VRK_isValidId(id.c_str()))
        loose.push_back(c);
    }
    if (loose.empty()) return 0;
    std::vector<int> unnamed;
    int status = ByName(loose, unnamed, error);
    if (status == 0) status = ByRepair(unnamed, error);
    return status;
  }

 private:
  const std::string& Text(int c) const { return data_.GetVariableId(c); }

  void Take(int c, int h) {
    nodes_[static_cast<size_t>(c)] = h;
    taken_[static_cast<size_t>(h)] = 1;
  }

  bool Free(int h) const { return h >= 0 && !taken_[static_cast<size_t>(h)]; }

  // The candidates for a base in the order the learners numbered them.
  void SortByNumbering(std::vector<int>& handles, const std::string& base) const {
    std::stable_sort(handles.begin(), handles.end(), [&](int a, int b) {
      return NumberingOf(network_.GetNode(a)->GetId(), base) < NumberingOf(network_.GetNode(b)->GetId(), base);
    });
  }

  // Columns placed by the nodes that bear their text as name; the others
  // (no node of that name) into `unnamed`.
  int ByName(const std::vector<int>& loose, std::vector<int>& unnamed, std::string& error) {
    std::unordered_map<std::string, int> columns;
    for (int c : loose) columns[Text(c)]++;
    std::unordered_map<std::string, std::vector<int>> named;
    for (int h = network_.GetFirstNode(); h >= 0; h = network_.GetNextNode(h)) {
      std::string name;
      if (Free(h) && NameOf(network_, h, name) && columns.count(name) != 0) named[name].push_back(h);
    }
    for (auto& entry : named) SortByNumbering(entry.second, Repaired(entry.first));
    // Columns of one text so far, to take its nodes in numbering order.
    std::unordered_map<std::string, size_t> seen;
    for (int c : loose) {
      auto found = named.find(Text(c));
      if (found == named.end()) {
        unnamed.push_back(c);
        continue;
      }
      const std::vector<int>& candidates = found->second;
      size_t count = static_cast<size_t>(columns[Text(c)]);
      size_t k = seen[Text(c)]++;
      int h = candidates.size() == count ? candidates[k] : -1;
      if (h < 0) {
        error = "Dataset column '" + Text(c) + "' is the identifier of no node, and nodes " +
                NodeList(network_, candidates) + " bear its text as their name (" + std::to_string(count) +
                " column(s) of the data set have that text): it cannot be told which of them the column feeds; "
                "give the column the identifier of its node";
        return -4;
      }
      Take(c, h);
    }
    return 0;
  }

  // Columns that no node name places: the nodes that stand for their
  // repaired identifier (bear it, or it numbered), where there are as many
  // as columns of one text repair to it, taken in the learners' numbering
  // order; with no such node, the node of the identifier repaired in place,
  // as earlier learners named it.
  int ByRepair(const std::vector<int>& unnamed, std::string& error) {
    if (unnamed.empty()) return 0;
    std::unordered_map<std::string, int> columns, earlierColumns;
    // The one text of the columns that repair to a base, or mixed: texts
    // told apart only by the order the learners numbered them in (a-b and
    // a/b) cannot be placed without names, since the columns may come in
    // another order now; equal texts (the empty text of a file without a
    // header) have nothing but their order.
    std::unordered_map<std::string, std::pair<std::string, bool>> textOf;
    std::vector<std::string> bases, earlier;
    for (int c : unnamed) {
      bases.push_back(Repaired(Text(c)));
      columns[bases.back()]++;
      auto text = textOf.emplace(bases.back(), std::make_pair(Text(c), false)).first;
      if (text->second.first != Text(c)) text->second.second = true;
      std::string old = Text(c);
      if (!VRK_repairIdString(old) || old == Text(c)) old.clear();
      earlier.push_back(old);
      if (!old.empty()) earlierColumns[old]++;
    }
    // The nodes that may stand for each base: free, not made of another
    // text, and bearing the base or the base numbered.
    std::unordered_map<std::string, std::vector<int>> standing;
    for (int h = network_.GetFirstNode(); h >= 0; h = network_.GetNextNode(h)) {
      if (!Free(h) || MadeOfItsName(network_, h)) continue;
      std::string id = network_.GetNode(h)->GetId();
      std::string base = VRK_learnedIdBase(id);
      if (columns.count(id) != 0) standing[id].push_back(h);
      if (base != id && columns.count(base) != 0) standing[base].push_back(h);
    }
    for (auto& entry : standing) SortByNumbering(entry.second, entry.first);
    std::unordered_map<std::string, size_t> seen;
    for (size_t i = 0; i < unnamed.size(); i++) {
      int c = unnamed[i];
      auto found = standing.find(bases[i]);
      if (found == standing.end()) {
        ByEarlierRepair(c, earlier[i], earlierColumns);
        continue;
      }
      const std::vector<int>& candidates = found->second;
      size_t count = static_cast<size_t>(columns[bases[i]]);
      bool mixed = textOf[bases[i]].second;
      size_t k = seen[bases[i]]++;
      int h = candidates.size() == count && !mixed ? candidates[k] : -1;
      if (h < 0) {
        error = "Dataset column '" + Text(c) + "' is the identifier of no node, no node bears its text as its "
                "name, and nodes " + NodeList(network_, candidates) + " may each be the node a learner made of " +
                "it from the base '" + bases[i] + "' (" + std::to_string(count) + " column(s) of the data set " +
                (mixed ? "repair to that base from different texts" : "repair to that base") +
                "): it cannot be told which of them the column feeds; give the column the identifier of its " +
                "node, or the node the column's text as its name";
        return -4;
      }
      Take(c, h);
    }
    return 0;
  }

  void ByEarlierRepair(int c, const std::string& old, const std::unordered_map<std::string, int>& columns) {
    if (old.empty() || columns.at(old) != 1 || data_.FindVariable(old) >= 0) return;
    int h = network_.FindNode(old.c_str());
    if (Free(h) && !MadeOfItsName(network_, h)) Take(c, h);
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
