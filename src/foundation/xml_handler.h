// The callbacks of one element, and the binding that routes them to member
// functions of a loader.
#ifndef TARSK_FOUNDATION_XML_HANDLER_H
#define TARSK_FOUNDATION_XML_HANDLER_H

#include "foundation/xml_binding.h"

class IXmlReader;

class IXmlHandler {
 public:
  // After the element's attributes were checked, before any child.
  virtual void Start(IXmlReader& reader) = 0;
  // After the last child (and the last token of a tokenized element).
  virtual void End(IXmlReader& reader) = 0;
  // One white-space-free word of a tokenized element, in the reader's text buffer.
  virtual void Token(IXmlReader& reader) = 0;
  // True when the element's text is delivered word by word.
  virtual bool IsTokenized() = 0;
  virtual ~IXmlHandler() = default;
};

// A binding that is its own handler: each callback calls a member function of
// the loader T when one is given.
template <class T>
class XmlHandler : public XmlBinding, public IXmlHandler {
 public:
  typedef void (T::*Callback)(IXmlReader& reader);

  XmlHandler(T* owner, const char* name, int mode, Callback start = nullptr,
             Callback end = nullptr, Callback token = nullptr)
      : XmlBinding(nullptr, name, mode), owner_(owner), start_(start), end_(end), token_(token) {
    SetHandler(this);
  }

  void Start(IXmlReader& reader) override {
    if (start_) (owner_->*start_)(reader);
  }
  void End(IXmlReader& reader) override {
    if (end_) (owner_->*end_)(reader);
  }
  void Token(IXmlReader& reader) override {
    if (token_) (owner_->*token_)(reader);
  }
  bool IsTokenized() override { return token_ != nullptr; }

 private:
  T* owner_;
  Callback start_;
  Callback end_;
  Callback token_;
};

#endif
