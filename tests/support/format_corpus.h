// Helpers of the tests of other tools' file formats: where the shared
// collection of files written by other tools lies, the reference marginals
// of the standard networks, and table-by-table comparison of two networks.
#ifndef TARSK_TESTS_SUPPORT_FORMAT_CORPUS_H
#define TARSK_TESTS_SUPPORT_FORMAT_CORPUS_H

#include <functional>
#include <string>
#include <vector>

class VRK_network;
class VRK_node;

namespace tarsk_test {

// The folder shared/formats beside the project, or "" when it is absent (a
// clone on its own); the tests that read it then skip.
std::string SharedFormatsDir();
// The folder shared/networks beside the project, or "".
std::string SharedNetworksDir();
// The folder shared/data beside the project (data sets other tools' tests
// learn from), or "".
std::string SharedDataDir();
// The files below a folder whose name ends in one of the extensions, sorted.
std::vector<std::string> FilesWithExtensions(const std::string& dir,
                                             const std::vector<std::string>& extensions);
// Every message of the network's Logger, one per line.
std::string LogText(const VRK_network& network);
// Updates beliefs without evidence and compares every node listed in the
// marginals file ("nodeId p0 p1 ..." lines) with the node of that identifier.
void ExpectPriorMarginals(VRK_network& network, const std::string& marginalsPath, double tolerance);
// Nodes matched by identifier (or, for formats that keep only names, by
// their rank in handle order): same type, outcomes, parents (in order) and
// expanded table items within the tolerance.
void ExpectSameTables(const VRK_network& expected, const VRK_network& actual, double tolerance,
                      bool byHandleOrder = false);

// Whether entry i of b's table stands as it should to a's: given a's node
// and both tables.
using SameEntry = std::function<bool(const VRK_node& node, const std::vector<double>& a,
                                     const std::vector<double>& b, size_t i)>;
// The first difference between two networks in their nodes (matched by
// identifier), outcome identifiers, parents or a table entry (by default
// its bits), as "table of x at 3"; empty when there is none.
std::string FirstTableDifference(VRK_network& a, VRK_network& b, const SameEntry& same = nullptr);
// Writes each standard network of the test data (alarm, pathfinder, child,
// hailfinder, hepar2, insurance, water, win95pts) in each format and reads
// it back; every table entry must read back bit for bit.
void ExpectStandardNetworksRoundTrip(const std::vector<std::string>& extensions);

// A damaged file of a text format: its text, the status its read must give
// and a part of the message it must log.
struct BrokenFile {
  std::string text;
  int status;
  std::string message;
};
// Writes each text into a file of the extension and reads it into a network
// that holds one node, "kept": the read gives the status and logs the
// message; a failed read leaves the network as it was. more, when given,
// checks what else the case asks of the network read.
void ExpectBrokenFiles(const std::string& extension, const std::vector<BrokenFile>& cases,
                       const std::function<void(const BrokenFile&, VRK_network&)>& more = nullptr);

}  // namespace tarsk_test

#endif
