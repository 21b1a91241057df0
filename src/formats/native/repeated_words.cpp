/*
 * Counts words with the lines they stand on and phrases a warning for a repeated one. Entries stay
 * in order of first appearance, and index_ holds positions in words_, which remain valid as the
 * vector grows.
 */
#include "formats/native/repeated_words.h"

bool VRK_repeatedWords::Count(const std::string& word, int line) {
  auto found = index_.find(word);
  if (found != index_.end()) {
    Word& entry = words_[found->second];
    // The count is still the old one here, so 1 means this is the second occurrence.
    if (entry.count == 1) entry.repeatLine = line;
    entry.count++;
    entry.lastLine = line;
    return true;
  }
  // At the limit a new word is refused, while words already held go on being counted.
  if (words_.size() >= kMaxWords) return false;
  words_.push_back(Word{word, line, line, line, 1});
  index_.emplace(word, words_.size() - 1);
  return true;
}

std::vector<VRK_repeatedWords::Word> VRK_repeatedWords::Repeated() const {
  std::vector<Word> out;
  for (const Word& word : words_)
    if (word.count > 1) out.push_back(word);
  return out;
}

std::string VRK_repeatedWords::Text(const Word& word, const std::string& subject, bool adds) {
  std::string text = "WARNING: ";
  if (!subject.empty()) text += subject + ": ";
  text += "'" + word.word + "' stands " + std::to_string(word.count) + " times in one block (";
  if (word.firstLine == word.lastLine)
    text += "line " + std::to_string(word.firstLine);
  else
    text += "lines " + std::to_string(word.firstLine) + (word.count == 2 ? " and " : " to ") +
            std::to_string(word.lastLine);
  text += "); ";
  text += adds ? "each one adds to what the one before it gave" : "the last one holds";
  return text;
}
