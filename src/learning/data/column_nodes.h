// The node each column of a data set feeds as a plain match (slice 0).
//
// One rule: a column feeds the node that stands for it, and only where the
// nodes that stand for its text are exactly as many as the columns of that
// text, taken in the order the learners numbered them (x, x_1, x_2, ...).
// What stands for a column is, first found: the node whose identifier is
// its text; for a text that is no identifier, the nodes named after it (the
// learners keep a column's text as its node's name), else the nodes of the
// identifier the learners repair it to ("5-12" to x5_12) or numbered from
// it, else the node of the identifier repaired in place (x_12), as earlier
// learners named it. A node taken by a column earlier in that order, or
// made of another text (its name is another text that repairs to its
// identifier), stands for no other column. Columns of different texts that
// repair alike ("a/b" and "a-b") cannot be told apart without names: the
// data may hold them in another order than the learners numbered them in.
// Where the nodes are not as many as the columns, matching is refused
// naming them, rather than guessed: a wrong guess would feed a node another
// column's values without a word. A column that nothing stands for is left
// unmatched.
#ifndef TARSK_LEARNING_DATA_COLUMN_NODES_H
#define TARSK_LEARNING_DATA_COLUMN_NODES_H

#include <string>
#include <vector>

class VRK_dataset;
class VRK_network;

// nodes[c]: the handle of the node column c feeds, or -1 for none. 0, or
// -4 with the reason in error (nodes then as far as worked out). A node
// feeds at most one column. Time linear in the columns and the nodes.
int VRK_columnNodes(const VRK_dataset& data, const VRK_network& network, std::vector<int>& nodes,
                    std::string& error);

#endif
