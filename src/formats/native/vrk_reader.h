// VRK_vrkReader: reads a native text file into a network (emptied by the
// file dispatch beforehand) through the speaker's token operations and the
// network's public operations.
//
// Reading is forgiving: a statement that fails is reported into the
// network's Logger with its line number, skipped up to its ";", and reading
// goes on with the next statement. Every block runs the same statement loop;
// a missing "}" is reported and the reader resynchronises. A file that cannot
// be opened, an empty file, or a broken net header fail the read at once;
// damage that loses part of the network fails it at the end.
#ifndef TARSK_FORMATS_NATIVE_VRK_READER_H
#define TARSK_FORMATS_NATIVE_VRK_READER_H

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "formats/native/single_outcomes.h"

class VRK_vrkSpeaker;
class VRK_network;
class VRK_node;
class VRK_header;
class VRK_submodel;
class VRK_userProperties;
class VRK_documentation;
struct VRK_screenInfo;
struct VRK_discInterval;
class VRK_stringArray;
class VRK_doubleArray;
class VRK_intArray;
class VRK_ciDef;
class VRK_repeatedWords;

class VRK_vrkReader {
 public:
  explicit VRK_vrkReader(VRK_vrkSpeaker& speaker);
  VRK_vrkReader(const VRK_vrkReader&) = delete;
  VRK_vrkReader& operator=(const VRK_vrkReader&) = delete;

  int Read(const char* path);

 private:
  using Statement = std::function<int()>;
  // Whether node statements may stand in a block: in the net block and the
  // observation costs only. A block of user properties (kProperties) holds
  // none either, but its statements name any identifier, "node" among them:
  // PropertyStatement tells a property so named from a node statement that
  // strayed into the block.
  enum NodePlace { kNoNodes, kNodesStand, kProperties };

  // ---- Shared pieces (vrk_reader.cpp) -------------------------------------
  int Loop(const Statement& statement, NodePlace nodes = kNoNodes);
  // The word of the statement about to be read when the block holds it
  // once at most (see VRK_repeatedWords); empty otherwise.
  std::string RepeatableWord(NodePlace nodes) const;
  void WarnOfRepeats(const VRK_repeatedWords& repeated);
  // Notes the damage of a node statement met in a block that holds no nodes.
  void StrayNodeStatement();
  int KeywordBlock(const char* keyword, const Statement& statement, NodePlace nodes = kNoNodes);
  // keyword "=": -129 when the next token is not the keyword.
  int ListStart(const char* keyword);
  // Formats like printf (cut at the speaker's error text size) and reports.
  int Report(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // A statement the reader does not know: passed over with a warning when
  // it begins with a word, an error otherwise (see
  // VRK_fileFormat::PassOverUnknown); -127.
  int Unknown(const char* what);

  // ---- Net level (vrk_reader.cpp) ---------------------------------------------
  int NetStatement();
  int NetField();
  int HeaderStatement(VRK_header& header);
  int ScreenStatement(VRK_screenInfo& screen);
  int RectangleStatement(int* centerX, int* centerY, int* width, int* height);
  int PropertyStatement(VRK_userProperties& properties);
  int DocumentationStatement(VRK_documentation& documentation);
  // The display fields a net shares with its submodels; -129 for others.
  int DisplayField(VRK_submodel& submodel);
  int TextBoxStatement(VRK_submodel& submodel);
  int SubmodelBlock();
  int SubmodelField(int handle);

  // ---- Nodes (vrk_reader_node.cpp) ---------------------------------------------
  int NodeBlock();
  // Blocks by what may stand in them.
  enum Level { kNetLevel, kNodeLevel, kInsideNode, kOtherLevel };
  // The next token when it begins a statement of a node that cannot stand
  // at this level, which a block that does not know it passes over: a
  // statement of the node block ("PARENTS") in the net block or inside a
  // node's blocks, one of its definition ("PROBABILITIES") anywhere outside
  // the DEFINITION block, or, in a node, a block of its own ("{"); else
  // empty.
  std::string StrayStatementWord(Level level);
  int NodeField(int handle);
  int TypeStatement(VRK_node& node);
  int NodeHeader(VRK_node& node);
  int ParentsStatement(VRK_node& node);
  int IdListStatement(const char* keyword, VRK_stringArray& out);
  int NumberListStatement(const char* keyword, VRK_doubleArray& out);
  int DefinitionStatement(VRK_node& node);

  // ---- Canonical and qualitative definitions (vrk_reader_canonical.cpp) --
  int SetProbabilities(VRK_node& node, const VRK_doubleArray& values);
  int SetTable(VRK_node& node, const VRK_doubleArray& values);
  int SetNoisyAnd(VRK_node& node, const VRK_doubleArray& values);
  // The free rows of a Henrion form, checked as the definition's setter
  // checks them; form names the TYPE word in a refusal.
  int SetHenrionForm(VRK_ciDef& def, const VRK_doubleArray& values, const char* form);
  int SetStrengths(VRK_node& node, const VRK_intArray& positions);
  // keyword "=" "<number>": the number read from a quoted string.
  int QuotedNumberStatement(const char* keyword, double& value);
  int CastStatement(VRK_node& node);
  int DemorganStatement(VRK_node& node);
  int AdderStatement(VRK_node& node);
  int ExtraStatement(VRK_node& node);
  // ---- Equations, expressions, user functions (vrk_reader_equations.cpp)
  // FUNCTIONS at the net level.
  int FunctionsStatement();
  // TYPE = EQUATION: the node becomes an equation node like a new one.
  int MakeEquation(VRK_node& node);
  // EQUATION, BOUNDS, NOMINAL_BOUNDS, DEFAULT_VALUE, DISCRETIZATION.
  int EquationStatement(VRK_node& node);
  // EXPRESSIONS of a multi-attribute utility node.
  int ExpressionsStatement(VRK_node& node);
  // keyword "=" a list of count quoted numbers.
  int QuotedNumberList(const char* keyword, int count, double* values);
  // One quoted number; -2 (reported) for a text that is not one.
  int ParseQuotedNumber(const char* text, double& value);
  // "label" "=" "upper end" inside DISCRETIZATION.
  int IntervalStatement(std::vector<VRK_discInterval>& intervals);
  // ---- Discretization of discrete definitions (vrk_reader_discretization.cpp)
  // INTERVALS and POINT_VALUES in the DEFINITION block.
  int DiscretizationStatement(VRK_node& node);
  // -4 (reported) for bounds that decrease or hold three equal values in a row.
  int CheckBounds(const VRK_node& node, const VRK_stringArray& texts, const std::vector<double>& bounds);
  // ---- Observation costs (vrk_reader_node.cpp) ------------------------------
  int CostBlock();
  int CostNodeStatement();
  int CostStatement(VRK_node& node);

  // Moves the network's identifier into networkId_, leaving none.
  void PutNetworkIdAside();
  // A node or a submodel other than the given one has the identifier.
  bool IdTakenByOther(int submodelHandle, const char* id) const;
  // Adds a node of a "node" block; the identifier may be a submodel's.
  int AddNodeOfBlock(const char* id);

  VRK_vrkSpeaker& s_;
  VRK_network* net_;
  // The network's identifier while the body of the file is read.
  std::string networkId_;
  // The size of the file read, held against the tables its parents make.
  long long fileBytes_ = -1;
  // DOCUMENTATION blocks read so far in the current node's EXTRA_DEFINITION.
  int outcomeDocCounter_ = 0;
  // Set by a TYPE statement naming NOISY_OR or NOISY_AND; every TYPE
  // statement clears both first.
  bool noisyOr_ = false;
  bool noisyAnd_ = false;

  // Damage that fails the read (noted in the speaker). Unknown statements,
  // and known ones that only describe a node (its name, display,
  // properties, notes), are skipped with a warning; but a node that could
  // not be created, or whose type, parents or definition could not be read
  // as written, would be missing or emptied.
  // Runs a statement that shapes the node: its failure is damage.
  int Structural(int result);
  // The result of reading the elements of a list whose keyword was read: a
  // list that could not be read whole (an element of another kind, a
  // missing ")") is lost with its statement, which is damage wherever the
  // list stands, as it is for the node's outcomes, parents and tables.
  int WholeList(int result);
  // Warns that a list of `given` entries of `what` reached past the node's
  // `outcomes` (those entries belong to no outcome and are not kept).
  void PassedOverEntries(const VRK_node& node, int given, int outcomes, const char* what);
  bool unknown_ = false;      // the statement just run was not recognised
  // Nodes of a single outcome, which get a second one.
  VRK_singleOutcomes single_;
  int structuralDepth_ = 0;   // inside a DEFINITION block
  int depth_ = 0;             // blocks open, the net block being 1
  int nodeDepth_ = 0;         // the depth of the node block being read; 0 outside
  int extraDepth_ = 0;        // the depth of its EXTRA_DEFINITION block; 0 outside
  // What the DEFINITION block being read held: outcomes, other statements,
  // statements not known; the statement just read gave outcomes.
  bool definitionStates_ = false;
  bool definitionOther_ = false;
  bool definitionUnknown_ = false;
  bool outcomeStatement_ = false;
  // The node block being read held a DEFINITION block.
  bool definitionRead_ = false;
  // The node's block gave its outcomes (NAMESTATES or NAMECHOICES).
  bool outcomesRead_ = false;
  // Whether the observation-cost block of the node being read gave COSTS.
  bool costsRead_ = false;
  // The nodes whose observation costs were read.
  std::set<int> costNodes_;
  // The definition statements the node's block held, by their keywords
  // (the entries of the keyword table).
  std::set<std::string> definitionKeywords_;
  // The definition statements of the node's block read so far, the one
  // being read included.
  int definitionStatements_ = 0;
  void CheckDefinitionBlock(const VRK_node& node);
  // Notes the keyword of the definition statement about to be read.
  void NoteDefinitionKeyword();
  // Warns of each statement that gives the node's numbers and that its
  // block did not hold, naming the node and the line.
  void WarnOfMissingNumbers(const VRK_node& node, const std::string& subject);
};

#endif
