// VRK_vrkWriter: writes a network as a native text file through the
// speaker's block, list and assignment writers (indent width 1, line width
// 70): the net block with the network's fields, the submodels, the nodes in
// partial order and the observation costs.
//
// Definitions: CPT, truth table, decision and utility tables; noisy-MAX
// with its strength orders and parameters; CAST weights and baseline; and,
// in statements of this writer that the reader reads back, the DeMorgan
// prior, parent types and weights and the noisy-adder distinguished states,
// weights, function and parameters.
//
// The interval bounds or point values of discrete definitions are written
// in statements of this writer too (INTERVALS, POINT_VALUES), only for
// definitions that have them.
//
// Equation nodes (equation, bounds, nominal bounds, default value,
// discretization intervals), multi-attribute utility nodes (weights, or
// expressions) and the network's user functions are written in statements
// of this writer that the reader reads back.
//
// Before the file is opened the writer makes sure the file will read back:
// a node of the temporal plate (which the format has no statements for), a
// text the writer would cut (equations, expressions, interval labels and user
// functions longer than the longest text written), and an identifier the
// tokenizer would refuse (bytes outside ASCII letters, digits and '_'),
// refuse the write with a message naming the node, and nothing is written.
// Numbers are written with the digits it takes to read back the same double;
// NaN and the infinities (a utility, an observation cost may be one) as
// "nan", "inf" and "-inf", which the reader reads back. A write that fails
// on the way (a full disk) is reported with -101; in every failure the old
// file stays as it was.
#ifndef TARSK_FORMATS_NATIVE_VRK_WRITER_H
#define TARSK_FORMATS_NATIVE_VRK_WRITER_H

#include <string>

class VRK_vrkSpeaker;
class VRK_network;
class VRK_node;
class VRK_nodeDef;
class VRK_header;
class VRK_submodel;
class VRK_userProperties;
class VRK_documentation;
class VRK_textFile;
class VRK_noisyMAX;
class VRK_equation;
class VRK_mau;
class VRK_discDef;
struct VRK_screenInfo;

class VRK_vrkWriter {
 public:
  explicit VRK_vrkWriter(VRK_vrkSpeaker& speaker);
  VRK_vrkWriter(const VRK_vrkWriter&) = delete;
  VRK_vrkWriter& operator=(const VRK_vrkWriter&) = delete;

  int Write(const char* path);
  // 0 when every node and identifier can be written and read back; else the
  // first refusal, logged.
  int CheckWritable();

 private:
  int CheckIdentifier(const char* id, const char* what, const char* node);
  int CheckNode(const VRK_node& node);
  // -51 (logged) for a text longer than the readers take back.
  int CheckTextLength(const std::string& text, const char* what, const char* node);
  // -51 (logged) when the speaker met a text too long to be read back while
  // writing the node (null: the network's own part); 0 when it met none.
  int RefuseOverLongText(const char* node);
  // The texts of equation and multi-attribute utility nodes.
  int CheckTexts(const VRK_node& node);

  int WriteNet();
  void WriteHeader(const VRK_header& header);
  void WriteScreen(const VRK_screenInfo& screen);
  void WriteRectangle(const char* name, int centerX, int centerY, int width, int height);
  void WriteDisplay(const VRK_submodel& submodel);
  void WriteProperties(const VRK_userProperties& properties);
  void WriteDocumentation(const VRK_documentation& documentation);
  void WriteSubmodel(int handle);
  int WriteNode(int handle);
  void WriteDefinition(const VRK_node& node);
  // The statement that names the outcomes: keyword (NAMESTATES,
  // NAMECHOICES) with their identifiers, or INTERVALS for outcomes known by
  // their intervals alone; true for the intervals.
  bool WriteOutcomes(const char* keyword, const VRK_nodeDef& def);
  void WriteStrengths(const VRK_noisyMAX& def);
  void WriteQuotedNumber(const char* name, double value);
  // ---- vrk_writer_equations.cpp ---------------------------------------------
  void WriteFunctions();
  void WriteEquation(const VRK_equation& def);
  void WriteMau(const VRK_mau& def);
  // name = ("number", ...): numbers as quoted texts with every digit it takes
  // to read back the same double ("inf", "-inf", "nan" as such).
  void WriteExactNumbers(const char* name, const double* values, int count);
  // ---- vrk_writer_discretization.cpp ----------------------------------------
  // INTERVALS or POINT_VALUES of a discrete definition that has them.
  void WriteDiscretization(const VRK_discDef& def);
  void WriteExtraDefinition(const VRK_node& node);
  void WriteCosts();
  // "node <id>" and the opening brace of a node block, two levels in.
  void OpenNodeBlock(const VRK_node& node);
  // "}" and two levels out.
  void CloseNodeBlock();

  VRK_vrkSpeaker& s_;
  VRK_network* net_;
  VRK_textFile& out_;
};

#endif
