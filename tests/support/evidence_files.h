// The evidence sets of the reference networks: files of "node outcome"
// lines, identifiers on both sides.
#ifndef TARSK_TESTS_SUPPORT_EVIDENCE_FILES_H
#define TARSK_TESTS_SUPPORT_EVIDENCE_FILES_H

#include <string>

class VRK_network;

namespace tarsk_test {

// Sets each observation of the file on the network, in file order. The
// number set; -100 when the file cannot be read, -3 for a node the network
// lacks, or the status of the first observation the network refuses.
int SetEvidenceFromFile(VRK_network& network, const std::string& path);

}  // namespace tarsk_test

#endif
