// What the structure learners share: the data checks of complete discrete
// data (with the learner's message prefix) and the counting of records.
#ifndef TARSK_LEARNING_STRUCTURE_LEARNER_CHECKS_H
#define TARSK_LEARNING_STRUCTURE_LEARNER_CHECKS_H

class VRK_dataset;
class VRK_network;
class VRK_countTreeFull;

// What a learner that refuses missing values advises instead.
extern const char kMissingValuesAdvice[];

// Logs -1 with prefix + message + "; variable: " + the identifier.
int ReportVariableError(VRK_network& net, const VRK_dataset& data, int variable, const char* prefix,
                        const char* message);
// Too few records or variables, then per variable in column order: missing
// values, continuous, constant, cells outside the states. 0 or -1 after logging. The two counts
// messages get the prefix and the trailing line feed of these learners.
int CheckCompleteDiscreteData(VRK_network& net, const VRK_dataset& data, const char* prefix);
// Whether a visible, non-missing cell of a discrete variable names no
// state: below 0, or past its state names when it has some. Negative cells
// of a variable without names count only when negativeAlways is set.
bool HasCellOutsideStates(const VRK_dataset& data, int variable, bool negativeAlways);
// Adds a learned arc; a refusal (the child's table needs more memory than
// there is) is logged after the network's own reason with the learner's
// prefix and both identifiers, and its code returned: a learner must not
// answer with a network that lacks an arc it learned.
int AddLearnedArc(VRK_network& net, int parent, int child, const char* prefix);
// Logs -42 with the learner's prefix when a single count query did not fit
// the count tree's memory limit, saying what it had reached and the limit.
int ReportCountTreeFull(VRK_network& net, const char* prefix, const VRK_countTreeFull& full);

#endif
