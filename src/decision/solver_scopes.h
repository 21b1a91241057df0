// What the influence-diagram solvers share besides the candidate rules: the
// definition type of a handle, scopes that put a network's automatic
// updating and relevance options back on every way out of a solve, and one
// that keeps what a private copy logs to the solver.
#ifndef TARSK_DECISION_SOLVER_SCOPES_H
#define TARSK_DECISION_SOLVER_SCOPES_H

#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"

namespace vrk_decision {

// The node's definition type code, -1 for a handle that names no node.
inline int TypeOf(const VRK_network& network, int handle) {
  const VRK_node* node = network.GetNode(handle);
  return node != nullptr ? node->GetType() : -1;
}

// Clears the automatic-updating bit for the life of the scope and sets it
// again when it was set.
class AutoUpdateOff {
 public:
  explicit AutoUpdateOff(VRK_network& network)
      : network_(network), wasOn_((network.GetFlags() & VRK_network::kAutoUpdateOn) != 0) {
    network.SetFlags(network.GetFlags() & ~VRK_network::kAutoUpdateOn);
  }
  ~AutoUpdateOff() {
    if (wasOn_) network_.SetFlags(network_.GetFlags() | VRK_network::kAutoUpdateOn);
  }
  AutoUpdateOff(const AutoUpdateOff&) = delete;
  AutoUpdateOff& operator=(const AutoUpdateOff&) = delete;

 private:
  VRK_network& network_;
  bool wasOn_;
};

// Keeps the relevance options as they are now and puts them back when the
// scope ends (or earlier, through Restore).
class RelevanceOptionsKeeper {
 public:
  explicit RelevanceOptionsKeeper(VRK_network& network)
      : network_(network), saved_(network.GetRelevanceOptions()) {}
  ~RelevanceOptionsKeeper() { Restore(); }
  RelevanceOptionsKeeper(const RelevanceOptionsKeeper&) = delete;
  RelevanceOptionsKeeper& operator=(const RelevanceOptionsKeeper&) = delete;
  void Restore() { network_.SetRelevanceOptions(saved_); }

 private:
  VRK_network& network_;
  int saved_;
};

// Sends what a solver's private copy logs into a Logger of the solver's own
// for the life of the scope, and back where it went before on every way out,
// also when a run throws. Meanwhile nothing logged reaches the call's
// capture (log_capture.h): the copy's runs set outcomes the user never set
// and name the copy's own nodes, so their messages reach the caller only
// where the solver hands them over (logging them again, outside the scope).
class PrivateLog {
 public:
  PrivateLog(VRK_network& copy, VRK_logger& into) : home_(*copy.GetLogger()) {
    into.Flush();
    copy.GetLogger()->Redirect(&into);
  }
  PrivateLog(const PrivateLog&) = delete;
  PrivateLog& operator=(const PrivateLog&) = delete;

 private:
  VRK_redirectKeeper home_;
  VRK_logCapture::Forwarding unseen_;
};

// A PrivateLog into a Logger of the scope's own, whose messages go nowhere:
// for runs and edits whose complaints are none of the caller's.
class SilentLog {
 public:
  explicit SilentLog(VRK_network& network) : log_(network, sink_) {}
  SilentLog(const SilentLog&) = delete;
  SilentLog& operator=(const SilentLog&) = delete;

 private:
  VRK_logger sink_;
  PrivateLog log_;
};

// The edits a solver makes to the solved network for its own sake (the MAU
// node that sums several utilities, the arcs of the assumed order, and
// taking them back) are no news to the caller: the relevance passes they
// start may derive again what the evidence implies and, where the evidence
// contradicts itself, complain once per pass, in words that depend on the
// order of the nodes. Their messages go to a sink, and the passes they leave
// owed are walked before the scope ends.
class QuietEdits {
 public:
  explicit QuietEdits(VRK_network& network) : network_(network), log_(network) {}
  ~QuietEdits() { network_.SettleRelevance(); }
  QuietEdits(const QuietEdits&) = delete;
  QuietEdits& operator=(const QuietEdits&) = delete;

 private:
  VRK_network& network_;
  SilentLog log_;
};

// Logs every entry of the private Logger into the network's, where the
// call's capture sees it.
inline void HandOver(const VRK_logger& from, VRK_network& network) {
  for (int i = 0; i < from.GetNumberOfErrors(); i++)
    network.GetLogger()->Log(from.GetError(i), from.GetErrorMessage(i));
}

}  // namespace vrk_decision

#endif
