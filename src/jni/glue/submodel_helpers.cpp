#include "jni/glue/submodel_helpers.h"

#include <stdexcept>
#include <string>

#include "foundation/text_box.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "network/network.h"
#include "network/submodel_set.h"

int GetMainSubmodel(const VRK_network* net) {
  const VRK_submodelSet* set = net->GetSubmodelSet();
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

VRK_textBox& CheckSubmodelHandle(const VRK_network* net, int submodel, int textBox) {
  VRK_submodel* s = net->GetSubmodelSet()->GetSubmodel(submodel);
  if (!s) throw std::invalid_argument("Invalid submodel handle: " + std::to_string(submodel));
  if (textBox < 0) throw std::invalid_argument("Negative textbox index");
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
  out.text = std::move(text);
  // In 64 bits: a corner near the int limits must not overflow.
  out.centerX = static_cast<int>(static_cast<long long>(x) + width / 2);
  out.centerY = static_cast<int>(static_cast<long long>(y) + height / 2);
  out.width = width;
  out.height = height;
}
