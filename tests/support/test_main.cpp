#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "inference/wide_kernels.h"

namespace {

// The temporary folder of this test program and the process that made it.
std::string g_ownTempFolder;
pid_t g_ownTempFolderMaker = 0;

void RemoveOwnTempFolder() {
  // A forked child that ends through exit() runs this too: only the maker
  // removes the folder.
  if (g_ownTempFolder.empty() || getpid() != g_ownTempFolderMaker) return;
  std::error_code ignored;
  std::filesystem::remove_all(g_ownTempFolder, ignored);
}

// Every file a test writes lies in a folder of the program's own, made in
// the temporary folder the program was given (TEST_TMPDIR, TMPDIR or /tmp, as
// ::testing::TempDir() reads them) and removed with all it holds when the
// program ends, so that a run leaves the temporary folder as it found it.
// Both variables name the folder from then on, for the tests and for the
// programs they start (which make folders of their own inside it: one that
// is killed leaves its folder to this one's removal).
void UseOwnTempFolder() {
  std::string folder = ::testing::TempDir() + "tarsk_test_XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return;
  g_ownTempFolder = folder;
  g_ownTempFolderMaker = getpid();
  setenv("TEST_TMPDIR", folder.c_str(), 1);
  setenv("TMPDIR", folder.c_str(), 1);
  std::atexit(RemoveOwnTempFolder);
}

// TARSK_WIDE_WIDTH (1, 4 or 8) runs the extended-range kernels that many
// entries at a time in every test, where the processor would run its widest
// form: a run at 1 checks the suites on the one-by-one form that machines
// without AVX2 take (a width beyond the processor's is narrowed to it).
void UseWideWidth() {
  const char* width = std::getenv("TARSK_WIDE_WIDTH");
  if (width != nullptr && *width != '\0') vrk_wide::UseVectorWidth(std::atoi(width));
}

}  // namespace

int main(int argc, char** argv) {
  // The engine formats and parses numbers in the "C" locale; tests run in it too
  // unless a test switches locale on purpose.
  std::setlocale(LC_ALL, "C");
  testing::InitGoogleTest(&argc, argv);
  UseOwnTempFolder();
  UseWideWidth();
  return RUN_ALL_TESTS();
}
