// The XML reading framework on arbitrary documents, with a binding tree that
// uses each of its features: required, repeating and recursive children,
// strict and lenient modes, required attributes, typed attribute getters,
// tokenized text, content with escapes, positions, version checks and fatal
// errors raised from inside handlers.
#include <cstdint>
#include <string>

#include "foundation/logger.h"
#include "foundation/xml_error_handler.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_reader.h"
#include "fuzz_support.h"

namespace {

// The reader is also its own error handler, and its handlers are member functions bound to
// elements by name. One Loader can run several documents in turn; the bindings and the logger are
// kept between them.
class Loader : public XmlReader, public XmlErrorHandler {
 public:
  Loader()
      : root_(this, "root", XmlBinding::kModeStrictElements, &Loader::RootStart, &Loader::AnyEnd),
        item_(this, "item", XmlBinding::kModeInherit, &Loader::ItemStart, &Loader::ItemEnd),
        words_(this, "words", XmlBinding::kModeStrict, nullptr, &Loader::AnyEnd, &Loader::Word),
        tree_(this, "tree", 0, &Loader::TreeStart, &Loader::AnyEnd),
        need_(this, "need", XmlBinding::kModeStrictAttributes, &Loader::NeedStart, nullptr) {
    // Children are linked by address once all the bindings exist. That lets item_ and tree_ be
    // their own children, for nesting of any depth, and lets words_ sit under both root_ and
    // tree_.
    root_.AddAttribute("version", false);
    root_.AddChild(&item_, XmlBinding::kChildRepeats);
    root_.AddChild(&words_, 0);
    root_.AddChild(&tree_, XmlBinding::kChildRepeats);
    root_.AddChild(&need_, XmlBinding::kChildRequired);
    item_.AddAttribute("i", false);
    item_.AddAttribute("d", false);
    item_.AddAttribute("b", false);
    item_.AddChild(&item_, XmlBinding::kChildRepeats);
    tree_.AddChild(&tree_, XmlBinding::kChildRepeats);
    tree_.AddChild(&words_, XmlBinding::kChildRepeats);
    need_.AddAttribute("id", true);
  }

  // Sets the context again before each read, so every run reports to the same logger.
  bool Run(const std::string& text) {
    SetContext("fuzz", &logger_);
    return ReadString(text.c_str(), &root_, this);
  }

  void RootStart(IXmlReader& reader) {
    std::string version;
    reader.GetStringAttribute("version", &version);
    CheckVersion(version.c_str(), "2.0");
  }
  void ItemStart(IXmlReader& reader) {
    int i = 0;
    double d = 0;
    bool b = false;
    reader.GetIntAttribute("i", &i, 0);
    reader.GetDoubleAttribute("d", &d, 0.0);
    reader.GetBoolAttribute("b", &b, false);
    // Raises an error from a start handler: <item i="13"/> gets here, while a missing i falls back
    // to 0 and does not.
    if (i == 13) reader.ReportError("unlucky item");
  }
  void ItemEnd(IXmlReader& reader) {
    std::string content;
    reader.GetContent(&content);
    int line = 0, column = 0;
    reader.GetPosition(&line, &column);
    // Lines count from 1, but column 0 is accepted. The check comes before the "stop" error, so it
    // also covers the item that ends the parse.
    if (line < 1 || column < 0) tarsk_fuzz::Fail("a position outside the document");
    if (content == "stop") reader.ReportError("stop requested");
  }
  void Word(IXmlReader& reader) {
    // Runs of blanks, as in "a b  c", must separate words without producing an empty one between
    // them.
    if (reader.GetTextBuffer().empty()) tarsk_fuzz::Fail("an empty word");
  }
  void TreeStart(IXmlReader& reader) {}
  void NeedStart(IXmlReader& reader) {
    std::string id;
    reader.GetStringAttribute("id", &id);
  }
  void AnyEnd(IXmlReader& reader) {
    // The content is fetched only to exercise the getter on whatever the element held; nothing is
    // checked.
    std::string content;
    reader.GetContent(&content);
  }

 private:
  XmlHandler<Loader> root_;
  XmlHandler<Loader> item_;
  XmlHandler<Loader> words_;
  XmlHandler<Loader> tree_;
  XmlHandler<Loader> need_;
  VRK_logger logger_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzer's bytes carry no terminator, so they are copied into a string. Run passes c_str(),
  // so the parse sees nothing after the first zero byte.
  std::string text(reinterpret_cast<const char*>(data), size);
  Loader loader;
  // The result is ignored, since refusing arbitrary input is a normal outcome.
  loader.Run(text);
  // A reader is used again after any outcome of the first parse.
  loader.Run("<root><need id=\"x\"/></root>");
  // The second document has the required need and id, so an abort here means state from the first
  // parse was carried over.
  if (loader.IsAborted()) tarsk_fuzz::Fail("a valid document failed after a hostile one");
  return 0;
}
