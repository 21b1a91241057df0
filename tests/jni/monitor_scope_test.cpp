#include "jni/glue/monitor_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_jni_env.h"
#include "jni/glue/guard.h"

namespace monitor_scope_test {

namespace {

constexpr LockRank kSession = LockRank::kSession;
constexpr LockRank kInput = LockRank::kInput;
constexpr LockRank kData = LockRank::kDataSet;
constexpr LockRank kNet = LockRank::kNetwork;

// Whatever order the call names its objects in, the monitors are entered by
// rising rank (s session, e EM, d data set, n network) and left in reverse
// when the call's scope ends.
TEST(MonitorScope, EntersByRankAndLeavesInReverse) {
  FakeJniEnv fake;
  jobject s = fake.MakeObject('s'), e = fake.MakeObject('e'), d = fake.MakeObject('d'), n = fake.MakeObject('n');
  {
    MonitorScope scope(fake.env());
    HoldMonitors(fake.env(), {{n, kNet}, {d, kData}, {nullptr, kInput}, {s, kSession}, {e, kInput}, {d, kData}});
    EXPECT_EQ(fake.monitorLog, "+s+e+d+n");
    EXPECT_EQ(fake.monitorsHeld, 4);
  }
  EXPECT_EQ(fake.monitorLog, "+s+e+d+n-n-d-e-s");
  EXPECT_EQ(fake.monitorsHeld, 0);
}

// A nested call (an identifier overload calling its twin) enters nothing it
// holds already, and leaves only what it entered itself.
TEST(MonitorScope, NestedCallsEnterOnlyWhatTheyDoNotHold) {
  FakeJniEnv fake;
  jobject c = fake.MakeObject('c'), n = fake.MakeObject('n');
  MonitorScope outer(fake.env());
  HoldMonitors(fake.env(), {{c, kInput}, {n, kNet}});
  {
    MonitorScope inner(fake.env());
    HoldMonitors(fake.env(), {{n, kNet}, {c, kInput}});
  }
  EXPECT_EQ(fake.monitorLog, "+c+n");
  EXPECT_EQ(fake.monitorsHeld, 2);
}

// Entering a lower rank while a higher one is held could deadlock against a
// call that takes them in the right order: refused, and nothing more entered.
TEST(MonitorScope, ABrokenOrderIsRefused) {
  FakeJniEnv fake;
  jobject d = fake.MakeObject('d'), n = fake.MakeObject('n'), e = fake.MakeObject('e');
  {
    MonitorScope scope(fake.env());
    HoldMonitors(fake.env(), {{n, kNet}});
    try {
      HoldMonitors(fake.env(), {{d, kData}, {e, kInput}});
      FAIL();
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "Lock order broken: an input object after a network object");
    }
    EXPECT_EQ(fake.monitorLog, "+n");
  }
  EXPECT_EQ(fake.monitorsHeld, 0);
}

// Guard leaves the monitors whether the body returns or throws.
TEST(MonitorScope, GuardLeavesTheMonitorsOnEveryWayOut) {
  FakeJniEnv fake;
  jobject d = fake.MakeObject('d'), n = fake.MakeObject('n');
  EXPECT_EQ(Guard(fake.env(), [&] {
              HoldMonitors(fake.env(), {{d, kData}, {n, kNet}});
              return 7;
            }),
            7);
  Guard(fake.env(), [&] {
    HoldMonitors(fake.env(), {{n, kNet}});
    throw std::runtime_error("refused");
  });
  EXPECT_TRUE(fake.pending);
  EXPECT_EQ(fake.monitorLog, "+d+n-n-d+n-n");
  EXPECT_EQ(fake.monitorsHeld, 0);
}

}  // namespace

}  // namespace monitor_scope_test
