// Graph queries and orders. Every walk keeps an explicit stack instead of
// recursing, since unrolled dynamic networks have chains of many thousands of
// nodes; the stacks visit nodes in the order a depth-first recursion would.
#include <algorithm>
#include <queue>
#include <vector>

#include "definitions/node_def.h"
#include "network/id_order.h"
#include "network/network.h"
#include "network/node.h"
#include "network/visit_stamps.h"

namespace {

const int kVisited = 0x2;
const int kAncestor = 0x4;
const int kDescendant = 0x8;
const int kOnPath = 0x20;
const int kNoChildren = 0x40;
const int kComponent = 0x400;
// Set while a node waits for its parents to be placed in an order.
const int kPlacing = 0x800;

struct Frame {
  int node;
  int index;
};

}  // namespace

// Every arc is listed at both of its ends, so each direction is looked up in
// the shorter of its two lists: a node that is a parent of thousands of
// nodes does not make every test of a new arc from it scan them all.
bool VRK_network::AreAdjacent(int a, int b) const {
  const VRK_node* node = GetNode(a);
  if (node == nullptr) return false;
  const VRK_node* other = GetNode(b);
  if (other == nullptr)
    return node->Parents().FindPosition(b) >= 0 || node->Children().FindPosition(b) >= 0;
  auto listed = [](const VRK_intArray& list, int handle, const VRK_intArray& mirror, int self) {
    return list.GetSize() <= mirror.GetSize() ? list.FindPosition(handle) >= 0
                                              : mirror.FindPosition(self) >= 0;
  };
  return listed(node->Parents(), b, other->Children(), a) ||
         listed(node->Children(), b, other->Parents(), a);
}

// Marks every node reached from the start along the parent lists (up) or the
// child lists (down), not the start itself unless a cycle leads back to it.
static void MarkReachable(VRK_network& net, int start, int bit, bool up) {
  std::vector<int> stack(1, start);
  while (!stack.empty()) {
    int h = stack.back();
    stack.pop_back();
    const VRK_node* node = net.GetNode(h);
    const VRK_intArray& next = up ? node->Parents() : node->Children();
    for (int i = 0; i < next.GetSize(); i++) {
      VRK_node* n = net.GetNode(next[i]);
      if (n == nullptr || n->HasMarks(bit)) continue;
      n->AddMarks(bit);
      stack.push_back(next[i]);
    }
  }
}

// Visits the nodes reached from the start along the parent lists (up) or the
// child lists (down), each once, the start only when a cycle leads back to
// it, until the visitor answers true; true when it did. The visited set
// starts empty in constant time, so the walk costs what it reaches.
bool VRK_network::VisitReachable(int start, bool up, bool (*visit)(const VRK_node&, void*), void* context) {
  reachStamps_.Begin(GetSlotCount());
  std::vector<int> stack(1, start);
  while (!stack.empty()) {
    const VRK_node* node = slots_[stack.back()];
    stack.pop_back();
    const VRK_intArray& next = up ? node->Parents() : node->Children();
    for (int i = 0; i < next.GetSize(); i++) {
      int h = next[i];
      if (!IsValidHandle(h) || !reachStamps_.FirstVisit(h)) continue;
      if (visit(*slots_[h], context)) return true;
      stack.push_back(h);
    }
  }
  return false;
}

// The nodes reached from the start in one direction, but the start, in
// handle order.
static void CollectReachable(VRK_network& net, int start, bool up, VRK_intArray& out) {
  std::vector<int> found;
  net.VisitReachable(
      start, up,
      [](const VRK_node& node, void* list) {
        static_cast<std::vector<int>*>(list)->push_back(node.GetHandle());
        return false;
      },
      &found);
  std::sort(found.begin(), found.end());
  for (int h : found)
    if (h != start) out.Add(h);
}

int VRK_network::GetAncestors(int handle, VRK_intArray& out) {
  if (!IsValidHandle(handle)) return -2;
  out.Flush();
  CollectReachable(*this, handle, true, out);
  return 0;
}

int VRK_network::GetDescendants(int handle, VRK_intArray& out) {
  if (!IsValidHandle(handle)) return -2;
  out.Flush();
  CollectReachable(*this, handle, false, out);
  return 0;
}

bool VRK_network::AnyDescendant(int handle, bool (*test)(const VRK_node&)) {
  if (!IsValidHandle(handle)) return false;
  struct Search {
    int start;
    bool (*test)(const VRK_node&);
  } search{handle, test};
  return VisitReachable(
      handle, false,
      [](const VRK_node& node, void* context) {
        const Search* s = static_cast<const Search*>(context);
        return node.GetHandle() != s->start && s->test(node);
      },
      &search);
}

void VRK_network::MarkAncestors(int handle) {
  if (IsValidHandle(handle)) MarkReachable(*this, handle, kAncestor, true);
}

void VRK_network::MarkCostDescendants(int handle) {
  if (!IsValidHandle(handle)) return;
  std::vector<int> stack(1, handle);
  while (!stack.empty()) {
    int h = stack.back();
    stack.pop_back();
    const VRK_intArray& next = slots_[h]->GetCostChildren();
    for (int i = 0; i < next.GetSize(); i++) {
      VRK_node* n = GetNode(next[i]);
      if (n == nullptr || n->HasMarks(kDescendant)) continue;
      n->AddMarks(kDescendant);
      stack.push_back(next[i]);
    }
  }
}

void VRK_network::MarkConnectedComponent(int handle) {
  VRK_node* start = GetNode(handle);
  if (start == nullptr || start->HasMarks(kComponent)) return;
  start->AddMarks(kComponent);
  std::vector<int> stack(1, handle);
  while (!stack.empty()) {
    const VRK_node* node = slots_[stack.back()];
    stack.pop_back();
    for (int side = 0; side < 2; side++) {
      const VRK_intArray& next = side == 0 ? node->Parents() : node->Children();
      for (int i = 0; i < next.GetSize(); i++) {
        VRK_node* n = GetNode(next[i]);
        if (n == nullptr || n->HasMarks(kComponent)) continue;
        n->AddMarks(kComponent);
        stack.push_back(next[i]);
      }
    }
  }
}

int VRK_network::IsSinglyConnected() {
  ClearMarks(kVisited);
  struct Walk {
    int node;
    int from;
    int index;  // over the parents, then the children
  };
  std::vector<Walk> stack;
  for (int h = 0; h < GetSlotCount(); h++) {
    if (slots_[h] == nullptr || slots_[h]->HasMarks(kVisited)) continue;
    slots_[h]->AddMarks(kVisited);
    stack.push_back({h, -1, 0});
    while (!stack.empty()) {
      Walk& top = stack.back();
      const VRK_node* node = slots_[top.node];
      int parents = node->Parents().GetSize();
      int total = parents + node->Children().GetSize();
      if (top.index >= total) {
        stack.pop_back();
        continue;
      }
      int i = top.index++;
      int next = i < parents ? node->Parents()[i] : node->Children()[i - parents];
      if (next == top.from) continue;
      VRK_node* n = GetNode(next);
      if (n == nullptr) continue;
      if (n->HasMarks(kVisited)) return 0;
      n->AddMarks(kVisited);
      int from = top.node;
      stack.push_back({next, from, 0});
    }
  }
  return 1;
}

int VRK_network::IsAcyclic() {
  ClearMarks(kVisited | kOnPath | kNoChildren);
  std::vector<Frame> stack;
  for (int h = 0; h < GetSlotCount(); h++) {
    VRK_node* start = slots_[h];
    if (start == nullptr || start->HasMarks(kVisited)) continue;
    if (start->Parents().GetSize() == 0) {
      start->AddMarks(kNoChildren);
      continue;
    }
    start->AddMarks(kOnPath);
    stack.push_back({h, 0});
    while (!stack.empty()) {
      Frame& top = stack.back();
      VRK_node* node = slots_[top.node];
      if (top.index >= node->Children().GetSize()) {
        node->RemoveMarks(kOnPath);
        node->AddMarks(kVisited);
        stack.pop_back();
        continue;
      }
      VRK_node* child = GetNode(node->Children()[top.index++]);
      if (child == nullptr || child->HasMarks(kVisited)) continue;
      if (child->HasMarks(kOnPath)) return 0;
      if (child->Children().GetSize() == 0) {
        child->AddMarks(kNoChildren);
        continue;
      }
      child->AddMarks(kOnPath);
      stack.push_back({child->GetHandle(), 0});
    }
  }
  mayHaveCycle_ = false;
  return 1;
}

// In an acyclic graph the new arc closes a cycle exactly when the parent can
// already be reached from the child, so the search starts at the child and
// stops at the nodes it reaches: adding a node with its parents costs as much
// as the nodes below it, not the whole graph. A graph that may already hold
// a cycle (arcs read without the test) is searched whole, since no new arc
// takes that cycle away.
int VRK_network::ArcKeepsAcyclic(int parent, int child) {
  if (parent == child) return 0;
  if (GetNode(parent) == nullptr || GetNode(child) == nullptr) return 0;
  if (mayHaveCycle_ && IsAcyclic() == 0) return 0;
  return ReachesAlongChildren(child, parent) ? 0 : 1;
}

bool VRK_network::ReachesAlongChildren(int start, int target) {
  reachStamps_.Begin(GetSlotCount());
  reachStamps_.FirstVisit(start);
  std::vector<int> stack(1, start);
  while (!stack.empty()) {
    const VRK_intArray& children = slots_[stack.back()]->Children();
    stack.pop_back();
    for (int i = 0; i < children.GetSize(); i++) {
      int h = children[i];
      if (!IsValidHandle(h)) continue;
      if (h == target) return true;
      if (reachStamps_.FirstVisit(h)) stack.push_back(h);
    }
  }
  return false;
}

int VRK_network::GetMaxNumberOfParents() const {
  int most = 0;
  for (const VRK_node* node : slots_)
    if (node != nullptr) most = std::max(most, node->Parents().GetSize());
  return most;
}

// Appends every node once, each after the nodes its lists name (parents or
// cost parents), taking the nodes in handle order and placing the listed
// nodes first in list order. A listed node still waiting for its own turn
// closes a cycle: it is skipped, and the answer is false.
static bool PlaceAll(VRK_network& net, bool costLayer, VRK_intArray& out) {
  const int placed = 0x10, placing = kPlacing;
  bool acyclic = true;
  net.ClearMarks(placed | placing);
  std::vector<Frame> stack;
  for (int h = 0; h < net.GetSlotCount(); h++) {
    VRK_node* start = net.GetNode(h);
    if (start == nullptr || start->HasMarks(placed)) continue;
    start->AddMarks(placing);
    stack.push_back({h, 0});
    while (!stack.empty()) {
      Frame& top = stack.back();
      VRK_node* node = net.GetNode(top.node);
      const VRK_intArray& before = costLayer ? node->GetCostParents() : node->Parents();
      if (top.index >= before.GetSize()) {
        node->RemoveMarks(placing);
        node->AddMarks(placed);
        out.Add(top.node);
        stack.pop_back();
        continue;
      }
      VRK_node* p = net.GetNode(before[top.index++]);
      if (p == nullptr || p->HasMarks(placed)) continue;
      if (p->HasMarks(placing)) {
        acyclic = false;
        continue;
      }
      p->AddMarks(placing);
      stack.push_back({p->GetHandle(), 0});
    }
  }
  return acyclic;
}

const VRK_intArray& VRK_network::GetPartialOrder() {
  if (orderValid_) return order_;
  order_.Flush();
  order_.Reserve(liveNodes_);
  orderHasCycle_ = !PlaceAll(*this, false, order_);
  orderValid_ = true;
  if (orderHasCycle_) logger_->Error(-11, "The network's arcs form a directed cycle");
  return order_;
}

int VRK_network::CheckPartialOrder() {
  GetPartialOrder();
  return orderHasCycle_ ? -11 : 0;
}

// Replaces the list by the entries of the order that occur in it.
static void FilterByOrder(const VRK_intArray& order, int slots, VRK_intArray& list) {
  std::vector<char> wanted(static_cast<size_t>(slots), 0);
  for (int i = 0; i < list.GetSize(); i++)
    if (list[i] >= 0 && list[i] < slots) wanted[list[i]] = 1;
  list.Flush();
  for (int i = 0; i < order.GetSize(); i++)
    if (wanted[order[i]]) list.Add(order[i]);
}

int VRK_network::SortByPartialOrder(VRK_intArray& list) {
  FilterByOrder(GetPartialOrder(), GetSlotCount(), list);
  return orderHasCycle_ ? -11 : 0;
}

// The decision order must not depend on how the network was built or read:
// its handles, the order of its arcs and its topological order all do (and
// an unrolled network's copies are numbered after the handles of the
// dynamic network), while the decisions' values are indexed in this order.
// So only the arcs order it, and where they leave it open the identifiers
// do: the decisions go each after every decision it descends from, those
// that no path orders in the order of their identifiers (numbers in them
// counted as numbers); before each decision the nodes first seen then, each
// after those of them it descends from (a cause before its effects), the
// others in the order of their identifiers.
namespace {

bool IdBefore(const VRK_network& net, int a, int b) {
  return VRK_compareIds(net.GetNode(a)->GetId(), net.GetNode(b)->GetId()) < 0;
}

struct IdAfter {
  const VRK_network* net;
  bool operator()(int a, int b) const { return IdBefore(*net, b, a); }
};

// The decisions in a topological order of the whole graph in which every
// other node is placed as soon as its parents are, and of the decisions
// whose parents are all placed the one of the smallest identifier goes
// next: a decision is then placed once every node it descends from is.
std::vector<int> DecisionsInOrder(const VRK_network& net, const VRK_intArray& order) {
  std::vector<int> waiting(static_cast<size_t>(net.GetSlotCount()), 0);
  std::vector<int> free;
  std::priority_queue<int, std::vector<int>, IdAfter> decisions(IdAfter{&net});
  auto ready = [&](int h) {
    if (VRK_nodeDef::IsDecisionType(net.GetNode(h)->GetType()))
      decisions.push(h);
    else
      free.push_back(h);
  };
  for (int k = 0; k < order.GetSize(); k++) {
    int h = order[k];
    waiting[static_cast<size_t>(h)] = net.GetNode(h)->Parents().GetSize();
    if (waiting[static_cast<size_t>(h)] == 0) ready(h);
  }
  std::vector<int> out;
  for (;;) {
    int h;
    if (!free.empty()) {
      h = free.back();
      free.pop_back();
    } else if (!decisions.empty()) {
      h = decisions.top();
      decisions.pop();
      out.push_back(h);
    } else {
      break;
    }
    const VRK_intArray& children = net.GetNode(h)->Children();
    for (int k = 0; k < children.GetSize(); k++)
      if (--waiting[static_cast<size_t>(children[k])] == 0) ready(children[k]);
  }
  // A cycle (arcs added unchecked) leaves its decisions unplaced: they come
  // last, in the topological order the cycle was broken into.
  for (int k = 0; k < order.GetSize(); k++)
    if (waiting[static_cast<size_t>(order[k])] > 0 && VRK_nodeDef::IsDecisionType(net.GetNode(order[k])->GetType()))
      out.push_back(order[k]);
  return out;
}

// Orders groups of nodes seen together (the parents of one decision not
// placed yet): each after those of them it descends from, the others by
// identifier, the smallest identifier first among those whose ancestors in
// the group are placed.
//
// Only the nodes on a path between two members can tell one member that it
// descends from another. Such a path lies between the members' positions in
// the topological order, and its nodes are both below a member and above
// one. So the walk goes up from the members and down from them at once,
// each within those positions, one node at a time, until one of the two
// has reached all it can: the nodes between members are then those of the
// finished side that the other direction reaches from the members within
// it. A group costs the smaller of the two parts of the graph (and their
// arcs) rather than all its members' ancestors once per member; a decision
// whose parents are unrelated roots, or that sees only what the decision
// before it caused, costs its own parents. Visited sets are stamps, so that
// no group pays for clearing the whole network.
class SeenTogether {
 public:
  SeenTogether(VRK_network& net, const std::vector<int>& position)
      : net_(net), position_(position), waiting_(position.size(), 0) {}

  void Order(std::vector<int>& group) {
    if (group.size() < 2) return;
    int first = position_[static_cast<size_t>(group[0])], last = first;
    members_.Begin(static_cast<int>(position_.size()));
    for (int h : group) {
      first = std::min(first, position_[static_cast<size_t>(h)]);
      last = std::max(last, position_[static_cast<size_t>(h)]);
      members_.FirstVisit(h);
    }
    bool upFinished = WalkBoth(group, first, last);
    CollectBetween(group, upFinished);
    PlaceByIdentifier(group);
  }

 private:
  // Walks up (parents at or after `first`) and down (children at or before
  // `last`) from the group, a node per direction in turn, until one
  // direction has nothing left; true when that is the walk up.
  bool WalkBoth(const std::vector<int>& group, int first, int last) {
    up_.Begin(static_cast<int>(position_.size()));
    down_.Begin(static_cast<int>(position_.size()));
    upStack_.assign(group.begin(), group.end());
    downStack_.assign(group.begin(), group.end());
    for (int h : group) {
      up_.FirstVisit(h);
      down_.FirstVisit(h);
    }
    while (!upStack_.empty() && !downStack_.empty()) {
      Step(upStack_, up_, true, first, last);
      Step(downStack_, down_, false, first, last);
    }
    return upStack_.empty();
  }

  void Step(std::vector<int>& stack, VRK_visitStamps& seen, bool up, int first, int last) {
    int h = stack.back();
    stack.pop_back();
    const VRK_node* node = net_.GetNode(h);
    const VRK_intArray& next = up ? node->Parents() : node->Children();
    for (int k = 0; k < next.GetSize(); k++) {
      int x = next[k];
      int at = position_[static_cast<size_t>(x)];
      if ((up ? at < first : at > last) || !seen.FirstVisit(x)) continue;
      stack.push_back(x);
    }
  }

  // The members and every node on a path between two of them: from the
  // members, in the direction whose walk was cut short, within the nodes
  // the finished walk reached.
  void CollectBetween(const std::vector<int>& group, bool upFinished) {
    const VRK_visitStamps& within = upFinished ? up_ : down_;
    between_.Begin(static_cast<int>(position_.size()));
    nodes_.assign(group.begin(), group.end());
    for (int h : group) between_.FirstVisit(h);
    for (size_t i = 0; i < nodes_.size(); i++) {
      const VRK_node* node = net_.GetNode(nodes_[i]);
      const VRK_intArray& next = upFinished ? node->Children() : node->Parents();
      for (int k = 0; k < next.GetSize(); k++) {
        int x = next[k];
        if (within.Visited(x) && between_.FirstVisit(x)) nodes_.push_back(x);
      }
    }
  }

  // A topological order of the nodes collected in which the others go as
  // soon as their parents among them are placed and the member of the
  // smallest identifier goes next among those that are ready.
  void PlaceByIdentifier(std::vector<int>& group) {
    std::priority_queue<int, std::vector<int>, IdAfter> ready(IdAfter{&net_});
    free_.clear();
    for (int h : nodes_) {
      const VRK_intArray& parents = net_.GetNode(h)->Parents();
      int count = 0;
      for (int k = 0; k < parents.GetSize(); k++) count += between_.Visited(parents[k]) ? 1 : 0;
      waiting_[static_cast<size_t>(h)] = count;
      if (count == 0) Ready(h, ready);
    }
    size_t size = group.size();
    group.clear();
    for (;;) {
      int h;
      if (!free_.empty()) {
        h = free_.back();
        free_.pop_back();
      } else if (!ready.empty()) {
        h = ready.top();
        ready.pop();
        group.push_back(h);
      } else {
        break;
      }
      const VRK_intArray& children = net_.GetNode(h)->Children();
      for (int k = 0; k < children.GetSize(); k++) {
        int c = children[k];
        if (between_.Visited(c) && --waiting_[static_cast<size_t>(c)] == 0) Ready(c, ready);
      }
    }
    if (group.size() == size) return;
    // A cycle (arcs added unchecked) holds its members back: they follow,
    // by identifier.
    std::vector<int> rest;
    for (int h : nodes_)
      if (members_.Visited(h) && waiting_[static_cast<size_t>(h)] > 0) rest.push_back(h);
    std::sort(rest.begin(), rest.end(), [&](int a, int b) { return IdBefore(net_, a, b); });
    group.insert(group.end(), rest.begin(), rest.end());
  }

  template <class Queue>
  void Ready(int h, Queue& ready) {
    if (members_.Visited(h))
      ready.push(h);
    else
      free_.push_back(h);
  }

  VRK_network& net_;
  const std::vector<int>& position_;
  VRK_visitStamps members_, up_, down_, between_;
  std::vector<int> upStack_, downStack_, nodes_, free_;
  std::vector<int> waiting_;
};

}  // namespace

int VRK_network::GetDecisionOrder(VRK_intArray& out) {
  out.Flush();
  const VRK_intArray& order = GetPartialOrder();
  std::vector<int> position(static_cast<size_t>(GetSlotCount()), -1);
  for (int i = 0; i < order.GetSize(); i++) position[static_cast<size_t>(order[i])] = i;
  std::vector<char> done(static_cast<size_t>(GetSlotCount()), 0);
  std::vector<int> parents;
  SeenTogether seenTogether(*this, position);
  for (int d : DecisionsInOrder(*this, order)) {
    parents.clear();
    const VRK_intArray& list = slots_[d]->Parents();
    for (int k = 0; k < list.GetSize(); k++) {
      char& listed = done[static_cast<size_t>(list[k])];
      if (listed) continue;
      listed = 1;
      parents.push_back(list[k]);
    }
    seenTogether.Order(parents);
    for (int p : parents) out.Add(p);
    done[static_cast<size_t>(d)] = 1;
    out.Add(d);
  }
  for (int i = 0; i < order.GetSize(); i++)
    if (!done[static_cast<size_t>(order[i])]) out.Add(order[i]);
  return orderHasCycle_ ? -11 : 0;
}

int VRK_network::GetIdentifierOrder(VRK_intArray& out) {
  out.Flush();
  const VRK_intArray& order = GetPartialOrder();
  std::vector<int> waiting(static_cast<size_t>(GetSlotCount()), 0);
  std::priority_queue<int, std::vector<int>, IdAfter> ready(IdAfter{this});
  for (int k = 0; k < order.GetSize(); k++) {
    int h = order[k];
    waiting[static_cast<size_t>(h)] = slots_[h]->Parents().GetSize();
    if (waiting[static_cast<size_t>(h)] == 0) ready.push(h);
  }
  while (!ready.empty()) {
    int h = ready.top();
    ready.pop();
    out.Add(h);
    const VRK_intArray& children = slots_[h]->Children();
    for (int k = 0; k < children.GetSize(); k++)
      if (--waiting[static_cast<size_t>(children[k])] == 0) ready.push(children[k]);
  }
  for (int k = 0; k < order.GetSize() && out.GetSize() < order.GetSize(); k++)
    if (waiting[static_cast<size_t>(order[k])] > 0) out.Add(order[k]);
  return orderHasCycle_ ? -11 : 0;
}

int VRK_network::SortByDecisionOrder(VRK_intArray& list) {
  VRK_intArray order;
  int status = GetDecisionOrder(order);
  FilterByOrder(order, GetSlotCount(), list);
  return status;
}

int VRK_network::GetCostOrder(VRK_intArray& out) {
  out.Flush();
  // Cost arcs may legitimately form cycles; such a cycle is broken where the
  // walk meets it.
  PlaceAll(*this, true, out);
  return 0;
}

int VRK_network::SortByCostOrder(VRK_intArray& list) {
  VRK_intArray order;
  GetCostOrder(order);
  FilterByOrder(order, GetSlotCount(), list);
  return 0;
}

int VRK_network::CountGraphLevels() {
  const VRK_intArray& order = GetPartialOrder();
  if (orderHasCycle_) return -11;
  if (liveNodes_ == 0) return 0;
  std::vector<int> level(static_cast<size_t>(GetLastNode()) + 1, 0);
  int answer = 0;
  for (int i = order.GetSize() - 1; i >= 0; i--) {
    const VRK_node* node = slots_[order[i]];
    const VRK_intArray& children = node->Children();
    if (children.GetSize() == 0) continue;
    int most = 0;
    for (int k = 0; k < children.GetSize(); k++) most = std::max(most, level[children[k]]);
    level[order[i]] = most + 1;
    answer = std::max(answer, most + 1);
  }
  return answer;
}
