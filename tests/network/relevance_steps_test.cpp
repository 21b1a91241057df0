// Which values an evidence or graph change makes stale, and what
// deterministic propagation derives, step by step on small networks. Before
// every step all values are marked valid; after it, the values marked
// invalid, the implied outcomes (propagated evidence) and the status must be
// those the rules of relevance reasoning give, worked out by hand for each
// step (the comments give the walk). Evidence of every kind is set, changed
// and cleared: hard, by number through intervals, virtual, of equation
// nodes, controlled, and per slice of plate nodes. Arcs are removed and
// nodes deleted, alone and within one step with other changes (a step's
// changes are walked together when its result is read).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/equation_def.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/value_validity.h"

namespace relevance_steps_test {

namespace {

using tarsk_test::AddCpt;

struct Step {
  const char* what;
  std::function<int(VRK_network&)> act;
  int status;
  // The nodes whose values are invalid after the step, in handle order.
  std::vector<std::string> invalid;
  // The nodes with propagated evidence after the step, and its outcome.
  std::map<std::string, int> implied;
};

struct Case {
  const char* name;
  std::function<void(VRK_network&)> build;
  std::vector<Step> steps;
};

VRK_nodeVal* Val(VRK_network& net, const char* id) { return net.GetNode(net.FindNode(id))->GetValue(); }

std::function<int(VRK_network&)> Set(const char* id, int outcome) {
  return [=](VRK_network& net) { return Val(net, id)->SetEvidence(outcome); };
}
std::function<int(VRK_network&)> Clear(const char* id) {
  return [=](VRK_network& net) { return Val(net, id)->ClearEvidence(); };
}
std::function<int(VRK_network&)> Likelihoods(const char* id, std::vector<double> likelihoods) {
  return [=](VRK_network& net) { return Val(net, id)->SetVirtualEvidence(likelihoods); };
}
std::function<int(VRK_network&)> Unlink(const char* parent, const char* child) {
  return [=](VRK_network& net) { return net.RemoveArc(net.FindNode(parent), net.FindNode(child)); };
}
std::function<int(VRK_network&)> Link(const char* parent, const char* child) {
  return [=](VRK_network& net) { return net.AddArc(net.FindNode(parent), net.FindNode(child)); };
}
std::function<int(VRK_network&)> Delete(const char* id) {
  return [=](VRK_network& net) { return net.DeleteNode(net.FindNode(id)); };
}
std::function<int(VRK_network&)> Table(const char* id, std::vector<double> items) {
  return [=](VRK_network& net) { return net.GetNode(net.FindNode(id))->GetDefinition()->SetDefinition(items); };
}
std::function<int(VRK_network&)> Number(const char* id, double x) {
  return [=](VRK_network& net) { return Val(net, id)->SetEvidence(x); };
}

// a -> b -> c with tables that fix nothing.
void Chain(VRK_network& net) {
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "b", 2, {a}, {0.2, 0.8, 0.6, 0.4});
  AddCpt(net, "c", 2, {b}, {0.9, 0.1, 0.5, 0.5});
}

// a -> c <- b, c -> d.
void Collider(VRK_network& net) {
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "b", 2, {}, {0.6, 0.4});
  int c = AddCpt(net, "c", 2, {a, b}, {0.9, 0.1, 0.5, 0.5, 0.4, 0.6, 0.2, 0.8});
  AddCpt(net, "d", 2, {c}, {0.7, 0.3, 0.1, 0.9});
}

// a -> b -> c, each copying its parent.
void Copies(VRK_network& net) {
  int a = AddCpt(net, "a", 2, {}, {0.4, 0.6});
  int b = AddCpt(net, "b", 2, {a}, {1, 0, 0, 1});
  AddCpt(net, "c", 2, {b}, {1, 0, 0, 1});
}

// z -> m <- s, m -> x: m copies z whatever s is.
void CopyWithSecondParent(VRK_network& net) {
  int z = AddCpt(net, "z", 2, {}, {0.5, 0.5});
  int s = AddCpt(net, "s", 2, {}, {0.3, 0.7});
  int m = AddCpt(net, "m", 2, {z, s}, {1, 0, 1, 0, 0, 1, 0, 1});
  AddCpt(net, "x", 2, {m}, {0.8, 0.2, 0.3, 0.7});
}

// Decision d -> chance x; utility u of d and x; y unconnected.
void Decision(VRK_network& net) {
  int d = tarsk_test::AddNode(net, VRK_nodeDef::kDecision, "d", 2);
  int x = AddCpt(net, "x", 2, {d}, {0.2, 0.8, 0.7, 0.3});
  tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "u", 0, {d, x});
  AddCpt(net, "y", 2);
}

// p -> x -> decision d -> o.
void DecisionAboveChance(VRK_network& net) {
  int p = AddCpt(net, "p", 2, {}, {0.3, 0.7});
  int x = AddCpt(net, "x", 2, {p}, {0.2, 0.8, 0.6, 0.4});
  int d = tarsk_test::AddNode(net, VRK_nodeDef::kDecision, "d", 2, {x});
  AddCpt(net, "o", 2, {d}, {0.9, 0.1, 0.4, 0.6});
}

// p -> x -> decision d, and y apart.
void DecisionBesideChance(VRK_network& net) {
  int p = AddCpt(net, "p", 2, {}, {0.3, 0.7});
  int x = AddCpt(net, "x", 2, {p}, {0.2, 0.8, 0.6, 0.4});
  tarsk_test::AddNode(net, VRK_nodeDef::kDecision, "d", 2, {x});
  AddCpt(net, "y", 2, {}, {0.55, 0.45});
}

// The chain and an unconnected e.
void ChainAndLoner(VRK_network& net) {
  Chain(net);
  AddCpt(net, "e", 2, {}, {0.5, 0.5});
}

// a -> b -> c and b -> k, k copying b.
void ChainWithCopy(VRK_network& net) {
  Chain(net);
  AddCpt(net, "k", 2, {net.FindNode("b")}, {1, 0, 0, 1});
}

// a -> b -> c <- d and b -> e, e copying b.
void ChainWithColliderAndCopy(VRK_network& net) {
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "b", 2, {a}, {0.2, 0.8, 0.6, 0.4});
  int d = AddCpt(net, "d", 2, {}, {0.45, 0.55});
  AddCpt(net, "c", 2, {b, d}, {0.9, 0.1, 0.5, 0.5, 0.4, 0.6, 0.2, 0.8});
  AddCpt(net, "e", 2, {b}, {1, 0, 0, 1});
}

// a -> b where b's third outcome cannot follow a's first.
void Impossible(VRK_network& net) {
  int a = AddCpt(net, "a", 2, {}, {0.5, 0.5});
  AddCpt(net, "b", 3, {a}, {0.3, 0.7, 0.0, 0.2, 0.3, 0.5});
}

// The chain with intervals [0, 1) and [1, 2) on a's outcomes.
void ChainWithIntervals(VRK_network& net) {
  Chain(net);
  auto* def = dynamic_cast<VRK_discDef*>(net.GetNode(net.FindNode("a"))->GetDefinition());
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->SetIntervals(std::vector<double>{0, 1, 2}, false), 0);
}

// Equation nodes e1 -> e2, and e3 apart.
void Equations(VRK_network& net) {
  for (const char* text : {"e1 = Normal(0, 1)", "e2 = e1 + Normal(0, 1)", "e3 = Normal(0, 1)"}) {
    std::string id(text, 2);
    int h = net.AddNode(VRK_nodeDef::kEquation, id.c_str());
    ASSERT_EQ(static_cast<VRK_equation*>(net.GetNode(h)->GetDefinition())->SetEquation(text, nullptr, nullptr), 0);
  }
}

// a -> b -> c and a -> d, where b's first outcome is impossible whatever a
// is.
void RefusedMiddle(VRK_network& net) {
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "b", 2, {a}, {0.0, 1.0, 0.0, 1.0});
  AddCpt(net, "c", 2, {b}, {0.9, 0.1, 0.5, 0.5});
  AddCpt(net, "d", 2, {a}, {0.6, 0.4, 0.2, 0.8});
}

// q -> x -> y and x -> z.
void Fork(VRK_network& net) {
  int q = AddCpt(net, "q", 2, {}, {0.3, 0.7});
  int x = AddCpt(net, "x", 2, {q}, {0.2, 0.8, 0.6, 0.4});
  AddCpt(net, "y", 2, {x}, {0.9, 0.1, 0.5, 0.5});
  AddCpt(net, "z", 2, {x}, {0.7, 0.3, 0.1, 0.9});
}

// rain -> umbrella, both plate nodes, three slices.
void Plate(VRK_network& net) {
  int rain = AddCpt(net, "rain", 2, {}, {0.3, 0.7});
  int umbrella = AddCpt(net, "umbrella", 2, {rain}, {0.9, 0.1, 0.2, 0.8});
  AddCpt(net, "other", 2, {}, {0.5, 0.5});
  ASSERT_EQ(net.SetTemporalType(umbrella, 3), 0);
  ASSERT_EQ(net.SetTemporalType(rain, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"hard evidence on a chain",
       Chain,
       {
           // a has no parents; the walk goes down through b to c.
           {"a = 0", Set("a", 0), 0, {"b", "c"}, {}},
           // Up from c: b, then a (a's ancestors get no mark, c is below).
           {"c = 1", Set("c", 1), 0, {"b"}, {}},
           // Cleared, a walks to b (an ancestor of c's evidence, so also up
           // from b; c bounces back to b); set again, a is valid.
           {"a changed to 1", Set("a", 1), 0, {"b"}, {}},
           // c walks up to b; a's evidence stops the walk.
           {"c cleared", Clear("c"), 0, {"b", "c"}, {}},
           // Nothing observed any more: a and everything below it.
           {"a cleared", Clear("a"), 0, {"a", "b", "c"}, {}},
       }},
      {"hard evidence on a collider",
       Collider,
       {
           // c has nothing observed below it: b stays apart.
           {"a = 1", Set("a", 1), 0, {"c", "d"}, {}},
           // Up from d to c, whose parents are then connected: b.
           {"d = 0", Set("d", 0), 0, {"b", "c"}, {}},
           {"a cleared", Clear("a"), 0, {"a", "b", "c"}, {}},
           // Down from b to c, which d's evidence opens: a.
           {"b = 0", Set("b", 0), 0, {"a", "c"}, {}},
           // Up from d to c and a; b's evidence stops the walk.
           {"d cleared", Clear("d"), 0, {"a", "c", "d"}, {}},
       }},
      {"deterministic propagation along copies",
       Copies,
       {
           // b and c follow a; the walk marked them, their implied outcome
           // makes them valid again.
           {"a = 1", Set("a", 1), 0, {}, {{"b", 1}, {"c", 1}}},
           {"a cleared", Clear("a"), 0, {"a", "b", "c"}, {}},
           // Upwards: c fixes b, b fixes a.
           {"c = 0", Set("c", 0), 0, {}, {{"a", 0}, {"b", 0}}},
           {"a contradicting its implied outcome", Set("a", 1), -26, {}, {{"a", 0}, {"b", 0}}},
           // Confirmed, a's evidence is its own; b still follows from it.
           {"a = 0 confirmed", Set("a", 0), 0, {}, {{"b", 0}}},
           // c now follows from a through b: it is implied, and valid.
           {"c cleared", Clear("c"), 0, {}, {{"b", 0}, {"c", 0}}},
           {"a cleared", Clear("a"), 0, {"a", "b", "c"}, {}},
       }},
      {"a node given an implied outcome passes the walk of the change",
       CopyWithSecondParent,
       {
           // The walk goes through m before m is implied: x is stale.
           {"z = 1", Set("z", 1), 0, {"x"}, {{"m", 1}}},
           // An implied outcome separates nothing: s's walk passes m, whose
           // value stays its implied outcome, on to x.
           {"s = 0", Set("s", 0), 0, {"x"}, {{"m", 1}}},
           // m is no longer implied: the walk starts again from it.
           {"z cleared", Clear("z"), 0, {"z", "m", "x"}, {}},
       }},
      {"a finding beside one that propagates",
       ChainWithColliderAndCopy,
       {
           // Up from c to b, on to a and down to e; c's other parent d.
           {"c = 1", Set("c", 1), 0, {"a", "b", "d", "e"}, {}},
           // e follows b; the walk passes e as it was, up to a, and down
           // to c, which bounces it up to d.
           {"b = 0", Set("b", 0), 0, {"a", "d"}, {{"e", 0}}},
           // d's walk: up from c, observed, nowhere else.
           {"d = 1", Set("d", 1), 0, {}, {{"e", 0}}},
           // b no longer fixes e; c bounces the walk up to d's side only,
           // d being observed: a, b and e are stale.
           {"b cleared", Clear("b"), 0, {"a", "b", "e"}, {}},
       }},
      {"decisions and a utility",
       Decision,
       {
           // x reaches u (a utility: every decision is stale) and d.
           {"x = 0", Set("x", 0), 0, {"d", "u"}, {}},
           // d's own evidence does not save it once a utility is reached.
           {"d = 1", Set("d", 1), 0, {"d", "u"}, {}},
           {"y = 0", Set("y", 0), 0, {}, {}},
           // A decision walks down only.
           {"d cleared", Clear("d"), 0, {"d", "u"}, {}},
           {"x cleared", Clear("x"), 0, {"d", "x", "u"}, {}},
       }},
      {"a finding below a decision cleared after a change above it",
       DecisionAboveChance,
       {
           // Up from o to d: a decision met from a child is stale and stops
           // the walk.
           {"o = 0", Set("o", 0), 0, {"d"}, {}},
           // x is an ancestor of o's finding (through d): down to d and o,
           // which bounces back to d, and up to p.
           {"x's table changed", Table("x", {0.5, 0.5, 0.1, 0.9}), 0, {"p", "x", "d"}, {}},
           // Up from o to d, which stops the walk: p is no concern of o's
           // finding here. Taken together with the table change, whose walk
           // went on to p while x was an ancestor of evidence, p must end
           // stale all the same.
           {"o cleared", Clear("o"), 0, {"d", "o"}, {}},
       }},
      {"an arc that makes a decision an ancestor of a finding",
       DecisionBesideChance,
       {
           {"y = 0", Set("y", 0), 0, {}, {}},
           // x is no ancestor of evidence: down to d only.
           {"x's table changed", Table("x", {0.5, 0.5, 0.1, 0.9}), 0, {"x", "d"}, {}},
           // Up from y to d, which stops the walk. Taken together with the
           // table change, the walk from x must not go on to p, as x became
           // an ancestor of evidence only after it.
           {"arc d -> y", Link("d", "y"), 0, {"d"}, {}},
       }},
      {"virtual evidence",
       ChainAndLoner,
       {
           {"c = 0", Set("c", 0), 0, {"a", "b"}, {}},
           // Likelihoods make every value without evidence stale.
           {"likelihoods on a", Likelihoods("a", {0.2, 0.6}), 0, {"a", "b", "e"}, {}},
           {"other likelihoods on a", Likelihoods("a", {0.9, 0.1}), 0, {"a", "b", "e"}, {}},
           {"likelihoods cleared", Clear("a"), 0, {"a", "b", "e"}, {}},
           {"a = 1", Set("a", 1), 0, {"b"}, {}},
           // Hard evidence gives way to likelihoods.
           {"likelihoods on an observed a", Likelihoods("a", {0.5, 0.4}), 0, {"a", "b", "e"}, {}},
           // Likelihoods give way to hard evidence: a walk from a.
           {"a = 0 over likelihoods", Set("a", 0), 0, {"b"}, {}},
       }},
      {"evidence by number",
       ChainWithIntervals,
       {
           {"a = 1.5", Number("a", 1.5), 0, {"b", "c"}, {}},
           {"a = 0.25", Number("a", 0.25), 0, {"b", "c"}, {}},
           {"a = 7, outside every interval", Number("a", 7.0), -2, {}, {}},
           {"a cleared", Clear("a"), 0, {"a", "b", "c"}, {}},
       }},
      {"interventions",
       ChainWithCopy,
       {
           // Up from k: b (implied, so valid again), c and a.
           {"k = 1", Set("k", 1), 0, {"a", "c"}, {{"b", 1}}},
           // Controlling c cuts it off from its causes: every other value
           // without evidence is stale. b's implied outcome follows from k,
           // not from c, and is derived again.
           {"c controlled to 0", [](VRK_network& net) { return Val(net, "c")->ControlValue(0); }, 0, {"a"},
            {{"b", 1}}},
           // The control goes with its evidence; b's implied outcome does
           // not shield a from c: the walk passes b up to a.
           {"control cleared", [](VRK_network& net) { return Val(net, "c")->ClearControlledValue(); }, 0,
            {"a", "c"}, {{"b", 1}}},
           // A node with observed descendants cannot be controlled.
           {"a controlled", [](VRK_network& net) { return Val(net, "a")->ControlValue(0); }, -2, {}, {{"b", 1}}},
       }},
      {"an impossible outcome",
       Impossible,
       {
           {"a = 0", Set("a", 0), 0, {"b"}, {}},
           // Refused: nothing changes.
           {"b = 2", Set("b", 2), -26, {}, {}},
           {"b = 1", Set("b", 1), 0, {}, {}},
           // Cleared, a walks to b and bounces back; set again it is valid.
           {"a changed to 1", Set("a", 1), 0, {}, {}},
       }},
      {"continuous evidence of equation nodes",
       Equations,
       {
           {"e1 = 0.5", Number("e1", 0.5), 0, {"e2", "e3"}, {}},
           {"e1 = 0.5 again", Number("e1", 0.5), 0, {}, {}},
           {"e1 = 0.75", Number("e1", 0.75), 0, {"e2", "e3"}, {}},
           {"e1 cleared", Clear("e1"), 0, {"e1", "e2", "e3"}, {}},
       }},
      {"evidence per slice of plate nodes",
       Plate,
       {
           // A later slice makes the plate stale through the slices, not
           // the node apart from it.
           {"umbrella in slice 1",
            [](VRK_network& net) { return Val(net, "umbrella")->SetTemporalEvidence(1, 0); }, 0,
            {"rain", "umbrella"}, {}},
           // Slice 0 is the node's own evidence: the walk goes up to rain.
           {"umbrella in slice 0",
            [](VRK_network& net) { return Val(net, "umbrella")->SetTemporalEvidence(0, 1); }, 0,
            {"rain", "umbrella"}, {}},
           {"slice 1 cleared", [](VRK_network& net) { return Val(net, "umbrella")->ClearTemporalEvidence(1); }, 0,
            {"rain", "umbrella"}, {}},
           {"slice 0 cleared", [](VRK_network& net) { return Val(net, "umbrella")->ClearTemporalEvidence(0); }, 0,
            {"rain", "umbrella"}, {}},
       }},
      {"arcs removed from a chain",
       ChainAndLoner,
       {
           // b has nothing observed below it: its walk goes down only, and
           // a's value does not depend on b's table.
           {"a -> b removed, nothing observed", Unlink("a", "b"), 0, {"b", "c"}, {}},
           {"a -> b added again", Link("a", "b"), 0, {"b", "c"}, {}},
           {"c = 0", Set("c", 0), 0, {"a", "b"}, {}},
           // b is an ancestor of c's evidence: before the arc goes, b's walk
           // climbs to a.
           {"a -> b removed above evidence", Unlink("a", "b"), 0, {"a", "b"}, {}},
           // Up from the observed c to b, which has no parent left.
           {"b -> c removed", Unlink("b", "c"), 0, {"b"}, {}},
           // Nothing connects e.
           {"e -> a added and removed",
            [](VRK_network& net) {
              int status = net.AddArc(net.FindNode("e"), net.FindNode("a"));
              return status != 0 ? status : net.RemoveArc(net.FindNode("e"), net.FindNode("a"));
            },
            0, {"a"}, {}},
       }},
      {"arcs removed around a collider",
       Collider,
       {
           {"d = 0", Set("d", 0), 0, {"a", "b", "c"}, {}},
           // Before the arc goes, c (above d's evidence) climbs to a and b.
           {"b -> c removed", Unlink("b", "c"), 0, {"a", "b", "c"}, {}},
           // Every arc goes, each walked before and after: c -> d last,
           // from the observed d up to c.
           {"all arcs removed", [](VRK_network& net) { return net.RemoveAllArcs(); }, 0, {"a", "c"}, {}},
       }},
      {"nodes deleted",
       Fork,
       {
           {"y = 0", Set("y", 0), 0, {"q", "x", "z"}, {}},
           // An unobserved leaf: no other value depends on it.
           {"z deleted", Delete("z"), 0, {}, {}},
           // x -> y goes first: from the observed y up to x, and on to q;
           // then q -> x, whose walk from x (no longer above evidence) stays
           // at x.
           {"x deleted", Delete("x"), 0, {"q"}, {}},
           {"q deleted", Delete("q"), 0, {}, {}},
       }},
      {"an observed node deleted",
       Chain,
       {
           // Down to c; up to a.
           {"b = 1", Set("b", 1), 0, {"a", "c"}, {}},
           // b -> c: c has nothing observed below it; a -> b: up from the
           // observed b to a.
           {"b deleted", Delete("b"), 0, {"a", "c"}, {}},
       }},
      {"a removal after a refused finding",
       RefusedMiddle,
       {
           // b -> c first: c walks down only. b's finding is refused and
           // leaves nothing behind, also not in the record of evidence that
           // removals consult. Then a -> b: b has nothing observed below
           // it, so its walk goes down only and a and d keep their values.
           {"b -> c removed, b = 0 refused, a -> b removed",
            [](VRK_network& net) {
              net.RemoveArc(net.FindNode("b"), net.FindNode("c"));
              int status = Val(net, "b")->SetEvidence(0);
              net.RemoveArc(net.FindNode("a"), net.FindNode("b"));
              return status;
            },
            -26, {"b", "c"}, {}},
       }},
      {"a node added in the slot of a deleted one",
       ChainAndLoner,
       {
           // The finding on the lone e walks nowhere, e goes without arcs,
           // and f takes its slot: only f's own value is stale.
           {"e = 0, e deleted, f added below a",
            [](VRK_network& net) {
              int e = net.FindNode("e");
              Val(net, "e")->SetEvidence(0);
              net.DeleteNode(e);
              int f = net.AddNode(VRK_nodeDef::kCpt, "f");
              if (f != e) return -100;
              return net.AddArc(net.FindNode("a"), f);
            },
            0, {"f"}, {}},
       }},
      {"an arc added without its event",
       ChainAndLoner,
       {
           // c's walk is owed when the arc comes; walked at its time, it
           // climbs to a and no further.
           {"c = 0, e -> a added without its event",
            [](VRK_network& net) {
              int status = Val(net, "c")->SetEvidence(0);
              net.SetRelevanceOptions(VRK_network::kDefaultRelevanceOptions & ~VRK_network::kOnArcAdded);
              if (status == 0) status = net.AddArc(net.FindNode("e"), net.FindNode("a"));
              net.SetRelevanceOptions(VRK_network::kDefaultRelevanceOptions);
              return status;
            },
            0, {"a", "b"}, {}},
           {"b = 1, b -> c removed with relevance reasoning off",
            [](VRK_network& net) {
              int status = Val(net, "b")->SetEvidence(1);
              net.SetRelevanceOn(false);
              if (status == 0) status = net.RemoveArc(net.FindNode("b"), net.FindNode("c"));
              net.SetRelevanceOn(true);
              return status;
            },
            // Walked at its time, b's finding reaches a and e above it; c
            // below it was observed.
            0, {"a", "e"}, {}},
       }},
      {"relevance switched off and events left out",
       Chain,
       {
           {"a = 0, reasoning off",
            [](VRK_network& net) {
              net.SetRelevanceOn(false);
              int status = Val(net, "a")->SetEvidence(0);
              net.SetRelevanceOn(true);
              return status;
            },
            // Switched back on after a change it did not see, relevance
            // reasoning takes every value without evidence for stale.
            0, {"b", "c"}, {}},
           // Up from c to b; a's evidence stops it.
           {"c = 1", Set("c", 1), 0, {"b"}, {}},
           {"c cleared without its event",
            [](VRK_network& net) {
              net.SetRelevanceOptions(VRK_network::kDefaultRelevanceOptions & ~VRK_network::kOnEvidenceCleared);
              int status = Val(net, "c")->ClearEvidence();
              net.SetRelevanceOptions(VRK_network::kDefaultRelevanceOptions);
              return status;
            },
            0, {"c"}, {}},
           {"c = 0 without its event",
            [](VRK_network& net) {
              net.SetRelevanceOptions(VRK_network::kDefaultRelevanceOptions & ~VRK_network::kOnEvidenceSet);
              int status = Val(net, "c")->SetEvidence(0);
              net.SetRelevanceOptions(VRK_network::kDefaultRelevanceOptions);
              return status;
            },
            0, {}, {}},
       }},
  };
  return cases;
}

std::vector<std::string> InvalidIds(VRK_network& net) {
  std::vector<std::string> ids;
  for (int h : tarsk_test::Invalid(net)) ids.push_back(net.GetNode(h)->GetId());
  return ids;
}

std::map<std::string, int> ImpliedIds(VRK_network& net) {
  std::map<std::string, int> implied;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    if (value->HasPropagatedEvidence()) implied[net.GetNode(h)->GetId()] = value->GetEvidence();
  }
  return implied;
}

TEST(RelevanceSteps, EachStepMakesStaleWhatTheRulesSay) {
  for (const Case& c : Cases()) {
    VRK_network net;
    c.build(net);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << c.name;
    for (const Step& step : c.steps) {
      tarsk_test::MarkAllValid(net);
      EXPECT_EQ(step.act(net), step.status) << c.name << ": " << step.what;
      EXPECT_EQ(InvalidIds(net), step.invalid) << c.name << ": " << step.what;
      EXPECT_EQ(ImpliedIds(net), step.implied) << c.name << ": " << step.what;
    }
  }
}

// The same steps taken without reading anything in between: at the end
// every value has the flags it has when each step is walked by itself.
TEST(RelevanceSteps, StepsTakenTogetherEndAsStepsTakenOneByOne) {
  for (const Case& c : Cases()) {
    VRK_network stepwise, together;
    c.build(stepwise);
    c.build(together);
    tarsk_test::MarkAllValid(stepwise);
    tarsk_test::MarkAllValid(together);
    for (const Step& step : c.steps) {
      step.act(stepwise);
      stepwise.SettleRelevance();
      step.act(together);
    }
    for (int h = stepwise.GetFirstNode(); h >= 0; h = stepwise.GetNextNode(h))
      EXPECT_EQ(together.GetNode(h)->GetValue()->GetFlags(), stepwise.GetNode(h)->GetValue()->GetFlags())
          << c.name << ", node " << stepwise.GetNode(h)->GetId();
  }
}

TEST(RelevanceSteps, RefusalsSayWhy) {
  VRK_network net;
  Impossible(net);
  ASSERT_EQ(Val(net, "a")->SetEvidence(0), 0);
  ASSERT_EQ(Val(net, "b")->SetEvidence(2), -26);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "ERROR: conflicting evidence: outcome [State2] of node [b] is impossible: the table of node [b] gives "
               "it probability 0 where a = State0");
  VRK_network copies;
  Copies(copies);
  ASSERT_EQ(Val(copies, "c")->SetEvidence(0), 0);
  ASSERT_EQ(Val(copies, "a")->SetEvidence(1), -26);
  EXPECT_STREQ(copies.GetLogger()->GetLastErrorMessage(),
               "Outcome 'State1' of node 'a' contradicts the evidence of other nodes, which implies its outcome "
               "'State0'");
}

}  // namespace

}  // namespace relevance_steps_test
