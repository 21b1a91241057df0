// tarsk.Network: the free texts placed on a submodel's canvas, kept in the
// order they were added. They mean nothing to inference and travel with the
// network in the layout element of its files.
#include <cstddef>
#include <utility>
#include <vector>

#include "foundation/text_box.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/peer.h"
#include "jni/glue/submodel_helpers.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/submodel_set.h"

namespace {

// Gives the submodel's own list, not a copy, so a push_back or erase through the reference changes
// the network. It has no Guard of its own and is called from inside the natives' guarded lambdas.
std::vector<VRK_textBox>& TextBoxesOf(JNIEnv* env, jobject self, jint submodel) {
  return CheckSubmodel(GetNetworkPeer(env, self), submodel).textBoxes;
}

}  // namespace

JNIEXPORT jint JNICALL Java_tarsk_Network_getTextBoxCount__I(JNIEnv* env, jobject self, jint submodel) {
  return Guard(env, [&]() -> jint { return static_cast<jint>(TextBoxesOf(env, self, submodel).size()); });
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getTextBox__II(JNIEnv* env, jobject self, jint submodel, jint index) {
  // CheckSubmodelHandle takes the box index as well and yields the stored box itself, which is
  // turned into a Java object here. Later changes to that object reach the network only through
  // setTextBox.
  return Guard(env,
               [&] { return NewJavaTextBox(env, CheckSubmodelHandle(GetNetworkPeer(env, self), submodel, index)); });
}

// The record is read into a copy first, so a box that cannot be read leaves
// the stored one as it was.
JNIEXPORT void JNICALL Java_tarsk_Network_setTextBox__IILtarsk_TextBox_2(JNIEnv* env, jobject self, jint submodel,
                                                                       jint index, jobject box) {
  Guard(env, [&] {
    // This refers to an element inside the submodel's vector, so nothing may add or delete boxes
    // between here and the assignment below.
    VRK_textBox& stored = CheckSubmodelHandle(GetNetworkPeer(env, self), submodel, index);
    VRK_textBox read;
    ReadJavaTextBox(env, box, read);
    // The whole record is replaced, so nothing of the old box remains, while its index and those
    // of the other boxes stay the same.
    stored = std::move(read);
  });
}

// Appended only once it has been read completely.
JNIEXPORT void JNICALL Java_tarsk_Network_addTextBox__ILtarsk_TextBox_2(JNIEnv* env, jobject self, jint submodel,
                                                                      jobject box) {
  Guard(env, [&] {
    std::vector<VRK_textBox>& boxes = TextBoxesOf(env, self, submodel);
    VRK_textBox read;
    ReadJavaTextBox(env, box, read);
    // The new box takes the old count as its index: with three boxes present it becomes box 3.
    // Growing the vector may move its elements, so no reference to a box may be kept across this
    // call.
    boxes.push_back(std::move(read));
  });
}

// The boxes after the index move up by one, keeping their order.
JNIEXPORT void JNICALL Java_tarsk_Network_deleteTextBox__II(JNIEnv* env, jobject self, jint submodel, jint index) {
  Guard(env, [&] {
    // Called only for its check of the submodel and index, the returned box being dropped. It has
    // to precede the erase, which is undefined for an index outside the list.
    CheckSubmodelHandle(GetNetworkPeer(env, self), submodel, index);
    std::vector<VRK_textBox>& boxes = TextBoxesOf(env, self, submodel);
    // With boxes A, B and C, deleting index 1 leaves A and C, and C is then reached by index 1. A
    // caller deleting several boxes by index should therefore go from the highest down.
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(index));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getTextBoxCount__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                             jstring submodel) {
  // The submodel's identifier is resolved to a handle and the handle version does the rest, so
  // both forms share the same checks and errors.
  return WithSubmodelId(env, self, submodel, Java_tarsk_Network_getTextBoxCount__I);
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getTextBox__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                            jstring submodel, jint index) {
  return WithSubmodelId(env, self, submodel, Java_tarsk_Network_getTextBox__II, index);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setTextBox__Ljava_lang_String_2ILtarsk_TextBox_2(JNIEnv* env, jobject self,
                                                                                         jstring submodel,
                                                                                         jint index, jobject box) {
  WithSubmodelId(env, self, submodel, Java_tarsk_Network_setTextBox__IILtarsk_TextBox_2, index, box);
}

JNIEXPORT void JNICALL Java_tarsk_Network_addTextBox__Ljava_lang_String_2Ltarsk_TextBox_2(JNIEnv* env, jobject self,
                                                                                        jstring submodel,
                                                                                        jobject box) {
  WithSubmodelId(env, self, submodel, Java_tarsk_Network_addTextBox__ILtarsk_TextBox_2, box);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteTextBox__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                            jstring submodel, jint index) {
  WithSubmodelId(env, self, submodel, Java_tarsk_Network_deleteTextBox__II, index);
}
