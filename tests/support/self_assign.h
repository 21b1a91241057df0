// Assigns an object to itself through a second name, the way a caller's
// aliasing does; written as "x = x" the compiler would warn of a mistake.
#ifndef TARSK_TESTS_SUPPORT_SELF_ASSIGN_H
#define TARSK_TESTS_SUPPORT_SELF_ASSIGN_H

namespace tarsk_test {

template <class T>
void AssignToItself(T& object) {
  T& same = object;
  object = same;
}

}  // namespace tarsk_test

#endif
