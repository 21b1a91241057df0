// User properties (tarsk.UserProperty) and documentation links
// (tarsk.DocItemInfo) between Java arrays and the engine's lists.
#ifndef TARSK_JNI_GLUE_JAVA_PROPERTIES_H
#define TARSK_JNI_GLUE_JAVA_PROPERTIES_H

#include <jni.h>

class VRK_userProperties;
class VRK_documentation;

// Replaces the target by the array's (name, value) pairs; a null array empties
// it. The new list is built aside, so a refused element leaves the target as it
// was: a null element, a repeated name ("Duplicate property name: <name>") or a
// name the list refuses ("Can't add property (<name>,<value>), error code: <c>").
void ReadUserPropertyArray(JNIEnv* env, jobjectArray properties, VRK_userProperties& target);
// A tarsk.UserProperty[] of the list, in order.
jobjectArray NewUserPropertyArray(JNIEnv* env, const VRK_userProperties& properties);

// Empties the target, then appends the array's (title, path) pairs in order; a
// null array leaves it empty. Items appended before a refused element stay.
void ReadDocItemArray(JNIEnv* env, jobjectArray items, VRK_documentation& target);
// A tarsk.DocItemInfo[] of the list, in order; empty without a list.
jobjectArray NewDocItemInfoArray(JNIEnv* env, const VRK_documentation* items);

#endif
