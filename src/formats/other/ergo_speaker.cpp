#include "formats/other/ergo_speaker.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "definitions/ci_def.h"
#include "definitions/noisy_max.h"
#include "definitions/node_def.h"
#include "formats/native/declared_table.h"
#include "formats/native/filled_in.h"
#include "formats/native/tokenizer.h"
#include "formats/native/written_outcome_ids.h"
#include "formats/other/arc_refusal.h"
#include "formats/other/other_format_output.h"
#include "foundation/text_encoding.h"
#include "formats/other/token_skipping.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/identifiers.h"
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "foundation/number_text.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"

namespace {

const int kPunct = VRK_token::kPunctuation;
const int kCpt = 18;
const int kNoisyMax = 146;
// The code of a message that tells of something the read keeps otherwise.
const int kWarning = -100;

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Node and outcome identifiers stand as words; the format holds no texts.
const VRK_writtenParts kErgoParts = {"Ergo", false, true, false, false, false, false, false, false};

// What stood where a number was expected.
const char* Found(const VRK_fileFormat& speaker, int code) {
  return code == -111 ? "End of File" : speaker.TokenText();
}

}  // namespace

namespace {
const char* const kSections[] = {"Probabilities", "Names", "Labels", "Centers"};
}  // namespace

int VRK_ergoSpeaker::ReadFile(const char* fileName) {
  VRK_network* network = GetNetwork();
  int r = VRK_openTokenizer(*this, 2, fileName);
  if (r) return r;
  fileBytes_ = VRK_fileBytes(fileName);
  int count = 0;
  r = ExpectInt(count, "the number of nodes");
  if (r) return r;
  // Every node takes two numbers of the file at least: a count beyond that
  // is damage, not a network.
  if (count < 0 || (fileBytes_ >= 0 && count > fileBytes_ / 2))
    return ReportErrorF(-2, "ERROR: (\"%s\") : Invalid number of nodes", TokenText());
  // An empty network: the count alone, or with its (empty) sections. A
  // count of 0 followed by the numbers of nodes is a damaged count, which
  // the sections' check below refuses.
  if (count == 0 && LookAhead() == -111) {
    DeleteTokenizer();
    return 0;
  }
  for (int i = 0; i < count; i++) {
    int handle = network->AddNode(kNoisyMax, nullptr);
    if (handle < 0) return ReportError(handle, "ERROR: Couldn't Create Node");
    nodes_.push_back(handle);
  }
  const int outcomeLimit = VRK_listedOutcomeLimit(fileName);
  for (int i = 0; i < count; i++) {
    int outcomes = 0;
    r = ExpectInt(outcomes, "the number of states");
    if (r) return r;
    VRK_node* node = network->GetNode(nodes_[i]);
    if (outcomes == 1) {
      single_.PadCounted(*this, *node);
      continue;
    }
    // A count the engine cannot take would give the node's table another
    // size than the file's.
    if (outcomes <= 0 || outcomes > outcomeLimit)
      return ReportErrorF(-2, "ERROR: '%s' : Invalid number of states", TokenText());
    node->GetDefinition()->SetNumberOfOutcomes(outcomes);
  }
  for (int i = 0; i < count; i++) {
    int parents = 0;
    r = ExpectInt(parents, "the number of parents");
    if (r) return r;
    if (parents < 0) return ReportErrorF(-2, "ERROR:'%s' : Invalid number of parents", TokenText());
    for (int k = 0; k < parents; k++) {
      int p = 0;
      r = ExpectInt(p, "a parent number");
      if (r) return r;
      // Parent numbers are 1-based positions among the file's nodes.
      if (p < 1 || p > count)
        return ReportErrorF(-2, "ERROR: '%d' : Parent number out of range 1 to %d", p, count);
      int parent = nodes_[p - 1];
      int status = network->AddArc(parent, nodes_[i], 0);
      if (status != 0)
        return ReportErrorF(VRK_arcRefusalCode(status), "ERROR: Couldn't Add Arc From Parent Node (\"%s\")",
                            network->GetNode(parent)->GetId());
    }
  }
  // Every error ends the read with its code: an entry that could not be
  // read leaves the entries after it to be read as the wrong nodes' (a
  // names line lost makes the labels the nodes' names).
  bool any = false;
  // The line of each section's header, 0 while it was not given.
  int sectionLines[4] = {0, 0, 0, 0};
  while (TokenIs("/") == 1) {
    const int line = GetLineNumber();
    r = MatchToken(kPunct, "/");
    if (r == 0) r = MatchToken(kPunct, "*");
    std::string name;
    if (r == 0) r = ReadIdentifier(name);
    if (r == 0) r = MatchToken(kPunct, "*");
    if (r == 0) r = MatchToken(kPunct, "/");
    if (r == -111) return Incomplete("the rest of a section header");
    if (r) return ReportErrorF(r, "ERROR: '%s' : Broken section header", TokenText());
    any = true;
    // A header names the first section that starts with it.
    int section = -1;
    for (int s = 0; s < 4 && section < 0; s++)
      if (!name.empty() && std::string(kSections[s]).compare(0, name.size(), name) == 0) section = s;
    if (section < 0) return ReportErrorF(-127, "ERROR: (\"%s\") : Unknown Section", name.c_str());
    // A section given again replaces what the first gave of every node.
    if (sectionLines[section] != 0)
      ReportErrorF(kWarning, "WARNING: The file gives a second %s section (the first stands at line %d); the later one "
                   "is kept", kSections[section], sectionLines[section]);
    sectionLines[section] = line;
    switch (section) {
      case 0: r = ReadProbabilities(); break;
      case 1: r = ReadNames(); break;
      case 2: r = ReadLabels(); break;
      default: r = ReadCenters();
    }
    if (r) return r;
  }
  const bool probabilities = sectionLines[0] != 0;
  const bool names = sectionLines[1] != 0;
  const bool labels = sectionLines[2] != 0;
  const bool centers = sectionLines[3] != 0;
  if (!any) return ReportError(-2, "ERROR: The file has no sections");
  // Without them every table would stay as it was made.
  if (!probabilities) return ReportError(-2, "ERROR: The file has no Probabilities section");
  // What stands after the last section was never read: the damage ended
  // the sections early.
  NoteAnyTextAfterEnd("The last section");
  // A file cut at the end of a section reads; but the nodes and states of
  // the sections it lost keep the identifiers they were made with.
  if (count > 0 && !IsDamaged()) {
    const std::string first = network->GetNode(nodes_.front())->GetId();
    const std::string last = network->GetNode(nodes_.back())->GetId();
    const std::string nodes = count == 1 ? "node " + first : "nodes " + first + " to " + last;
    if (!names)
      ReportErrorF(kWarning, "WARNING: The file has no Names section; its %s keep the identifiers they were made with",
                   nodes.c_str());
    if (!labels)
      ReportErrorF(kWarning, "WARNING: The file has no Labels section; the states of its %s keep the identifiers they "
                   "were made with (State0, State1, ...)", nodes.c_str());
    // A file cut inside its last line of labels reads the last label cut
    // short: the Centers section after it is all that tells of the cut.
    if (!centers)
      ReportErrorF(kWarning, "WARNING: The file has no Centers section (a file cut short has none); the places of its "
                   "%s stay as they were made", nodes.c_str());
  }
  DeleteTokenizer();
  return 0;
}

// ReadInt reports an integer written with an exponent or beyond the int
// range itself (-2); anything else in the place of the number is reported
// here.
int VRK_ergoSpeaker::ExpectInt(int& value, const char* what) {
  int r = ReadInt(value);
  if (r == 0 || r == -2) return r;
  if (r == -111) return Incomplete(what);
  return ReportErrorF(r, "ERROR: '%s' : Expecting %s", Found(*this, r), what);
}

int VRK_ergoSpeaker::Incomplete(const std::string& what) {
  NoteIncomplete();
  return ReportErrorF(-128, "ERROR: The file ends where %s should stand; it is incomplete", what.c_str());
}

int VRK_ergoSpeaker::ExpectNumber(double& value, const VRK_node& node) {
  int r = ReadNumber(value);
  if (r == -111) return Incomplete(std::string("a number of node (\"") + node.GetId() + "\")");
  return r ? ReportErrorF(r, "ERROR: '%s' : Expecting a number", Found(*this, r)) : 0;
}

// Names and labels are runs of anything but white space, which the tokenizer
// may take for numbers: states named 0, 1 and 2 are labels too.
int VRK_ergoSpeaker::ExpectWord(const char* what, const VRK_node& node) {
  if (LookAhead() == -111) return Incomplete(std::string(what) + " of node (\"" + node.GetId() + "\")");
  if (TokenIsNumber() == 1) {
    GetTokenizer()->ConsumeToken();
    return 0;
  }
  return Expect(VRK_token::kIdentifier, nullptr);
}

int VRK_ergoSpeaker::ReadNoisyParameters(int handle) {
  VRK_node* node = GetNetwork()->GetNode(handle);
  VRK_ciDef* ci = dynamic_cast<VRK_ciDef*>(node->GetDefinition());
  int n = single_.FileOutcomes(*node);
  std::vector<double> values;
  auto readValues = [&](int count) {
    values.assign(count, 0);
    for (int k = 0; k < count; k++) {
      int r = ExpectNumber(values[k], *node);
      if (r) return r;
      // The values are cumulative probabilities: one outside 0 to 1 beyond
      // the rounding of its decimals is damage, not a value to bring in.
      if (values[k] < -kDistributionRounding || values[k] > 1 + kDistributionRounding) {
        char number[VRK_SHORTEST_TEXT_SIZE];
        VRK_formatShortest(number, values[k]);
        return ReportErrorF(-2, "ERROR: Node (\"%s\") has the noisy value %s, outside 0 to 1", node->GetId(), number);
      }
      values[k] = Clamp01(values[k]);
    }
    return 0;
  };
  // A node that became a CPT in an earlier section has no parameters to
  // fill, and a single-state variable none the engine can hold: the values
  // are read and refused.
  if (ci == nullptr || single_.Involves(*node)) {
    int count = n - 1;
    for (int p = 0; p < node->Parents().GetSize(); p++) {
      int m = single_.FileOutcomes(*GetNetwork()->GetNode(node->Parents()[p]));
      count += (m - 1) * (n - 1);
    }
    int r = readValues(count);
    if (r) return r;
    if (ci != nullptr)
      return ReportErrorF(-2, "ERROR: Node (\"%s\") has a variable of a single state; its noisy parameters are not "
                              "supported", node->GetId());
    return ReportErrorF(-2, "ERROR: Node (\"%s\") has a table; its noisy parameters are not used", node->GetId());
  }
  VRK_matrix parameters(ci->GetParameters());
  int r = readValues(n - 1);
  if (r) return r;
  int leak = parameters.GetSizeOfDimension(0) - 1;
  // Cumulative values: the leak row becomes 1 - r(n-1), r(n-1) - r(n-2), ..., r1.
  for (int j = 0; j < n; j++) {
    double upper = j == 0 ? 1 : values[n - 1 - j];
    double lower = j == n - 1 ? 0 : values[n - 2 - j];
    parameters[leak * n + j] = upper - lower;
  }
  for (int p = 0; p < node->Parents().GetSize(); p++) {
    int m = ci->GetParentOutcomeCount(p);
    int offset = ci->GetParentRowOffset(p);
    for (int o = 0; o + 1 < m; o++) {
      r = readValues(n - 1);
      if (r) return r;
      int row = offset + o;
      // 1, 1 - s(n-1), s(n-1) - s(n-2), ..., s2 - s1: unlike the leak row
      // it starts with the 1 itself and leaves s1 out.
      parameters[row * n] = 1;
      for (int j = 1; j < n; j++)
        parameters[row * n + j] = j == 1 ? 1 - values[n - 2] : values[n - j] - values[n - j - 1];
    }
  }
  // Cumulative values that fall give negative differences: damage. Within
  // the rounding of decimals a difference is 0.
  for (int i = 0; i < parameters.GetSize(); i++) {
    if (parameters[i] < -kDistributionRounding)
      return ReportErrorF(-2, "ERROR: Node (\"%s\") has cumulative noisy values that decrease", node->GetId());
    parameters[i] = Clamp01(parameters[i]);
  }
  // The rows of the parents' outcomes sum to more than 1 and are scaled;
  // the leak row sums to 1 but for rounding and keeps its numbers.
  parameters.Normalize(kDistributionRounding);
  r = ci->SetParameters(parameters);
  return r ? ReportErrorF(r, "ERROR: Couldn't set the parameters of node (\"%s\")", node->GetId()) : 0;
}

int VRK_ergoSpeaker::ReadProbabilities() {
  VRK_network* network = GetNetwork();
  for (int handle : nodes_) {
    VRK_node* node = network->GetNode(handle);
    // Each table begins a line with its size, and its numbers follow it: a
    // size on the line of the numbers before it is a number of the next
    // table read as this one's size, because a line of numbers before it
    // was lost (or holds more numbers than its table), and every entry
    // after it would be read as another node's.
    const int previousLine = GetLineNumber();
    if (handle != nodes_.front() && LookAhead() == 0 && GetLineNumber() == previousLine)
      return ReportErrorF(-127, "ERROR: '%s' : The table of node (\"%s\") does not begin a line; each table's size "
                                "begins a line and its numbers follow it, so a line of numbers before it is missing or "
                                "holds numbers of another table", TokenText(), node->GetId());
    int size = 0;
    int r = ExpectInt(size, "the table size");
    if (r) return r;
    if (size == 0) {
      r = ReadNoisyParameters(handle);
      if (r) return r;
      continue;
    }
    // The nodes were made noisy, whose table waits until it is asked for;
    // the table a file gives is built over all the parents at once, so it
    // is held against the file before it is built.
    if (node->GetType() != kCpt) {
      const std::vector<int> parents(node->Parents().Items(), node->Parents().Items() + node->Parents().GetSize());
      const std::string oversized = VRK_oversizedGivenTableText(*network, handle, parents, fileBytes_);
      if (!oversized.empty()) return ReportErrorF(-127, "ERROR: %s", oversized.c_str());
      node->ChangeType(kCpt);
    }
    long long expected = single_.FileTableSize(*node);
    if (size != expected)
      return ReportErrorF(-2, "ERROR:'%d' : Invalid table size of node (\"%s\"), which needs %lld numbers", size,
                          node->GetId(), expected);
    std::vector<double> values;
    for (int k = 0; k < size; k++) {
      double v = 0;
      r = ExpectNumber(v, *node);
      if (r) return r;
      values.push_back(v);
    }
    r = single_.SetTable(*node, values);
    if (r) return ReportErrorF(r, "ERROR: Couldn't set the probabilities of node (\"%s\")", node->GetId());
  }
  // The outcome order of a noisy-MAX node's CPT parents runs from the last
  // outcome to the first; the parameters stay as read.
  for (int handle : nodes_) {
    VRK_noisyMAX* noisy = dynamic_cast<VRK_noisyMAX*>(network->GetNode(handle)->GetDefinition());
    if (noisy == nullptr) continue;
    VRK_matrix parameters(noisy->GetParameters());
    const VRK_intArray& parents = network->GetNode(handle)->Parents();
    for (int p = 0; p < parents.GetSize(); p++) {
      if (network->GetNode(parents[p])->GetType() != kCpt) continue;
      int m = noisy->GetParentOutcomeCount(p);
      VRK_intArray order;
      for (int k = m - 1; k >= 0; k--) order.Add(k);
      noisy->SetParentOutcomeStrengths(p, order);
    }
    noisy->SetParameters(parameters);
  }
  return 0;
}

int VRK_ergoSpeaker::ReadNames() {
  VRK_network* network = GetNetwork();
  std::vector<std::string> words;
  for (size_t i = 0; i < nodes_.size(); i++) {
    int r = ExpectWord("the name", *network->GetNode(nodes_[i]));
    if (r) return r;
    words.emplace_back(TokenText(), CurrentToken().length);
    VRK_makeUtf8(words.back());
  }
  // The identifiers are the names made valid. Two names may give the same
  // one ("wet-grass" and "wet_grass", or a name written twice): the later
  // node gets a free one, and keeps its name as written.
  std::vector<std::string> ids(nodes_.size());
  std::unordered_set<std::string> chosen;
  auto taken = [&](const std::string& id) {
    // Held by another of the file's names, or by a submodel.
    return chosen.count(id) != 0 || (network->IdExists(id.c_str(), -1) && network->FindNode(id.c_str()) < 0);
  };
  for (size_t i = 0; i < nodes_.size(); i++) {
    std::string id = words[i];
    VRK_makeValidId(id, 'x');
    if (taken(id)) {
      std::string free;
      for (int k = 2; free.empty() || taken(free); k++) free = id + "_" + std::to_string(k);
      ReportErrorF(kWarning, "WARNING: [%s] Duplicated Identifier; the node is given the identifier %s",
                   words[i].c_str(), free.c_str());
      id = free;
    }
    chosen.insert(id);
    ids[i] = id;
  }
  // The nodes hold the identifiers made when they were created (Node0,
  // Node1, ...), which the file's names may take in another order: those
  // first make way.
  for (size_t i = 0; i < nodes_.size(); i++) {
    const std::string current = network->GetNode(nodes_[i])->GetId();
    if (current == ids[i] || chosen.count(current) == 0) continue;
    std::string aside;
    for (int k = 0; aside.empty() || taken(aside) || network->IdExists(aside.c_str(), -1); k++)
      aside = "ergo_" + std::to_string(k);
    int r = network->GetNode(nodes_[i])->Header().SetId(aside.c_str());
    if (r) return ReportErrorF(r, "ERROR: [%s] Couldn't set the identifier", words[i].c_str());
  }
  for (size_t i = 0; i < nodes_.size(); i++) {
    VRK_nodeHeader& header = network->GetNode(nodes_[i])->Header();
    int r = header.SetId(ids[i].c_str());
    if (r) return ReportErrorF(r, "ERROR: [%s] Couldn't set the identifier", words[i].c_str());
    header.SetName(words[i].c_str());
    header.SetComment(words[i].c_str());
  }
  return 0;
}

int VRK_ergoSpeaker::ReadLabels() {
  VRK_network* network = GetNetwork();
  for (int handle : nodes_) {
    VRK_nodeDef* def = network->GetNode(handle)->GetDefinition();
    int n = single_.FileOutcomes(*network->GetNode(handle));
    VRK_stringArray texts;
    for (int k = 0; k < n; k++) {
      int r = ExpectWord("a state label", *network->GetNode(handle));
      if (r) return r;
      std::string word(TokenText(), CurrentToken().length);
      VRK_makeUtf8(word);
      texts.Add(word.c_str());
    }
    // Noisy-MAX nodes carry their labels last to first.
    if (def->GetType() == kNoisyMax) {
      VRK_stringArray reversed;
      for (int k = n - 1; k >= 0; k--) reversed.Add(texts[k]);
      texts = reversed;
    }
    VRK_idArray ids;
    VRK_makeIdArray(texts, ids);
    std::vector<std::string> words;
    for (int k = 0; k < texts.GetSize(); k++) words.push_back(texts[k]);
    const std::string renamed = VRK_renamedOutcomesWarning(
        std::string("Node (\"") + network->GetNode(handle)->GetId() + "\")", words, ids);
    if (!renamed.empty()) ReportError(kWarning, renamed.c_str());
    if (single_.IsPadded(handle)) ids.AddUniqueId(VRK_singleOutcomes::kAddedOutcome, -1);
    int r = def->RenameOutcomes(ids);
    if (r) return ReportErrorF(r, "ERROR: Couldn't rename the states of node (\"%s\")",
                               network->GetNode(handle)->GetId());
  }
  return 0;
}

int VRK_ergoSpeaker::ReadCenters() {
  for (int handle : nodes_) {
    VRK_screenInfo& screen = GetNetwork()->GetNode(handle)->Header().GetScreenInfo();
    // A coordinate that is not there leaves the centre as it was (the node
    // is then laid out where it was made), said in a warning; one beyond the
    // int range fails the read, and any other text stands after the last
    // section, which fails it too.
    for (int* coordinate : {&screen.centerX, &screen.centerY}) {
      int value = 0;
      int r = ReadInt(value);
      if (r == -2) return r;
      if (r) {
        ReportErrorF(kWarning, "WARNING: The Centers section ends before the centre of node (\"%s\"); it and "
                               "the nodes after it keep their positions", GetNetwork()->GetNode(handle)->GetId());
        return 0;
      }
      *coordinate = value;
    }
  }
  return 0;
}

int VRK_ergoSpeaker::WriteFile(const char* fileName) {
  VRK_network* network = GetNetwork();
  const VRK_intArray& order = network->GetPartialOrder();
  // Chance nodes only: canonical and qualitative nodes are written as the
  // tables they compute.
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    SetCurrentNode(node->GetId());
    int type = node->GetType();
    if ((type & 16) == 0 || ((type & 2) == 0 && (type & 4) == 0) ||
        node->GetDefinition()->GetExpandedDefinition() == nullptr)
      return VRK_refuseNodeKind(*network, order[i], -2, "Ergo",
                                "chance nodes only (decision, utility, multi-attribute utility and equation nodes "
                                "cannot be written)");
    int r = VRK_checkWrittenNode(*network, order[i], kErgoParts);
    if (r) return r;
  }
  SetCurrentNode("");
  VRK_pieceFile file(*network);
  int opened = file.Open(fileName);
  if (opened) return opened;
  std::vector<int> number(network->GetSlotCount(), -1);
  for (int i = 0; i < order.GetSize(); i++) number[order[i]] = i + 1;
  std::string& out = file.Text();
  out = std::to_string(order.GetSize()) + "\n\n";
  for (int i = 0; i < order.GetSize(); i++)
    out += std::to_string(network->GetNode(order[i])->GetDefinition()->GetNumberOfOutcomes()) + "\t";
  out += "\n\n";
  for (int i = 0; i < order.GetSize(); i++) {
    const VRK_intArray& parents = network->GetNode(order[i])->Parents();
    out += std::to_string(parents.GetSize());
    for (int k = 0; k < parents.GetSize(); k++) out += "\t" + std::to_string(number[parents[k]]);
    out += "\n";
  }
  out += "\n\n\n/*\tProbabilities\t*/\n";
  for (int i = 0; i < order.GetSize(); i++) {
    SetCurrentNode(network->GetNode(order[i])->GetId());
    const VRK_matrix& table = *network->GetNode(order[i])->GetDefinition()->GetExpandedDefinition();
    out += std::to_string(table.GetSize()) + "\n";
    for (int k = 0; k < table.GetSize(); k++) {
      VRK_appendNumber(out, table[k]);
      out += "\t";
      file.Pass();
    }
    out += "\n\n";
  }
  SetCurrentNode("");
  out += "\n\n/*\tNames\t*/\n";
  for (int i = 0; i < order.GetSize(); i++) out += std::string(network->GetNode(order[i])->GetId()) + "\t";
  out += "\n\n\n/*\tLabels\t*/\n";
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_idArray named;
    const VRK_idArray* ids = VRK_writtenOutcomeIds(*network->GetNode(order[i])->GetDefinition(), named);
    for (int k = 0; ids != nullptr && k < ids->GetSize(); k++) out += std::string((*ids)[k]) + "\t";
    out += "\n";
  }
  out += "\n\n\n/*\tCenters\t*/\n";
  for (int i = 0; i < order.GetSize(); i++) {
    const VRK_screenInfo& s = network->GetNode(order[i])->Header().GetScreenInfo();
    out += std::to_string(s.centerX) + "\t" + std::to_string(s.centerY) + "\n";
    file.Pass();
  }
  return file.Commit();
}
