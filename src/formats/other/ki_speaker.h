// KI diagnostic knowledge bases ("dxp"), read only: a "kb" block of
// settings, a "nodes" block with nodes, outcomes and diagnosis flags, and a
// "network" block with every node's parents and table (CPT rows, or the
// noisy-MAX rows of a "ci" node). Keywords are read in any letter case and
// assignments are written "name : value".
#ifndef TARSK_FORMATS_OTHER_KI_SPEAKER_H
#define TARSK_FORMATS_OTHER_KI_SPEAKER_H

#include <string>
#include <unordered_map>
#include <vector>

#include "formats/native/file_format.h"
#include "formats/native/single_outcomes.h"

class VRK_kiSpeaker : public VRK_fileFormat {
 public:
  explicit VRK_kiSpeaker(VRK_network* network);
  // 0, or the code of an open failure, of a file that is not a knowledge
  // base, or of a broken header or block start. Faulty statements are
  // reported with their line and passed over; damage that loses a node, its
  // outcomes, parents or table fails the read once the file is read.
  int ReadFile(const char* fileName) override;
  // Refused: the format is only read.
  int WriteFile(const char* fileName) override;
  // A read fails with the code of the first error reported: a node entry
  // for a node the nodes block never declared is -2, as in the native text
  // format, and so is a row of the wrong length.
  bool FailsWithFirstReportedError() const override { return true; }

  int ReadAssignment(const char* name, int kind) override;
  int ReadIntAssignment(const char* name, int& value) override;
  int ReadBlockStart(const char* name) override;

 private:
  typedef std::vector<double> Row;

  int ReadKnowledgeBase();
  int ReadKb();
  int ReadNodes();
  int ReadNode();
  int ReadNodeField(int handle);
  int ReadStateType(int handle);
  int ReadState(int handle, int index);
  int ReadStateField(int handle, int index);
  void ApplyDiagnosisFlags(int handle);
  int ReadNetwork();
  int ReadNodeEntry();
  int ReadName(std::string& out);
  // name ":" and a quoted string, converted to UTF-8, into text.
  int ReadText(const char* name, std::string& text);
  int ReadDefinition(int handle);
  int ReadProb(int handle);
  int ReadFunction(int handle);
  int ReadRowNumbers(Row& out);
  int ReadAbsentStates(std::vector<int>& out);
  int SetNoisyParameters(int handle, const std::vector<std::vector<Row>>& rows, const std::vector<int>& absent);
  // Skips tokens through the end of the next complete brace group.
  int SkipToGroupEnd(int depth);
  // Skips tokens up to the "}" that closes the block being read, which
  // stays unread.
  void SkipToBlockEnd();
  // Loops over statements until the block's "}"; with a semicolon after
  // each statement when asked. A statement without its semicolon is damage
  // when lossIsDamage (in a node).
  template <class Statement>
  int StatementLoop(bool semicolons, Statement statement, bool lossIsDamage = false);
  int FindNamed(const std::string& name) const;
  void PostProcess();

  // The size of the file read, held against the tables its parents make.
  long long fileBytes_ = -1;
  int observable_ = -1;
  int mandatory_ = -1;
  int hypothesis_ = -1;
  int recommendable_ = -1;
  // The node's mandatoryValue and its line (0 while none was given).
  int defaultOutcome_ = 0;
  int defaultOutcomeLine_ = 0;
  // The most outcomes a "type" field may declare in this file.
  int outcomeLimit_ = 0;
  // Node names that are not identifiers, to the handles of their nodes.
  std::unordered_map<std::string, int> names_;
  // Nodes of a single outcome, which get a second one.
  VRK_singleOutcomes single_;
  // The entry being read held a statement that is not known; it held its
  // table.
  bool unknownDefinition_ = false;
  bool tableRead_ = false;
};

#endif
