/**
 * Bayesian networks and influence diagrams held by the engine: {@link tarsk.Network} with its nodes,
 * evidence, belief updating and files, the diagnosis sessions of {@link tarsk.DiagNetwork}, the value
 * of information of {@link tarsk.ValueOfInfo}, the {@link tarsk.InstanceCounts} behind confidence
 * intervals, and the small classes that carry results.
 *
 * <p>A first program reads a network, observes an outcome and prints a posterior:
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     net.setEvidence("XRay", "abnormal");
 *     net.updateBeliefs();
 *     double[] cancer = net.getNodeValue("LungCancer");   // one probability per outcome
 *     System.out.println("P(LungCancer = " + net.getOutcomeId("LungCancer", 0) + " | XRay = abnormal) = " + cancer[0]);
 * }
 * }</pre>
 * The files the examples of this documentation read are in the project's folder {@code examples/}:
 * {@code chest_clinic.xvrk} (the chest clinic of Lauritzen and Spiegelhalter), {@code patients.txt} and
 * {@code survey.txt} (see the {@link tarsk.learning learning package}); run an example there, or give
 * the file's path.
 *
 * <h2 id="influence-diagrams">Influence diagrams</h2>
 *
 * <p>A network with decision or utility nodes is an influence diagram: {@link tarsk.Network#updateBeliefs()}
 * solves it with the algorithm {@link tarsk.Network#setInfluenceDiagramAlgorithm(int)} chose. Cooper's
 * algorithm ({@link tarsk.Algorithm#ID_COOPER}, the default) evaluates every configuration of the scenario
 * nodes: the decisions and the nodes observed before a decision (its parents), as far as the expected
 * utility depends on them. Each value then holds one block per configuration of the scenario nodes it
 * depends on, its indexing parents ({@link tarsk.Network#getValueIndexingParents(int)}, the first slowest,
 * in the decision order: decisions after those they descend from, those no path orders by identifier, each
 * decision's observations just before it, causes first and the others by identifier; the same however the
 * network was built or read):
 * the beliefs of a chance node, the expected utility of a utility node, and for a decision the expected
 * utility of each choice (the best later choices taken, the later observations averaged), the choices
 * fastest. A decision gets a policy exactly when it is a scenario node: when the expected utility
 * depends on it, directly, through an observation made before a later decision, or through evidence below
 * a later decision that rules that decision's choices in or out; its choices are then valued even where
 * they are all worth the same. Any other decision gets no policy: its value stays invalid and indexes no
 * value, whatever its place in the decision order, the number of utility nodes and the relevance setting;
 * so does a decision some of whose choices a finding below it makes impossible while the expected utility
 * does not depend on it. The belief of
 * an observation made before a decision is given the scenario nodes before it, the later decisions taken
 * as uniformly random (not as any particular choice), so it does not depend on the order in which choices
 * are tried. Likelihoods (virtual evidence) and interventions count in every configuration, as other
 * evidence does; an outcome that the evidence implies is written as certain (1 and 0, not a rounded
 * belief). Such an outcome, implied through entries of 0 in the tables ({@link
 * tarsk.Network#isPropagatedEvidence(int)}), is known as surely as an observation: its node is no scenario
 * node, with relevance reasoning on or off, and the answer is the one the same outcome observed gives. A
 * controlled node ({@link tarsk.Network#setControlledValue(int, int)}) tells its parents nothing, here as
 * in a Bayesian network: the answer is the one of the diagram drawn without the arcs into it.
 *
 * <p>A configuration that has probability 0 given the evidence (an observation that its own parents rule
 * out, a choice that the evidence contradicts) has no belief and no expected utility: its cells hold the
 * <em>undefined-value marker</em>, the double 2^-1021 (4.450147717014403e-308), to be compared with
 * {@code ==}. It takes no part in the best choice, and an expected utility that would need it is undefined
 * too. The marker also fills the cells of configurations that were not evaluated because a sampling
 * algorithm drew no useful sample for them (each one logged with code -5). The update fails only when no
 * configuration can be evaluated: with -43 when every one is impossible, with -5 when none gave a useful
 * sample.
 *
 * <p>The values of a solved diagram are beliefs given the scenario, which changes that leave the values of
 * a Bayesian network alone can alter. With relevance reasoning on, every change of evidence, of a table or
 * of an arc that the network takes makes every value without evidence invalid until the next update, with
 * one utility node or several; the values with evidence stay valid (one cell per outcome, 1 at the
 * outcome), and a refused change changes nothing.
 * A change of an indexing node's outcomes, or its deletion, makes the values it indexes invalid and drops it
 * from their indexing parents, whatever the relevance setting.
 *
 * <h2 id="dynamic-networks">Dynamic networks</h2>
 *
 * <p>A dynamic network's nodes get their temporal types ({@link tarsk.Network#setNodeTemporalType(int, int)})
 * before their arcs: an arc is refused between types it cannot join (a plate node's children are plate or
 * terminal nodes, a terminal node's children terminal nodes), and so is a type that a node's arcs forbid.
 *
 * <p>A dynamic network is updated through its unrolled form: the value of a plate node in slice t
 * (one block per slice, see {@link tarsk.Network#getNodeValue(int)}) is its smoothed belief, given the
 * evidence of every slice, later ones included. A filtered belief, given the evidence up to slice t
 * only, is the value in slice t after an update with no evidence entered in the slices after t; a
 * prediction for slice t + k is the value in that slice after the same update.
 *
 * <h2 id="identifiers">Identifiers</h2>
 *
 * <p>Nodes, submodels, the network, outcomes and user properties are named by identifiers: a text that
 * begins with a letter and goes on with letters, digits and '_'. A letter is an ASCII letter (A to Z, a to
 * z) or a character beyond ASCII that Unicode lets begin a word in an identifier (its property
 * XID_Start): the letters and ideographs of every script ("&eacute;", "&szlig;", "&alpha;", "&#x436;", "&#x4E2D;"). After the
 * first character, as ASCII digits and '_' may, so may the characters Unicode lets continue such a word
 * (XID_Continue): their combining marks ("&#x301;"), the digits of other scripts ("&#x663;") and joining
 * punctuation such as "&#x203F;" and "&middot;", which begin none ("Identifier '&#x663;' is invalid - ...;
 * U+0663, a mark, digit or joining punctuation, cannot begin an identifier"). The rule follows the tables
 * of Unicode 14, whatever the machine; a character that Unicode had not assigned by version 14 counts as
 * a letter too, so that the identifiers of a later version still read. No letter are controls (U+0085), spaces and other separators (U+00A0, U+2028,
 * U+3000), invisible and formatting characters (U+200B, U+200D, U+FEFF, the soft hyphen U+00AD, the
 * direction controls U+202A to U+202E and U+2066 to U+2069, variation selectors), non-characters (U+FFFE,
 * U+FFFF), private-use characters, symbols and emoji ("&euro;", "&deg;", "&sup2;", "&#x1F600;") and other punctuation. Every method that
 * sets an identifier refuses one that holds any of these, naming it ("Identifier 'a&nbsp;b' is invalid - it
 * should start with a letter and contain only letters, digits and underscores; U+00A0, a space or
 * separator, is no letter"; the message shows a character that shows nothing or moves the text, such as
 * a control or U+200B, by its number, "'a&lt;U+0007&gt;b'", and cuts a value of more than 80 characters after
 * 60, with its length: "'xx...' (5000 characters)"), so that every writer can write every identifier: the
 * XML formats (xvrk, qvrk, bif) keep it as it is, and the text formats (vrk, dne, net, dsc, erg), which take
 * only ASCII letters, digits and '_' in identifiers, refuse a network with others and name them
 * ({@link tarsk.Network#writeFile(String)}).
 * Identifiers are compared byte for byte in UTF-8: "&eacute;" written as one character and as "e" followed by a
 * combining accent are two identifiers.
 *
 * <h2 id="failures">Failures</h2>
 *
 * <p>Every failure of a native method, of every class of {@code tarsk} and {@code tarsk.learning},
 * throws a {@link tarsk.TARSKException}, an unchecked exception; the object stays usable afterwards.
 * There are two kinds, and this is the one place their form is stated:
 * <ul>
 * <li>A refused argument or state: a closed object, a null argument, an unknown node or outcome, an
 * index out of range, an array of the wrong length. The message is one line that says what is wrong,
 * for example "Invalid node handle: 7", or, naming the method and its parameter, "Unexpected null Java
 * string: parameter 'path' of Network.writeFile"; {@link tarsk.TARSKException#getErrorCode()} is 0.
 * Nothing was changed.</li>
 * <li>A refusal of the engine. The message's first line is "TARSK error &lt;code&gt; in function
 * &lt;operation&gt;", naming the code and the engine's operation. When the engine says why, that line
 * ends in ". " (a full stop and a blank) and every reason follows on a line of its own: first the
 * text the operation handed back (a data file's fault, a parser's position), then each message the
 * engine logged during this call (never those of an earlier call, and also while the log is
 * redirected). {@link tarsk.TARSKException#getErrorCode()} gives the code; each method's comment
 * lists the codes it raises and when. For example, deleting an outcome of a node "A" that has two:
 * <pre>
 * TARSK error -2 in function RemoveOutcome.
 * Cannot remove outcome 0 of node 'A': a node keeps at least two outcomes
 * </pre></li>
 * </ul>
 *
 * <p>The engine's error codes:
 * <table>
 * <caption>Error codes</caption>
 * <tr><th>code</th><th>name</th><th>what it means</th></tr>
 * <tr><td>0</td><td>NO ERROR</td><td>not an engine refusal: an argument or state the Java layer refused; the message says which</td></tr>
 * <tr><td>-1</td><td>GENERAL ERROR</td><td>the operation cannot be done with what it was given: data a learner cannot learn from (too few records, missing values, a variable with one state), a fold count of a cross validation, a pattern that cannot be oriented without a cycle, a position a DeMorgan getter does not know, an expression of a multi-attribute utility node that names no utility node before it or draws random numbers</td></tr>
 * <tr><td>-2</td><td>OUT OF RANGE</td><td>something named does not exist or exists already: a handle, index or position outside its range, an arc or submodel that is not there or is there already (also an arc whose reverse exists: a cycle of two nodes), the identifier of a new node that another node has ({@link tarsk.Network#addNode(int, String)}), an unknown file format, a tuning or code outside its list, an outcome that the evidence makes impossible, an edit that would leave a node fewer than two outcomes, a temporal arc or type the temporal plate does not allow, a decision the best-policy algorithm cannot answer</td></tr>
 * <tr><td>-3</td><td>NO ITEM</td><td>there is nothing to read or remove: no point values or intervals, no class node, no validation results, likelihoods that are all 0, a discretization method or count the data set does not know</td></tr>
 * <tr><td>-4</td><td>INVALID VALUE</td><td>a value outside what it may be: a likelihood, weight or belief outside [0, 1] or NaN, a temporal type outside 0 to 3, bounds that are not ascending, results asked for before they were computed, a text, identifier or path holding the character U+0000 (the engine's texts end at it) or half of a surrogate pair alone (it encodes no character); the message gives its index, and the operation is the Java method</td></tr>
 * <tr><td>-5</td><td>NO USEFUL SAMPLES</td><td>a sampling algorithm drew no sample that agrees with the evidence</td></tr>
 * <tr><td>-6</td><td>(none)</td><td>an equation cannot be evaluated</td></tr>
 * <tr><td>-11</td><td>(none)</td><td>an arc would close a directed cycle through three or more nodes (a cycle of two is -2)</td></tr>
 * <tr><td>-19</td><td>WRONG NUM STATES</td><td>a node has too few outcomes, or too few intervals were asked for</td></tr>
 * <tr><td>-26</td><td>(none)</td><td>evidence contradicts evidence already set: another outcome of the node is implied by it, or through deterministic nodes the new evidence implies an outcome that other evidence rules out</td></tr>
 * <tr><td>-30</td><td>ILLEGAL IDENTIFIER</td><td>an identifier names nothing it should: a validator's node that is no class node or has no column, a learner's class variable that is not in the data set</td></tr>
 * <tr><td>-32</td><td>DUPLICATED IDENTIFIER</td><td>an identifier or item is taken already: the new identifier of a renamed node ({@link tarsk.Network#setNodeId(int, String)}; a new node's is -2), a data-set variable, a class node, a cost arc, a label of a discretization interval</td></tr>
 * <tr><td>-42</td><td>OUT OF MEMORY</td><td>tables or a junction tree would not fit in memory, a table would have more entries than one table can hold (more than 2147483647: a node of many parents whose table is computed, such as a noisy-MAX node of 64 parents, named with the entries its table would have), or a junction tree cannot be built; the message says what (the entries and bytes needed and the largest clique, what the call asked for when memory was refused, or why the triangulation failed) and how much memory was left (where the process has an address-space limit that leaves less, how much room it left under that limit: "... it asked for 40 bytes more, which the system refused with 31.7 MB of address space left under the process's limit"), also when memory ran out while the message itself was made, which then names the Java method and what it asked for as any other; memory that runs out outside the engine's operations names the Java method as the operation, and so does a result or argument copy the Java heap cannot hold (a native method never throws the virtual machine's OutOfMemoryError: "Out of memory in Network.writeString: the Java heap cannot hold what the call makes (Java heap space): it asked for 21.0 MB, and 7.2 MB of the Java heap's 8.4 MB is free"); the probability of evidence answers it for every failure</td></tr>
 * <tr><td>-43</td><td>(none)</td><td>the evidence is impossible: every configuration that agrees with it has probability 0</td></tr>
 * <tr><td>-51</td><td>WRONG NODE TYPE</td><td>the node's type does not allow the operation: outcomes of a utility node, evidence on a node outside the temporal plate, an arc between types that cannot be joined, a file format without a place for the node</td></tr>
 * <tr><td>-52</td><td>(none)</td><td>a data-set column of the other kind: a class node matched to a continuous column</td></tr>
 * <tr><td>-99</td><td>(none)</td><td>a learner ran out of the time it was given</td></tr>
 * <tr><td>-100</td><td>FILE READ ERROR</td><td>marks the warnings a reader logs about a file it still reads (a single-state node given a second state); never the code of an exception</td></tr>
 * <tr><td>-101</td><td>FILE WRITE ERROR</td><td>writing a file (a network, data-set or knowledge file) failed after the file was made, on a full disk for one; the file was left as it was</td></tr>
 * <tr><td>-102</td><td>END OF FILE</td><td>a file of a text format is empty</td></tr>
 * <tr><td>-103</td><td>FILE I/O FAILED</td><td>a file cannot be opened or made (no such file or folder, a folder of that name, a name too long for its folder), cannot be read, or is not one its reader takes (a native XML document, a data file, a knowledge file); the message names the path and says why, every reader and writer in the system's words</td></tr>
 * <tr><td>-111</td><td>NO MORE TOKENS</td><td>the end of the text inside a reader; a reader reports an unexpected end as -127 or -128, so it never reaches an exception</td></tr>
 * <tr><td>-126</td><td>LEXICAL ERROR</td><td>a file holds a character or marker its format does not allow</td></tr>
 * <tr><td>-127</td><td>SYNTAX ERROR</td><td>a file breaks its format's syntax or holds a construct the engine cannot express; the message names the line</td></tr>
 * <tr><td>-128</td><td>UNEXPECTED EOF</td><td>a file ends inside a statement or block</td></tr>
 * </table>
 *
 * <p>A name is the text the engine records for a code logged without a message of its own; codes
 * without a name always come with their message.
 */
package tarsk;
