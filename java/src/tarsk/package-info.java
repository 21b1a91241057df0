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
 * <p>Contents: <a href="#nodes">nodes, definitions and evidence</a>, <a href="#identifiers">identifiers</a>,
 * <a href="#updating">belief updating</a>, <a href="#changes">evidence and changes at scale</a>,
 * <a href="#influence-diagrams">influence diagrams</a>, <a href="#dynamic-networks">dynamic networks</a>,
 * <a href="#equations">equations</a>, <a href="#diagnosis">diagnosis</a>, <a href="#files">files</a>,
 * <a href="#threads">objects and threads</a>, <a href="#warnings">warnings</a> and
 * <a href="#failures">failures</a>; learning from data is the
 * {@link tarsk.learning learning package}'s.
 *
 * <h2 id="nodes">Nodes, definitions and evidence</h2>
 *
 * <p>Nodes are addressed by handle (an int, stable for the node's life) or by identifier; every method
 * that takes a node has both forms. A node's kind is one of the codes of {@link tarsk.NodeType}:
 * <ul>
 * <li>18, a chance node with a conditional probability table (CPT);</li>
 * <li>20, a deterministic node, whose truth table names one outcome per configuration of the parents;</li>
 * <li>146 noisy-MAX, 274 noisy-adder, 82 DeMorgan and 50 CAST: canonical and qualitative nodes, whose
 * tables are computed from a few parameters per parent;</li>
 * <li>17, a decision; 8, a utility; 520, a multi-attribute utility, a combination of utility nodes;</li>
 * <li>4, an equation (continuous) node, see <a href="#equations">Equations</a>.</li>
 * </ul>
 *
 * <p>A definition table ({@link tarsk.Network#setNodeDefinition(int, double[])},
 * {@link tarsk.Network#getNodeDefinition(int)}, {@link tarsk.Network#getNodeValue(int)}) is a flat array:
 * one block per configuration of the parents, parents in the order of
 * {@link tarsk.Network#getParents(int)}, the last parent varying fastest, and the node's own outcomes
 * fastest of all. A node's outcomes can be added, inserted, removed, renamed and replaced at once
 * ({@link tarsk.Network#setOutcomes(int, String[], int[])}); the tables of the node and of its children
 * follow, and each row of a truth table stays one outcome: a new parent outcome's rows name the first
 * outcome, and a row whose outcome is deleted names the first one left.
 *
 * <p>Evidence is of every kind: an outcome observed ({@link tarsk.Network#setEvidence(int, int)}), a
 * number observed ({@link tarsk.Network#setContEvidence(int, double)}, at an equation node or a discrete
 * node with intervals), likelihoods (virtual evidence,
 * {@link tarsk.Network#setVirtualEvidence(int, double[])}), an intervention that sets a node and tells
 * its parents nothing ({@link tarsk.Network#setControlledValue(int, int)}), and the evidence that
 * deterministic relations imply ({@link tarsk.Network#isPropagatedEvidence(int)}). Relevance
 * reasoning works out which values a change leaves stale and which outcomes the evidence rules out or
 * implies; only table entries that are exactly 0 rule an outcome out or imply one.
 *
 * <p>Besides its nodes a network holds submodels (with their text boxes), saved cases of evidence,
 * observation costs, user properties and documentation links, and the layout of its nodes, which it can
 * also make itself. It can be copied, a node marginalized out and an arc reversed, and it answers the
 * probability of the evidence ({@link tarsk.Network#probEvidence()}).
 *
 * <h2 id="identifiers">Identifiers</h2>
 *
 * <p>Nodes, submodels, the network, outcomes and user properties are named by identifiers: a text that
 * begins with a letter and goes on with letters, digits and '_'.
 * <ul>
 * <li>A letter is an ASCII letter (A to Z, a to
 * z) or a character beyond ASCII that Unicode lets begin a word in an identifier (its property
 * XID_Start): the letters and ideographs of every script ("&eacute;", "&szlig;", "&alpha;", "&#x436;", "&#x4E2D;").</li>
 * <li>After the
 * first character, as ASCII digits and '_' may, so may the characters Unicode lets continue such a word
 * (XID_Continue): their combining marks ("&#x301;"), the digits of other scripts ("&#x663;") and joining
 * punctuation such as "&#x203F;" and "&middot;", which begin none ("Identifier '&#x663;' is invalid - ...;
 * U+0663, a mark, digit or joining punctuation, cannot begin an identifier").</li>
 * <li>The rule follows the tables
 * of Unicode 14, whatever the machine; a character that Unicode had not assigned by version 14 counts as
 * a letter too, so that the identifiers of a later version still read.</li>
 * <li>No letter are controls (U+0085), spaces and other separators (U+00A0, U+2028,
 * U+3000), invisible and formatting characters (U+200B, U+200D, U+FEFF, the soft hyphen U+00AD, the
 * direction controls U+202A to U+202E and U+2066 to U+2069, variation selectors), non-characters (U+FFFE,
 * U+FFFF), private-use characters, symbols and emoji ("&euro;", "&deg;", "&sup2;", "&#x1F600;") and other punctuation.</li>
 * </ul>
 * <p>Every method that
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
 * <h2 id="updating">Belief updating</h2>
 *
 * <p>{@link tarsk.Network#updateBeliefs()} computes the posteriors of a Bayesian network with the
 * algorithm {@link tarsk.Network#setBayesianAlgorithm(int)} chose, one of the codes of
 * {@link tarsk.Algorithm}: 0 junction-tree clustering (exact, the default), 1 logic sampling, 2
 * polytree message passing (exact on singly connected networks), 3 and 5 likelihood weighting, 4
 * self-importance sampling, 6 backward sampling, 7 adaptive importance sampling, 8 EPIS sampling, 9
 * loopy belief propagation, 10 the second clustering engine (exact), 11 and 12 relevance decomposition
 * (exact). The network also answers the most probable explanation of the evidence
 * ({@link tarsk.Network#mostProbableExplanation()}) and an annealed MAP configuration of chosen nodes
 * ({@link tarsk.Network#annealedMap(int[], AnnealedMapTuning)}).
 *
 * <p>{@link tarsk.Network#updateBeliefs()} says which values an update makes valid and the codes it fails
 * with, and <a href="doc-files/belief-updating.html">belief updating in detail</a> how the exact algorithms
 * answer evidence of very small probability, what that keeps in memory, and every case behind each code.
 *
 * <h3 id="memory">Exact updating and memory</h3>
 *
 * <p>Exact updating keeps little in memory: the junction tree stores only its smaller cliques; a clique
 * of 2^17 entries or more is rebuilt block by block wherever it is needed, with the same results to the
 * last bit, so munin1 (219 million table entries) updates in about 0.4 GB. The memory check before a
 * tree is built counts what the update keeps (stored cliques, separators, messages, merged potentials),
 * within a few percent of the measured peak. Relevance decomposition (codes 11, 12 and the fallback of
 * code 0 above the clique-weight limit) answers every sub-network whose tree fits at once and splits
 * only the others, so a 100,000-node chain or a network just above the limit is answered in seconds.
 * The table blocks a network's updates need are kept for its next update, and spare ones are given back
 * when memory runs short.
 *
 * <h2 id="changes">Evidence and changes at scale</h2>
 *
 * <p>Findings set, changed or cleared one by one (hard, by number, virtual, of equation nodes,
 * controlled, per slice), new and removed arcs, deleted nodes, tables, outcomes and node types cost
 * time in proportion to what they change: relevance reasoning notes them and walks the graph once for
 * all of them when a validity is next read or set, an update starts, or the graph is about to change in
 * a way the walk depends on, with the same stale values as a walk after each change. Measured: 24,000
 * findings on a network of 28,000 nodes take about 10 ms, and removing an arc into each of 4,000
 * observed leaves, or deleting them, about 20 ms.
 *
 * <p>Findings are noted also where deterministic propagation derives evidence, and in influence
 * diagrams: 12,000 findings, some refused as contradictions, on 28,000 nodes whose leaves are the AND of
 * two variables take under 0.1 s, in an influence diagram too, and 60,002 findings on a relational
 * network of 70,000 nodes whose tables hold many zero entries about 0.2 s. There the walks owed are done
 * at once when a finding makes a decision an ancestor of evidence,
 * when a decision's own evidence changes, and for likelihoods in influence diagrams; other changes of
 * networks that hold propagated evidence, removed arcs in influence diagrams and a removed arc where
 * deterministic propagation would act on the evidence are walked at once.
 *
 * <p>In a dynamic network, whose temporal arcs and later slices the walk does not follow, each change
 * makes stale every value connected to it (and a plate node's value, which holds all its slices, and
 * through the temporal arcs of a deleted node), and a change of a temporal table every value; the walks
 * owed are done at once before a temporal type changes or a node that is not contemporal goes, as
 * either may leave the network without later slices.
 *
 * <p>A finding cleared takes away and derives again only the implied findings that rested on it: 2,000
 * findings of one drawn configuration of 10,000 nodes, four in five deterministic, are cleared one by
 * one in 0.1 to 0.3 s, and 1,000 findings on munin in about 15 ms; at 20,000 nodes 0.6 to 1.2 s, most of
 * it the walks of the last clears, which are done at once while implied findings are held and reach
 * most of the network once few findings are left.
 *
 * <p>What propagation implies does not depend on the order
 * of a node's parents or of the findings. An implied outcome separates nothing: the walks pass an
 * implied node as one without evidence, so a change on one side of it makes the values on the other
 * side stale (the node itself shows its outcome). A finding is refused with -26, nothing set, whenever
 * the rules leave some node's outcome with probability 0 (a family whose evidence, set or implied, its
 * table rules out), whatever the order of the findings. An implied node whose own likelihoods rule its
 * outcome out has no valid value, as a root whose likelihoods rule out its table has none.
 *
 * <h2 id="influence-diagrams">Influence diagrams</h2>
 *
 * <p>A network with decision or utility nodes is an influence diagram: {@link tarsk.Network#updateBeliefs()}
 * solves it with the algorithm {@link tarsk.Network#setInfluenceDiagramAlgorithm(int)} chose. Cooper's
 * algorithm ({@link tarsk.Algorithm#ID_COOPER}, the default) evaluates every configuration of the scenario
 * nodes: the decisions without evidence and the nodes without evidence observed before a decision (its
 * parents; also before a decision already made, since what was to be seen then still tells of the
 * utility), as far as the expected utility depends on them.
 *
 * <p>Each value then holds one block per configuration of the scenario nodes it
 * depends on, its indexing parents ({@link tarsk.Network#getValueIndexingParents(int)}, the first slowest,
 * in the decision order: decisions after those they descend from, those no path orders by identifier, each
 * decision's observations just before it, causes first and the others by identifier; the same however the
 * network was built or read):
 * the beliefs of a chance node, the expected utility of a utility node, and for a decision the expected
 * utility of each choice (the best later choices taken, the later observations averaged), the choices
 * fastest.
 *
 * <p>A decision gets a policy exactly when it is a scenario node: when the expected utility
 * depends on it, directly, through an observation made before a later decision, or through evidence below
 * a later decision that rules that decision's choices in or out; its choices are then valued even where
 * they are all worth the same. Any other decision gets no policy: its value stays invalid and indexes no
 * value, whatever its place in the decision order, the number of utility nodes and the relevance setting;
 * so does a decision some of whose choices a finding below it makes impossible while the expected utility
 * does not depend on it.
 *
 * <p>The belief of
 * an observation made before a decision is given the scenario nodes before it, the later decisions taken
 * as uniformly random (not as any particular choice), so it does not depend on the order in which choices
 * are tried.
 *
 * <p>Likelihoods (virtual evidence) and interventions count in every configuration, as other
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
 * <p>The best-policy algorithm ({@link tarsk.Algorithm#ID_BEST_POLICY}) answers one recommended choice for
 * the first decision without evidence: the later decisions are fixed one by one, from the last, to their
 * most probable choice given the evidence and the best utility, whatever is observed before them, and
 * evidence below the decision weighs each choice by its chance given that choice. It does no backward
 * induction, so it can differ from Cooper's first choice, for instance where a test pays only through the
 * later decision that uses its outcome. {@link tarsk.ValueOfInfo} computes the value of information of
 * observations before a decision, seen from any action up to it. Both solvers take the decisions in the
 * order above, which only the arcs and the identifiers set (decisions no path orders, and the
 * observations first made before the same decision, by identifier), so that the same diagram built or
 * read any way is indexed alike.
 *
 * <p>Evidence that is impossible whatever the decisions choose is refused with -43 by both solvers
 * before anything else, however the diagram was built or read, and said once, naming the findings,
 * likelihoods and interventions set ("The evidence is impossible whatever the decisions choose: the
 * findings on B, E have probability 0 together"); what the solvers' private working copies log never
 * reaches the caller. Cooper's algorithm costs about the number of configurations of its scenario nodes
 * times one belief update (a utility over scenario nodes alone is read from its table, and the last
 * decisions nothing else depends on share one run), so a chain of 8 decisions of 6 choices (1.68 million
 * configurations) takes about a second; {@link tarsk.Algorithm#ID_COOPER} gives the figures.
 *
 * <h2 id="dynamic-networks">Dynamic networks</h2>
 *
 * <p>A dynamic network's nodes get their temporal types ({@link tarsk.Network#setNodeTemporalType(int, int)})
 * before their arcs: an arc is refused between types it cannot join (a plate node's children are plate or
 * terminal nodes, a terminal node's children terminal nodes), and so is a type that a node's arcs forbid:
 * a node cannot become a plate node while a child of it is outside the plate, nor a terminal node while a
 * child is no terminal node, so with the arcs in place the types must be set from the children up. The
 * temporal plate holds contemporal, anchor, terminal and plate nodes; temporal arcs may be of any order,
 * with a table per order ({@link tarsk.Network#setNodeTemporalDefinition(int, int, double[])}), and equation
 * nodes take temporal equations; evidence is entered per slice
 * ({@link tarsk.Network#setTemporalEvidence(int, int, int)}).
 *
 * <p>A dynamic network is updated through its unrolled form: the value of a plate node in slice t
 * (one block per slice, see {@link tarsk.Network#getNodeValue(int)}) is its smoothed belief, given the
 * evidence of every slice, later ones included. A filtered belief, given the evidence up to slice t
 * only, is the value in slice t after an update with no evidence entered in the slices after t; a
 * prediction for slice t + k is the value in that slice after the same update.
 *
 * <p>{@link tarsk.Network#unroll()} gives the unrolled network itself. A dynamic influence diagram whose
 * plate values would be indexed by the slice copies of its decisions and observations is refused by the
 * dynamic update, and the value of information refuses dynamic networks, each with a message; the network
 * {@code unroll} returns is solved with every indexed value, its decisions taken in the order of time:
 * those before the plate (anchor and contemporal) first, the plate decisions slice by slice, the terminal
 * ones after the last slice (arcs from every decision of one step into every one of the next say so).
 *
 * <p>Where its evidence needs the discretized update, every equation node of a dynamic network that is not
 * a constant needs intervals of its own, or the update is refused naming those that have none.
 * A dynamic diagram's refusal names the first value it cannot index in the order of time (the nodes
 * before the plate, each slice, the terminal nodes; within each, causes before their effects, the others
 * by identifier), the same however the network was built or read.
 *
 * <p>A question of the temporal structure
 * ({@link tarsk.Network#getTemporalParents(int, int)} and the other temporal getters), or a temporal
 * change that is refused, leaves a network without a dynamic part without one: its slice count stays 0.
 *
 * <h2 id="equations">Equations</h2>
 *
 * <p>Equation nodes ({@link tarsk.Network#setNodeEquation(int, String)}) are continuous nodes defined by
 * an expression of their parents in the engine's own language: arithmetic, comparisons, conditionals, 64
 * built-in functions (random distributions among them) and user-defined functions. A network with equation
 * nodes is updated by sampling them, or through their discretization into intervals of their bounds
 * ({@link tarsk.Network#setNodeEquationDiscretization(int, DiscretizationInterval[])}), through which
 * diagnosis sessions also work on them. Equation nodes cannot be used in influence diagrams.
 *
 * <h2 id="diagnosis">Diagnosis</h2>
 *
 * <p>A diagnosis session ({@link tarsk.DiagNetwork}) over a network whose nodes are marked as faults and
 * observations pursues one fault or several, enters observations, gives the faults' probabilities and ranks
 * the tests not yet performed: for one pursued fault by the measures 0x200, 0x400 and 0x800, and for
 * several by the distance, certainty and entropy families, with observation costs and test-group costs
 * under every measure; also over networks with equation nodes, through a discretized copy.
 *
 * <p>How costs are weighed: a
 * test's value is the size of its strength (how much it is expected to move the pursued faults) less the
 * network's user property {@code DIAG_alphaValue} (default 1, added to the network the first time a cost
 * is weighed) times its cost, and tests come by value, largest first, so a cost never raises a test; 0
 * ranks by strength alone, a larger weight favours cheap tests (the class comment of
 * {@link tarsk.DiagNetwork} shows how to set it), and a negative, infinite or NaN weight is refused with
 * code -4 at the ranking (a text that is not wholly a number reads as 0).
 *
 * <p>A session reads the network as
 * it is at each call: fault probabilities and rankings come from the same tables and costs, also after
 * they changed since the session was made (its private copies of the network are taken again only when
 * the network changed, so a session that observes and ranks in turn pays for no copy).
 *
 * <p>Observations that
 * are impossible together are refused with -43 by every call that computes from them, also where an
 * observed node stands between them and the faults, and a refused call leaves the network's values and
 * the last results as they were; such a refusal names each observation the others rule out and the
 * rows of its table that do, and says to release it.
 *
 * <p>A test's cost is the same under every measure: the
 * entry of its cost table at its cost parents' observed outcomes and, over cost parents without evidence,
 * the expected cost under their joint posterior given the evidence (a test none of whose possible entries
 * is available is not rated), plus the cost of its test groups not yet started: a group starts when one
 * of its tests is performed (its outcome set as evidence), not when other evidence only implies a test's
 * outcome.
 *
 * <p>A session whose fault node's outcomes are reordered refuses every call but
 * {@link tarsk.DiagNetwork#restart()} until it is restarted, which follows the fault to its new place; so
 * does a session one of whose faults is no longer marked as one, whose restart drops that fault.
 *
 * <h2 id="files">Files</h2>
 *
 * <p>{@link tarsk.Network#readFile(String)} and {@link tarsk.Network#writeFile(String)} take the format from
 * the file's extension: the native XML format ({@code .xvrk}, {@code .qvrk}, with the layout element and the
 * dynamic section; also from and to strings, {@link tarsk.Network#readString(String)},
 * {@link tarsk.Network#writeString()}), the native text format ({@code .vrk}), and the formats of other
 * modelling tools: Netica ({@code .dne}), Hugin ({@code .net}), MSBN ({@code .dsc}), Ergo ({@code .erg}) and
 * XMLBIF ({@code .bif}), and KI knowledge bases ({@code .dxp}, read only). What a reader fills in, renames or
 * passes over is said in a <a href="#warnings">warning</a>, and a file written reads back to the same network
 * but for what its format drops. A write that memory cannot hold fails with -42 naming the node, a file that
 * cannot be made with -103, and a write that fails after the file was made, on a full disk, with -101, for
 * network, data-set and knowledge files alike, each with the system's reason and the old file kept.
 *
 * <p>What every reader and writer does, and what each format keeps, drops, changes, fills in, repairs and
 * refuses, is on pages of their own: <a href="doc-files/reading-and-writing.html">reading and writing
 * files</a>, and one page per format, <a href="doc-files/native-xml.html">native XML</a>,
 * <a href="doc-files/native-text.html">native text</a>, <a href="doc-files/netica.html">Netica</a>,
 * <a href="doc-files/hugin.html">Hugin</a>, <a href="doc-files/msbn.html">MSBN</a>,
 * <a href="doc-files/ergo.html">Ergo</a>, <a href="doc-files/xmlbif.html">XMLBIF</a> and
 * <a href="doc-files/knowledge-base.html">KI knowledge bases</a>.
 *
 * <h2 id="threads">Objects and threads</h2>
 *
 * <p>{@link tarsk.Network} and the other classes holding engine objects are {@code AutoCloseable}:
 * {@code close()} frees the engine's memory at once; an object never closed is freed after it becomes
 * unreachable. One object serves one thread at a time: calls from several threads on one network wait for
 * each other. A call that works on other objects too ({@code EM.learn} on its data set and network, a
 * validator on its network and data set, {@code calcConfidenceIntervals} on its instance counts) holds all
 * of them for its length, in a fixed order, so that another thread can neither close nor change them under
 * it and two such calls never wait for each other forever. Networks of their own on different threads run
 * in parallel. {@link tarsk.Wrapper} says more.
 *
 * <h2 id="warnings">Warnings</h2>
 *
 * <p>Warnings throw nothing. What a call only warns about (a data-set column that matches no node, a
 * misspelt {@code HypoxiaIn02} say, which {@code DataSet.matchNetwork} leaves out while learning takes its
 * node as never observed; records a validation could not evaluate; what a reader filled in) is a line of
 * code 0 in the network's log, and the network keeps its log to itself. To see the warnings, redirect the
 * log before the call: {@code net.redirectLog(2)} prints each line ("0: Warning: 1 of the 20 columns ...")
 * on standard error, {@code net.redirectLog("tarsk.log")} appends them to a file. The matches
 * {@code matchNetwork} returns tell which nodes got a column: a node whose handle is the {@code node} of no
 * returned {@code DataMatch} has none.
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
 * text the operation handed back (a data file's fault, a parser's position), then the errors the
 * engine logged during this call, then at most ten of its warnings and notes (what a reader passed
 * over or filled in on the way), each in the order logged (never those of an earlier call, and also
 * while the log is redirected). Where there were more, a last line counts them: "(36 further
 * messages not shown; Network.redirectLog before the call writes every message)".
 * {@link tarsk.TARSKException#getErrorCode()} gives the code; each method's comment
 * lists the codes it raises and when.
 * <p>For example, deleting an outcome of a node "A" that has two:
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
 * <tr><td>-1</td><td>GENERAL ERROR</td><td>the operation cannot be done with what it was given: data a learner cannot learn from (too few records, missing values, a variable with one state), a fold count of a cross validation, a pattern that cannot be oriented without a cycle, a position a DeMorgan getter does not know, an expression of a multi-attribute utility node that names no utility node before it or draws random numbers; also an Error of the virtual machine that a call meets and that did not come of want of memory (an AssertionError or StackOverflowError of a constructor, a class the class set lacks or whose initialisation failed otherwise), which a native method never throws as it came: the message names it, "The Java virtual machine failed in Network.getNodeChartSize (java.lang.StackOverflowError)"</td></tr>
 * <tr><td>-2</td><td>OUT OF RANGE</td><td>something named does not exist or exists already: a handle, index or position outside its range, an arc or submodel that is not there or is there already (also an arc whose reverse exists: a cycle of two nodes), the identifier of a new node that another node has ({@link tarsk.Network#addNode(int, String)}), an unknown file format, a tuning or code outside its list, an outcome that the evidence makes impossible, an edit that would leave a node fewer than two outcomes, a temporal arc or type the temporal plate does not allow, a decision the best-policy algorithm cannot answer</td></tr>
 * <tr><td>-3</td><td>NO ITEM</td><td>there is nothing to read or remove: no point values or intervals, no class node, no validation results, likelihoods that are all 0, a discretization method or count the data set does not know</td></tr>
 * <tr><td>-4</td><td>INVALID VALUE</td><td>a value outside what it may be: a likelihood, weight or belief outside [0, 1] or NaN, a temporal type outside 0 to 3, bounds that are not ascending, results asked for before they were computed, a text, identifier or path holding the character U+0000 (the engine's texts end at it) or half of a surrogate pair alone (it encodes no character); the message gives its index, and the operation is the Java method</td></tr>
 * <tr><td>-5</td><td>NO USEFUL SAMPLES</td><td>a sampling algorithm drew no sample that agrees with the evidence; or an answer came out as no finite number (NaN or infinite): a value an update would answer, the probability of evidence or a number of a diagnosis ranking, whatever computed it; the message names the node or test, and nothing changed</td></tr>
 * <tr><td>-6</td><td>(none)</td><td>an equation cannot be evaluated</td></tr>
 * <tr><td>-11</td><td>(none)</td><td>an arc would close a directed cycle through three or more nodes (a cycle of two is -2)</td></tr>
 * <tr><td>-19</td><td>WRONG NUM STATES</td><td>a node has too few outcomes, or too few intervals were asked for</td></tr>
 * <tr><td>-26</td><td>(none)</td><td>evidence contradicts evidence already set, in whatever order it is set: the node's own table gives the outcome probability 0 where its parents are at their evidence, another outcome of the node is implied by it, or through deterministic nodes the new evidence implies an outcome that other evidence rules out</td></tr>
 * <tr><td>-30</td><td>ILLEGAL IDENTIFIER</td><td>an identifier names nothing it should: a validator's node that is no class node or has no column, a learner's class variable that is not in the data set</td></tr>
 * <tr><td>-32</td><td>DUPLICATED IDENTIFIER</td><td>an identifier or item is taken already: the new identifier of a renamed node ({@link tarsk.Network#setNodeId(int, String)}; a new node's is -2), a data-set variable, a class node, a cost arc, a label of a discretization interval</td></tr>
 * <tr><td>-42</td><td>OUT OF MEMORY</td><td>tables or a junction tree would not fit in memory, a table would have more entries than one table can hold (more than 2147483647: a node of many parents whose table is computed, such as a noisy-MAX node of 64 parents, named with the entries its table would have), or a junction tree cannot be built. The probability of evidence answers it for every failure.
 * <ul>
 * <li>The message says what (the entries and bytes needed and the largest clique, what the call asked for when memory was refused, or why the triangulation failed) and how much memory was left (where the process has an address-space limit that leaves less, how much room it left under that limit: "... it asked for 40 bytes more, which the system refused with 31.7 MB of address space left under the process's limit"), also when memory ran out while the message itself was made, which then names the Java method and what it asked for as any other.</li>
 * <li>Memory that runs out outside the engine's operations names the Java method as the operation, and so does a result or argument copy the Java heap cannot hold, saying what the call asked for (so many bytes, so many texts of so many characters, an array of so many objects) and what the heap has free.</li>
 * <li>A native method never throws the virtual machine's OutOfMemoryError: "Out of memory in Network.writeString: the Java heap cannot hold what the call makes (Java heap space): it asked for 21.0 MB, and 7.2 MB of the Java heap's 8.4 MB is free"; nor a class that could not be initialised for want of memory (each later use meets a NoClassDefFoundError "Could not initialize class", caused by an OutOfMemoryError), which the message names: "The Java virtual machine failed in Network.getNodeChartSize (java.lang.NoClassDefFoundError: ...): 15.5 MB of the Java heap's 16.3 MB is free". Any other Error of the virtual machine that a call meets is -1, named alike.</li>
 * <li>The java.awt classes of the results, and the package's own, are initialised when the library loads, so that a first call under a full heap leaves them usable.</li>
 * <li>Where the heap is too full to hold even the exception, a spare one the library made while the heap had room carries the message and is never written again, see {@link tarsk.TARSKException}.</li>
 * </ul></td></tr>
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
