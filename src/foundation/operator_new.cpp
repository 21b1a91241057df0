// The engine's replacement of the plain operator new (refused_request.h).
#include "foundation/refused_request.h"

#if VRK_REPLACES_OPERATOR_NEW
void* operator new(std::size_t bytes) { return VRK_allocateOrThrow(bytes); }
#endif
