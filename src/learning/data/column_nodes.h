// The node each column of a data set feeds as a plain match (slice 0).
//
// A column goes to the node that bears its identifier. A column whose text
// is no identifier goes to the node a learner made of it: every learner
// keeps the column's text as the node's name, so the node whose name is
// the text is the one; several columns of one text (a file without a
// header gives every column the empty text) go to the nodes of that name
// in the order the learners numbered them (x, x_1, x_2, ...). Where no node bears the text as
// its name (a format that keeps no names, a network built by hand), the
// column goes to the node of the identifier the learners give it ("5-12"
// to x5_12), or to the node of the identifier repaired in place (x_12) as
// earlier learners named it, but only where that cannot be another
// column's node: a node whose name is another text that repairs to its
// identifier was made of that text.
//
// When the column cannot be told apart from others (more nodes bear its
// text as name, or stand for its repaired identifier, than the data set has
// columns of that text or repairing alike; or, without names, columns of
// different texts that repair alike, "a/b" and "a-b", which the learners
// numbered by an order the data may no longer have), matching is refused
// naming the candidates, rather than guessed: a wrong guess would feed a
// node another column's values without a word.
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
