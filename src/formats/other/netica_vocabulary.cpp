#include "formats/other/netica_vocabulary.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const unsigned kNet = kNeticaNet;
const unsigned kNode = kNeticaNode;
const unsigned kNetView = kNeticaNetView;
const unsigned kNodeView = kNeticaNodeView;
const unsigned kLink = kNeticaLink;

// Which of them the reader keeps is told by the reader of each block; the
// others it passes over where they stand. Every word is letters alone.
const VRK_neticaWord kVocabulary[] = {
    // Blocks.
    {"node", kNet, kNeticaBeginsNode},
    {"define", kNet, kNeticaBeginsNode},
    {"param", kNet, kNeticaBeginsNode},
    {"visual", kNet | kNode, kNeticaValueOrBlock},
    // User properties of the net, a node, a view or a link; programs that
    // write through the tool's interface put them (and node sets) straight
    // into the net.
    {"user", kNet | kNode | kNetView | kNodeView | kLink, kNeticaValueOrBlock},
    // Texts of the net and of nodes.
    {"title", kNet | kNode, kNeticaValue},
    {"comment", kNet | kNode, kNeticaValue},
    {"author", kNet | kNode, kNeticaValue},
    {"whochanged", kNet | kNode, kNeticaValue},
    {"whenchanged", kNet | kNode, kNeticaValue},
    {"locked", kNet | kNode, kNeticaValue},
    // Settings of the net.
    {"numdimensions", kNet, kNeticaValue},
    {"eqncontext", kNet, kNeticaValue},
    {"autoupdate", kNet, kNeticaValue},
    {"elimorder", kNet, kNeticaValue},
    {"AutoCompile", kNet, kNeticaValue},
    // What makes a node.
    {"kind", kNode, kNeticaShapesNode},
    {"discrete", kNode, kNeticaShapesNode},
    {"chance", kNode, kNeticaShapesNode},
    {"numstates", kNode, kNeticaShapesNode},
    {"states", kNode, kNeticaShapesNode},
    {"levels", kNode, kNeticaShapesNode},
    {"parents", kNode, kNeticaShapesNode},
    {"functable", kNode, kNeticaShapesNode},
    {"equation", kNode, kNeticaShapesNode},
    {"probs", kNode, kNeticaShapesNode},
    // The rest of a node: the texts of its states, time delays of dynamic
    // networks (refused), units, learning counts, compiled beliefs,
    // evidence and bookkeeping.
    {"statetitles", kNode, kNeticaValue},
    {"statecomments", kNode, kNeticaValue},
    {"statenames", kNode, kNeticaValue},
    {"delays", kNode, kNeticaValue},
    {"measure", kNode, kNeticaValue},
    {"units", kNode, kNeticaValue},
    {"inputs", kNode, kNeticaValue},
    {"numcases", kNode, kNeticaValue},
    {"fading", kNode, kNeticaValue},
    {"persist", kNode, kNeticaValue},
    {"position", kNode, kNeticaValue},
    {"evidcost", kNode, kNeticaValue},
    {"value", kNode, kNeticaValue},
    {"evidence", kNode, kNeticaValue},
    {"belief", kNode, kNeticaValue},
    {"children", kNode, kNeticaValue},
    {"reckind", kNode, kNeticaValue},
    {"EqnDirty", kNode, kNeticaValue},
    {"ExperBase", kNode, kNeticaValue},
    // The view of the net; some are blocks or have one as their value
    // ("nodefont = font {...}").
    {"dispname", kNetView, kNeticaValueOrBlock},
    {"defdispform", kNetView, kNeticaValueOrBlock},
    {"nodelabeling", kNetView, kNeticaValueOrBlock},
    {"nodefont", kNetView, kNeticaValueOrBlock},
    {"linkfont", kNetView, kNeticaValueOrBlock},
    {"commentfont", kNetView, kNeticaValueOrBlock},
    {"linkjoin", kNetView, kNeticaValueOrBlock},
    {"showstrength", kNetView, kNeticaValueOrBlock},
    {"nodecolors", kNetView, kNeticaValueOrBlock},
    {"linkcolors", kNetView, kNeticaValueOrBlock},
    {"backcolor", kNetView, kNeticaValueOrBlock},
    {"commentcolor", kNetView, kNeticaValueOrBlock},
    {"pagebreakcolor", kNetView, kNeticaValueOrBlock},
    {"groupingcolor", kNetView, kNeticaValueOrBlock},
    {"commentinfos", kNetView, kNeticaValueOrBlock},
    {"windowposn", kNetView, kNeticaValueOrBlock},
    {"scrollposn", kNetView, kNeticaValueOrBlock},
    {"resolution", kNetView, kNeticaValueOrBlock},
    {"magnification", kNetView, kNeticaValueOrBlock},
    {"drawingbounds", kNetView, kNeticaValueOrBlock},
    {"showpagebreaks", kNetView, kNeticaValueOrBlock},
    {"usegrid", kNetView, kNeticaValueOrBlock},
    {"gridspace", kNetView, kNeticaValueOrBlock},
    {"nodebordercolor", kNetView, kNeticaValueOrBlock},
    {"NodeSet", kNetView, kNeticaValueOrBlock},
    {"PrinterSetting", kNetView, kNeticaValueOrBlock},
    {"CommentShowing", kNetView, kNeticaValueOrBlock},
    {"NodeMaxNumEntries", kNetView, kNeticaValueOrBlock},
    {"ShowLinkStrengths", kNetView, kNeticaValueOrBlock},
    {"CommentWindowPosn", kNetView, kNeticaValueOrBlock},
    // The views of the net and of a node.
    {"dispform", kNetView | kNodeView, kNeticaValueOrBlock},
    {"hidden", kNetView | kNodeView, kNeticaValueOrBlock},
    {"parts", kNetView | kNodeView, kNeticaValueOrBlock},
    // The view of a node and its links.
    {"center", kNodeView, kNeticaValueOrBlock},
    {"size", kNodeView, kNeticaValueOrBlock},
    {"height", kNodeView, kNeticaValueOrBlock},
    {"links", kNodeView, kNeticaValueOrBlock},
    {"font", kNodeView, kNeticaValueOrBlock},
    {"link", kNodeView, kNeticaValueOrBlock},
    {"path", kLink, kNeticaValueOrBlock},
    {"labelposn", kLink, kNeticaValueOrBlock},
    {"linewidth", kLink, kNeticaValueOrBlock},
};

// The longest word of the vocabulary.
const size_t kLongest = 17;

// A word of the vocabulary, all letters, and a text of the same length are
// the same but for case: each byte of the text is the word's letter in
// either case.
bool SameLetters(const char* word, const char* text, size_t length) {
  for (size_t i = 0; i < length; i++)
    if (((word[i] ^ text[i]) & 0xDF) != 0) return false;
  return true;
}

}  // namespace

const VRK_neticaWord* VRK_findNeticaWord(const char* text, size_t length) {
  // Every statement of a file is looked up; its length and first letter
  // pick the one or two words it may be.
  static const std::vector<std::vector<const VRK_neticaWord*>> byStart = [] {
    std::vector<std::vector<const VRK_neticaWord*>> out((kLongest + 1) * 26);
    for (const VRK_neticaWord& word : kVocabulary) {
      const size_t n = std::strlen(word.text);
      if (n > kLongest) std::abort();  // kLongest is the longest word
      out[n * 26 + static_cast<size_t>((word.text[0] | 0x20) - 'a')].push_back(&word);
    }
    return out;
  }();
  if (text == nullptr || length == 0 || length > kLongest) return nullptr;
  const unsigned letter = static_cast<unsigned>((text[0] | 0x20) - 'a');
  if (letter >= 26) return nullptr;
  for (const VRK_neticaWord* word : byStart[length * 26 + letter])
    if (SameLetters(word->text, text, length)) return word;
  return nullptr;
}

const char* const* VRK_neticaNodeWords() {
  static const std::vector<const char*> words = [] {
    std::vector<const char*> out;
    for (const VRK_neticaWord& word : kVocabulary)
      if (word.role == kNeticaBeginsNode) out.push_back(word.text);
    out.push_back(nullptr);
    return out;
  }();
  return words.data();
}
