// Seeded random damage to real network files: every damaged document must be
// refused with a negative code or read (0), and a refused read must leave the
// network it was read into exactly as it was.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_corpus.h"
#include "support/seed_count.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace reader_mutation_test {

namespace {

using tarsk_test::ReadVrkText;
using tarsk_test::WriteVrkText;
using tarsk_test::WriteXvrk;

// A network with content of its own, so that a failed read that emptied or
// half-filled it shows.
void BuildBase(VRK_network& network) {
  int a = network.AddNode(VRK_nodeDef::kCpt, "base_a");
  int b = network.AddNode(VRK_nodeDef::kCpt, "base_b");
  ASSERT_EQ(network.AddArc(a, b), 0);
  ASSERT_EQ(network.GetNode(b)->GetDefinition()->SetDefinition(std::vector<double>{0.25, 0.75, 0.5, 0.5}), 0);
  network.GetUserProperties().AddProperty("base_property", "kept");
}

// One random change of the text: flipped, inserted or deleted bytes, a
// duplicated or moved range, a cut, or a range from another seed.
std::string Mutate(const std::string& text, const std::vector<std::string>& others, std::mt19937& rng) {
  std::string out = text;
  int changes = 1 + static_cast<int>(rng() % 4);
  for (int c = 0; c < changes; c++) {
    size_t n = out.size();
    size_t at = n == 0 ? 0 : rng() % n;
    size_t len = n == 0 ? 0 : 1 + rng() % std::min<size_t>(n - at, 64);
    switch (rng() % 8) {
      case 0:
        if (n > 0) out[at] = static_cast<char>(out[at] ^ (1u << (rng() % 8)));
        break;
      case 1:
        {
          static const std::string bytes("<>/\"=;{}()&#\\\x80\xff\0 0-9e.\n\t", 24);
          out.insert(at, 1, bytes[rng() % bytes.size()]);
        }
        break;
      case 2:
        out.erase(at, len);
        break;
      case 3:
        out.insert(at, out.substr(at, len));
        break;
      case 4:
        out.resize(at);
        break;
      case 5: {
        const std::string& other = others[rng() % others.size()];
        if (!other.empty()) {
          size_t from = rng() % other.size();
          out.insert(at, other.substr(from, 1 + rng() % 200));
        }
        break;
      }
      case 6:
        // A number made huge, negative or not a number.
        {
          static const char* const numbers[] = {"99999999999", "-1", "1e999", "nan", "-2147483648", "0"};
          out.replace(at, std::min<size_t>(len, 3), numbers[rng() % 6]);
        }
        break;
      default: {
        std::string piece = out.substr(at, len);
        out.erase(at, len);
        out.insert(n > len ? rng() % (n - len + 1) : 0, piece);
        break;
      }
    }
  }
  return out;
}

std::string ReadData(const char* name) { return ReadWholeFile(std::string(TARSK_TEST_DATA) + "/" + name); }

std::vector<std::string> XmlSeeds() {
  std::vector<std::string> seeds = {ReadData("asia.xvrk"), ReadData("child.xvrk"), ReadData("alarm.xvrk"),
                                    ReadData("dynamic.xvrk")};
  for (unsigned seed : {3u, 8u}) {
    VRK_network network;
    tarsk_test::BuildCorpusNetwork(network, seed);
    seeds.push_back(WriteXvrk(network));
  }
  return seeds;
}

std::vector<std::string> TextSeeds() {
  std::vector<std::string> seeds = {ReadData("vrk/golden.vrk")};
  for (const std::string& xml : {ReadData("asia.xvrk"), ReadData("child.xvrk")}) {
    VRK_network network;
    EXPECT_EQ(tarsk_test::ReadXvrk(network, xml), 0);
    seeds.push_back(WriteVrkText(network));
  }
  for (unsigned seed : {5u, 9u}) {
    VRK_network network;
    tarsk_test::BuildCorpusNetwork(network, seed);
    seeds.push_back(WriteVrkText(network));
  }
  return seeds;
}

// Reads every mutation of every seed with read(). The XML reader refuses a
// damaged document as a whole, the text reader skips what it cannot read and
// refuses only a file without a readable net header: the counts show that
// the mutations reached the expected outcomes.
template <class Read>
void ReadMutations(const std::vector<std::string>& seeds, int perSeed, unsigned seed, bool expectRefusals,
                   Read read) {
  std::mt19937 rng(seed);
  int accepted = 0, refused = 0;
  // TARSK_WIDE_SEEDS widens the mutations by hand.
  const int mutations = tarsk_test::SeedCount(perSeed);
  for (size_t s = 0; s < seeds.size(); s++) {
    for (int i = 0; i < mutations; i++) {
      std::string damaged = Mutate(seeds[s], seeds, rng);
      VRK_network network;
      BuildBase(network);
      std::string before = WriteXvrk(network);
      int status = read(network, damaged);
      ASSERT_LE(status, 0) << "seed " << s << " mutation " << i;
      if (status == 0) {
        accepted++;
        int written = -1;
        WriteXvrk(network, nullptr, &written);
        // A text format's string may take a control character that a
        // mutation put there, which no XML document can hold: the writer
        // refuses it naming the node, as it refuses such a text set by hand.
        const std::string refusal = network.GetLogger()->GetLastErrorMessage();
        if (written != 0 && refusal.find("which no XML document can hold") != std::string::npos) continue;
        EXPECT_EQ(written, 0) << "a network that was read cannot be written; seed " << s << " mutation " << i << ": "
                              << refusal;
      } else {
        refused++;
        ASSERT_EQ(WriteXvrk(network), before) << "a failed read changed the network; seed " << s << " mutation " << i;
        EXPECT_GT(network.GetLogger()->GetNumberOfErrors(), 0) << "a failed read without a message";
      }
    }
  }
  EXPECT_GT(accepted, 0);
  if (expectRefusals) {
    EXPECT_GT(refused, 0);
  }
}

TEST(ReaderMutation, XmlDocumentsReadOrFailCleanly) {
  ReadMutations(XmlSeeds(), 150, 20240601u, true,
                [](VRK_network& network, const std::string& text) { return network.ReadString(text.c_str()); });
}

TEST(ReaderMutation, TextFilesReadOrFailCleanly) {
  ReadMutations(TextSeeds(), 150, 20240602u, false, [](VRK_network& network, const std::string& text) {
    return ReadVrkText(network, text, "mutated.vrk");
  });
}

}  // namespace

}  // namespace reader_mutation_test
