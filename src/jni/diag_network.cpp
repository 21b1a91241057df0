// tarsk.DiagNetwork: a diagnosis session over a tarsk.Network (its field
// "net"): faults, pursued faults, observations and the ranking of the tests
// not yet performed, handed back as a tarsk.DiagResults.
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "decision/diag_rank_order.h"
#include "decision/diag_session.h"
#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/node_refusals.h"
#include "jni/glue/peer.h"
#include "jni/natives/diag_network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// A probability that could not be read (the fault's value is not valid).
constexpr double kUnreadProbability = 5 * 0x1p-1022;

// The session, once its network is known to be open: a session whose
// tarsk.Network was closed would work on a network that is gone. Its
// GetNetwork() is then the owner network, locked for the call, so the natives
// use it rather than look the owner up again.
VRK_diagNetwork* AttachedSession(JNIEnv* env, jobject self) {
  VRK_network* net = GetOwnerNetwork(env, self);
  VRK_diagNetwork* session = GetNativePeer<VRK_diagNetwork>(env, self);
  if (session->GetNetwork() != net) throw std::invalid_argument("tarsk.DiagNetwork is not attached to its network");
  return session;
}

// The same, for every call but restart: a session whose network lost or
// replaced a node it holds as a fault or a test would answer for another
// node, so it is refused until it is restarted.
VRK_diagNetwork* Session(JNIEnv* env, jobject self) {
  VRK_diagNetwork* session = AttachedSession(env, self);
  std::string why;
  if (session->CheckNetworkUnchanged(why) != 0) throw std::runtime_error(why);
  return session;
}

void CheckFaultIndex(const VRK_diagNetwork* session, int index) {
  if (!session->IsValidFaultIndex(index))
    throw std::invalid_argument("Invalid fault index " + std::to_string(index) + "; valid indices are 0.." +
                                std::to_string(session->GetNumberOfFaults() - 1));
}

// The fault at a checked index.
const VRK_diagFault& CheckedFault(const VRK_diagNetwork* session, int index) {
  CheckFaultIndex(session, index);
  return session->GetFault(index);
}

// A session whose last fault-belief update failed has no probabilities to
// hand out: every fault would read 0 (or a stale number) and the most
// likely fault would be the first. Its results are refused with the
// update's reason until an update succeeds.
void RaiseIfBeliefsFailed(const VRK_diagNetwork* session) {
  std::string why;
  int status = session->GetFaultBeliefStatus(why);
  if (status != 0)
    ThrowEngineError("UpdateFaultBeliefs", status,
                     "The faults' probabilities could not be computed at the session's last update: " + why);
}

// The fault's probability when its value is valid, else the fallback.
double FaultProbability(const VRK_diagNetwork* session, int index, double fallback) {
  double p;
  return session->GetFaultProbability(index, p) == 0 ? p : fallback;
}

// Why an outcome of a node is no fault of the session: the node's faults,
// or that it has none.
std::string NoFaultReason(const VRK_diagNetwork* session, int node, int outcome) {
  const VRK_node* n = CheckNodeHandle(session->GetNetwork(), node);
  const VRK_idArray* ids = n->GetDefinition()->GetOutcomeIds();
  auto outcomeText = [&](int k) {
    return ids != nullptr && k >= 0 && k < ids->GetSize() ? "'" + std::string((*ids)[k]) + "'" : std::to_string(k);
  };
  std::string faults;
  for (int i = 0; i < session->GetNumberOfFaults(); i++)
    if (session->GetFault(i).node == node)
      faults += (faults.empty() ? "" : ", ") + outcomeText(session->GetFault(i).outcome);
  std::string text = "Outcome " + outcomeText(outcome) + " of node '" + NodeIdText(n) + "' is no fault of this session";
  if (!faults.empty()) return text + ": the faults of node '" + NodeIdText(n) + "' are its outcomes " + faults;
  return text + ": node '" + NodeIdText(n) + "' has no faults (setNodeDiagType and setFaultOutcome make them; restart "
         "the session after)";
}

struct ObservationRecord {
  int node;
  double first, second, third;
  int at[3];
};

struct FaultRecord {
  int index, node, outcome;
  double probability;
  bool pursued;
};

// By decreasing probability (unread and NaN as -1), pursued faults first
// among equals, then by node and outcome, which makes the order total.
bool FaultBefore(const FaultRecord& a, const FaultRecord& b) {
  auto key = [](double p) { return p == kUnreadProbability || std::isnan(p) ? -1.0 : p; };
  double pa = key(a.probability), pb = key(b.probability);
  if (pa != pb) return pa > pb;
  if (a.pursued != b.pursued) return a.pursued;
  if (a.node != b.node) return a.node < b.node;
  return a.outcome < b.outcome;
}

// n result values from the start index as a double[], null for a negative
// start. A range past the end of the values is refused rather than read.
jdoubleArray ResultSlice(JNIEnv* env, const std::vector<double>& values, int start, int n) {
  if (start < 0) return nullptr;
  if (n < 0 || static_cast<size_t>(start) + static_cast<size_t>(n) > values.size())
    throw std::runtime_error("Diagnosis result values out of range");
  return NewJavaDoubleArray(env, values.data() + start, n);
}

jobject NewObservationInfo(JNIEnv* env, JavaConstructor ctor, const VRK_diagNetwork* session,
                           const ObservationRecord& r, int pursuedCount) {
  const std::vector<double>& values = session->GetResultValues();
  jdoubleArray arrays[3] = {nullptr, nullptr, nullptr};
  if (!values.empty()) {
    // The blocks follow each other, so their positions give their lengths:
    // the counts the ranking used, also when the node's outcomes changed
    // since the ranking.
    const VRK_node* node = session->GetNetwork()->GetNode(r.node);
    int n = node != nullptr ? std::max(node->GetDefinition()->GetNumberOfOutcomes(), 0) : 0;
    if (r.at[0] >= 0 && r.at[1] >= r.at[0]) n = r.at[1] - r.at[0];
    int posteriors = r.at[1] >= 0 && r.at[2] >= r.at[1] ? r.at[2] - r.at[1] : n * pursuedCount;
    arrays[0] = ResultSlice(env, values, r.at[0], n);
    arrays[1] = ResultSlice(env, values, r.at[1], posteriors);
    arrays[2] = ResultSlice(env, values, r.at[2], n);
  }
  LocalRef<jdoubleArray> a0(env, arrays[0]), a1(env, arrays[1]), a2(env, arrays[2]);
  return NewJavaObject(env, ctor, static_cast<jint>(r.node), r.first, r.second, r.third, a0.get(), a1.get(), a2.get());
}

jobject BuildResults(JNIEnv* env, const VRK_diagNetwork* session) {
  const VRK_intArray& unperformed = session->GetUnperformedObservations();
  const std::vector<VRK_diagTestResult>& rows = session->GetTestResults();
  std::vector<ObservationRecord> observations;
  for (int i = 0; i < unperformed.GetSize(); i++) {
    VRK_diagTestResult row = static_cast<size_t>(i) < rows.size() ? rows[static_cast<size_t>(i)] : VRK_diagTestResult();
    observations.push_back({unperformed[i], row.measure, row.cost, row.value,
                            {row.probabilitiesAt, row.posteriorsAt, row.outcomeMeasuresAt}});
  }
  std::vector<FaultRecord> faults;
  for (int i = 0; i < session->GetNumberOfFaults(); i++) {
    const VRK_diagFault& f = session->GetFault(i);
    faults.push_back({i, f.node, f.outcome, FaultProbability(session, i, kUnreadProbability), false});
  }
  const VRK_intArray& pursued = session->GetPursuedFaults();
  for (int i = 0; i < pursued.GetSize(); i++)
    if (session->IsValidFaultIndex(pursued[i])) faults[static_cast<size_t>(pursued[i])].pursued = true;
  std::vector<double> values;
  for (const ObservationRecord& r : observations) values.push_back(r.third);
  std::vector<ObservationRecord> inOrder;
  for (int at : VRK_diagRankOrder::Order(values)) inOrder.push_back(observations[static_cast<size_t>(at)]);
  observations.swap(inOrder);
  std::sort(faults.begin(), faults.end(), FaultBefore);

  // The posteriors of a ranking cover the faults the ranking pursued: those
  // of the nested session when the network has equation nodes.
  const VRK_diagNetwork* ranked = session->GetNestedSession() != nullptr ? session->GetNestedSession() : session;
  int pursuedCount = ranked->GetPursuedFaults().GetSize();
  JavaConstructor observationCtor = FindJavaConstructor(env, "tarsk/ObservationInfo", "(IDDD[D[D[D)V",
                                                        static_cast<int>(observations.size()));
  LocalRef<jobjectArray> observationArray(
      env, NewJavaObjectArray(env, observationCtor, static_cast<int>(observations.size())));
  for (size_t i = 0; i < observations.size(); i++)
    SetJavaArrayElement(env, observationArray.get(), static_cast<int>(i),
                        NewObservationInfo(env, observationCtor, session, observations[i], pursuedCount));
  JavaConstructor faultCtor = FindJavaConstructor(env, "tarsk/FaultInfo", "(IIIDZ)V", static_cast<int>(faults.size()));
  LocalRef<jobjectArray> faultArray(env, NewJavaObjectArray(env, faultCtor, static_cast<int>(faults.size())));
  for (size_t i = 0; i < faults.size(); i++) {
    const FaultRecord& f = faults[i];
    SetJavaArrayElement(env, faultArray.get(), static_cast<int>(i),
                        NewJavaObject(env, faultCtor, static_cast<jint>(f.index), static_cast<jint>(f.node),
                                      static_cast<jint>(f.outcome), f.probability,
                                      static_cast<jboolean>(f.pursued ? JNI_TRUE : JNI_FALSE)));
  }
  return NewJavaObject(env, "tarsk/DiagResults", "([Ltarsk/ObservationInfo;[Ltarsk/FaultInfo;)V", observationArray.get(),
                       faultArray.get());
}

}  // namespace

// The session pursues the most likely fault from the start (nothing when
// the network has no fault).
JNIEXPORT jlong JNICALL Java_tarsk_DiagNetwork_createNative(JNIEnv* env, jobject self, jobject net) {
  return Guard(env, [&] {
    HoldMonitors(env, {{net, LockRank::kNetwork}});
    std::unique_ptr<VRK_diagNetwork> session(new VRK_diagNetwork(GetNetworkPeer(env, net)));
    // Without computable fault probabilities nothing is pursued (the index
    // is then negative and refused); the calls that read results say why.
    session->SetPursuedFault(session->FindMostLikelyFault());
    return reinterpret_cast<jlong>(session.release());
  });
}

// Restores the network's automatic updating, unless the network was destroyed
// first (the session can tell); 0 is ignored. Called by close() and by the
// cleaner, under the network's lock.
JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_diagNetwork*>(peer); });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getSingleFaultAlgorithm(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Session(env, self)->GetSingleFaultAlgorithm()); });
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_setSingleFaultAlgorithm(JNIEnv* env, jobject self, jint code) {
  Guard(env, [&] {
    RaiseIfFailed("SetSingleFaultAlgorithm", Session(env, self)->SetSingleFaultAlgorithm(static_cast<unsigned>(code)));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getMultiFaultAlgorithm(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Session(env, self)->GetMultiFaultAlgorithm()); });
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_setMultiFaultAlgorithm(JNIEnv* env, jobject self, jint code) {
  Guard(env, [&] {
    RaiseIfFailed("SetMultiFaultAlgorithm", Session(env, self)->SetMultiFaultAlgorithm(static_cast<unsigned>(code)));
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_DiagNetwork_getDSep(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jboolean { return Session(env, self)->dSep; });
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_setDSep(JNIEnv* env, jobject self, jboolean on) {
  Guard(env, [&] { Session(env, self)->dSep = on != JNI_FALSE; });
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_setPursuedFault(JNIEnv* env, jobject self, jint fault) {
  Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    CheckFaultIndex(session, fault);
    RaiseIfFailed("SetPursuedFault", session->SetPursuedFault(fault));
  });
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_setPursuedFaults(JNIEnv* env, jobject self, jintArray faults) {
  Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    if (faults == nullptr) throw std::invalid_argument("Fault indices array cannot be null");
    VRK_intArray list;
    CopyJavaInts(env, faults, list);
    RaiseIfFailed("SetPursuedFaults", session->SetPursuedFaults(list));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getPursuedFault(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Session(env, self)->GetPursuedFault()); });
}

JNIEXPORT jintArray JNICALL Java_tarsk_DiagNetwork_getPursuedFaults(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return NewJavaIntArray(env, Session(env, self)->GetPursuedFaults()); });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_findMostLikelyFault(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    int index = session->FindMostLikelyFault();
    RaiseIfBeliefsFailed(session);
    return static_cast<jint>(index);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getFaultCount(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Session(env, self)->GetNumberOfFaults()); });
}

// The probability is 0.0 while the fault's value is not valid.
JNIEXPORT jobject JNICALL Java_tarsk_DiagNetwork_getFault(JNIEnv* env, jobject self, jint fault) {
  return Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    const VRK_diagFault& f = CheckedFault(session, fault);
    RaiseIfBeliefsFailed(session);
    bool pursued = session->GetPursuedFaults().FindPosition(fault) >= 0;
    return NewJavaObject(env, "tarsk/FaultInfo", "(IIIDZ)V", static_cast<jint>(fault), static_cast<jint>(f.node),
                         static_cast<jint>(f.outcome), FaultProbability(session, fault, 0.0),
                         static_cast<jboolean>(pursued ? JNI_TRUE : JNI_FALSE));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getFaultNode(JNIEnv* env, jobject self, jint fault) {
  return Guard(env, [&] { return static_cast<jint>(CheckedFault(Session(env, self), fault).node); });
}

JNIEXPORT jstring JNICALL Java_tarsk_DiagNetwork_getFaultNodeId(JNIEnv* env, jobject self, jint fault) {
  return Guard(env, [&]() -> jstring {
    int node = Java_tarsk_DiagNetwork_getFaultNode(env, self, fault);
    if (env->ExceptionCheck()) return nullptr;
    return Utf8ToJavaString(env, CheckNodeHandle(GetOwnerNetwork(env, self), node)->GetId());
  });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getFaultOutcome(JNIEnv* env, jobject self, jint fault) {
  return Guard(env, [&] { return static_cast<jint>(CheckedFault(Session(env, self), fault).outcome); });
}

JNIEXPORT jstring JNICALL Java_tarsk_DiagNetwork_getFaultOutcomeId(JNIEnv* env, jobject self, jint fault) {
  return Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    const VRK_diagFault& f = CheckedFault(session, fault);
    const VRK_node* node = CheckOutcomeIndex(session->GetNetwork(), f.node, f.outcome);
    return OutcomeIdOf(env, node, f.outcome);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getFaultIndex__II(JNIEnv* env, jobject self, jint node, jint outcome) {
  return Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    int index = session->FindFault(node, outcome);
    if (index < 0) ThrowEngineError("FindFault", index, NoFaultReason(session, node, outcome));
    return static_cast<jint>(index);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getFaultIndex__ILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                                 jstring outcome) {
  return WithOwnerOutcomeId(env, self, node, outcome, Java_tarsk_DiagNetwork_getFaultIndex__II);
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getFaultIndex__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                 jstring node, jint outcome) {
  return WithOwnerNodeId(env, self, node, Java_tarsk_DiagNetwork_getFaultIndex__II, outcome);
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getFaultIndex__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jstring outcome) {
  return WithOwnerNodeId(env, self, node, Java_tarsk_DiagNetwork_getFaultIndex__ILjava_lang_String_2, outcome);
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_restart(JNIEnv* env, jobject self) {
  Guard(env, [&] { AttachedSession(env, self)->Restart(); });
}

// Results built on fault beliefs that could not be computed would be stale
// numbers: a failed fault-belief update fails the call as a failed ranking
// does, with the messages they logged (the guard collects them).
// Impossible observations are named first: the update's own message names
// the node where the contradiction surfaced, often a fault.
JNIEXPORT jobject JNICALL Java_tarsk_DiagNetwork_update(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    int status = session->UpdateFaultBeliefsAndTests();
    RaiseIfFailed("UpdateTestStrengths", status, session->GetImpossibleObservationsText());
    return BuildResults(env, session);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_DiagNetwork_getUnperformedTestCount(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Session(env, self)->GetUnperformedObservations().GetSize()); });
}

JNIEXPORT jintArray JNICALL Java_tarsk_DiagNetwork_getUnperformedObservations(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return NewJavaIntArray(env, Session(env, self)->GetUnperformedObservations()); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_DiagNetwork_getUnperformedObservationIds(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    return NodeHandlesToJavaIds(env, session->GetNetwork(), session->GetUnperformedObservations());
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_DiagNetwork_mandatoriesInstantiated(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jboolean { return Session(env, self)->MandatoriesInstantiated(); });
}

namespace {

// An equation node has no outcomes: it is refused as the session refuses it
// (-51), before its outcome, index or identifier, is looked at.
void RefuseEquationNode(VRK_diagNetwork* session, int node) {
  const VRK_node* n = CheckNodeHandle(session->GetNetwork(), node);
  if (n->GetType() != VRK_nodeDef::kEquation) return;
  int status = session->InstantiateObservation(node, 0);
  if (status == -51 && n->GetDiagType() == VRK_node::kDiagObservation)
    ThrowEngineError("InstantiateObservation", status,
                     TakesNoEvidenceText(n) + ", set on the network: an equation node has no outcomes to observe "
                                              "(and an equation test observed so rates 0 in rankings)");
  RaiseIfFailed("InstantiateObservation", status);
}

}  // namespace

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_instantiateObservation__II(JNIEnv* env, jobject self, jint node,
                                                                         jint outcome) {
  Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    RefuseEquationNode(session, node);
    const VRK_node* n = CheckOutcomeIndex(session->GetNetwork(), node, outcome);
    int status = session->InstantiateObservation(node, static_cast<int>(outcome));
    // A node of another diagnosis type is refused with the message the
    // session logged (the call's log gives it).
    if (status == -51 && n->GetDiagType() == VRK_node::kDiagObservation)
      ThrowEngineError("InstantiateObservation", status, TakesNoEvidenceText(n));
    if (status == -4)
      ThrowEngineError("InstantiateObservation", status,
                       "The outcome of node '" + NodeIdText(n) + "' is implied by the evidence of other nodes already");
    // -26 (another outcome than the one other evidence implies) carries the
    // network's own reason, as setEvidence does.
    RaiseIfFailed("InstantiateObservation", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_instantiateObservation__ILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                           jint node, jstring outcome) {
  Guard(env, [&] {
    if (outcome != nullptr) RefuseEquationNode(Session(env, self), node);
    Java_tarsk_DiagNetwork_instantiateObservation__II(
        env, self, node, OutcomeIdToIndex(env, GetOwnerNetwork(env, self), node, outcome));
  });
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_instantiateObservation__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                           jstring node, jint outcome) {
  WithOwnerNodeId(env, self, node, Java_tarsk_DiagNetwork_instantiateObservation__II, outcome);
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_instantiateObservation__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jstring outcome) {
  WithOwnerNodeId(env, self, node, Java_tarsk_DiagNetwork_instantiateObservation__ILjava_lang_String_2, outcome);
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_releaseObservation__I(JNIEnv* env, jobject self, jint node) {
  Guard(env, [&] {
    VRK_diagNetwork* session = Session(env, self);
    const VRK_node* n = CheckNodeHandle(session->GetNetwork(), node);
    int status = session->ReleaseObservation(node);
    if (status == -2 || status == -51)
      ThrowEngineError("ReleaseObservation", status, NoEvidenceReason(n, status, "observed outcome to release"));
    RaiseIfFailed("ReleaseObservation", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_DiagNetwork_releaseObservation__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                      jstring node) {
  WithOwnerNodeId(env, self, node, Java_tarsk_DiagNetwork_releaseObservation__I);
}
