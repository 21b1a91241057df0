// The streaming writer against exact bytes, its sinks, and failed writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "foundation/xml_handler.h"
#include "foundation/xml_reader.h"
#include "foundation/xml_writer.h"
#include "foundation/xml_writer_output.h"

namespace xml_writer_test {

namespace {

// A writer on a string.
struct StringWriter {
  StringWriter() : output(&text) { writer.SetOutput(&output); }
  std::string text;
  XmlWriterStringOutput output;
  XmlWriter writer;
};

TEST(XmlWriter, DocumentBytes) {
  StringWriter s;
  XmlWriter& w = s.writer;
  w.WriteDeclaration(true);
  w.AddAttribute("id", "a");
  w.AddIntAttribute("n", -5);
  w.AddBoolAttribute("on", true);
  w.AddBoolAttribute("off", false);
  w.AddDoubleAttribute("x", 0.1);
  w.OpenElement("node");
  w.AddAttribute("id", "s0");
  w.WriteElement("state", nullptr, false);
  w.WriteElement("comment", "x<y\nz", true);
  {
    XmlScopedElement inner(&w, "inner");
    w.WriteElement("empty", "", false);
    w.WriteComment("a note");
    XmlScopedElement deeper(&w, "deeper");
    w.WriteElement("leaf", "t", false);
  }
  w.CloseElement("node");
  EXPECT_EQ(s.text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<node id=\"a\" n=\"-5\" on=\"true\" off=\"false\" x=\"0.1\">\n"
            "\t<state id=\"s0\" />\n"
            "\t<comment>x&lt;y&#10;z</comment>\n"
            "\t<inner>\n"
            "\t\t<empty></empty>\n"
            "\t\t<!-- a note -->\n"
            "\t\t<deeper>\n"
            "\t\t\t<leaf>t</leaf>\n"
            "\t\t</deeper>\n"
            "\t</inner>\n"
            "</node>\n");
  EXPECT_EQ(w.GetDepth(), 0);
  EXPECT_FALSE(w.HasWriteError());
}

TEST(XmlWriter, Escaping) {
  // Every special byte once: the five entities, tab, newline, carriage
  // return, backslash, a control byte no document holds, and UTF-8 "é".
  const char* text = "<>&\"'\t\n\r\\\x01\xC3\xA9";
  const struct {
    bool escape;
    const char* expected;
  } cases[] = {
      {true, "&lt;&gt;&amp;&quot;&apos;&#9;&#10;&#13;\\\\?\xC3\xA9"},
      {false, "&lt;&gt;&amp;&quot;&apos;&#9;&#10;&#13;\\?\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.escape);
    StringWriter s;
    s.writer.WriteElement("t", text, c.escape);
    EXPECT_EQ(s.text, std::string("<t>") + c.expected + "</t>\n");

    std::string direct;
    EXPECT_EQ(XmlWriter::Escape(&direct, text, c.escape), 0x01);
    EXPECT_EQ(direct, c.expected);
  }

  // Attribute values never use backslash escapes.
  StringWriter s;
  s.writer.AddAttribute("a", "x\t\"y\\");
  s.writer.WriteElement("t", nullptr, true);
  EXPECT_EQ(s.text, "<t a=\"x&#9;&quot;y\\\" />\n");
  EXPECT_EQ(s.writer.UnwritableText(), "");
}

// Characters an XML document cannot hold at all, not even as references:
// the control characters but tab, line feed and carriage return, and the
// non-characters U+FFFE and U+FFFF. The first one met is named with the
// owner the saver gave and where it stood; the rest of the text is written
// on, and a saver refuses the document.
TEST(XmlWriter, TextsNoDocumentHoldsAreNamed) {
  const struct {
    const char* text;
    int character;
  } texts[] = {
      {"a\x01" "b", 0x01},         {"\x08", 0x08},          {"\x0B", 0x0B},
      {"\x0C", 0x0C},           {"\x1F\x02", 0x1F},      {"x\xEF\xBF\xBEy", 0xFFFE},
      {"\xEF\xBF\xBF", 0xFFFF}, {"\x7F\xC2\x80\xEF\xBF\xBD", 0},  // DEL, U+0080, U+FFFD are characters
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    std::string out;
    EXPECT_EQ(XmlWriter::Escape(&out, t.text, false), t.character);
  }

  StringWriter s;
  s.writer.SetSubject("Node 'a'");
  s.writer.AddAttribute("id", "s0");
  s.writer.AddAttribute("label", "bell\x07");
  s.writer.WriteElement("state", nullptr, false);
  s.writer.SetSubject("Node 'b'");
  s.writer.WriteElement("comment", "\xEF\xBF\xBF", true);
  EXPECT_EQ(s.writer.UnwritableText(),
            "Node 'a': its text in the attribute 'label' of the element 'state' holds the control character U+0007, "
            "which no XML document can hold");
  EXPECT_FALSE(s.writer.HasWriteError());

  StringWriter e;
  e.writer.WriteElement("name", "x\xEF\xBF\xBE", false);
  EXPECT_EQ(e.writer.UnwritableText(),
            "its text in the element 'name' holds the non-character U+FFFE, which no XML document can hold");
}

// An element a scope could not close leaves the document unfinished: the
// writer hears of it, whether the close itself failed or an exception
// passed the scope.
TEST(XmlWriter, AnElementLeftOpenFailsTheWrite) {
  struct Throwing : XmlWriter {
    void CloseElement(const char*) override { throw std::bad_alloc(); }
  };
  Throwing closing;
  { XmlScopedElement element(&closing, "e"); }
  EXPECT_TRUE(closing.HasWriteError());

  StringWriter s;
  try {
    XmlScopedElement element(&s.writer, "e");
    throw std::runtime_error("abandoned");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(s.writer.HasWriteError());
  EXPECT_EQ(s.text, "<e>\n");

  StringWriter whole;
  { XmlScopedElement element(&whole.writer, "e"); }
  EXPECT_FALSE(whole.writer.HasWriteError());
  EXPECT_EQ(whole.text, "<e>\n</e>\n");
}

TEST(XmlWriter, Numbers) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {1e-300, "1e-300"},
      {3, "3"},
      {-2.5, "-2.5"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1e21, "1e+21"},
      // 16 digits would read back as 0.3; the 17th keeps the value.
      {0.1 + 0.2, "0.30000000000000004"},
      {HUGE_VAL, "inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    StringWriter s;
    s.writer.AddDoubleAttribute("x", c.value);
    s.writer.WriteElement("v", nullptr, false);
    EXPECT_EQ(s.text, std::string("<v x=\"") + c.text + "\" />\n");
  }

  // Whatever the value, the text reads back as the same double.
  unsigned state = 12345;
  for (int i = 0; i < 2000; i++) {
    state = state * 1103515245u + 12345u;
    double value = std::ldexp(static_cast<double>(state) / 4294967296.0 + 0.5, (i % 200) - 100);
    std::string text;
    XmlWriter::AppendDouble(&text, value);
    ASSERT_EQ(strtod(text.c_str(), nullptr), value) << text;
    ASSERT_LE(text.size(), 24u);
  }
}

TEST(XmlWriter, ArraysAndMarkers) {
  const double notAvailable = std::ldexp(1.0, -1020);
  const double values[] = {0.1, notAvailable, 3};
  StringWriter s;
  s.writer.AddAttribute("id", "c");
  s.writer.WriteDoubleArray("cost", values, 3, "n/a", notAvailable);
  // Without a marker text the marker value is an ordinary number.
  s.writer.WriteDoubleArray("plain", values + 2, 1, nullptr, 3);
  s.writer.WriteDoubleArray("none", values, 0, "n/a", notAvailable);
  const char* const ids[] = {"a", "b_1", "c"};
  s.writer.WriteStringArray("ids", ids, 3);
  EXPECT_EQ(s.text,
            "<cost id=\"c\">0.1 n/a 3</cost>\n"
            "<plain>3</plain>\n"
            "<none></none>\n"
            "<ids>a b_1 c</ids>\n");
}

TEST(XmlWriter, PrologueForms) {
  StringWriter a;
  a.writer.WriteStylesheet("view.xsl");
  EXPECT_EQ(a.text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<?xml-stylesheet type=\"text/xsl\" href=\"view.xsl\"?>\n");

  StringWriter b;
  b.writer.WriteDoctype("net", "net.dtd");
  EXPECT_EQ(b.text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE net SYSTEM \"net.dtd\">\n");

  // The declaration starts a document at depth 0, with or without its line.
  StringWriter c;
  c.writer.OpenElement("left");
  c.writer.WriteDeclaration(false);
  c.writer.WriteElement("x", nullptr, false);
  EXPECT_EQ(c.text, "<left>\n<x />\n");
}

TEST(XmlWriter, PendingAttributesWaitForTheNextStartTag) {
  StringWriter s;
  s.writer.OpenElement("a");
  s.writer.AddAttribute("k", "v");
  s.writer.CloseElement("a");
  s.writer.WriteElement("b", "t", false);
  // A close too many does not make the indentation negative.
  s.writer.CloseElement("c");
  s.writer.WriteElement("d", nullptr, false);
  EXPECT_EQ(s.text, "<a>\n</a>\n<b k=\"v\">t</b>\n</c>\n<d />\n");
}

// Texts come back from the reader as they were written, in an attribute, in
// element text and in element text written with the escape flag.
class TextLoader : public XmlReader {
 public:
  TextLoader()
      : t_(this, "t", XmlBinding::kModeStrict, &TextLoader::Start, &TextLoader::End),
        raw_(this, "raw", XmlBinding::kModeInherit, nullptr, &TextLoader::RawEnd),
        escaped_(this, "escaped", XmlBinding::kModeInherit, nullptr, &TextLoader::EscapedEnd) {
    t_.AddAttribute("a", true);
    t_.AddChild(&raw_, XmlBinding::kChildRequired);
    t_.AddChild(&escaped_, XmlBinding::kChildRequired);
  }
  bool Load(const std::string& doc) { return ReadString(doc.c_str(), &t_, nullptr); }
  std::string attribute, raw, escaped;

 private:
  void Start(IXmlReader& r) { r.GetStringAttribute("a", &attribute); }
  void End(IXmlReader&) {}
  void RawEnd(IXmlReader& r) { raw = r.GetTextBuffer(); }
  void EscapedEnd(IXmlReader& r) { r.GetContent(&escaped); }
  XmlHandler<TextLoader> t_, raw_, escaped_;
};

TEST(XmlWriter, TextsReadBackAsWritten) {
  const char* const texts[] = {
      "if a<b && c>'d' \"e\"\n\tthen \\n stays\r\n\xE2\x82\xAC",
      "\t", "\r", "\n", "\r\n", "\n\r", "  lead and trail  ", "a\\", "\\t is no tab",
      "\xC3\xA9t\xC3\xA9\t\xE6\x97\xA5\xE6\x9C\xAC\r\n\xF0\x9F\x98\x80",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    StringWriter s;
    s.writer.WriteDeclaration(true);
    s.writer.AddAttribute("a", text);
    s.writer.OpenElement("t");
    s.writer.WriteElement("raw", text, false);
    s.writer.WriteElement("escaped", text, true);
    s.writer.CloseElement("t");
    TextLoader loader;
    ASSERT_TRUE(loader.Load(s.text)) << s.text;
    EXPECT_EQ(loader.attribute, text);
    EXPECT_EQ(loader.raw, text);
    EXPECT_EQ(loader.escaped, text);
  }
}

std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + name; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(XmlWriterOutput, File) {
  std::string path = TempPath("xml_writer_test.xml");
  XmlWriterFileOutput out;
  ASSERT_TRUE(out.Open(path.c_str()));
  XmlWriter w;
  w.SetOutput(&out);
  w.WriteDeclaration(true);
  {
    XmlScopedElement root(&w, "r");
    w.WriteElement("e", "1", false);
  }
  EXPECT_TRUE(out.WriteChar('!'));
  EXPECT_TRUE(out.Close());
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(ReadAll(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n\t<e>1</e>\n</r>\n!");
  remove(path.c_str());

  XmlWriterFileOutput bad;
  EXPECT_FALSE(bad.Open("/nonexistent-dir/out.xml"));
  EXPECT_FALSE(bad.WriteText("x"));
  EXPECT_TRUE(bad.HasFailed());
}

TEST(XmlWriterOutput, FullDiskIsReported) {
  FILE* probe = fopen("/dev/full", "w");
  if (!probe) GTEST_SKIP() << "/dev/full is not available";
  fclose(probe);

  // A small document fits the stream's buffer: the failure shows at Close.
  {
    XmlWriterFileOutput out;
    ASSERT_TRUE(out.Open("/dev/full"));
    XmlWriter w;
    w.SetOutput(&out);
    w.WriteDeclaration(true);
    w.WriteElement("r", nullptr, false);
    EXPECT_FALSE(out.HasFailed());
    EXPECT_FALSE(out.Close());
    EXPECT_TRUE(out.HasFailed());
  }
  // A large one fails while it is written.
  {
    XmlWriterFileOutput out;
    ASSERT_TRUE(out.Open("/dev/full"));
    XmlWriter w;
    w.SetOutput(&out);
    std::string big(1000, 'x');
    for (int i = 0; i < 200; i++) w.WriteElement("e", big.c_str(), false);
    EXPECT_TRUE(w.HasWriteError());
    EXPECT_TRUE(out.HasFailed());
    EXPECT_FALSE(out.Close());
    // Reopening starts afresh.
    std::string path = TempPath("xml_writer_reopen.xml");
    ASSERT_TRUE(out.Open(path.c_str()));
    EXPECT_FALSE(out.HasFailed());
    EXPECT_TRUE(out.Close());
    remove(path.c_str());
  }
}

TEST(XmlWriterOutput, StringAndMissingOutput) {
  std::string text = "kept:";
  XmlWriterStringOutput out(&text);
  EXPECT_TRUE(out.WriteText("ab"));
  EXPECT_TRUE(out.WriteChar('c'));
  EXPECT_EQ(text, "kept:abc");
  EXPECT_FALSE(out.HasFailed());

  XmlWriterStringOutput nowhere(nullptr);
  EXPECT_FALSE(nowhere.WriteText("x"));
  EXPECT_TRUE(nowhere.HasFailed());

  // A writer without an output cannot pretend it wrote.
  XmlWriter w;
  w.WriteElement("x", nullptr, false);
  EXPECT_TRUE(w.HasWriteError());
}

}  // namespace

}  // namespace xml_writer_test
