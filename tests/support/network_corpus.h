// Random networks that use everything the native XML document can carry
// and the engine can hold: every node kind and definition, outcomes with
// labels, default and fault marks, intervals and point values, settings,
// properties (with texts that need escaping), user functions, observation
// costs (with the not-available marker and NaN), saved cases with state,
// numeric and virtual evidence, nested submodels with windows and text boxes,
// and the full node layout; equation and multi-attribute utility nodes too.
//
// Each network is built so that writing it loses nothing: nodes are created
// parents first (handle order is a topological order), texts hold no
// characters the document cannot carry, and stored line breaks are carriage
// return and line feed.
#ifndef TARSK_TESTS_SUPPORT_NETWORK_CORPUS_H
#define TARSK_TESTS_SUPPORT_NETWORK_CORPUS_H

class VRK_network;

namespace tarsk_test {

// Fills an empty network; the same seed gives the same network.
void BuildCorpusNetwork(VRK_network& network, unsigned seed);

// A smaller network of what both native formats carry, centred on equation
// and multi-attribute utility nodes: user functions, discrete chance nodes
// (some with interval bounds or point values of any digits),
// equation nodes (equations over their parents with built-in and user
// functions, outcome literals and comparisons; bounds, nominal bounds,
// default values; no, uniform or explicit intervals), decision, utility and
// multi-attribute utility nodes (weights or expressions), and saved cases
// with numeric evidence on equation nodes. Table numbers are multiples of
// 1/64, which the text format's eight decimals keep exactly.
void BuildEquationCorpus(VRK_network& network, unsigned seed);

}  // namespace tarsk_test

#endif
