/*
 * Turns the texts of a plate node's equations into two maps that must agree: equations by order
 * and parent handles by lag. Parse fills both, checking each text's left side and then its
 * right-side references from left to right, and takes the order from the largest lag found. AddArc
 * and RemoveParent later edit equation terms and arc sets together, while the queries read one map
 * or the other. Parents are handles in the arcs but identifiers in the equations, so the editing
 * calls take both.
 */
#include "dynamic/temporal_equations.h"

#include <algorithm>
#include <climits>

#include "dynamic/dbn_impl.h"
#include "dynamic/equation_patchers.h"
#include "equations/equation_def.h"
#include "equations/expression.h"
#include "equations/expression_leaves.h"
#include "equations/expression_visitor.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Gathers the variable leaves met in a traversal as borrowed pointers into the expression tree,
// usable only while the parsed equation lives.
class VariableCollector : public VRK_constExpressionVisitor {
 public:
  void VisitVariable(const VRK_variable* v) override { found.push_back(v); }
  std::vector<const VRK_variable*> found;
};

// Returns false so that a check can fill the failure and leave Parse in one statement.
bool Fail(VRK_temporalEquations::Failure& failure, int index, int position, const std::string& message) {
  failure.index = index;
  failure.position = position;
  failure.message = message;
  return false;
}

}  // namespace

// Takes the texts in order, since each is checked against the subscript variable and the orders of
// those before it. The result is emptied first and filled as texts pass, so after a false return
// it may hold part of the equations and arcs.
bool VRK_temporalEquations::Parse(const VRK_network& network, const VRK_equation& definition,
                                  const std::vector<std::string>& texts, const char* givenId,
                                  VRK_temporalEquations& result, Failure& failure) {
  result.equations.clear();
  result.arcs.clear();
  int self = definition.GetHandle();
  const char* ownId = definition.GetNodeId();
  std::string id = givenId != nullptr ? givenId : (ownId != nullptr ? ownId : "");
  if (network.GetTemporalType(self) != VRK_node::kPlate)
    return Fail(failure, -1, -1, std::string(ownId != nullptr ? ownId : "") + " is not a temporal plate node");
  if (texts.empty())
    return Fail(failure, -1, -1,
                "No equations: give the equation of slice 0 (" + id + "{0} = ...) and one per temporal order (" + id +
                    "{t+1} = ...)");

  if (texts.size() == 1) {
    std::vector<std::string> variables;
    std::string message;
    int position = 0;
    // The alternate name is passed only when it differs from the node's own identifier; otherwise
    // validation gets null.
    const char* alternate = givenId != nullptr && id != (ownId != nullptr ? ownId : "") ? givenId : nullptr;
    if (!const_cast<VRK_equation&>(definition).ValidateEquation(texts[0], variables, message, &position, nullptr,
                                                                  alternate))
      return Fail(failure, 0, position, message);
    VRK_nodeEquation parsed;
    VRK_nodePositions positions;
    parsed.Parse(texts[0], nullptr, nullptr, &positions, network.GetExtFunctionContainer());
    // Sorted by text position so that the leftmost subscripted variable is the one reported.
    std::sort(positions.begin(), positions.end(),
              [](const std::pair<const VRK_expression*, int>& a, const std::pair<const VRK_expression*, int>& b) {
                return a.second < b.second;
              });
    for (const auto& entry : positions)
      if (entry.first->GetKind() == VRK_expression::kVariable &&
          static_cast<const VRK_variable*>(entry.first)->GetSubscript() != nullptr)
        return Fail(failure, 0, entry.second, "Subscripts are not allowed in single equation for a plate node");
    return true;
  }

  // These outlive the loop: the first left side with a subscript variable fixes the name for the
  // texts after it.
  std::string v;
  bool haveVariable = false;
  for (size_t t = 0; t < texts.size(); t++) {
    int i = static_cast<int>(t);
    VRK_nodeEquation parsed;
    VRK_nodePositions positions;
    int parsePosition = 0;
    std::string parseMessage;
    if (parsed.Parse(texts[t], &parsePosition, &parseMessage, &positions, network.GetExtFunctionContainer()) != 0)
      return Fail(failure, i, parsePosition, parseMessage);

    // The left side.
    const VRK_expression* leftSide = parsed.GetLeft();
    if (leftSide == nullptr || leftSide->GetKind() != VRK_expression::kVariable)
      return Fail(failure, i, 0, "Variable expected on the LHS");
    const VRK_variable* left = static_cast<const VRK_variable*>(leftSide);
    if (left->GetName() != id) return Fail(failure, i, 0, "Invalid variable on the LHS, expected '" + id + "'");
    const VRK_subscript* ls = left->GetSubscript();
    if (ls == nullptr) return Fail(failure, i, 0, "LHS subscript expression missing");
    int k = ls->offset;
    if (k < 0) return Fail(failure, i, 0, "Negative subscript expressions are not allowed on the LHS of this equation");
    bool constantLeft = ls->name.empty();
    // Constant left sides come first and count up from 0, as in x{0}, x{1}, x{t+2}. Once a text
    // has used a variable, a later constant is refused; a second text starting with x{2} fails
    // because k = 2 differs from i = 1.
    if (constantLeft) {
      if (haveVariable)
        return Fail(failure, i, 0, "Constant subscript expression is not allowed on the LHS of this equation");
      if (k != i) return Fail(failure, i, 0, std::to_string(i) + " expected as subscript expression");
    } else {
      if (haveVariable && ls->name != v)
        return Fail(failure, i, 0, "Subscript expression variable is invalid, expected '" + v + "'");
      v = ls->name;
      haveVariable = true;
    }

    // The right side, in text order.
    VariableCollector collector;
    if (parsed.GetRight() != nullptr) parsed.GetRight()->Traverse(collector);
    std::vector<std::pair<const VRK_variable*, int>> refs;
    for (const VRK_variable* ref : collector.found) {
      int at = 0;
      for (const auto& entry : positions)
        if (entry.first == ref) at = entry.second;
      refs.emplace_back(ref, at);
    }
    // Checking in text order makes the first error met the leftmost one; references with equal
    // positions keep their traversal order.
    std::stable_sort(refs.begin(), refs.end(),
                     [](const std::pair<const VRK_variable*, int>& a, const std::pair<const VRK_variable*, int>& b) {
                       return a.second < b.second;
                     });
    int largestLag = 0;
    for (const auto& entry : refs) {
      const VRK_variable* ref = entry.first;
      const VRK_subscript* rs = ref->GetSubscript();
      // The bare subscript variable, such as t in x{t+1} = t, is the slice index and not a node:
      // it is not looked up and makes no arc.
      if (rs == nullptr && !ls->name.empty() && ref->GetName() == ls->name) continue;
      std::string text;
      ref->ToStringSigned(text);
      auto refFail = [&](const std::string& reason) { return Fail(failure, i, entry.second, text + ": " + reason); };
      int handle;
      // References to the node itself resolve to self without a lookup, because id may be a given
      // name that the network does not hold for this node.
      if (ref->GetName() == id) {
        if (self < 0) return refFail("Unknown node identifier");
        handle = self;
      } else {
        handle = network.FindNode(ref->GetName().c_str());
      }
      if (handle < 0) return refFail("Unknown node identifier");
      int type = network.GetTemporalType(handle);
      if (rs != nullptr && type != VRK_node::kPlate)
        return refFail("Subscript expressions are not allowed for non-plate nodes");
      if (rs == nullptr && type == VRK_node::kPlate) return refFail("Subscript expressions are required for plate nodes");
      // Stays 0 for parents outside the plate, so their arcs are recorded as ordinary ones.
      int lag = 0;
      if (type == VRK_dbnImpl::kAnchor) {
        if (i != 0) return refFail("Anchor nodes can only be referenced in the first equation");
      } else if (type == VRK_node::kTerminal) {
        return refFail("Terminal nodes cannot be referenced in temporal equations");
      } else if (type == VRK_node::kPlate) {
        // rs is not null here, a plate reference without subscript having been refused above. Two
        // constants match as well, both names being empty: x{1} = x{0} has k = 1 and offset 0,
        // hence lag 1.
        if (rs->name == ls->name) {
          // A larger offset would make a slice depend on a later one: in x{t+1} = x{t+2}, 2
          // exceeds k = 1.
          if (rs->offset > k)
            return refFail("Subscript expression cannot contain time delta greater than " + std::to_string(k));
          lag = k - rs->offset;
        } else if (constantLeft) {
          return refFail("Constant subscript expression expected");
        } else {
          return refFail("Invalid subscript expression variable, expected " + ls->name);
        }
      }
      // Only a reference to another node within the same slice is put to ValidateArc; a lagged one
      // joins two different slices. A refusal replaces the message alone, leaving index and
      // position as they were, and parsing goes on.
      if (lag == 0 && handle != self) {
        int code = const_cast<VRK_network&>(network).ValidateArc(handle, self);
        if (code != 0)
          failure.message = "Can't add static arc from " + ref->GetName() + ", error code " + std::to_string(code);
      }
      result.arcs[lag].insert(handle);
      largestLag = std::max(largestLag, lag);
    }

    int order;
    if (i == 0) {
      if (largestLag != 0) return Fail(failure, 0, 0, "First equation must specify initial conditions");
      order = 0;
    } else {
      // x{t+2} = x{t+1} + x{t} has lags 1 and 2, so its order is 2; x{1} = 3 has no lag and takes
      // its constant offset, 1. A variable left side without a lag gets order 0, which the first
      // equation already holds, so the duplicate check refuses it.
      order = largestLag != 0 ? largestLag : (constantLeft ? k : 0);
    }
    if (result.equations.count(order) != 0)
      return Fail(failure, i, 0, "Duplicate equation of order " + std::to_string(order));
    // Orders must rise with the texts but may leave gaps: 0, 1, 3 passes, while 0, 3, 1 stops at
    // the third text.
    if (!result.equations.empty() && order < result.equations.rbegin()->first)
      return Fail(failure, i, 0,
                  "Invalid equation order " + std::to_string(order) + ", expected value greater than " +
                      std::to_string(result.equations.rbegin()->first));
    result.equations.emplace(order, parsed);
  }
  return true;
}

// The handle goes into arcs and the identifier into the equation; the caller must pass two that
// name the same node.
void VRK_temporalEquations::AddArc(const std::string& nodeId, int parent, const std::string& parentId, int lag) {
  auto it = equations.find(lag);
  const VRK_expression* left = it != equations.end() ? it->second.GetLeft() : nullptr;
  const VRK_subscript* ls = left != nullptr && left->GetKind() == VRK_expression::kVariable
                                ? static_cast<const VRK_variable*>(left)->GetSubscript()
                                : nullptr;
  if (it != equations.end() && ls != nullptr) {
    // The offset is chosen so that left minus right equals the lag: for lag 2, x{t+2} gains p{t}
    // and the constant x{2} gains p{0}.
    VRK_subscript s(ls->offset - lag, ls->name);
    it->second.AddTerm(parentId, &s);
  } else {
    // Reuses the variable of the other equations, since Parse accepts just one name across the
    // texts. With lag 2 and w = t the new equation is x{t+2} = p{t}.
    std::string w = GetSubscriptVariable();
    if (w.empty()) w = "t";
    VRK_subscript leftSub(lag, w), parentSub(0, w);
    VRK_nodeEquation equation(nodeId.c_str(), &leftSub);
    equation.AddTerm(parentId, &parentSub);
    equations[lag] = equation;
  }
  arcs[lag].insert(parent);
}

void VRK_temporalEquations::RemoveParent(int parent, const std::string& parentId, int lag,
                                         std::vector<Rewrite>* rewrites) {
  for (auto it = equations.begin(); it != equations.end();) {
    Rewrite rewrite;
    bool goes = false;
    if (RemoveParentFrom(it->second, parentId, lag, &goes, rewrites != nullptr ? &rewrite : nullptr) &&
        rewrites != nullptr)
      rewrites->push_back(std::move(rewrite));
    if (goes)
      it = equations.erase(it);
    else
      ++it;
  }
  // Sets that become empty are erased, so that GetParents answers null for a lag without parents
  // and the test below can see that no arc is left.
  for (auto it = arcs.begin(); it != arcs.end();) {
    if (lag < 0 || it->first == lag) it->second.erase(parent);
    if (it->second.empty())
      it = arcs.erase(it);
    else
      ++it;
  }
  // With no arc of any lag left, the remaining equations go too and empty() turns true.
  if (arcs.empty()) equations.clear();
}

// An equation that does not name the parent is left as it is, and its text
// is not written out for a rewrite that will not be reported.
bool VRK_temporalEquations::RemoveParentFrom(VRK_nodeEquation& equation, const std::string& parentId, int lag,
                                             bool* goes, Rewrite* rewrite) {
  // The old text has to be written out before the patcher runs, since the patcher changes the
  // equation in place.
  std::string before;
  if (rewrite != nullptr && equation.UsesVariable(parentId)) equation.ToString(before);
  PatchRemoveVariable patcher(parentId, lag);
  equation.ApplyPatcher(patcher);
  *goes = patcher.Found() && patcher.Emptied() && lag != 0;
  // Without a match the rewrite is left untouched, and RemoveParent does not report it.
  if (!patcher.Found()) return false;
  if (rewrite != nullptr) {
    rewrite->before = std::move(before);
    rewrite->after.clear();
    if (!*goes) equation.ToString(rewrite->after);
  }
  return true;
}

// Steps back from the first order above the slice to the largest one not above it: with orders 0,
// 1 and 3, slice 2 uses order 1. Null, with order unwritten, when there are no equations or the
// slice lies below the smallest order.
const VRK_nodeEquation* VRK_temporalEquations::FindForSlice(int slice, int* order) const {
  auto it = equations.upper_bound(slice);
  if (it == equations.begin()) return nullptr;
  --it;
  if (order != nullptr) *order = it->first;
  return &it->second;
}

void VRK_temporalEquations::GetOrders(std::vector<int>& out) const {
  out.clear();
  for (const auto& e : equations) out.push_back(e.first);
}

// -1 tells an empty object from one that holds just the initial equation, of order 0.
int VRK_temporalEquations::GetMaxOrder() const { return equations.empty() ? -1 : equations.rbegin()->first; }

// The pointer leads into arcs and lasts until that lag's set is erased, as RemoveParent may do.
const std::set<int>* VRK_temporalEquations::GetParents(int lag) const {
  auto it = arcs.find(lag);
  return it != arcs.end() ? &it->second : nullptr;
}

bool VRK_temporalEquations::HasArc(int parent, int lag) const {
  const std::set<int>* set = GetParents(lag);
  return set != nullptr && set->count(parent) != 0;
}

bool VRK_temporalEquations::HasParent(int parent) const {
  for (const auto& a : arcs)
    if (a.second.count(parent) != 0) return true;
  return false;
}

// Appends to out without clearing it, unlike GetOrders.
void VRK_temporalEquations::GetArcs(std::vector<std::pair<int, int>>& out) const {
  for (const auto& a : arcs)
    for (int p : a.second) out.emplace_back(p, a.first);
}

// Also appends, so one list can gather several children. The child comes from the caller because
// the object does not store its own node's handle.
void VRK_temporalEquations::GetArcsFrom(int parent, int child, std::vector<std::pair<int, int>>& out) const {
  for (const auto& a : arcs)
    if (a.second.count(parent) != 0) out.emplace_back(child, a.first);
}

// arcs needs no change here, as it holds handles and not names.
void VRK_temporalEquations::RenameVariable(const std::string& oldName, const std::string& newName) {
  for (auto& e : equations) e.second.RenameVariable(oldName, newName);
}

// Touches the equations alone: a patcher that adds or removes references leaves arcs as it was.
void VRK_temporalEquations::ApplyPatcher(VRK_equationPatcher& patcher) {
  for (auto& e : equations) e.second.ApplyPatcher(patcher);
}

// Passes over constant left sides and takes the first name found, in ascending order of the
// equations. Empty when no left side has a variable; AddArc then falls back to t.
std::string VRK_temporalEquations::GetSubscriptVariable() const {
  for (const auto& e : equations) {
    const VRK_expression* left = e.second.GetLeft();
    if (left == nullptr || left->GetKind() != VRK_expression::kVariable) continue;
    const VRK_subscript* s = static_cast<const VRK_variable*>(left)->GetSubscript();
    if (s != nullptr && !s->name.empty()) return s->name;
  }
  return std::string();
}

// One random equation is enough for false; without equations the answer is true.
bool VRK_temporalEquations::IsDeterministic() const {
  for (const auto& e : equations)
    if (e.second.IsRandom()) return false;
  return true;
}
