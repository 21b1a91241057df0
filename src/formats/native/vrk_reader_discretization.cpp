// The native text reader: the discretization of discrete definitions, in
// statements of this reader (the format's own statement list has none for
// it) inside the DEFINITION block:
//
//   INTERVALS = ("lower", "bound", ..., "upper");   one value more than outcomes
//   POINT_VALUES = ("value", ...);                  one value per outcome
//
// The numbers are quoted texts, as those of equation nodes, so that they keep
// every digit and may be infinite. The statements do not change the outcome
// count: they follow the statements that fix the outcomes (NAMESTATES), and a
// list of another length is refused. A refused statement changes nothing.
// Only INTERVALS that open the DEFINITION block of a node whose outcomes
// are not named yet name them: outcomes known by their intervals alone, one
// per interval, without identifiers (the writer writes such outcomes so).
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "formats/native/vrk_reader.h"
#include "formats/native/vrk_speaker.h"
#include "foundation/string_array.h"
#include "network/node.h"

// Ascending bounds, where two equal neighbours make an outcome of one point
// but three in a row would make an outcome with no values at all.
int VRK_vrkReader::CheckBounds(const VRK_node& node, const VRK_stringArray& texts,
                               const std::vector<double>& bounds) {
  for (size_t k = 0; k + 1 < bounds.size(); k++) {
    if (bounds[k] > bounds[k + 1])
      return Report(-4, "ERROR: Decreasing Values In INTERVALS of node [%s] : \"%s\" follows \"%s\"",
                    node.GetId(), texts[static_cast<int>(k + 1)], texts[static_cast<int>(k)]);
    if (k > 0 && bounds[k - 1] == bounds[k] && bounds[k] == bounds[k + 1])
      return Report(-4, "ERROR: Three Equal Values In INTERVALS of node [%s] : \"%s\"", node.GetId(),
                    texts[static_cast<int>(k)]);
  }
  return 0;
}

int VRK_vrkReader::DiscretizationStatement(VRK_node& node) {
  for (bool intervals : {true, false}) {
    const char* keyword = intervals ? "INTERVALS" : "POINT_VALUES";
    int r = ListStart(keyword);
    if (r == -129) continue;
    if (r) return r;
    VRK_stringArray texts;
    r = s_.ReadStringList(texts);
    if (r) return r;
    // Read in full first, so that a statement meant for another type is
    // skipped cleanly.
    VRK_discDef* disc = dynamic_cast<VRK_discDef*>(node.GetDefinition());
    if (disc == nullptr) return s_.ReportError(-51, nullptr);
    // Intervals that open a node's definition, before its outcomes are
    // named, name them: outcomes known by their intervals alone.
    const bool naming = intervals && !outcomesRead_ && definitionStatements_ == 1;
    const int outcomes = naming ? texts.GetSize() - 1 : disc->GetNumberOfOutcomes();
    if (naming && outcomes < 2)
      return Report(-2, "ERROR: Wrong Number Of Values In INTERVALS : node [%s] needs 3 values at least, not %d",
                    node.GetId(), texts.GetSize());
    const int needed = intervals ? outcomes + 1 : outcomes;
    if (texts.GetSize() != needed)
      return Report(-2, "ERROR: Wrong Number Of Values In %s : node [%s] has %d outcomes, which take %d values, not %d",
                    keyword, node.GetId(), outcomes, needed, texts.GetSize());
    std::vector<double> values(static_cast<size_t>(needed));
    for (int i = 0; i < needed; i++) {
      r = ParseQuotedNumber(texts[i], values[static_cast<size_t>(i)]);
      if (r) return r;
    }
    if (intervals) {
      r = CheckBounds(node, texts, values);
      if (r) return r;
    }
    // The outcome identifiers stay when NAMESTATES set them.
    r = intervals ? disc->SetIntervals(values, naming) : disc->SetPointValues(values);
    if (r) return Report(r, "ERROR: Couldn't set %s of node [%s]", keyword, node.GetId());
    if (naming) definitionStates_ = outcomeStatement_ = outcomesRead_ = true;
    return 0;
  }
  return -129;
}
