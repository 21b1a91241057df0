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

TEST(EngineError, WithoutACaptureOrMessagesNothingFollows) {
  VRK_logger log;
  log.Error(-2, "nobody listens");
  EXPECT_STREQ(tarsk_exception("UpdateBeliefs", -2).what(), "TARSK error -2 in function UpdateBeliefs");
  VRK_logCapture call;
  EXPECT_STREQ(tarsk_exception("UpdateBeliefs", -2).what(), "TARSK error -2 in function UpdateBeliefs");
}

}  // namespace

}  // namespace engine_error_test
