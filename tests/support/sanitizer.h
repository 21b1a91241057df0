// TARSK_TEST_ASAN is 1 in a build under AddressSanitizer, whichever compiler
// made it (gcc defines __SANITIZE_ADDRESS__, clang answers __has_feature):
// tests that need an allocation to fail, or an address-space limit, skip
// there, since the sanitizer aborts or maps terabytes of shadow memory.
#ifndef TARSK_TESTS_SUPPORT_SANITIZER_H
#define TARSK_TESTS_SUPPORT_SANITIZER_H

#if defined(__SANITIZE_ADDRESS__)
#define TARSK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARSK_TEST_ASAN 1
#endif
#endif
#ifndef TARSK_TEST_ASAN
#define TARSK_TEST_ASAN 0
#endif

#endif
