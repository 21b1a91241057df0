#include "jni/glue/engine_error.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/logger.h"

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
      {"SetEvidence", -2, "bad", "TARSK error -2 in function SetEvidence. bad"},
      {"Op", 0, nullptr, "TARSK error 0 in function Op"},
      {"Op", 12, "x", "TARSK error 12 in function Op. x"},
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
    EXPECT_STREQ(e.what(), "TARSK error -30 in function SetId. taken");
  }
}

TEST(EngineError, LoggerMessagesFollowOnePerLine) {
  VRK_logger log;
  EXPECT_EQ(LoggerText(log), "");
  log.Error(-2, "first");
  log.Error(-103, "second");
  EXPECT_EQ(LoggerText(log), "\nfirst\nsecond");
  try {
    ThrowEngineErrorWithLog("ReadFile", -103, log);
    FAIL();
  } catch (const tarsk_exception& e) {
    EXPECT_STREQ(e.what(), "TARSK error -103 in function ReadFile. \nfirst\nsecond");
    EXPECT_EQ(e.code, -103);
  }
}

TEST(EngineError, RedirectedLoggerAddsNothing) {
  VRK_logger target;
  VRK_logger log;
  log.Redirect(&target);
  log.Error(-2, "goes elsewhere");
  try {
    ThrowEngineErrorWithLog("UpdateBeliefs", -2, log);
    FAIL();
  } catch (const tarsk_exception& e) {
    EXPECT_STREQ(e.what(), "TARSK error -2 in function UpdateBeliefs");
  }
}

}  // namespace
