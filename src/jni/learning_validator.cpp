// tarsk.learning.Validator: validation of the network of its field "net"
// against a data set, and the results as matrices, accuracies, curves
// (tarsk.learning.Curve) and a new data set.
//
// The peer holds the engine validator and a global reference to the Java
// data set, so that the data set stays reachable while the validator lives
// and a data set closed meanwhile is refused instead of read. Each call holds
// the monitors of the data set and of the network (field "net") while it
// works, so that neither can be closed or re-read under it; the peer never
// touches either object when it is destroyed, which may happen after both
// are gone.
#include <stdexcept>
#include <vector>

#include "jni/glue/data_match.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/learning_validator.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/validator.h"

namespace {

// Pairs the engine validator with the data set reference in one block, so that a single jlong on
// the Java side reaches both. It has no destructor that drops the reference, because
// DeleteGlobalRef needs a JNIEnv: createNative drops it when construction fails, deleteNative
// otherwise. Another way of destroying a peer would have to do the same or the Java data set would
// stay reachable for good.
struct ValidatorPeer {
  ValidatorPeer(VRK_network& network, VRK_dataset& data, const std::vector<VRK_dataMatch>& matching, jobject dataRef)
      : validator(network, data, matching), data(dataRef) {}
  VRK_validator validator;
  jobject data;  // global reference to the tarsk.learning.DataSet
};

// The validator, once its data set and network are locked for the call (in
// that order) and known to be open; net, when given, receives that network,
// so that the caller does not look the owner up again.
VRK_validator& Checked(JNIEnv* env, jobject self, VRK_network** net = nullptr) {
  // The peer has to be read first, since it alone knows which data set is to be locked.
  ValidatorPeer* peer = GetNativePeer<ValidatorPeer>(env, self);
  HoldMonitors(env, {{peer->data, LockRank::kDataSet}});
  VRK_network* owner = GetOwnerNetwork(env, self);
  // The address is dropped: the call is made for its check that the data set is still open. It
  // comes after the data set's monitor is held, so the answer cannot go stale before the validator
  // is used.
  GetNativePeerAddress(env, peer->data);
  if (net) *net = owner;
  return peer->validator;
}

// The element of the creation parameter, which must be of the class.
jobject Element(JNIEnv* env, jobjectArray parameter, int index, const char* className) {
  // The result is a raw local reference, which the caller wraps in a LocalRef. A null element and
  // a failed read both give nullptr here, so the pending exception is looked at first and only
  // then the value.
  jobject element = env->GetObjectArrayElement(parameter, index);
  if (env->ExceptionCheck()) throw JavaExceptionPending();
  LocalRef<jclass> cls(env, env->FindClass(className));
  if (!cls.get()) throw JavaExceptionPending();
  // JNI's IsInstanceOf answers true for a null reference whatever the class, so null has to be
  // tested on its own.
  if (element == nullptr || !env->IsInstanceOf(element, cls.get()))
    throw std::invalid_argument("Validator needs a Network, a DataSet and a DataMatch array");
  return element;
}

// Splits the points into two parallel arrays, as the Curve constructor takes them: (0, 0), (0.5,
// 1) become x = [0, 0.5] and y = [0, 1]. The order of the points is kept and index i means the
// same point in both. The value depends on the caller: the area for getROC, the statistic for
// getCalibrationCurveB, 0.0 for getCalibrationCurveMA.
jobject NewJavaCurve(JNIEnv* env, const std::vector<VRK_validator::Point>& points, double value) {
  std::vector<double> x, y;
  for (const VRK_validator::Point& p : points) {
    x.push_back(p.first);
    y.push_back(p.second);
  }
  // The arrays are needed only until the constructor call below has returned; the LocalRefs then
  // drop this function's references to them, also when creating the second array or the curve
  // throws.
  LocalRef<jdoubleArray> xs(env, NewJavaDoubleArray(env, x));
  LocalRef<jdoubleArray> ys(env, NewJavaDoubleArray(env, y));
  return NewJavaObject(env, "tarsk/learning/Curve", "([D[DD)V", xs.get(), ys.get(), value);
}

// The network under validation, locked after the data set as every call of
// the validator does; for the identifier overloads.
VRK_network* ValidatorNetwork(JNIEnv* env, jobject self) {
  // Goes through Checked instead of asking for the owner directly, so that looking up an
  // identifier locks in the same order, data set then network, as the int overload that runs after
  // it.
  VRK_network* net = nullptr;
  Checked(env, self, &net);
  return net;
}

// The node and outcome checks on the owner network before a result is read.
VRK_validator& CheckedOutcome(JNIEnv* env, jobject self, jint node, jint outcome) {
  VRK_network* net = nullptr;
  VRK_validator& validator = Checked(env, self, &net);
  // The check needs the network that Checked has just locked, and must come before the caller
  // hands node and outcome to the engine. The returned reference points into the peer, so it is
  // good only as long as the peer lives.
  CheckOutcomeIndex(net, node, outcome);
  return validator;
}

}  // namespace

// Turns the Object array { network, data set, matches } into a new peer and returns its address.
// The types are checked first, then the monitors taken, then the native peers read, and the global
// reference is made last, so that an earlier failure has nothing to give back.
JNIEXPORT jlong JNICALL Java_tarsk_learning_Validator_createNative(JNIEnv* env, jobject, jobject parameter) {
  return Guard(env, [&] {
    LocalRef<jclass> arrayClass(env, env->FindClass("[Ljava/lang/Object;"));
    if (!arrayClass.get()) throw JavaExceptionPending();
    // The order of the tests matters: null would pass IsInstanceOf, and GetArrayLength may be
    // called only on an array. Arrays of a subclass pass too, as Java arrays are covariant, which
    // is why Element checks each item's own class. Items after the third are not looked at.
    if (parameter == nullptr || !env->IsInstanceOf(parameter, arrayClass.get()) ||
        env->GetArrayLength(static_cast<jobjectArray>(parameter)) < 3)
      throw std::invalid_argument("Validator needs a Network, a DataSet and a DataMatch array");
    jobjectArray items = static_cast<jobjectArray>(parameter);
    LocalRef<jobject> net(env, Element(env, items, 0, "tarsk/Network"));
    LocalRef<jobject> data(env, Element(env, items, 1, "tarsk/learning/DataSet"));
    LocalRef<jobject> matchArray(env, env->GetObjectArrayElement(items, 2));
    // A Java exception pending from the read must end the work here, since most JNI functions may
    // not be called while one is pending.
    if (env->ExceptionCheck()) throw JavaExceptionPending();
    // The new validator is this thread's alone; the objects it refers to are not.
    HoldMonitors(env, {{data.get(), LockRank::kDataSet}, {net.get(), LockRank::kNetwork}});
    std::vector<VRK_dataMatch> matches;
    // Copies the glue's matches field by field into the engine's own type: node, slice and column
    // keep their values and the matches their order.
    for (const VRK_jniDataMatch& m : ReadDataMatchArray(env, static_cast<jobjectArray>(matchArray.get())))
      matches.push_back(VRK_dataMatch{m.node, m.slice, m.column});
    // Both native peers are read only now that the monitors are held; read earlier, an address
    // could belong to an object closed in between.
    VRK_network* network = GetNetworkPeer(env, net.get());
    VRK_dataset* dataset = GetNativePeer<VRK_dataset>(env, data.get());
    // The local reference ends with this native call, while the peer outlives it, hence a global
    // one. NewGlobalRef reports lack of memory by returning null, which becomes bad_alloc here.
    jobject dataRef = env->NewGlobalRef(data.get());
    if (dataRef == nullptr) throw std::bad_alloc();
    // Until the peer is complete nothing owns the global reference, so a throwing constructor must
    // have it released here; new itself frees the memory of the peer. From then on the reference
    // is deleteNative's to release.
    try {
      // The jlong is the address of a ValidatorPeer, not of the engine validator inside it;
      // deleteNative and Checked turn it back into that same type.
      return reinterpret_cast<jlong>(new ValidatorPeer(*network, *dataset, matches, dataRef));
    } catch (...) {
      env->DeleteGlobalRef(dataRef);
      throw;
    }
  });
}

// 0 is ignored; neither the network nor the data set is touched.
JNIEXPORT void JNICALL Java_tarsk_learning_Validator_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] {
    ValidatorPeer* p = reinterpret_cast<ValidatorPeer*>(peer);
    if (p == nullptr) return;
    // The reference is read out of the peer, so it has to go before the peer is deleted. The
    // method is static in Java and gets only the address, so it depends on no Java object still
    // being there.
    env->DeleteGlobalRef(p->data);
    delete p;
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_Validator_addClassNode__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    VRK_network* net = nullptr;
    VRK_validator& validator = Checked(env, self, &net);
    // Uses the network Checked has locked, so the handle is tested against the same state that
    // AddClassNode then works on.
    CheckNodeHandle(net, node);
    RaiseIfFailed("AddClassNode", validator.AddClassNode(node));
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_Validator_addClassNode__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                   jstring nodeId) {
  // The identifier is turned into a handle in the network under validation and the int overload
  // does the rest, its own locking and checks included. The other identifier overloads follow the
  // same pattern, so a change to a result belongs in the int version only. The suffix after the
  // double underscore is JNI's encoding of the parameter types and must match the Java
  // declaration.
  WithNodeIdOf(env, self, ValidatorNetwork, nodeId, Java_tarsk_learning_Validator_addClassNode__I);
}

JNIEXPORT void JNICALL Java_tarsk_learning_Validator_test(JNIEnv* env, jobject self) {
  Guard(env, [&] {
    VRK_validator& validator = Checked(env, self);
    RaiseIfFailed("Test", validator.Test(nullptr));
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_Validator_leaveOneOut(JNIEnv* env, jobject self, jobject em) {
  Guard(env, [&] {
    // The validator object and the EM object are locked before Checked takes the data set and the
    // network. kFold takes its monitors in the same order; keep the two alike, since threads
    // locking in different orders can deadlock.
    HoldMonitors(env, {{self, LockRank::kSession}, {em, LockRank::kInput}});
    VRK_validator& validator = Checked(env, self);
    // The EM's native peer is read only after its monitor is held, as with the data set and
    // network in createNative.
    RaiseIfFailed("LeaveOneOut", validator.LeaveOneOut(*GetNativePeer<VRK_em>(env, em), nullptr));
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_Validator_kFold(JNIEnv* env, jobject self, jobject em, jint foldCount,
                                                          jint randomSeed) {
  Guard(env, [&] {
    HoldMonitors(env, {{self, LockRank::kSession}, {em, LockRank::kInput}});
    VRK_validator& validator = Checked(env, self);
    // Fold count and seed go to the engine as given; a status it returns as a failure reaches Java
    // through RaiseIfFailed.
    RaiseIfFailed("KFold", validator.KFold(*GetNativePeer<VRK_em>(env, em), foldCount, randomSeed, nullptr));
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getResultDataSet(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    VRK_validator& validator = Checked(env, self);
    // The Java constructor gives the new data set its own native peer, and the engine fills that
    // one in place. The validator is checked first, so a refused call creates no Java object.
    LocalRef<jobject> result(env, NewJavaObject(env, "tarsk/learning/DataSet", "()V"));
    validator.GetResultDataSet(*GetNativePeer<VRK_dataset>(env, result.get()));
    // Gives the local reference up to the caller; without release the LocalRef would delete it on
    // leaving and the returned reference would be invalid.
    return result.release();
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_learning_Validator_getConfusionMatrix__I(JNIEnv* env, jobject self,
                                                                                jint node) {
  return Guard(env, [&] {
    std::vector<std::vector<int>> matrix;
    // The node goes straight to the engine, whose status decides whether the matrix is used: a
    // failure throws before the conversion below.
    RaiseIfFailed("GetConfusionMatrix", Checked(env, self).GetConfusionMatrix(node, matrix));
    return NewJavaIntMatrix(env, matrix);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_learning_Validator_getConfusionMatrix__Ljava_lang_String_2(JNIEnv* env,
                                                                                                   jobject self,
                                                                                                   jstring nodeId) {
  return WithNodeIdOf(env, self, ValidatorNetwork, nodeId, Java_tarsk_learning_Validator_getConfusionMatrix__I);
}

JNIEXPORT jdouble JNICALL Java_tarsk_learning_Validator_getAccuracy__II(JNIEnv* env, jobject self, jint node,
                                                                      jint outcome) {
  return Guard(env, [&] {
    double accuracy = 0;
    // CheckedOutcome runs first and yields the validator, so locking and index checks are over
    // before the engine computes. The accuracy comes back through the last argument and is
    // returned only if the status was no failure.
    RaiseIfFailed("GetAccuracy", CheckedOutcome(env, self, node, outcome).GetAccuracy(node, outcome, accuracy));
    return accuracy;
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_learning_Validator_getAccuracy__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                        jstring nodeId,
                                                                                        jint outcome) {
  return WithNodeIdOf(env, self, ValidatorNetwork, nodeId, Java_tarsk_learning_Validator_getAccuracy__II, outcome);
}

JNIEXPORT jdouble JNICALL Java_tarsk_learning_Validator_getAccuracy__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                        jint node,
                                                                                        jstring outcomeId) {
  return WithOutcomeIdOf(env, self, ValidatorNetwork, node, outcomeId, Java_tarsk_learning_Validator_getAccuracy__II);
}

JNIEXPORT jdouble JNICALL Java_tarsk_learning_Validator_getAccuracy__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring nodeId, jstring outcomeId) {
  // Resolves in two steps: the node identifier becomes a handle here, then the overload named
  // below finds the outcome identifier among that node's outcomes and calls the int version. The
  // node must come first, because an outcome identifier has meaning only within a node.
  return WithNodeIdOf(env, self, ValidatorNetwork, nodeId,
                      Java_tarsk_learning_Validator_getAccuracy__ILjava_lang_String_2, outcomeId);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getROC__II(JNIEnv* env, jobject self, jint node,
                                                                 jint outcome) {
  return Guard(env, [&] {
    std::vector<VRK_validator::Point> points;
    // The engine's signature asks for the thresholds, but the Curve has no place for them: only
    // the points and the area reach Java.
    std::vector<double> thresholds;
    double area = 0;
    RaiseIfFailed("GetROC", CheckedOutcome(env, self, node, outcome).GetROC(node, outcome, points, thresholds, area));
    return NewJavaCurve(env, points, area);
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getROC__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                   jstring nodeId, jint outcome) {
  return WithNodeIdOf(env, self, ValidatorNetwork, nodeId, Java_tarsk_learning_Validator_getROC__II, outcome);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getROC__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                   jint node, jstring outcomeId) {
  return WithOutcomeIdOf(env, self, ValidatorNetwork, node, outcomeId, Java_tarsk_learning_Validator_getROC__II);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getROC__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring nodeId, jstring outcomeId) {
  return WithNodeIdOf(env, self, ValidatorNetwork, nodeId, Java_tarsk_learning_Validator_getROC__ILjava_lang_String_2,
                      outcomeId);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getCalibrationCurveB__III(JNIEnv* env, jobject self,
                                                                                jint node, jint outcome,
                                                                                jint binCount) {
  return Guard(env, [&] {
    std::vector<VRK_validator::Point> points;
    double statistic = 0;
    // The bin count is passed on unchecked by this function, unlike node and outcome. The
    // statistic the engine writes becomes the third argument of the Curve, where getROC puts the
    // area.
    RaiseIfFailed(
        "GetCalibrationCurveB",
        CheckedOutcome(env, self, node, outcome).GetCalibrationCurveB(node, outcome, binCount, points, statistic));
    return NewJavaCurve(env, points, statistic);
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getCalibrationCurveB__Ljava_lang_String_2II(
    JNIEnv* env, jobject self, jstring nodeId, jint outcome, jint binCount) {
  return WithNodeIdOf(env, self, ValidatorNetwork, nodeId, Java_tarsk_learning_Validator_getCalibrationCurveB__III,
                      outcome, binCount);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getCalibrationCurveB__ILjava_lang_String_2I(
    JNIEnv* env, jobject self, jint node, jstring outcomeId, jint binCount) {
  // The outcome identifier is resolved for the given node; the bin count is only carried along to
  // the int version.
  return WithOutcomeIdOf(env, self, ValidatorNetwork, node, outcomeId,
                         Java_tarsk_learning_Validator_getCalibrationCurveB__III, binCount);
}

JNIEXPORT jobject JNICALL
Java_tarsk_learning_Validator_getCalibrationCurveB__Ljava_lang_String_2Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                          jstring nodeId,
                                                                                          jstring outcomeId,
                                                                                          jint binCount) {
  return WithNodeIdOf(env, self, ValidatorNetwork, nodeId,
                      Java_tarsk_learning_Validator_getCalibrationCurveB__ILjava_lang_String_2I, outcomeId, binCount);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getCalibrationCurveMA__III(JNIEnv* env, jobject self,
                                                                                 jint node, jint outcome,
                                                                                 jint windowSize) {
  return Guard(env, [&] {
    std::vector<VRK_validator::Point> points;
    RaiseIfFailed("GetCalibrationCurveMA",
                  CheckedOutcome(env, self, node, outcome).GetCalibrationCurveMA(node, outcome, windowSize, points));
    // This engine call yields no figure beside the points, yet the Curve constructor requires one,
    // so 0.0 fills the place and is not a computed result.
    return NewJavaCurve(env, points, 0.0);
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getCalibrationCurveMA__Ljava_lang_String_2II(
    JNIEnv* env, jobject self, jstring nodeId, jint outcome, jint windowSize) {
  return WithNodeIdOf(env, self, ValidatorNetwork, nodeId, Java_tarsk_learning_Validator_getCalibrationCurveMA__III,
                      outcome, windowSize);
}

JNIEXPORT jobject JNICALL Java_tarsk_learning_Validator_getCalibrationCurveMA__ILjava_lang_String_2I(
    JNIEnv* env, jobject self, jint node, jstring outcomeId, jint windowSize) {
  return WithOutcomeIdOf(env, self, ValidatorNetwork, node, outcomeId,
                         Java_tarsk_learning_Validator_getCalibrationCurveMA__III, windowSize);
}

JNIEXPORT jobject JNICALL
Java_tarsk_learning_Validator_getCalibrationCurveMA__Ljava_lang_String_2Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                           jstring nodeId,
                                                                                           jstring outcomeId,
                                                                                           jint windowSize) {
  // Takes the same two steps as the getAccuracy overload with two identifiers, with the window
  // size handed through both unchanged.
  return WithNodeIdOf(env, self, ValidatorNetwork, nodeId,
                      Java_tarsk_learning_Validator_getCalibrationCurveMA__ILjava_lang_String_2I, outcomeId,
                      windowSize);
}
