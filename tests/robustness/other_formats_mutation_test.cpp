// Seeded random damage to files in the formats of other tools: every damaged
// file must be read (0) or refused with a negative code and a message; a
// refused read leaves the network it was read into as it was, and a network
// that was read writes back into its format and reads again.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"
#include "support/seed_count.h"
#include "support/temp_files.h"
#include "support/xvrk_io.h"

namespace other_formats_mutation_test {

namespace {

using tarsk_test::WriteXvrk;

std::string ReadData(const std::string& name) {
  return ReadWholeFile(std::string(TARSK_TEST_DATA) + "/formats/" + name);
}

// Damage that targets what the readers of these formats trust: cuts, lost or
// doubled punctuation, numbers made huge, negative or not numbers, bytes
// that are not ASCII, and pieces moved elsewhere.
std::string Damage(const std::string& text, std::mt19937& rng) {
  std::string out = text;
  int changes = 1 + static_cast<int>(rng() % 3);
  for (int c = 0; c < changes && !out.empty(); c++) {
    size_t n = out.size();
    size_t at = rng() % n;
    size_t len = 1 + rng() % std::min<size_t>(n - at, 40);
    switch (rng() % 6) {
      case 0:
        out.resize(at);
        break;
      case 1: {
        static const char kBytes[] = "(){}[];,:|=\"#@/*\xe9\xff\r\n0";
        static const std::string bytes(kBytes, sizeof kBytes - 1);
        out.insert(at, 1, bytes[rng() % bytes.size()]);
        break;
      }
      case 2:
        out.erase(at, len);
        break;
      case 3: {
        static const char* const numbers[] = {"99999999999", "-1", "1e999", "0", "-2147483648", "7", "3.5e9"};
        out.replace(at, std::min<size_t>(len, 2), numbers[rng() % 7]);
        break;
      }
      case 4:
        out.insert(at, out.substr(rng() % n, len));
        break;
      default:
        out[at] = static_cast<char>(out[at] ^ (1u << (rng() % 8)));
        break;
    }
  }
  return out;
}

void BuildBase(VRK_network& network) {
  int a = network.AddNode(VRK_nodeDef::kCpt, "base_a");
  int b = network.AddNode(VRK_nodeDef::kCpt, "base_b");
  ASSERT_EQ(network.AddArc(a, b), 0);
  ASSERT_EQ(network.GetNode(b)->GetDefinition()->SetDefinition(std::vector<double>{0.25, 0.75, 0.5, 0.5}), 0);
}

TEST(OtherFormatsMutation, DamagedFilesReadOrFailCleanly) {
  struct Seed {
    std::string file;
    std::string extension;
  };
  std::vector<Seed> seeds = {
      {"habitat_reference.net", "net"}, {"habitat_reference.dne", "dne"}, {"state_index_literals.dne", "dne"},
      {"False_Barrier.dnet", "dne"},    {"habitat_reference.dsc", "dsc"}, {"ab_cb_unfaithful.dsc", "dsc"},
      {"dog.bifxml", "bif"},            {"Pinball.xml", "bif"},           {"demo.dxp", "dxp"},
  };
  // An Ergo file of a standard network.
  {
    VRK_network child;
    ASSERT_EQ(child.ReadFile((std::string(TARSK_TEST_DATA) + "/asia.xvrk").c_str()), 0);
    std::string path = TempFilePath("seed.erg");
    ASSERT_EQ(child.WriteFile(path.c_str()), 0);
    seeds.push_back({"", "erg"});
    seeds.back().file = path;
  }
  std::mt19937 rng(20261214u);
  for (const Seed& seed : seeds) {
    std::string text = seed.file[0] == '/' ? ReadWholeFile(seed.file) : ReadData(seed.file);
    ASSERT_FALSE(text.empty()) << seed.file;
    int accepted = 0;
    // TARSK_WIDE_SEEDS widens the mutations by hand.
    for (int i = 0; i < tarsk_test::SeedCount(100); i++) {
      std::string path = WriteTempFile("damaged." + seed.extension, Damage(text, rng));
      VRK_network network;
      BuildBase(network);
      std::string before = WriteXvrk(network);
      int status = network.ReadFile(path.c_str());
      ASSERT_LE(status, 0) << seed.file << " mutation " << i;
      if (status != 0) {
        ASSERT_EQ(WriteXvrk(network), before) << "a failed read changed the network: " << seed.file << " " << i;
        EXPECT_GT(network.GetLogger()->GetNumberOfErrors(), 0) << seed.file << " " << i << " status " << status << "\n" << ReadWholeFile(path).substr(0, 300);
        continue;
      }
      // Writing replaces files safely (synced), so only the first networks
      // read of each seed are written back.
      if (++accepted > 6 || seed.extension == "dxp") continue;  // KI is read only
      std::string again = TempFilePath("again." + seed.extension);
      int written = network.WriteFile(again.c_str());
      ASSERT_TRUE(written == 0 || written == -2 || written == -51) << seed.file << " " << i << ": " << written;
      if (written != 0) continue;
      VRK_network back;
      EXPECT_EQ(back.ReadFile(again.c_str()), 0) << "a written file does not read: " << seed.file << " " << i << "\n"
                                                 << (back.GetLogger()->GetNumberOfErrors() > 0 ? back.GetLogger()->GetErrorMessage(0) : "") << "\n" << ReadWholeFile(again).substr(0, 600);
    }
    EXPECT_GT(accepted, 0) << seed.file;
  }
}

}  // namespace

}  // namespace other_formats_mutation_test
