// Submodel lookups and the tarsk.TextBox parameter object of the tarsk.Network
// natives.
#ifndef TARSK_JNI_GLUE_SUBMODEL_HELPERS_H
#define TARSK_JNI_GLUE_SUBMODEL_HELPERS_H

#include <jni.h>

class VRK_network;
class VRK_submodel;
struct VRK_textBox;

// The handle of the main submodel, 32768; std::runtime_error "Main submodel
// not found" when the network has none.
int GetMainSubmodel(const VRK_network* net);

// The handle of the submodel with that identifier; a null String fails in
// JavaStringToUtf8, an unknown one with "Invalid submodel id: '<id>'".
int SubmodelIdToHandle(JNIEnv* env, const VRK_network* net, jstring id);

// The live submodel of a handle; else std::invalid_argument "Invalid submodel
// handle: <h>".
VRK_submodel& CheckSubmodel(const VRK_network* net, int handle);

// The text box at that index of the submodel, for reading or removal; else
// std::invalid_argument "Invalid submodel handle: <h>", "Negative textbox
// index" or "Invalid textbox index: <i>".
VRK_textBox& CheckSubmodelHandle(const VRK_network* net, int submodel, int textBox);

// A new tarsk.TextBox of the record: its text and a java.awt.Rectangle of its
// top-left corner and size.
jobject NewJavaTextBox(JNIEnv* env, const VRK_textBox& box);

// Fills the record from a tarsk.TextBox: its String "text" and its
// java.awt.Rectangle "position" (top-left corner and size) become the text,
// the centre (x + width / 2, y + height / 2) and the size. A null text or
// position is refused.
void ReadJavaTextBox(JNIEnv* env, jobject textBox, VRK_textBox& out);

#endif
