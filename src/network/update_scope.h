// Scope objects that bracket changes of a network.
//
// VRK_updateScope: every mutator of definitions, values, evidence and the
// graph opens one. Scopes nest through the network's nesting count; when the
// outermost scope that joined ends with notify set, the network runs its
// belief update (only while automatic updating is on, and never from inside a
// running update). The update's status is not passed on: it shows in the
// Logger and through the update listener.
//
// VRK_relevanceSuspender: switches relevance reasoning off for a bracket of
// bulk changes and back on at its end when it was on. The bracket deals with
// what its changes make stale itself: the network's record of changes that
// relevance reasoning did not see is as before at its end.
//
// VRK_evidenceChange: brackets one change of a value's evidence whose
// relevance reasoning the network does itself (the event is the relevance
// option that governs it, 0 for virtual evidence). When the network cannot
// add the change to the reasoning it owes, it finishes that reasoning
// first.
#ifndef TARSK_NETWORK_UPDATE_SCOPE_H
#define TARSK_NETWORK_UPDATE_SCOPE_H

class VRK_network;

class VRK_updateScope {
 public:
  VRK_updateScope(VRK_network* network, bool notify);
  ~VRK_updateScope();
  VRK_updateScope(const VRK_updateScope&) = delete;
  VRK_updateScope& operator=(const VRK_updateScope&) = delete;

  void SetNotify(bool notify) { notify_ = notify; }
  bool Joined() const { return savedNesting_ >= 0; }

 private:
  VRK_network* network_;
  int savedNesting_;
  bool notify_;
};

class VRK_relevanceSuspender {
 public:
  explicit VRK_relevanceSuspender(VRK_network* network);
  ~VRK_relevanceSuspender();
  VRK_relevanceSuspender(const VRK_relevanceSuspender&) = delete;
  VRK_relevanceSuspender& operator=(const VRK_relevanceSuspender&) = delete;

 private:
  VRK_network* network_;
  bool wasOn_;
  bool missed_;
};

class VRK_evidenceChange {
 public:
  VRK_evidenceChange(VRK_network* network, int event, int handle);
  ~VRK_evidenceChange();
  VRK_evidenceChange(const VRK_evidenceChange&) = delete;
  VRK_evidenceChange& operator=(const VRK_evidenceChange&) = delete;

 private:
  VRK_network* network_;
};

#endif
