/*
 * Turns the submodel handles, identifiers and text box indexes that Java passes into checked
 * engine objects, and copies text boxes between VRK_textBox and tarsk.TextBox. A text box is
 * reached through its submodel, so a bad handle is reported before a bad index. The engine record
 * keeps the centre of a box and the Java rectangle its corner, so both copying functions convert
 * between the two.
 */
#include "jni/glue/submodel_helpers.h"

#include <stdexcept>
#include <string>

#include "foundation/text_box.h"
#include "jni/glue/awt_objects.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "network/network.h"
#include "network/submodel_set.h"

int GetMainSubmodel(const VRK_network* net) {
  const VRK_submodelSet* set = net->GetSubmodelSet();
  // The walk ends at a negative handle. Returning the constant straight away would hide a set that
  // lacks this submodel.
  for (int h = set->GetFirstSubmodel(); h >= 0; h = set->GetNextSubmodel(h))
    if (h == VRK_submodelSet::kMain) return h;
  throw std::runtime_error("Main submodel not found");
}

int SubmodelIdToHandle(JNIEnv* env, const VRK_network* net, jstring id) {
  std::string text = JavaStringToUtf8(env, id);
  int handle = net->GetSubmodelSet()->FindSubmodel(text.c_str());
  if (handle < 0) throw std::invalid_argument("Invalid submodel id: '" + text + "'");
  return handle;
}

// The reference points into the network's own set, so it must not outlive the submodel.
VRK_submodel& CheckSubmodel(const VRK_network* net, int handle) {
  VRK_submodel* s = net->GetSubmodelSet()->GetSubmodel(handle);
  if (!s) throw std::invalid_argument("Invalid submodel handle: " + std::to_string(handle));
  return *s;
}

VRK_textBox& CheckSubmodelHandle(const VRK_network* net, int submodel, int textBox) {
  VRK_submodel* s = &CheckSubmodel(net, submodel);
  if (textBox < 0) throw std::invalid_argument("Negative textbox index");
  // The negative test has to come first, since -1 cast to size_t would be a huge number. With 3
  // boxes, index 3 is refused here.
  if (static_cast<size_t>(textBox) >= s->textBoxes.size())
    throw std::invalid_argument("Invalid textbox index: " + std::to_string(textBox));
  return s->textBoxes[static_cast<size_t>(textBox)];
}

void ReadJavaTextBox(JNIEnv* env, jobject textBox, VRK_textBox& out) {
  std::string text = GetJavaStringField(env, textBox, "text");
  LocalRef<jobject> position(env, GetJavaObjectField(env, textBox, "position", "Ljava/awt/Rectangle;"));
  if (!position.get()) throw std::invalid_argument("Text box position cannot be null");
  jint width = GetJavaIntField(env, position.get(), "width");
  jint height = GetJavaIntField(env, position.get(), "height");
  jint x = GetJavaIntField(env, position.get(), "x");
  jint y = GetJavaIntField(env, position.get(), "y");
  // All Java fields are read before this first write, so a null position leaves the record
  // unchanged. A corner x of 10 and a width of 82 give the centre 51.
  out.text = std::move(text);
  out.centerX = CentreFromCorner(x, width);
  out.centerY = CentreFromCorner(y, height);
  out.width = width;
  out.height = height;
}

jobject NewJavaTextBox(JNIEnv* env, const VRK_textBox& box) {
  LocalRef<jstring> text(env, Utf8ToJavaString(env, box.text));
  LocalRef<jobject> position(env, NewJavaRectangle(env, box.centerX, box.centerY, box.width, box.height));
  return NewJavaObject(env, "tarsk/TextBox", "(Ljava/lang/String;Ljava/awt/Rectangle;)V", text.get(), position.get());
}
