/*
 * Checks how the network picks a file format from a name or a code, gets a speaker for it from the
 * caller's factory or from its own set, and runs that speaker's read or write. A factory installed
 * with SetSpeakerFactory hands out fake speakers that note in one shared log what they were given,
 * then run a script on the network in place of parsing a file. Tests set the script first, call
 * ReadFile or WriteFile, then compare the result code, the log and the network. The fixture fills
 * its network with state beforehand, so that a successful read must replace it and a failed one
 * must keep it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "formats/native/file_format.h"
#include "formats/native/vrk_speaker.h"
#include "formats/native/xvrk_speaker.h"
#include "formats/other/other_speakers.h"
#include "foundation/header.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/network_builder.h"

namespace file_dispatch_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::TableOf;

// What the fake speakers saw; shared by every speaker a factory makes.
struct SpeakerLog {
  // Holds the codes asked of the factory, declined ones included, in the order of the requests.
  std::vector<int> codesMade;
  std::vector<std::string> reads, writes;
  std::vector<void*> extensions;
  // Counted by the speaker's destructor, which shows that the network deletes the speaker it used
  // once a read or write is over.
  int deleted = 0;
  // State of the network when the read started.
  int nodesAtStart = -1, readFlags = -1, relevanceOptions = -1, loggerEntries = -1;
  // These pointers are kept only to be compared with the caller's own objects.
  VRK_network::Logger* logger = nullptr;
  VRK_updateListener* listener = nullptr;
  VRK_nodeHandleAllocator* allocator = nullptr;
  int samplesAtStart = -1, episProplen = -1;
};

// A speaker that rebuilds its network with a script and answers a chosen
// result.
class FakeSpeaker : public VRK_fileFormat {
 public:
  // The log is held by reference, so the factory that owns it must outlive the speaker. The
  // scripts are copied, so changing the factory's script later does not affect a speaker already
  // made.
  FakeSpeaker(VRK_network* network, SpeakerLog& log, bool skipChecks,
              std::function<int(VRK_network&)> readScript,
              std::function<int(VRK_network&)> writeScript)
      : VRK_fileFormat(network),
        log_(log),
        skipChecks_(skipChecks),
        readScript_(readScript),
        writeScript_(writeScript) {}
  ~FakeSpeaker() override { log_.deleted++; }

  // Takes its snapshot before the script runs, so the log shows the network as the speaker
  // received it. A later read overwrites the snapshot, while the file names add up.
  int ReadFile(const char* fileName) override {
    VRK_network& net = *GetNetwork();
    log_.reads.push_back(fileName);
    log_.nodesAtStart = net.GetNumberOfNodes();
    log_.readFlags = net.GetReadFlags();
    log_.relevanceOptions = net.GetRelevanceOptions();
    log_.logger = net.GetLogger();
    log_.loggerEntries = net.GetLogger()->GetNumberOfErrors();
    log_.listener = net.GetUpdateListener();
    log_.allocator = net.GetNodeHandleAllocator();
    log_.samplesAtStart = net.GetNumberOfSamples();
    log_.episProplen = net.GetEpisParams().proplen;
    return readScript_(net);
  }
  int WriteFile(const char* fileName) override {
    log_.writes.push_back(fileName);
    return writeScript_(*GetNetwork());
  }
  // One flag answers both questions; with both true the network reads with flags 7 instead of 1.
  bool SkipIdentifierChecks() const override { return skipChecks_; }
  bool SkipCycleChecks() const override { return skipChecks_; }
  void SetExtension(void* extension) override { log_.extensions.push_back(extension); }

 private:
  SpeakerLog& log_;
  bool skipChecks_;
  std::function<int(VRK_network&)> readScript_;
  std::function<int(VRK_network&)> writeScript_;
};

class FakeFactory : public VRK_speakerFactory {
 public:
  // Logs the code before deciding, so a declined request is recorded too. The speaker is made with
  // new, and whoever receives it must delete it.
  VRK_fileFormat* MakeSpeaker(VRK_network* network, int format) override {
    log.codesMade.push_back(format);
    if (format == declined) return nullptr;
    // Skipping the checks for the .xvrk format alone mirrors the engine's own speakers, of which
    // only code 8 skips them.
    return new FakeSpeaker(network, log, format == VRK_network::kFormatXvrk, script, writeScript);
  }
  SpeakerLog log;
  // The format codes run from 1 to 8, so the default of -1 declines none of them.
  int declined = -1;
  std::function<int(VRK_network&)> script = [](VRK_network&) { return 0; };
  std::function<int(VRK_network&)> writeScript = [](VRK_network&) { return 0; };
};

// The message of a name or code that chooses no format: what was at fault,
// then the extensions that choose one.
std::string UnknownFormat(const std::string& fault) {
  // Tests compare the whole text, so it must follow the network's wording exactly, including the
  // list of extensions.
  return "Unknown File Format: " + fault +
         "; the formats are chosen by the extensions .xvrk, .qvrk, .vrk, .dne, .net, .dsc, .erg, .bif and .dxp, in "
         "any case (.dxp for reading only)";
}

// Builds x -> y with a table, as a reader would.
int BuildSmallNetwork(VRK_network& net) {
  int x = net.AddNode(18, "x");
  int y = net.AddNode(18, "y");
  if (x < 0 || y < 0 || net.AddArc(x, y) != 0) return -127;
  net.Header().SetId("FromFile");
  // 2000 differs from both the fixture's 321 and the 10000 of a fresh network, so a test can tell
  // that the value came from the read.
  net.SetNumberOfSamples(2000);
  return 0;
}

// The rows show that the last dot counts (backup.model.vrk gives 4), that a dot in a directory
// name does not, and that an extension must match as a whole: neither .xvrkk nor .vr is taken for
// a near match.
TEST(FileDispatch, ExtensionsChooseTheFormatInAnyCase) {
  struct Row {
    const char* name;
    int code;
    const char* fault;  // for a name that chooses no format
  } rows[] = {
      {"model.xvrk", 8, ""},
      {"MODEL.XVRK", 8, ""},
      {"model.QvRk", 8, ""},
      {"backup.model.vrk", 4, ""},
      {"a.erg", 1, ""},
      {"a.DNE", 2, ""},
      {"a.dsc", 3, ""},
      {"a.Net", 5, ""},
      {"a.bif", 6, ""},
      {"a.dxp", 7, ""},
      {"dir.old/network", -2, "the file name 'dir.old/network' has no extension"},
      {"noextension", -2, "the file name 'noextension' has no extension"},
      {"", -2, "no file name was given"},
      {"a.", -2, "the extension '.' of 'a.' names no format"},
      {"a.xvrkk", -2, "the extension '.xvrkk' of 'a.xvrkk' names no format"},
      {"a.vr", -2, "the extension '.vr' of 'a.vr' names no format"},
  };
  VRK_network net;
  FakeFactory factory;
  net.SetSpeakerFactory(&factory);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // 0 leaves the choice to the name; the call writes back the code it chose, or -2 when the name
    // chooses none.
    int format = 0;
    // Emptied for each row, so that the last message checked below belongs to this name.
    net.GetLogger()->Flush();
    VRK_fileFormat* speaker = net.GetFileFormat(row.name, &format);
    EXPECT_EQ(format, row.code);
    EXPECT_EQ(speaker != nullptr, row.code > 0);
    if (speaker == nullptr) {
      EXPECT_EQ(net.GetLogger()->GetLastError(), -2);
      EXPECT_EQ(net.GetLogger()->GetLastErrorMessage(), UnknownFormat(row.fault));
    } else {
      EXPECT_EQ(factory.log.codesMade.back(), row.code);
      EXPECT_EQ(speaker->GetNetwork(), &net);
    }
    // The caller owns the speaker; for a row without one this deletes a null pointer, which does
    // nothing.
    delete speaker;
  }
  int format = 0;
  EXPECT_EQ(net.GetFileFormat(nullptr, &format), nullptr);
  EXPECT_EQ(format, -2);
}

// The name has no extension, so a speaker can come only from the code. Codes 9 and -1 are blamed
// themselves, but for -2 the message blames the name, so that code leaves the choice to the name.
TEST(FileDispatch, CallersCodeWinsOverTheName) {
  VRK_network net;
  struct Row {
    int code;
    bool made;
    const char* fault;
  } rows[] = {{4, true, ""},
              {8, true, ""},
              {1, true, ""},
              {9, false, "the format code 9 names no format"},
              {-1, false, "the format code -1 names no format"},
              {-2, false, "the file name 'noextension' has no extension"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    int format = row.code;
    net.GetLogger()->Flush();
    VRK_fileFormat* speaker = net.GetFileFormat("noextension", &format);
    EXPECT_EQ(speaker != nullptr, row.made);
    // The code comes back as it was given, even when refused: 9 stays 9 rather than turning into
    // -2.
    EXPECT_EQ(format, row.code);
    if (!row.made) {
      EXPECT_EQ(net.GetLogger()->GetLastErrorMessage(), UnknownFormat(row.fault));
    }
    delete speaker;
  }
}

// With no factory installed the network makes its own speakers; the dynamic casts tell which class
// each code yields.
TEST(FileDispatch, EngineSpeakersByCode) {
  VRK_network net;
  for (int code = 1; code <= 8; code++) {
    int format = code;
    VRK_fileFormat* speaker = net.GetFileFormat("file", &format);
    ASSERT_NE(speaker, nullptr);
    bool right = false;
    switch (code) {
      case 1: right = dynamic_cast<VRK_ergoSpeaker*>(speaker) != nullptr; break;
      case 2: right = dynamic_cast<VRK_neticaSpeaker*>(speaker) != nullptr; break;
      case 3: right = dynamic_cast<VRK_microsoftSpeaker*>(speaker) != nullptr; break;
      case 4: right = dynamic_cast<VRK_vrkSpeaker*>(speaker) != nullptr; break;
      case 5: right = dynamic_cast<VRK_huginSpeaker*>(speaker) != nullptr; break;
      case 6: right = dynamic_cast<VRK_xmlbifSpeaker*>(speaker) != nullptr; break;
      case 7: right = dynamic_cast<VRK_kiSpeaker*>(speaker) != nullptr; break;
      case 8: right = dynamic_cast<VRK_xvrkSpeaker*>(speaker) != nullptr; break;
    }
    EXPECT_TRUE(right) << code;
    EXPECT_EQ(speaker->SkipCycleChecks(), code == 8) << code;
    EXPECT_EQ(speaker->SkipIdentifierChecks(), code == 8) << code;
    delete speaker;
  }
  // A factory that declines a code leaves it to the engine's speaker.
  FakeFactory factory;
  // The extension .vrk gives code 4, for which the factory now returns null, so the network must
  // fall back on its own speaker.
  factory.declined = 4;
  net.SetSpeakerFactory(&factory);
  int format = 0;
  VRK_fileFormat* speaker = net.GetFileFormat("a.vrk", &format);
  EXPECT_NE(dynamic_cast<VRK_vrkSpeaker*>(speaker), nullptr);
  delete speaker;
}

// A network the caller cares about: nodes with a deleted slot, evidence,
// settings, a case, a submodel, hooks and messages in the Logger.
class FileRead : public ::testing::Test {
 protected:
  class Listener : public VRK_updateListener {
   public:
    void BeliefsUpdated(VRK_network*, int) override {}
  };
  class Allocator : public VRK_nodeHandleAllocator {
   public:
    // Returns the lowest handle not in use, so the slot of a deleted node is filled first: with 0
    // and 2 taken, the next node gets 1.
    int AllocateHandle(VRK_network* network, int, const char*) override {
      for (int h = 0;; h++)
        if (!network->IsValidHandle(h)) return h;
    }
  };

  void SetUp() override {
    a = AddCpt(net, "a", 2, {}, {0.25, 0.75});
    // Takes handle 1 between a (0) and b (2). Deleting it below leaves two nodes in three slots, a
    // gap that a failed read must preserve.
    int gone = AddCpt(net, "gone", 2);
    b = AddCpt(net, "b", 3, {a}, {0.1, 0.2, 0.7, 0.6, 0.3, 0.1});
    ASSERT_EQ(net.DeleteNode(gone), 0);
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(2), 0);
    ASSERT_EQ(net.SetTarget(a, true), 0);
    // This and the settings below differ from those of a fresh network, so a test can tell kept
    // values from reset ones.
    net.SetNumberOfSamples(321);
    net.SetRelevanceOptions(7);
    VRK_episParams epis;
    epis.proplen = 11;
    net.SetEpisParams(epis);
    net.Header().SetId("Mine");
    net.GetCaseLibrary()->AddCase("kept")->SetEvidence(a, 1);
    net.GetSubmodelSet()->CreateSubmodel(0x8000, "Group");
    // The one entry in the Logger before any read; tests count later messages from it.
    net.GetLogger()->Error(-4, "earlier message");
    net.SetUpdateListener(&listener);
    net.SetNodeHandleAllocator(&allocator);
    net.SetSpeakerFactory(&factory);
  }

  // Compares the network with what SetUp built. Only the first Logger entry is checked, since a
  // failed call may add messages of its own.
  void ExpectUntouched() {
    EXPECT_EQ(net.GetNumberOfNodes(), 2);
    EXPECT_EQ(net.GetSlotCount(), 3);
    EXPECT_EQ(net.GetNode(1), nullptr);
    EXPECT_STREQ(net.GetNode(b)->GetId(), "b");
    EXPECT_EQ(TableOf(net, b), (std::vector<double>{0.1, 0.2, 0.7, 0.6, 0.3, 0.1}));
    EXPECT_EQ(net.GetNode(b)->GetValue()->GetEvidence(), 2);
    EXPECT_EQ(net.IsTarget(a), 1);
    EXPECT_EQ(net.GetNumberOfSamples(), 321);
    EXPECT_EQ(net.GetRelevanceOptions(), 7);
    // Flags of 0 show that the network has left the read state.
    EXPECT_EQ(net.GetReadFlags(), 0);
    EXPECT_STREQ(net.Header().GetId(), "Mine");
    EXPECT_EQ(net.GetCaseLibrary()->GetNumberOfCases(), 1);
    EXPECT_EQ(net.GetSubmodelSet()->FindSubmodel("Group"), 0x8001);
    EXPECT_EQ(net.GetUpdateListener(), &listener);
    EXPECT_EQ(net.GetNodeHandleAllocator(), &allocator);
    EXPECT_EQ(net.GetSpeakerFactory(), &factory);
    EXPECT_EQ(net.GetScopeNesting(), 0);
    EXPECT_STREQ(net.GetLogger()->GetErrorMessage(0), "earlier message");
  }

  VRK_network net;
  int a = 0, b = 0;
  Listener listener;
  Allocator allocator;
  FakeFactory factory;
};

TEST_F(FileRead, SuccessfulReadRebuildsAnEmptiedNetwork) {
  factory.script = BuildSmallNetwork;
  VRK_network::Logger* logger = net.GetLogger();
  ASSERT_EQ(net.ReadFile("model.vrk", 0, nullptr), 0);
  const SpeakerLog& log = factory.log;
  EXPECT_EQ(log.reads, std::vector<std::string>{"model.vrk"});
  EXPECT_EQ(log.deleted, 1);
  EXPECT_TRUE(log.extensions.empty());
  // What the speaker found: an empty network in the read state with the
  // caller's Logger and hooks and a fresh network's settings, the sampler
  // tuning among them: a file that gives none must not write the replaced
  // network's back out.
  const int freshProplen = VRK_network().GetEpisParams().proplen;
  // If a fresh network also had 11, the comparisons with freshProplen could not show that the
  // caller's tuning was dropped.
  ASSERT_NE(freshProplen, 11);
  EXPECT_EQ(log.nodesAtStart, 0);
  EXPECT_EQ(log.readFlags, 1);
  EXPECT_EQ(log.relevanceOptions, 0);
  EXPECT_EQ(log.logger, logger);
  EXPECT_EQ(log.loggerEntries, 1);
  EXPECT_EQ(log.listener, &listener);
  EXPECT_EQ(log.allocator, &allocator);
  EXPECT_EQ(log.samplesAtStart, 10000);
  EXPECT_EQ(log.episProplen, freshProplen);
  // After the read.
  EXPECT_EQ(net.GetNumberOfNodes(), 2);
  EXPECT_EQ(net.FindNode("a"), -2);
  EXPECT_EQ(net.GetNode(net.FindNode("y"))->Parents().GetSize(), 1);
  EXPECT_STREQ(net.Header().GetId(), "FromFile");
  EXPECT_EQ(net.GetNumberOfSamples(), 2000);
  EXPECT_EQ(net.GetReadFlags(), 0);
  // The options are 0 while the speaker runs and 463 after a successful read; the caller's 7 is
  // not brought back.
  EXPECT_EQ(net.GetRelevanceOptions(), 463);
  EXPECT_EQ(net.GetCaseLibrary()->GetNumberOfCases(), 0);
  EXPECT_EQ(net.GetSubmodelSet()->GetSubmodelCount(), 1);
  EXPECT_EQ(net.GetLogger(), logger);
  EXPECT_STREQ(net.GetLogger()->GetErrorMessage(0), "earlier message");
  EXPECT_EQ(net.GetEpisParams().proplen, freshProplen);
  EXPECT_EQ(net.GetUpdateListener(), &listener);
}

// The same script adds the identifier x twice and closes the cycle x, y, z, x. A speaker that
// skips the checks gets both accepted, one that does not gets -2 and -11.
TEST_F(FileRead, ReadStateFollowsTheSpeakersChecks) {
  struct Outcome {
    int flags = -1, duplicate = 0, cycle = 0;
  } seen;
  factory.script = [&seen](VRK_network& n) {
    seen.flags = n.GetReadFlags();
    int x = n.AddNode(18, "x");
    seen.duplicate = n.AddNode(18, "x");
    int y = n.AddNode(18, "y");
    int z = n.AddNode(18, "z");
    n.AddArc(x, y);
    n.AddArc(y, z);
    seen.cycle = n.AddArc(z, x);
    // Returns 0 whatever the calls above gave, so both reads succeed and the refusals show only in
    // the recorded outcome.
    return 0;
  };
  ASSERT_EQ(net.ReadFile("model.xvrk"), 0);
  EXPECT_EQ(seen.flags, 7);
  EXPECT_GE(seen.duplicate, 0);
  EXPECT_EQ(seen.cycle, 0);
  EXPECT_EQ(net.GetReadFlags(), 0);

  ASSERT_EQ(net.ReadFile("model.dne"), 0);
  EXPECT_EQ(seen.flags, 1);
  EXPECT_EQ(seen.duplicate, -2);
  EXPECT_EQ(seen.cycle, -11);
}

TEST_F(FileRead, UnknownFormatFailsBeforeAnythingChanges) {
  EXPECT_EQ(net.ReadFile("dir.old/network"), -2);
  EXPECT_EQ(net.ReadFile("noextension"), -2);
  // The extension is good, but the caller's code 9 wins over it and is refused.
  EXPECT_EQ(net.ReadFile("model.vrk", 9), -2);
  // A valid code does not make up for a missing name, though it does for a name without an
  // extension, as the last read shows.
  EXPECT_EQ(net.ReadFile(nullptr, 4), -2);
  EXPECT_TRUE(factory.log.reads.empty());
  EXPECT_EQ(net.GetLogger()->GetLastErrorMessage(), UnknownFormat("no file name was given"));
  ExpectUntouched();
  // The same name with a code is read.
  factory.script = BuildSmallNetwork;
  EXPECT_EQ(net.ReadFile("noextension", 4), 0);
  EXPECT_EQ(factory.log.reads, std::vector<std::string>{"noextension"});
}

TEST_F(FileRead, FailedReadLeavesTheNetworkAsItWas) {
  factory.script = [](VRK_network& n) {
    // Part of the file was read before the error.
    n.AddNode(18, "half");
    n.Header().SetId("Half");
    // The speaker logs its own message and answers its code, which ReadFile passes on.
    return n.GetLogger()->Error(-127, "Syntax error in line 3");
  };
  VRK_network::Logger* logger = net.GetLogger();
  EXPECT_EQ(net.ReadFile("broken.net"), -127);
  EXPECT_EQ(factory.log.deleted, 1);
  EXPECT_EQ(net.FindNode("half"), -2);
  ExpectUntouched();
  // The Logger is the caller's and holds the messages of the failure.
  EXPECT_EQ(net.GetLogger(), logger);
  // The earlier message and the speaker's: the failed read adds none itself.
  ASSERT_EQ(net.GetLogger()->GetNumberOfErrors(), 2);
  EXPECT_STREQ(net.GetLogger()->GetErrorMessage(1), "Syntax error in line 3");
  // Nodes read later still get fresh handles and checks.
  EXPECT_EQ(net.AddNode(18, "a"), -2);
  // Handle 1 is the slot of the deleted node, so the caller's allocator works on the restored
  // network.
  EXPECT_EQ(net.AddNode(18, "c"), 1);
}

// Running out of memory and std::overflow_error become -42, while another exception, even a thrown
// int, becomes -1. Each code is logged as well as returned, and the loop repeats on one network,
// so each failure must restore it fully.
TEST_F(FileRead, ExceptionsInsideTheSpeakerBecomeCodes) {
  struct Row {
    std::function<int(VRK_network&)> script;
    int code;
  } rows[] = {
      {[](VRK_network& n) -> int {
         // Adds a node before throwing, so there is a partial read to undo.
         n.AddNode(18, "z");
         throw std::bad_alloc();
       },
       -42},
      {[](VRK_network&) -> int { throw std::overflow_error("VRK_smulThrowOnOverflow"); }, -42},
      {[](VRK_network&) -> int { throw std::runtime_error("bad thing"); }, -1},
      {[](VRK_network&) -> int { throw 5; }, -1},
  };
  for (const Row& row : rows) {
    factory.script = row.script;
    EXPECT_EQ(net.ReadFile("model.erg"), row.code);
    EXPECT_EQ(net.GetLogger()->GetLastError(), row.code);
    ExpectUntouched();
  }
  factory.writeScript = [](VRK_network&) -> int { throw std::bad_alloc(); };
  EXPECT_EQ(net.WriteFile("model.erg"), -42);
}

TEST_F(FileRead, ExtensionReachesTheSpeakerOnlyWhenGiven) {
  int layout = 0;
  factory.script = BuildSmallNetwork;
  ASSERT_EQ(net.ReadFile("a.xvrk", 0, &layout), 0);
  ASSERT_EQ(net.WriteFile("b.xvrk", 0, nullptr), 0);
  ASSERT_EQ(net.WriteFile("c.xvrk", 8, &layout), 0);
  // Three calls but two entries: the write given a null extension does not call SetExtension.
  EXPECT_EQ(factory.log.extensions, std::vector<void*>({&layout, &layout}));
}

// The speaker's -101 comes back unchanged, and the flags it sees are 0, as writing does not enter
// the read state.
TEST_F(FileRead, WritingDoesNotChangeTheNetwork) {
  int seenFlags = -1;
  factory.writeScript = [&seenFlags](VRK_network& n) {
    seenFlags = n.GetReadFlags();
    return -101;
  };
  EXPECT_EQ(net.WriteFile("out.vrk"), -101);
  EXPECT_EQ(factory.log.writes, std::vector<std::string>{"out.vrk"});
  EXPECT_EQ(factory.log.deleted, 1);
  EXPECT_EQ(seenFlags, 0);
  EXPECT_EQ(net.WriteFile("out.txt"), -2);
  EXPECT_EQ(net.WriteFile(nullptr), -2);
  ExpectUntouched();
}

TEST_F(FileRead, TextReadsAndWritesUseTheNativeXmlSpeaker) {
  // A text that cannot be read leaves the network alone as well.
  EXPECT_LT(net.ReadString("<<< not a network"), 0);
  // The factory is still installed, yet no fake speaker was asked to read a file for the text.
  EXPECT_TRUE(factory.log.reads.empty());
  ExpectUntouched();
  // A null text has its own code, -103, where a null file name gives -2.
  EXPECT_EQ(net.ReadString(nullptr), -103);
  ExpectUntouched();
  // Filled beforehand to show that WriteString replaces the contents of the string instead of
  // appending to them.
  std::string out = "old text";
  net.WriteString(out);
  EXPECT_EQ(out.find("old text"), std::string::npos);
}

}  // namespace

}  // namespace file_dispatch_test
