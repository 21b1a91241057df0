#include "jni/glue/arg_checks.h"

#include <stdexcept>

#include "foundation/identifiers.h"
#include "jni/glue/java_text.h"

void ThrowInvalidNodeHandle(int handle) {
  throw std::invalid_argument("Invalid node handle: " + std::to_string(handle));
}

void CheckOutcomeInRange(int index, const char* nodeId, int count) {
  if (index >= 0 && index < count) return;
  throw std::invalid_argument("Invalid outcome index " + std::to_string(index) + " for node '" +
                              std::string(nodeId ? nodeId : "") + "', valid indices are 0.." +
                              std::to_string(static_cast<long long>(count) - 1));
}

void CheckSliceInRange(int slice, int sliceCount) {
  if (slice < 0) throw std::invalid_argument("Slice cannot be negative");
  if (slice >= sliceCount)
    throw std::invalid_argument("Slice index must be less than slice count, which is set to " +
                                std::to_string(sliceCount));
}

void ThrowInvalidNodeId(const char* id) {
  if (!id) throw std::invalid_argument("Invalid node identifier: null");
  throw std::invalid_argument("Invalid node identifier: '" + std::string(id) + "'");
}

void ThrowInvalidOutcomeId(const char* id, const char* nodeId) {
  if (!id) throw std::invalid_argument("Invalid outcome identifier: null");
  throw std::invalid_argument("Invalid outcome identifier '" + std::string(id) + "' for node '" +
                              std::string(nodeId ? nodeId : "") + "'");
}

std::string CheckIdentifier(JNIEnv* env, jstring id, const char* parameter) {
  std::string text = JavaStringToUtf8(env, id, parameter);
  if (!VRK_isValidId(text.c_str()))
    throw std::invalid_argument("Identifier " + VRK_invalidIdText(text));
  return text;
}
