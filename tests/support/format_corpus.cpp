/*
 * Finds test files on disk and compares networks read from them, either with reference numbers or
 * with each other. Checks named Expect report through gtest, and a failed ASSERT in them ends only
 * that helper, not the calling test. FirstTableDifference instead returns a text, so callers can
 * assert on it as they like. Messages from a network's log are added to several failures to show
 * why a read, write or update failed.
 */
#include "support/format_corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/double_bits.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace tarsk_test {

namespace {

// Goes three levels up from the test data folder. The error_code overload keeps a missing folder
// from throwing, so it yields an empty string like anything else that is not a directory.
std::string SharedDir(const char* name) {
  std::filesystem::path dir = std::filesystem::path(TARSK_TEST_DATA) / ".." / ".." / ".." / "shared" / name;
  std::error_code error;
  return std::filesystem::is_directory(dir, error) ? dir.lexically_normal().string() : "";
}

// A definition without outcome identifiers gives an empty list, so two such nodes compare equal.
std::vector<std::string> Outcomes(const VRK_node& node) {
  std::vector<std::string> out;
  const VRK_idArray* ids = node.GetDefinition()->GetOutcomeIds();
  for (int i = 0; ids != nullptr && i < ids->GetSize(); i++) out.push_back((*ids)[i]);
  return out;
}

// Each parent as its identifier, or as its rank in handle order.
std::vector<std::string> ParentKeys(const VRK_network& network, const VRK_node& node, bool byRank) {
  std::vector<std::string> out;
  for (int i = 0; i < node.Parents().GetSize(); i++) {
    int parent = node.Parents()[i];
    if (!byRank) {
      out.push_back(network.GetNode(parent)->GetId());
      continue;
    }
    int rank = 0;
    // Counts the nodes that come before the parent in handle order: with handles 0, 2 and 5,
    // parent 5 has rank 2. Ranks can be compared between networks whose handles differ.
    for (int h = network.GetFirstNode(); h >= 0 && h != parent; h = network.GetNextNode(h)) rank++;
    out.push_back(std::to_string(rank));
  }
  return out;
}

}  // namespace

std::string SharedFormatsDir() { return SharedDir("formats"); }
std::string SharedNetworksDir() { return SharedDir("networks"); }
std::string SharedDataDir() { return SharedDir("data"); }

// The folder must exist, since this iterator throws when it cannot open it; check for an empty
// folder name first. Extensions are given with their dot and match by exact case.
std::vector<std::string> FilesWithExtensions(const std::string& dir,
                                             const std::vector<std::string>& extensions) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
      out.push_back(entry.path().string());
  }
  // Directory iteration has no specified order; sorting makes runs repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::string LogText(const VRK_network& network) {
  std::string out;
  const VRK_logger* log = network.GetLogger();
  for (int i = 0; i < log->GetNumberOfErrors(); i++)
    out += std::to_string(log->GetError(i)) + " " + log->GetErrorMessage(i) + "\n";
  return out;
}

void ExpectPriorMarginals(VRK_network& network, const std::string& marginalsPath, double tolerance) {
  std::ifstream in(marginalsPath);
  ASSERT_TRUE(in) << marginalsPath;
  ASSERT_EQ(network.UpdateBeliefs(), 0) << LogText(network);
  std::string line;
  int compared = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string id;
    fields >> id;
    std::vector<double> expected;
    // Reading stops at the first field that is not a number, and the size check below then catches
    // a line cut short.
    for (double v; fields >> v;) expected.push_back(v);
    int h = network.FindNode(id.c_str());
    ASSERT_GE(h, 0) << id;
    std::vector<double> got = ValueOf(network, h);
    ASSERT_EQ(got.size(), expected.size()) << id;
    for (size_t j = 0; j < got.size(); j++) EXPECT_NEAR(got[j], expected[j], tolerance) << id << " " << j;
    compared++;
  }
  // Every node must have its line: a marginals file that leaves some out would otherwise pass
  // unnoticed.
  EXPECT_EQ(compared, network.GetNumberOfNodes());
}

void ExpectSameTables(const VRK_network& expected, const VRK_network& actual, double tolerance,
                      bool byHandleOrder) {
  ASSERT_EQ(expected.GetNumberOfNodes(), actual.GetNumberOfNodes());
  // The second network is walked in step with the first. The equal node counts asserted above keep
  // next valid for each node of the loop; when matching by identifier it advances unused.
  int next = actual.GetFirstNode();
  for (int h = expected.GetFirstNode(); h >= 0; h = expected.GetNextNode(h)) {
    const VRK_node& a = *expected.GetNode(h);
    int other = byHandleOrder ? next : actual.FindNode(a.GetId());
    next = actual.GetNextNode(next);
    ASSERT_GE(other, 0) << a.GetId();
    const VRK_node& b = *actual.GetNode(other);
    EXPECT_EQ(a.GetType(), b.GetType()) << a.GetId();
    EXPECT_EQ(Outcomes(a), Outcomes(b)) << a.GetId();
    EXPECT_EQ(ParentKeys(expected, a, byHandleOrder), ParentKeys(actual, b, byHandleOrder)) << a.GetId();
    const VRK_matrix* ta = a.GetDefinition()->GetExpandedDefinition();
    const VRK_matrix* tb = b.GetDefinition()->GetExpandedDefinition();
    // An expanded table must be present in both nodes or absent in both; where both lack one there
    // is nothing more to compare.
    ASSERT_EQ(ta == nullptr, tb == nullptr) << a.GetId();
    if (ta == nullptr) continue;
    ASSERT_EQ(ta->GetSize(), tb->GetSize()) << a.GetId();
    for (int i = 0; i < ta->GetSize(); i++) EXPECT_NEAR((*ta)[i], (*tb)[i], tolerance) << a.GetId() << " item " << i;
  }
}

// Checks run from coarse to fine, so a table entry is compared only when outcomes, parents and
// table size agree and index i means the same configuration in both. With equal node counts,
// finding each of a's identifiers in b also shows that b has no extra node.
std::string FirstTableDifference(VRK_network& a, VRK_network& b, const SameEntry& same) {
  if (a.GetNumberOfNodes() != b.GetNumberOfNodes()) return "node count";
  for (int h = a.GetFirstNode(); h >= 0; h = a.GetNextNode(h)) {
    const std::string id = a.GetNode(h)->GetId();
    const int k = b.FindNode(id.c_str());
    if (k < 0) return "node " + id + " missing";
    if (OutcomeIdsOf(a, h) != OutcomeIdsOf(b, k)) return "outcomes of " + id;
    const VRK_intArray& pa = a.GetNode(h)->Parents();
    const VRK_intArray& pb = b.GetNode(k)->Parents();
    if (pa.GetSize() != pb.GetSize()) return "parents of " + id;
    // Parents are compared by identifier, in order, because the same node may have different
    // handles in the two networks.
    for (int i = 0; i < pa.GetSize(); i++)
      if (std::string(a.GetNode(pa[i])->GetId()) != b.GetNode(pb[i])->GetId()) return "parents of " + id;
    const std::vector<double> ta = TableOf(a, h);
    const std::vector<double> tb = TableOf(b, k);
    if (ta.size() != tb.size()) return "table size of " + id;
    for (size_t i = 0; i < ta.size(); i++)
      if (same ? !same(*a.GetNode(h), ta, tb, i) : Bits(ta[i]) != Bits(tb[i]))
        return "table of " + id + " at " + std::to_string(i);
  }
  return "";
}

// Each format is written from the network first read, not from an earlier read-back, so a loss in
// one format cannot hide or cause a difference in the next. A failed read or write ends the whole
// run, while a table difference is reported and the loop goes on.
void ExpectStandardNetworksRoundTrip(const std::vector<std::string>& extensions) {
  for (const char* name : {"alarm", "pathfinder", "child", "hailfinder", "hepar2", "insurance", "water",
                           "win95pts"}) {
    VRK_network original;
    ASSERT_EQ(original.ReadFile((std::string(TARSK_TEST_DATA) + "/" + name + ".xvrk").c_str()), 0)
        << name << LogText(original);
    for (const std::string& extension : extensions) {
      const std::string what = std::string(name) + "." + extension;
      const std::string path = TempFilePath("standard." + extension);
      ASSERT_EQ(original.WriteFile(path.c_str()), 0) << what << LogText(original);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str()), 0) << what << LogText(back);
      EXPECT_EQ(FirstTableDifference(original, back), "") << what;
    }
  }
}

void ExpectBrokenFiles(const std::string& extension, const std::vector<BrokenFile>& cases,
                       const std::function<void(const BrokenFile&, VRK_network&)>& more) {
  for (const BrokenFile& c : cases) {
    std::string path = WriteTempFile("broken." + extension, c.text);
    VRK_network net;
    // Gives each case a network that is not empty, so a failed read that cleared it or left
    // half-read nodes would show.
    AddCpt(net, "kept", 3);
    EXPECT_EQ(net.ReadFile(path.c_str()), c.status) << c.text;
    // An empty message is found in any log, so a case without one checks only the status.
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << c.text << "\n" << LogText(net);
    // Cases may also expect status 0, for files that are read with a logged message; the kept node
    // is not checked for them.
    if (c.status != 0) {
      EXPECT_EQ(net.GetNumberOfNodes(), 1) << c.text;
      EXPECT_GE(net.FindNode("kept"), 0) << c.text;
    }
    // Runs after successful and failed reads alike; an empty function tests false and is skipped.
    if (more) more(c, net);
  }
}

}  // namespace tarsk_test
