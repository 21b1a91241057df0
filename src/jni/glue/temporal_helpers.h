// Temporal-arc lookups and the tarsk.TemporalInfo result objects of the
// tarsk.Network natives.
#ifndef TARSK_JNI_GLUE_TEMPORAL_HELPERS_H
#define TARSK_JNI_GLUE_TEMPORAL_HELPERS_H

#include <jni.h>

#include <utility>
#include <vector>

class VRK_network;

// The position of the parent among the child's temporal parents of that
// order. The child is checked like CheckNodeHandle; the parent identifier is
// converted (null: "Unexpected null Java string.") and looked up; a parent
// that is no temporal parent of that order gives std::invalid_argument "Node
// '<child>' is not a temporal child of node '<parent>' with order <order>".
int CheckTemporalChild(JNIEnv* env, VRK_network* net, int child, int order, jstring parentId);

// tarsk.TemporalInfo[] of (node handle, temporal order) pairs, in list order,
// each with the node's identifier; a handle that names no node is refused.
jobjectArray NewTemporalInfoArray(JNIEnv* env, const VRK_network* net, const std::vector<std::pair<int, int>>& items);

#endif
