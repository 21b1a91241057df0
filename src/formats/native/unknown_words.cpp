/*
 * Keeps a stack of per-block tallies, the innermost last. Count looks a word up through a hash
 * index into its block's list, so the list keeps first-met order; Close pops a tally, while
 * TakeAll empties them all in place, after which a Count refused for a full block succeeds.
 */
#include "formats/native/unknown_words.h"

#include <algorithm>
#include <utility>

void VRK_unknownWords::Open() { blocks_.emplace_back(); }

bool VRK_unknownWords::Count(const char* word, size_t length, const char* what, int line) {
  if (blocks_.empty()) return false;
  Block& block = blocks_.back();
  // The same word under a different "what" gets its own entry.
  key_.assign(what);
  key_ += '\0';
  key_.append(word, length);
  auto found = block.index.find(key_);
  if (found != block.index.end()) {
    Word& entry = block.words[found->second];
    entry.count++;
    entry.lastLine = line;
    return true;
  }
  // Checked after the look-up, so a full block still counts words it already holds.
  if (block.words.size() >= kMaxWords) return false;
  block.words.push_back(Word{std::string(word, length), what, line, line, 1});
  // A position, not a pointer, since push_back may move the entries.
  block.index.emplace(key_, block.words.size() - 1);
  return true;
}

std::vector<VRK_unknownWords::Word> VRK_unknownWords::Close() {
  if (blocks_.empty()) return {};
  std::vector<Word> words = std::move(blocks_.back().words);
  blocks_.pop_back();
  return words;
}

std::vector<VRK_unknownWords::Word> VRK_unknownWords::TakeAll() {
  std::vector<Word> all;
  for (Block& block : blocks_) {
    for (Word& word : block.words) all.push_back(std::move(word));
    block.words.clear();
    // Cleared along with the words, or old positions would index into an emptied list.
    block.index.clear();
  }
  // Each block's words are in the order of their lines already; an inner
  // block's may stand between two of an outer one's.
  std::stable_sort(all.begin(), all.end(), [](const Word& a, const Word& b) { return a.firstLine < b.firstLine; });
  return all;
}

std::string VRK_unknownWords::Text(const Word& word, bool warning) {
  std::string text = warning ? "WARNING: '" : "ERROR: '";
  text += word.word;
  text += "' : ";
  text += word.what;
  if (word.count > 1)
    text += " (" + std::to_string(word.count) + " times, " +
            (word.firstLine == word.lastLine ? "line " + std::to_string(word.firstLine)
                                             : "lines " + std::to_string(word.firstLine) + " to " +
                                                   std::to_string(word.lastLine)) +
            ")";
  if (warning) text += "; passed over";
  return text;
}
