// Random documents against what their generator knows about them. Each holds
// items with attribute values and text of random length (some far longer
// than a chunk), predefined entities, character references, characters of
// one to four UTF-8 bytes, line breaks of every kind inside tags, comments
// that mention entities, elements the reader skips, and, in one document of
// two, a single reference to an entity nobody declared. The documents come
// with no DTD, one inside them, one outside or both, in UTF-8 or UTF-16.
//
// A document without the reference must read with every value and text as
// the generator wrote it (so long pieces read in growing chunks lose and
// repeat nothing); one with it must be refused, with the parser's own message
// where it refuses by itself and the reader's otherwise, at the place the
// generator counts on its own text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logger.h"
#include "foundation/xml_error_handler.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_input_stream.h"
#include "foundation/xml_reader.h"
#include "support/seed_count.h"
#include "support/utf16_text.h"

namespace xml_reader_random_test {

using tarsk_test::Utf16;

namespace {

// net (lenient) holds items (attributes a and b, text) and anything else,
// which is skipped with a warning.
class Loader : public XmlReader, public XmlErrorHandler {
 public:
  Loader()
      : net_(this, "net", 0),
        item_(this, "item", XmlBinding::kModeInherit, &Loader::StartItem, &Loader::EndItem) {
    item_.AddAttribute("a", false);
    item_.AddAttribute("b", false);
    net_.AddChild(&item_, XmlBinding::kChildRepeats);
    SetContext("rnd.xml", &log);
  }

  bool Load(const std::string& bytes) {
    XmlInputStringStream input(bytes.data(), bytes.data() + bytes.size());
    bool ok = Parse(&input, &net_, this);
    ReportUnknownContent();
    return ok;
  }

  // The error entries of the log.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (int i = 0; i < log.GetNumberOfErrors(); i++)
      if (log.GetError(i) == kErrorCode) errors.push_back(log.GetErrorMessage(i));
    return errors;
  }

  VRK_logger log;
  std::vector<std::string> items;

 private:
  void StartItem(IXmlReader& r) {
    std::string a, b;
    r.GetStringAttribute("a", &a);
    r.GetStringAttribute("b", &b);
    items.push_back("a=" + a + " b=" + b);
  }
  void EndItem(IXmlReader& r) { items.back() += " text=" + r.GetTextBuffer(); }

  XmlHandler<Loader> net_, item_;
};

// A piece of generated content: as written in the document, and as read.
struct Piece {
  std::string written, read;
};

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int percent) { return Below(100) < percent; }

  // Content for an attribute value (inAttribute) or for text; sometimes
  // far longer than a chunk.
  Piece Content(bool inAttribute) {
    Piece p;
    int length = Chance(8) ? 3000 + Below(40000) : Below(12);
    if (length > 1000) {
      char c = static_cast<char>('a' + Below(26));
      p.written.assign(static_cast<size_t>(length), c);
      p.read = p.written;
      return p;
    }
    static const std::pair<const char*, const char*> kUnits[] = {
        {"x", "x"}, {"Q", "Q"}, {"7", "7"}, {" ", " "}, {"\xC3\xA9", "\xC3\xA9"}, {"\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"},
        {"&quot;", "\""}, {"&apos;", "'"}, {"&#65;", "A"}, {"&#x42;", "B"}, {">", ">"}};
    for (int i = 0; i < length; i++) {
      const auto& unit = kUnits[Below(static_cast<int>(sizeof kUnits / sizeof kUnits[0]))];
      p.written += unit.first;
      p.read += unit.second;
      // Line breaks in text are kept as they are (LF only: the parser
      // would turn CR into LF).
      if (!inAttribute && Chance(5)) {
        p.written += "\n";
        p.read += "\n";
      }
    }
    return p;
  }

  // Blanks between the parts of a tag, with line breaks of every kind.
  std::string Space() {
    static const char* const kSpaces[] = {" ", "  ", "\n", "\r\n", "\r", " \n\t"};
    return kSpaces[Below(6)];
  }

 private:
  std::mt19937 rng_;
};

// Where the byte at `at` of the UTF-8 text stands, as the parser counts:
// lines from 1 (CR LF, CR and LF each end one), columns in characters from 0.
std::pair<int, int> PlaceOf(const std::string& text, size_t at) {
  int line = 1, column = 0;
  for (size_t i = 0; i < at; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      if (i + 1 < at && text[i + 1] == '\n') i++;
      line++;
      column = 0;
    } else if (c == '\n') {
      line++;
      column = 0;
    } else if ((c & 0xC0) != 0x80) {
      column++;
    }
  }
  return {line, column};
}

enum Dtd { kNoDtd, kInside, kOutside, kBoth };
enum Site { kNone, kAttribute, kText, kSkipped, kDefault };

struct Document {
  std::string text;            // UTF-8
  std::vector<std::string> items;
  Site site = kNone;
  size_t reference = 0;        // offset of the '&' of the unknown reference
  size_t tag = 0;              // offset of the '<' of the tag that holds it
  std::string name;
  Dtd dtd = kNoDtd;
  // b as an item without it reads it: the DTD's default, when there is one.
  std::string defaultB;
};

Document Generate(Generator& g) {
  Document d;
  d.dtd = static_cast<Dtd>(g.Below(4));
  const bool withReference = g.Chance(50);
  // The sites the reference may take; a default needs declarations inside
  // and outside (inside alone, the parser refuses the document itself).
  std::vector<Site> sites = {kAttribute, kText, kSkipped};
  if (d.dtd == kBoth) sites.push_back(kDefault);
  Site site = withReference ? sites[static_cast<size_t>(g.Below(static_cast<int>(sites.size())))] : kNone;
  d.name = g.Chance(30) ? "z\xC3\xA9" + std::to_string(g.Below(100)) : "leak" + std::to_string(g.Below(100));
  const std::string reference = "&" + d.name + ";";

  std::string& t = d.text;
  if (g.Chance(50)) t += "<?xml version=\"1.0\"?>\n";
  if (d.dtd != kNoDtd) {
    t += "<!DOCTYPE net";
    if (d.dtd == kOutside || d.dtd == kBoth) t += " SYSTEM \"never-read.dtd\"";
    if (d.dtd == kInside || d.dtd == kBoth) {
      t += " [\n <!ELEMENT net ANY>\n <!ATTLIST item b CDATA \"";
      Piece fallback = g.Content(true);
      if (site == kDefault) {
        size_t at = t.size() + fallback.written.size();
        fallback.written += reference;
        d.reference = at;
        d.tag = at;
      }
      t += fallback.written + "\">\n]";
      d.defaultB = fallback.read;
    }
    t += ">\n";
  }
  t += "<net>\n";
  const int count = 1 + g.Below(6);
  const int chosen = g.Below(count);
  for (int k = 0; k < count; k++) {
    if (g.Chance(25)) t += "<!--" + (g.Chance(10) ? std::string(20000, '-' + 1) : std::string(" &fake; ")) + "-->";
    const size_t tagStart = t.size();
    Piece a = g.Content(true), b = g.Content(true), text = g.Content(false);
    const bool hasB = d.dtd == kInside || d.dtd == kBoth ? g.Chance(50) : true;
    std::string readB = hasB ? b.read : d.defaultB;
    t += "<item" + g.Space() + "a=\"";
    if (k == chosen && site == kAttribute) {
      d.tag = tagStart;
      // The reference goes inside the value, between two characters and
      // outside the references the value holds.
      size_t cut = a.written.size() / 2;
      while (cut > 0 && (static_cast<unsigned char>(a.written[cut]) & 0xC0) == 0x80) cut--;
      size_t amp = a.written.rfind('&', cut);
      if (amp != std::string::npos && a.written.find(';', amp) >= cut) cut = amp;
      d.reference = t.size() + cut;
      a.written.insert(cut, reference);
    }
    t += a.written + "\"";
    if (hasB) t += g.Space() + "b='" + b.written + "'";
    t += g.Space() + ">";
    if (k == chosen && site == kText) {
      d.reference = t.size();
      d.tag = t.size();
      t += reference;
    }
    t += text.written + "</item>";
    if (k == chosen && site == kSkipped) {
      d.tag = t.size();
      t += "<junk c=\"x";
      d.reference = t.size();
      t += reference + "\"><item a=\"in junk\"/></junk>";
    } else if (g.Chance(20)) {
      t += "<junk c=\"&amp;\">" + std::string(" &#38; ") + "</junk>";
    }
    t += g.Space();
    d.items.push_back("a=" + a.read + " b=" + readB + " text=" + text.read);
  }
  t += "</net>\n";
  d.site = site;
  return d;
}

// The refusal the document must meet: the parser's own where no DTD lets it
// pass over the reference, else the reader's; both at the reference, except
// the parser's refusal of one in an attribute value, which names its tag.
std::string ExpectedError(const Document& d) {
  const bool parserRefuses = d.dtd == kNoDtd || d.dtd == kInside;
  std::pair<int, int> at =
      PlaceOf(d.text, parserRefuses && (d.site == kAttribute || d.site == kSkipped) ? d.tag : d.reference);
  std::string place = "Error at " + std::to_string(at.first) + ", " + std::to_string(at.second) + " while loading rnd.xml: ";
  if (parserRefuses) return place + "undefined entity";
  return place + "undefined entity '&" + d.name + ";' (a DTD outside the document is never read)";
}

TEST(XmlReaderRandom, DocumentsReadAsWrittenAndUnknownEntitiesAreRefusedWhereTheyStand) {
  const int seeds = tarsk_test::SeedCount(40);
  for (int seed = 0; seed < seeds; seed++) {
    Generator g(static_cast<unsigned>(seed) * 7919u + 11u);
    Document d = Generate(g);
    const int coding = g.Below(3);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", coding " + std::to_string(coding));
    const std::string bytes = coding == 0 ? d.text : Utf16(d.text, coding == 2);
    Loader loader;
    const bool ok = loader.Load(bytes);
    if (d.site == kNone) {
      ASSERT_TRUE(ok) << d.text.substr(0, 2000) << "\n" << (loader.Errors().empty() ? "" : loader.Errors()[0]);
      EXPECT_TRUE(loader.Errors().empty());
      ASSERT_EQ(loader.items, d.items);
    } else {
      EXPECT_FALSE(ok);
      ASSERT_EQ(loader.Errors(), std::vector<std::string>{ExpectedError(d)}) << d.text.substr(0, 3000);
    }
  }
}

}  // namespace

}  // namespace xml_reader_random_test
