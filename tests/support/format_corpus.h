// Helpers of the tests of other tools' file formats: where the shared
// collection of files written by other tools lies, the reference marginals
// of the standard networks, and table-by-table comparison of two networks.
#ifndef TARSK_TESTS_SUPPORT_FORMAT_CORPUS_H
#define TARSK_TESTS_SUPPORT_FORMAT_CORPUS_H

#include <string>
#include <vector>

class VRK_network;

namespace tarsk_test {

// The folder shared/formats beside the project, or "" when it is absent (a
// clone on its own); the tests that read it then skip.
std::string SharedFormatsDir();
// The folder shared/networks beside the project, or "".
std::string SharedNetworksDir();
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

// The first difference between two networks in their nodes (matched by
// identifier), outcome identifiers, parents or the bits of a table entry,
// as "table of x at 3"; empty when there is none.
std::string FirstBitDifference(VRK_network& a, VRK_network& b);

}  // namespace tarsk_test

#endif
