/*
 * Builds the zero-potential message only when there is a logger and counts the event separately,
 * so a null logger never keeps the caller's counter from being raised.
 */
#include "inference/jointree_adapter.h"

#include <string>

#include "foundation/logger.h"

void VRK_jointreeAdapter::ReportZeroPotential(int node) {
  if (VRK_logger* logger = GetLogger()) {
    std::string text;
    const char* id = GetIdentifier(node);
    if (id != nullptr && id[0] != '\0') {
      text = "All potential entries are zeros for node ";
      text += id;
    } else {
      text = "All potential entries are zeros for node with handle ";
      text += std::to_string(GetHandle(node));
    }
    logger->Error(-43, text.c_str());
  }
  if (zeroPotentialCount_ != nullptr) ++*zeroPotentialCount_;
}
