// A file speaker whose read runs a script on the network, for tests of what
// reading does around the speaker: the read state, and putting the network
// back when the read fails. Installed through a network's speaker factory,
// it takes the place of the speaker of every format.
#ifndef TARSK_TESTS_SUPPORT_SCRIPT_SPEAKER_H
#define TARSK_TESTS_SUPPORT_SCRIPT_SPEAKER_H

#include <functional>
#include <utility>

#include "formats/native/file_format.h"
#include "network/network.h"

namespace tarsk_test {

class ScriptSpeaker : public VRK_fileFormat {
 public:
  ScriptSpeaker(VRK_network* network, std::function<int(VRK_network&)> script, bool skipChecks)
      : VRK_fileFormat(network), script_(std::move(script)), skipChecks_(skipChecks) {}
  int ReadFile(const char*) override { return script_(*GetNetwork()); }
  int WriteFile(const char*) override { return 0; }
  // With skipChecks the read runs without the duplicate-identifier and the
  // cycle tests, as the native XML format's reader does.
  bool SkipIdentifierChecks() const override { return skipChecks_; }
  bool SkipCycleChecks() const override { return skipChecks_; }

 private:
  std::function<int(VRK_network&)> script_;
  bool skipChecks_;
};

class ScriptSpeakerFactory : public VRK_speakerFactory {
 public:
  VRK_fileFormat* MakeSpeaker(VRK_network* network, int) override {
    return new ScriptSpeaker(network, script, skipChecks);
  }
  std::function<int(VRK_network&)> script = [](VRK_network&) { return 0; };
  bool skipChecks = true;
};

}  // namespace tarsk_test

#endif
