// The values of a solved random influence diagram against the enumeration
// of its model (support/influence_enumeration.h): every policy cell against
// a backward induction over all the nodes observed before its decision, and
// the cells of a value indexed by scenario nodes against the expectation
// given the scenario, the undefined marker where no configuration a cell
// stands for is possible. Differential tests of both solvers share them.
#ifndef TARSK_TESTS_SUPPORT_SOLVED_DIAGRAM_CHECKS_H
#define TARSK_TESTS_SUPPORT_SOLVED_DIAGRAM_CHECKS_H

#include <functional>
#include <string>
#include <vector>

#include "support/influence_enumeration.h"
#include "support/random_influence_diagram.h"

namespace tarsk_test {

// " at o0 o1 ...": the assignment, for failure messages.
std::string WhereText(const Assignment& a);

// The scenario nodes of the solved diagram, in decision order: every node
// some value is indexed by, and the decisions that got a policy.
std::vector<int> ScenarioNodes(const RandomDiagram& g);

// Every decision of the solved diagram against the backward induction over
// the nodes observed before it (nothing pruned). A decision with a policy is
// indexed only by those nodes; each cell of a possible configuration holds
// the value of its choice, and a cell no possible configuration stands for
// holds the undefined marker. A decision without a policy is one whose
// choice does not matter.
void ExpectPoliciesByInduction(RandomDiagram& g, double tolerance, const std::string& context);

// The cells of one value indexed by scenario nodes (`indexing`, node
// indices, each among `given`): for every configuration a of the `given`
// nodes that the evidence allows and that has probability z > 0, cell(a, j)
// for j below `last` against expected(a, z, j); the undefined marker at
// cell(a, 0) where no configuration the cell stands for is possible.
void ExpectCellsGivenScenario(const InfluenceModel& m, const Assignment& evidence, const std::vector<int>& indexing,
                              const std::vector<int>& given, int last,
                              const std::function<double(const Assignment&, int)>& cell,
                              const std::function<double(const Assignment&, double, int)>& expected, double tolerance,
                              const std::string& what);

}  // namespace tarsk_test

#endif
