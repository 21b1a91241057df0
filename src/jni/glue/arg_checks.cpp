/*
 * Validates arguments coming from Java and words the errors for bad ones. Failures leave as
 * std::invalid_argument, so callers need to run where that exception is translated for Java. The
 * network itself is not consulted: counts, node names and outcome lists are handed in by the
 * caller.
 */
#include "jni/glue/arg_checks.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/identifiers.h"
#include "foundation/quoted_value.h"
#include "jni/glue/java_text.h"

void ThrowInvalidNodeHandle(int handle) {
  throw std::invalid_argument("Invalid node handle: " + std::to_string(handle));
}

// The upper bound is computed in 64 bits, so subtracting 1 cannot overflow for any int count. A
// count of 0 rejects every index and prints the range as 0..-1.
void CheckOutcomeInRange(int index, const char* nodeId, int count) {
  if (index >= 0 && index < count) return;
  throw std::invalid_argument("Invalid outcome index " + std::to_string(index) + " for node '" +
                              std::string(nodeId ? nodeId : "") + "', valid indices are 0.." +
                              std::to_string(static_cast<long long>(count) - 1));
}

void CheckSliceInRange(int slice, int sliceCount) {
  if (slice < 0) throw std::invalid_argument("Slice cannot be negative");
  // Negative slices are already gone here, so a slice count of 0 refuses every remaining slice,
  // including 0, and adds the note on the missing dynamic part.
  if (slice >= sliceCount)
    throw std::invalid_argument("Slice index must be less than slice count, which is set to " +
                                std::to_string(sliceCount) +
                                (sliceCount == 0 ? ": the network has no dynamic part" : ""));
}

void ThrowInvalidNodeId(const char* id) {
  // Null has to be handled before the identifier is quoted as text.
  if (!id) throw std::invalid_argument("Invalid node identifier: null");
  throw std::invalid_argument("Invalid node identifier: " + VRK_quotedValue(id));
}

void ThrowInvalidOutcomeId(const char* id, const char* nodeId, const std::vector<std::string>* valid) {
  if (!id) throw std::invalid_argument("Invalid outcome identifier: null");
  std::string text =
      "Invalid outcome identifier " + VRK_quotedValue(id) + " for node '" + std::string(nodeId ? nodeId : "") + "'";
  // A null list means the caller supplied no outcomes, and the message stays short. An empty list
  // means the node has none, which is said outright.
  if (valid != nullptr && valid->empty()) text += ", which has no outcomes";
  if (valid != nullptr && !valid->empty()) {
    text += ", valid identifiers are ";
    // Caps the message length: with 25 outcomes the first 20 are quoted, followed by ", ... (25 in
    // all)". With exactly 20 there is no such tail.
    size_t shown = std::min(valid->size(), static_cast<size_t>(kMaxNamedOutcomes));
    for (size_t k = 0; k < shown; k++) text += (k > 0 ? ", '" : "'") + (*valid)[k] + "'";
    if (shown < valid->size()) text += ", ... (" + std::to_string(valid->size()) + " in all)";
  }
  throw std::invalid_argument(text);
}

// Conversion comes first and raises its own error for a null String; the parameter name is passed
// on for that step.
std::string CheckIdentifier(JNIEnv* env, jstring id, const char* parameter) {
  std::string text = JavaStringToUtf8(env, id, parameter);
  if (!VRK_isValidId(text.c_str()))
    throw std::invalid_argument("Identifier " + VRK_invalidIdText(text));
  return text;
}
