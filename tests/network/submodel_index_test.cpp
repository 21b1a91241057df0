// The submodel tree and its identifier look-ups after random creations,
// deletions, moves, renames and copies, against a model of the tree kept
// here in the test: plain slots with a parent and an identifier, changed by
// the rules of the set (lowest free slot, growth by eight, children and
// nodes moving up on deletion, no move into the moved submodel) and asked
// by walks over every slot. Nodes come, go (their handles are reused) and
// move, some many times over, between the deletions that move them up.
// Also a tree of more submodels than a handle's low fifteen bits can
// number, each answering under a handle of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/seed_count.h"

namespace submodel_index_test {

namespace {

const int M = VRK_submodelSet::kMain;

struct ModelSlot {
  bool live = false;
  int parent = -8889;
  bool hasId = false;
  std::string id;
};

// The tree as the rules make it, with the submodel slot of each node (-1
// for a handle whose node was deleted).
struct Model {
  std::vector<ModelSlot> slots;
  std::vector<int> nodeSlot;

  Model() {
    slots.resize(1);
    slots[0] = ModelSlot{true, -8888, true, "Unnamed"};
  }
  bool Live(int s) const { return s >= 0 && s < static_cast<int>(slots.size()) && slots[s].live; }
  // The lowest live slot with the identifier, -1 when none.
  int FirstWithId(const std::string& id) const {
    for (size_t s = 0; s < slots.size(); s++)
      if (slots[s].live && slots[s].hasId && slots[s].id == id) return static_cast<int>(s);
    return -1;
  }
  bool IsProperAncestor(int a, int s) const {
    for (int at = slots[s].parent; at >= 0; at = slots[at].parent)
      if (at == a) return true;
    return false;
  }
  std::vector<int> Children(int s) const {
    std::vector<int> out;
    for (size_t c = 0; c < slots.size(); c++)
      if (slots[c].live && slots[c].parent == s) out.push_back(static_cast<int>(c));
    return out;
  }
};

int Handle(int slot) { return VRK_submodelSet::HandleOfSlot(slot); }

std::vector<int> Items(const VRK_intArray& list) {
  return std::vector<int>(list.Items(), list.Items() + list.GetSize());
}

const char* const kIds[] = {"a", "b", "c", "d", "Sub1", "Sub2", "Sub3", "Unnamed", "x"};

void ExpectSetMatches(const VRK_network& net, const Model& model, const std::string& context) {
  const VRK_submodelSet& set = *net.GetSubmodelSet();
  ASSERT_EQ(set.GetSlotCount(), static_cast<int>(model.slots.size())) << context;
  int live = 0;
  for (size_t s = 0; s < model.slots.size(); s++) {
    const int slot = static_cast<int>(s);
    const ModelSlot& m = model.slots[s];
    ASSERT_EQ(set.IsValidHandle(Handle(slot)), m.live) << slot << " after " << context;
    if (!m.live) continue;
    live++;
    ASSERT_EQ(set.GetParent(Handle(slot)), m.parent == -8888 ? -8888 : Handle(m.parent)) << context;
    const char* id = set.GetSubmodel(Handle(slot))->header.GetId();
    ASSERT_EQ(id != nullptr, m.hasId) << context;
    if (id != nullptr) {
      ASSERT_EQ(std::string(id), m.id) << context;
    }
    VRK_intArray children;
    std::vector<int> expected;
    for (int c : model.Children(slot)) expected.push_back(Handle(c));
    ASSERT_EQ(set.GetChildSubmodels(Handle(slot), children), static_cast<int>(expected.size())) << context;
    ASSERT_EQ(Items(children), expected) << slot << " after " << context;
  }
  ASSERT_EQ(set.GetSubmodelCount(), live) << context;
  std::vector<std::string> probes(std::begin(kIds), std::end(kIds));
  for (const ModelSlot& m : model.slots)
    if (m.live && m.hasId) probes.push_back(m.id);
  for (const std::string& id : probes) {
    const int first = model.FirstWithId(id);
    ASSERT_EQ(set.FindSubmodel(id.c_str()), first >= 0 ? Handle(first) : -2) << id << " after " << context;
    ASSERT_EQ(set.IdExists(id.c_str()), first >= 0) << id << " after " << context;
    for (size_t s = 0; s < model.slots.size(); s++) {
      bool elsewhere = false;
      for (size_t o = 0; o < model.slots.size(); o++)
        elsewhere = elsewhere || (o != s && model.slots[o].live && model.slots[o].hasId && model.slots[o].id == id);
      if (model.slots[s].live) {
        ASSERT_EQ(set.IdExistsElsewhere(id.c_str(), Handle(static_cast<int>(s))), elsewhere) << id << context;
      }
    }
  }
  // Breadth first from the main submodel, each level's children in slot
  // order.
  std::vector<int> expected, frontier{0};
  while (!frontier.empty()) {
    std::vector<int> next;
    for (int s : frontier) {
      expected.push_back(Handle(s));
      for (int c : model.Children(s)) next.push_back(c);
    }
    frontier.swap(next);
  }
  VRK_intArray all;
  set.ListAllSubmodels(all);
  ASSERT_EQ(Items(all), expected) << context;
  for (size_t n = 0; n < model.nodeSlot.size(); n++) {
    const VRK_node* node = net.GetNode(static_cast<int>(n));
    ASSERT_EQ(node != nullptr, model.nodeSlot[n] >= 0) << n << " after " << context;
    if (node != nullptr) {
      ASSERT_EQ(node->GetSubmodel(), Handle(model.nodeSlot[n])) << n << " after " << context;
    }
  }
}

TEST(SubmodelIndex, RandomEditsAgreeWithAModelOfTheTree) {
  for (unsigned seed = 1; seed <= static_cast<unsigned>(tarsk_test::SeedCount(40)); seed++) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto net = std::make_unique<VRK_network>();
    Model model;
    for (int n = 0; n < 4; n++) {
      net->AddNode(18, ("n" + std::to_string(n)).c_str());
      model.nodeSlot.push_back(0);
    }
    for (int step = 0; step < 120; step++) {
      VRK_submodelSet& set = *net->GetSubmodelSet();
      const int size = static_cast<int>(model.slots.size());
      const int op = pick(11);
      std::string context = "step " + std::to_string(step) + ", operation " + std::to_string(op);
      if (op <= 2) {
        // Create, under a slot that may be free, with a pool id or none.
        const int parent = pick(size + 1);
        const bool named = pick(3) != 0;
        const std::string id = kIds[pick(static_cast<int>(sizeof kIds / sizeof kIds[0]))];
        int expected = -2;
        if (model.Live(parent) && !(named && model.FirstWithId(id) >= 0)) {
          int slot = 0;
          while (slot < size && model.slots[slot].live) slot++;
          if (slot == size) model.slots.resize(size + 8);
          std::string given = id;
          if (!named)
            for (int number = slot;; number++) {
              given = "Sub" + std::to_string(number);
              if (model.FirstWithId(given) < 0) break;
            }
          model.slots[slot] = ModelSlot{true, parent, true, given};
          expected = Handle(slot);
        }
        ASSERT_EQ(set.CreateSubmodel(parent < size ? Handle(parent) : Handle(size + 3), named ? id.c_str() : nullptr),
                  expected)
            << context;
      } else if (op == 3) {
        const int slot = pick(size);
        int expected = -2;
        if (slot > 0 && model.slots[slot].live) {
          const int up = model.slots[slot].parent;
          for (ModelSlot& s : model.slots)
            if (s.live && s.parent == slot) s.parent = up;
          for (int& n : model.nodeSlot)
            if (n == slot) n = up;
          model.slots[slot] = ModelSlot();
          expected = 0;
        }
        ASSERT_EQ(set.DeleteSubmodel(Handle(slot)), expected) << context;
      } else if (op == 4) {
        const int slot = pick(size);
        const int parent = pick(size);
        const bool valid = slot > 0 && model.Live(slot) && model.Live(parent) && slot != parent &&
                           !model.IsProperAncestor(slot, parent);
        if (valid) model.slots[slot].parent = parent;
        ASSERT_EQ(set.SetSubmodel(Handle(slot), Handle(parent)), valid ? 0 : -2) << context;
      } else if (op == 5) {
        // A rename through the header, checked or not (identifiers set so
        // need not be unique); the main one is the network's own.
        const int slot = pick(size);
        if (!model.Live(slot)) continue;
        VRK_header& header = set.GetSubmodel(Handle(slot))->header;
        if (pick(2) == 0) {
          const std::string id = kIds[pick(static_cast<int>(sizeof kIds / sizeof kIds[0]))];
          ASSERT_EQ(header.SetId(id.c_str()), 0);
          model.slots[slot].hasId = true;
          model.slots[slot].id = id;
        } else {
          header.SetIdUnchecked(nullptr);
          model.slots[slot].hasId = false;
        }
      } else if (op == 6 || op == 8) {
        // One move, or a node moved back and forth between two submodels
        // many times over.
        const int node = pick(static_cast<int>(model.nodeSlot.size()));
        if (model.nodeSlot[node] < 0) continue;
        const int slots[2] = {pick(size), pick(size)};
        for (int k = 0; k < (op == 6 ? 1 : 41); k++) {
          const int slot = slots[k % 2];
          const int status = net->GetNode(node)->SetSubmodel(Handle(slot));
          ASSERT_EQ(status, model.Live(slot) ? 0 : -2) << context;
          if (status == 0) model.nodeSlot[node] = slot;
        }
      } else if (op == 9) {
        // A node deleted; a new one takes its handle, in the main submodel.
        const int node = pick(static_cast<int>(model.nodeSlot.size()));
        if (model.nodeSlot[node] < 0) continue;
        ASSERT_EQ(net->DeleteNode(node), 0) << context;
        model.nodeSlot[node] = -1;
      } else if (op == 10) {
        const int h = net->AddNode(18, ("m" + std::to_string(step)).c_str());
        ASSERT_GE(h, 0) << context;
        if (h >= static_cast<int>(model.nodeSlot.size())) model.nodeSlot.resize(static_cast<size_t>(h) + 1, -1);
        model.nodeSlot[static_cast<size_t>(h)] = 0;
      } else {
        // The copy answers alike, and goes on alone.
        auto copy = std::make_unique<VRK_network>(*net, 0);
        net = std::move(copy);
      }
      ExpectSetMatches(*net, model, context);
    }
  }
}

// Slot 0x8001 once had the handle of slot 1 (the index was ORed with
// 0x8000): a network of more submodels than that answered every question
// about the later ones with the early ones, and a walk over them never
// ended. Each now has a handle of its own, which carries bit 0x8000.
TEST(SubmodelIndex, EverySubmodelOfAVeryLargeTreeHasAHandleOfItsOwn) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  const int count = 0x8000 + 100;
  std::vector<int> handles{M};
  for (int k = 1; k <= count; k++) {
    const int parent = handles[static_cast<size_t>((k - 1) / 4)];
    handles.push_back(set.CreateSubmodel(parent, ("S" + std::to_string(k)).c_str()));
    ASSERT_EQ(handles.back(), VRK_submodelSet::HandleOfSlot(k));
    ASSERT_NE(handles.back() & M, 0);
  }
  EXPECT_EQ(std::set<int>(handles.begin(), handles.end()).size(), handles.size());
  EXPECT_EQ(set.GetSubmodelCount(), count + 1);
  int walked = 0;
  for (int h = set.GetFirstSubmodel(); h >= 0; h = set.GetNextSubmodel(h)) {
    ASSERT_EQ(h, handles[static_cast<size_t>(walked)]);
    walked++;
  }
  EXPECT_EQ(walked, count + 1);
  for (int k = 1; k <= count; k++) {
    ASSERT_EQ(VRK_submodelSet::SlotOfHandle(handles[static_cast<size_t>(k)]), k);
    ASSERT_EQ(set.FindSubmodel(("S" + std::to_string(k)).c_str()), handles[static_cast<size_t>(k)]);
    ASSERT_EQ(set.GetParent(handles[static_cast<size_t>(k)]), handles[static_cast<size_t>((k - 1) / 4)]);
  }
  // A node placed in the last one stays there, and a move of the last into
  // one above the fifteen bits, but not into its own subtree, is taken.
  const int node = net.AddNode(18, "deep");
  ASSERT_EQ(net.GetNode(node)->SetSubmodel(handles.back()), 0);
  EXPECT_EQ(net.GetNode(node)->GetSubmodel(), handles.back());
  EXPECT_EQ(set.SetSubmodel(handles[0x8001], handles[2]), 0);
  EXPECT_EQ(set.GetParent(handles[0x8001]), handles[2]);
  EXPECT_EQ(set.SetSubmodel(handles[1], handles[5]), -2);
}

}  // namespace

}  // namespace submodel_index_test
