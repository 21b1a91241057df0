// Marks memory this program keeps for reuse as unusable under
// AddressSanitizer, so that a read or write of a block after it was given
// back (or past what was asked for) is caught as it would be in a heap
// block. Nothing in other builds.
#ifndef TARSK_FOUNDATION_ASAN_POISON_H
#define TARSK_FOUNDATION_ASAN_POISON_H

#if defined(__SANITIZE_ADDRESS__)
#define TARSK_POISONS_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARSK_POISONS_BLOCKS 1
#endif
#endif

#ifdef TARSK_POISONS_BLOCKS
#include <sanitizer/asan_interface.h>
#define TARSK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TARSK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TARSK_POISON(p, n) ((void)(p), (void)(n))
#define TARSK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#endif
