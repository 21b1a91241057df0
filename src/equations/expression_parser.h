// The parser of the expression language: recursive descent over the grammar
//
//   Expression := Level0 { "?" Expression ":" Expression }
//   Level0 := Level1 { ("=" | "<>") Level1 }
//   Level1 := Level2 { ("<=" | "<" | ">=" | ">") Level2 }
//   Level2 := Level3 { ("+" | "-") Level3 }
//   Level3 := Level4 { ("*" | "/") Level4 }
//   Level4 := Factor { "^" Factor }
//   Factor := number | "text" | "(" Expression ")" | "-" Factor
//           | name "(" [ Expression { "," Expression } ] ")"
//           | name [ "{" Expression "}" ]
//
// every level left-associative. Three virtual operations hold the policy of
// which names are allowed; derived parsers override only those.
#ifndef TARSK_EQUATIONS_EXPRESSION_PARSER_H
#define TARSK_EQUATIONS_EXPRESSION_PARSER_H

#include <map>
#include <string>

class VRK_expression;
class VRK_function;
class VRK_extFunctionContainer;

// Source position (0-based index of the first character of the token that
// made it) of every variable, constant, text literal and call outside
// subscripts.
class VRK_positionMap : public std::map<const VRK_expression*, int> {};

class VRK_expressionParser {
 public:
  // Token codes besides the single characters ( ) * + , - / : = ? ^ { } < >.
  enum Token { kEnd = 0, kIdentifier = 1, kNumber = 2, kText = 3, kLE = 1001, kGE = 1002, kNE = 1003 };

  VRK_expressionParser();
  virtual ~VRK_expressionParser();

  // Whether a variable called name is allowed; the reason goes to errorText.
  virtual bool OnIdentifier(const std::string& name, std::string& errorText);
  // Makes a call of name: the built-ins first, then the container's user
  // functions. paramCount and atLeast receive the accepted argument count.
  virtual bool CreateFunction(const std::string& name, VRK_function*& call, int& paramCount, bool& atLeast);
  // The expression that takes a finished call's place: the call itself by
  // default. Null rejects the call (the parser deletes it) with errorText.
  // A policy that answers another expression has disposed of the call.
  virtual VRK_expression* ValidateFunction(VRK_function* call, std::string& errorText);

  // Parses text; the caller owns the result. Null when the text has an error:
  // the first error's text and position go to the outputs (when given).
  VRK_expression* Parse(const std::string& text, std::string* errorText, int* errorPosition,
                        VRK_positionMap* positions, const VRK_extFunctionContainer* container);

 protected:
  const VRK_extFunctionContainer* GetContainer() const { return container_; }

 private:
  int NextToken();
  VRK_expression* ParseConditional();
  VRK_expression* ParseBinary(int level);
  VRK_expression* ParseFactor();
  VRK_expression* ParseCall(const std::string& name, int start);
  VRK_expression* ParseVariable(const std::string& name, int start);
  bool ParseSubscript(VRK_expression* variable);
  void ReportError(const std::string& message);
  void ReportErrorAt(const std::string& message, int position);
  void RecordPosition(const VRK_expression* node, int start);
  bool CheckDepth(int depth);
  static std::string MakeArityMessage(const char* name, int count, bool atLeast);

  const char* text_;
  int position_;
  int errorCount_;
  std::string* errorText_;
  int* errorPosition_;
  VRK_positionMap* positions_;
  int tokenStart_;
  const VRK_extFunctionContainer* container_;
  int token_;
  double number_;
  std::string tokenText_;
  int length_;
  int tokenBegin_;  // index of the current token's first character
  int nesting_;     // parse functions currently active (recursion depth)
  int depth_;       // height of the tree the last parse function returned
};

// Parsing with a given policy object, as the file readers call it.
class VRK_expressionReader {
 public:
  static VRK_expression* Parse(VRK_expressionParser& policy, const std::string& text, std::string* errorText,
                               int* errorPosition, VRK_positionMap* positions,
                               const VRK_extFunctionContainer* container) {
    return policy.Parse(text, errorText, errorPosition, positions, container);
  }
};

#endif
