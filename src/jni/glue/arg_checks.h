// The argument checks shared by the wrappers, with their exact messages. Each
// failure throws std::invalid_argument, which reaches Java as a
// tarsk.TARSKException carrying the message unchanged.
//
// The checks that need the network (node handle, outcome index, slice,
// identifier lookup) are built from these: the caller reads the facts from the
// network and hands them over, e.g.
//   VRK_node* node = net->GetNode(h);  if (!node) ThrowInvalidNodeHandle(h);
#ifndef TARSK_JNI_GLUE_ARG_CHECKS_H
#define TARSK_JNI_GLUE_ARG_CHECKS_H

#include <jni.h>

#include <string>
#include <vector>

// "Invalid node handle: <h>"
[[noreturn]] void ThrowInvalidNodeHandle(int handle);
// Accepts 0 <= index < count, else "Invalid outcome index <i> for node '<id>',
// valid indices are 0..<count - 1>".
void CheckOutcomeInRange(int index, const char* nodeId, int count);
// Accepts 0 <= slice < sliceCount, else "Slice cannot be negative" or "Slice
// index must be less than slice count, which is set to <count>", followed,
// for a count of 0 (a network without a dynamic part), by ": the network has
// no dynamic part".
void CheckSliceInRange(int slice, int sliceCount);
// "Invalid node identifier: null" for a null id, else "Invalid node
// identifier: '<id>'".
[[noreturn]] void ThrowInvalidNodeId(const char* id);
// "Invalid outcome identifier: null" for a null id, else "Invalid outcome
// identifier '<id>' for node '<node id>'", followed, when the node's outcome
// identifiers are given, by ", valid identifiers are '<a>', '<b>'" (the
// first kMaxNamedOutcomes, then ", ... (<n> in all)") or ", which has no
// outcomes".
constexpr int kMaxNamedOutcomes = 20;
[[noreturn]] void ThrowInvalidOutcomeId(const char* id, const char* nodeId,
                                        const std::vector<std::string>* valid = nullptr);

// The identifier's UTF-8 text when it is a valid identifier (VRK_isValidId);
// else "Identifier '<text>' is invalid - it should start with a letter and
// contain only letters, digits and underscores". A null String fails in
// JavaStringToUtf8.
std::string CheckIdentifier(JNIEnv* env, jstring id, const char* parameter = nullptr);

#endif
