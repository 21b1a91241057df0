// VRK_sliceCheck: the unrolled network on which the findings of a dynamic
// network are tested (VRK_dbnImpl::CheckSliceFinding), kept from one
// finding to the next. While the model is unchanged and the owner's
// evidence is what the copy holds, a new finding is tested on the copy
// alone: findings set one after another cost what their propagation
// reaches, not an unrolling each.
#ifndef TARSK_DYNAMIC_SLICE_CHECK_H
#define TARSK_DYNAMIC_SLICE_CHECK_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

class VRK_network;
class VRK_nodeVal;

class VRK_sliceCheck {
 public:
  // `version`: the version of the owner's evidence of later slices the
  // copy holds (VRK_dbnImpl counts each change).
  VRK_sliceCheck(std::unique_ptr<VRK_network> unrolled, std::vector<int> map, const VRK_network& owner,
                 unsigned long long version, int slices);
  ~VRK_sliceCheck();

  // Whether the copy holds the owner's evidence for the owner's model, the
  // evidence of (handle, slice) aside: the finding being tested.
  bool Fits(const VRK_network& owner, unsigned long long version, int handle, int slice, int slices) const;
  // Whether the copy stands for an unrolling of the owner as it is now, so
  // that an update may run on it: it Fits with no finding under test, and
  // what an update reads beside the model and the evidence (targets, user
  // properties, switches, algorithm codes) is as the copy took it.
  bool Serves(const VRK_network& owner, unsigned long long version, int slices) const;
  // A finding of the slice was taken by the copy and is the owner's now
  // (slice 0), or will be once the owner's evidence of later slices
  // reaches `version`.
  void Accepted(const VRK_network& owner, int slice, unsigned long long version);

  VRK_network& Unrolled() { return *unrolled_; }
  const std::vector<int>& Map() const { return map_; }

 private:
  // The evidence of a value of slice 0, every kind.
  struct Own {
    int flags = 0;
    int outcome = -1;
    bool numbered = false;
    double number = 0.0;
    std::vector<double> likelihoods;
    bool operator==(const Own& o) const {
      return flags == o.flags && outcome == o.outcome && numbered == o.numbered && number == o.number &&
             likelihoods == o.likelihoods;
    }
  };
  // What an update of the copy reads of the owner besides its model stamp
  // and its evidence.
  struct Settings {
    int flags = 0;
    int relevanceOptions = 0;
    int bnAlgorithm = 0;
    int idAlgorithm = 0;
    std::vector<int> targets;
    std::vector<std::string> properties;  // identifier, value, ...
    bool operator==(const Settings& o) const {
      return flags == o.flags && relevanceOptions == o.relevanceOptions && bnAlgorithm == o.bnAlgorithm &&
             idAlgorithm == o.idAlgorithm && targets == o.targets && properties == o.properties;
    }
  };
  static Settings SettingsOf(const VRK_network& owner);
  static Own OwnOf(const VRK_nodeVal& value);
  void TakeOwn(const VRK_network& owner);

  std::unique_ptr<VRK_network> unrolled_;
  std::vector<int> map_;
  unsigned long long stamp_;
  int slices_;
  std::vector<std::pair<int, Own>> own_;
  unsigned long long version_;
  Settings settings_;
};

#endif
