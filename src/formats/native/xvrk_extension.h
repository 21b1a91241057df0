// The hooks through which a caller decides what the native XML document's
// `extensions` element holds: by default the layout element, on request
// nothing, or the caller's own objects.
//
// The extension argument of the readers and writers is an untyped pointer:
// null selects the layout element, VRK_noXmlExtension() selects none, and any
// other value is the caller's object: an XmlBinding (owned by the caller)
// when reading, an IXmlWriterExtension (owned by the caller) when writing.
#ifndef TARSK_FORMATS_NATIVE_XVRK_EXTENSION_H
#define TARSK_FORMATS_NATIVE_XVRK_EXTENSION_H

#include <cstdint>
#include <string_view>
#include <unordered_map>

class IXmlWriter;
class XmlBinding;

// The value (pointer)-1: read and write without any extension.
inline void* VRK_noXmlExtension() { return reinterpret_cast<void*>(static_cast<intptr_t>(-1)); }

// The document reader's map from node identifier to node handle. The keys
// view the identifier texts the network holds, which stay in place while a
// read runs (nothing renames or deletes a node during it).
typedef std::unordered_map<std::string_view, int> XmlNodeIdMap;

// Reader side of the default extension: the binding of its root element,
// which the document reader declares as the required child of `extensions`.
class IXmlPelkoLoader {
 public:
  virtual XmlBinding* GetBinding() = 0;
  virtual ~IXmlPelkoLoader() = default;
};

// Writer side of an extension: writes its element at the writer's current
// position, inside the open `extensions` element.
class IXmlWriterExtension {
 public:
  virtual void Write(IXmlWriter* writer) = 0;
  virtual ~IXmlWriterExtension() = default;
};

#endif
