// The reader against whole documents: the binding rules, the messages they
// log (code, text and position), token delivery and input in 4096-byte chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logger.h"
#include "foundation/xml_error_handler.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_input_stream.h"
#include "foundation/xml_reader.h"
#include "support/utf16_text.h"

namespace xml_reader_test {

using tarsk_test::Utf16;

namespace {

typedef std::vector<std::pair<int, std::string>> Entries;

// A loader for a small document kind:
//   net (version required, name)      root, mode given by the test
//     header                          required, once
//     item (id required, n, x, flag)  repeats
//     list                            a word list
//     note                            text with backslash escapes
//     group                           repeats, lenient; holds items and groups
class Loader : public XmlReader, public XmlErrorHandler {
 public:
  explicit Loader(int rootMode = XmlBinding::kModeStrict, const char* source = "test.xml")
      : net_(this, "net", rootMode, &Loader::StartNet, &Loader::EndNet),
        header_(this, "header", XmlBinding::kModeInherit, nullptr, &Loader::EndHeader),
        item_(this, "item", XmlBinding::kModeInherit, &Loader::StartItem),
        list_(this, "list", XmlBinding::kModeInherit, nullptr, &Loader::EndList, &Loader::OnWord),
        note_(this, "note", XmlBinding::kModeInherit, nullptr, &Loader::EndNote),
        group_(this, "group", 0, nullptr, &Loader::EndGroup) {
    net_.AddAttribute("version", true);
    net_.AddAttribute("name", false);
    net_.AddChild(&header_, XmlBinding::kChildRequired);
    net_.AddChild(&item_, XmlBinding::kChildRepeats);
    net_.AddChild(&list_, 0);
    net_.AddChild(&note_, 0);
    net_.AddChild(&group_, XmlBinding::kChildRepeats);
    item_.AddAttribute("id", true);
    item_.AddAttribute("n", false);
    item_.AddAttribute("x", false);
    item_.AddAttribute("flag", false);
    group_.AddChild(&item_, XmlBinding::kChildRepeats);
    group_.AddChild(&group_, XmlBinding::kChildRepeats);
    SetContext(source, &log);
  }

  bool Load(const char* text) {
    bool ok = ReadString(text, &net_, this);
    ReportUnknownContent();
    return ok;
  }
  bool LoadFile(const char* path) {
    bool ok = Read(path, &net_, this);
    ReportUnknownContent();
    return ok;
  }
  bool LoadStream(IXmlInputStream* input) { return Parse(input, &net_, this); }

  Entries LogEntries() const {
    Entries e;
    for (int i = 0; i < log.GetNumberOfErrors(); i++)
      e.emplace_back(log.GetError(i), log.GetErrorMessage(i));
    return e;
  }

  VRK_logger log;
  std::vector<std::string> events;

 private:
  void StartNet(IXmlReader& r) {
    std::string version;
    r.GetStringAttribute("version", &version);
    events.push_back("start net " + version);
    CheckVersion(version.c_str(), "1.0");
  }
  void EndNet(IXmlReader&) { events.push_back("end net"); }
  void EndHeader(IXmlReader&) { events.push_back("header"); }
  void StartItem(IXmlReader& r) {
    std::string id;
    r.GetStringAttribute("id", &id);
    if (id == "stop") {
      r.ReportError("stopped by handler");
      r.ReportError("reported after the stop");
      events.push_back("after stop");
      return;
    }
    int n = 0;
    double x = 0;
    bool flag = false;
    if (!r.GetIntAttribute("n", &n, -1) || !r.GetDoubleAttribute("x", &x, -1) ||
        !r.GetBoolAttribute("flag", &flag, false)) {
      events.push_back("item " + id + " refused");
      return;
    }
    char text[64];
    snprintf(text, sizeof text, " %d %g %d", n, x, flag ? 1 : 0);
    events.push_back("item " + id + text);
  }
  void OnWord(IXmlReader& r) { events.push_back("word " + r.GetTextBuffer()); }
  void EndList(IXmlReader&) { events.push_back("end list"); }
  void EndNote(IXmlReader& r) {
    std::string content;
    r.GetContent(&content);
    events.push_back("note " + content);
  }
  void EndGroup(IXmlReader&) { events.push_back("end group"); }

  XmlHandler<Loader> net_, header_, item_, list_, note_, group_;
};

const int kWarn = -100;
const int kError = -103;
const char* const kSummary = "XML contains unknown elements and/or attributes. ";
const std::string kUnknownLeak = "undefined entity '&leak;' (a DTD outside the document is never read)";

struct DocCase {
  const char* name;
  int rootMode;
  const char* doc;
  bool ok;
  Entries log;
  std::vector<std::string> events;
};

TEST(XmlReader, DocumentsAgainstLoggedMessages) {
  const DocCase cases[] = {
      {"valid document", 3,
       "<net version=\"1.0\" name=\"n\">\n"
       "<header/>\n"
       "<item id=\"a\" n=\"4\" x=\"0.5\" flag=\"true\"/>\n"
       "<item id=\"a2\"/>\n"
       "<group><item id=\"b\"/><group><item id=\"c\"/></group></group>\n"
       "<list> 1 22\n 333 </list>\n"
       "<note>a\\tb &amp; c</note>\n"
       "</net>\n",
       true,
       {},
       {"start net 1.0", "header", "item a 4 0.5 1", "item a2 -1 -1 0", "item b -1 -1 0",
        "item c -1 -1 0", "end group", "end group", "word 1", "word 22", "word 333", "end list",
        "note a\tb & c", "end net"}},
      {"wrong root", 3, "<graph version=\"1\"/>", false,
       {{kError, "Error at 1, 0 while loading test.xml: Unknown root element 'graph', expected 'net'"}},
       {}},
      {"missing required attribute", 3, "<net>\n<header/>\n</net>", false,
       {{kError,
         "Error at 1, 0 while loading test.xml: Required attribute 'version' not found in "
         "element 'net'"}},
       {}},
      {"unknown attribute, strict", 3, "<net version=\"1\" extra=\"2\">\n<header/>\n</net>", false,
       {{kError, "Error at 1, 0 while loading test.xml: Unknown attribute 'extra' in element 'net'"}},
       {}},
      {"unknown attribute, lenient", 0, "<net version=\"1\" extra=\"2\">\n<header/>\n</net>", true,
       {{kWarn, "Warning: Ignored unknown attribute 'extra' in 'net' at 1, 0 while loading test.xml"},
        {kWarn, kSummary}},
       {"start net 1", "header", "end net"}},
      {"unknown element, strict", 3,
       "<net version=\"1\">\n<header/>\n  <bogus><inner/></bogus>\n</net>", false,
       {{kError, "Error at 3, 2 while loading test.xml: Unknown element 'bogus' in 'net'"}},
       {"start net 1", "header"}},
      {"unknown element, lenient: one warning for the whole subtree", 0,
       "<net version=\"1\">\n<header/>\n  <bogus><inner><header/></inner></bogus>\n</net>", true,
       {{kWarn, "Warning: Ignored unknown element 'bogus' at 3, 2 while loading test.xml"},
        {kWarn, kSummary}},
       {"start net 1", "header", "end net"}},
      {"a lenient element inside a strict root; its child inherits lenience", 3,
       "<net version=\"1\">\n<header/>\n<group><bogus/><item id=\"g\" extra=\"1\"/></group>\n</net>",
       true,
       {{kWarn, "Warning: Ignored unknown element 'bogus' at 3, 7 while loading test.xml"},
        {kWarn, "Warning: Ignored unknown attribute 'extra' in 'item' at 3, 15 while loading test.xml"},
        {kWarn, kSummary}},
       {"start net 1", "header", "item g -1 -1 0", "end group", "end net"}},
      {"inheriting child of a strict root is strict", 4,
       "<net version=\"1\">\n<header/>\n<item id=\"a\" extra=\"1\"/>\n</net>", false,
       {{kError, "Error at 3, 0 while loading test.xml: Unknown attribute 'extra' in element 'item'"}},
       {"start net 1", "header"}},
      {"repeated single child", 3, "<net version=\"1\">\n<header/>\n<header/>\n</net>", false,
       {{kError,
         "Error at 3, 0 while loading test.xml: Multiple occurences of 'header' not allowed in "
         "'net'"}},
       {"start net 1", "header"}},
      {"missing required child, after the parent's end callback", 3,
       "<net version=\"1\">\n<item id=\"a\"/>\n</net>", false,
       {{kError,
         "Error at 3, 0 while loading test.xml: Required element 'header' not present in element "
         "'net'"}},
       {"start net 1", "item a -1 -1 0", "end net"}},
      {"bad int", 3, "<net version=\"1\"><header/><item id=\"a\" n=\"x1\"/></net>", false,
       {{kError, "Error at 1, 26 while loading test.xml: Integer value expected for attribute 'n'"}},
       {"start net 1", "header", "item a refused"}},
      {"bad double", 3, "<net version=\"1\"><header/><item id=\"a\" x=\"abc\"/></net>", false,
       {{kError,
         "Error at 1, 26 while loading test.xml: Floating point value expected for attribute "
         "'x'"}},
       {"start net 1", "header", "item a refused"}},
      {"bad bool", 3, "<net version=\"1\"><header/><item id=\"a\" flag=\"True\"/></net>", false,
       {{kError,
         "Error at 1, 26 while loading test.xml: 'true' or 'false' expected as value of boolean "
         "attribute 'flag'"}},
       {"start net 1", "header", "item a refused"}},
      {"version too new", 3, "<net version=\"1.1\">\n<header/>\n</net>", false,
       {{kError, "Error at 1, 0 while loading test.xml: Invalid version number '1.1', expected 1.0\n"}},
       {"start net 1.1"}},
      {"a handler's error stops the load; only the first is reported", 3,
       "<net version=\"1\">\n<header/>\n<item id=\"stop\"/>\n<item id=\"z\"/>\n</net>", false,
       {{kError, "Error at 3, 0 while loading test.xml: stopped by handler"}},
       {"start net 1", "header", "after stop"}},
      {"expat: mismatched tag", 3, "<net version=\"1\">\n<header/>\n<item id=\"a\"></net>\n", false,
       {{kError, "Error at 3, 15 while loading test.xml: mismatched tag"}},
       {"start net 1", "header", "item a -1 -1 0"}},
      {"expat: invalid token", 3, "<net version=\"1\">\n<header/>\n<1bad/>\n</net>", false,
       {{kError, "Error at 3, 1 while loading test.xml: not well-formed (invalid token)"}},
       {"start net 1", "header"}},
      {"a data file read as XML", 3, "Rain,Sprinkler\nyes,no\n", false,
       {{kError, "Error at 1, 0 while loading test.xml: not an XML document: syntax error before its first element"}},
       {}},
      {"expat: empty input", 3, "", false,
       {{kError, "Error at 1, 0 while loading test.xml: no element found"}},
       {}},
      {"expat: input ends inside the root", 3, "<net version=\"1\">\n<header/>\n", false,
       {{kError, "Error at 3, 0 while loading test.xml: no element found"}},
       {"start net 1", "header"}},

      // References to entities nobody declared. In a document with a DTD the
      // parser passes over those in attribute values without a word (the
      // declaration might stand where it does not read); they are refused at
      // the reference all the same, and so are those in text.
      {"DTD outside the document: unknown entity in an attribute", 3,
       "<!DOCTYPE net SYSTEM \"x.dtd\">\n<net version=\"1\">\n<header/>\n<item id=\"a&leak;b\"/>\n</net>", false,
       {{kError, "Error at 4, 11 while loading test.xml: " + kUnknownLeak}},
       {"start net 1", "header"}},
      {"DTD outside the document: unknown entity in text", 3,
       "<!DOCTYPE net SYSTEM \"x.dtd\">\n<net version=\"1\">\n<header/>\n<note>x&leak;y</note>\n</net>", false,
       {{kError, "Error at 4, 7 while loading test.xml: " + kUnknownLeak}},
       {"start net 1", "header"}},
      {"public DTD: unknown entity in an attribute on a later line of its tag", 3,
       "<!DOCTYPE net PUBLIC \"-//x//y\" \"x.dtd\">\n<net version=\"1\">\n<header/>\n<item n=\"3\"\r\n"
       "  x=\"1\"\n  id=\"x&leak;\"/>\n</net>",
       false,
       {{kError, "Error at 6, 7 while loading test.xml: " + kUnknownLeak}},
       {"start net 1", "header"}},
      {"parameter entity reference in the DTD: unknown entity in an attribute", 3,
       "<!DOCTYPE net [ %p; ]>\n<net version=\"1\">\n<header/>\n<item id=\"a&leak;b\"/>\n</net>", false,
       {{kError, "Error at 4, 11 while loading test.xml: " + kUnknownLeak}},
       {"start net 1", "header"}},
      {"DTD outside the document: unknown entity in an attribute default", 3,
       "<!DOCTYPE net SYSTEM \"x.dtd\" [\n <!ATTLIST item x CDATA \"p&leak;q\">\n]>\n<net version=\"1\">\n"
       "<header/>\n<item id=\"a\"/>\n</net>",
       false,
       {{kError, "Error at 2, 26 while loading test.xml: " + kUnknownLeak}},
       {}},
      {"DTD outside the document: unknown entity in an element that is skipped", 0,
       "<!DOCTYPE net SYSTEM \"x.dtd\">\n<net version=\"1\">\n<header/>\n<bogus><in a=\"&leak;\"/></bogus>\n</net>",
       false,
       {{kWarn, "Warning: Ignored unknown element 'bogus' at 4, 0 while loading test.xml"},
        {kError, "Error at 4, 14 while loading test.xml: " + kUnknownLeak},
        {kWarn, kSummary}},
       {"start net 1", "header"}},
      {"DTD outside the document: predefined entities and character references read", 3,
       "<!DOCTYPE net SYSTEM \"x.dtd\">\n<net version=\"1\">\n<header/>\n<item id=\"a&amp;b&#65;&#x42;&lt;\"/>\n"
       "<note>&quot;&apos;&gt;&#67;</note>\n</net>",
       true,
       {},
       {"start net 1", "header", "item a&bAB< -1 -1 0", "note \"'>C", "end net"}},
      {"DTD held whole in the document: the parser refuses the unknown entity itself", 3,
       "<!DOCTYPE net [ <!ELEMENT net ANY> ]>\n<net version=\"1\">\n<header/>\n<item id=\"a&leak;b\"/>\n</net>",
       false,
       {{kError, "Error at 4, 0 while loading test.xml: undefined entity"}},
       {"start net 1", "header"}},
      {"no DTD: the parser refuses the unknown entity itself", 3,
       "<net version=\"1\">\n<header/>\n<note>x&leak;y</note>\n</net>", false,
       {{kError, "Error at 3, 7 while loading test.xml: undefined entity"}},
       {"start net 1", "header"}},
      {"a DTD that declares the entity is refused at the declaration", 3,
       "<!DOCTYPE net [\n<!ENTITY leak \"z\">\n]>\n<net version=\"1\">\n<header/>\n<item id=\"a&leak;b\"/>\n</net>",
       false,
       {{kError, "Error at 2, 14 while loading test.xml: Entity declarations are not accepted (entity 'leak')"}},
       {}},
  };
  for (const DocCase& c : cases) {
    SCOPED_TRACE(c.name);
    Loader loader(c.rootMode);
    EXPECT_EQ(loader.Load(c.doc), c.ok);
    EXPECT_EQ(loader.LogEntries(), c.log);
    EXPECT_EQ(loader.events, c.events);
  }
}

// An unknown element skips its subtree whatever it holds, with one warning;
// what follows it reads. Nested deeper than the reader's bound it is
// refused at the element that passes the bound.
TEST(XmlReader, DeeplyNestedUnknownSubtree) {
  const int bound = XmlReader::kMaxSkippedDepth;
  for (int depth : {2, bound, bound + 1}) {
    SCOPED_TRACE(depth);
    std::string doc = "<net version=\"1\">\n<header/>\n  <bogus>";
    for (int i = 0; i < depth; i++) doc += "<inner>";
    for (int i = 0; i < depth; i++) doc += "</inner>";
    doc += "</bogus>\n<item id=\"after\"/>\n</net>";
    Loader loader(0);
    const bool ok = loader.Load(doc.c_str());
    if (depth <= bound) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(loader.LogEntries(),
                (Entries{{kWarn, "Warning: Ignored unknown element 'bogus' at 3, 2 while loading test.xml"},
                         {kWarn, kSummary}}));
      EXPECT_EQ(loader.events, (std::vector<std::string>{"start net 1", "header", "item after -1 -1 0", "end net"}));
    } else {
      EXPECT_FALSE(ok);
      // Line 3: two spaces, <bogus> and `bound` elements <inner> before the
      // one refused.
      const int column = 2 + 7 + 7 * bound;
      const Entries log = loader.LogEntries();
      ASSERT_GE(log.size(), 2u);
      EXPECT_EQ(log[1], (std::pair<int, std::string>{kError, "Error at 3, " + std::to_string(column) +
                                                                 " while loading test.xml: Elements nested more "
                                                                 "than 10000 deep inside an unknown element; the "
                                                                 "document is damaged"}));
      EXPECT_EQ(loader.events, (std::vector<std::string>{"start net 1", "header"}));
    }
  }
}

TEST(XmlReader, MessagesWithoutSourceAndWithoutLogger) {
  Loader noSource(3, nullptr);
  EXPECT_FALSE(noSource.Load("<graph/>"));
  EXPECT_EQ(noSource.LogEntries(),
            (Entries{{kError, "Error at 1, 0: Unknown root element 'graph', expected 'net'"}}));

  // Without a Logger warnings still count, and nothing is written anywhere.
  Loader quiet(0);
  quiet.SetContext("x", nullptr);
  EXPECT_TRUE(quiet.Load("<net version=\"1\"><header/><bogus/></net>"));
  EXPECT_TRUE(quiet.HasWarnings());
  EXPECT_EQ(quiet.log.GetNumberOfErrors(), 0);
  quiet.SetContext("x", &quiet.log);
  EXPECT_FALSE(quiet.HasWarnings());
}

TEST(XmlReader, ReaderIsReusableAfterAStoppedLoad) {
  Loader loader;
  EXPECT_FALSE(loader.Load("<net version=\"1\"><header/><group><group><item id=\"stop\"/>"
                           "</group></group></net>"));
  EXPECT_TRUE(loader.IsAborted());
  loader.events.clear();
  EXPECT_TRUE(loader.Load("<net version=\"1\"><header/><list>7</list></net>"));
  EXPECT_FALSE(loader.IsAborted());
  EXPECT_EQ(loader.events,
            (std::vector<std::string>{"start net 1", "header", "word 7", "end list", "end net"}));
  int line = -1, column = -1;
  loader.GetPosition(&line, &column);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(loader.GetTextBuffer(), "");
}

TEST(XmlReader, WordsSplitByEntitiesArriveWhole) {
  // expat hands "x", "&", "y" over in separate calls; they form one word.
  Loader loader;
  EXPECT_TRUE(loader.Load("<net version=\"1\"><header/><list>x&amp;y\t\r\n z&#65;</list></net>"));
  EXPECT_EQ(loader.events, (std::vector<std::string>{"start net 1", "header", "word x&y",
                                                      "word zA", "end list", "end net"}));
}

TEST(XmlReader, BytesFromUtf8AreNeverWhiteSpace) {
  // U+0085 (C2 85) and U+00A0 (C2 A0) hold bytes that a Latin-1 locale would
  // call blanks.
  Loader loader;
  EXPECT_TRUE(loader.Load("<net version=\"1\"><header/><list>a\xC2\x85" "b c\xC2\xA0</list></net>"));
  EXPECT_EQ(loader.events,
            (std::vector<std::string>{"start net 1", "header", "word a\xC2\x85" "b",
                                      "word c\xC2\xA0", "end list", "end net"}));
}

// Serves a text and records how many bytes each read placed.
class RecordingStream : public IXmlInputStream {
 public:
  explicit RecordingStream(const std::string& text) : text_(text) {}
  int Read(char* buffer, int size) override {
    size_t n = std::min(static_cast<size_t>(size), text_.size() - pos_);
    text_.copy(buffer, n, pos_);
    pos_ += n;
    reads.push_back(static_cast<int>(n));
    return static_cast<int>(n);
  }
  std::vector<int> reads;

 private:
  std::string text_;
  size_t pos_ = 0;
};

// A note document of exactly the given size.
std::string NoteDocument(size_t size, char fill) {
  const std::string head = "<net version=\"1\"><header/><note>";
  const std::string tail = "</note></net>";
  return head + std::string(size - head.size() - tail.size(), fill) + tail;
}

TEST(XmlReader, InputIsReadInChunksOf4096Bytes) {
  const struct {
    size_t size;
    std::vector<int> reads;
  } cases[] = {
      {4095, {4095}},
      {4096, {4096, 0}},  // one full chunk, then the final empty one
      {4097, {4096, 1}},
      {8192, {4096, 4096, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::string doc = NoteDocument(c.size, 'q');
    ASSERT_EQ(doc.size(), c.size);
    RecordingStream input(doc);
    Loader loader;
    EXPECT_TRUE(loader.LoadStream(&input));
    EXPECT_EQ(input.reads, c.reads);
    const size_t textSize = c.size - 32 - 13;
    EXPECT_EQ(loader.events, (std::vector<std::string>{"start net 1", "header",
                                                        "note " + std::string(textSize, 'q'),
                                                        "end net"}));
  }
}

// "<net version="1"><header/><list>" followed by blanks up to the offset, then tail.
std::string ListDocument(size_t offset, const std::string& tail) {
  const std::string head = "<net version=\"1\"><header/><list>";
  return head + std::string(offset - head.size(), ' ') + tail + "</list></net>";
}

TEST(XmlReader, WordsAcrossThe4096ByteBoundary) {
  const struct {
    const char* name;
    std::string doc;
    std::vector<std::string> words;
  } cases[] = {
      // "12" ends the first chunk, "34" starts the second.
      {"word cut in two", ListDocument(4094, "1234 5"), {"word 1234", "word 5"}},
      // "1 " ends the first chunk; "2" is completed only at the element's end.
      {"blank at the end of the chunk", ListDocument(4094, "1 2"), {"word 1", "word 2"}},
      {"blank at the start of the next chunk", ListDocument(4095, "1 2"), {"word 1", "word 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loader loader;
    EXPECT_TRUE(loader.Load(c.doc.c_str()));
    std::vector<std::string> expected = {"start net 1", "header"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    expected.push_back("end list");
    expected.push_back("end net");
    EXPECT_EQ(loader.events, expected);
  }
}

TEST(XmlReader, TagAndTextAcrossThe4096ByteBoundary) {
  // A comment pads the document so that a tag starts a few bytes before the boundary.
  std::string head = "<net version=\"1\"><header/><!--";
  std::string doc = head + std::string(4090 - head.size() - 3, '-' + 1) + "-->";
  ASSERT_EQ(doc.size(), 4090u);
  doc += "<item id=\"straddle\" n=\"77\"/>";
  // A two-byte character whose bytes lie on both sides of the second boundary.
  std::string note = "<note>";
  size_t fill = 8191 - doc.size() - note.size();
  doc += note + std::string(fill, 'a');
  ASSERT_EQ(doc.size(), 8191u);
  doc += "\xC3\xA9z</note></net>";
  Loader loader;
  EXPECT_TRUE(loader.Load(doc.c_str()));
  EXPECT_EQ(loader.events,
            (std::vector<std::string>{"start net 1", "header", "item straddle 77 -1 0",
                                      "note " + std::string(fill, 'a') + "\xC3\xA9z", "end net"}));
}

TEST(XmlReader, ExpatErrorInTheSecondChunkCarriesItsPosition) {
  // The note's text runs past the first chunk; line 2 starts at byte 4101
  // and the stray "&" sits 3 bytes into it; the offending byte is the blank
  // after it, at column 4 (as the "1" in "<1bad/>" above).
  std::string doc = "<net version=\"1\"><header/><note>" + std::string(4100 - 32, 'q');
  doc += "\nab & c</note></net>";
  Loader loader;
  EXPECT_FALSE(loader.Load(doc.c_str()));
  EXPECT_EQ(loader.LogEntries(),
            (Entries{{kError,
                      "Error at 2, 4 while loading test.xml: not well-formed (invalid token)"}}));
  EXPECT_EQ(loader.events, (std::vector<std::string>{"start net 1", "header"}));
}

// The unknown entity is found in the document's own bytes whatever their
// encoding; its column counts characters as the parser's positions do (é
// one, a character outside the basic plane one), and its name is given in
// UTF-8.
TEST(XmlReader, UnknownEntityInAnAttributeInEveryEncoding) {
  const std::string body = "<!DOCTYPE net SYSTEM \"x.dtd\">\n<net version=\"1\">\n<header/>\n"
                           "<item id=\"\xC3\xA9\xF0\x9F\x98\x80&l\xC3\xA9;\"/>\n</net>\n";
  const std::string message =
      "while loading test.xml: undefined entity '&l\xC3\xA9;' (a DTD outside the document is never read)";
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"UTF-8", body, "Error at 4, 12 " + message},
      {"UTF-16, little-endian", Utf16(body, false), "Error at 4, 12 " + message},
      {"UTF-16, big-endian", Utf16(body, true), "Error at 4, 12 " + message},
      // One byte per character: the name's byte E9 is é.
      {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE net SYSTEM \"x.dtd\">\n"
                  "<net version=\"1\">\n<header/>\n<item id=\"\xE9\xE9&l\xE9;\"/>\n</net>\n",
       "Error at 5, 12 " + message},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XmlInputStringStream input(c.bytes.data(), c.bytes.data() + c.bytes.size());
    Loader loader;
    EXPECT_FALSE(loader.LoadStream(&input));
    EXPECT_EQ(loader.LogEntries(), (Entries{{kError, c.error}}));
    EXPECT_EQ(loader.events, (std::vector<std::string>{"start net 1", "header"}));
  }
}

// The same in an attribute default of the document type declaration, whose
// literal starts with its quote (in big-endian UTF-16 the quote's byte comes
// second).
TEST(XmlReader, UnknownEntityInAnAttributeDefaultInEveryEncoding) {
  const std::string body = "<!DOCTYPE net SYSTEM \"x.dtd\" [\n<!ATTLIST item x CDATA '\xC3\xA9\"&l\xC3\xA9;'>\n]>\n"
                           "<net version=\"1\">\n<header/>\n</net>\n";
  const std::string error =
      "Error at 2, 26 while loading test.xml: undefined entity '&l\xC3\xA9;' (a DTD outside the document is never "
      "read)";
  for (int coding = 0; coding < 3; coding++) {
    SCOPED_TRACE(coding);
    const std::string bytes = coding == 0 ? body : Utf16(body, coding == 2);
    XmlInputStringStream input(bytes.data(), bytes.data() + bytes.size());
    Loader loader;
    EXPECT_FALSE(loader.LoadStream(&input));
    EXPECT_EQ(loader.LogEntries(), (Entries{{kError, error}}));
    EXPECT_TRUE(loader.events.empty());
  }
}

// A piece of markup longer than a chunk (a comment, a start tag with a long
// value) is held back by the parser until it is complete and scanned again
// from its start with every chunk; the chunks double while it is held back,
// so that it is read in a few large pieces rather than in hundreds of small
// ones, and are of the usual size again after it. Text is not held back and
// keeps the usual chunks.
TEST(XmlReader, LongPiecesOfMarkupAreReadInGrowingChunks) {
  const size_t size = 1 << 20;
  const std::string head = "<net version=\"1\"><header/>";
  // Text longer than the largest chunk follows, so that chunks of the usual
  // size come after it.
  const std::string note(size + size / 2, 'a');
  const std::string after = "<note>" + note + "</note></net>";
  const struct {
    const char* name;
    std::string piece;
    bool heldBack;
    std::vector<std::string> events;
  } cases[] = {
      {"comment", "<!--" + std::string(size, 'c') + "-->", true, {}},
      {"attribute value", "<item id=\"" + std::string(size, 'v') + "\"/>", true,
       {"item " + std::string(size, 'v') + " -1 -1 0"}},
      {"word of a list", "<list>" + std::string(size, '7') + "</list>", false,
       {"word " + std::string(size, '7'), "end list"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string doc = head + c.piece + after;
    RecordingStream input(doc);
    Loader loader;
    EXPECT_TRUE(loader.LoadStream(&input));
    std::vector<std::string> events = {"start net 1", "header"};
    events.insert(events.end(), c.events.begin(), c.events.end());
    events.push_back("note " + note);
    events.push_back("end net");
    EXPECT_EQ(loader.events, events);

    size_t total = 0;
    for (int n : input.reads) total += static_cast<size_t>(n);
    EXPECT_EQ(total, doc.size());
    const size_t largest = static_cast<size_t>(*std::max_element(input.reads.begin(), input.reads.end()));
    if (c.heldBack) {
      // 4096, then doubling up to the piece's size: the piece is read by
      // the largest read, the tenth or so, where chunks of one size would
      // take 257 reads.
      EXPECT_LE(largest, 2 * size);
      size_t last = static_cast<size_t>(std::max_element(input.reads.begin(), input.reads.end()) - input.reads.begin());
      EXPECT_LE(last, 12u);
      // After the piece, the usual chunks again (the last read is the rest).
      ASSERT_LT(last + 2, input.reads.size());
      for (size_t i = last + 1; i + 1 < input.reads.size(); i++) EXPECT_EQ(input.reads[i], 4096) << i;
    } else {
      EXPECT_EQ(largest, 4096u);
      EXPECT_EQ(input.reads.size(), doc.size() / 4096 + 1);
    }
  }
}

// Each unknown name gets one warning for each element it stands in, with the
// place it first stood and, when it occurs more than once, how often; the
// warnings keep the order in which the names first appeared.
TEST(XmlReader, OneWarningPerUnknownNameWithItsCount) {
  std::string doc = "<net version=\"1\">\n<header/>\n";
  for (int i = 0; i < 1000; i++) doc += "<bogus/>";
  doc += "\n<group><bogus/><item id=\"g\" extra=\"1\"/></group>\n";
  for (int i = 0; i < 3; i++) doc += "<item id=\"i\" extra=\"2\"/>";
  doc += "\n<other/>\n</net>";
  Loader loader(0);
  EXPECT_TRUE(loader.Load(doc.c_str()));
  EXPECT_EQ(loader.LogEntries(),
            (Entries{{kWarn, "Warning: Ignored unknown element 'bogus' 1000 times in 'net', first at 3, 0 while loading test.xml"},
                     {kWarn, "Warning: Ignored unknown element 'bogus' at 4, 7 while loading test.xml"},
                     {kWarn, "Warning: Ignored unknown attribute 'extra' in 'item' 4 times, first at 4, 15 while loading test.xml"},
                     {kWarn, "Warning: Ignored unknown element 'other' at 6, 0 while loading test.xml"},
                     {kWarn, kSummary}}));
}

// Past a hundred distinct names the rest is counted in one warning, so that
// a document of a million made-up names leaves a short log.
TEST(XmlReader, UnknownNamesBeyondTheBoundShareOneWarning) {
  std::string doc = "<net version=\"1\">\n<header/>\n";
  for (int i = 0; i < 150; i++) doc += "<u" + std::to_string(i) + "/><u" + std::to_string(i) + "/>\n";
  doc += "</net>";
  Loader loader(0);
  EXPECT_TRUE(loader.Load(doc.c_str()));
  const Entries log = loader.LogEntries();
  ASSERT_EQ(log.size(), 102u);
  EXPECT_EQ(log[0], (std::pair<int, std::string>{
                        kWarn, "Warning: Ignored unknown element 'u0' 2 times in 'net', first at 3, 0 while loading test.xml"}));
  EXPECT_EQ(log[99], (std::pair<int, std::string>{
                         kWarn, "Warning: Ignored unknown element 'u99' 2 times in 'net', first at 102, 0 while loading test.xml"}));
  EXPECT_EQ(log[100],
            (std::pair<int, std::string>{kWarn,
                                         "Warning: Ignored 100 more unknown elements or attributes, of other names than "
                                         "those above, first at 103, 0 while loading test.xml"}));
  EXPECT_EQ(log[101], (std::pair<int, std::string>{kWarn, kSummary}));
}

// A load that fails logs the warnings gathered up to the error before it.
TEST(XmlReader, WarningsGatheredBeforeAnErrorComeFirst) {
  Loader loader(0);
  EXPECT_FALSE(loader.Load("<net version=\"1\">\n<header/>\n<bogus/><bogus/>\n<item id=\"stop\"/>\n<late/>\n</net>"));
  EXPECT_EQ(loader.LogEntries(),
            (Entries{{kWarn, "Warning: Ignored unknown element 'bogus' 2 times in 'net', first at 3, 0 while loading test.xml"},
                     {kError, "Error at 4, 0 while loading test.xml: stopped by handler"},
                     {kWarn, kSummary}}));
}

std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + name; }

TEST(XmlReader, ReadsFiles) {
  std::string path = TempPath("xml_reader_test_doc.xml");
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::string doc = NoteDocument(5000, 'w');
  fwrite(doc.data(), 1, doc.size(), f);
  fclose(f);

  Loader loader;
  EXPECT_TRUE(loader.LoadFile(path.c_str()));
  EXPECT_EQ(loader.events.size(), 4u);
  EXPECT_EQ(loader.events[2], "note " + std::string(5000 - 45, 'w'));
  EXPECT_EQ(loader.log.GetNumberOfErrors(), 0);
  remove(path.c_str());
}

TEST(XmlReader, FileThatCannotBeOpened) {
  Loader loader;
  EXPECT_FALSE(loader.LoadFile("/nonexistent-dir/net.xml"));
  EXPECT_EQ(loader.LogEntries(),
            (Entries{{kError,
                      "Can't open file /nonexistent-dir/net.xml: No such file or directory (while loading "
                      "test.xml)"}}));
  EXPECT_TRUE(loader.events.empty());

  // A directory opens but cannot be read: the load fails with one error.
  Loader dir;
  EXPECT_FALSE(dir.LoadFile(::testing::TempDir().c_str()));
  ASSERT_EQ(dir.log.GetNumberOfErrors(), 1);
  EXPECT_EQ(dir.log.GetError(0), kError);
}

// A handler written against the interfaces alone, on a binding the reader made.
class CountingHandler : public IXmlHandler {
 public:
  explicit CountingHandler(bool tokenized) : tokenized_(tokenized) {}
  void Start(IXmlReader&) override { starts++; }
  void End(IXmlReader& r) override {
    ends++;
    lastText = r.GetTextBuffer();
  }
  void Token(IXmlReader& r) override { words.push_back(r.GetTextBuffer()); }
  bool IsTokenized() override { return tokenized_; }
  int starts = 0, ends = 0;
  std::string lastText;
  std::vector<std::string> words;

 private:
  bool tokenized_;
};

TEST(XmlReader, BindingsMadeByTheReader) {
  for (bool tokenized : {false, true}) {
    SCOPED_TRACE(tokenized);
    XmlReader reader;
    CountingHandler handler(tokenized);
    XmlBinding* root = reader.CreateBinding(&handler, "a", XmlBinding::kModeStrict);
    root->AddChild(root, XmlBinding::kChildRepeats);
    EXPECT_TRUE(reader.ReadString("<a> x <a>y z</a></a>", root, nullptr));
    EXPECT_EQ(handler.starts, 2);
    EXPECT_EQ(handler.ends, 2);
    if (tokenized) {
      EXPECT_EQ(handler.words, (std::vector<std::string>{"x", "y", "z"}));
    } else {
      EXPECT_TRUE(handler.words.empty());
      EXPECT_EQ(handler.lastText, " x ");
    }
    // Without an error handler errors still stop the load.
    EXPECT_FALSE(reader.ReadString("<a><b/></a>", root, nullptr));
    root->Release();
  }
}

}  // namespace

}  // namespace xml_reader_test
