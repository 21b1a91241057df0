// VRK_repeatedWords: the statements of one block that a file gives more
// than once. The text format gives each of them once per block; a second
// one is read over the first (a node's table, its outcomes, a header's
// name) or adds to it (parents, documentation), and either way what the
// file meant is in doubt. The reader counts each word as its statement is
// read, and warns once for the block when it ends, at the line of the first
// repeat, with how often and on which lines the word stood.
#ifndef TARSK_FORMATS_NATIVE_REPEATED_WORDS_H
#define TARSK_FORMATS_NATIVE_REPEATED_WORDS_H

#include <string>
#include <unordered_map>
#include <vector>

class VRK_repeatedWords {
 public:
  struct Word {
    std::string word;
    int firstLine;
    int repeatLine;  // where it stood the second time
    int lastLine;
    long long count;
  };

  // Counts the word; false once the block holds kMaxWords words (property
  // names are the file's own, and a block of millions of them is counted
  // no further).
  bool Count(const std::string& word, int line);
  static constexpr size_t kMaxWords = 10000;
  // The words that stood more than once, in the order first met.
  std::vector<Word> Repeated() const;

  // "WARNING: Node 'a': 'PROBABILITIES' stands 2 times in one block (lines
  // 9 and 12); the last one holds" (subject empty: no node named); words
  // whose statements add to each other ("PARENTS") say so instead.
  static std::string Text(const Word& word, const std::string& subject, bool adds);

 private:
  std::vector<Word> words_;
  std::unordered_map<std::string, size_t> index_;
};

#endif
