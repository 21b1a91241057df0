// Function names of the expression language are matched without regard to
// letter case. Only ASCII letters fold, whatever the process's locale, so a
// name's meaning never depends on the environment.
#ifndef TARSK_EQUATIONS_NAME_COMPARE_H
#define TARSK_EQUATIONS_NAME_COMPARE_H

// <0, 0 or >0 as a byte comparison of the two names with ASCII letters folded
// to lower case.
inline int VRK_compareNoCase(const char* a, const char* b) {
  for (;; a++, b++) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + ('a' - 'A'));
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + ('a' - 'A'));
    if (x != y || x == 0) return x - y;
  }
}

#endif
