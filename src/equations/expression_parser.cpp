/*
 * Turns formula text into a tree of expression nodes by recursive descent with one token of
 * lookahead. Parse resets the shared scan state, reads the first token and calls ParseConditional,
 * which descends through ParseBinary to ParseFactor; each starts on its first token and leaves
 * token_ on the one after its construct. Nodes belong to the function holding them until a parent
 * takes them, so failure paths delete what they hold. Errors surface as null results or trees with
 * null operands, and errorCount_ decides at the end whether the tree is returned.
 */
#include "equations/expression_parser.h"

#include <cmath>
#include <cstring>

#include "equations/expression_function.h"
#include "equations/expression_leaves.h"
#include "equations/expression_operators.h"
#include "equations/ext_function_container.h"
#include "equations/std_function.h"
#include "foundation/identifiers.h"
#include "foundation/number_text.h"

namespace {

// Formulas are evaluated, copied, printed and deleted by recursion, and the
// engine runs on threads with small stacks (Java threads). A text may not
// nest parentheses, signs, calls and conditionals beyond kMaxNesting levels,
// nor produce a tree taller than kMaxDepth nodes.
const int kMaxNesting = 400;
// Left-associative chains grow in a loop and use no nesting, so they need this separate limit:
// 1+1+1 has height 3, and a chain of 2000 operands is the longest that passes.
const int kMaxDepth = 2000;
const char* const kTooDeep = "Expression is nested too deeply";

// NUL is not a blank, so skipping blanks stops at the end of the text. The second range runs from
// tab to carriage return, and no locale is consulted.
bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The kind of the binary operator a token stands for at a precedence level,
// or -1 when it is not one of that level's operators.
int OperatorKind(int level, int token) {
  // The levels are those ParseBinary passes, 0 binding loosest and 4 tightest. Operator kinds have
  // to be non-negative, since a negative result ends the caller's loop.
  switch (level) {
    case 0:
      if (token == '=') return VRK_expression::kEQ;
      if (token == VRK_expressionParser::kNE) return VRK_expression::kNE;
      return -1;
    case 1:
      if (token == VRK_expressionParser::kLE) return VRK_expression::kLE;
      if (token == '<') return VRK_expression::kLT;
      if (token == VRK_expressionParser::kGE) return VRK_expression::kGE;
      if (token == '>') return VRK_expression::kGT;
      return -1;
    case 2:
      if (token == '+') return VRK_expression::kPlus;
      if (token == '-') return VRK_expression::kMinus;
      return -1;
    case 3:
      if (token == '*') return VRK_expression::kMultiply;
      if (token == '/') return VRK_expression::kDivide;
      return -1;
    case 4:
      return token == '^' ? VRK_expression::kExp : -1;
    default:
      return -1;
  }
}

// The signed value of a constant as a subscript offset (negated when asked);
// false when it is not an integer that fits an int.
bool IntegerOffset(const VRK_expression* constant, bool negate, int& offset) {
  // The cast needs a node already known to be a constant. The constant's own sign is applied
  // before negate, so the subscript t-3 gives -3 and t--3 gives 3.
  double d = constant->GetSign() * static_cast<const VRK_constant*>(constant)->GetValue();
  if (negate) d = -d;
  // Written as a negated range test so that NaN, for which both comparisons are false, is rejected
  // too. The range comes before the cast because converting a double outside int is undefined; 2.5
  // passes the range but not the floor test.
  if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != std::floor(d)) return false;
  offset = static_cast<int>(d);
  return true;
}

// Counts the level in on construction and out on destruction, so an early return of a parse
// function still restores nesting_. One parenthesis costs two levels, one in ParseConditional and
// one in ParseFactor: 199 nested pairs reach 2*199+2 = 400 and pass, 200 fail.
class NestingGuard {
 public:
  explicit NestingGuard(int& nesting) : nesting_(nesting) { nesting_++; }
  ~NestingGuard() { nesting_--; }

 private:
  int& nesting_;
};

}  // namespace

VRK_expressionParser::VRK_expressionParser()
    : text_(""),
      position_(0),
      errorCount_(0),
      errorText_(nullptr),
      errorPosition_(nullptr),
      positions_(nullptr),
      tokenStart_(-1),
      container_(nullptr),
      token_(kEnd),
      number_(0.0),
      length_(0),
      tokenBegin_(0),
      nesting_(0),
      depth_(0) {}

VRK_expressionParser::~VRK_expressionParser() {}

bool VRK_expressionParser::OnIdentifier(const std::string&, std::string&) { return true; }

// A built-in hides a container function of the same name. Without a container, names other than
// built-ins are refused.
bool VRK_expressionParser::CreateFunction(const std::string& name, VRK_function*& call, int& paramCount,
                                          bool& atLeast) {
  int count = 0;
  bool more = false;
  VRK_stdFunction* builtIn = VRK_stdFunction::Create(name, &count, &more);
  if (builtIn != nullptr) {
    call = builtIn;
    paramCount = count;
    atLeast = more;
    return true;
  }
  return container_ != nullptr && container_->CreateFunction(name, call, paramCount, atLeast);
}

VRK_expression* VRK_expressionParser::ValidateFunction(VRK_function* call, std::string&) { return call; }

// Uses the default policy. The outputs come position first here but text first in the parser's
// Parse, so the call swaps them.
VRK_expression* VRK_expression::Parse(const std::string& text, int* errorPosition, std::string* errorText,
                                      VRK_positionMap* positions, const VRK_extFunctionContainer* container) {
  VRK_expressionParser parser;
  return parser.Parse(text, errorText, errorPosition, positions, container);
}

VRK_expression* VRK_expressionParser::Parse(const std::string& text, std::string* errorText, int* errorPosition,
                                            VRK_positionMap* positions, const VRK_extFunctionContainer* container) {
  text_ = text.c_str();
  length_ = static_cast<int>(std::strlen(text_));  // a NUL ends the text
  position_ = 0;
  tokenStart_ = -1;
  tokenBegin_ = 0;
  errorCount_ = 0;
  errorText_ = errorText;
  errorPosition_ = errorPosition;
  positions_ = positions;
  container_ = container;
  nesting_ = 0;
  depth_ = 0;
  NextToken();
  VRK_expression* root = nullptr;
  if (token_ == kEnd) {
    ReportError("Empty expression");
  } else {
    root = ParseConditional();
    // A leftover token such as the 2 in "1 2" is an error; after an earlier failure this call only
    // raises the count.
    if (token_ != kEnd) ReportError("Invalid expression");
  }
  if (errorCount_ > 0) {
    // Reading the end moves position_ one past the text, so "a+" reports 3 at first and 2 after
    // this clamp.
    if (errorPosition_ != nullptr && *errorPosition_ > length_) *errorPosition_ = length_;
    delete root;
    root = nullptr;
  }
  // Drops the pointer into the caller's string, which may be gone before the parser is used again.
  text_ = "";
  return root;
}

// Error cases return kEnd, which fits no operator or bracket, so the parse functions unwind
// without a separate error token.
int VRK_expressionParser::NextToken() {
  if (position_ > length_) {  // already past the terminating NUL
    tokenBegin_ = length_;
    return token_ = kEnd;
  }
  while (IsBlank(static_cast<unsigned char>(text_[position_]))) position_++;
  tokenBegin_ = position_;
  unsigned char c = static_cast<unsigned char>(text_[position_]);
  if (c == '"') {
    tokenStart_ = position_ + 1;
    tokenText_.clear();
    position_++;
    // There is no escape sequence, so a literal cannot contain a quote; an empty one is allowed.
    while (text_[position_] != '"') {
      if (text_[position_] == '\0') {
        ReportError("Invalid text literal, missing closing quote");
        return token_ = kEnd;
      }
      tokenText_ += text_[position_++];
    }
    position_++;
    return token_ = kText;
  }
  if ((c >= '0' && c <= '9') || c == '.') {
    tokenStart_ = position_ + 1;
    char* end = nullptr;
    // A minus is never part of the number; ParseFactor applies it as a sign.
    number_ = VRK_strtod(text_ + position_, &end);
    if (end == text_ + position_) {
      ReportError("Invalid numeric literal");
      return token_ = kEnd;
    }
    position_ = static_cast<int>(end - text_);
    return token_ = kNumber;
  }
  if (c == '<' || c == '>') {
    // Reading one ahead is within bounds because c is not the terminator. Blanks matter: "< ="
    // gives two tokens, not kLE.
    char next = text_[position_ + 1];
    position_++;
    if (next == '=') {
      position_++;
      return token_ = (c == '<' ? kLE : kGE);
    }
    if (c == '<' && next == '>') {
      position_++;
      return token_ = kNE;
    }
    return token_ = c;
  }
  // Has to come before the strchr test, which would find the terminating NUL of its own list and
  // return it as a symbol.
  if (c == '\0') {
    position_++;
    return token_ = kEnd;
  }
  if (std::strchr("()*+,-/:=?^{}", c) != nullptr) {
    position_++;
    return token_ = c;
  }
  if (VRK_isIdChar(c, true)) {
    tokenStart_ = position_ + 1;
    int begin = position_;
    while (VRK_isIdChar(static_cast<unsigned char>(text_[position_]), false) && text_[position_] != '\0') position_++;
    tokenText_.assign(text_ + begin, static_cast<size_t>(position_ - begin));
    // The bytes beyond ASCII are taken whole; the characters they make must
    // be letters, as in every identifier.
    if (!VRK_isValidId(tokenText_.c_str())) {
      ReportErrorAt("Invalid identifier " + VRK_invalidIdText(tokenText_), begin);
      return token_ = kEnd;
    }
    return token_ = kIdentifier;
  }
  position_++;
  ReportError("Invalid token");
  return token_ = kEnd;
}

bool VRK_expressionParser::CheckDepth(int depth) {
  depth_ = depth;
  if (depth <= kMaxDepth) return true;
  ReportError(kTooDeep);
  return false;
}

VRK_expression* VRK_expressionParser::ParseConditional() {
  NestingGuard guard(nesting_);
  if (nesting_ > kMaxNesting) {
    ReportError(kTooDeep);
    return nullptr;
  }
  VRK_expression* result = ParseBinary(0);
  int depth = depth_;
  while (token_ == '?') {
    NextToken();
    VRK_expression* ifTrue = ParseConditional();
    if (ifTrue == nullptr) {
      delete result;
      return nullptr;
    }
    int trueDepth = depth_;
    if (token_ != ':') {
      delete ifTrue;
      delete result;
      ReportError("':' expected");
      return nullptr;
    }
    NextToken();
    // The false branch takes any further '?' itself, so a?b:c?d:e groups as a?b:(c?d:e).
    VRK_expression* ifFalse = ParseConditional();
    if (ifFalse == nullptr) {
      delete ifTrue;
      delete result;
      return nullptr;
    }
    result = new VRK_operatorConditional(result, ifTrue, ifFalse);
    int highest = depth > trueDepth ? depth : trueDepth;
    if (depth_ > highest) highest = depth_;
    if (!CheckDepth(highest + 1)) {
      delete result;
      return nullptr;
    }
    depth = depth_;
  }
  depth_ = depth;
  return result;
}

VRK_expression* VRK_expressionParser::ParseBinary(int level) {
  // Operands come from the next tighter level and the loop folds to the left: a-b-c becomes
  // (a-b)-c.
  VRK_expression* left = level == 4 ? ParseFactor() : ParseBinary(level + 1);
  // Kept locally because parsing the right operand overwrites depth_.
  int depth = depth_;
  for (int kind = OperatorKind(level, token_); kind >= 0; kind = OperatorKind(level, token_)) {
    NextToken();
    // A missing right operand is kept as null: the error is already
    // reported, so the whole parse fails and the node is only deleted.
    VRK_expression* right = level == 4 ? ParseFactor() : ParseBinary(level + 1);
    left = VRK_binaryOperator::Create(kind, left, right);
    if (!CheckDepth((depth > depth_ ? depth : depth_) + 1)) {
      delete left;
      return nullptr;
    }
    depth = depth_;
  }
  depth_ = depth;
  return left;
}

VRK_expression* VRK_expressionParser::ParseFactor() {
  NestingGuard guard(nesting_);
  if (nesting_ > kMaxNesting) {
    ReportError(kTooDeep);
    return nullptr;
  }
  depth_ = 1;
  switch (token_) {
    case kNumber: {
      VRK_expression* constant = new VRK_constant(number_);
      RecordPosition(constant, tokenStart_ - 1);
      NextToken();
      return constant;
    }
    case kText: {
      VRK_expression* literal = new VRK_textLiteral(tokenText_);
      RecordPosition(literal, tokenStart_ - 1);
      NextToken();
      return literal;
    }
    case '(': {
      NextToken();
      VRK_expression* inner = ParseConditional();
      if (token_ == ')') {
        NextToken();
        return inner;
      }
      delete inner;
      ReportError("')' expected");
      return nullptr;
    }
    case '-': {
      NextToken();
      VRK_expression* operand = ParseFactor();
      // The sign is kept on the operand itself and adds no height. It binds tighter than '^', so
      // -2^2 is (-2)^2.
      if (operand != nullptr) operand->FlipSign();
      return operand;
    }
    case kIdentifier: {
      // Copied because the next NextToken may overwrite tokenText_ and tokenStart_ before the
      // lookahead tells a call from a variable.
      std::string name = tokenText_;
      int start = tokenStart_ - 1;
      NextToken();
      if (token_ == '(') return ParseCall(name, start);
      return ParseVariable(name, start);
    }
    default:
      ReportError("Factor expected");
      return nullptr;
  }
}

VRK_expression* VRK_expressionParser::ParseCall(const std::string& name, int start) {
  VRK_function* call = nullptr;
  int paramCount = 0;
  bool atLeast = false;
  if (!CreateFunction(name, call, paramCount, atLeast) || call == nullptr) {
    ReportError("Unknown function: " + name);
    return nullptr;
  }
  RecordPosition(call, start);
  NextToken();
  int depth = 0;
  bool complete = true;
  for (;;) {
    if (token_ == ')') {
      NextToken();
      break;
    }
    // A comma is required only once an argument is in place, so f() gets through this loop while
    // f(1,) fails on its missing argument.
    if (call->GetNumberOfArguments() > 0) {
      if (token_ != ',') {
        delete call;
        ReportError("Comma expected in a function call");
        return nullptr;
      }
      NextToken();
    }
    VRK_expression* argument = ParseConditional();
    if (argument == nullptr) complete = false;
    if (depth_ > depth) depth = depth_;
    call->AddArgument(argument);
  }
  // A missing argument was reported already; the policy operations below
  // only ever see complete calls.
  if (!complete) {
    delete call;
    return nullptr;
  }
  int count = call->GetNumberOfArguments();
  if (atLeast ? count < paramCount : count != paramCount) {
    std::string message = MakeArityMessage(call->GetName(), paramCount, atLeast);
    delete call;
    ReportError(message);
    return nullptr;
  }
  std::string message;
  if (!call->CheckArguments(message)) {
    delete call;
    ReportError(message);
    return nullptr;
  }
  VRK_expression* result = ValidateFunction(call, message);
  if (result == nullptr) {
    delete call;
    ReportError(message);
    return nullptr;
  }
  // The policy may have replaced the call, so from here only result may be used or deleted.
  if (!CheckDepth(depth + 1)) {
    delete result;
    return nullptr;
  }
  return result;
}

VRK_expression* VRK_expressionParser::ParseVariable(const std::string& name, int start) {
  std::string reason;
  if (!OnIdentifier(name, reason)) {
    ReportError("Invalid variable '" + name + "': " + reason);
    return nullptr;
  }
  VRK_variable* variable = new VRK_variable(name);
  RecordPosition(variable, start);
  if (token_ == '{' && !ParseSubscript(variable)) {
    delete variable;
    return nullptr;
  }
  depth_ = 1;
  return variable;
}

bool VRK_expressionParser::ParseSubscript(VRK_expression* variable) {
  NextToken();
  int subscriptStart = tokenBegin_;
  VRK_positionMap* saved = positions_;
  // The subscript tree is deleted below, so its nodes must not enter the position map as keys that
  // outlive them.
  positions_ = nullptr;
  VRK_expression* s = ParseConditional();
  positions_ = saved;
  if (s == nullptr) return false;
  if (errorCount_ > 0) {  // s may lack operands; the error is reported
    delete s;
    return false;
  }
  if (token_ != '}') {
    delete s;
    ReportError("'}' expected");
    return false;
  }
  NextToken();

  const char* error = nullptr;
  const VRK_variable* base = nullptr;
  int offset = 0;
  // Accepted shapes are a variable, a constant, or a variable plus or minus a constant: x{t-2}
  // gives base t and offset -2, x{3} gives offset 3 and no base, and x{1+t} is refused.
  int kind = s->GetKind();
  if (kind == VRK_expression::kVariable) {
    base = static_cast<const VRK_variable*>(s);
  } else if (kind == VRK_expression::kConstant) {
    if (!IntegerOffset(s, false, offset)) error = "Only integer constants are allowed in a subscript expression";
  } else if (kind == VRK_expression::kPlus || kind == VRK_expression::kMinus) {
    const VRK_binaryOperator* sum = static_cast<const VRK_binaryOperator*>(s);
    if (sum->GetLeft()->GetKind() != VRK_expression::kVariable ||
        sum->GetRight()->GetKind() != VRK_expression::kConstant) {
      error = "Invalid subscript expression";
    } else if (!IntegerOffset(sum->GetRight(), kind == VRK_expression::kMinus, offset)) {
      error = "Only integer constants are allowed in a subscript expression";
    } else {
      base = static_cast<const VRK_variable*>(sum->GetLeft());
    }
  } else {
    error = "Invalid subscript expression";
  }
  if (error == nullptr && base != nullptr && base->GetSubscript() != nullptr)
    error = "Nested subscript expressions are not allowed";
  if (error != nullptr) {
    delete s;
    ReportError(error);
    return false;
  }
  // A slice is counted forward from the subscript variable: x{-t} or
  // x{-(t+1)} has no meaning and must not be read as x{t}.
  if (base != nullptr && (s->GetSign() < 0 || base->GetSign() < 0)) {
    delete s;
    ReportErrorAt("Invalid subscript expression", subscriptStart);
    return false;
  }
  // base points into s, so its name is handed over before s is deleted.
  if (base != nullptr)
    static_cast<VRK_variable*>(variable)->SetSubscript(offset, base->GetName());
  else
    static_cast<VRK_variable*>(variable)->SetSubscript(offset, std::string());
  delete s;
  return true;
}

void VRK_expressionParser::ReportError(const std::string& message) { ReportErrorAt(message, position_); }

void VRK_expressionParser::ReportErrorAt(const std::string& message, int position) {
  // Later errors are only counted: while unwinding, callers report their own messages and would
  // overwrite the first cause.
  if (errorCount_++ > 0) return;
  if (errorText_ != nullptr) *errorText_ = message;
  if (errorPosition_ != nullptr) *errorPosition_ = position;
}

void VRK_expressionParser::RecordPosition(const VRK_expression* node, int start) {
  if (positions_ != nullptr) (*positions_)[node] = start;
}

std::string VRK_expressionParser::MakeArityMessage(const char* name, int count, bool atLeast) {
  std::string message = "Function ";
  message += name;
  message += " requires ";
  if (atLeast) message += "at least ";
  message += std::to_string(count);
  message += " parameter";
  // Singular only for 1: a count of 0 gives "requires 0 parameters".
  if (count != 1) message += 's';
  return message;
}
