#include "jni/glue/guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "jni/fake_jni_env.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/java_text.h"
#include "jni/glue/peer.h"

namespace guard_test {

namespace {

TEST(Guard, ReturnsTheBodysResult) {
  FakeJniEnv fake;
  EXPECT_EQ(Guard(fake.env(), [] { return jint{42}; }), 42);
  EXPECT_FALSE(fake.pending);
}

TEST(Guard, FailureGivesTheDefaultResultOfEachType) {
  FakeJniEnv fake;
  auto fail = [] { throw std::invalid_argument("no"); };
  EXPECT_EQ(Guard(fake.env(), [&]() -> jint { fail(); return 1; }), 0);
  EXPECT_EQ(Guard(fake.env(), [&]() -> jboolean { fail(); return JNI_TRUE; }), JNI_FALSE);
  EXPECT_EQ(Guard(fake.env(), [&]() -> jdouble { fail(); return 1.5; }), 0.0);
  EXPECT_EQ(Guard(fake.env(), [&]() -> jlong { fail(); return 7; }), 0);
  EXPECT_EQ(Guard(fake.env(), [&]() -> jstring { fail(); return nullptr; }), nullptr);
  Guard(fake.env(), [&] { fail(); });
  EXPECT_TRUE(fake.pending);
}

TEST(Guard, StandardExceptionGoesThroughThrowNewWithItsMessage) {
  FakeJniEnv fake;
  Guard(fake.env(), [] { throw std::invalid_argument("Invalid node handle: 3"); });
  EXPECT_EQ(fake.throwNewCalls, 1);
  EXPECT_EQ(fake.thrownBytes, "Invalid node handle: 3");
}

TEST(Guard, InvalidBytesInAMessageReachThrowNewAsModifiedUtf8) {
  FakeJniEnv fake;
  Guard(fake.env(), [] { throw std::runtime_error("bad \xFF byte \xF0\x9F\x98\x80"); });
  EXPECT_EQ(fake.thrownBytes, "bad \xEF\xBF\xBD byte \xED\xA0\xBD\xED\xB8\x80");
}

TEST(Guard, EngineErrorKeepsItsCode) {
  FakeJniEnv fake;
  Guard(fake.env(), [] { ThrowEngineError("ReadFile", -103, "Can't open file \xE9t\xE9"); });
  EXPECT_EQ(fake.throwNewCalls, 0);
  EXPECT_EQ(fake.thrownCode, -103);
  EXPECT_EQ(fake.thrownText, u"TARSK error -103 in function ReadFile. \nCan't open file \uFFFDt\uFFFD");
}

TEST(Guard, UnknownExceptionAndMemoryExhaustionAreTranslated) {
  FakeJniEnv fake;
  Guard(fake.env(), [] { throw 3; });
  EXPECT_EQ(fake.thrownBytes, "Unknown native exception");
  // Memory that ran out where no engine operation caught it reaches Java
  // with the engine's code for it.
  fake.pending = false;
  Guard(fake.env(), [] { throw std::bad_alloc(); });
  EXPECT_EQ(fake.throwNewCalls, 1);
  EXPECT_EQ(fake.thrownCode, -42);
  // Without a Java frame to name, the method is "native method"; the text
  // ends with the memory that was left.
  const std::u16string head = u"TARSK error -42 in function native method. \nOut of memory in the native method";
  EXPECT_EQ(fake.thrownText.substr(0, head.size()), head);
}

TEST(Guard, PendingJavaExceptionIsKept) {
  FakeJniEnv fake;
  Guard(fake.env(), [] { throw JavaExceptionPending(); });
  EXPECT_EQ(fake.throwNewCalls, 0);
  fake.pending = true;  // a JNI call failed, then the body threw something else
  Guard(fake.env(), [] { throw std::invalid_argument("later"); });
  EXPECT_EQ(fake.throwNewCalls, 0);
}

// A JNI allocation that the Java heap refused leaves an OutOfMemoryError
// pending, whether the body then throws or returns what it got: Java gets
// the engine's -42 instead, and any other pending exception stays as it was.
TEST(Guard, JavaHeapExhaustionBecomesTheEnginesMemoryError) {
  const std::u16string head =
      u"TARSK error -42 in function native method. \nOut of memory in the native method: the Java heap cannot hold "
      u"what the call makes";
  const struct {
    bool throws;
    bool outOfMemory;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.throws) + " " + std::to_string(c.outOfMemory));
    FakeJniEnv fake;
    jint result = Guard(fake.env(), [&]() -> jint {
      fake.pending = true;
      fake.pendingOutOfMemory = c.outOfMemory;
      if (c.throws) throw JavaExceptionPending();
      return 5;
    });
    EXPECT_EQ(result, c.throws ? 0 : 5);
    EXPECT_TRUE(fake.pending);
    EXPECT_FALSE(fake.pendingOutOfMemory);
    EXPECT_EQ(fake.throwNewCalls, 0);
    if (c.outOfMemory) {
      EXPECT_EQ(fake.thrownCode, -42);
      EXPECT_EQ(fake.thrownText, head);
    } else {
      EXPECT_EQ(fake.thrownCode, 0);
      EXPECT_TRUE(fake.thrownText.empty());
    }
  }
  // When even the engine's exception cannot be made, the Java error stays.
  FakeJniEnv fake;
  Guard(fake.env(), [&] {
    fake.pending = true;
    fake.pendingOutOfMemory = true;
    fake.failFindClass = true;
  });
  EXPECT_TRUE(fake.pending);
  EXPECT_EQ(fake.thrownCode, 0);
}

// A helper whose last parameters are a pack takes its environment as a
// NativeEnv: its Guard names the native that called it, as the native's own
// Guard would, where its body runs out of Java heap.
template <class... Rest>
jint RunOutOfHeap(NativeEnv at, FakeJniEnv& fake, Rest... rest) {
  return Guard(
      at.env,
      [&]() -> jint {
        fake.pending = true;
        fake.pendingOutOfMemory = true;
        throw JavaExceptionPending();
      },
      at.native);
}

jint Java_tarsk_Probe_lookUp__Ljava_lang_String_2(JNIEnv* env, FakeJniEnv& fake) {
  return RunOutOfHeap(env, fake, 1, 2.0);
}

TEST(Guard, AHelperTakingANativeEnvNamesTheNativeThatCalledIt) {
  FakeJniEnv fake;
  EXPECT_EQ(Java_tarsk_Probe_lookUp__Ljava_lang_String_2(fake.env(), fake), 0);
  EXPECT_EQ(fake.thrownCode, -42);
  EXPECT_EQ(fake.thrownText.rfind(u"TARSK error -42 in function lookUp. ", 0), 0u) << std::string(fake.thrownText.begin(), fake.thrownText.end());
}

TEST(Guard, MissingExceptionClassLeavesItsJavaError) {
  FakeJniEnv fake;
  fake.failFindClass = true;
  Guard(fake.env(), [] { throw std::invalid_argument("x"); });
  EXPECT_TRUE(fake.pending);
  EXPECT_EQ(fake.throwNewCalls, 0);
}

TEST(Peer, ZeroPeerAndNullObjectAreRefused) {
  FakeJniEnv fake;
  jclass wrapper = reinterpret_cast<jclass>(&fake);
  ASSERT_TRUE(InitPeerField(fake.env(), wrapper));
  long value = 5;
  jobject live = fake.MakeWrapper(reinterpret_cast<jlong>(&value));
  EXPECT_EQ(GetNativePeer<long>(fake.env(), live), &value);
  try {
    GetNativePeer<long>(fake.env(), fake.MakeWrapper(0));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Object has no native object: it was closed or its creation failed");
  }
  EXPECT_THROW(GetNativePeer<long>(fake.env(), nullptr), std::invalid_argument);
}

TEST(JavaText, CharactersAreReleasedWhateverTheConversionDoes) {
  FakeJniEnv fake;
  EXPECT_EQ(JavaStringToUtf8(fake.env(), fake.MakeString(u"caf\u00e9 \U0001F600")), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(fake.charsHeld, 0);
  std::u16string loneSurrogate = u"a";
  loneSurrogate += static_cast<char16_t>(0xD800);
  EXPECT_ANY_THROW(JavaStringToUtf8(fake.env(), fake.MakeString(loneSurrogate)));
  EXPECT_EQ(fake.charsHeld, 0);
  EXPECT_THROW(JavaStringToUtf8(fake.env(), nullptr), std::invalid_argument);
}

// The engine would cut the text at a NUL: refused, with where it was and what
// came before it.
TEST(JavaText, ATextHoldingANulIsRefused) {
  FakeJniEnv fake;
  std::u16string path = u"/tmp/x.xvrk";
  path += u'\0';
  path += u".csv";
  // A value the call cannot take (-4), not code 0 (success); without a Java
  // frame to read, the method is "native method".
  try {
    JavaStringToUtf8(fake.env(), fake.MakeString(path));
    FAIL();
  } catch (const tarsk_exception& e) {
    EXPECT_EQ(e.code, -4);
    EXPECT_STREQ(e.what(),
                 "TARSK error -4 in function native method. \nUnexpected NUL character (U+0000) at index 11 of a Java "
                 "string (after \"/tmp/x.xvrk\"): texts, identifiers and paths cannot hold one");
  }
  EXPECT_EQ(fake.charsHeld, 0);
  std::u16string first(1, u'\0');
  EXPECT_THROW(JavaStringToUtf8(fake.env(), fake.MakeString(first)), tarsk_exception);
}

TEST(JavaText, AsciiGoesThroughNewStringUtfAndOtherTextIsConverted) {
  FakeJniEnv fake;
  EXPECT_EQ(Utf8ToJavaString(fake.env(), static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(FakeJniEnv::TextOf(Utf8ToJavaString(fake.env(), "")), u"");
  EXPECT_EQ(FakeJniEnv::TextOf(Utf8ToJavaString(fake.env(), "plain")), u"plain");
  EXPECT_EQ(FakeJniEnv::TextOf(Utf8ToJavaString(fake.env(), "\xF0\x9F\x98\x80")), u"\U0001F600");
  EXPECT_ANY_THROW(Utf8ToJavaString(fake.env(), "\xC0\x80"));
}

}  // namespace

}  // namespace guard_test
