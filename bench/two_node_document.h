// The small native XML document the reading benchmarks pad: a two-node
// network A -> B as the engine writes it.
#ifndef TARSK_BENCH_TWO_NODE_DOCUMENT_H
#define TARSK_BENCH_TWO_NODE_DOCUMENT_H

#include <string>

#include "definitions/node_def.h"
#include "network/network.h"

namespace tarsk_bench {

inline std::string TwoNodeDocument() {
  VRK_network net;
  int a = net.AddNode(VRK_nodeDef::kCpt, "A");
  int b = net.AddNode(VRK_nodeDef::kCpt, "B");
  net.AddArc(a, b, 0);
  std::string text;
  net.WriteString(text);
  return text;
}

// That document with `insert` placed right after its root element's name
// (inTag) or right after the root's start tag.
inline std::string TwoNodeDocumentWith(const std::string& insert, bool inTag) {
  std::string text = TwoNodeDocument();
  size_t rootStart = text.find("<tarsk");
  size_t at = inTag ? rootStart + 6 : text.find('>', rootStart) + 1;
  text.insert(at, insert);
  return text;
}

}  // namespace tarsk_bench

#endif
