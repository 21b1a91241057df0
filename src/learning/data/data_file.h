// Options of the delimited text data file (one record per line, column
// identifiers on line 1 unless told otherwise).
#ifndef TARSK_LEARNING_DATA_DATA_FILE_H
#define TARSK_LEARNING_DATA_DATA_FILE_H

#include <limits>
#include <string>

struct VRK_datasetParseParams {
  std::string missingValueToken = "*";  // compared without regard to case
  int missingInt = -1;
  float missingFloat = std::numeric_limits<float>::quiet_NaN();
  bool hasHeader = true;
};

struct VRK_datasetWriteParams {
  std::string missingValueToken = "*";
  bool hasHeader = true;
  char separator = '\t';
  // Empty: every float cell is written with the shortest text that reads
  // back as the same float. Otherwise a printf format applied to the cell
  // widened to double (which may round it).
  std::string floatFormat;
};

#endif
