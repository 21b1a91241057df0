/*
 * Stores what one XML element may contain and answers lookups by name, which scan the declared
 * lists in order. Children are held by address, so a child must outlive the use of its parents.
 */
#include "foundation/xml_binding.h"

#include <cstring>

XmlBinding::XmlBinding(IXmlHandler* handler, const char* name, int mode)
    : handler_(handler), name_(name ? name : ""), mode_(mode) {}

XmlBinding::~XmlBinding() = default;

void XmlBinding::AddChild(XmlBinding* child, int flags) {
  if (child) children_.push_back(Child{child, flags});
}

void XmlBinding::AddAttribute(const char* name, bool required) {
  attributes_.push_back(Attribute{name ? name : "", required});
}

// Only for a binding made with new; it must not be touched afterwards.
void XmlBinding::Release() { delete this; }

int XmlBinding::FindChild(const char* name) const {
  for (size_t i = 0; i < children_.size(); i++)
    if (children_[i].binding->GetName() == name) return static_cast<int>(i);
  return -1;
}

bool XmlBinding::IsAttributeDeclared(const char* name) const {
  for (const Attribute& a : attributes_)
    if (a.name == name) return true;
  return false;
}
