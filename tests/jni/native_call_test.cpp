/*
 * Decodes exported JNI function names into a dotted class name and a method name, and reads back
 * the native call that nested scopes record. Decoding writes into buffers whose sizes the caller
 * states, so the tests pass sizes around the exact fit. The record follows the scopes: the
 * innermost JNI name is reported, and nothing once the outermost scope has ended.
 */
#include "jni/glue/native_call.h"

#include <gtest/gtest.h>

#include <string>

namespace native_call_test {

namespace {

struct Decoded {
  bool ok;
  std::string cls, method;
};

// The sizes may be set below the real 128 bytes to provoke a misfit, but must not exceed them. The
// buffers start empty so that a refused name still copies into strings.
Decoded Decode(const char* name, size_t classSize = 128, size_t methodSize = 128) {
  char cls[128] = "", method[128] = "";
  bool ok = DecodeJniNameInto(name, cls, classSize, method, methodSize);
  return {ok, cls, method};
}

TEST(NativeCall, JniNamesDecodeToClassAndMethod) {
  // The signature after "__" is dropped, so overloads decode alike. In "N_000e9twork" the escape
  // takes just the four digits 00e9, giving C3 A9 in UTF-8, and "twork" follows as plain text.
  struct Case {
    const char* jni;
    const char* cls;
    const char* method;
  } cases[] = {
      {"Java_tarsk_Network_getAllNodeIds", "tarsk.Network", "getAllNodeIds"},
      {"Java_tarsk_Network_getOutcomeIds__I", "tarsk.Network", "getOutcomeIds"},
      {"Java_tarsk_Network_getOutcomeIds__Ljava_lang_String_2", "tarsk.Network", "getOutcomeIds"},
      {"Java_tarsk_learning_DataSet_readFile", "tarsk.learning.DataSet", "readFile"},
      // '_' in a name is "_1"; a character beyond ASCII "_0" and four hex digits.
      {"Java_tarsk_Glue_1Probe_get_1all", "tarsk.Glue_Probe", "get_all"},
      {"Java_tarsk_N_000e9twork_m", "tarsk.N\xC3\xA9twork", "m"},
  };
  for (const Case& c : cases) {
    Decoded d = Decode(c.jni);
    EXPECT_TRUE(d.ok) << c.jni;
    EXPECT_EQ(d.cls, c.cls) << c.jni;
    EXPECT_EQ(d.method, c.method) << c.jni;
  }
}

TEST(NativeCall, WhatIsNoJniNameOrDoesNotFitIsNotDecoded) {
  for (const char* name : {"TestBody", "WithNodeId", "Java_", "Java_method", "Java_tarsk_Network_", "Java__x",
                           "Java_tarsk_N_0zzzz_m", static_cast<const char*>(nullptr)})
    EXPECT_FALSE(Decode(name).ok) << (name != nullptr ? name : "null");
  EXPECT_FALSE(Decode("Java_tarsk_Network_getAllNodeIds", 13).ok);  // "tarsk.Network" and its zero need 14
  EXPECT_TRUE(Decode("Java_tarsk_Network_getAllNodeIds", 14).ok);
  // "getAllNodeIds" has 13 characters, so its terminating zero no longer fits.
  EXPECT_FALSE(Decode("Java_tarsk_Network_getAllNodeIds", 128, 13).ok);
}

TEST(NativeCall, TheRecordedCallIsTheInnermostAndEndsWithItsScope) {
  char cls[128], method[128];
  EXPECT_FALSE(RecordedNativeMethodInto(cls, sizeof cls, method, sizeof method));
  {
    NativeCallScope outer("Java_tarsk_Network_getOutcomeIds__Ljava_lang_String_2");
    {
      // A helper's name leaves the call's own in place; a twin's takes over.
      NativeCallScope helper("WithNodeId");
      ASSERT_TRUE(RecordedNativeMethodInto(cls, sizeof cls, method, sizeof method));
      EXPECT_STREQ(method, "getOutcomeIds");
      NativeCallScope twin("Java_tarsk_Network_getNodeValue__I");
      ASSERT_TRUE(RecordedNativeMethodInto(cls, sizeof cls, method, sizeof method));
      EXPECT_STREQ(method, "getNodeValue");
    }
    // The twin and the helper have ended, so the outer call shows again.
    ASSERT_TRUE(RecordedNativeMethodInto(cls, sizeof cls, method, sizeof method));
    EXPECT_STREQ(cls, "tarsk.Network");
    EXPECT_STREQ(method, "getOutcomeIds");
  }
  EXPECT_FALSE(RecordedNativeMethodInto(cls, sizeof cls, method, sizeof method));
}

}  // namespace

}  // namespace native_call_test
