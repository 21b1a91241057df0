// The Netica text format ("dne"): one "bnet" block of net statements, node
// blocks (also node templates, "define node", and the "param" nodes of a
// network fragment, which become chance nodes of a uniform table), user and
// visual blocks. Each
// node block is gathered into a record; the nodes are built when the block
// ends, in an order that puts parents first, so that a node may name parents
// of later blocks. The writer writes every node the format can hold and
// refuses, naming the node, what it cannot (equation nodes,
// multi-attribute utilities, the temporal part of dynamic networks,
// diagnosis types and observation costs).
#ifndef TARSK_FORMATS_OTHER_NETICA_SPEAKER_H
#define TARSK_FORMATS_OTHER_NETICA_SPEAKER_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/native/file_format.h"
#include "formats/native/single_outcomes.h"

class VRK_node;

class VRK_neticaSpeaker : public VRK_fileFormat {
 public:
  // One element of a list as written: a number, a word, a state index (#k)
  // or a marker (@imposs, @undef).
  struct Item {
    enum Kind { kNumber, kWord, kStateIndex, kMarker };
    Kind kind;
    double number;
    std::string text;
  };

  struct NodeRecord {
    std::string name;
    std::string title;
    std::string comment;
    std::string kind;
    std::string equation;
    std::string chance;
    bool discrete = false;
    bool hasDiscrete = false;
    int numstates = 0;
    int line = 0;
    std::vector<std::string> states;
    std::vector<std::string> stateTitles;
    std::vector<double> levels;
    std::vector<Item> probs;
    std::vector<Item> functable;
    std::vector<std::string> parents;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<int> center;
    std::vector<int> size;
    // A statement of the block was not known: a damaged keyword may have
    // taken the node's states or table with it.
    bool unknownStatement = false;
    // A "param" block: an input of a network fragment, which other nodes
    // name as their parent. It has states and no table.
    bool isParam = false;
  };

  explicit VRK_neticaSpeaker(VRK_network* network);
  ~VRK_neticaSpeaker() override;
  // 0, or a negative code: the file cannot be opened, holds no bnet block or
  // a broken one, or holds what the engine cannot express (-127, with the
  // line). A faulty statement is reported with its line and passed over;
  // one that loses part of a node is damage, which fails the read.
  int ReadFile(const char* fileName) override;
  int WriteFile(const char* fileName) override;

 private:
  int ReadNet();
  int ReadNetStatement();
  int ReadVisualNet();
  enum BlockKind { kNodeBlock, kTemplateBlock, kParamBlock };
  int ReadNode(BlockKind kind);
  int ReadNodeField(NodeRecord& record);
  int ReadUser(std::vector<std::pair<std::string, std::string>>& properties);
  int ReadVisualNode(NodeRecord& record);
  // "=" and a list of any nesting into flat items; with keepEmpty an empty
  // entry (", ,") is an empty word.
  int ReadItems(std::vector<Item>& out, bool keepEmpty = false);
  int ReadNumberList(std::vector<double>& out);
  int ReadWordList(std::vector<std::string>& out, bool keepEmpty = false);
  // The blocks statements stand in.
  enum Block { kNetBlock, kNodeFields, kUserBlock, kDisplayBlock };
  // Reads statements until the block's closing brace. Nodes stand only in
  // the net block and their statements only in node blocks: anywhere else
  // one is damage (a node, or part of one, lost). In a node block a
  // statement without its ';' is damage too.
  template <class Statement>
  int StatementLoop(Statement statement, Block block);
  // The next statement begins a node (not an assignment to a word that is
  // also a node keyword).
  bool AtNodeStatement();
  // The current token is a statement word of the format.
  bool InVocabulary() const;
  // The current token is a statement of the format that assigns a value.
  bool InAssignedWords() const;
  // A statement of the format's vocabulary standing in a block that does
  // not use it: passed over with a warning that names the block. One that
  // assigns a value and holds a block is damage.
  int SkipOutOfPlace(const char* block);
  int Refuse(int line, const char* construct, const char* what);
  int ReportAt(int line, int code, const std::string& text);
  // Reports at the record's line and notes the node as damaged.
  int LostAt(const NodeRecord& record, int code, const std::string& text);

  // Builds the nodes of every record: nodes, arcs, then definitions.
  int BuildNetwork();
  int BuildDefinition(const NodeRecord& record, int handle);
  int FillOutcomes(const NodeRecord& record, int handle);
  // Files of the format's first versions give every row of a probability
  // table without its last number, which the others imply: "probs = ((0.05),
  // (0.01));" for a two-state node of a two-state parent is the rows (0.05,
  // 0.95) and (0.01, 0.99). When the table holds exactly one number less per
  // row than the node's table needs and no row's numbers exceed 1, the rows
  // are completed: true. Any other table is left as it is (and a wrong size
  // stays damage).
  bool CompleteShortRows(const VRK_node& node, const std::vector<Item>& items, std::vector<double>& table) const;

  bool refused_ = false;
  VRK_singleOutcomes single_;
  // The list fields set by the node block being read: the first statement
  // of each replaces what the node's template gave.
  std::vector<std::string> fieldsSet_;
  std::vector<std::unique_ptr<NodeRecord>> records_;
  std::map<std::string, NodeRecord> templates_;
};

#endif
