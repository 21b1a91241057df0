// tarsk.Network: whole networks read from and written to files and strings.
// The numeric locale is "C" while the engine reads or writes, so that numbers
// never take the decimal comma of the user's locale; every failure carries
// the messages the engine logged during the call.
#include <cstdint>
#include <string>

#include "foundation/logger.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_text.h"
#include "jni/glue/numeric_locale.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"

namespace {

// The extension argument that writes no extension element.
void* const kNoExtension = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

enum class Transfer { kReadFile, kReadString, kWriteFile };

void TransferText(JNIEnv* env, jobject self, jstring text, Transfer what) {
  VRK_network* net = GetNetworkPeer(env, self);
  // Java never reads the kept log back; emptied so that it cannot grow without bound.
  net->GetLogger()->Flush();
  std::string utf8 = JavaStringToUtf8(env, text);
  NumericLocaleGuard locale;
  int status = 0;
  const char* op = "";
  switch (what) {
    case Transfer::kReadFile:
      op = "ReadFile";
      status = net->ReadFile(utf8.c_str(), 0, nullptr);
      break;
    case Transfer::kReadString:
      op = "ReadString";
      status = net->ReadString(utf8.c_str(), nullptr);
      break;
    case Transfer::kWriteFile:
      op = "WriteFile";
      status = net->WriteFile(utf8.c_str(), 0, nullptr);
      break;
  }
  RaiseIfFailed(op, status);
}

jstring WriteToString(JNIEnv* env, jobject self, void* extension) {
  VRK_network* net = GetNetworkPeer(env, self);
  // Java never reads the kept log back; emptied so that it cannot grow without bound.
  net->GetLogger()->Flush();
  NumericLocaleGuard locale;
  std::string text;
  RaiseIfFailed("WriteString", net->WriteString(text, extension));
  return Utf8ToJavaString(env, text);
}

}  // namespace

// Replaces the whole network; the file kind follows from the name's
// extension. A read that fails leaves the network as it was.
JNIEXPORT void JNICALL Java_tarsk_Network_readFile(JNIEnv* env, jobject self, jstring path) {
  Guard(env, [&] { TransferText(env, self, path, Transfer::kReadFile); });
}

// The native XML format, with the default handling of the layout extension.
JNIEXPORT void JNICALL Java_tarsk_Network_readString(JNIEnv* env, jobject self, jstring text) {
  Guard(env, [&] { TransferText(env, self, text, Transfer::kReadString); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_writeFile(JNIEnv* env, jobject self, jstring path) {
  Guard(env, [&] { TransferText(env, self, path, Transfer::kWriteFile); });
}

// The native XML format with the layout extension element.
JNIEXPORT jstring JNICALL Java_tarsk_Network_writeString(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return WriteToString(env, self, nullptr); });
}

// The native XML format without any extension element.
JNIEXPORT jstring JNICALL Java_tarsk_Network_writeMinString(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return WriteToString(env, self, kNoExtension); });
}
