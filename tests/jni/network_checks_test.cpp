// The argument checks of the network natives on a real network, through a
// fake JNI environment (so that they also run under the sanitizers).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "jni/fake_jni_env.h"
#include "jni/glue/arg_checks.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/glue/submodel_helpers.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"

namespace network_checks_test {

namespace {

// The message of the std::invalid_argument or std::runtime_error the call throws.
template <class Call>
std::string Refusal(Call&& call) {
  // An exception not derived from std::exception passes through and fails the test.
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  // A text no check produces, so a missing refusal shows up as a plain mismatch.
  return "(nothing thrown)";
}

class NetworkChecks : public ::testing::Test {
 protected:
  // Handles follow the order of adding: Rain 0, Gone 1, Act 2, Worth 3. Deleting Gone leaves a
  // hole at 1 and does not renumber the others, so the tests have a handle that is in range but
  // dead.
  NetworkChecks() {
    net.AddNode(VRK_nodeDef::kCpt, "Rain");
    net.AddNode(VRK_nodeDef::kCpt, "Gone");
    net.AddNode(VRK_nodeDef::kDecision, "Act");
    net.AddNode(VRK_nodeDef::kUtility, "Worth");
    net.DeleteNode(1);
  }
  jstring S(const std::u16string& text) { return fake.MakeString(text); }

  FakeJniEnv fake;
  // Initialised from fake, so it must stay declared after it.
  JNIEnv* env = fake.env();
  VRK_network net;
};

TEST_F(NetworkChecks, NodeHandles) {
  EXPECT_EQ(CheckNodeHandle(&net, 0), net.GetNode(0));
  // A deleted node's handle gets the same refusal as one that was never given out.
  EXPECT_EQ(Refusal([&] { CheckNodeHandle(&net, 1); }), "Invalid node handle: 1");
  EXPECT_EQ(Refusal([&] { CheckNodeHandle(&net, -1); }), "Invalid node handle: -1");
  // The largest int: a check that added to the handle before comparing would overflow here.
  EXPECT_EQ(Refusal([&] { CheckNodeHandle(&net, 2147483647); }), "Invalid node handle: 2147483647");
}

TEST_F(NetworkChecks, OutcomeIndices) {
  EXPECT_EQ(CheckOutcomeIndex(&net, 0, 1), net.GetNode(0));
  // Rain has two outcomes, State0 and State1, so 2 is the first index past the end.
  EXPECT_EQ(Refusal([&] { CheckOutcomeIndex(&net, 0, 2); }),
            "Invalid outcome index 2 for node 'Rain', valid indices are 0..1");
  // Index 0 would suit a live node; the handle is what is refused.
  EXPECT_EQ(Refusal([&] { CheckOutcomeIndex(&net, 1, 0); }), "Invalid node handle: 1");
  // A node without outcomes has no range to name.
  EXPECT_EQ(Refusal([&] { CheckOutcomeIndex(&net, 3, 0); }),
            "Invalid outcome index 0 for node 'Worth': a utility node has no outcomes");
}

TEST_F(NetworkChecks, Slices) {
  EXPECT_EQ(Refusal([&] { CheckSlice(&net, 0); }),
            "Slice index must be less than slice count, which is set to 0: the network has no dynamic part");
  // -3 is less than the slice count of 0, so the upper bound alone would let it through; the sign
  // needs its own test.
  EXPECT_EQ(Refusal([&] { CheckSlice(&net, -3); }), "Slice cannot be negative");
}

TEST_F(NetworkChecks, IdentifiersAreConvertedAndReleased) {
  EXPECT_EQ(NodeIdToHandle(env, &net, S(u"Act")), 2);
  EXPECT_EQ(Refusal([&] { NodeIdToHandle(env, &net, S(u"Gone")); }), "Invalid node identifier: 'Gone'");
  EXPECT_EQ(Refusal([&] { NodeIdToHandle(env, &net, nullptr); }), "Invalid node identifier: null");
  // The identifier arrives as UTF-16, and the message carries it as UTF-8: U+00E9 becomes C3 A9.
  EXPECT_EQ(Refusal([&] { NodeIdToHandle(env, &net, S(u"R\u00e9gen")); }), "Invalid node identifier: 'R\xC3\xA9gen'");
  EXPECT_EQ(OutcomeIdToIndex(env, &net, 0, S(u"State1")), 1);
  EXPECT_EQ(Refusal([&] { OutcomeIdToIndex(env, &net, 0, S(u"State2")); }),
            "Invalid outcome identifier 'State2' for node 'Rain', valid identifiers are 'State0', 'State1'");
  // A null identifier is refused before the handle is looked at.
  EXPECT_EQ(Refusal([&] { OutcomeIdToIndex(env, &net, 99, nullptr); }), "Invalid outcome identifier: null");
  // With an identifier present, the bad handle is reported and the outcome is not looked up.
  EXPECT_EQ(Refusal([&] { OutcomeIdToIndex(env, &net, 99, S(u"State0")); }), "Invalid node handle: 99");
  EXPECT_EQ(Refusal([&] { OutcomeIdToIndex(env, &net, 3, S(u"State0")); }),
            "Invalid outcome identifier 'State0' for node 'Worth', which has no outcomes");
  // The characters borrowed from each Java string were given back, also on the calls that threw.
  EXPECT_EQ(fake.charsHeld, 0);
}

// An unknown outcome identifier names the node's outcomes, a long list cut
// after the first kMaxNamedOutcomes with the count of all of them.
TEST(OutcomeIdRefusal, NamesTheValidIdentifiers) {
  std::vector<std::string> many;
  std::string first20;
  // Builds s0 to s24 and, beside them, the quoted list of the first 20: 's0', 's1' and so on up to
  // 's19'. The 20 has to follow kMaxNamedOutcomes if that changes.
  for (int k = 0; k < 25; k++) {
    many.push_back("s" + std::to_string(k));
    if (k < 20) first20 += (k > 0 ? ", 's" : "'s") + std::to_string(k) + "'";
  }
  // Exactly at the limit: the whole list is named, with no dots and no count.
  std::vector<std::string> exactly20(many.begin(), many.begin() + 20);
  std::vector<std::string> none;
  // A null list and an empty one differ: null adds nothing to the message, while empty says that
  // the node has no outcomes.
  const struct {
    const std::vector<std::string>* valid;
    std::string tail;
  } cases[] = {{nullptr, ""},
               {&none, ", which has no outcomes"},
               {&exactly20, ", valid identifiers are " + first20},
               {&many, ", valid identifiers are " + first20 + ", ... (25 in all)"}};
  for (const auto& c : cases)
    EXPECT_EQ(Refusal([&] { ThrowInvalidOutcomeId("x", "N", c.valid); }),
              "Invalid outcome identifier 'x' for node 'N'" + c.tail);
}

TEST_F(NetworkChecks, DefinitionAndValueKinds) {
  // Pointers are compared: the check returns the node's own definition, not a copy.
  EXPECT_EQ(CheckDefinitionType(&net, 2, VRK_nodeDef::kDecision, "Decision"), net.GetNode(2)->GetDefinition());
  // The type named in the message is the text passed as the last argument.
  EXPECT_EQ(Refusal([&] { CheckDefinitionType(&net, 0, VRK_nodeDef::kEquation, "Equation"); }),
            "Node 'Rain' must be of type Equation");
  // A decision counts as discrete, as a chance node does; the utility node below is refused.
  EXPECT_NE(GetDiscreteDefinition(&net, 2), nullptr);
  EXPECT_EQ(Refusal([&] { GetDiscreteDefinition(&net, 3); }),
            "Node Worth has invalid definition type: TABLE (a utility node has no outcomes; this call needs a node "
            "with two or "
            "more outcomes)");
  EXPECT_EQ(GetBeliefVectorValue(&net, 0), net.GetNode(0)->GetValue());
  EXPECT_EQ(
      Refusal([&] { GetBeliefVectorValue(&net, 2); }),
      "Node Act has invalid value type id: 6, belief vector expected (it is a decision node, whose value holds no "
      "beliefs)");
}

TEST_F(NetworkChecks, Submodels) {
  EXPECT_EQ(GetMainSubmodel(&net), 0x8000);
  EXPECT_EQ(SubmodelIdToHandle(env, &net, S(u"Unnamed")), 0x8000);
  EXPECT_EQ(Refusal([&] { SubmodelIdToHandle(env, &net, S(u"Sub")); }), "Invalid submodel id: 'Sub'");
  // A null submodel identifier gets the general message for null strings, unlike a null node
  // identifier, which is reported as an invalid one.
  EXPECT_EQ(Refusal([&] { SubmodelIdToHandle(env, &net, nullptr); }), "Unexpected null Java string.");
}

TEST_F(NetworkChecks, TextBoxesOfASubmodel) {
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int sub = set.CreateSubmodel(VRK_submodelSet::kMain, "Sub");
  ASSERT_GE(sub, 0);
  // Two boxes make 0 and 1 the valid indices and 2 the first one refused.
  set.GetSubmodel(sub)->textBoxes.resize(2);
  set.GetSubmodel(sub)->textBoxes[1].text = "second";
  EXPECT_EQ(CheckSubmodelHandle(&net, sub, 1).text, "second");
  // Equal addresses show that the caller gets the stored box itself, so a change made through the
  // reference reaches the network.
  EXPECT_EQ(&CheckSubmodelHandle(&net, sub, 0), &set.GetSubmodel(sub)->textBoxes[0]);
  EXPECT_EQ(Refusal([&] { CheckSubmodelHandle(&net, sub, 2); }), "Invalid textbox index: 2");
  EXPECT_EQ(Refusal([&] { CheckSubmodelHandle(&net, sub, -1); }), "Negative textbox index");
  // The main submodel is a valid handle but has no text boxes, so even index 0 is refused.
  EXPECT_EQ(Refusal([&] { CheckSubmodelHandle(&net, VRK_submodelSet::kMain, 0); }), "Invalid textbox index: 0");
  // 0x8000 is 32768, so the handle in the message is 32768 + 7 = 32775.
  EXPECT_EQ(Refusal([&] { CheckSubmodelHandle(&net, 0x8000 + 7, 0); }), "Invalid submodel handle: 32775");
  // Both arguments are bad; the submodel is reported, so its handle is checked before the index.
  EXPECT_EQ(Refusal([&] { CheckSubmodelHandle(&net, 5, -1); }), "Invalid submodel handle: 5");
  EXPECT_EQ(SubmodelIdToHandle(env, &net, S(u"Sub")), sub);
}

// The identifier form resolves the node under its own guard and hands the
// handle to its twin; a failed resolution leaves one Java exception and the
// default result, and the twin is not called.
jint TwinTimesTen(JNIEnv*, jobject, jint handle, jint extra) { return handle * 10 + extra; }

TEST_F(NetworkChecks, IdentifierOverloadCallsItsTwin) {
  // The overloads take the network from the wrapper object through the peer field, so the field
  // has to be set up before the first of them runs.
  ASSERT_TRUE(InitPeerField(env, reinterpret_cast<jclass>(&fake)));
  jobject self = fake.MakeWrapper(reinterpret_cast<jlong>(&net));
  // Worth is node 3, so the twin returns 3 * 10 + 7 = 37.
  EXPECT_EQ(WithNodeId(env, self, S(u"Worth"), TwinTimesTen, 7), 37);
  EXPECT_FALSE(fake.pending);
  // Had the twin run with handle 0 it would have returned 7, so 0 shows that it was not called.
  EXPECT_EQ(WithNodeId(env, self, S(u"Nope"), TwinTimesTen, 7), 0);
  EXPECT_TRUE(fake.pending);
  EXPECT_EQ(fake.thrownBytes, "Invalid node identifier: 'Nope'");
  // Cleared by hand so that the next call starts without a pending exception.
  fake.pending = false;
  // Node 0 and outcome State1, index 1, give 0 * 10 + 1 = 1.
  EXPECT_EQ(WithOutcomeId(env, self, 0, S(u"State1"),
                          [](JNIEnv*, jobject, jint node, jint outcome) -> jint { return node * 10 + outcome; }),
            1);
  EXPECT_EQ(fake.charsHeld, 0);
}

// Parents given by identifier: the child is checked first, then the
// identifier converted (null is no node name here) and looked up.
TEST_F(NetworkChecks, ParentIdentifiersGiveTheirPositionAmongTheParents) {
  // The order of the two calls sets the positions expected below: Rain becomes parent 0 of Worth
  // and Act parent 1.
  ASSERT_EQ(net.AddArc(0, 3), 0);
  ASSERT_EQ(net.AddArc(2, 3), 0);
  EXPECT_EQ(ParentIdToPosition(env, &net, 3, S(u"Act")), 1);
  EXPECT_EQ(ParentIdToPosition(env, &net, 3, S(u"Rain")), 0);
  // Worth exists, so the lookup succeeds; the refusal is about the missing arc, which runs from
  // Act to Worth and not back.
  EXPECT_EQ(Refusal([&] { ParentIdToPosition(env, &net, 2, S(u"Worth")); }), "Node 'Act' is not a child of node 'Worth'");
  EXPECT_EQ(Refusal([&] { ParentIdToPosition(env, &net, 3, S(u"Gone")); }), "Invalid node identifier: 'Gone'");
  EXPECT_EQ(Refusal([&] { ParentIdToPosition(env, &net, 3, nullptr); }), "Unexpected null Java string.");
  // Both arguments are bad, and the child's handle is the one reported.
  EXPECT_EQ(Refusal([&] { ParentIdToPosition(env, &net, 1, nullptr); }), "Invalid node handle: 1");

  ASSERT_TRUE(InitPeerField(env, reinterpret_cast<jclass>(&fake)));
  jobject self = fake.MakeWrapper(reinterpret_cast<jlong>(&net));
  // Gives each argument its own decimal digit, so a swapped or wrong one shows in the result.
  auto twin = [](JNIEnv*, jobject, jint node, jint position, jint extra) -> jint {
    return node * 100 + position * 10 + extra;
  };
  // Worth is 3 and Act its parent at position 1: 300 + 10 + 7 = 317.
  EXPECT_EQ(WithParentId(env, self, 3, S(u"Act"), twin, 7), 317);
  EXPECT_FALSE(fake.pending);
  // Rain has no parents. A twin called with position 0 would return 7, so the 0 is the default
  // result.
  EXPECT_EQ(WithParentId(env, self, 0, S(u"Act"), twin, 7), 0);
  EXPECT_TRUE(fake.pending);
  EXPECT_EQ(fake.thrownBytes, "Node 'Rain' is not a child of node 'Act'");
  EXPECT_EQ(fake.charsHeld, 0);
}

}  // namespace

}  // namespace network_checks_test
