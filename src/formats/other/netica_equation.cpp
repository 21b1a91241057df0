/*
 * Turns the right-hand side of a Netica equation into engine syntax in one parse. While parsing, a
 * name found in the function table yields a placeholder call that carries the Netica name and
 * argument count. Validation then looks that name up again and swaps the placeholder for the
 * engine's call. Printing the finished tree gives the translated text.
 */
#include "formats/other/netica_equation.h"

#include <cstring>
#include <memory>

#include "equations/expression.h"
#include "equations/expression_function.h"
#include "equations/std_function.h"

namespace {

struct NeticaFunction {
  const char* name;
  int count;  // -n: at least n
  const char* engineName;
  // Entry i is the source position of engine argument i: {2, 0, 1, -1} turns clip(a, b, x) into
  // Trim(x, a, b). A leading -1 keeps all arguments in their given order.
  int map[4];  // argument positions of the engine call; -1 ends
};

// Sorted by byte order of the Netica name. The distributions drop their
// first argument, the node itself.
const NeticaFunction kFunctions[] = {
    {"BernoulliDist", 2, "Bernoulli", {1, -1}},
    {"BetaDist", 3, "Beta", {1, 2, -1}},
    {"BinomialDist", 3, "Binomial", {1, 2, -1}},
    {"ExponentialDist", 2, "Exponential", {1, -1}},
    {"LognormalDist", 3, "Lognormal", {1, 2, -1}},
    {"NormalDist", 3, "Normal", {1, 2, -1}},
    {"TriangularEnd3Dist", 4, "Triangular", {1, 2, 3, -1}},
    {"UniformDist", 3, "Uniform", {1, 2, -1}},
    {"WeibullDist", 3, "Weibull", {1, 2, -1}},
    {"binomial", 2, "Combin", {0, 1, -1}},
    {"clip", 3, "Trim", {2, 0, 1, -1}},
    {"plus", -2, "Sum", {-1}},
};

const NeticaFunction* Find(const char* name) {
  int low = 0;
  int high = static_cast<int>(sizeof kFunctions / sizeof kFunctions[0]) - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    int c = std::strcmp(name, kFunctions[mid].name);
    if (c == 0) return &kFunctions[mid];
    if (c < 0) high = mid - 1;
    else low = mid + 1;
  }
  return nullptr;
}

}  // namespace

bool NeticaExpressionParser::CreateFunction(const std::string& name, VRK_function*& call, int& paramCount,
                                            bool& atLeast) {
  const NeticaFunction* row = Find(name.c_str());
  if (row == nullptr) return VRK_expressionParser::CreateFunction(name, call, paramCount, atLeast);
  // The placeholder must keep the Netica name, since ValidateFunction finds the row again by it.
  call = new VRK_unknownFunction(row->name);
  paramCount = row->count < 0 ? -row->count : row->count;
  atLeast = row->count < 0;
  return true;
}

// Takes over call: it is returned as it is, or deleted once replaced or failed.
VRK_expression* NeticaExpressionParser::ValidateFunction(VRK_function* call, std::string& errorText) {
  const NeticaFunction* row = Find(call->GetName());
  if (row == nullptr) return call;
  int engineCount = 0;
  bool more = false;
  std::unique_ptr<VRK_function> engine(VRK_stdFunction::Create(row->engineName, &engineCount, &more));
  if (engine == nullptr) {
    errorText = "Unexpected error in TranslateFunction";
    delete call;
    return nullptr;
  }
  int count = row->count < 0 ? call->GetNumberOfArguments() : engineCount;
  for (int i = 0; i < count; i++) {
    int position = row->map[0] < 0 ? i : row->map[i];
    if (position < 0 || position >= call->GetNumberOfArguments()) break;
    // Cloned because the placeholder is deleted below, while the engine call lives on in the tree.
    engine->AddArgument(call->GetArgument(position)->Clone());
  }
  delete call;
  return engine.release();
}

bool VRK_translateNeticaEquation(const std::string& name, const std::string& equation, std::string& out,
                                 std::string& errorText) {
  // Only the first "=" splits the text, so the node and parent list before it are dropped and any
  // later "=" stays in the expression.
  size_t eq = equation.find('=');
  if (eq == std::string::npos) {
    errorText = "Can't find the '=' sign in equation";
    return false;
  }
  NeticaExpressionParser parser;
  std::unique_ptr<VRK_expression> tree(parser.Parse(equation.substr(eq + 1), &errorText, nullptr, nullptr, nullptr));
  if (tree == nullptr) return false;
  std::string printed;
  tree->ToStringSigned(printed);
  out = name + "=(" + printed + ")";
  return true;
}
