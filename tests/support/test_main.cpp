#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  // The engine formats and parses numbers in the "C" locale; tests run in it too
  // unless a test switches locale on purpose.
  std::setlocale(LC_ALL, "C");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
