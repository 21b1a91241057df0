// The formats that give a node in two pieces: a node block with its
// outcomes, and later a potential or object with its parents and table. A
// node whose second piece the damage took (a file cut between two blocks,
// say) has lost its parents and its table.
#ifndef TARSK_FORMATS_OTHER_NODE_PARTS_H
#define TARSK_FORMATS_OTHER_NODE_PARTS_H

#include <unordered_map>
#include <unordered_set>

class VRK_fileFormat;

class VRK_nodeParts {
 public:
  // The node's block began at the line.
  void NoteNode(int handle, int line) { lines_[handle] = line; }
  // The node's second piece was read.
  void NoteSecondPart(int handle) { seconds_.insert(handle); }
  // Once the file is read: the first node, in the network's order, without
  // its second piece is damage at its block's line, logged as "(line N) :
  // ERROR: Node ("id") has no <what>". In a file damaged already that says
  // nothing new, and nothing is noted.
  void NoteMissing(VRK_fileFormat& speaker, const char* what) const;

 private:
  std::unordered_set<int> seconds_;
  std::unordered_map<int, int> lines_;
};

#endif
