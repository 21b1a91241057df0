// Reading attribute values, element text and version numbers, and the error
// handler's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "foundation/logger.h"
#include "foundation/xml_error_handler.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_reader.h"

namespace xml_attribute_test {

namespace {

// Loads <a v="..."> documents and runs a probe in the start or end callback.
class Probe : public XmlReader, public XmlErrorHandler {
 public:
  // The binding ties element a to the two member callbacks below. Documents without v still load,
  // which the cases for an absent attribute rely on.
  Probe() : a_(this, "a", XmlBinding::kModeStrict, &Probe::Start, &Probe::End) {
    a_.AddAttribute("v", false);
    // With no file name given, messages read "Error at 1, 0: ..." without the "while loading"
    // part.
    SetContext(nullptr, &log);
  }
  // The probe is reader and error handler at once, so errors met while reading end up in its own
  // log.
  bool Load(const std::string& doc) { return ReadString(doc.c_str(), &a_, this); }

  std::function<void(IXmlReader&)> onStart, onEnd;
  VRK_logger log;

 private:
  // Calling an empty std::function throws, and many tests set just one of the two callbacks.
  void Start(IXmlReader& r) {
    if (onStart) onStart(r);
  }
  void End(IXmlReader& r) {
    if (onEnd) onEnd(r);
  }
  // Declared last, so it is built after the callbacks and the log, and destroyed before them.
  XmlHandler<Probe> a_;
};

// The value goes in unescaped, so it must already be legal inside a double-quoted XML attribute.
std::string WithValue(const char* value) {
  return value ? std::string("<a v=\"") + value + "\"/>" : std::string("<a/>");
}

// Differs from the default 42 and from each accepted value, so a refused read that wrote anything
// would show.
const int kUnchanged = -12345;

// Numbers are decimal and may be followed by other text: 12ab gives 12, 010 gives 10. A result of
// 0 is stricter, since it could also mean that nothing was read: it is accepted from "" and "0",
// but "0 " and "0x10" are refused.
TEST(XmlAttributes, Integers) {
  const struct {
    const char* text;  // null: attribute absent
    bool ok;
    int value;
  } cases[] = {
      {nullptr, true, 42},  // the default
      {"7", true, 7},
      {" 7", true, 7},
      {"-3", true, -3},
      {"010", true, 10},
      {"12ab", true, 12},
      {"", true, 0},
      {"0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"0x10", false, kUnchanged},
      {"abc", false, kUnchanged},
      {"0 ", false, kUnchanged},
      // Beyond the int range the value would arrive changed.
      {"2147483648", false, kUnchanged},
      {"-2147483649", false, kUnchanged},
      {"99999999999999999999", false, kUnchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(absent)");
    Probe probe;
    int value = kUnchanged;
    bool answer = false;
    probe.onStart = [&](IXmlReader& r) { answer = r.GetIntAttribute("v", &value, 42); };
    EXPECT_EQ(probe.Load(WithValue(c.text)), c.ok);
    // A refused attribute has to show in three places: the getter's answer, the result of the load
    // and one logged error.
    EXPECT_EQ(answer, c.ok);
    EXPECT_EQ(value, c.value);
    if (c.ok) {
      EXPECT_EQ(probe.log.GetNumberOfErrors(), 0);
    } else {
      ASSERT_EQ(probe.log.GetNumberOfErrors(), 1);
      EXPECT_EQ(probe.log.GetError(0), -103);
      EXPECT_STREQ(probe.log.GetErrorMessage(0),
                   "Error at 1, 0: Integer value expected for attribute 'v'");
    }
  }
}

// The rule for zero matches that for integers: 1.5x is read as 1.5, while "0.0 " is refused. The
// comparison for -0.0 does not tell the sign, as -0.0 equals 0.0.
TEST(XmlAttributes, Doubles) {
  const double unchanged = -999.5;
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {nullptr, true, 2.5},
      {"0.1", true, 0.1},
      {"-1e-300", true, -1e-300},
      {"1.5x", true, 1.5},
      {"  3", true, 3.0},
      {"", true, 0.0},
      {"0", true, 0.0},
      {"-0.0", true, 0.0},
      {"inf", true, HUGE_VAL},
      {"abc", false, unchanged},
      {"0x", false, unchanged},
      {"0.0 ", false, unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(absent)");
    Probe probe;
    double value = unchanged;
    probe.onStart = [&](IXmlReader& r) { r.GetDoubleAttribute("v", &value, 2.5); };
    EXPECT_EQ(probe.Load(WithValue(c.text)), c.ok);
    EXPECT_EQ(value, c.value);
    if (!c.ok) {
      ASSERT_EQ(probe.log.GetNumberOfErrors(), 1);
      EXPECT_STREQ(probe.log.GetErrorMessage(0),
                   "Error at 1, 0: Floating point value expected for attribute 'v'");
    }
  }

  // NaN is not 0 and is taken as it is.
  Probe probe;
  // NaN is unequal to itself, so it cannot go through the table's EXPECT_EQ. Starting from 0 shows
  // that the value was really written.
  double value = 0;
  probe.onStart = [&](IXmlReader& r) { r.GetDoubleAttribute("v", &value, 0); };
  EXPECT_TRUE(probe.Load(WithValue("nan")));
  EXPECT_TRUE(std::isnan(value));
}

// Only the exact words true and false are accepted, with no blanks, capitals or digits; an empty
// value is an error here, unlike for numbers.
TEST(XmlAttributes, Booleans) {
  const struct {
    const char* text;
    bool ok;
    int value;  // -1: unchanged
  } cases[] = {
      {nullptr, true, 1}, {"true", true, 1},   {"false", true, 0}, {"True", false, -1},
      {"1", false, -1},   {"", false, -1},     {"true ", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(absent)");
    Probe probe;
    bool value = false;
    bool touched = false;
    probe.onStart = [&](IXmlReader& r) {
      value = !c.ok;  // a refused value must leave this alone
      r.GetBoolAttribute("v", &value, true);
      touched = true;
    };
    EXPECT_EQ(probe.Load(WithValue(c.text)), c.ok);
    // Without this, a callback that never ran would look like a refused value left alone.
    ASSERT_TRUE(touched);
    if (c.ok) {
      EXPECT_EQ(value, c.value == 1);
    } else {
      EXPECT_TRUE(value);
      ASSERT_EQ(probe.log.GetNumberOfErrors(), 1);
      EXPECT_STREQ(probe.log.GetErrorMessage(0),
                   "Error at 1, 0: 'true' or 'false' expected as value of boolean attribute 'v'");
    }
  }
}

TEST(XmlAttributes, StringsAndAttributesOutsideStart) {
  Probe probe;
  std::string value = "old", missing = "old";
  bool present = false, absent = true;
  std::string late = "old";
  probe.onStart = [&](IXmlReader& r) {
    present = r.GetStringAttribute("v", &value);
    // An absent string attribute answers false and also clears the target, so the old content does
    // not survive.
    absent = r.GetStringAttribute("w", &missing);
  };
  // Attributes belong to the start callback; at the end they are gone.
  probe.onEnd = [&](IXmlReader& r) { r.GetStringAttribute("v", &late); };
  // The parser resolves the references before the getter sees the value; character 233 arrives as
  // the UTF-8 bytes C3 A9.
  EXPECT_TRUE(probe.Load("<a v=\"x &lt; &#233;\"/>"));
  EXPECT_TRUE(present);
  EXPECT_EQ(value, "x < \xC3\xA9");
  EXPECT_FALSE(absent);
  EXPECT_EQ(missing, "");
  EXPECT_EQ(late, "");
}

// Escapes are resolved from left to right in one pass: in two backslashes followed by n, the first
// pair gives one backslash and the n stays a letter. An unknown escape loses its backslash, while
// a lone one at the end is kept. XML references and CDATA are handled by the parser beforehand.
TEST(XmlAttributes, ContentResolvesBackslashEscapes) {
  const struct {
    const char* xml;
    const char* content;
  } cases[] = {
      {"a\\nb", "a\nb"},     {"a\\tb", "a\tb"},       {"a\\\\b", "a\\b"},
      {"a\\qb", "aqb"},      {"end\\", "end\\"},      {"", ""},
      {"x &lt; y", "x < y"}, {"\\\\n", "\\n"},        {"<![CDATA[<\\n>]]>", "<\n>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    Probe probe;
    std::string content = "old", raw;
    const char* returned = nullptr;
    probe.onEnd = [&](IXmlReader& r) {
      returned = r.GetContent(&content);
      raw = r.GetTextBuffer();
      // The returned pointer refers to the caller's own string, so it holds only as long as that
      // string is not changed.
      EXPECT_EQ(returned, content.c_str());
    };
    EXPECT_TRUE(probe.Load(std::string("<a>") + c.xml + "</a>"));
    EXPECT_EQ(content, c.content);
  }
}

// A file passes if its version is not above the supported one, compared as numbers. Text that is
// no number behaves as 0: abc passes against 1.0, and 1 fails against abc.
TEST(XmlAttributes, VersionCheck) {
  const struct {
    const char* file;
    const char* supported;
    bool ok;
  } cases[] = {
      {"1.0", "1.0", true}, {"0.9", "1.0", true},  {"1.1", "1.0", false},
      {"2", "1.5", false},  {"abc", "1.0", true},  {"1", "abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " against " + c.supported);
    Probe probe;
    // Starts as the opposite of the expected answer, so the check fails if the callback never
    // runs.
    bool answer = !c.ok;
    probe.onStart = [&](IXmlReader&) { answer = probe.CheckVersion(c.file, c.supported); };
    EXPECT_EQ(probe.Load("<a/>"), c.ok);
    EXPECT_EQ(answer, c.ok);
    if (!c.ok) {
      ASSERT_EQ(probe.log.GetNumberOfErrors(), 1);
      EXPECT_EQ(std::string(probe.log.GetErrorMessage(0)),
                std::string("Error at 1, 0: Invalid version number '") + c.file + "', expected " +
                    c.supported + "\n");
    }
  }
}

TEST(XmlErrorHandler, TextsAndSummary) {
  VRK_logger log;
  XmlErrorHandler handler;
  // FormatError only builds the text; the log is still empty after both calls.
  EXPECT_EQ(handler.FormatError("boom", 3, 7), "Error at 3, 7: boom");
  handler.SetContext("net.xml", &log);
  EXPECT_EQ(handler.FormatError("boom", 12, 0), "Error at 12, 0 while loading net.xml: boom");

  handler.ReportUnknownContent();  // no warning yet: nothing
  EXPECT_EQ(log.GetNumberOfErrors(), 0);

  handler.OnError("boom", 2, 5);
  handler.OnUnknownElement("x", "parent", 4, 1);
  handler.OnUnknownAttribute("x", "y", 5, 0);
  handler.ReportUnknownContent();
  // One error, two warnings and the closing summary. The summary appears only because unknown
  // content was met since the context was set.
  ASSERT_EQ(log.GetNumberOfErrors(), 4);
  EXPECT_EQ(log.GetError(0), -103);
  EXPECT_STREQ(log.GetErrorMessage(0), "Error at 2, 5 while loading net.xml: boom");
  EXPECT_EQ(log.GetError(1), -100);
  EXPECT_STREQ(log.GetErrorMessage(1), "Warning: Ignored unknown element 'x' at 4, 1 while loading net.xml");
  EXPECT_EQ(log.GetError(2), -100);
  EXPECT_STREQ(log.GetErrorMessage(2),
               "Warning: Ignored unknown attribute 'y' in 'x' at 5, 0 while loading net.xml");
  EXPECT_EQ(log.GetError(3), -100);
  EXPECT_STREQ(log.GetErrorMessage(3), "XML contains unknown elements and/or attributes. ");

  // A new context forgets the warnings.
  handler.SetContext(nullptr, &log);
  // Empties the log of the four earlier entries, so a count of 0 below means that no summary was
  // added.
  log.Flush();
  handler.ReportUnknownContent();
  EXPECT_EQ(log.GetNumberOfErrors(), 0);
}

}  // namespace

}  // namespace xml_attribute_test
