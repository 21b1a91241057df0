// The expression language on arbitrary text. The input's last line is an
// expression, the lines before it user-function definitions. A text that
// parses must print as a text that parses to the same print, copy to the same
// print, evaluate (with hostile variable values and a seeded generator),
// simplify and evaluate again; a text that does not parse must name a
// position inside it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "equations/eval_context.h"
#include "equations/expression.h"
#include "equations/ext_function_container.h"
#include "foundation/rand_gen.h"
#include "fuzz_support.h"
#include "support/expression_stress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); i++) {
    if (i == input.size() || input[i] == '\n') {
      lines.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string text = lines.back();
  lines.pop_back();
  VRK_extFunctionContainer functions;
  int failing = -1, position = -1;
  std::string message;
  if (!lines.empty()) functions.SetDefinitions(lines, &failing, &position, &message);

  position = -1;
  std::unique_ptr<VRK_expression> tree(VRK_expression::Parse(text, &position, &message, nullptr, &functions));
  if (!tree) {
    if (position < 0 || position > static_cast<int>(text.size()))
      tarsk_fuzz::Fail("an error position outside the text", text + "\n" + message + " at " + std::to_string(position));
    return 0;
  }
  std::string problem = tarsk_test::CheckExpressionTree(*tree, &functions);
  if (!problem.empty()) tarsk_fuzz::Fail("expression check failed", text + "\n" + problem);
  return 0;
}
