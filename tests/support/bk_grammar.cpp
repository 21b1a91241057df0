/*
 * Builds the text of one background-knowledge file from a seed, with a single GrammarRandom behind
 * the random choices. Tiers, variables and arcs are gathered as separate strings in parts, so that
 * they can be shuffled or repeated before being joined inside the root element. Variables are made
 * before arcs because the arcs pick their ends from the collected ids.
 */
#include "support/bk_grammar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/grammar_random.h"

namespace tarsk_test {

std::string BkGrammarFile(uint64_t seed) {
  GrammarRandom g(seed);
  g.SetLegalOnly(g.Chance(0.6));
  std::string out = g.Chance(0.9) ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "";
  out += "<knowledge version=\"" + std::string(g.Pick({"1.0", "1.0", "1", "2.0", "0.9"})) + "\">\n";
  // At least one tier, so that the range 0 to tiers - 1 drawn for a variable's tier is not empty.
  const int tiers = std::max(1, g.Count(3, 10));
  std::vector<std::string> parts;
  for (int t = 0; t < tiers; t++) {
    const int index = g.Slip(0.05) ? g.Int(-1, tiers + 2) : t;
    parts.push_back("<tier index=\"" + std::to_string(index) + "\" width=\"" +
                    (g.Chance(0.1) ? g.EdgeInt() : std::to_string(g.Int(1, 5))) + "\"/>");
  }
  // At least one variable, so that ids has something for the arcs to pick.
  const int variables = std::max(1, g.Count(6, 40));
  std::vector<std::string> ids;
  for (int v = 0; v < variables; v++) {
    std::string id = g.Name(ids);
    ids.push_back(id);
    std::string element = "<variable id=\"" + XmlEscaped(id) + "\"";
    if (g.Chance(0.6)) element += " tier=\"" + (g.Chance(0.1) ? g.EdgeInt() : std::to_string(g.Int(0, tiers - 1))) + "\"";
    std::string position;
    // A count other than four makes a malformed position; zero leaves the attribute present but
    // empty.
    const int numbers = g.Chance(0.95) ? 4 : g.Int(0, 6);
    for (int k = 0; k < numbers; k++) position += (k > 0 ? " " : "") + (g.Chance(0.9) ? std::to_string(g.Int(0, 900)) : g.EdgeInt());
    if (!g.Slip(0.02)) element += " position=\"" + position + "\"";
    if (g.Chance(0.3))
      element += "><comment>" + XmlEscaped(g.Text()) + "</comment></variable>";
    else
      element += "/>";
    parts.push_back(element);
  }
  for (const char* kind : {"force", "forbid"}) {
    const int arcs = g.Count(4, 30);
    for (int a = 0; a < arcs; a++) {
      const std::string from = g.Slip(0.03) ? "NoSuchVariable" : g.Pick(ids);
      // Copying from makes an arc from a variable to itself; two ordinary picks can also coincide.
      const std::string to = g.Slip(0.05) ? from : g.Pick(ids);
      std::string element = std::string("<") + kind + " from=\"" + XmlEscaped(from) + "\" to=\"" + XmlEscaped(to) + "\"";
      if (g.Chance(0.3))
        element += "><comment>" + XmlEscaped(g.Text()) + "</comment></" + kind + ">";
      else
        element += "/>";
      parts.push_back(element);
    }
  }
  // Tiers first, then variables and arcs as the writer puts them; or any order.
  if (g.Chance(0.2)) g.Shuffle(parts);
  // Without the shuffle the repeated part is the first tier; after it, it can be an element of
  // another kind.
  if (g.Slip(0.02) && !parts.empty()) parts.push_back(parts.front());
  for (const std::string& part : parts) out += "  " + part + "\n";
  out += "</knowledge>\n";
  return out;
}

}  // namespace tarsk_test
