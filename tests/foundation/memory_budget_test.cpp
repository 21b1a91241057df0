// Every refusal for want of memory says what was needed and what was left:
// the texts of a refused block, of a request the system refused (the
// engine's operator new keeps its size), and of one refused inside the
// standard library, whose size is not known; and a size written without
// the heap for a refusal made when memory has run out.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

#include "foundation/memory_budget.h"
#include "foundation/refused_request.h"
#include "support/child_process.h"
#include "support/sanitizer.h"

namespace memory_budget_test {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TEST(MemoryBudget, SizesAreWrittenWithoutTheHeapInDecimalUnits) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  const Case cases[] = {{0, "0 bytes"},           {999, "999 bytes"},       {1000, "1.0 kB"},
                        {67108864, "67.1 MB"},    {4294967296, "4.3 GB"},   {999999, "1000.0 kB"}};
  for (const Case& c : cases) {
    char text[32];
    ASSERT_TRUE(VRK_byteTextInto(c.bytes, text, sizeof text));
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(VRK_byteText(c.bytes), c.text);
  }
  char text[8] = "kept";
  EXPECT_FALSE(VRK_byteTextInto(-1, text, sizeof text));
  EXPECT_STREQ(text, "kept");
}

// What is needed and what is left, set side by side, never read the same
// when they differ: more digits in the same unit until they do.
TEST(MemoryBudget, TwoSizesSideBySideAreToldApart) {
  struct Case {
    int64_t a, b;
    const char* textA;
    const char* textB;
  };
  const Case cases[] = {
      {1100000000, 1090000000, "1.10 GB", "1.09 GB"},   // "1.1 GB" twice before
      {1100000000, 1100000001, "1.100000000 GB", "1.100000001 GB"},
      {1149000000, 1051000000, "1.15 GB", "1.05 GB"},
      {67108864, 67100000, "67.11 MB", "67.10 MB"},
      {1000, 1001, "1.000 kB", "1.001 kB"},
      {999, 998, "999 bytes", "998 bytes"},
      {4294967296, 1000000, "4.3 GB", "1.0 MB"},        // apart already
      {1100000000, 1100000000, "1.1 GB", "1.1 GB"},     // the same count reads the same
  };
  for (const Case& c : cases) {
    char a[64], b[64];
    ASSERT_TRUE(VRK_byteTextsApartInto(c.a, c.b, a, b, sizeof a));
    EXPECT_STREQ(a, c.textA) << c.a << " " << c.b;
    EXPECT_STREQ(b, c.textB) << c.a << " " << c.b;
  }
  char a[64], b[64];
  EXPECT_FALSE(VRK_byteTextsApartInto(-1, 5, a, b, sizeof a));
}

// Each kind of refusal says what it needed: a block refused before it was
// asked for gives its own text; a request the system refused, its size; one
// of unknown size, that more was needed than what is left.
TEST(MemoryBudget, RefusalTextsSayWhatWasNeededAndWhatWasLeft) {
  const int64_t available = VRK_availableMemory();
  if (available < 0) GTEST_SKIP() << "the memory available cannot be read here";
  EXPECT_EQ(VRK_outOfMemoryText(VRK_memoryRefusal("A table needs 4.3 GB, but only 1.0 MB of memory is available"),
                                "while updating beliefs"),
            "A table needs 4.3 GB, but only 1.0 MB of memory is available");
  // Far more than is left, and far less.
  const std::string large = VRK_outOfMemoryText(VRK_refusedRequest(size_t{1} << 62), "in the test");
  EXPECT_TRUE(StartsWith(large, "Out of memory in the test: it asked for 4611686018.4 GB more, and only ")) << large;
  EXPECT_NE(large.find(" of memory is available"), std::string::npos) << large;
  const std::string small = VRK_outOfMemoryText(VRK_refusedRequest(40), "in the test");
  EXPECT_TRUE(StartsWith(small, "Out of memory in the test: it asked for 40 bytes more, which the system refused with "))
      << small;
  EXPECT_NE(small.find(" of memory available"), std::string::npos) << small;
  const std::string unknown = VRK_outOfMemoryText(std::bad_alloc(), "in the test");
  EXPECT_TRUE(StartsWith(unknown, "Out of memory in the test: it needs more memory than the ")) << unknown;
  EXPECT_NE(unknown.find(" that is available"), std::string::npos) << unknown;
  // A context that tells what was left already gets nothing more.
  EXPECT_EQ(VRK_outOfMemoryText(VRK_refusedRequest(40), "(only 1.0 kB of memory is available)"),
            "Out of memory (only 1.0 kB of memory is available)");
}

// Under an address-space limit that leaves less than the memory available,
// the room under the limit is what ran out, and the texts say so: "28
// bytes" refused with 16 MB of room read as memory available was the
// puzzle they set before.
TEST(MemoryBudget, UnderAnAddressSpaceLimitTheTextsSayAddressSpace) {
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([] {
    if (!tarsk_test::LimitAddressSpace(16LL << 20)) return 100;
    const VRK_memoryRoom room = VRK_roomLeft();
    if (!room.addressSpace || room.bytes < 0 || room.bytes > (17LL << 20)) return 2;
    const std::string small = VRK_outOfMemoryText(VRK_refusedRequest(28), "in the test");
    if (!StartsWith(small, "Out of memory in the test: it asked for 28 bytes more, which the system refused with "))
      return 3;
    if (small.find(" of address space left under the process's limit (the heap grows by more than one request at "
                   "a time)") == std::string::npos)
      return 4;
    const std::string large = VRK_outOfMemoryText(VRK_refusedRequest(size_t{1} << 40), "in the test");
    if (!StartsWith(large, "Out of memory in the test: it asked for 1099.5 GB more, and only ")) return 5;
    if (large.find(" of address space is left under the process's limit") == std::string::npos) return 6;
    const std::string unknown = VRK_outOfMemoryText(std::bad_alloc(), "in the test");
    if (!StartsWith(unknown, "Out of memory in the test: it needs more address space than the ") ||
        unknown.find(" left under the process's limit") == std::string::npos)
      return 7;
    std::string fit;
    if (VRK_fitsInMemory(int64_t{1} << 30, "A table", &fit)) return 8;
    if (!StartsWith(fit, "A table needs 1.1 GB, but only ") ||
        fit.find(" of address space is left under the process's limit") == std::string::npos)
      return 9;
    return 0;
  });
  if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
}

// The standard library's own code allocates through the engine's operator
// new too: a string that cannot grow says how much it asked for (its length
// and the terminating zero).
TEST(MemoryBudget, AStringThatCannotGrowKeepsTheSizeItAskedFor) {
  if (!VRK_REPLACES_OPERATOR_NEW || TARSK_TEST_ASAN) GTEST_SKIP() << "the sanitizer's operator new is in use";
  std::string text;
  try {
    text.reserve(size_t{1} << 61);
    FAIL() << "2^61 bytes were given";
  } catch (const VRK_refusedRequest& e) {
    EXPECT_EQ(e.Bytes(), (size_t{1} << 61) + 1);
  } catch (const std::bad_alloc&) {
    FAIL() << "the string's growth did not go through the engine's operator new";
  }
}

// The engine's operator new keeps the size of what the system refused: 2^62
// bytes for an array of 2^59 doubles. (The address sanitizer keeps its own
// operator new.)
TEST(MemoryBudget, ARefusedRequestKeepsItsSize) {
  if (!VRK_REPLACES_OPERATOR_NEW || TARSK_TEST_ASAN) GTEST_SKIP() << "the sanitizer's operator new is in use";
  try {
    volatile size_t count = size_t{1} << 59;
    double* p = new double[count];
    delete[] p;
    FAIL() << "2^62 bytes were given";
  } catch (const VRK_refusedRequest& e) {
    EXPECT_EQ(e.Bytes(), size_t{1} << 62);
  }
}

}  // namespace memory_budget_test
