// What the library's operator new throws when the system refuses memory: a
// std::bad_alloc that keeps the size of the request, so that the operation
// that catches it can say how much it needed as well as what was left
// (memory_budget.h). The engine replaces the plain operator new and new[]
// of the programs it is linked into with one that throws it
// (operator_new.cpp, operator_new_array.cpp: each alone in its file, so that
// a program with its own replacement of one of them takes the other from
// the engine without two definitions). A replacement serves the whole
// program: the standard library's own compiled code allocates through it
// too (the growth of a std::string, of a vector), both where the runtime is
// a shared library (whose calls bind to the program's definition) and in
// the JNI library, which links the runtime in. What still throws a plain
// std::bad_alloc, of unknown size, is only what never calls operator new:
// an over-aligned or nothrow allocation, a runtime's own bookkeeping, and
// every allocation under the address sanitizer, which keeps its own.
#ifndef TARSK_FOUNDATION_REFUSED_REQUEST_H
#define TARSK_FOUNDATION_REFUSED_REQUEST_H

#include <cstddef>
#include <new>

class VRK_refusedRequest : public std::bad_alloc {
 public:
  explicit VRK_refusedRequest(std::size_t bytes) noexcept : bytes_(bytes) {}
  const char* what() const noexcept override { return "a request for memory was refused"; }
  std::size_t Bytes() const noexcept { return bytes_; }

 private:
  std::size_t bytes_;
};

// The address sanitizer keeps its own operator new, which checks every
// allocation: under it the engine replaces nothing.
#if defined(__SANITIZE_ADDRESS__)
#define VRK_REPLACES_OPERATOR_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRK_REPLACES_OPERATOR_NEW 0
#endif
#endif
#ifndef VRK_REPLACES_OPERATOR_NEW
#define VRK_REPLACES_OPERATOR_NEW 1
#endif

// What operator new and new[] do: malloc, and while it fails the new-handler
// when one is set; then VRK_refusedRequest with the size asked for.
void* VRK_allocateOrThrow(std::size_t bytes);

#endif
