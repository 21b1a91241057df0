/*
 * Manages three separately owned strings, which are released with delete[]. The setters go through
 * Replace, and SetId alone checks its text first. New copies are made before old ones are freed,
 * so a failed allocation leaves the header unchanged.
 */
#include "foundation/header.h"

#include <memory>

#include "foundation/identifiers.h"
#include "foundation/text_copy.h"

VRK_header::VRK_header(const char* id) {
  // Held by a guard because the destructor does not run when a constructor throws, as the second
  // copy may.
  std::unique_ptr<char[]> idCopy(VRK_strdup(id));
  name_ = VRK_strdup(id);
  id_ = idCopy.release();
}

VRK_header::VRK_header(const VRK_header& other) {
  std::unique_ptr<char[]> id(VRK_strdup(other.id_));
  std::unique_ptr<char[]> name(VRK_strdup(other.name_));
  // Copied last and straight into the member: nothing after it can throw.
  comment_ = VRK_strdup(other.comment_);
  id_ = id.release();
  name_ = name.release();
}

VRK_header& VRK_header::operator=(const VRK_header& other) {
  if (this == &other) return *this;
  std::unique_ptr<char[]> id(VRK_strdup(other.id_));
  std::unique_ptr<char[]> name(VRK_strdup(other.name_));
  std::unique_ptr<char[]> comment(VRK_strdup(other.comment_));
  // From here on nothing can fail.
  delete[] id_;
  delete[] name_;
  delete[] comment_;
  id_ = id.release();
  name_ = name.release();
  comment_ = comment.release();
  return *this;
}

VRK_header::~VRK_header() {
  delete[] id_;
  delete[] name_;
  delete[] comment_;
}

void VRK_header::Replace(char*& slot, const char* text) {
  // Copy before freeing: text may be the slot's own current value.
  char* copy = VRK_strdup(text);
  delete[] slot;
  slot = copy;
}

int VRK_header::SetId(const char* text) {
  if (!VRK_isValidId(text)) return -30;
  Replace(id_, text);
  return 0;
}

void VRK_header::SetIdUnchecked(const char* text) { Replace(id_, text); }

int VRK_header::SetName(const char* text) {
  Replace(name_, text);
  return 0;
}

int VRK_header::SetComment(const char* text) {
  Replace(comment_, text);
  return 0;
}
