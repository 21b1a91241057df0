// The answer of an engine service whose subsystem is not part of the build
// yet: -1 with a message in the network's Logger naming the service.
#ifndef TARSK_NETWORK_UNAVAILABLE_SERVICE_H
#define TARSK_NETWORK_UNAVAILABLE_SERVICE_H

class VRK_network;

int VRK_unavailableService(VRK_network* network, const char* service);

#endif
