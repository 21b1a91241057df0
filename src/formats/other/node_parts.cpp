/*
 * Walks the nodes in network order and reports a node whose second piece was never noted, through
 * both the speaker and the log.
 */
#include "formats/other/node_parts.h"

#include "formats/native/file_format.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"

void VRK_nodeParts::NoteMissing(VRK_fileFormat& speaker, const char* what) const {
  VRK_network* network = speaker.GetNetwork();
  for (int h = network->GetFirstNode(); h >= 0 && !speaker.IsDamaged(); h = network->GetNextNode(h)) {
    if (seconds_.count(h) != 0) continue;
    auto line = lines_.find(h);
    const int at = line != lines_.end() ? line->second : 0;
    const char* id = network->GetNode(h)->GetId();
    speaker.NoteDamageAt(at, id, -127);
    network->GetLogger()->ErrorF(-127, "(line %d) : ERROR: Node (\"%s\") has no %s", at, id, what);
  }
}
