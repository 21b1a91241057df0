/*
 * Builds one delimited data file from a seed, led by an option byte that also steers the
 * generator: its lowest bits decide whether there is a header and which missing-value token
 * appears. Columns are given a kind first, then the optional header and the rows are written, each
 * row taking its values from the field lambda.
 */
#include "support/data_file_grammar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/grammar_random.h"

namespace tarsk_test {

namespace {

// The missing-value tokens the option byte picks from (reader_checks.cpp).
const char* const kTokens[] = {"*", "?", "NA", "-"};

// Inner quotes are doubled, so a"b becomes "a""b".
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::string DataFileGrammarFile(uint64_t seed) {
  GrammarRandom g(seed);
  g.SetLegalOnly(g.Chance(0.6));
  const int options = g.Int(0, 255);
  const bool header = (options & 1) == 0;
  // Options 5 has its lowest bit set, so no header, and its next two bits give 2, the token NA.
  const std::string token = kTokens[(options >> 1) & 3];
  const char separator = g.Pick({"\t", ",", ";", " "})[0];
  const std::string end = g.Chance(0.8) ? "\n" : g.Pick({"\r\n", "\r"});
  std::string out(1, static_cast<char>(options));
  // Placed after the option byte, so the mark opens the data itself.
  if (g.Slip(0.05)) out += "\xEF\xBB\xBF";  // a byte-order mark
  const int columns = std::max(1, g.Count(4, 40));
  // Each column keeps to one kind mostly, so that int, float and text
  // columns all arise; a field of another kind turns the column.
  std::vector<int> kinds;
  for (int c = 0; c < columns; c++) kinds.push_back(g.Int(0, 3));
  auto field = [&](int kind) -> std::string {
    if (g.Slip(0.05)) return g.Chance(0.5) ? token : std::string();
    // kind is a copy, so the change lasts for this one field and the column keeps its own.
    if (g.Slip(0.02)) kind = g.Int(0, 3);
    switch (kind) {
      case 0: return g.Chance(0.9) ? std::to_string(g.Int(-3, 20)) : g.EdgeInt();
      case 1: return g.Slip(0.05) ? std::string(g.Pick({"nan", "inf", "-inf", "1e400"})) : g.EdgeNumber();
      case 2: return g.Chance(0.1) ? std::string(g.Pick({"0x1A", "1e5x", "+", ".", "1.5.2", "TRUE"})) : g.Name();
      default: {
        std::string text = g.Text();
        // The separator and the quote stay within a single field because Quoted wraps the whole
        // text.
        if (g.Chance(0.3)) text += std::string(1, separator) + "and\"quote";
        if (g.Slip(0.05)) text += "\nline";
        return Quoted(text);
      }
    }
  };
  if (header) {
    std::vector<std::string> names;
    for (int c = 0; c < columns; c++) {
      std::string name = g.Slip(0.03) && !names.empty() ? names.back() : g.Name(names);
      if (g.Slip(0.03)) name = "";
      names.push_back(name);
      out += (c > 0 ? std::string(1, separator) : std::string()) + (g.Chance(0.1) ? Quoted(name) : name);
    }
    out += end;
  }
  const int rows = g.Count(20, 400);
  for (int r = 0; r < rows; r++) {
    if (g.Slip(0.01)) out += end;  // a blank line
    int fields = columns;
    // One field too many or too few; with a single column, one fewer leaves an empty line. The
    // extra field wraps round to the first column's kind through c % columns.
    if (g.Slip(0.02)) fields += g.Chance(0.5) ? 1 : -1;
    for (int c = 0; c < fields; c++)
      out += (c > 0 ? std::string(1, separator) : std::string()) + field(kinds[static_cast<size_t>(c % columns)]);
    // The last row sometimes goes without its line end.
    if (r + 1 < rows || g.Chance(0.8)) out += end;
  }
  return out;
}

}  // namespace tarsk_test
