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
    // Where numstates was given (0 when it was not).
    int numstatesLine = 0;
    // Where the probs and functable statements stood (0 when there was
    // none): a table's messages name the line of the statement that gave it.
    int probsLine = 0;
    int functableLine = 0;
    int line = 0;
    std::vector<std::string> states;
    std::vector<std::string> stateTitles;
    std::vector<double> levels;
    std::vector<Item> probs;
    // The nesting of the probs lists: "(" and ")" with the count of each
    // run of elements standing directly in a list, written where the run
    // ends (at the "(" of a list inside it or at its own ")"), as
    // "((2)(2))", or "(2(2))" for a list holding two numbers and then a list.
    std::string probsShape;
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
  // line). A faulty statement that costs the network nothing is passed over
  // with a warning naming its line; one that loses part of a node (a table
  // that may lack a row among them) is damage, which fails the read.
  // Statement words are those of netica_vocabulary.h, in any case.
  int ReadFile(const char* fileName) override;
  int WriteFile(const char* fileName) override;
  // Inside a statement the message waits for the statement's end (see
  // EndPending).
  int ReportError(int code, const char* text) override;
  int ReportErrorF(int code, const char* format, ...) override __attribute__((format(printf, 3, 4)));

 protected:
  void ReportUnknownWord(const VRK_unknownWords::Word& word) override;

 private:
  int ReadNet();
  int ReadNetStatement();
  int ReadVisualNet();
  enum BlockKind { kNodeBlock, kTemplateBlock, kParamBlock };
  int ReadNode(BlockKind kind);
  int ReadNodeField(NodeRecord& record);
  int ReadUser(std::vector<std::pair<std::string, std::string>>& properties);
  // A statement the node block gave before (its line noted): a warning
  // that the last is kept, or, for one that shapes the node and differs,
  // damage.
  void GivenAgain(const NodeRecord& record, const char* statement, int line, bool differs);
  // Whether the node's function table names, row by row, the state its
  // probabilities make certain.
  bool FunctionTableAgrees(const NodeRecord& record, const VRK_node& node) const;
  // The numbers of a table as the file gives it (the node's outcomes as the
  // file counts them): each number as it is, each state (#k, or a name or
  // level in a function table) as a row certain of it, @imposs and @undef
  // as 0. False, with what is wrong, at an entry that is none of these.
  bool ExpandTable(const NodeRecord& record, const VRK_node& node, const std::vector<Item>& items, bool isFunction,
                   std::vector<double>& table, std::string& fault) const;
  int ReadVisualNode(NodeRecord& record);
  // "=" and a list of any nesting into flat items; with keepEmpty an empty
  // entry (", ,") is an empty word. The nesting is appended to shape (see
  // NodeRecord::probsShape) when one is given.
  int ReadItems(std::vector<Item>& out, bool keepEmpty = false, std::string* shape = nullptr);
  int ReadNumberList(std::vector<double>& out);
  int ReadWordList(std::vector<std::string>& out, bool keepEmpty = false);
  // The blocks statements stand in.
  enum Block { kNetBlock, kNodeFields, kUserBlock, kNetView, kNodeView };
  // The place in the vocabulary (netica_vocabulary.h) of a block's
  // statements; none for a user block, which holds any names.
  static unsigned PlaceOf(Block block);
  // Reads statements until the block's closing brace. Nodes stand only in
  // the net block and their statements only in node blocks: anywhere else
  // one is damage (a node, or part of one, lost). In a node block a
  // statement without its ';' is damage too.
  template <class Statement>
  int StatementLoop(Statement statement, Block block);
  // The next statement begins a node (not an assignment to a word that is
  // also a node keyword).
  bool AtNodeStatement();
  // A statement the block's reader does not read, at the current token
  // (named, for messages, as name): one of the block in the vocabulary is
  // passed over; one of another block is passed over with a warning that
  // names the block (damage when it assigns a value and holds a block); a
  // word outside the vocabulary is an unknown statement.
  int PassOver(Block block, const char* name);
  // Ends the messages of the statement just read: warnings when the read is
  // neither damaged nor refused, errors otherwise; handed to the enclosing
  // statement, or logged when there is none.
  void EndPending();
  int Refuse(int line, const char* construct, const char* what);
  int ReportAt(int line, int code, const std::string& text);
  // Reports at the line (the record's first line when 0) and notes the
  // node as damaged.
  int LostAt(const NodeRecord& record, int code, const std::string& text, int line = 0);

  // Builds the nodes of every record: nodes, arcs, then definitions.
  int BuildNetwork();
  int BuildDefinition(const NodeRecord& record, int handle);
  int FillOutcomes(const NodeRecord& record, int handle);
  // Files of the format's first versions give every row of a probability
  // table without its last number, which the others imply: "probs = ((0.05),
  // (0.01));" for a two-state node of a two-state parent is the rows (0.05,
  // 0.95) and (0.01, 0.99). The rows are completed (true) only where the
  // table holds one number less per row and nothing in it can be a row lost:
  // each row a list of its own, however the lists nest; or lists nested over
  // the parents as the rows are, each holding several rows (a flat list
  // holds them all), whose numbers cannot be read as whole rows. No row's numbers may exceed 1, and state
  // titles, if any, must be as many as the states. Any other table is left
  // as it is, and its wrong size is damage.
  bool CompleteShortRows(const VRK_node& node, const NodeRecord& record, std::vector<double>& table) const;

  bool refused_ = false;
  // The size of the file read, held against the tables its parents make.
  long long fileBytes_ = -1;
  // The messages of the statements being read, innermost last.
  struct Message {
    int code;
    std::string text;  // with its line
    bool decided;      // already made a warning or kept an error
  };
  std::vector<std::vector<Message>> pending_;
  // The messages in pending_ not decided yet. With none, nothing waits for
  // a decision and the messages go to the log at once: a block of millions
  // of statements passed over holds none of their messages.
  long long undecided_ = 0;
  void LogPending();
  // The lists ReadItems has open (kept for the next list).
  std::vector<long long> openLists_;
  VRK_singleOutcomes single_;
  // The list fields set by the node block being read: the first statement
  // of each replaces what the node's template gave.
  std::vector<std::string> fieldsSet_;
  // The statements of one value the node block gave, with their lines.
  std::map<std::string, int> given_;
  std::vector<std::unique_ptr<NodeRecord>> records_;
  std::map<std::string, NodeRecord> templates_;
};

#endif
