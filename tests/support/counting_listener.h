// An update listener that counts the updates the network reports.
#ifndef TARSK_TESTS_SUPPORT_COUNTING_LISTENER_H
#define TARSK_TESTS_SUPPORT_COUNTING_LISTENER_H

#include "network/network.h"

namespace tarsk_test {

class CountingListener : public VRK_updateListener {
 public:
  void BeliefsUpdated(VRK_network*, int status) override {
    calls++;
    last = status;
  }
  int calls = 0;
  int last = 1;  // status of the last update reported
};

}  // namespace tarsk_test

#endif
