#include "jni/glue/engine_error.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/log_capture.h"
#include "foundation/logger.h"

namespace engine_error_test {

namespace {

TEST(EngineError, MessageHasCodeOperationAndOnlyANonEmptyText) {
  struct Case {
    const char* op;
    int code;
    const char* text;
    const char* message;
  } cases[] = {
      {"ReadFile", -2, nullptr, "TARSK error -2 in function ReadFile"},
      {"ReadFile", -2, "", "TARSK error -2 in function ReadFile"},
      {"SetEvidence", -2, "bad", "TARSK error -2 in function SetEvidence. \nbad"},
      {"Op", 0, nullptr, "TARSK error 0 in function Op"},
      {"Op", 12, "x\ny", "TARSK error 12 in function Op. \nx\ny"},
  };
  for (const Case& c : cases) {
    tarsk_exception e(c.op, c.code, c.text);
    EXPECT_STREQ(e.what(), c.message);
    EXPECT_EQ(e.code, c.code);
  }
}

TEST(EngineError, ThrowersRaiseTheBindingException) {
  try {
    ThrowEngineError("AddArc", -11);
    FAIL();
  } catch (const tarsk_exception& e) {
    EXPECT_STREQ(e.what(), "TARSK error -11 in function AddArc");
    EXPECT_EQ(e.code, -11);
  }
  try {
    ThrowEngineError("SetId", -30, std::string("taken"));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "TARSK error -30 in function SetId. \ntaken");
  }
}

// The messages of the call: those logged while the innermost capture is open
// (Guard opens one per native call), also through a redirect, never older
// ones; a message the exception's own text holds already is left out.
TEST(EngineError, CarriesTheMessagesLoggedDuringTheCall) {
  VRK_logger log;
  log.Error(-9, "before the call");
  VRK_logCapture call;
  log.Error(-2, "first");
  log.Error(-103, "second");
  tarsk_exception plain("ReadFile", -103);
  EXPECT_STREQ(plain.what(), "TARSK error -103 in function ReadFile. \nfirst\nsecond");
  tarsk_exception withText("SetEquation", -4, "second");
  // The text handed back comes first, each reason on a line of its own.
  EXPECT_STREQ(withText.what(), "TARSK error -4 in function SetEquation. \nsecond\nfirst");
  {
    VRK_logCapture inner;
    VRK_logger target;
    VRK_logger redirected;
    redirected.Redirect(&target);
    redirected.Error(-2, "through a redirect");
    EXPECT_EQ(redirected.GetNumberOfErrors(), 0);
    EXPECT_EQ(target.GetNumberOfErrors(), 1);
    tarsk_exception nested("AddArc", -11);
    EXPECT_STREQ(nested.what(), "TARSK error -11 in function AddArc. \nthrough a redirect");
  }
  EXPECT_EQ(CallLogText(""), "\nfirst\nsecond\nthrough a redirect");
}

// The error says why the call failed: it comes first, whatever was logged
// before it; what was passed over follows, ten of them at most, and a last
// line counts the rest and says where every message can be had.
TEST(EngineError, TheErrorComesFirstThenAtMostTenWarningsAndACount) {
  VRK_logger log;
  VRK_logCapture call;
  for (int i = 1; i <= 14; i++) log.Error(-100, ("WARNING: " + std::to_string(i)).c_str());
  log.Error(-127, "ERROR: the cause");
  log.Log(0, "a note");
  tarsk_exception e("ReadFile", -127);
  std::string expected = "TARSK error -127 in function ReadFile. \nERROR: the cause";
  for (int i = 1; i <= 10; i++) expected += "\nWARNING: " + std::to_string(i);
  expected += "\n(5 further messages not shown; Network.redirectLog before the call writes every message)";
  EXPECT_EQ(std::string(e.what()), expected);
  // Ten or fewer are shown whole, in the order logged, after the errors.
  VRK_logger small;
  VRK_logCapture shortCall;
  small.Error(-100, "WARNING: passed over");
  small.Error(-2, "first error");
  small.Error(-4, "second error");
  EXPECT_STREQ(tarsk_exception("ReadFile", -2).what(),
               "TARSK error -2 in function ReadFile. \nfirst error\nsecond error\nWARNING: passed over");
}

TEST(EngineError, WithoutACaptureOrMessagesNothingFollows) {
  VRK_logger log;
  log.Error(-2, "nobody listens");
  EXPECT_STREQ(tarsk_exception("UpdateBeliefs", -2).what(), "TARSK error -2 in function UpdateBeliefs");
  VRK_logCapture call;
  EXPECT_STREQ(tarsk_exception("UpdateBeliefs", -2).what(), "TARSK error -2 in function UpdateBeliefs");
}

}  // namespace

}  // namespace engine_error_test
