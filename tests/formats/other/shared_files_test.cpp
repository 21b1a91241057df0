// Every file of the shared collection written by other tools (shared/formats
// beside the project) reads, except the few the engine cannot express, which
// are refused with a message naming the line and the construct; each reads
// as its digest in tests/data/formats says, and goes through the Hugin
// format and back. The standard networks among them give the reference
// posteriors of shared/networks. Without the collection (a clone on its
// own) these tests skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"
#include "support/double_bits.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace shared_files_test {

namespace {

using tarsk_test::LogText;

struct FormatFiles {
  const char* folder;
  std::vector<std::string> extensions;
  int format;
};

const FormatFiles kFormats[] = {
    {"xmlbif", {".bifxml", ".xml"}, VRK_network::kFormatXmlbif},
    {"hugin", {".net"}, 0},
    {"fixtures", {".net", ".dne", ".dsc", ".bif"}, 0},
    {"msbn", {".dsc"}, 0},
    {"netica", {".dne"}, 0},
    {"netica", {".dnet"}, VRK_network::kFormatNetica},
};

// Files refused on purpose, with a part of the message that must explain why.
const std::map<std::string, std::string> kRefused = {
    // "<!- ... ->" pseudo-comments: the file is not well-formed XML.
    {"edex.bifxml", "Error at 13, 3 while loading"},
    // The text interchange format of the same name, not XMLBIF.
    {"habitat_reference.bif", "Error at 1, 0 while loading"},
    {"sprinkler_table.bif", "Error at 1, 0 while loading"},
    // Object-oriented class files: classes with instances of other classes.
    {"StudFarm.net", "(line 1) : ERROR: 'class' : Object-oriented class files are not supported"},
    {"headache_ici_oobn.net", "(line 1) : ERROR: 'class' : Object-oriented class files are not supported"},
    {"kollektiv_oobn.net", "(line 1) : ERROR: 'class' : Object-oriented class files are not supported"},
    {"poker_subnet.net", "(line 1) : ERROR: 'class' : Object-oriented class files are not supported"},
    // Conditional Gaussian nodes.
    {"WasteIncinerator.net", "(line 71) : ERROR: 'continuous' : Continuous nodes not supported (yet)"},
    {"waste_incinerator.net", "(line 63) : ERROR: 'continuous' : Continuous nodes not supported (yet)"},
    {"sdlc93.net", "(line 52) : ERROR: 'continuous' : Continuous nodes not supported (yet)"},
    // Function nodes computed by expressions.
    {"aggregate.net", "(line 70) : ERROR: 'function' : Function and instance nodes are not supported"},
    {"heart_disease_regression.net",
     "(line 50) : ERROR: 'function' : Function and instance nodes are not supported"},
    // Dynamic networks: links with time delays.
    {"Bouncing.dnet", "(line 107) : ERROR: 'delays' : Time-delay links of dynamic networks are not supported"},
    {"Inverted_Pendulum.dnet",
     "(line 134) : ERROR: 'delays' : Time-delay links of dynamic networks are not supported"},
    {"Thermostat_A.dnet", "(line 36) : ERROR: 'delays' : Time-delay links of dynamic networks are not supported"},
};

// Every file of the collection is one the tests above read, but for its
// README and the expected tables (JSON) of one source's tests.
TEST(SharedFiles, EveryFileOfTheCollectionIsRead) {
  std::string dir = tarsk_test::SharedFormatsDir();
  if (dir.empty()) GTEST_SKIP() << "shared/formats is not beside the project";
  std::set<std::string> read;
  for (const FormatFiles& format : kFormats)
    for (const std::string& path : tarsk_test::FilesWithExtensions(dir + "/" + format.folder, format.extensions))
      read.insert(path);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    const std::string extension = entry.path().extension().string();
    if (extension == ".md" || extension == ".json") continue;
    EXPECT_EQ(read.count(path), 1u) << path << " is read by no test";
    files++;
  }
  EXPECT_EQ(files, static_cast<int>(read.size()));
}

// Read without any message but warnings (code -100).
bool OnlyWarnings(const VRK_network& net) {
  const VRK_logger* log = net.GetLogger();
  for (int i = 0; i < log->GetNumberOfErrors(); i++)
    if (log->GetError(i) != -100) return false;
  return true;
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Reads every file of the collection into a network of its own and hands it
// on with the file's path below dir and the read's status.
template <class Visit>
void ReadEachFile(const std::string& dir, Visit visit) {
  for (const FormatFiles& format : kFormats) {
    for (const std::string& path : tarsk_test::FilesWithExtensions(dir + "/" + format.folder, format.extensions)) {
      VRK_network net;
      const int status = net.ReadFile(path.c_str(), format.format);
      visit(path.substr(dir.size() + 1), net, status);
    }
  }
}

TEST(SharedFiles, EveryFileReadsOrIsRefusedWithALocatedMessage) {
  std::string dir = tarsk_test::SharedFormatsDir();
  if (dir.empty()) GTEST_SKIP() << "shared/formats is not beside the project";
  int read = 0;
  ReadEachFile(dir, [&read](const std::string& path, VRK_network& net, int status) {
    auto refused = kRefused.find(BaseName(path));
    if (refused == kRefused.end()) {
      EXPECT_EQ(status, 0) << path << "\n" << LogText(net);
      EXPECT_TRUE(OnlyWarnings(net)) << path << "\n" << LogText(net);
      read += status == 0;
    } else {
      EXPECT_NE(status, 0) << path;
      EXPECT_NE(LogText(net).find(refused->second), std::string::npos) << path << "\n" << LogText(net);
    }
  });
  std::printf("%d shared files read\n", read);
}

// Whether b's entry holds what the Hugin format keeps of a's: the very
// number where a's row is a distribution (its sum, taken from the first
// number on, is 1 within 5e-6, as far as the update's check of tables lets a
// row of decimals miss 1) or holds a negative number, and the number divided
// by the row's sum where it is not (the format's rows are weights, which some
// files give as counts; weights of 0 are a uniform row).
bool SameInHugin(const VRK_node& node, const std::vector<double>& a, const std::vector<double>& b, size_t i) {
  const VRK_idArray* ids = node.GetDefinition()->GetOutcomeIds();
  const size_t n = node.GetType() == VRK_nodeDef::kCpt && ids != nullptr ? static_cast<size_t>(ids->GetSize()) : 1;
  const size_t row = i - i % n;
  double sum = 0;
  bool negative = false;
  for (size_t k = row; k < row + n; k++) {
    sum += a[k];
    negative = negative || a[k] < 0;
  }
  if (n == 1 || negative || std::fabs(sum - 1) <= 5e-6) return tarsk_test::Bits(a[i]) == tarsk_test::Bits(b[i]);
  const double scaled = sum == 0 ? 1.0 / static_cast<double>(n) : a[i] / sum;
  return std::fabs(b[i] - scaled) <= 1e-15;
}

// Every file that reads goes through the Netica, Hugin and XMLBIF formats
// and back: the writers' numbers are the shortest texts of the doubles, the
// Netica and XMLBIF readers keep every number, and the Hugin reader leaves
// a row alone that sums to 1 up to the rounding of decimals. (Scaling every
// row changed most of these files in the last bits of their numbers, and
// scaling every row that missed 1 by more than 1e-9 changed the tables
// written with six digits, 0.333333 three times.) Each file read back and
// written again is the same file, byte for byte: what the reader fills in
// (the layout of nodes without positions, rows scaled, a network
// identifier beside its nodes') the writer wrote already.
TEST(SharedFiles, EveryFileThatReadsGoesThroughNeticaHuginAndXmlbifAndBack) {
  std::string dir = tarsk_test::SharedFormatsDir();
  if (dir.empty()) GTEST_SKIP() << "shared/formats is not beside the project";
  std::map<std::string, int> written;
  ReadEachFile(dir, [&written](const std::string& path, VRK_network& net, int status) {
    if (status != 0) return;
    for (const std::string format : {"dne", "net", "bif"}) {
      const std::string copy = TempFilePath("shared_copy." + format);
      // Equation nodes and the like cannot be written in the formats, nor
      // noisy-MAX nodes in XMLBIF; the writers refuse them by name.
      if (net.WriteFile(copy.c_str()) != 0) continue;
      VRK_network back;
      ASSERT_EQ(back.ReadFile(copy.c_str()), 0) << path << " in " << format << "\n" << LogText(back);
      EXPECT_EQ(tarsk_test::FirstTableDifference(net, back, format == "net" ? SameInHugin : nullptr), "")
          << path << " in " << format;
      const std::string again = TempFilePath("shared_again." + format);
      ASSERT_EQ(back.WriteFile(again.c_str()), 0) << path << " in " << format << "\n" << LogText(back);
      EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(copy)) << path << " in " << format;
      written[format]++;
    }
  });
  EXPECT_GT(written["net"], 150);
  EXPECT_GT(written["dne"], 150);
  EXPECT_GT(written["bif"], 150);
}

// What a read gives of a file, in one line: the status and, for a read that
// succeeds, the node count, a hash of every node's identifier, name, type,
// outcome identifiers, parents and discretization, and a weighted sum of
// every table entry (weights exact in binary, so that only the reading of
// the numbers moves it).
std::string Digest(VRK_network& net, int status) {
  std::string line = std::to_string(status);
  if (status != 0) return line;
  uint64_t hash = 1469598103934665603ull;
  auto add = [&hash](const std::string& text) {
    for (unsigned char c : text + '\x1f') hash = (hash ^ c) * 1099511628211ull;
  };
  long double sum = 0;
  int rank = 0;
  char number[32];
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h), rank++) {
    VRK_node* node = net.GetNode(h);
    add(node->GetId());
    add(node->Header().GetName() != nullptr ? node->Header().GetName() : "");
    add(std::to_string(node->GetType()));
    for (const std::string& id : tarsk_test::OutcomeIdsOf(net, h)) add(id);
    for (int i = 0; i < node->Parents().GetSize(); i++) add(net.GetNode(node->Parents()[i])->GetId());
    const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(node->GetDefinition());
    if (disc != nullptr && disc->GetDiscretization() != nullptr) {
      add(disc->HasIntervals() ? "intervals" : "points");
      for (int i = 0; i < disc->GetDiscretization()->GetSize(); i++) {
        std::snprintf(number, sizeof number, "%.17g", (*disc->GetDiscretization())[i]);
        add(number);
      }
    }
    const std::vector<double> table = tarsk_test::TableOf(net, h);
    for (size_t i = 0; i < table.size(); i++) sum += table[i] * (1 + static_cast<int>(i % 7) + 0.125 * (rank % 5));
  }
  std::snprintf(number, sizeof number, "%.17g", static_cast<double>(sum));
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return line + " " + std::to_string(net.GetNumberOfNodes()) + " " + hex + " " + number;
}

// Whether two digests agree: the same status, nodes and hash, and sums
// within 1e-12 of each other (the order of a sum of doubles may vary).
bool SameDigest(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string statusA, statusB, nodesA, nodesB, hashA, hashB;
  double sumA = 0, sumB = 0;
  a >> statusA >> nodesA >> hashA >> sumA;
  b >> statusB >> nodesB >> hashB >> sumB;
  return statusA == statusB && nodesA == nodesB && hashA == hashB &&
         std::fabs(sumA - sumB) <= 1e-12 * std::max(1.0, std::fabs(sumA));
}

std::string DigestsPath() { return std::string(TARSK_TEST_DATA) + "/formats/shared_digests.txt"; }

// Every file of the collection reads as it did when the digests were taken
// (status, nodes, outcomes, parents, discretizations and tables). After a
// change that is meant to change what a file gives, the lines are written
// anew by the disabled test below and the difference reviewed.
TEST(SharedFiles, EveryFileReadsAsItsDigestSays) {
  std::string dir = tarsk_test::SharedFormatsDir();
  if (dir.empty()) GTEST_SKIP() << "shared/formats is not beside the project";
  std::map<std::string, std::string> digests;
  std::ifstream in(DigestsPath());
  for (std::string line; std::getline(in, line);) {
    size_t space = line.find(' ');
    if (!line.empty() && line[0] != '#' && space != std::string::npos) digests[line.substr(0, space)] = line.substr(space + 1);
  }
  ASSERT_FALSE(digests.empty()) << DigestsPath();
  size_t seen = 0;
  ReadEachFile(dir, [&](const std::string& name, VRK_network& net, int status) {
    const std::string actual = Digest(net, status);
    auto expected = digests.find(name);
    seen++;
    ASSERT_NE(expected, digests.end()) << name << " has no digest; it reads as: " << actual;
    EXPECT_TRUE(SameDigest(expected->second, actual)) << name << "\n  digest: " << expected->second
                                                       << "\n  read:   " << actual << "\n"
                                                       << LogText(net);
  });
  EXPECT_EQ(seen, digests.size());
}

TEST(SharedFiles, DISABLED_WriteDigests) {
  std::string dir = tarsk_test::SharedFormatsDir();
  if (dir.empty()) GTEST_SKIP() << "shared/formats is not beside the project";
  std::ofstream out(DigestsPath());
  out << "# What each file of shared/formats reads as: status, nodes, hash, table sum (shared_files_test.cpp)\n";
  ReadEachFile(dir, [&out](const std::string& name, VRK_network& net, int status) {
    out << name << " " << Digest(net, status) << "\n";
  });
}

struct StandardFile {
  const char* file;
  const char* network;
  int format;  // 0: by the file's extension
};

// Files whose tables equal those of a standard network (munin1.net too, left
// out because one belief update of it takes about two seconds).
const StandardFile kStandard[] = {
    {"xmlbif/agrum-bifxml/Pigs.bifxml", "pigs", VRK_network::kFormatXmlbif},
    {"hugin/alarm.net", "alarm", 0},
    {"hugin/andes.net", "andes", 0},
    {"hugin/asia.net", "asia", 0},
    {"hugin/barley.net", "barley", 0},
    {"hugin/cancer.net", "cancer", 0},
    {"hugin/child.net", "child", 0},
    {"hugin/earthquake.net", "earthquake", 0},
    {"hugin/hailfinder.net", "hailfinder", 0},
    {"hugin/hepar2.net", "hepar2", 0},
    {"hugin/insurance.net", "insurance", 0},
    {"hugin/link.net", "link", 0},
    {"hugin/munin.net", "munin", 0},
    {"hugin/munin2.net", "munin2", 0},
    {"hugin/munin3.net", "munin3", 0},
    {"hugin/munin4.net", "munin4", 0},
    {"hugin/pigs.net", "pigs", 0},
    {"hugin/survey.net", "survey", 0},
    {"hugin/water.net", "water", 0},
    {"hugin/win95pts.net", "win95pts", 0},
};

TEST(SharedFiles, StandardNetworksGiveTheReferencePosteriors) {
  std::string formats = tarsk_test::SharedFormatsDir();
  std::string networks = tarsk_test::SharedNetworksDir();
  if (formats.empty() || networks.empty()) GTEST_SKIP() << "shared/formats or shared/networks is missing";
  for (const StandardFile& file : kStandard) {
    SCOPED_TRACE(file.file);
    VRK_network net;
    std::string path = formats + "/" + file.file;
    ASSERT_EQ(net.ReadFile(path.c_str(), file.format), 0) << LogText(net);
    tarsk_test::ExpectPriorMarginals(net, networks + "/" + file.network + ".marginals-none.txt", 1e-7);
  }
}

}  // namespace

}  // namespace shared_files_test
