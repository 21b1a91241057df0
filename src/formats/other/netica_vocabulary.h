// The statements of the Netica text format, in one table: the blocks each
// stands in and what it means where it does not belong. The reader decides
// by this table alone what it reads, what it passes over, what it passes
// over with a warning and what is damage. Words are compared without regard
// to case: files of the format spell some of them in more than one way
// ("ElimOrder", "StateComments").
#ifndef TARSK_FORMATS_OTHER_NETICA_VOCABULARY_H
#define TARSK_FORMATS_OTHER_NETICA_VOCABULARY_H

#include <cstddef>

// The blocks a statement stands in.
enum VRK_neticaPlace : unsigned {
  kNeticaNet = 1,        // the bnet block
  kNeticaNode = 2,       // a node, a node template ("define node") or a param block
  kNeticaNetView = 4,    // the visual block of the net
  kNeticaNodeView = 8,   // the visual block of a node
  kNeticaLink = 16,      // a link block inside a node's visual block
};

// What a statement is where it does not belong.
enum VRK_neticaRole {
  // "node X {" (also "define node", "param"): a node, lost when it stands
  // inside another block, whose end the damage moved past it.
  kNeticaBeginsNode,
  // The node's kind, outcomes, parents, table or equation: part of a node
  // lost when it stands outside the node's block.
  kNeticaShapesNode,
  // A value, never a block: one that holds a "{" has taken in a line of a
  // node. Otherwise passed over with a warning.
  kNeticaValue,
  // Display settings and the blocks of the format's tool (user properties,
  // views, node sets): a value or a block, passed over with a warning.
  kNeticaValueOrBlock,
};

struct VRK_neticaWord {
  const char* text;  // as the format's tool writes it
  unsigned places;   // VRK_neticaPlace bits
  VRK_neticaRole role;
};

// The word of the vocabulary that the text spells (any case), or null.
const VRK_neticaWord* VRK_findNeticaWord(const char* text, size_t length);
// The words of the vocabulary that begin a node, null-terminated.
const char* const* VRK_neticaNodeWords();

#endif
