// tarsk.Network: the submodels, the tree of named groups into which nodes are
// sorted for display. The main submodel (32768) is the root; its header is the
// network's own identifier, name and description.
#include <string>

#include "foundation/header.h"
#include "jni/glue/arg_checks.h"
#include "jni/glue/awt_objects.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/glue/submodel_helpers.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"

namespace {

// Dereferences the set without a null test, so it relies on the network having one. The reference
// is to the network's own set, and changes made through it take effect directly.
VRK_submodelSet& Submodels(JNIEnv* env, jobject self) { return *GetNetworkPeer(env, self)->GetSubmodelSet(); }

// Gives the header inside the submodel's own record, so a setter called on it changes the submodel
// itself. The reference must not be used after that submodel is deleted.
VRK_header& SubmodelHeader(JNIEnv* env, jobject self, jint submodel) {
  return CheckSubmodel(GetNetworkPeer(env, self), submodel).header;
}

// Name and comment setters of a submodel header; a null text is refused.
using HeaderSetter = int (VRK_header::*)(const char*);

// The default for native is evaluated where SetHeaderText is called, so it holds the name of the
// calling JNI function. It is passed on to Guard explicitly because a function name taken in this
// body would be SetHeaderText.
void SetHeaderText(JNIEnv* env, jobject self, jint submodel, jstring text, const char* parameter, HeaderSetter setter,
                   const char* op, const char* native = __builtin_FUNCTION()) {
  Guard(
      env,
      [&] {
        // The handle is checked before the text is converted, so with an unknown submodel and a
        // null text the error is about the submodel.
        VRK_header& header = SubmodelHeader(env, self, submodel);
        std::string utf8 = JavaStringToUtf8(env, text, parameter);
        // The brackets around header.*setter are required, since a call binds tighter than the .*
        // operator. The setter and op arrive separately, so a caller has to pass an op that names
        // the function it points to.
        RaiseIfFailed(op, (header.*setter)(utf8.c_str()));
      },
      native);
}

// twin(env, self, first handle, second handle) with both given as identifiers.
// The second is resolved first, so that with two unknown identifiers the
// message names the second.
template <class ResolveFirst, class ResolveSecond>
void WithTwoIds(JNIEnv* env, jobject self, jstring first, jstring second, ResolveFirst resolveFirst,
                ResolveSecond resolveSecond, void (*twin)(JNIEnv*, jobject, jint, jint),
                const char* native = __builtin_FUNCTION()) {
  // The name of the calling overload is handed on here as in SetHeaderText.
  Guard(
      env,
      [&] {
        VRK_network* net = GetNetworkPeer(env, self);
        int b = resolveSecond(env, net, second);
        int a = resolveFirst(env, net, first);
        // The handles go in by Java argument order, although they were resolved the other way
        // round. The twin has a Guard of its own and checks both handles again.
        twin(env, self, a, b);
      },
      native);
}

}  // namespace

JNIEXPORT jint JNICALL Java_tarsk_Network_getSubmodel(JNIEnv* env, jobject self, jstring id) {
  return Guard(env, [&]() -> jint { return SubmodelIdToHandle(env, GetNetworkPeer(env, self), id); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getMainSubmodel(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jint { return GetMainSubmodel(GetNetworkPeer(env, self)); });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getMainSubmodelId(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    return Utf8ToJavaString(env, CheckSubmodel(net, GetMainSubmodel(net)).header.GetId());
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getFirstSubmodel(JNIEnv* env, jobject self) {
  // Start of a walk over the submodels: the result goes to getNextSubmodel, and so on until that
  // returns -1.
  return Guard(env, [&]() -> jint { return Submodels(env, self).GetFirstSubmodel(); });
}

// -1 after the last submodel (and after a handle that names none).
JNIEXPORT jint JNICALL Java_tarsk_Network_getNextSubmodel(JNIEnv* env, jobject self, jint handle) {
  return Guard(env, [&]() -> jint {
    int next = Submodels(env, self).GetNextSubmodel(handle);
    // Whichever negative code the engine gives, -2 for example, comes out as -1, so a Java loop
    // has one end value to test for.
    return next < 0 ? -1 : next;
  });
}

namespace {

// The identifier in quotes, for messages. The handle must be live, since the result of GetSubmodel
// is dereferenced unchecked; a submodel without an identifier gives an empty pair of quotes.
std::string SubmodelText(const VRK_submodelSet& set, int handle) {
  const char* id = set.GetSubmodel(handle)->header.GetId();
  return std::string("'") + (id != nullptr ? id : "") + "'";
}

// The main submodel sits in slot 0. The test is on the slot and looks nothing up, so it also works
// for a handle that names no live submodel.
bool IsMain(int handle) { return VRK_submodelSet::SlotOfHandle(handle) == 0; }

// Why a submodel cannot move under a new parent: it is the main one, or the
// parent is the submodel itself or lies inside it. Both handles are live.
std::string MoveRefusedReason(const VRK_submodelSet& set, int submodel, int parent) {
  // Comes first because it holds whatever the parent is, and because the walk below stops before
  // it would compare the main submodel.
  if (IsMain(submodel)) return "The main submodel holds all others: it cannot move into another submodel";
  std::string text = "Cannot move submodel " + SubmodelText(set, submodel) + " into " + SubmodelText(set, parent);
  // Climbs from the new parent towards the root, looking for the submodel to be moved. With main
  // holding outer and outer holding inner, moving outer into inner starts at inner, finds outer
  // one step up and reports that inner lies inside it. Moving outer into outer matches at the
  // first step, where h is still the parent, and gives the other ending. The climb ends at the
  // main submodel or at a negative handle.
  for (int h = parent; h >= 0 && !IsMain(h); h = set.GetParent(h))
    if (VRK_submodelSet::SlotOfHandle(h) == VRK_submodelSet::SlotOfHandle(submodel))
      return text + (h == parent ? ": that is the submodel itself" : ": that submodel lies inside it");
  // Neither reason was found, so the message names the two submodels and gives no cause.
  return text;
}

}  // namespace

// The main submodel is counted.
JNIEXPORT jint JNICALL Java_tarsk_Network_getSubmodelCount(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jint { return Submodels(env, self).GetSubmodelCount(); });
}

// The new submodel's name is its identifier; it has no description.
JNIEXPORT jint JNICALL Java_tarsk_Network_addSubmodel__ILjava_lang_String_2(JNIEnv* env, jobject self, jint parent,
                                                                          jstring id) {
  return Guard(env, [&]() -> jint {
    VRK_network* net = GetNetworkPeer(env, self);
    // The identifier is checked before the parent handle is used, so when both are bad the
    // identifier is the one reported.
    std::string text = CheckIdentifier(env, id, "id");
    VRK_submodelSet& set = *net->GetSubmodelSet();
    // The engine decides first and the two tests below merely explain its -2, which stands for an
    // unknown parent as well as for a taken identifier. They must stay tied to that code: after a
    // success the new submodel itself has the identifier. With both causes present the parent is
    // named.
    int handle = set.CreateSubmodel(parent, text.c_str());
    if (handle == -2 && !set.IsValidHandle(parent))
      ThrowEngineError("CreateSubmodel", handle,
                       "There is no submodel with the handle " + std::to_string(parent) + " to hold the new submodel");
    if (handle == -2 && set.IdExists(text.c_str()))
      ThrowEngineError("CreateSubmodel", handle,
                       "Cannot add submodel '" + text + "': another submodel has that identifier");
    // A handle that is not negative is the result; a negative code that neither test explained is
    // raised with the engine's general handling.
    return RaiseIfNegative("CreateSubmodel", handle);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_addSubmodel__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                            jobject self,
                                                                                            jstring parent,
                                                                                            jstring id) {
  // Just the parent is resolved. The new identifier travels behind it as plain text, since it
  // names a submodel that does not exist yet.
  return WithSubmodelId(env, self, parent, Java_tarsk_Network_addSubmodel__ILjava_lang_String_2, id);
}

// The submodel's nodes and child submodels move up to its parent.
JNIEXPORT void JNICALL Java_tarsk_Network_deleteSubmodel__I(JNIEnv* env, jobject self, jint submodel) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Runs ahead of the delete so that an unknown handle is reported as such and is not left to
    // the status below.
    CheckSubmodel(net, submodel);
    int status = net->GetSubmodelSet()->DeleteSubmodel(submodel);
    // The main submodel has a valid handle and so passes CheckSubmodel; the engine's -2 refuses
    // it, and this gives that code a clearer message. Other failures go to RaiseIfFailed.
    if (status == -2 && IsMain(submodel))
      ThrowEngineError("DeleteSubmodel", status, "The main submodel holds all others: it cannot be deleted");
    RaiseIfFailed("DeleteSubmodel", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteSubmodel__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                            jstring submodel) {
  WithSubmodelId(env, self, submodel, Java_tarsk_Network_deleteSubmodel__I);
}

// An identifier another submodel has is refused, as addSubmodel refuses it:
// neither native format could give such a network back.
JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelId(JNIEnv* env, jobject self, jint handle, jstring id) {
  Guard(env, [&] {
    // Checks the handle before the identifier is read. The header itself serves just to quote the
    // present identifier in the error text.
    VRK_header& header = SubmodelHeader(env, self, handle);
    std::string text = CheckIdentifier(env, id);
    VRK_submodelSet& set = *GetNetworkPeer(env, self)->GetSubmodelSet();
    // The submodel's own handle is passed so that it is left out of the search: giving a submodel
    // the identifier it already has is no clash.
    if (set.IdExistsElsewhere(text.c_str(), handle))
      ThrowEngineError("SetId", -2,
                       "Cannot give submodel '" + std::string(header.GetId() != nullptr ? header.GetId() : "") +
                           "' the identifier '" + text + "': another submodel has that identifier");
    // The new identifier is stored through the set, by handle, and not with SetId on the header at
    // hand. The name and description setters do write to the header directly.
    RaiseIfFailed("SetId", set.SetSubmodelId(handle, text.c_str()));
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getSubmodelId(JNIEnv* env, jobject self, jint handle) {
  return Guard(env, [&] { return Utf8ToJavaString(env, SubmodelHeader(env, self, handle).GetId()); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelName__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jint submodel, jstring name) {
  // The two texts serve different errors: "name" is the Java parameter to mention when the text is
  // refused, "SetName" the engine call whose status is examined.
  SetHeaderText(env, self, submodel, name, "name", &VRK_header::SetName, "SetName");
}

JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelName__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                                jobject self,
                                                                                                jstring submodel,
                                                                                                jstring name) {
  // The submodel's identifier is resolved to a handle first; the new name is passed through
  // untouched.
  WithSubmodelId(env, self, submodel, Java_tarsk_Network_setSubmodelName__ILjava_lang_String_2, name);
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getSubmodelName__I(JNIEnv* env, jobject self, jint submodel) {
  return Guard(env, [&] { return Utf8ToJavaString(env, SubmodelHeader(env, self, submodel).GetName()); });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getSubmodelName__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring submodel) {
  return WithSubmodelId(env, self, submodel, Java_tarsk_Network_getSubmodelName__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelDescription__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                     jint handle, jstring text) {
  // Java's description is the header's comment, so both the setter and the operation name say
  // SetComment; the getter below uses GetComment.
  SetHeaderText(env, self, handle, text, "text", &VRK_header::SetComment, "SetComment");
}

// The identifier overload of setSubmodelDescription keeps its historical
// spelling, which Java programs call by name.
JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelDescrpition__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring id, jstring text) {
  WithSubmodelId(env, self, id, Java_tarsk_Network_setSubmodelDescription__ILjava_lang_String_2, text);
}

// Null when the submodel has no description.
JNIEXPORT jstring JNICALL Java_tarsk_Network_getSubmodelDescription__I(JNIEnv* env, jobject self, jint submodel) {
  return Guard(env, [&] { return Utf8ToJavaString(env, SubmodelHeader(env, self, submodel).GetComment()); });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getSubmodelDescription__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                       jstring submodel) {
  return WithSubmodelId(env, self, submodel, Java_tarsk_Network_getSubmodelDescription__I);
}

// The submodel comes before the node. Both are plain ints, so swapped arguments compile without a
// warning and would be caught by the handle checks at best.
JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelOfNode__II(JNIEnv* env, jobject self, jint submodel, jint node) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // The node is checked before the submodel. WithTwoIds also resolves its second argument first,
    // so with both unknown the two overloads complain about the same one, the node.
    VRK_node* n = CheckNodeHandle(net, node);
    CheckSubmodel(net, submodel);
    RaiseIfFailed("SetSubmodel", n->SetSubmodel(submodel));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelOfNode__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                                  jobject self,
                                                                                                  jstring submodel,
                                                                                                  jstring node) {
  // The resolvers are listed in argument order: the first string is looked up among the submodels,
  // the second among the nodes.
  WithTwoIds(env, self, submodel, node, SubmodelIdToHandle, NodeIdToHandle, Java_tarsk_Network_setSubmodelOfNode__II);
}

// The second argument, with its subtree, moves under the first.
JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelOfSubmodel__II(JNIEnv* env, jobject self, jint parent,
                                                                  jint submodel) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // The submodel to be moved, the second argument, is checked first, which again matches the
    // order in WithTwoIds. MoveRefusedReason relies on both checks, because it reads the two
    // records without testing them.
    CheckSubmodel(net, submodel);
    CheckSubmodel(net, parent);
    // The engine takes the moving submodel first and its new parent second, the reverse of the
    // Java order.
    int status = net->GetSubmodelSet()->SetSubmodel(submodel, parent);
    // With both handles known to be live, -2 is put into words by MoveRefusedReason; the other
    // failures keep the general handling.
    if (status == -2)
      ThrowEngineError("SetSubmodel", status, MoveRefusedReason(*net->GetSubmodelSet(), submodel, parent));
    RaiseIfFailed("SetSubmodel", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelOfSubmodel__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring parent, jstring submodel) {
  // Both strings are submodel identifiers, hence the same resolver twice; the parent stays first,
  // as the twin expects.
  WithTwoIds(env, self, parent, submodel, SubmodelIdToHandle, SubmodelIdToHandle,
             Java_tarsk_Network_setSubmodelOfSubmodel__II);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getSubmodelOfNode__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jint { return CheckNodeHandle(GetNetworkPeer(env, self), node)->GetSubmodel(); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getSubmodelOfNode__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                               jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getSubmodelOfNode__I);
}

// -8888 for the main submodel, the root.
JNIEXPORT jint JNICALL Java_tarsk_Network_getSubmodelOfSubmodel__I(JNIEnv* env, jobject self, jint submodel) {
  return Guard(env, [&]() -> jint {
    VRK_network* net = GetNetworkPeer(env, self);
    // An unknown handle is refused here, so that it does not reach GetParent and its answer cannot
    // be mistaken for a parent or for the root's -8888.
    CheckSubmodel(net, submodel);
    return net->GetSubmodelSet()->GetParent(submodel);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getSubmodelOfSubmodel__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                   jstring submodel) {
  return WithSubmodelId(env, self, submodel, Java_tarsk_Network_getSubmodelOfSubmodel__I);
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getSubmodelPosition__I(JNIEnv* env, jobject self, jint submodel) {
  // The rectangle is a new Java object built from the record's display values. Changing it in Java
  // does not move the submodel; that takes a call to setSubmodelPosition.
  return Guard(env, [&] { return NewJavaRectangle(env, CheckSubmodel(GetNetworkPeer(env, self), submodel).display); });
}

JNIEXPORT jobject JNICALL Java_tarsk_Network_getSubmodelPosition__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                    jstring submodel) {
  return WithSubmodelId(env, self, submodel, Java_tarsk_Network_getSubmodelPosition__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelPosition__IIIII(JNIEnv* env, jobject self, jint submodel, jint x,
                                                                   jint y, jint width, jint height) {
  // The destination is the last argument: StoreRectangle writes into the display of the submodel's
  // own record, so no further store is needed. The four numbers are passed on without a range
  // check here.
  Guard(env, [&] { StoreRectangle(x, y, width, height, CheckSubmodel(GetNetworkPeer(env, self), submodel).display); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setSubmodelPosition__Ljava_lang_String_2IIII(JNIEnv* env, jobject self,
                                                                                     jstring submodel, jint x,
                                                                                     jint y, jint width,
                                                                                     jint height) {
  // The four ints follow the handle in the order x, y, width, height; as they share one type, the
  // compiler would not notice a changed order.
  WithSubmodelId(env, self, submodel, Java_tarsk_Network_setSubmodelPosition__IIIII, x, y, width, height);
}
