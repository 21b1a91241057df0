// The grammar walk of delimited data files, as fuzz_data_file takes them: a
// first byte of reading options (header line, missing-value token, the
// separator to write back with; see reader_checks.cpp), then the file: a
// header line or none, rows of integers, reals (edge values among them),
// texts, quoted texts holding separators, quotes and line breaks, missing
// cells by token or by an empty field, with every separator, line ending,
// a byte-order mark, ragged rows and blank lines now and then.
#ifndef TARSK_TESTS_SUPPORT_DATA_FILE_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_DATA_FILE_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

// The option byte and the file of the seed.
std::string DataFileGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
