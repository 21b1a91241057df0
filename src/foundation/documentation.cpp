/*
 * Edits titles and paths as two parallel lists of equal length, so that one index names both
 * halves of a link.
 */
#include "foundation/documentation.h"

int VRK_documentation::Insert(int index, const char* title, const char* path) {
  int rc = titles_.Insert(index, title);
  if (rc != 0) return rc;
  try {
    paths_.Insert(index, path);
  } catch (...) {
    titles_.DeleteByIndex(index);  // keep both halves in step
    throw;
  }
  return 0;
}

int VRK_documentation::Delete(int index) {
  // One check serves both lists.
  if (!titles_.IsInBounds(index)) return -2;
  titles_.DeleteByIndex(index);
  paths_.DeleteByIndex(index);
  return 0;
}

void VRK_documentation::Flush() {
  titles_.Flush();
  paths_.Flush();
}
