// VRK_exactAnswerMemo: what the last exact belief update of a network
// answered, so that asking again with nothing changed answers at once
// instead of repeating the whole propagation.
//
// The memo holds every input an exact update reads, and the values it left:
// the algorithm code, the model stamp (structure, definitions, outcomes,
// settings and overrides; see VRK_network::GetModelStamp), the relevance
// switch and options, the user properties (the clique-weight limits among
// them), the targets, every node's evidence of every kind (findings,
// implied outcomes, continuous numbers, likelihoods, interventions), and
// every wanted node's value (validity and entries). An update answers from the
// memo only when all of these are as they were and every wanted value is
// valid; any other update, and any failed one, forgets it.
//
// The memo is right only while that list names every input an exact update
// reads. In its checking mode (the environment variable
// TARSK_CHECK_EXACT_MEMO set to 1 when the process starts, or a
// CheckingScope, as the random tests run it) an update the memo would answer
// propagates all the same, and its inputs and values are compared with those
// the memo held: every difference is counted and written to the standard
// error stream.
#ifndef TARSK_NETWORK_EXACT_ANSWER_MEMO_H
#define TARSK_NETWORK_EXACT_ANSWER_MEMO_H

#include <cstdint>
#include <vector>

class VRK_network;

class VRK_exactAnswerMemo {
 public:
  // Whether the last update recorded under `code` answers the network as it
  // stands.
  bool Answers(VRK_network& network, int code);
  void Remember(VRK_network& network, int code);
  void Forget() { inputs_.clear(); }

  // What the memo holds, for a check against the propagation it saves.
  const std::vector<uint64_t>& Recorded() const { return inputs_; }
  // After an update propagated although the memo answered it (checking
  // mode): whether it left the inputs and values `recorded` holds, counted
  // and reported when not.
  void Check(VRK_network& network, int code, int status, const std::vector<uint64_t>& recorded);

  // Whether checking mode is on (see above).
  static bool Checking();
  // The number of answers of the memo that a propagation contradicted in
  // this process.
  static long long Contradictions();
  // Checking mode on while the scope lives (scopes nest).
  class CheckingScope {
   public:
    CheckingScope();
    ~CheckingScope();
    CheckingScope(const CheckingScope&) = delete;
    CheckingScope& operator=(const CheckingScope&) = delete;
  };

 private:
  static void Describe(VRK_network& network, int code, std::vector<uint64_t>& out);

  std::vector<uint64_t> inputs_;
  std::vector<uint64_t> scratch_;
};

#endif
