/*
 * Tries arc changes on copied parent lists, leaving the network untouched. A reversal is composed
 * of the small list edits and ends in a depth-first search for a cycle. The visit states are
 * scratch that each search resets, so stopping early at a cycle is harmless.
 */
#include "network/node_lists.h"

#include <utility>

#include "network/network.h"
#include "network/node.h"

VRK_nodeLists::VRK_nodeLists(const VRK_network& network) {
  int last = network.GetLastNode();
  lists_.resize(last >= 0 ? static_cast<size_t>(last) + 1 : 0);
  visit_.assign(lists_.size(), 0);
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
    lists_[static_cast<size_t>(h)] = network.GetNode(h)->Parents();
}

int VRK_nodeLists::AddUnique(int x, int h) {
  VRK_intArray& list = lists_[static_cast<size_t>(h)];
  if (list.FindPosition(x) >= 0) return 0;
  list.Add(x);
  return 1;
}

int VRK_nodeLists::Remove(int x, int h) {
  return lists_[static_cast<size_t>(h)].DeleteByContent(x) == 0 ? 1 : 0;
}

void VRK_nodeLists::MergeInto(int h, int k) {
  // A copy: h and k may name the same list.
  VRK_intArray from(lists_[static_cast<size_t>(h)]);
  for (int i = 0; i < from.GetSize(); i++)
    if (from[i] != k) AddUnique(from[i], k);
}

bool VRK_nodeLists::SimulateReversal(int a, int b) {
  // With a's parents {p} and b's {a, q}, the merges give b {a, q, p} and a {p, q}; the last two
  // edits leave {q, p} and {p, q, b}.
  MergeInto(a, b);
  MergeInto(b, a);
  Remove(a, b);
  AddUnique(b, a);
  return !HasCycle();
}

bool VRK_nodeLists::HasCycle() {
  visit_.assign(lists_.size(), 0);
  // Depth-first along parent entries with an explicit stack of (list, next
  // entry), so that deep networks cannot exhaust the call stack.
  std::vector<std::pair<int, int>> stack;
  for (int start = 0; start < GetSize(); start++) {
    if (visit_[static_cast<size_t>(start)] != 0) continue;
    visit_[static_cast<size_t>(start)] = 1;
    stack.push_back({start, 0});
    while (!stack.empty()) {
      std::pair<int, int>& top = stack.back();
      const VRK_intArray& list = lists_[static_cast<size_t>(top.first)];
      if (top.second >= list.GetSize()) {
        visit_[static_cast<size_t>(top.first)] = 2;
        stack.pop_back();
        continue;
      }
      // The position advances before the push below, which may reallocate the stack and leave top
      // dangling.
      int parent = list[top.second++];
      if (parent < 0 || parent >= GetSize()) continue;
      int& state = visit_[static_cast<size_t>(parent)];
      // The parent is still on the current path, so this entry closes a cycle; state 2 is merely
      // another route to a finished node.
      if (state == 1) return true;
      if (state == 0) {
        state = 1;
        stack.push_back({parent, 0});
      }
    }
  }
  return false;
}
