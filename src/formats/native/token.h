// One token as the tokenizer hands it to the text-format speakers.
#ifndef TARSK_FORMATS_NATIVE_TOKEN_H
#define TARSK_FORMATS_NATIVE_TOKEN_H

struct VRK_token {
  // Token kinds.
  static constexpr int kIdentifier = 1;
  static constexpr int kInteger = 2;  // also with an exponent, such as 1E5
  static constexpr int kReal = 3;
  static constexpr int kSlash = 4;         // "/"
  static constexpr int kEquals = 5;        // "="
  static constexpr int kDoubleEquals = 6;  // "=="
  static constexpr int kPoint = 7;         // "." and numbers ending in their point, such as 12.
  static constexpr int kPunctuation = 8;   // any other single punctuation character
  static constexpr int kSign = 9;          // a lone "+" or "-"
  static constexpr int kString = 70;       // quoted string, text unescaped
  static constexpr int kNone = 90;         // no token yet, or the text at a lexical error

  int kind = kNone;
  // Zero-terminated, owned by the tokenizer; valid until its next look-ahead.
  const char* text = nullptr;
  // Characters scanned; for a string the length of its unescaped text.
  int length = 0;
};

#endif
