// Writers that stream a document gather its text in a string and hand it to
// their output in pieces of this size: a table of millions of numbers never
// stands whole in memory, where its text would take more room than the table.
#ifndef TARSK_FOUNDATION_OUTPUT_PIECES_H
#define TARSK_FOUNDATION_OUTPUT_PIECES_H

#include <cstddef>
#include <string>

constexpr size_t VRK_OUTPUT_PIECE_BYTES = 64 * 1024;

// Whether the gathered text is a piece to hand over now.
inline bool VRK_isWholePiece(const std::string& text) { return text.size() >= VRK_OUTPUT_PIECE_BYTES; }

#endif
