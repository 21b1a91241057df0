// VRK_unknownWords: the statement words a reader did not know, counted per
// block. A file may repeat an unknown statement millions of times (what
// another tool writes in every node, or padding); one message per
// occurrence would cost more than reading the file and flood the log. The
// reader opens a tally when a block's statements begin and closes it when
// they end; each word met in the block is then reported once, at the line
// where it first stood, with how often and up to which line it stood there.
#ifndef TARSK_FORMATS_NATIVE_UNKNOWN_WORDS_H
#define TARSK_FORMATS_NATIVE_UNKNOWN_WORDS_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class VRK_unknownWords {
 public:
  struct Word {
    std::string word;
    const char* what;  // what the reader calls it ("Unknown Node Statement"); a literal
    int firstLine;
    int lastLine;
    long long count;
  };

  // A block's statements begin; blocks nest.
  void Open();
  bool IsOpen() const { return !blocks_.empty(); }
  // Counts the word in the innermost open block; false (nothing counted)
  // when no block is open, or when the block holds kMaxWords other words
  // already: a file of millions of distinct words would make the tally
  // outgrow the file. The caller then takes the words of every open block
  // (TakeAll), reports them, and counts the word again.
  bool Count(const char* word, size_t length, const char* what, int line);
  static constexpr size_t kMaxWords = 10000;
  // Closes the innermost block: its words in the order first met.
  std::vector<Word> Close();
  // The words of every open block, in the order of their first lines; the
  // blocks stay open, and a word met again afterwards is counted afresh.
  std::vector<Word> TakeAll();

  // "ERROR: 'foo' : Unknown Node Statement", with " (N times, lines A to B)"
  // (or "line A" when all stood on one) when the word stood there more than
  // once; as a warning "WARNING: ...; passed over".
  static std::string Text(const Word& word, bool warning);

 private:
  struct Block {
    std::vector<Word> words;
    // "what" and the word, separated by a byte no word holds, to the entry.
    std::unordered_map<std::string, size_t> index;
  };
  std::vector<Block> blocks_;
  // The key of the last look-up, kept so that counting allocates nothing.
  std::string key_;
};

#endif
