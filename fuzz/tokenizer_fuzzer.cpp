// The tokenizer on arbitrary files, in each of its lexical variants (chosen
// by the first byte): every token delivered is zero-terminated with the
// length it claims, look-ahead, consumption and stepping back stay in step,
// and the scan ends at the end of the input or at its first failure.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "formats/native/token.h"
#include "formats/native/tokenizer.h"
#include "foundation/logger.h"
#include "fuzz_support.h"
#include "support/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tarsk_test::ScratchPath("-tokens.txt");
  if (size < 2) return 0;
  int variant = 1 + data[0] % 4;
  unsigned char steps = data[1];
  if (!tarsk_test::WriteBytes(path, data + 2, size - 2))
    tarsk_fuzz::Fail("scratch file not written");
  VRK_logger logger;
  VRK_tokenizer tokenizer(variant, &logger);
  if (data[1] & 1) tokenizer.AddBlanks(";,");
  int status = tokenizer.OpenFile(path.c_str());
  if (status != 0 && status != -102) tarsk_fuzz::Fail("OpenFile failed", std::to_string(status));
  if (status != 0) return 0;
  // Far more tokens than bytes means the scan does not advance.
  size_t limit = 4 * size + 16;
  std::vector<std::string> consumed;
  for (size_t count = 0;; count++) {
    if (count > limit) tarsk_fuzz::Fail("the tokenizer does not advance");
    VRK_token token;
    status = tokenizer.PeekToken(token);
    if (status > 0) tarsk_fuzz::Fail("PeekToken returned a positive status");
    if (token.text == nullptr) {
      if (status == 0) tarsk_fuzz::Fail("a token without text");
    } else if (status == 0 && token.kind != VRK_token::kString &&
               std::strlen(token.text) != static_cast<size_t>(token.length)) {
      tarsk_fuzz::Fail("a token's length differs from its text");
    }
    if (status != 0) break;
    // Look at the same token twice, and sometimes step back and forth.
    VRK_token again;
    if (tokenizer.PeekToken(again) != 0 || again.kind != token.kind)
      tarsk_fuzz::Fail("a second look-ahead gives another token");
    tokenizer.ConsumeToken();
    consumed.emplace_back(token.text, static_cast<size_t>(token.length));
    // One step back makes the token before the one just consumed current;
    // consuming it walks forward through the kept tokens again.
    size_t n = consumed.size();
    if (n >= 2 && ((steps >> (count % 8)) & 1)) {
      if (tokenizer.UngetToken() != 0) tarsk_fuzz::Fail("cannot step back over a kept token");
      VRK_token back;
      if (tokenizer.PeekToken(back) != 0 || std::string(back.text, static_cast<size_t>(back.length)) != consumed[n - 2])
        tarsk_fuzz::Fail("stepping back gives another token");
      tokenizer.ConsumeToken();
      if (tokenizer.PeekToken(back) != 0 || std::string(back.text, static_cast<size_t>(back.length)) != consumed[n - 1])
        tarsk_fuzz::Fail("walking forward gives another token");
      tokenizer.ConsumeToken();
    }
  }
  return 0;
}
