// User-defined functions: parsing and validating definition texts, calling
// them, copying the container, re-linking calls when the set is replaced, and
// the network-level installation through a host.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "equations/eval_context.h"
#include "equations/ext_function.h"
#include "equations/ext_function_container.h"
#include "equations/ext_function_installer.h"
#include "equations/node_equation.h"
#include "equations/std_function.h"
#include "foundation/rand_gen.h"
#include "support/expression_helpers.h"

namespace ext_functions_test {

namespace {

typedef std::vector<std::string> Texts;

// Builds a container from texts that are expected to be valid. A refused set is reported with its
// message and text index but does not stop the test, and the container is returned anyway.
std::unique_ptr<VRK_extFunctionContainer> Functions(const Texts& texts) {
  std::unique_ptr<VRK_extFunctionContainer> c(new VRK_extFunctionContainer);
  int index = -1, position = -1;
  std::string message;
  EXPECT_TRUE(c->SetDefinitions(texts, &index, &position, &message)) << message << " in text " << index;
  return c;
}

TEST(UserFunctions, LaterDefinitionsCallEarlierOnes) {
  // The order matters: g can use f only because f comes before it. g(3) is 3 * 2 + 1 = 7.
  auto functions = Functions({"f(x) = x * 2", "g(y) = f(y) + 1", "Margin(price, cost) = (price - cost) / price"});
  EXPECT_EQ(EvaluateText("g(3)", {}, functions.get()), 7.0);
  // Function names ignore case, unlike variable names. The sum is 0.6 + 1, and 0.6 has no exact
  // double, hence the comparison with a small tolerance.
  EXPECT_DOUBLE_EQ(EvaluateText("margin(10, 4) + G(0)", {}, functions.get()), 1.6);
  // Arguments are evaluated in the caller's context.
  EXPECT_EQ(EvaluateText("f(a + 1) * F(b)", {{"a", 2}, {"b", 5}}, functions.get()), 60.0);
  // Printing goes through the parsed tree, so the blanks of the source text are gone.
  Texts printed;
  functions->GetDefinitions(printed);
  EXPECT_EQ(printed, (Texts{"f(x)=x*2", "g(y)=f(y)+1", "Margin(price,cost)=(price-cost)/price"}));
  EXPECT_EQ(functions->FindDefinition("MARGIN"), 2);
  EXPECT_EQ(functions->FindDefinition("h"), -1);
  // Calls print under the definition's own name.
  EXPECT_EQ(Print(*ParseText("F(2) + MARGIN(1, 1)", functions.get())), "f(2)+Margin(1,1)");
}

struct DefinitionError {
  Texts texts;
  // Place of the refused text in the list, while the position further down is a character offset
  // inside that one text.
  int index;
  const char* message;
  int position;
};

class DefinitionErrors : public testing::TestWithParam<DefinitionError> {};

TEST_P(DefinitionErrors, ReportTheFailingTextMessageAndPosition) {
  const DefinitionError& c = GetParam();
  VRK_extFunctionContainer functions;
  // A valid set goes in first, so that there is something a failed call could damage. The three
  // output pointers may be null.
  ASSERT_TRUE(functions.SetDefinitions({"old(z) = z"}, nullptr, nullptr, nullptr));
  // No row expects -9, so an output that was never written fails the comparison.
  int index = -9, position = -9;
  std::string message;
  EXPECT_FALSE(functions.SetDefinitions(c.texts, &index, &position, &message));
  EXPECT_EQ(index, c.index);
  EXPECT_EQ(message, c.message);
  EXPECT_EQ(position, c.position);
  // The previous set stays in force.
  ASSERT_EQ(functions.GetNumberOfDefinitions(), 1);
  EXPECT_EQ(functions.FindDefinition("old"), 0);
}

// Positions count from 0. An unknown function is reported just after its opening parenthesis: in
// "g(y) = f(y) + 1" the f is at 7 and the position is 9. A forbidden name on the left is reported
// just after the equals sign, 8 for "SIN(x) = x". Parameter errors point at the name itself, and a
// body that ends too early points at the end of the text. A function cannot call itself, because
// its name is not known yet while its own body is parsed.
INSTANTIATE_TEST_SUITE_P(
    UserFunctions, DefinitionErrors,
    testing::Values(DefinitionError{{"g(y) = f(y) + 1", "f(x) = x * 2"}, 0, "Unknown function: f", 9},
                    DefinitionError{{"f(x) = f(x - 1)"}, 0, "Unknown function: f", 9},
                    DefinitionError{{"f(x) = g(x)"}, 0, "Unknown function: g", 9},
                    DefinitionError{{"SIN(x) = x"}, 0, "Cannot redefine function Sin", 8},
                    DefinitionError{{"f(x) = x", "F(y) = y"}, 1, "Cannot redefine function f", 6},
                    DefinitionError{{"Normal(x) = x"}, 0, "Function Normal requires 2 parameters", 11},
                    DefinitionError{{"f(x, x) = x"}, 0, "x: duplicate parameter name", 5},
                    DefinitionError{{"f(x, y) = x"}, 0, "y: parameter not found in function body", 5},
                    DefinitionError{{"f(x) = x + z"}, 0, "z: not a function parameter", 11},
                    DefinitionError{{"f(x) = z * x + z"}, 0, "z: not a function parameter", 7},
                    DefinitionError{{"f(1) = 2"}, 0, "Parameter name required", 2},
                    DefinitionError{{"f(x + 1) = x"}, 0, "Parameter name required", 0},
                    DefinitionError{{"x = 2"}, 0, "Function name required on the LHS", 0},
                    DefinitionError{{"f(x) + 1"}, 0, "Missing toplevel =", 0},
                    DefinitionError{{"f(x) = "}, 0, "Factor expected", 7},
                    DefinitionError{{"ok(x) = x", "f(x) = Sum(x)"}, 1,
                                    "Function Sum requires at least 2 parameters", 13}));

TEST(UserFunctions, EmptyListEmptiesTheContainer) {
  auto functions = Functions({"f(x) = x"});
  // An empty list is a valid set and not an error, and it removes what was there.
  EXPECT_TRUE(functions->SetDefinitions({}, nullptr, nullptr, nullptr));
  EXPECT_EQ(functions->GetNumberOfDefinitions(), 0);
}

TEST(UserFunctions, RandomBodiesMakeCallsRandom) {
  auto functions = Functions({"f(x) = x * 2", "h(x) = Normal(x, 1)", "k(x) = h(x) + f(x)"});
  Texts deterministic;
  // Passing false leaves the random definitions out. k is missing as well: it draws nothing itself
  // but calls h, so randomness passes from callee to caller.
  functions->GetDefinitions(deterministic, false);
  EXPECT_EQ(deterministic, (Texts{"f(x)=x*2"}));
  ExprPtr call = ParseText("k(2)", functions.get());
  EXPECT_TRUE(static_cast<VRK_function*>(call.get())->IsRandom());
  EXPECT_FALSE(call->IsDeterministic());
  // The body draws from the caller's generator.
  VRK_randGen generator(3), expected(3);
  // k(2) is h(2) + f(2), one normal draw around 2 plus 4. The twin generator with the same seed
  // supplies the expected draw.
  EXPECT_EQ(EvaluateWith(*call, {}, &generator), expected.Normal(2, 1) + 4);
  // Without a context, from the shared default generator.
  VRK_stdFunction::GetDefaultGenerator()->Seed(13);
  VRK_randGen fallback(13);
  EXPECT_EQ(call->Evaluate(nullptr), fallback.Normal(2, 1) + 4);
}

TEST(UserFunctions, CallsOwnTheirDefinitionAndSurviveTheContainer) {
  auto functions = Functions({"f(x) = x * 2"});
  ExprPtr call = ParseText("f(4)", functions.get());
  std::unique_ptr<VRK_extFunctionContainer> copy(new VRK_extFunctionContainer(*functions));
  // The container goes away while a parsed call still needs its definition. The call keeps that
  // definition alive, so f(4) is still 8.
  functions.reset();
  EXPECT_EQ(call->Evaluate(nullptr), 8.0);
  ExprPtr viaCopy = ParseText("f(5)", copy.get());
  // The same holds for a call parsed against the copied container and, further down, for a clone
  // whose source call is gone.
  copy.reset();
  EXPECT_EQ(viaCopy->Evaluate(nullptr), 10.0);
  ExprPtr cloned(viaCopy->Clone());
  viaCopy.reset();
  EXPECT_EQ(cloned->Evaluate(nullptr), 10.0);
}

TEST(UserFunctions, CheckingAgainstANewSet) {
  auto original = Functions({"f(x) = x * 2", "g(x) = x"});
  ExprPtr tree = ParseText("f(1) + g(2) * f(3)", original.get());
  int index = -9;
  std::string message;
  EXPECT_TRUE(VRK_expression::CheckExtFunctions(original.get(), tree.get(), false, &index, &message));
  // A successful check leaves the index alone, so callers may read it only after a failure.
  EXPECT_EQ(index, -9);

  auto twoParameters = Functions({"f(x, y) = x + y", "g(x) = x"});
  EXPECT_FALSE(VRK_expression::CheckExtFunctions(twoParameters.get(), tree.get(), true, &index, &message));
  // The count in the message is what the existing call passes, not what the new definition takes.
  // The index names the offending definition in the new set.
  EXPECT_EQ(message, "f: expected parameter count is 1");
  EXPECT_EQ(index, 0);

  auto random = Functions({"f(x) = x", "g(x) = Uniform(0, x)"});
  // The third argument decides whether random definitions are acceptable: the same set passes with
  // true and fails with false. f is still fine in the second case, so the failure is reported for
  // g at index 1.
  EXPECT_TRUE(VRK_expression::CheckExtFunctions(random.get(), tree.get(), true, &index, &message));
  EXPECT_FALSE(VRK_expression::CheckExtFunctions(random.get(), tree.get(), false, &index, &message));
  EXPECT_EQ(message, "g: random number generators not allowed");
  EXPECT_EQ(index, 1);

  auto missing = Functions({"g(x) = x"});
  EXPECT_FALSE(VRK_expression::CheckExtFunctions(missing.get(), tree.get(), true, &index, &message));
  EXPECT_EQ(message, "f: function not found");
  // The set has no definition to point to, so the index is -1.
  EXPECT_EQ(index, -1);
  // A null container counts as an empty set. A tree with user calls fails against it, while one
  // that uses only built-in functions passes.
  EXPECT_FALSE(VRK_expression::CheckExtFunctions(nullptr, tree.get(), true, &index, &message));
  EXPECT_TRUE(VRK_expression::CheckExtFunctions(nullptr, ParseText("Sin(1)").get(), false, &index, &message));
}

TEST(UserFunctions, ReLinkingGivesCallsTheNewDefinitions) {
  auto original = Functions({"f(x) = x * 2"});
  VRK_nodeEquation equation;
  ASSERT_EQ(equation.Parse("y = f(a) + 1", nullptr, nullptr, nullptr, original.get()), 0);
  VRK_evalContext context(0);
  context.SetVariableValue(context.AddVariable("a"), 3);
  // Binding connects the variable to its slot in the context, so it must come after AddVariable
  // and before the evaluation. The result is 3 * 2 + 1 = 7.
  equation.Bind(context);
  EXPECT_EQ(equation.GetRight()->EvaluateSigned(&context), 7.0);

  auto replacement = Functions({"F(v) = v * 10 + Sqr(v)"});
  // The calls inside the equation are switched in place, with no new parse and no new Bind: 3 * 10
  // + 9 + 1 = 40. The text below shows the new definition's spelling F.
  equation.PatchExtFunctions(replacement.get());
  replacement.reset();
  original.reset();
  EXPECT_EQ(equation.GetRight()->EvaluateSigned(&context), 40.0);
  std::string text;
  equation.ToString(text);
  EXPECT_EQ(text, "y=F(a)+1");
  // A set that lacks the name leaves the call as it was.
  equation.PatchExtFunctions(Functions({"other(x) = x"}).get());
  EXPECT_EQ(equation.GetRight()->EvaluateSigned(&context), 40.0);
  // Random definitions make the equation random.
  EXPECT_FALSE(equation.IsRandom());
  equation.PatchExtFunctions(Functions({"f(x) = Normal(x, 1)"}).get());
  EXPECT_TRUE(equation.IsRandom());
}

// A network of three slots: Y (handle 0) with an equation, an empty slot 1,
// and U (handle 2) with a utility expression that must stay deterministic.
class FakeHost : public VRK_extFunctionHost {
 public:
  // The order is fixed: Install fills "installed" through the host callback, and both parses need
  // that container to resolve f. This first installation also sets the invalidation count to 1.
  FakeHost() {
    Install({"f(x) = x + 1"});
    EXPECT_EQ(equation.Parse("Y = f(1)", nullptr, nullptr, nullptr, installed.get()), 0);
    utility.reset(VRK_expression::Parse("f(2) * 2", nullptr, nullptr, nullptr, installed.get()));
  }
  // The outputs go to members, so a test can read index, position and message from the host after
  // a refusal.
  int Install(const Texts& texts) {
    return VRK_extFunctionInstaller::Install(*this, texts, &index, &position, &message);
  }
  int GetFirstNode() const override { return 0; }
  // The walk goes from 0 straight to 2, leaving out the empty slot, and the negative value ends
  // it.
  int GetNextNode(int handle) const override { return handle == 0 ? 2 : -2; }
  std::string GetNodeId(int handle) const override { return handle == 0 ? "Y" : "U"; }
  int CheckExternalFunctions(int handle, const VRK_extFunctionContainer& c, int* failing,
                             std::string* why) override {
    // Both sides of the equation must pass. The && stops at the first failure, so the message of a
    // refused left side is not overwritten by the right side. Random functions are allowed here
    // but not for the utility below.
    if (handle == 0)
      return VRK_expression::CheckExtFunctions(&c, equation.GetLeft(), true, failing, why) &&
                     VRK_expression::CheckExtFunctions(&c, equation.GetRight(), true, failing, why)
                 ? 0
                 : -2;
    return VRK_expression::CheckExtFunctions(&c, utility.get(), false, failing, why) ? 0 : -2;
  }
  void SetExternalFunctions(int handle, const VRK_extFunctionContainer& c) override {
    if (handle == 0)
      equation.PatchExtFunctions(&c);
    else
      VRK_expression::PatchExtFunctions(&c, utility.get());
  }
  // The host takes ownership, and reset deletes the previous set. That does no harm to existing
  // calls, since calls keep their own definitions alive.
  void InstallExtFunctions(VRK_extFunctionContainer* c) override { installed.reset(c); }
  void InvalidateValues() override { invalidations++; }

  VRK_nodeEquation equation;
  ExprPtr utility;
  std::unique_ptr<VRK_extFunctionContainer> installed;
  int invalidations = 0;
  int index = -9, position = -9;
  std::string message;
};

TEST(UserFunctionInstaller, ReplacesTheSetWhenEveryNodeAcceptsIt) {
  FakeHost host;
  EXPECT_EQ(host.equation.GetRight()->Evaluate(nullptr), 2.0);
  // g has to come before f, which calls it. Afterwards f(1) is 100 and f(2) * 2 is 400, though
  // neither tree was parsed again.
  EXPECT_EQ(host.Install({"g(x) = x", "f(x) = g(x) * 100"}), 0);
  EXPECT_EQ(host.equation.GetRight()->Evaluate(nullptr), 100.0);
  EXPECT_EQ(host.utility->Evaluate(nullptr), 400.0);
  EXPECT_EQ(host.installed->GetNumberOfDefinitions(), 2);
  // One from the constructor's installation and one from this replacement.
  EXPECT_EQ(host.invalidations, 2);
}

TEST(UserFunctionInstaller, RefusalsKeepTheOldSet) {
  // The first three sets parse well and are refused by a node, so the position is 0 and the
  // message ends with that node's id. The last one fails while parsing, so its position is a real
  // offset and no node is named. The first set passes Y, which accepts random functions, and fails
  // only at U.
  struct Case {
    Texts texts;
    int index;
    int position;
    const char* message;
  } cases[] = {
      {{"f(x) = Normal(x, 1)"}, 0, 0, "f: random number generators not allowed in node U"},
      {{"f(x, y) = x + y"}, 0, 0, "f: expected parameter count is 1 in node Y"},
      {{"g(x) = x"}, -1, 0, "f: function not found in node Y"},
      {{"g(x) = x", "f(x) = "}, 1, 7, "Factor expected"},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh host, so a set that slipped through could not influence the next row.
    FakeHost host;
    // Comparing the address proves that the very same container is kept, and not an equal one
    // built again.
    const VRK_extFunctionContainer* before = host.installed.get();
    EXPECT_EQ(host.Install(c.texts), -4);
    EXPECT_EQ(host.index, c.index);
    EXPECT_EQ(host.position, c.position);
    EXPECT_EQ(host.message, c.message);
    EXPECT_EQ(host.installed.get(), before);
    EXPECT_EQ(host.invalidations, 1);  // only the first installation
    // f(1) is 2 and f(2) * 2 is 6, the values of the first set. Had one node been switched before
    // another refused, one of the two would differ.
    EXPECT_EQ(host.equation.GetRight()->Evaluate(nullptr), 2.0);
    EXPECT_EQ(host.utility->Evaluate(nullptr), 6.0);
  }
}

}  // namespace

}  // namespace ext_functions_test
