// tarsk.Network: the helper of an EM spread over several processes. Each
// process runs the expectation step for its share of the records (the
// evidence set in its network) and hands back the expected family counts,
// which the caller adds up before the maximisation step.
#include <stdexcept>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

// The counts of every node, in handle order, each laid out as its expanded
// definition table, are written one after the other from the start of the
// array; the rest of the array is left alone. The array must hold them all:
// a shorter one is refused before anything is computed, and a failed
// expectation step raises its error instead of handing back zeros.
JNIEXPORT void JNICALL Java_tarsk_Network_distributedHelperEM(JNIEnv* env, jobject self, jdoubleArray counts) {
  Guard(env, [&] {
    if (!counts) throw std::invalid_argument("missing counts array");
    VRK_network* net = GetNetworkPeer(env, self);
    std::vector<VRK_matrix> tables(static_cast<size_t>(net->GetSlotCount()));
    long long total = 0;
    for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h)) {
      const VRK_matrix* shape = net->GetNode(h)->GetDefinition()->GetExpandedDefinition();
      if (shape == nullptr) continue;
      VRK_matrix& table = tables[static_cast<size_t>(h)];
      table = *shape;
      table.FillWith(0.0);
      total += table.GetSize();
    }
    if (total == 0) return;  // no node: nothing to count
    if (total > 0x7fffffff) throw std::invalid_argument("The counts do not fit in a Java array");
    CheckJavaArrayLength(env, counts, static_cast<int>(total));
    // Java never reads the kept log back; emptied so that it cannot grow without bound.
    net->GetLogger()->Flush();
    RaiseIfFailed("AccumulateExpectedCounts", net->AccumulateExpectedCounts(0, tables));
    jsize offset = 0;
    for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h)) {
      const VRK_matrix& table = tables[static_cast<size_t>(h)];
      jsize n = static_cast<jsize>(table.GetSize());
      if (n == 0) continue;
      env->SetDoubleArrayRegion(counts, offset, n, table.GetItems().Items());
      CheckJavaException(env);
      offset += n;
    }
  });
}
