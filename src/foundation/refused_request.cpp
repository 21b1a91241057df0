/*
 * Retries malloc until it yields memory or an exception ends the loop.
 */
#include "foundation/refused_request.h"

#include <cstdlib>

void* VRK_allocateOrThrow(std::size_t bytes) {
  // malloc(0) may return null, which would pass for a refusal.
  if (bytes == 0) bytes = 1;
  for (;;) {
    if (void* p = std::malloc(bytes)) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw VRK_refusedRequest(bytes);
    handler();
  }
}
