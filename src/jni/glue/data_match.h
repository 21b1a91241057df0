// tarsk.learning.DataMatch arrays: which data set column feeds which node in
// which time slice.
#ifndef TARSK_JNI_GLUE_DATA_MATCH_H
#define TARSK_JNI_GLUE_DATA_MATCH_H

#include <jni.h>

#include <vector>

struct VRK_jniDataMatch {
  int node;
  int slice;
  int column;
};

// One triple per element, in array order, from the int fields "node", "slice"
// and "column". A null or empty array throws std::invalid_argument "No matching
// specified"; a null element, or one that is not a DataMatch, is refused with
// its index instead of being read.
std::vector<VRK_jniDataMatch> ReadDataMatchArray(JNIEnv* env, jobjectArray matches);

#endif
