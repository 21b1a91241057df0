// Element bindings: the declarative description of one XML element that the
// reader checks a document against (its name, attributes, child elements,
// how strictly undeclared content is treated, and who is told about it).
#ifndef TARSK_FOUNDATION_XML_BINDING_H
#define TARSK_FOUNDATION_XML_BINDING_H

#include <string>
#include <vector>

class IXmlHandler;
class XmlBinding;

class IXmlBinding {
 public:
  virtual void AddChild(XmlBinding* child, int flags) = 0;
  virtual void AddAttribute(const char* name, bool required) = 0;
  virtual void Release() = 0;
  virtual ~IXmlBinding() = default;
};

class XmlBinding : public IXmlBinding {
 public:
  // Child flags.
  static const int kChildRequired = 1;
  static const int kChildRepeats = 2;
  // Modes: undeclared attributes (bit 0) and child elements (bit 1) are fatal
  // errors instead of warnings; kModeInherit takes the parent's effective mode.
  static const int kModeStrictAttributes = 1;
  static const int kModeStrictElements = 2;
  static const int kModeStrict = 3;
  static const int kModeInherit = 4;

  struct Child {
    XmlBinding* binding;  // not owned
    int flags;
  };
  struct Attribute {
    std::string name;
    bool required;
  };

  XmlBinding(IXmlHandler* handler, const char* name, int mode);
  ~XmlBinding() override;
  // Parents refer to their children by address; a copy would be a different
  // element nobody refers to, still naming the original as its handler.
  XmlBinding(const XmlBinding&) = delete;
  XmlBinding& operator=(const XmlBinding&) = delete;

  // One binding may be the child of several parents, itself included; the
  // parent never owns it.
  void AddChild(XmlBinding* child, int flags) override;
  void AddAttribute(const char* name, bool required) override;
  void Release() override;

  IXmlHandler* GetHandler() const { return handler_; }
  const std::string& GetName() const { return name_; }
  int GetMode() const { return mode_; }
  const std::vector<Child>& GetChildren() const { return children_; }
  const std::vector<Attribute>& GetAttributes() const { return attributes_; }
  // Position of the first declared child of that name, -1 when undeclared.
  int FindChild(const char* name) const;
  bool IsAttributeDeclared(const char* name) const;

 protected:
  void SetHandler(IXmlHandler* handler) { handler_ = handler; }

 private:
  IXmlHandler* handler_;  // not owned
  std::string name_;
  std::vector<Child> children_;
  std::vector<Attribute> attributes_;
  int mode_;
};

#endif
