// A file that a writer of the Netica, Hugin or XMLBIF format wrote, read
// back and written again, is the same file, byte for byte: what the reader
// fills in (a name, a network identifier beside its nodes', the places of
// nodes that all stand at one place, the rows of a Hugin table scaled to
// sum 1) the writer writes in the first place. Random networks of every node
// kind the formats hold, with the awkward texts and numbers among them, and
// each read back whole in every format of another tool that can hold it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "formats/native/file_format.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/screen_info.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"
#include "support/double_bits.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"
#include "support/temp_files.h"

namespace written_again_test {

namespace {

using tarsk_test::LogText;

const int kCpt = VRK_nodeDef::kCpt;

// What a random network holds beside its chance tables.
struct Mix {
  bool noisy = false;      // noisy-MAX nodes, which XMLBIF cannot hold
  bool decisions = false;  // decisions and utilities, which Ergo cannot hold
};

// Numbers at the ends of what a probability can be, and rows that are
// weights rather than distributions (counts, percentages, zeros).
void FillAwkwardRows(VRK_network& net, int h, std::mt19937& rng) {
  VRK_matrix* table = nullptr;
  if (net.GetNode(h)->GetDefinition()->GetDefinitionForChange(table) != 0 || table == nullptr) return;
  const int n = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
  std::uniform_int_distribution<int> kind(0, 5);
  for (int start = 0; start < table->GetSize(); start += n) {
    switch (kind(rng)) {
      case 0:  // one certain outcome beside numbers near 0
        for (int j = 0; j < n; j++) (*table)[start + j] = j == 0 ? 1.0 : j == 1 ? 5e-324 : 1e-300;
        break;
      case 1:  // six digits, missing 1 by a little
        for (int j = 0; j < n; j++) (*table)[start + j] = std::floor(1e6 / n) / 1e6;
        break;
      case 2:  // counts
        for (int j = 0; j < n; j++) (*table)[start + j] = static_cast<double>(rng() % 90 + 1);
        break;
      case 3:  // zeros
        for (int j = 0; j < n; j++) (*table)[start + j] = 0;
        break;
      default:  // the random distribution the builder gave
        break;
    }
  }
}

// A random network of CPT, truth table, noisy-MAX, decision and utility
// nodes, names that are none, empty, the identifier or a text of blanks and
// quotes, descriptions, positions that all stand at one place or not, and
// the network named like one of its nodes.
void BuildNetwork(VRK_network& net, std::mt19937& rng, const Mix& mix) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const tarsk_test::RandomNetworkShape shape = tarsk_test::MakeShape(3 + static_cast<int>(rng() % 6), 3, 4, 0.3, 0.2);
  std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
  for (int h : handles) {
    VRK_node* node = net.GetNode(h);
    const double draw = unit(rng);
    if (mix.noisy && draw < 0.2) {
      ASSERT_EQ(node->ChangeType(VRK_nodeDef::kNoisyMax), 0);
    } else if (mix.decisions && draw < 0.35) {
      ASSERT_EQ(node->ChangeType(VRK_nodeDef::kDecision), 0);
    } else if (draw < 0.5 && node->GetType() == kCpt) {
      FillAwkwardRows(net, h, rng);
    }
  }
  // Truth tables: the builder's deterministic tables.
  for (int h : handles) {
    const std::vector<double> table = tarsk_test::TableOf(net, h);
    bool oneHot = net.GetNode(h)->GetType() == kCpt;
    for (double v : table) oneHot = oneHot && (v == 0 || v == 1);
    if (oneHot && unit(rng) < 0.7) {
      ASSERT_EQ(net.GetNode(h)->ChangeType(VRK_nodeDef::kTruthTable), 0);
    }
  }
  if (mix.decisions) {
    const int first = handles[rng() % (handles.size() - 1)];
    const int u = tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "u", 0, {first, handles.back()});
    ASSERT_GE(u, 0);
    VRK_matrix* utilities = nullptr;
    ASSERT_EQ(net.GetNode(u)->GetDefinition()->GetDefinitionForChange(utilities), 0);
    for (int i = 0; i < utilities->GetSize(); i++) (*utilities)[i] = static_cast<double>(rng() % 201) - 100.5;
    handles.push_back(u);
  }
  const std::string longText(300, 'w');
  const char* const texts[] = {nullptr,         "",
                               "name with \"quotes\", blanks and a back\\slash",
                               "K01.00",        "tab\tline feed\nand return\r\nhere",
                               "Z\xC3\xBCrich \xE2\x98\x83", longText.c_str()};
  const unsigned count = sizeof texts / sizeof texts[0];
  const bool onePlace = rng() % 2 == 0;
  for (int h : handles) {
    VRK_nodeHeader& header = net.GetNode(h)->Header();
    const unsigned pick = rng() % (count + 2);
    header.SetName(pick < count ? texts[pick] : header.GetId());
    header.SetComment(texts[rng() % count]);
    VRK_screenInfo& screen = header.GetScreenInfo();
    screen.centerX = onePlace ? 40 : static_cast<int>(rng() % 800);
    screen.centerY = onePlace ? 40 : static_cast<int>(rng() % 600);
  }
  // The network named like a node (a format that keeps the identifier
  // gives it another), or with an empty or no name.
  if (rng() % 2 == 0) net.Header().SetIdUnchecked(net.GetNode(handles[rng() % handles.size()])->GetId());
  net.Header().SetName(texts[rng() % count]);
  net.Header().SetComment(texts[rng() % count]);
}

// Whether b's table entry is what the format keeps of a's: the very number,
// or in the Hugin format a row of weights scaled to sum 1 (a row of zeros
// uniform), where a's row is no distribution within 5e-6.
bool Kept(const std::string& format, const VRK_node& node, const std::vector<double>& a,
          const std::vector<double>& b, size_t i) {
  if (tarsk_test::Bits(a[i]) == tarsk_test::Bits(b[i])) return true;
  if (format != "net" || node.GetType() == VRK_nodeDef::kUtility) return false;
  const size_t n = static_cast<size_t>(node.GetDefinition()->GetNumberOfOutcomes());
  const size_t row = i - i % n;
  double sum = 0;
  for (size_t k = row; k < row + n; k++) sum += a[k];
  if (std::fabs(sum - 1) <= 5e-6) return false;
  const double scaled = sum == 0 ? 1.0 / static_cast<double>(n) : a[i] / sum;
  return std::fabs(b[i] - scaled) <= 1e-15;
}

// The network read back has every node of the network, its parents, its
// outcomes and its table as the format keeps it.
std::string Difference(const std::string& format, VRK_network& net, VRK_network& back) {
  if (back.GetNumberOfNodes() != net.GetNumberOfNodes()) return "node count";
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const std::string id = net.GetNode(h)->GetId();
    const int k = back.FindNode(id.c_str());
    if (k < 0) return "node " + id + " missing";
    if (tarsk_test::OutcomeIdsOf(net, h) != tarsk_test::OutcomeIdsOf(back, k)) return "outcomes of " + id;
    const VRK_intArray& pa = net.GetNode(h)->Parents();
    const VRK_intArray& pb = back.GetNode(k)->Parents();
    if (pa.GetSize() != pb.GetSize()) return "parents of " + id;
    for (int i = 0; i < pa.GetSize(); i++)
      if (std::string(net.GetNode(pa[i])->GetId()) != back.GetNode(pb[i])->GetId()) return "parents of " + id;
    if (net.GetNode(h)->GetType() == VRK_nodeDef::kDecision) continue;
    const std::vector<double> a = tarsk_test::ExpandedOf(net, h);
    const std::vector<double> b = tarsk_test::ExpandedOf(back, k);
    if (a.size() != b.size()) return "table size of " + id;
    for (size_t i = 0; i < a.size(); i++)
      if (!Kept(format, *net.GetNode(h), a, b, i)) return "table of " + id + " at " + std::to_string(i);
  }
  return "";
}

bool OnlyWarnings(const VRK_network& net) {
  for (int i = 0; i < net.GetLogger()->GetNumberOfErrors(); i++)
    if (net.GetLogger()->GetError(i) != VRK_fileFormat::kWarningCode) return false;
  return true;
}

bool Holds(const VRK_network& net, int type) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    if (net.GetNode(h)->GetType() == type) return true;
  return false;
}

// Every node's centre, by handle.
std::vector<std::pair<int, int>> Centres(const VRK_network& net) {
  std::vector<std::pair<int, int>> out;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    out.emplace_back(net.GetNode(h)->Header().GetScreenInfo().centerX, net.GetNode(h)->Header().GetScreenInfo().centerY);
  return out;
}

TEST(WrittenAgain, RandomNetworksWriteTheSameFileOnceReadBack) {
  int written = 0;
  for (int seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    const Mix mix{seed % 3 == 1, seed % 2 == 0};
    VRK_network net;
    BuildNetwork(net, rng, mix);
    if (testing::Test::HasFatalFailure()) return;
    const std::vector<std::pair<int, int>> centres = Centres(net);
    for (const std::string format : {"dne", "net", "bif", "dsc", "erg"}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " in " + format);
      // XMLBIF has no noisy-MAX node, Ergo no decision or utility: each is
      // refused before the file is written.
      if ((format == "bif" && Holds(net, VRK_nodeDef::kNoisyMax)) || (format == "erg" && mix.decisions)) {
        EXPECT_NE(net.WriteFile(TempFilePath("refused." + format).c_str()), 0);
        continue;
      }
      const std::string first = TempFilePath("first." + format);
      ASSERT_EQ(net.WriteFile(first.c_str()), 0) << LogText(net);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(first.c_str()), 0) << LogText(back) << ReadWholeFile(first);
      EXPECT_TRUE(OnlyWarnings(back)) << LogText(back);
      EXPECT_EQ(Difference(format, net, back), "") << ReadWholeFile(first);
      if (format == "dsc" || format == "erg") continue;
      const std::string second = TempFilePath("second." + format);
      ASSERT_EQ(back.WriteFile(second.c_str()), 0) << LogText(back);
      EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
      written++;
    }
    // Writing nodes that stand at one place laid out leaves them where they
    // were.
    EXPECT_EQ(Centres(net), centres) << "seed " << seed;
  }
  EXPECT_GT(written, 0);
}

}  // namespace

}  // namespace written_again_test
