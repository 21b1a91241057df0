#include "formats/other/token_skipping.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "formats/native/file_format.h"
#include "formats/native/number_token.h"
#include "formats/native/tokenizer.h"
#include "foundation/double_array.h"
#include "foundation/logger.h"
#include "foundation/number_text.h"
#include "network/network.h"

int VRK_openTokenizer(VRK_fileFormat& speaker, int variant, const char* path) {
  speaker.SetTokenizer(new VRK_tokenizer(variant, speaker.GetNetwork()->GetLogger()));
  return speaker.GetTokenizer()->OpenFile(path);
}

int VRK_listedOutcomeLimit(const char* path) {
  std::error_code error;
  uintmax_t bytes = path != nullptr ? std::filesystem::file_size(path, error) : 0;
  if (path == nullptr || error) return kMaxCountedOutcomes;
  return static_cast<int>(std::min<uintmax_t>(std::max<uintmax_t>(kMaxCountedOutcomes, bytes / 2), 1 << 30));
}

int VRK_skipThroughGroup(VRK_fileFormat& speaker, int depth, bool strayCloses) {
  VRK_fileFormat::SkipWatch watch;
  for (;;) {
    // TokenIs looks ahead; its failure code ends the skipping.
    int r = speaker.TokenIs("{");
    if (r < 0) {
      if (r == -111) speaker.NoteIncomplete();
      return speaker.GetNetwork()->GetLogger()->Error(r);
    }
    speaker.WatchSkippedToken(watch);
    bool punctuation = speaker.CurrentToken().kind == VRK_token::kPunctuation;
    bool open = punctuation && r == 1;
    bool close = punctuation && speaker.TokenEquals("}") == 1;
    speaker.GetTokenizer()->ConsumeToken();
    if (open) depth++;
    if (close && (--depth == 0 || (!strayCloses && depth < 0))) return 0;
  }
}

namespace {

// 1 when the list stands at "infinity" or "-infinity" (a lone sign, then
// the word), both then consumed and value set; 0 where it stands at neither,
// nothing consumed. A lone "-" before anything else is no number: once it is
// consumed, what stands after it is refused as no "infinity" (-127, or the
// tokenizer's code). The sign is never given back: a look-ahead that failed
// after it leaves no token to step back over.
int ReadInfinityWord(VRK_fileFormat& speaker, double& value) {
  const bool negative = speaker.TokenIs("-") == 1 && speaker.CurrentToken().kind == VRK_token::kSign;
  if (negative) speaker.GetTokenizer()->ConsumeToken();
  const bool word = speaker.TokenIs("infinity") == 1 && speaker.CurrentToken().kind == VRK_token::kIdentifier;
  if (!word && !negative) return 0;
  const int r = speaker.Expect(VRK_token::kIdentifier, "infinity");
  if (r) return r;
  value = negative ? -VRK_infinity() : VRK_infinity();
  return 1;
}

}  // namespace

int VRK_readBareNumberList(VRK_fileFormat& speaker, VRK_doubleArray& out, bool infinityWords) {
  int r = speaker.Expect(VRK_token::kPunctuation, "(");
  if (r) return r;
  for (;;) {
    double value = 0;
    const int infinity = infinityWords ? ReadInfinityWord(speaker, value) : 0;
    if (infinity < 0) return infinity;
    if (infinity == 0) {
      if (speaker.TokenIsNumber() == 1) {
        r = speaker.ReadNumber(value);
        if (r) return r;
      } else if (VRK_isPointEndedNumber(speaker.CurrentToken())) {
        value = VRK_numberTokenValue(speaker.TokenText(), speaker.CurrentToken().length);
        speaker.GetTokenizer()->ConsumeToken();
      } else {
        break;
      }
    }
    out.Add(value);
  }
  return speaker.Expect(VRK_token::kPunctuation, ")");
}
