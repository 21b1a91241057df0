// VRK_datasetReader: the state of one read of a text data file into a
// VRK_dataset (made by VRK_dataset::ReadFile, discarded after it). Lines are
// cut in place inside a large read buffer, so splitting a data line
// allocates nothing.
#ifndef TARSK_LEARNING_DATA_DATASET_READER_H
#define TARSK_LEARNING_DATA_DATASET_READER_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class VRK_dataset;
struct VRK_datasetParseParams;

class VRK_datasetReader {
 public:
  // sizeHint: the file's size when known (0 otherwise), to make room for
  // the records at once.
  VRK_datasetReader(VRK_dataset& data, FILE* file, const VRK_datasetParseParams& params, size_t sizeHint);
  ~VRK_datasetReader();
  VRK_datasetReader(const VRK_datasetReader&) = delete;
  VRK_datasetReader& operator=(const VRK_datasetReader&) = delete;

  // Reads the whole file; false with Error() set. A file that needs more
  // memory than the machine has (an input without end, for one) stops the
  // read with a VRK_memoryRefusal that names its line.
  bool Read();
  const std::string& Error() const { return error_; }
  // The line being read (1 for the first).
  int LineNumber() const { return lineNumber_; }

 private:
  struct Column;
  struct Field {
    char* text;
    size_t length;
    bool quoted;
  };

  bool Fail(const std::string& message);
  bool failed() const { return !error_.empty(); }
  // The next chunk of the file; false at its end.
  bool Fill();
  // "Error while reading the data file" and the system's reason, when known.
  std::string ReadErrorText() const;
  // The end of the line that starts there, within length bytes; null when
  // the chunk holds none.
  char* FindLineEnd(char* start, size_t length) const;
  // Refuses (VRK_checkBlock) a block of that many bytes that the current
  // line would need and the machine cannot give.
  void CheckBlock(int64_t bytes) const;
  // Appends a piece of a line that crosses chunks.
  void Spill(const char* from, const char* to);
  // The text as UTF-8: itself when it is, else converted from Latin-1 into
  // a scratch buffer that the next call reuses.
  std::string_view AsUtf8(const char* text, size_t length);
  // False at the end of the file or (with the error set) when the line
  // cannot be held.
  bool ReadLine();
  // Refuses the current line, which holds a NUL byte; the line's start (its
  // first length bytes) tells a UTF-16 file by its byte-order mark.
  bool FailAtNul(const char* line, size_t length);
  bool EndLine();
  bool ReadHeader();
  bool SplitLine(bool firstLine);
  bool ReadRecord();
  // False (with the error set) for a number no cell of its column can hold.
  bool StoreField(int column, const Field& field);
  int StateIndex(Column& column, const char* text, size_t length);
  void ConvertColumnToFloat(int column);
  void ConvertColumnToText(int column);
  void FinishColumn(int column);

  VRK_dataset& data_;
  FILE* file_;
  const VRK_datasetParseParams& params_;
  size_t sizeHint_;
  std::string lowerToken_;  // the missing-value token in lower case
  std::string error_;
  int lineNumber_ = 0;
  char separator_ = 0;
  std::vector<char> chunk_;
  size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  bool readError_ = false;
  int readErrno_ = 0;  // the system's reason for the read error
  bool modeKnown_ = false;
  bool crLines_ = false;       // carriage returns alone end lines as well
  bool skipLineFeed_ = false;  // a carriage return ended the last chunk
  int64_t nextMemoryCheck_ = 1 << 20;  // the record count at which memory is checked next
  std::string utf8_;
  std::vector<char> spill_;  // a line that crosses the end of the chunk
  char* line_ = nullptr;
  size_t lineLength_ = 0;
  std::vector<Field> fields_;
  size_t fieldCount_ = 0;
  std::vector<Column> columns_;
  int records_ = 0;
};

#endif
