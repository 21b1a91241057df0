// Keeps the numeric locale at "C" while a file or string is read or written, so
// that no decimal comma of the user's locale reaches or leaves the engine.
//
// Only the calling thread's locale changes (uselocale with a copy of the
// thread's current locale whose LC_NUMERIC is "C"); the process-wide locale
// stays as it is. Other threads of the Java virtual machine format numbers as
// before, and no setlocale call races with them.
#ifndef TARSK_JNI_GLUE_NUMERIC_LOCALE_H
#define TARSK_JNI_GLUE_NUMERIC_LOCALE_H

class NumericLocaleGuard {
 public:
  NumericLocaleGuard() noexcept;
  // Puts the thread's previous locale back, also when leaving by exception.
  ~NumericLocaleGuard();
  NumericLocaleGuard(const NumericLocaleGuard&) = delete;
  NumericLocaleGuard& operator=(const NumericLocaleGuard&) = delete;

 private:
  void* previous_ = nullptr;  // locale_t
  void* numericC_ = nullptr;  // locale_t; null when the switch could not be made
};

#endif
