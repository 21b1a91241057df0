package tarsk;

/**
 * A Bayesian network or influence diagram held by the engine: its nodes with their definitions,
 * arcs, evidence and values, its submodels and layout, and its settings. Nodes are addressed by
 * handle (an int, stable for the node's life) or by identifier; nearly every method that takes a
 * node has both forms. Close the network when done (it implements AutoCloseable); objects made
 * over it (diagnosis sessions, value-of-information requests, validators) must be closed first.
 *
 * <p>Reading a network, observing outcomes and reading posteriors:
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     net.setEvidence("XRay", "abnormal");
 *     net.setEvidence("Dyspnoea", "present");
 *     net.updateBeliefs();
 *     String[] outcomes = net.getOutcomeIds("LungCancer");
 *     double[] posterior = net.getNodeValue("LungCancer");
 *     for (int i = 0; i < outcomes.length; i++) {
 *         System.out.println("P(LungCancer = " + outcomes[i] + " | evidence) = " + posterior[i]);
 *     }
 *     net.writeFile("chest_clinic_copy.xvrk");
 * }
 * }</pre>
 *
 * <p>Definition tables ({@link #setNodeDefinition(int, double[])}, {@link #getNodeDefinition(int)},
 * {@link #getNodeValue(int)}) are flat arrays: one block per configuration of the parents, parents
 * in the order of {@link #getParents(int)} with the last varying fastest, and the node's own
 * outcomes fastest of all. Every refusal is a {@link TARSKException}; the package documentation
 * lists the engine's error codes.
 */
public class Network extends Wrapper {
    /** Makes an empty network: no nodes, identifier and name "Unnamed", the default settings. */
    public Network() {
        attach(createNative(), Network::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    /**
     * Destroys a native object of this class by its address; {@link #close()} and the cleaner call it, programs never need to.
     *
     * @param peer the address of the native object; 0 is ignored
     */
    protected static native void deleteNative(long peer);
    /**
     * Reads a network from a file, replacing this network's contents.
     * The format follows the file's extension, in any case: xvrk or qvrk (the <a href="doc-files/native-xml.html">native XML format</a>), vrk (the <a href="doc-files/native-text.html">native text format</a>), and the formats of other tools where they are built: dne (<a href="doc-files/netica.html">Netica</a>), net (<a href="doc-files/hugin.html">Hugin</a>), dsc (<a href="doc-files/msbn.html">MSBN</a>), erg (<a href="doc-files/ergo.html">Ergo</a>), bif (<a href="doc-files/xmlbif.html">XMLBIF</a>) and dxp (<a href="doc-files/knowledge-base.html">KI knowledge bases</a>, read only). A failed read leaves the network as it was. A read that succeeds has lost nothing. Every setting a file can hold and this one does not give (the sample counts, the algorithm choices, the EPIS parameters, the tuning of the annealed search) is what a new network has, whatever this network held before.
     * <p>What a reader fills in where the file leaves it out (a node's states or table, where the format lets them default), renames (a state named twice), repairs (a state name that is no identifier) or passes over (a word it does not know, once per block with a count) is said in a warning of the network's log that names the node or word and the line; a warning throws nothing (see <a href="{@docRoot}/tarsk/package-summary.html#warnings">warnings</a> for how to see one). What is no harm to pass over is warned of; what the network would lack fails the read.</p>
     * <p><a href="doc-files/reading-and-writing.html">Reading and writing files</a> says what every reader fills in, repairs, passes over and refuses, and each format's page, linked above, what its reader alone does.</p>
     *
     * @param path the file's path
     * @throws TARSKException when this object was closed or path is null
     * @throws TARSKException with code -2 ("TARSK error -2 in function ReadFile") when the file's extension names no format the engine reads; the message names the file and lists the extensions ("Unknown File Format: the extension '.txt' of 'net.txt' names no format; the formats are chosen by the extensions .xvrk, .qvrk, .vrk, .dne, .net, .dsc, .erg, .bif and .dxp, in any case (.dxp for reading only)")
     * @throws TARSKException with code -103 ("TARSK error -103 in function ReadFile") when the file cannot be opened, or an XML file is not a network document. The cases:
     * <ul>
     * <li>the file cannot be opened: the message names the path and the system's reason ("Can't open file net.xvrk: No such file or directory"; the text formats "OPEN FILE FAILED: net.dne: No such file or directory"; a folder "Is a directory", a name too long for its folder "File name too long");</li>
     * <li>the path names a named pipe that no process writes (also through a symbolic link): it is refused at once, never waited on ("Can't open file in.xvrk: it is a named pipe that no process writes, and a read does not wait for one"), where the open would have held the read, and this network's lock, for ever; a pipe that a process writes is read as a file is;</li>
     * <li>a native XML or XMLBIF file is not a network document: the message names the line and column and what is wrong, an entity it declares or refers to, or an encoding it names that the readers do not decode among them (<a href="doc-files/reading-and-writing.html#files-xml">both XML formats</a>, <a href="doc-files/native-xml.html#xvrk-reading">native XML</a>).</li>
     * </ul>
     * @throws TARSKException with code -102 ("TARSK error -102 in function ReadFile") when a file of a text format is empty
     * @throws TARSKException with code -127 ("TARSK error -127 in function ReadFile") when a file of a text format breaks its syntax, holds a character it does not allow, or holds a construct the engine cannot express (a Hugin class file, a continuous or function node, a Netica time-delay link), or gives a node parents whose table it cannot hold the numbers of, refused before any table is built ("Node ("C") with 64 parents would have a table of more than 1125899906842624 entries, but the file of 2048 bytes cannot give so many numbers; the file is damaged"); the message names the line
     * @throws TARSKException when a read in which the reader reported an error fails with the code of the first error it reported, after reporting every one with its line. The codes:
     * <ul>
     * <li>a statement it cannot read as written, -127;</li>
     * <li>a whole number written with an exponent or beyond the int range, -2;</li>
     * <li>in the native text and knowledge-base formats a node the file names and does not declare, and an outcome beyond a node's or (knowledge base) a row of probabilities of the wrong length, -2;</li>
     * <li>a native text SUBMODEL that names no submodel of the file, -30;</li>
     * <li>in the native formats a noisy-OR or noisy-AND row that no parameters give, and in the native text format a CAST weight outside -1 to 1, -4;</li>
     * <li>except that in the text formats of other tools a read whose error left part of the network unread, or a file that ends inside a block, ends with a verdict of its own, -127 or -128, whatever the first error's code was (<a href="doc-files/reading-and-writing.html#files-errors">errors and refusals</a>).</li>
     * </ul>
     */
    public synchronized native void readFile(String path);
    /**
     * Reads a network in the native XML format from a text, replacing this network's contents. The text is read as the characters it holds: an encoding that its XML declaration names (that of a file it came from, windows-1252 or any other) is ignored. A failed read leaves the network as it was. Elements and attributes the reader does not know are passed over with one warning per name (and element it stands in) that says where the name first stood and how many times it occurred.
     *
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException with code -103 ("TARSK error -103 in function ReadString") when the text is not a native XML network document; the message names the line and column and what is wrong. An entity declaration is refused at the declaration, whatever the entity and whether it is used ("Entity declarations are not accepted (entity 'e')"), and a reference to an entity the text does not declare at the reference ("undefined entity"), also when the text names a DTD outside itself, which is never read
     */
    public synchronized native void readString(String text);
    /**
     * Writes the network to a file in the format its extension names (as {@link #readFile(String)} reads them).
     * The file is replaced only by a whole file: a refused or failed write leaves it as it was.
     * <ul>
     * <li>The native XML format (xvrk, qvrk) keeps the whole network, its settings among them (the algorithm choices, sample counts, random seed and relevance switch), and every text byte for byte.</li>
     * <li>No format keeps what belongs to the work on a network rather than to the network itself: the current evidence (findings, likelihoods, controlled values and the evidence of equation nodes, in every slice of a dynamic network), the values the last update computed (beliefs, policies, expected utilities, samples; every value of a network read back is invalid until it is updated) and the redirection of the log.</li>
     * <li>In both native formats a file the writer wrote, read and written again, is the same file, byte for byte, and so it is in the Netica (dne), Hugin (net) and XMLBIF (bif) formats.</li>
     * <li>The other formats drop what they have no place for and what leaves the model alone, and nothing else; the formats of other tools write node kinds they do not have as the tables those compute; and every format refuses, naming the node, a part of the model it cannot hold.</li>
     * <li>Every writer but XMLBIF's writes the nodes parents first, so a network whose nodes were not made parents first reads back with other handles.</li>
     * </ul>
     * <p><a href="doc-files/reading-and-writing.html#files-writing">Reading and writing files</a> says what every writer keeps, drops, changes and refuses, and the page of each format what its writer alone does: <a href="doc-files/native-xml.html#xvrk-writing">native XML</a>, <a href="doc-files/native-text.html#vrk-writing">native text</a> (vrk), <a href="doc-files/netica.html#dne-writing">Netica</a> (dne), <a href="doc-files/hugin.html#net-writing">Hugin</a> (net), <a href="doc-files/msbn.html#dsc-writing">MSBN</a> (dsc), <a href="doc-files/ergo.html#erg-writing">Ergo</a> (erg), <a href="doc-files/xmlbif.html#bif-writing">XMLBIF</a> (bif).</p>
     *
     * @param path the file's path
     * @throws TARSKException when this object was closed or path is null
     * @throws TARSKException with code -2 ("TARSK error -2 in function WriteFile") when the extension names no format the engine writes ("Unknown File Format: " followed by the file and the extensions known, as {@link #readFile(String)} says; KI files are only read), or the format cannot hold the network (a node of a kind it has no place for, a table holding NaN or an infinite number, identifiers or texts it would not read back, a text no XML document can hold, ...); the message names the node (or the network, a case, a submodel or a text box) and the reason, and the file is left as it was (<a href="doc-files/reading-and-writing.html#files-cannot-hold">what a format cannot hold</a>)
     * @throws TARSKException with code -30 ("TARSK error -30 in function WriteFile") when an identifier holds characters the native text format takes in no identifier (bytes outside ASCII letters, digits and '_'), named in the message
     * @throws TARSKException with code -42 ("TARSK error -42 in function WriteFile") when a table the format writes in full would have more entries than one table can hold or than can be counted (a noisy-MAX node of 40 parents written in the Netica (dne), Hugin (net), MSBN (dsc) or Ergo (erg) format, which write it as the table it computes: "Table too large: the table of node 'C' would have 2199023255552 entries ..."), or the memory the write needs cannot be had (the message names the node being written); the file is left as it was
     * @throws TARSKException with code -51 ("TARSK error -51 in function WriteFile") when the native text or XMLBIF format has no place for a node of the network (the native text format for temporal nodes and truth table rows that are not one outcome; XMLBIF for nodes other than probability and truth tables, decisions and utilities, and more), named in the message with its kind and what the format holds; the file is left as it was (<a href="doc-files/native-text.html#vrk-writing">native text</a>, <a href="doc-files/xmlbif.html#bif-writing">XMLBIF</a>)
     * @throws TARSKException with code -101 ("TARSK error -101 in function WriteFile") when writing failed after the file was made (a full disk, a file-size limit); the file was left as it was ("Could not write net.xvrk: No space left on device; the file was left as it was")
     * @throws TARSKException with code -103 ("TARSK error -103 in function WriteFile") when the file cannot be made, or the path names something other than a file that can be written; the message names the path and the system's reason. The cases:
     * <ul>
     * <li>the file cannot be made: no such folder (also where a symbolic link points, which is left as it is), a folder of that name, a name too long for its folder, no permission (a symbolic link is followed: the file it names is replaced, or made where it points, and the link stays); for example "Cannot create the file net.xvrk: Is a directory", and in the native text format "OPEN FILE FAILED: net.vrk: Is a directory";</li>
     * <li>a path that names a named pipe, a socket or a block device (also through a symbolic link) is refused at once, named for what it is, and never waited on ("Cannot create the file out.xvrk: it is a named pipe, and only a regular file is written"), while a character device such as /dev/null is written in place;</li>
     * <li>a file that exists but cannot be replaced is refused for its own reason (one the caller may not write, "Permission denied", or, where no file can be made in its folder, "it cannot be replaced, as no file can be made beside it in ...").</li>
     * </ul>
     */
    public synchronized native void writeFile(String path);
    /**
     * Writes the network in the native XML format, with its layout. It keeps what {@link #writeFile(String)} keeps in that format: its settings and every text byte for byte; an empty network description reads back as empty, as from a file.
     *
     * @return the XML text
     * @throws TARSKException when this object was closed
     * @throws TARSKException with code -2 ("TARSK error -2 in function WriteString") when a text of the network holds a character that no XML document can hold (a control character other than tab, carriage return and line feed, U+FFFE or U+FFFF), or a truth table row is not one outcome (a single 1, zeros elsewhere), which the format, naming one outcome per row, would write as another; the message names the node (or the network, a case, a submodel or a text box) and the element and character, or the row
     * @throws TARSKException with code -42 ("TARSK error -42 in function WriteString") when memory for the text ran out (the message names the node being written, how long the text had grown and the memory left)
     */
    public synchronized native String writeString();
    /**
     * Writes the network in the native XML format without its layout.
     *
     * @return the XML text
     * @throws TARSKException when this object was closed
     * @throws TARSKException with code -2 ("TARSK error -2 in function WriteString") when a text of the network holds a character that no XML document can hold (a control character other than tab, carriage return and line feed, U+FFFE or U+FFFF); the message names the node (or the network or case), the element and the character
     * @throws TARSKException with code -42 ("TARSK error -42 in function WriteString") when memory for the text ran out (the message names the node being written, how long the text had grown and the memory left)
     */
    public synchronized native String writeMinString();
    /**
     * Computes the posterior of every target node (every node when there are no targets) given the evidence, with the algorithm {@link #setBayesianAlgorithm(int)} chose.
     * Influence diagrams are solved with the algorithm of {@link #setInfluenceDiagramAlgorithm(int)}, dynamic networks through their unrolled form. The best-policy algorithm ({@link Algorithm#ID_BEST_POLICY}) needs evidence on every parent of the first decision without evidence. Read the results with {@link #getNodeValue(int)}.
     * <h4>What an update changes</h4>
     * <ul>
     * <li>An update that fails, with any code, changes no value, whatever the kind of network: each stays valid or not, with the entries it had, an influence diagram's values with the nodes that index them ({@link #getValueIndexingParents(int)}) and an equation node's with its samples and their statistics.</li>
     * <li>An update of a Bayesian network with targets makes valid the targets' values only (a node with evidence shows its outcome), so that a node whose own likelihoods give 0 to every outcome its table allows, and which no target depends on, stays invalid.</li>
     * <li>Equation nodes answered through their discretization may hold rows that no sample filled, spread evenly over the intervals and logged ({@link #setNodeEquationDiscretization(int, DiscretizationInterval[])} says what they do to posteriors).</li>
     * </ul>
     * <h4>Evidence of very small probability</h4>
     * <p>Evidence whose probability lies below the smallest double is still answered. The exact algorithms (codes 0, 2, 10, 11 and 12) answer it, again in an extended range where their doubles underflowed, and under them a posterior that is positive but below the smallest double reads as that double, 4.9e-324, so that 0 means impossible. The samplers and loopy propagation answer such a posterior 0, which is no proof of impossibility. Every update computes in the processor's standard floating-point mode, whatever mode the calling thread is in.</p>
     * <p><a href="doc-files/belief-updating.html">Belief updating in detail</a> says the rest: how the exact algorithms bound what their doubles lost and when they use the extended range, what it costs and keeps in memory, what happens where it does not fit, the floating-point mode, what each kind of algorithm answers, and every case behind each code below.</p>
     * @throws TARSKException when this object was closed
     * @throws TARSKException with code -43 ("TARSK error -43 in function UpdateBeliefs") when the evidence is impossible (with targets, the evidence the targets depend on): every configuration consistent with it has probability 0, and the message says where (<a href="doc-files/belief-updating.html#code-43">how each case is judged and named</a>)
     * @throws TARSKException with code -2 ("TARSK error -2 in function UpdateBeliefs") when the network or the chosen algorithm cannot be solved as asked (equation nodes in an influence diagram; the best-policy algorithm with a parent of the first decision without evidence that has none, or with a multi-attribute utility it cannot fold; a dynamic influence diagram whose values a dynamic network cannot index, for which {@link #unroll()} gives the network to update), and the message says why (<a href="doc-files/belief-updating.html#code-2">the cases</a>)
     * @throws TARSKException with code -5 ("TARSK error -5 in function UpdateBeliefs") when the chosen algorithm found no answer that agrees with the evidence (a sampler kept no sample that agrees with it, loopy propagation gave every outcome of a node belief 0, Cooper's algorithm could evaluate no configuration of the decisions, an equation node got no valid sample), or an answer came out as no finite number, and the message says which case it is (<a href="doc-files/belief-updating.html#code-5">the cases</a>)
     * @throws TARSKException with code -42 ("TARSK error -42 in function UpdateBeliefs") when a junction tree cannot be built or would not fit (beyond the clique-weight limit, the memory the system can give, or a clique of more than 30 nodes), another table the update needs would not fit, or evidence or beliefs the doubles could not decide cannot be checked, and the message says which and why (<a href="doc-files/belief-updating.html#code-42">the cases</a>)
     * @throws TARSKException with code -19 ("TARSK error -19 in function UpdateBeliefs") when a dynamic network's evidence needs the update on the discretized equation nodes, and an equation node that is not a constant has no discretization intervals of its own; the message names those nodes (<a href="doc-files/belief-updating.html#code-19">more</a>)
     * @throws TARSKException with code -4 ("TARSK error -4 in function UpdateBeliefs") when a table the update reads holds no distribution (NaN, an infinite or negative entry, a row that does not sum to 1) or a utility that is not finite; the message names the node and the row, and for a temporal table of a plate node its order ("Node 'X': row 1 of its probability table for order 1 holds a NaN entry")
     * @throws TARSKException with code -1 ("TARSK error -1 in function UpdateBeliefs") when the polytree algorithm ({@link Algorithm#POLYTREE}) is chosen and the network is not singly connected, anywhere, also where no target depends on it; under an influence-diagram solver, when a loop is the diagram's own, and the message's last line names the solver (<a href="doc-files/belief-updating.html#code-1">the cases</a>)
     */
    public synchronized native void updateBeliefs();
    /**
     * Computes the probability of the evidence now set: observations, virtual evidence (each contributing the likelihood of its node, its likelihoods first scaled to sum 1: with a prior of (0.5, 0.5), likelihoods (0.2, 0.9) give 0.5, not 0.55) and evidence of later slices; impossible evidence has probability 0, also when relevance reasoning is off and did not refuse it.
     * <ul>
     * <li>A controlled value ({@link #setControlledValue(int, int)}) is no observation: it contributes no factor, its node cut off from its parents.</li>
     * <li>A probability below the smallest double (about 4.9e-324; 1,500 findings of probability near 0.5 have about 1e-460) reads as that smallest double, 4.9e-324, so that 0 always means impossible evidence; {@link #updateBeliefs()} still answers such evidence with the exact algorithms; a sampler refuses it with -5 where it keeps no sample that agrees with it, and loopy propagation where the products of its messages fall below the smallest double (evidence of probability 1e-340 from two entries of 1e-170 under one finding), see {@link #updateBeliefs()}'s -5.</li>
     * <li>The answer is held to [0, 1]: without evidence it is 1 up to rounding (summed in floating point over many cliques it would read a unit or two in the last place above 1 on some networks; it reads 1 there, and a little below 1 on others).</li>
     * <li>The evidence, targets and settings are left as they were.</li>
     * </ul>
     *
     * @return the probability of the evidence, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException with code -51 ("TARSK error -51 in function ProbEvidence") when the network has decision, utility, equation or multi-attribute utility nodes
     * @throws TARSKException with code -4 ("TARSK error -4 in function ProbEvidence") when a table holds a number that is no probability (the message names the node)
     * @throws TARSKException with code -42 ("TARSK error -42 in function ProbEvidence") when the tables would not fit in memory
     * @throws TARSKException with code -5 ("TARSK error -5 in function ProbEvidence") when the probability came out as NaN or infinite, which is no answer ("The probability of the evidence was computed as NaN (not a number), which no answer may be")
     */
    public synchronized native double probEvidence();
    /**
     * Searches for a most probable configuration of all nodes without evidence given all the evidence, by simulated annealing.
     * <h4>Evidence</h4>
     * <ul>
     * <li>All the network's evidence counts: findings, interventions ({@link #setControlledValue(int, int)}: they say nothing of their node's causes) and likelihoods ({@link #setVirtualEvidence(int, double[])}), which are evidence as {@link #probEvidence()} counts them.</li>
     * <li>The nodes without evidence are those {@link #isEvidence(int)} says have none: a node with likelihoods alone is searched, and its likelihoods weigh its outcomes; an outcome that other evidence implies is evidence, and its node is not in the answer.</li>
     * <li>The probability reported is that of the configuration given all the evidence, P(configuration | e), and the probability of the evidence is P(e) as {@link #probEvidence()} gives it; evidence of probability 0, which leaves the first undefined, is refused (-43). A probability above 0 but below the smallest positive double, about 4.9e-324, reads as that double, never as 0 (which means impossible).</li>
     * </ul>
     * <h4>How good the answer is</h4>
     * <ul>
     * <li>The search is stochastic: a stochastic search that may miss the best configuration, though no change of a single node's outcome makes the configuration it returns more probable (the guarantees of {@link #annealedMap(String[], AnnealedMapTuning)}).</li>
     * <li>On the networks of an audit, before the search ended with its climb to that guarantee, it was exact in 16 of 28 cases; on andes with four findings it returned a configuration of probability 6.49e-28 where one of 5.83e-19 exists, on pathfinder one of 0.0053 times the best, on hailfinder 0.024 to 0.36 times (0.024 with three findings).</li>
     * <li>The probability it reports is that of the configuration it returns, given the evidence, not that of the best one.</li>
     * </ul>
     * <h4>Tuning and cost</h4>
     * <ul>
     * <li>The search follows the network's tuning, which {@link #annealedMap(String[], AnnealedMapTuning)} sets: more sweeps per temperature ({@code numCycle}), a slower cooling ({@code speed} nearer 1) and more steps without improvement before it stops ({@code iStopSteps}) search longer and miss less often.</li>
     * <li>It is seeded from the clock, so two calls may return different configurations; {@link #annealedMap(String[], AnnealedMapTuning)} with every node without evidence and a tuning's {@code randSeed} repeats a search.</li>
     * <li>Each node step costs one belief update of a copy of the network with that node as the only target, each temperature step sweeps every node without evidence, and so does each sweep of the final climb (at least one): a chain of 500 nodes took 7.6 s, one of 4,000 nodes 323 s, munin 72 s.</li>
     * </ul>
     *
     * @return the configuration found and its probability given the evidence
     * @throws TARSKException when this object was closed
     * @throws TARSKException with code -42 ("TARSK error -42 in function AnnealedMPE") when the search's tables would not fit in memory; a belief update the search runs may also refuse the network with the codes of {@link #updateBeliefs()}
     * @throws TARSKException with code -26 ("TARSK error -26 in function AnnealedMPE") when the search's greedy start found every outcome of a node ruled out by the evidence and the outcomes of the nodes set before it, even from exact beliefs ("The annealed MAP search found no possible outcome of node X: ..."); evidence of probability above 0 meets it only where a belief update answers wrongly
     * @throws TARSKException with code -1 ("TARSK error -1 in function AnnealedMPE") when a belief update gave a node no posterior, even in extended range, or the probability of the evidence or of the answer came out as no number ("The belief update gave no posterior for node X"); no NaN is answered
     * @throws TARSKException with code -43 ("TARSK error -43 in function AnnealedMPE") when the evidence is impossible: the findings and likelihoods set have probability 0 together ({@link #probEvidence()} is 0), with relevance reasoning on or off ("The evidence is impossible: the findings and likelihoods set have probability 0 together, so no configuration has a probability given them"); the network is left as it was
     */
    public synchronized native MpeResults mostProbableExplanation();
    /**
     * Gets the seed of the sampling algorithms' random generator.
     *
     * @return the seed; 0 means seeded from the clock
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getRandSeed();
    /**
     * Sets the seed of the sampling algorithms' random generator; the same seed gives the same samples. An equation node's table already discretized keeps the samples it was drawn with: it is drawn again only when the node's equation, bounds or intervals change, or those of an equation parent.
     *
     * @param value the seed
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setRandSeed(int value);
    /**
     * Gets how many samples the sampling algorithms draw.
     *
     * @return the sample count
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getSampleCount();
    /**
     * Sets how many samples the sampling algorithms draw. A count below 1 is ignored without an exception: the count stays as it was.
     *
     * @param value the sample count, 1 or more
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setSampleCount(int value);
    /**
     * Gets how many samples are drawn per parent configuration when an equation node is discretized.
     *
     * @return the sample count
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getDiscretizationSampleCount();
    /**
     * Sets how many samples are drawn per parent configuration when an equation node is discretized. A count below 1 is ignored without an exception: the count stays as it was. A table already discretized is not drawn again with the new count until the node's equation, bounds or intervals change, or those of an equation parent.
     *
     * @param value the sample count, 1 or more
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setDiscretizationSampleCount(int value);
    /**
     * Tells whether samples of equation nodes outside their bounds are rejected.
     *
     * @return true when outliers are rejected
     * @throws TARSKException when this object was closed
     */
    public synchronized native boolean isOutlierRejectionEnabled();
    /**
     * Switches the rejection of equation-node samples outside their bounds.
     *
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setOutlierRejectionEnabled(boolean flag);
    /**
     * Tells whether discretized tables avoid zero probabilities.
     *
     * @return true when zeros are avoided
     * @throws TARSKException when this object was closed
     */
    public synchronized native boolean isZeroAvoidanceEnabled();
    /**
     * Switches the avoidance of zero probabilities in discretized tables.
     *
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setZeroAvoidanceEnabled(boolean flag);
    /**
     * Tells whether exact inference decomposes noisy-MAX nodes to save memory.
     *
     * @return true when it does
     * @throws TARSKException when this object was closed
     */
    public synchronized native boolean isNoisyDecompositionEnabled();
    /**
     * Switches the decomposition of noisy-MAX nodes in exact inference.
     *
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setNoisyDecompositionEnabled(boolean flag);
    /**
     * Gets the number of parents above which a noisy-MAX node is decomposed.
     *
     * @return the parent count
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getNoisyDecompositionLimit();
    /**
     * Sets the number of parents above which a noisy-MAX node is decomposed.
     *
     * @param value the parent count
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setNoisyDecompositionLimit(int value);
    /**
     * Chooses the belief-update algorithm of Bayesian networks, one of the codes of {@link Algorithm} (0 to 12). Other codes, negative ones included, are ignored without an exception: the algorithm stays as it was, as {@link #getBayesianAlgorithm()} then tells. The native XML format keeps the choice ({@link #writeFile(String)}, {@link #writeString()}); reading a file of another format sets it back to 0.
     *
     * @param value the algorithm code
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setBayesianAlgorithm(int value);
    /**
     * Gets the belief-update algorithm of Bayesian networks.
     *
     * @return the algorithm code, one of {@link Algorithm}
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getBayesianAlgorithm();
    /**
     * Chooses the influence-diagram algorithm: {@link Algorithm#ID_COOPER} or {@link Algorithm#ID_BEST_POLICY} (each says what it answers and what it costs). Other codes are ignored without an exception: the algorithm stays as it was, as {@link #getInfluenceDiagramAlgorithm()} then tells. The native XML format keeps the choice ({@link #writeFile(String)}, {@link #writeString()}); reading a file of another format sets it back to {@link Algorithm#ID_COOPER}.
     *
     * @param value the algorithm code
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setInfluenceDiagramAlgorithm(int value);
    /**
     * Gets the influence-diagram algorithm.
     *
     * @return 0 for policies and expected utilities, 1 for the best policy
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getInfluenceDiagramAlgorithm();
    /**
     * Sets the network's identifier. It may be the identifier of one of its nodes.
     *
     * @param id the identifier (letters, digits and '_', beginning with a letter
     * @throws TARSKException when this object was closed
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     */
    public synchronized native void setId(String id);
    /**
     * Gets the network's identifier.
     *
     * @return the identifier
     * @throws TARSKException when this object was closed
     */
    public synchronized native String getId();
    /**
     * Sets the network's name, any text.
     *
     * @param name the name, any text
     * @throws TARSKException when this object was closed or name is null
     */
    public synchronized native void setName(String name);
    /**
     * Gets the network's name.
     *
     * @return the name
     * @throws TARSKException when this object was closed
     */
    public synchronized native String getName();
    /**
     * Sets the network's description.
     *
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     */
    public synchronized native void setDescription(String text);
    /**
     * Gets the network's description.
     *
     * @return the description, or null when there is none
     * @throws TARSKException when this object was closed
     */
    public synchronized native String getDescription();
    /**
     * Adds a node of the given type. It starts with two outcomes ("State0" and "State1"; "Choice0", "Choice1" for a decision; "True", "False" for CAST and DeMorgan) and a definition that each kind starts from: uniform probabilities in a probability table (and in the leak and the rows the parents set of a noisy-MAX or noisy-adder node), a truth table whose every row names the first outcome, every entry 1 in a utility table and every weight 1 in a multi-attribute utility node, a prior belief of 0.5 in a DeMorgan node, and an equation that sets the node to 0; a decision has no table.
     *
     * @param typeCode the node type code, one of {@link NodeType}
     * @param id the identifier
     * @return the new node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException with code -51 ("TARSK error -51 in function AddNode") when the type code is not one of {@link NodeType}
     * @throws TARSKException with code -2 ("TARSK error -2 in function AddNode") when another node, a submodel or the network itself already has the identifier
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     */
    public synchronized native int addNode(int typeCode, String id);
    /**
     * Adds a node of the given type. The same as {@link #addNode(int, String)}, whose description holds for this overload too.
     *
     * @param typeCode the node type code, one of {@link NodeType}
     * @return the new node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException with code -51 ("TARSK error -51 in function AddNode") when the type code is not one of {@link NodeType}
     * @throws TARSKException with code -2 ("TARSK error -2 in function AddNode") when another node, a submodel or the network itself already has the identifier
     */
    public synchronized native int addNode(int typeCode);
    /**
     * Gets a node's type.
     *
     * @param node the node's handle
     * @return the node type code, one of {@link NodeType}
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int getNodeType(int node);
    /**
     * Gets a node's type.
     *
     * @param node the node's identifier
     * @return the node type code, one of {@link NodeType}
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int getNodeType(String node);
    /**
     * Changes a node's type, converting its definition where it can; arcs that the new type cannot have (for example from a utility node) are deleted. A decision's parents are the information its choice is made with: a decision given any other type loses all of them (a chance node or truth table made of it is a node without parents, uniform as a chance node, the first outcome certain as a truth table). The node keeps its evidence as it was, in every slice of a plate node: an observation or intervention when the new type still has that outcome, virtual evidence when it has one outcome per likelihood (a utility, multi-attribute utility or equation node has no outcomes, and the evidence goes); evidence propagated to the node stays propagated, derived again from the evidence it follows from under the new definition (and gone when that no longer implies it). A refusal leaves the network as it was.
     *
     * @param node the node's handle
     * @param typeCode the new type code, one of {@link NodeType}
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -51 ("TARSK error -51 in function setNodeType") when the type code is not one of {@link NodeType}
     * @throws TARSKException with code -42 ("TARSK error -42 in function setNodeType") when the conversion reads the node's table computed from its parameters (a noisy-MAX node of many parents), which would have more entries than one table can hold or more bytes than the memory left: the message names the node and the size ("The table of node 'X' would have 36893488147419103232 entries (2 outcomes in each of the 18446744073709551616 configurations of its 64 parents), more than the 2147483647 one table can hold"), and the node stays as it was; or the table the new type holds (over the parents the node keeps: a decision keeps none, so a decision made a chance node or truth table gets a table of its outcomes alone, whatever number of parents it had) needs more memory than the system can still give, refused before anything changes ("Out of memory while giving node 'D' the type 18: it needs 12.8 GB, and only 7.1 GB of memory is available")
     */
    public synchronized native void setNodeType(int node, int typeCode);
    /**
     * Changes a node's type, converting its definition where it can; arcs that the new type cannot have (for example from a utility node) are deleted. The same as {@link #setNodeType(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param typeCode the new type code, one of {@link NodeType}
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -51 ("TARSK error -51 in function setNodeType") when the type code is not one of {@link NodeType}
     * @throws TARSKException with code -42 ("TARSK error -42 in function setNodeType") when the conversion reads the node's table computed from its parameters, as {@link #setNodeType(int, int)} details
     */
    public synchronized native void setNodeType(String node, int typeCode);
    /**
     * Deletes a node with its arcs; the other nodes keep their handles.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void deleteNode(int node);
    /**
     * Deletes a node with its arcs; the other nodes keep their handles.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void deleteNode(String node);
    /**
     * Removes a node by summing it out of its children's tables, so that the joint distribution of the other nodes stays the same. The other nodes keep their evidence of every kind and the targets stay, so that the probability of the evidence and the posteriors of the other nodes are those before the call; the node's own evidence goes with it. The new tables are computed by the network's algorithm ({@link #setBayesianAlgorithm(int)}), one update per configuration of a child's new parents: exact with the exact algorithms, estimates with a sampling one. Those updates put other evidence in for a while; a refusal, those listed below among them, changes nothing: the nodes, arcs and tables, the evidence, the targets and every node's value stay as they were, a value valid before still valid with the same beliefs. Only a failure midway through the edit that follows the updates, which the message reports as such, leaves the changes made so far.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -51 ("TARSK error -51 in function MarginalizeNode") when a child has no probability table, or a new parent would have no outcomes; the message names them
     * @throws TARSKException with code -42 ("TARSK error -42 in function MarginalizeNode") when the children's new tables would not fit in memory
     * @throws TARSKException with code -11 ("TARSK error -11 in function MarginalizeNode") when summing the node out would close a cycle
     * @throws TARSKException with code -2 ("TARSK error -2 in function MarginalizeNode") when a child is set by intervention ({@link #setControlledValue(int, int)}) and would become a parent of another child, whose new table would read the intervention as an observation; the message names both, and nothing changes (clear the intervention first)
     * @throws TARSKException with code -1 ("TARSK error -1 in function MarginalizeNode") when the network's algorithm is polytree propagation and the network has a loop; nothing changes
     * @throws TARSKException with code -5 ("TARSK error -5 in function MarginalizeNode") when the network's algorithm is a sampling one or loopy propagation ({@link Algorithm#LOOPY_PROPAGATION}) and found no sample or belief for a configuration of a child's new parents whose probability is above 0 (a configuration of probability 0 gets the uniform row the exact algorithms give it); the message names the child and the configuration ("The new table of node Z could not be computed: the sampling algorithm drew no sample that agrees with the configuration W=State0, Y=State1 of its new parents, which has a probability above 0"), and nothing changes
     */
    public synchronized native void marginalizeNode(int node);
    /**
     * Removes a node by summing it out of its children's tables, so that the joint distribution of the other nodes stays the same. The same as {@link #marginalizeNode(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -51 ("TARSK error -51 in function MarginalizeNode") when a child has no probability table, or a new parent would have no outcomes; the message names them
     * @throws TARSKException with code -42 ("TARSK error -42 in function MarginalizeNode") when the children's new tables would not fit in memory
     * @throws TARSKException with code -11 ("TARSK error -11 in function MarginalizeNode") when summing the node out would close a cycle
     * @throws TARSKException with code -2 ("TARSK error -2 in function MarginalizeNode") when a child is set by intervention, as {@link #marginalizeNode(int)} details
     * @throws TARSKException with code -1 ("TARSK error -1 in function MarginalizeNode") when the network's algorithm is polytree propagation and the network has a loop; nothing changes
     * @throws TARSKException with code -5 ("TARSK error -5 in function MarginalizeNode") when the network's algorithm is a sampling one or loopy propagation, as {@link #marginalizeNode(int)} details
     */
    public synchronized native void marginalizeNode(String node);
    /**
     * Counts the nodes.
     *
     * @return the number of nodes
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getNodeCount();
    /**
     * Starts a walk over the nodes in handle order.
     *
     * @return the first node's handle, or -1 when there is none
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getFirstNode();
    /**
     * Continues a walk over the nodes in handle order; any handle is accepted.
     *
     * @param handle the handle returned last
     * @return the next node's handle, or -1 after the last
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getNextNode(int handle);
    /**
     * Finds a node by its identifier.
     *
     * @param id the node's identifier
     * @return the node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     */
    public synchronized native int getNode(String id);
    /**
     * Gets a node's identifier.
     *
     * @param handle the node's handle
     * @return the identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when the handle is no node's ("Invalid node handle: 7")
     */
    public synchronized native String getNodeId(int handle);
    /**
     * Sets a node's name, any text.
     *
     * @param node the node's handle
     * @param name the name, any text
     * @throws TARSKException when this object was closed or name is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodeName(int node, String name);
    /**
     * Sets a node's name, any text.
     *
     * @param node the node's identifier
     * @param name the name, any text
     * @throws TARSKException when this object was closed or name is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodeName(String node, String name);
    /**
     * Gets a node's name.
     *
     * @param node the node's handle
     * @return the name
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native String getNodeName(int node);
    /**
     * Gets a node's name.
     *
     * @param node the node's identifier
     * @return the name
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native String getNodeName(String node);
    /**
     * Sets a node's description.
     *
     * @param node the node's handle
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodeDescription(int node, String text);
    /**
     * Sets a node's description.
     *
     * @param node the node's identifier
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodeDescription(String node, String text);
    /**
     * Gets a node's description.
     *
     * @param node the node's handle
     * @return the description, or null when there is none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native String getNodeDescription(int node);
    /**
     * Gets a node's description.
     *
     * @param node the node's identifier
     * @return the description, or null when there is none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native String getNodeDescription(String node);
    /**
     * Lists the nodes in handle order.
     *
     * @return the nodes' handles
     * @throws TARSKException when this object was closed
     */
    public synchronized native int[] getAllNodes();
    /**
     * Lists the nodes in handle order.
     *
     * @return the nodes' identifiers
     * @throws TARSKException when this object was closed
     */
    public synchronized native String[] getAllNodeIds();
    /**
     * Adds an arc from parent to child; the child's definition gains the parent's dimension.
     *
     * @param parent the parent node's handle
     * @param child the child node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when child is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function AddArc") when the arc exists already, joins a node to itself, or the reverse arc exists, so that it would close a cycle of two nodes ("The arc from 'B' to 'A' would close a cycle with the arc from 'A' to 'B'"); or the parent is an equation node that is not a constant and cannot be discretized for a child with outcomes, as when its lower and upper bounds are equal ("Equation node E could not be discretized." and "Arc rejected by child node", one message after the other); the network stays as it was
     * @throws TARSKException with code -11 ("TARSK error -11 in function AddArc") when the arc would close a cycle through three or more nodes ("The arc from 'C' to 'A' would close a cycle"); a cycle of two is -2
     * @throws TARSKException with code -51 ("TARSK error -51 in function AddArc") when the node types cannot be joined (for example an arc out of a utility node into a chance node: "Cannot add the arc from the utility node 'U' to the chance node 'A': a utility node can have no children but the multi-attribute utility nodes that combine it"), or the nodes' places in a dynamic network forbid it: a plate node's children are plate or terminal nodes, a terminal node's only terminal nodes ("Cannot add the arc from a plate node 'P' to a contemporal node 'C': a plate node has a value in every slice, so its children can only be plate nodes (in the same slice) or terminal nodes (after the last slice); a contemporal or anchor node exists once, outside the slices")
     * @throws TARSKException with code -42 ("TARSK error -42 in function AddArc") when the child's table, grown by the parent's outcomes, needs more memory than the system can still give; refused before anything changes, and the message says what it needs and what is left ("Out of memory while adding the arc from 'P' to 'C': it needs 12.8 GB, and only 7.1 GB of memory is available")
     */
    public synchronized native void addArc(int parent, int child);
    /**
     * Adds an arc from parent to child; the child's definition gains the parent's dimension.
     *
     * @param parent the parent node's identifier
     * @param child the child node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when child is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function AddArc") when the arc exists already, joins a node to itself, or the reverse arc exists, as {@link #addArc(int, int)} details
     * @throws TARSKException with code -11 ("TARSK error -11 in function AddArc") when the arc would close a cycle through three or more nodes ("The arc from 'C' to 'A' would close a cycle"); a cycle of two is -2
     * @throws TARSKException with code -51 ("TARSK error -51 in function AddArc") when the node types cannot be joined, as {@link #addArc(int, int)} details
     * @throws TARSKException with code -42 ("TARSK error -42 in function AddArc") when the child's table, grown by the parent's outcomes, needs more memory than the system can still give, as {@link #addArc(int, int)} details
     */
    public synchronized native void addArc(String parent, String child);
    /**
     * Deletes the arc from parent to child; the child's definition loses the parent's dimension. An equation child keeps its equation as written, not rebuilt from the parents left: each reference to the removed parent becomes a number, the parent's value when its equation is a constant, else its default value when its file gave it one, else 0 (with {@code a=5}, {@code y=2*a+b*b} becomes {@code y=2*5+b*b}; with {@code a=Normal(0,1)}, {@code y=2*0+b*b}). A multi-attribute utility child's expressions read the removed parent as 0. So do the children of a node that {@link #deleteNode(int)} deletes.
     *
     * @param parent the parent node's handle
     * @param child the child node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when child is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveArc") when there is no such arc
     */
    public synchronized native void deleteArc(int parent, int child);
    /**
     * Deletes the arc from parent to child; the child's definition loses the parent's dimension. The same as {@link #deleteArc(int, int)}, whose description holds for this overload too.
     *
     * @param parent the parent node's identifier
     * @param child the child node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when child is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveArc") when there is no such arc
     */
    public synchronized native void deleteArc(String parent, String child);
    /**
     * Lists a node's parents in their order, which is the order of the definition's dimensions.
     *
     * @param node the node's handle
     * @return the parents' handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int[] getParents(int node);
    /**
     * Lists a node's parents in their order, which is the order of the definition's dimensions.
     *
     * @param node the node's identifier
     * @return the parents' handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int[] getParents(String node);
    /**
     * Lists a node's parents in their order, which is the order of the definition's dimensions.
     *
     * @param node the node's handle
     * @return the parents' identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native String[] getParentIds(int node);
    /**
     * Lists a node's parents in their order, which is the order of the definition's dimensions.
     *
     * @param node the node's identifier
     * @return the parents' identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native String[] getParentIds(String node);
    /**
     * Lists a node's children.
     *
     * @param node the node's handle
     * @return the children's handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int[] getChildren(int node);
    /**
     * Lists a node's children.
     *
     * @param node the node's identifier
     * @return the children's handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int[] getChildren(String node);
    /**
     * Lists a node's children.
     *
     * @param node the node's handle
     * @return the children's identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native String[] getChildIds(int node);
    /**
     * Lists a node's children.
     *
     * @param node the node's identifier
     * @return the children's identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native String[] getChildIds(String node);
    /**
     * Counts a node's outcomes.
     *
     * @param node the node's handle
     * @return the number of outcomes; -51 for a node whose definition has no outcomes (utility, multi-attribute utility and equation nodes)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int getOutcomeCount(int node);
    /**
     * Counts a node's outcomes.
     *
     * @param node the node's identifier
     * @return the number of outcomes; -51 for a node whose definition has no outcomes (utility, multi-attribute utility and equation nodes)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int getOutcomeCount(String node);
    /**
     * Adds an outcome after the last one. The definitions of the node and its children grow to match: the new outcome has probability 0 in the node's table, a child's probability table gives the new parent outcome uniform rows, and a child's truth table gives it rows naming the child's first outcome, as a new truth table does. Evidence stays on its outcomes, in every slice of a plate node, and likelihoods give the new outcome 0.
     *
     * @param node the node's handle
     * @param id the new outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     * @throws TARSKException when the node already has an outcome of that identifier ("Outcome identifier 'x' is already used by node 'A'"); nothing changes
     * @throws TARSKException with code -51 ("TARSK error -51 in function AddOutcome") when the node's outcomes cannot change (CAST and DeMorgan nodes keep "True" and "False"), or it has none (utility, multi-attribute utility and equation nodes)
     * @throws TARSKException with code -42 ("TARSK error -42 in function AddOutcome") when the tables the change makes (the node's own and its children's, grown by the new outcome count over the old) need more memory than the system can still give; refused before anything changes, and the message says what they need and what is left ("Out of memory while adding an outcome to node 'C' (40000 outcomes): it needs 12.8 GB, and only 7.1 GB of memory is available")
     */
    public synchronized native void addOutcome(int node, String id);
    /**
     * Adds an outcome after the last one. The same as {@link #addOutcome(int, String)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param id the new outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     * @throws TARSKException when the node already has an outcome of that identifier ("Outcome identifier 'x' is already used by node 'A'"); nothing changes
     * @throws TARSKException with code -51 ("TARSK error -51 in function AddOutcome") when the node's outcomes cannot change (CAST and DeMorgan nodes keep "True" and "False"), or it has none (utility, multi-attribute utility and equation nodes)
     * @throws TARSKException with code -42 ("TARSK error -42 in function AddOutcome") when the tables the change makes, as {@link #addOutcome(int, String)} details
     */
    public synchronized native void addOutcome(String node, String id);
    /**
     * Inserts an outcome before the one at the position (at the outcome count: after the last); the definitions of the node and its children grow to match, and evidence stays on its outcomes, as {@link #addOutcome(int, String)} says.
     *
     * @param node the node's handle
     * @param position the new outcome's index, from 0
     * @param id the new outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     * @throws TARSKException when the node already has an outcome of that identifier ("Outcome identifier 'x' is already used by node 'A'"); nothing changes
     * @throws TARSKException with code -2 ("TARSK error -2 in function InsertOutcome") when the position is negative or above the outcome count
     * @throws TARSKException with code -51 ("TARSK error -51 in function InsertOutcome") when the node's outcomes cannot change (CAST and DeMorgan nodes keep "True" and "False"), or it has none
     * @throws TARSKException with code -42 ("TARSK error -42 in function InsertOutcome") when the tables the change makes (the node's own and its children's, grown by the new outcome count over the old) need more memory than the system can still give; refused before anything changes, and the message says what they need and what is left ("Out of memory while inserting an outcome into node 'C' (40000 outcomes): it needs 12.8 GB, and only 7.1 GB of memory is available")
     */
    public synchronized native void insertOutcome(int node, int position, String id);
    /**
     * The same as {@link #insertOutcome(int, int, String)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param position the new outcome's index, from 0
     * @param id the new outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     * @throws TARSKException when the node already has an outcome of that identifier ("Outcome identifier 'x' is already used by node 'A'"); nothing changes
     * @throws TARSKException with code -2 ("TARSK error -2 in function InsertOutcome") when the position is negative or above the outcome count
     * @throws TARSKException with code -51 ("TARSK error -51 in function InsertOutcome") when the node's outcomes cannot change (CAST and DeMorgan nodes keep "True" and "False"), or it has none
     * @throws TARSKException with code -42 ("TARSK error -42 in function InsertOutcome") when the tables the change makes, as {@link #insertOutcome(int, int, String)} details
     */
    public synchronized native void insertOutcome(String node, int position, String id);
    /**
     * Deletes an outcome; the definitions of the node and its children shrink to match. A probability table's rows lose the outcome's share, not normalized again; a truth table's rows that named the outcome name the first outcome left. In every slice of a plate node, a finding of the outcome goes, a finding of another stays on it, and likelihoods keep those of the other outcomes as they were given, scaled to sum 1 again (they go when all of those are 0).
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveOutcome") when the node has only two outcomes: a node keeps at least two ("Cannot remove outcome 0 of node 'A': a node keeps at least two outcomes")
     * @throws TARSKException with code -51 ("TARSK error -51 in function RemoveOutcome") when the node's outcomes cannot change ("Cannot remove an outcome of node 'Q': a DeMorgan node's outcomes are fixed (True and False)")
     */
    public synchronized native void deleteOutcome(int node, int outcome);
    /**
     * Deletes an outcome; the definitions of the node and its children shrink to match. The same as {@link #deleteOutcome(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveOutcome") when the node has only two outcomes: a node keeps at least two ("Cannot remove outcome 0 of node 'A': a node keeps at least two outcomes")
     * @throws TARSKException with code -51 ("TARSK error -51 in function RemoveOutcome") when the node's outcomes cannot change ("Cannot remove an outcome of node 'Q': a DeMorgan node's outcomes are fixed (True and False)")
     */
    public synchronized native void deleteOutcome(String node, int outcome);
    /**
     * Deletes an outcome; the definitions of the node and its children shrink to match. The same as {@link #deleteOutcome(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveOutcome") when the node has only two outcomes: a node keeps at least two ("Cannot remove outcome 0 of node 'A': a node keeps at least two outcomes")
     * @throws TARSKException with code -51 ("TARSK error -51 in function RemoveOutcome") when the node's outcomes cannot change ("Cannot remove an outcome of node 'Q': a DeMorgan node's outcomes are fixed (True and False)")
     */
    public synchronized native void deleteOutcome(int node, String outcome);
    /**
     * Deletes an outcome; the definitions of the node and its children shrink to match. The same as {@link #deleteOutcome(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveOutcome") when the node has only two outcomes: a node keeps at least two ("Cannot remove outcome 0 of node 'A': a node keeps at least two outcomes")
     * @throws TARSKException with code -51 ("TARSK error -51 in function RemoveOutcome") when the node's outcomes cannot change ("Cannot remove an outcome of node 'Q': a DeMorgan node's outcomes are fixed (True and False)")
     */
    public synchronized native void deleteOutcome(String node, String outcome);
    /**
     * Replaces a node's outcomes at once: reorders, renames, adds and removes them.
     * <ul>
     * <li>The definitions are carried along as {@link #addOutcome(int, String)} and {@link #deleteOutcome(int, int)} do (outcomes are removed before new ones are added, so a truth table row that named a removed outcome names the first outcome kept (in the old order), or the first new one when none is kept); evidence follows its outcomes as those two say, in every slice of a plate node.</li>
     * <li>Repeated identifiers are numbered (two "x" become "x" and "x0").</li>
     * </ul>
     * <h4>What it costs</h4>
     * <ul>
     * <li>For a CPT or truth table node outside a dynamic network, without likelihoods, intervention or implied outcome, whose finding (if it has one) is on an outcome kept and whose children are CPT, truth table or decision nodes, the call costs time in proportion to the tables it changes (a million new outcomes of a node without parents took under a second).</li>
     * <li>Otherwise the edits are made one by one, each costing as much as the tables it changes, so that a list of n outcomes costs n times that (20,000 new outcomes of a node with likelihoods took 0.06 s, 80,000 took 0.55 s).</li>
     * </ul>
     *
     * @param node the node's handle
     * @param ids the outcome identifiers, in their new order
     * @param map for each new outcome, the index of the old outcome it keeps, or -1 for a new outcome
     * @throws TARSKException when this object was closed, ids is null or map is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when map is shorter than ids ("Java array too short: 3 items needed, the array has 2")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ChangeOrderOfOutcomesWithAddAndRemove") when an identifier is not an identifier (it is left out, so that fewer identifiers than map entries remain; the message names it), fewer than two outcomes are given, or the map names an old outcome twice or one the node does not have; the message says which
     * @throws TARSKException with code -51 ("TARSK error -51 in function ChangeOrderOfOutcomesWithAddAndRemove") when the node's outcomes cannot change (CAST and DeMorgan nodes), or it has none
     * @throws TARSKException with code -42 ("TARSK error -42 in function ChangeOrderOfOutcomesWithAddAndRemove") when the tables the change makes (the node's own and its children's, grown by the new outcome count over the old) need more memory than the system can still give; refused before anything changes, and the message says what they need and what is left ("Out of memory while setting the outcomes of node 'C' (40000 outcomes): it needs 12.8 GB, and only 7.1 GB of memory is available")
     */
    public synchronized native void setOutcomes(int node, String[] ids, int[] map);
    /**
     * Replaces a node's outcomes at once: reorders, renames, adds and removes them. The same as {@link #setOutcomes(int, String[], int[])}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param ids the outcome identifiers, in their new order
     * @param map for each new outcome, the index of the old outcome it keeps, or -1 for a new outcome
     * @throws TARSKException when this object was closed, ids is null or map is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when map is shorter than ids ("Java array too short: 3 items needed, the array has 2")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ChangeOrderOfOutcomesWithAddAndRemove") when an identifier is not an identifier, as {@link #setOutcomes(int, String[], int[])} details
     * @throws TARSKException with code -51 ("TARSK error -51 in function ChangeOrderOfOutcomesWithAddAndRemove") when the node's outcomes cannot change (CAST and DeMorgan nodes), or it has none
     * @throws TARSKException with code -42 ("TARSK error -42 in function ChangeOrderOfOutcomesWithAddAndRemove") when the tables the change makes, as {@link #setOutcomes(int, String[], int[])} details
     */
    public synchronized native void setOutcomes(String node, String[] ids, int[] map);
    /**
     * Renames an outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param id the outcome's new identifier (see <a href="{@docRoot}/tarsk/package-summary.html#identifiers">identifiers</a> for what a letter is)
     * @throws TARSKException when this object was closed or id is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RenameOutcome") when the identifier is not an identifier ("Cannot rename outcome 0 of node 'A': the identifier 'x&lt;y' is invalid - it should start with a letter and contain only letters, digits and underscores"; a character beyond ASCII that is no letter is named: "...; U+FFFE, a non-character, is no letter"), or another outcome of the node has it ("... outcome 1 has the identifier 'State1' already")
     * @throws TARSKException with code -51 ("TARSK error -51 in function RenameOutcome") when the node's outcomes cannot change (CAST and DeMorgan nodes), the message says so
     */
    public synchronized native void setOutcomeId(int node, int outcome, String id);
    /**
     * Renames an outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @param id the outcome's new identifier (see <a href="{@docRoot}/tarsk/package-summary.html#identifiers">identifiers</a> for what a letter is)
     * @throws TARSKException when this object was closed or id is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RenameOutcome") when the identifier is not an identifier, as {@link #setOutcomeId(int, int, String)} details
     * @throws TARSKException with code -51 ("TARSK error -51 in function RenameOutcome") when the node's outcomes cannot change (CAST and DeMorgan nodes), the message says so
     */
    public synchronized native void setOutcomeId(String node, int outcome, String id);
    /**
     * Gets an outcome's identifier.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return the identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     */
    public synchronized native String getOutcomeId(int node, int outcome);
    /**
     * Gets an outcome's identifier.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @return the identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     */
    public synchronized native String getOutcomeId(String node, int outcome);
    /**
     * Lists a node's outcomes in order. A list of a million outcomes comes back in a fraction of a second (0.04 to 1 s measured on a loaded machine), most of it the Java collector's work on the million new strings: Java making the same strings itself takes about as long.
     *
     * @param node the node's handle
     * @return the outcome identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node's definition has no outcomes: utility, multi-attribute utility and equation nodes ("Node 'U' has no outcome identifiers: a utility node has no outcomes")
     */
    public synchronized native String[] getOutcomeIds(int node);
    /**
     * Lists a node's outcomes in order. The same as {@link #getOutcomeIds(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @return the outcome identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node's definition has no outcomes: utility, multi-attribute utility and equation nodes ("Node 'U' has no outcome identifiers: a utility node has no outcomes")
     */
    public synchronized native String[] getOutcomeIds(String node);
    /**
     * Tells whether a node's outcomes have identifiers (intervals set with the identifiers cleared leave them without).
     *
     * @param node the node's handle
     * @return true when they have
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean hasOutcomeIds(int node);
    /**
     * Tells whether a node's outcomes have identifiers (intervals set with the identifiers cleared leave them without).
     *
     * @param node the node's identifier
     * @return true when they have
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean hasOutcomeIds(String node);
    /**
     * Tells whether a node's outcomes stand for numbers.
     *
     * @param node the node's handle
     * @return true when they have point values
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean hasPointValues(int node);
    /**
     * Tells whether a node's outcomes stand for numbers.
     *
     * @param node the node's identifier
     * @return true when they have point values
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean hasPointValues(String node);
    /**
     * Removes the numbers a node's outcomes stand for.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -3 ("TARSK error -3 in function RemovePointValues") when the node has no point values
     */
    public synchronized native void removePointValues(int node);
    /**
     * Removes the numbers a node's outcomes stand for.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -3 ("TARSK error -3 in function RemovePointValues") when the node has no point values
     */
    public synchronized native void removePointValues(String node);
    /**
     * Sets the number each outcome of a node stands for.
     *
     * @param node the node's handle
     * @param values one number per outcome
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetPointValues") when the array does not hold one number per outcome
     */
    public synchronized native void setPointValues(int node, double[] values);
    /**
     * Sets the number each outcome of a node stands for.
     *
     * @param node the node's identifier
     * @param values one number per outcome
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetPointValues") when the array does not hold one number per outcome
     */
    public synchronized native void setPointValues(String node, double[] values);
    /**
     * Gets the numbers a node's outcomes stand for.
     *
     * @param node the node's handle
     * @return one number per outcome
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetPointValues") when the node has no point values
     */
    public synchronized native double[] getPointValues(int node);
    /**
     * Gets the numbers a node's outcomes stand for.
     *
     * @param node the node's identifier
     * @return one number per outcome
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetPointValues") when the node has no point values
     */
    public synchronized native double[] getPointValues(String node);
    /**
     * Tells whether a node's outcomes stand for intervals of a number.
     *
     * @param node the node's handle
     * @return true when they have intervals
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean hasIntervals(int node);
    /**
     * Tells whether a node's outcomes stand for intervals of a number.
     *
     * @param node the node's identifier
     * @return true when they have intervals
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean hasIntervals(String node);
    /**
     * Removes the intervals a node's outcomes stand for.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -3 ("TARSK error -3 in function RemoveIntervals") when the node has no intervals
     */
    public synchronized native void removeIntervals(int node);
    /**
     * Removes the intervals a node's outcomes stand for.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -3 ("TARSK error -3 in function RemoveIntervals") when the node has no intervals
     */
    public synchronized native void removeIntervals(String node);
    /**
     * Sets the intervals a node's outcomes stand for; the node gets one outcome per interval, outcomes being added or removed at the end.
     *
     * @param node the node's handle
     * @param bounds the interval bounds in ascending order, one more than the number of outcomes
     * @param flag true to clear the outcome identifiers (the intervals then name the outcomes), false to keep them
     * @throws TARSKException when this object was closed or bounds is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetIntervals") when fewer than three bounds are given
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetIntervals") when the bounds are not ascending (two equal bounds may stand together only once: an outcome of a single point)
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetIntervals") when the flag asks to clear the identifiers of a node that must keep them (a truth table, whose rows name their outcomes, and a DeMorgan or CAST node, whose outcomes are True and False: "Cannot blank the outcome identifiers of node 'Q': a DeMorgan node keeps its outcome identifiers (set the intervals with the flag false)"), or the number of bounds would change the number of outcomes of a node whose outcomes are fixed (a DeMorgan or CAST node takes 3 bounds: "The intervals of node 'Q' need 3 bounds, not 4: a DeMorgan node's 2 outcomes are fixed, and 4 bounds would make 3"); nothing changes
     */
    public synchronized native void setIntervals(int node, double[] bounds, boolean flag);
    /**
     * Sets the intervals a node's outcomes stand for; the node gets one outcome per interval, outcomes being added or removed at the end.
     *
     * @param node the node's identifier
     * @param bounds the interval bounds in ascending order, one more than the number of outcomes
     * @param flag true to clear the outcome identifiers (the intervals then name the outcomes), false to keep them
     * @throws TARSKException when this object was closed or bounds is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetIntervals") when fewer than three bounds are given
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetIntervals") when the bounds are not ascending (two equal bounds may stand together only once: an outcome of a single point)
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetIntervals") when the flag asks to clear the identifiers of a node that must keep them, as {@link #setIntervals(int, double[], boolean)} details
     */
    public synchronized native void setIntervals(String node, double[] bounds, boolean flag);
    /**
     * Gets the intervals a node's outcomes stand for.
     *
     * @param node the node's handle
     * @return the bounds in ascending order, one more than the outcomes
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetIntervals") when the node has no intervals
     */
    public synchronized native double[] getIntervals(int node);
    /**
     * Gets the intervals a node's outcomes stand for.
     *
     * @param node the node's identifier
     * @return the bounds in ascending order, one more than the outcomes
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetIntervals") when the node has no intervals
     */
    public synchronized native double[] getIntervals(String node);
    /**
     * Sets a node's definition table. It holds the probabilities of a chance node, the outcome table of a deterministic node (1 for the outcome taken), utilities of a utility node, weights of a multi-attribute utility node, the parameters of a noisy-MAX node.
     * <ul>
     * <li>A multi-attribute utility node's value is the weighted sum of its utility parents' utilities, weight times each parent's (expected) utility, added up as they are (the weights are not normalised: (2, 3) over utilities 10 and 1 gives 23); its table holds one block of weights per configuration of its decision parents, those in parent order with the last fastest, and within a block one weight per utility parent in parent order, whatever the places of the decision parents among the parents: with parents [UCost, UValue, Test], Test a decision of two choices, the table is (UCost's, UValue's weight for Test's first choice, then the two for its second), the decision varying slowest. Weights that are all 0 make the node worth 0 whatever its parents are worth, adding nothing to any choice: every update, either influence-diagram algorithm and {@link ValueOfInfo#update()} then warn in the log (code 0, "Warning: every weight of multi-attribute utility node 'M' is 0: ...").</li>
     * <li>The numbers are stored as they are: nothing is normalized or checked (the update reads a deterministic node's row that is not one outcome, a single 1 and zeros elsewhere, as probabilities, and the native formats, which name one outcome per row, refuse to write it).</li>
     * </ul>
     *
     * @param node the node's handle
     * @param table the definition table: one block per configuration of the parents, parents in parent order with the last parent varying fastest, and the node's own outcomes fastest of all
     * @throws TARSKException when this object was closed or table is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node's definition is no table ("Cannot set the definition of the equation node 'X' as an array of doubles: an equation node has no table of numbers ..."): equation, decision, DeMorgan and CAST nodes
     * @throws TARSKException when the array does not hold exactly as many numbers as the table ("Invalid definition array size for node 'X': expected 4 and got 3")
     */
    public synchronized native void setNodeDefinition(int node, double[] table);
    /**
     * Sets a node's definition table. The same as {@link #setNodeDefinition(int, double[])}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param table the definition table: one block per configuration of the parents, parents in parent order with the last parent varying fastest, and the node's own outcomes fastest of all
     * @throws TARSKException when this object was closed or table is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node's definition is no table, as {@link #setNodeDefinition(int, double[])} details
     * @throws TARSKException when the array does not hold exactly as many numbers as the table ("Invalid definition array size for node 'X': expected 4 and got 3")
     */
    public synchronized native void setNodeDefinition(String node, double[] table);
    /**
     * Gets a node's definition table.
     *
     * @param node the node's handle
     * @return one block per configuration of the parents, parents in parent order with the last parent varying fastest, and the node's own outcomes fastest of all; for a multi-attribute utility node one block of weights per configuration of its decision parents, a weight per utility parent fastest (see {@link #setNodeDefinition(int, double[])})
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node's definition is no table ("Cannot get the definition of the equation node 'X' as an array of doubles: an equation node has no table of numbers ..."): equation, decision, DeMorgan and CAST nodes
     */
    public synchronized native double[] getNodeDefinition(int node);
    /**
     * Gets a node's definition table.
     *
     * @param node the node's identifier
     * @return one block per configuration of the parents, parents in parent order with the last parent varying fastest, and the node's own outcomes fastest of all; for a multi-attribute utility node one block of weights per configuration of its decision parents, a weight per utility parent fastest (see {@link #setNodeDefinition(int, double[])})
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node's definition is no table, as {@link #getNodeDefinition(int)} details
     */
    public synchronized native double[] getNodeDefinition(String node);
    /**
     * Gets a node's value after an update.
     * <ul>
     * <li>A chance node: the posterior probabilities of its outcomes.</li>
     * <li>A utility node: its expected utility for each configuration of its indexing parents ({@link #getValueIndexingParents(int)}).</li>
     * <li>A decision, after Cooper's algorithm: the expected utility of all utility nodes together for each configuration of its indexing parents (the decisions and observations before it), one per choice. The first indexing parent varies slowest and the decision's own choices fastest.</li>
     * <li>A decision, after the best-policy algorithm ({@link Algorithm#ID_BEST_POLICY}): one entry per choice of the first decision without evidence, 1 at the recommended choice and 0 at the others (its indexing parents all have evidence, and the later decisions have no valid value), or, with every decision made, the values Cooper's algorithm gives.</li>
     * <li>An equation node: its samples or its discretized probabilities (see {@link #isValueDiscretized(int)}).</li>
     * </ul>
     * <h4>Influence diagrams and dynamic networks</h4>
     * <ul>
     * <li>For an influence diagram, a cell holding the undefined-value marker 2^-1021 (4.450147717014403e-308; compare with ==) has no belief or expected utility: its configuration of the indexing parents is impossible given the evidence, or it was not evaluated (a sampling algorithm drew no useful sample for it). There a node with evidence has one cell per outcome, 1 at its outcome, and no indexing parents.</li>
     * <li>A plate node of a dynamic network gives its value in every time slice, one block per slice with slice 0 first: the slice varies slowest and the outcome (or interval) fastest, so that outcome k of slice s is entry s times the outcome count plus k.</li>
     * <li>A dynamic influence diagram whose plate values depend on its decisions and observations is not solved (see {@link #updateBeliefs()}); a node outside the plate keeps the indexing parents outside the plate its value depends on.</li>
     * </ul>
     *
     * @param node the node's handle
     * @return the value table; an invalid value raises an exception
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the value is not valid; the cases:
     * <ul>
     * <li>no update ran since the last change ("Value not valid - node 'X': update the beliefs (updateBeliefs) to compute it");</li>
     * <li>the last update solved the diagram with the best-policy algorithm ({@link Algorithm#ID_BEST_POLICY}), which values the first decision without evidence alone: a later decision says so ("Value not valid - node 'Buy': the best-policy algorithm (influence-diagram algorithm 1) recommends a choice for the first decision without evidence, 'Test', and gives the later decisions no value; Cooper's algorithm (influence-diagram algorithm 0, setInfluenceDiagramAlgorithm) gives every decision its policy"), and a chance or utility node without evidence that this algorithm "computes no belief or expected utility" and Cooper's algorithm computes them;</li>
     * <li>the last update solved the diagram with Cooper's algorithm and the node is a decision on which no utility depends, which gets no policy ("Value not valid - node 'Wait': it has no policy because no utility depends on it (neither directly nor through what is observed before a later decision): every choice is worth the same"; "...: the network has no utility node" without one).</li>
     * </ul>
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetValue") when the value has no table
     */
    public synchronized native double[] getNodeValue(int node);
    /**
     * Gets a node's value after an update. The same as {@link #getNodeValue(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @return the value table; an invalid value raises an exception
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the value is not valid, as {@link #getNodeValue(int)} details
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetValue") when the value has no table
     */
    public synchronized native double[] getNodeValue(String node);
    /**
     * Gets the mean of an equation node's value.
     *
     * @param node the node's handle
     * @return the mean
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetMean") when the value is not valid
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetMean") when a discrete node has no point values or intervals to average
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetMean") when the node's value has no mean (decision and utility nodes)
     */
    public synchronized native double getNodeMean(int node);
    /**
     * Gets the mean of an equation node's value.
     *
     * @param node the node's identifier
     * @return the mean
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetMean") when the value is not valid
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetMean") when a discrete node has no point values or intervals to average
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetMean") when the node's value has no mean (decision and utility nodes)
     */
    public synchronized native double getNodeMean(String node);
    /**
     * Gets the standard deviation of an equation node's value.
     *
     * @param node the node's handle
     * @return the standard deviation
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetStdDev") when the value is not valid
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetStdDev") when a discrete node has no point values or intervals
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetStdDev") when the node's value has no standard deviation (decision and utility nodes)
     */
    public synchronized native double getNodeStdDev(int node);
    /**
     * Gets the standard deviation of an equation node's value.
     *
     * @param node the node's identifier
     * @return the standard deviation
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetStdDev") when the value is not valid
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetStdDev") when a discrete node has no point values or intervals
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetStdDev") when the node's value has no standard deviation (decision and utility nodes)
     */
    public synchronized native double getNodeStdDev(String node);
    /**
     * Gets the mean of an equation node's value in each slice of a dynamic network. A slice where the node is observed by a number ({@link #setTemporalContEvidence(int, int, double)}, or {@link #setContEvidence(int, double)} for slice 0) has that number as its mean, as an observed equation node of an ordinary network has, also where the update gave the slice the beliefs of the interval the number lies in.
     *
     * @param node the node's handle
     * @return one mean per slice
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetTemporalMeanStdDev") when the node is not in the temporal plate
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetTemporalMeanStdDev") when the value is not valid
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetTemporalMeanStdDev") when a discrete node has no point values or intervals
     */
    public synchronized native double[] getNodeTemporalMean(int node);
    /**
     * Gets the mean of an equation node's value in each slice of a dynamic network. The same as {@link #getNodeTemporalMean(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @return one mean per slice
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetTemporalMeanStdDev") when the node is not in the temporal plate
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetTemporalMeanStdDev") when the value is not valid
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetTemporalMeanStdDev") when a discrete node has no point values or intervals
     */
    public synchronized native double[] getNodeTemporalMean(String node);
    /**
     * Gets the standard deviation of an equation node's value in each slice of a dynamic network. A slice where the node is observed by a number ({@link #setTemporalContEvidence(int, int, double)}, or {@link #setContEvidence(int, double)} for slice 0) has the standard deviation 0, as an observed equation node of an ordinary network has, also where the update gave the slice the beliefs of the interval the number lies in.
     *
     * @param node the node's handle
     * @return one standard deviation per slice
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetTemporalMeanStdDev") when the node is not in the temporal plate
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetTemporalMeanStdDev") when the value is not valid
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetTemporalMeanStdDev") when a discrete node has no point values or intervals
     */
    public synchronized native double[] getNodeTemporalStdDev(int node);
    /**
     * Gets the standard deviation of an equation node's value in each slice of a dynamic network. The same as {@link #getNodeTemporalStdDev(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @return one standard deviation per slice
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetTemporalMeanStdDev") when the node is not in the temporal plate
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetTemporalMeanStdDev") when the value is not valid
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetTemporalMeanStdDev") when a discrete node has no point values or intervals
     */
    public synchronized native double[] getNodeTemporalStdDev(String node);
    /**
     * Tells whether a node's value is up to date with the evidence and the model. With relevance reasoning on, a change makes stale the values it can affect; in a dynamic network every value connected to the change through ordinary or temporal arcs (a change of a temporal table, every value), and in an influence diagram that was solved, every value without evidence, since a solved value answers for the whole scenario. A valid value holds no NaN and no infinity: an update that would leave one fails with -5 and leaves every value as it was (see {@link #updateBeliefs()}).
     *
     * @param node the node's handle
     * @return true when the value is valid
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean isValueValid(int node);
    /**
     * Tells whether a node's value is up to date with the evidence and the model. The same as {@link #isValueValid(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @return true when the value is valid
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean isValueValid(String node);
    /**
     * Tells whether an equation node's value holds discretized probabilities rather than samples.
     *
     * @param node the node's handle
     * @return true when it holds probabilities
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native boolean isValueDiscretized(int node);
    /**
     * Tells whether an equation node's value holds discretized probabilities rather than samples.
     *
     * @param node the node's identifier
     * @return true when it holds probabilities
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native boolean isValueDiscretized(String node);
    /**
     * Gets the statistics of an equation node's samples.
     *
     * @param node the node's handle
     * @return mean, standard deviation, minimum and maximum
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException when its value is not valid ("Value of node X is not valid")
     * @throws TARSKException when it was discretized and keeps no samples ("Node X was discretized and has no samples")
     */
    public synchronized native double[] getNodeSampleStats(int node);
    /**
     * Gets the statistics of an equation node's samples.
     *
     * @param node the node's identifier
     * @return mean, standard deviation, minimum and maximum
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException when its value is not valid ("Value of node X is not valid")
     * @throws TARSKException when it was discretized and keeps no samples ("Node X was discretized and has no samples")
     */
    public synchronized native double[] getNodeSampleStats(String node);
    /**
     * Counts an equation node's samples in bins of equal width.
     *
     * @param node the node's handle
     * @param low the lower end of the histogram
     * @param high the upper end of the histogram
     * @param binCount the number of bins
     * @return one count per bin
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetHistogram") when the value is not valid or was discretized
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetHistogram") when low is not below high
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetHistogram") when fewer than two bins are asked for
     */
    public synchronized native int[] getNodeSampleHistogram(int node, double low, double high, int binCount);
    /**
     * Counts an equation node's samples in bins of equal width.
     *
     * @param node the node's identifier
     * @param low the lower end of the histogram
     * @param high the upper end of the histogram
     * @param binCount the number of bins
     * @return one count per bin
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetHistogram") when the value is not valid or was discretized
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetHistogram") when low is not below high
     * @throws TARSKException with code -3 ("TARSK error -3 in function GetHistogram") when fewer than two bins are asked for
     */
    public synchronized native int[] getNodeSampleHistogram(String node, double low, double high, int binCount);
    /**
     * Lists the nodes that index a node's value table (decisions and observations before them), slowest first. They come in the order the solver takes them: each decision after the decisions it descends from, decisions that no path orders by identifier (numbers in them counted as numbers), and before each decision the nodes first observed then, causes first, the others by identifier; so the same network indexes its values alike however it was built or read. None while the node has evidence (its value is then one cell per outcome). A change of an indexing node's outcomes or its deletion leaves the value invalid and without indexing parents until the next update.
     * <h4>Which nodes index a value after a solve with Cooper's algorithm</h4>
     * <ul>
     * <li>After a solve with Cooper's algorithm ({@link Algorithm#ID_COOPER}) the scenario nodes are the decisions without evidence and the nodes without evidence (set or implied) observed before a decision, its parents, on which the utility depends (directly, or through what a later observation shows); the decision may be one already made: what was to be seen before it still tells of the utility, so with X observed before D2 and D2 set, U(X) and a multi-attribute node over U are indexed by X.</li>
     * <li>A multi-attribute node's expression is evaluated at its parents' expected utilities in each configuration of its indexing parents ({@link #setMauExpressions(int, String[])}): over U(X) indexed by X, "U*U" gives the square of U(x) for each x, because X fixes U; over a utility that no indexing parent fixes it gives the square of its expected utility, not its expected square (S (0.5, 0.5), U(S) (0, 10) indexed by nothing: 25, where E[U^2] = 50).</li>
     * <li>A decision's policy is indexed by every scenario node before it.</li>
     * <li>The terminal utility node (one without children) of a diagram that has only one is indexed by every scenario node, whether its value depends on each or not, because the solver reads the policies off its table.</li>
     * <li>Every other node, and every utility node of a diagram with several terminal utility nodes (which the solver sums in a multi-attribute node of its own for the length of the solve), is indexed by the scenario nodes its value depends on.</li>
     * <li>So adding another terminal utility can take indexing nodes away from a utility: C0 -&gt; C1, C0 and C1 seen before D, U(C1, D) is indexed by [C0, C1, D] (two equal blocks, one per outcome of C0), and with a second terminal utility Z(D, X) by [C1, D]; the numbers agree cell by cell, and the decisions' policies are indexed alike either way.</li>
     * </ul>
     *
     * @param node the node's handle
     * @return the indexing nodes' handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int[] getValueIndexingParents(int node);
    /**
     * Lists the nodes that index a node's value table (decisions and observations before them), slowest first. The same as {@link #getValueIndexingParents(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @return the indexing nodes' handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int[] getValueIndexingParents(String node);
    /**
     * Lists the nodes that index a node's value table, slowest first; none while the node has evidence.
     *
     * @param node the node's handle
     * @return the indexing nodes' identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native String[] getValueIndexingParentIds(int node);
    /**
     * Lists the nodes that index a node's value table, slowest first; none while the node has evidence.
     *
     * @param node the node's identifier
     * @return the indexing nodes' identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native String[] getValueIndexingParentIds(String node);
    /**
     * Sets the order of strength of a noisy-MAX node's parent's outcomes; the node's parameters follow the new order.
     *
     * @param node the node's handle
     * @param parentPosition the parent's position among the node's parents, from 0
     * @param strengths the parent's outcome indices, from the strongest to the weakest (a permutation of 0 to n-1)
     * @throws TARSKException when this object was closed or strengths is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when the position is outside the node's parents ("Invalid parent index 3 for node X")
     * @throws TARSKException when the array does not hold one index per outcome of the parent ("Invalid parent strength array size for node 'X': expected 2 and got 3")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentOutcomeStrengths") when the array is not a permutation of the parent's outcome indices; the order stays as it was
     */
    public synchronized native void setNoisyParentStrengths(int node, int parentPosition, int[] strengths);
    /**
     * Sets the order of strength of a noisy-MAX node's parent's outcomes; the node's parameters follow the new order.
     *
     * @param node the node's identifier
     * @param parentPosition the parent's position among the node's parents, from 0
     * @param strengths the parent's outcome indices, from the strongest to the weakest (a permutation of 0 to n-1)
     * @throws TARSKException when this object was closed or strengths is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when the position is outside the node's parents ("Invalid parent index 3 for node X")
     * @throws TARSKException when the array does not hold one index per outcome of the parent ("Invalid parent strength array size for node 'X': expected 2 and got 3")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentOutcomeStrengths") when the array is not a permutation of the parent's outcome indices; the order stays as it was
     */
    public synchronized native void setNoisyParentStrengths(String node, int parentPosition, int[] strengths);
    /**
     * Sets the order of strength of a noisy-MAX node's parent's outcomes; the node's parameters follow the new order.
     *
     * @param node the node's handle
     * @param parent the parent node's identifier
     * @param strengths the parent's outcome indices, from the strongest to the weakest (a permutation of 0 to n-1)
     * @throws TARSKException when this object was closed or strengths is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException when the array does not hold one index per outcome of the parent ("Invalid parent strength array size for node 'X': expected 2 and got 3")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentOutcomeStrengths") when the array is not a permutation of the parent's outcome indices; the order stays as it was
     */
    public synchronized native void setNoisyParentStrengths(int node, String parent, int[] strengths);
    /**
     * Sets the order of strength of a noisy-MAX node's parent's outcomes; the node's parameters follow the new order.
     *
     * @param node the node's identifier
     * @param parent the parent node's identifier
     * @param strengths the parent's outcome indices, from the strongest to the weakest (a permutation of 0 to n-1)
     * @throws TARSKException when this object was closed or strengths is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException when the array does not hold one index per outcome of the parent ("Invalid parent strength array size for node 'X': expected 2 and got 3")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentOutcomeStrengths") when the array is not a permutation of the parent's outcome indices; the order stays as it was
     */
    public synchronized native void setNoisyParentStrengths(String node, String parent, int[] strengths);
    /**
     * Gets the order of strength of a noisy-MAX node's parent's outcomes.
     *
     * @param node the node's handle
     * @param parentPosition the parent's position among the node's parents, from 0
     * @return the parent's outcome indices, strongest first
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when the position is outside the node's parents ("Invalid parent index 3 for node X")
     */
    public synchronized native int[] getNoisyParentStrengths(int node, int parentPosition);
    /**
     * Gets the order of strength of a noisy-MAX node's parent's outcomes.
     *
     * @param node the node's identifier
     * @param parentPosition the parent's position among the node's parents, from 0
     * @return the parent's outcome indices, strongest first
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when the position is outside the node's parents ("Invalid parent index 3 for node X")
     */
    public synchronized native int[] getNoisyParentStrengths(String node, int parentPosition);
    /**
     * Gets the order of strength of a noisy-MAX node's parent's outcomes.
     *
     * @param node the node's handle
     * @param parent the parent node's identifier or its position among the parents
     * @return the parent's outcome indices, strongest first
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     */
    public synchronized native int[] getNoisyParentStrengths(int node, String parent);
    /**
     * Gets the order of strength of a noisy-MAX node's parent's outcomes.
     *
     * @param node the node's identifier
     * @param parent the parent node's identifier or its position among the parents
     * @return the parent's outcome indices, strongest first
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     */
    public synchronized native int[] getNoisyParentStrengths(String node, String parent);
    /**
     * Tells whether a noisy-MAX node's expanded table is in step with its parameters. The engine always keeps it in step, so the answer is true for every node, whatever its type, and the node is not looked at.
     *
     * @param node the node's handle
     * @return true
     * @throws TARSKException when this object was closed
     */
    public synchronized native boolean isNoisySynchronized(int node);
    /**
     * Tells whether a noisy-MAX node's expanded table is in step with its parameters. The same as {@link #isNoisySynchronized(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @return true
     * @throws TARSKException when this object was closed or node is null
     */
    public synchronized native boolean isNoisySynchronized(String node);
    /**
     * Tells whether a noisy-MAX node keeps its expanded table. The engine always keeps it, so the answer is true for every node, whatever its type, and the node is not looked at.
     *
     * @param node the node's handle
     * @return true
     * @throws TARSKException when this object was closed
     */
    public synchronized native boolean isNoisyExpanded(int node);
    /**
     * Tells whether a noisy-MAX node keeps its expanded table. The engine always keeps it, so the answer is true for every node, whatever its type, and the node is not looked at.
     *
     * @param node the node's identifier
     * @return true
     * @throws TARSKException when this object was closed or node is null
     */
    public synchronized native boolean isNoisyExpanded(String node);
    /**
     * Does nothing and checks nothing: the engine always keeps a noisy-MAX node's expanded table in step with its parameters, and there is no other mode to switch to.
     *
     * @param node the node (not looked at)
     * @param flag ignored
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setNoisySynchronized(int node, boolean flag);
    /**
     * Does nothing and checks nothing: the engine always keeps a noisy-MAX node's expanded table in step with its parameters, and there is no other mode to switch to.
     *
     * @param node the node (not looked at)
     * @param flag ignored
     * @throws TARSKException when this object was closed or node is null
     */
    public synchronized native void setNoisySynchronized(String node, boolean flag);
    /**
     * Gets a noisy-MAX node's full conditional probability table, expanded from its parameters.
     *
     * @param node the node's handle
     * @return the table, laid out as {@link #getNodeDefinition(int)}
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException with code -42 ("TARSK error -42 in function getNoisyExpandedDefinition") when the table would have more entries than one table can hold (more than 2147483647) or more bytes than the memory left: the message names the node and the size ("The table of node 'X' would have 36893488147419103232 entries (2 outcomes in each of the 18446744073709551616 configurations of its 64 parents), more than the 2147483647 one table can hold")
     */
    public synchronized native double[] getNoisyExpandedDefinition(int node);
    /**
     * Gets a noisy-MAX node's full conditional probability table, expanded from its parameters.
     *
     * @param node the node's identifier
     * @return the table, laid out as {@link #getNodeDefinition(int)}
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException with code -42 ("TARSK error -42 in function getNoisyExpandedDefinition") when the table would have more entries than one table can hold, as {@link #getNoisyExpandedDefinition(int)} details
     */
    public synchronized native double[] getNoisyExpandedDefinition(String node);
    /**
     * Gets a noisy-MAX node's parameters in the form where each parameter includes the leak.
     *
     * @param node the node's handle
     * @return the parameters
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     */
    public synchronized native double[] getNoisyHenrionDefinition(int node);
    /**
     * Gets a noisy-MAX node's parameters in the form where each parameter includes the leak.
     *
     * @param node the node's identifier
     * @return the parameters
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     */
    public synchronized native double[] getNoisyHenrionDefinition(String node);
    /**
     * Sets a noisy-MAX node's parameters from the form where each parameter includes the leak.
     *
     * @param node the node's handle
     * @param values the parameters, laid out as {@link #getNoisyHenrionDefinition(int)}
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when the array does not hold one number per parameter ("Invalid Henrion probabilities array size for node 'X': expected 8 and got 6")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetHenrionProbabilities") when no parameters give the form, and the parameters stay as they were: a row holds a NaN, an infinite or a negative number or does not sum to 1, a row of a parent's distinguished outcome is not 0, ..., 0, 1, or a row puts more probability on the higher outcomes than the leak row does; the message names the node and the row ("Node 'X': row 0 of its parameters in Henrion form sums to 0.6 instead of 1")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetHenrionProbabilities") when the node's stored parameters cannot be converted from this form (a stored row of a distinguished outcome is not 0, ..., 0, 1)
     */
    public synchronized native void setNoisyHenrionDefinition(int node, double[] values);
    /**
     * Sets a noisy-MAX node's parameters from the form where each parameter includes the leak.
     *
     * @param node the node's identifier
     * @param values the parameters, laid out as {@link #getNoisyHenrionDefinition(int)}
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when the array does not hold one number per parameter ("Invalid Henrion probabilities array size for node 'X': expected 8 and got 6")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetHenrionProbabilities") when no parameters give the form, and the parameters stay as they were, as {@link #setNoisyHenrionDefinition(int, double[])} details
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetHenrionProbabilities") when the node's stored parameters cannot be converted from this form (a stored row of a distinguished outcome is not 0, ..., 0, 1)
     */
    public synchronized native void setNoisyHenrionDefinition(String node, double[] values);
    /**
     * Makes a node a target, or not: an update computes the targets' values only (all values when there are no targets), from the evidence they depend on.
     * <h4>Which evidence counts</h4>
     * <ul>
     * <li>That evidence is found by following the arcs from the target both ways, except an arc out of a node with an observation or a controlled value set on the network (its children take its outcome as given, whatever the probability of that outcome) and an arc into a node that is no target, has no evidence set on it and only such nodes below it: the evidence of the nodes reached counts, virtual evidence ({@link #setVirtualEvidence(int, double[])}) as observations do, and so does the target's own.</li>
     * <li>An outcome that other evidence implies (propagated evidence, see {@link #isPropagatedEvidence(int)}) counts as no evidence, since the evidence that implies it says all it says: it cuts no arc, so where C = s1 implies its copy X = s1, an observation of X's child that is impossible given X = s1 is evidence that a target X, or a target beyond X, depends on, and the update fails with -43; and it keeps no node, so an implied node with nothing set below it ties no target to the evidence on its other side.</li>
     * <li>A target with evidence shows its outcome, and the evidence of the nodes reached from it (on its parents' side) counts too.</li>
     * <li>Evidence no target depends on is left out: when it is impossible, the update still answers the targets, while {@link #probEvidence()} is 0 and an update without targets fails with -43.</li>
     * </ul>
     *
     * @param node the node's handle
     * @param on true to make it a target
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node already has the requested state: it is a target already, or is no target ("Cannot change target status for node 'X'")
     */
    public synchronized native void setTarget(int node, boolean on);
    /**
     * Makes a node a target, or not: an update computes the targets' values only (all values when there are no targets), from the evidence they depend on. The same as {@link #setTarget(int, boolean)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param on true to make it a target
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node already has the requested state: it is a target already, or is no target ("Cannot change target status for node 'X'")
     */
    public synchronized native void setTarget(String node, boolean on);
    /**
     * Tells whether a node is a target.
     *
     * @param node the node's handle
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean isTarget(int node);
    /**
     * Tells whether a node is a target.
     *
     * @param node the node's identifier
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean isTarget(String node);
    /**
     * Makes no node a target, so that an update computes every value.
     * @throws TARSKException when this object was closed
     */
    public synchronized native void clearAllTargets();
    /**
     * Observes an outcome of a node, in place of its earlier observation, intervention or virtual evidence. On a plate node of a dynamic network it is the evidence of slice 0, as {@link #setTemporalEvidence(int, int, int)} for slice 0; later slices take theirs through that method. Deterministic children and parents whose outcome the evidence fixes get it as propagated evidence. A refusal leaves every node's evidence, propagated evidence and value as they were.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has no outcomes: an equation node takes a number as evidence, through {@link #setContEvidence(int, double)} ("Invalid outcome index 0 for node 'E': an equation node has no outcomes (its evidence is a number: setContEvidence)")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetEvidence") when with relevance reasoning on, the outcome contradicts the evidence already set, whatever the order in which the findings are set, nothing being set. The cases:
     * <ul>
     * <li>its own table gives it probability 0 where the node's parents are at their evidence, observed or implied ("ERROR: conflicting evidence: outcome [x] of node [X] is impossible: the table of node [X] gives it probability 0 where P = p", naming the parents' outcomes under which it does, or saying "in every row, whatever its parents"; a node without parents, its table alone);</li>
     * <li>other evidence implies another outcome of the node ("Outcome 'x1' of node 'X' contradicts the evidence of other nodes, which implies its outcome 'x0'");</li>
     * <li>through deterministic nodes the outcome implies one that another node's evidence rules out, or outcomes that leave some node, this one among them, at an outcome its table gives probability 0 where its parents are at theirs. With A -&gt; B, B = b2 exactly when A = a0, and C, whose table gives c1 only where A = a0 and B is not b2, C = c1 implies A = a0 and so B = b2: it is refused alone, after A = a0 as after any other findings: "ERROR: conflicting evidence: outcome [c1] of node [C] is impossible: the table of node [C] gives it probability 0 where B = b2 (implied by other evidence), A = a0 (implied by other evidence)";</li>
     * <li>an observation that replaces an intervention on the node puts the node back among its causes, and is refused, keeping the intervention, when the other evidence contradicts itself without the intervention ("A finding on node 'B' cannot replace its intervention: without the intervention the other evidence contradicts itself (the intervention is kept)"), or when the evidence with the observation contradicts itself as the same findings set afresh would.</li>
     * </ul>
     * In a dynamic network the finding is checked against the findings of every slice as {@link #setTemporalEvidence(int, int, int)} says, whatever the node's temporal type.
     * With relevance reasoning off the tables are not consulted as a finding is set (only an outcome implied before, and still held, refuses another): evidence of probability 0 is refused by the update instead (-43)
     * @throws TARSKException with code -42 ("TARSK error -42 in function SetEvidence") when working out what the finding implies reads the table of a child computed from its parameters (a noisy-MAX child of many parents), which would have more entries than one table can hold or more bytes than the memory left: the message names that node and the size, and no evidence is set
     */
    public synchronized native void setEvidence(int node, int outcome);
    /**
     * Observes an outcome of a node, in place of its earlier observation, intervention or virtual evidence. The same as {@link #setEvidence(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has no outcomes, as {@link #setEvidence(int, int)} details
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetEvidence") when with relevance reasoning on, the outcome contradicts the evidence already set, whatever the order in which the findings are set, nothing being set, as {@link #setEvidence(int, int)} details
     * @throws TARSKException with code -42 ("TARSK error -42 in function SetEvidence") when working out what the finding implies reads the table of a child computed from its parameters, as {@link #setEvidence(int, int)} details
     */
    public synchronized native void setEvidence(String node, int outcome);
    /**
     * Observes an outcome of a node, in place of its earlier observation, intervention or virtual evidence. The same as {@link #setEvidence(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetEvidence") when with relevance reasoning on, the outcome contradicts the evidence already set, whatever the order in which the findings are set, nothing being set, as {@link #setEvidence(int, int)} details
     * @throws TARSKException with code -42 ("TARSK error -42 in function SetEvidence") when working out what the finding implies reads the table of a child computed from its parameters, as {@link #setEvidence(int, int)} details
     */
    public synchronized native void setEvidence(int node, String outcome);
    /**
     * Observes an outcome of a node, in place of its earlier observation, intervention or virtual evidence. The same as {@link #setEvidence(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetEvidence") when with relevance reasoning on, the outcome contradicts the evidence already set, whatever the order in which the findings are set, nothing being set, as {@link #setEvidence(int, int)} details
     * @throws TARSKException with code -42 ("TARSK error -42 in function SetEvidence") when working out what the finding implies reads the table of a child computed from its parameters, as {@link #setEvidence(int, int)} details
     */
    public synchronized native void setEvidence(String node, String outcome);
    /**
     * Gets the outcome observed at a node, or implied for it by other evidence.
     *
     * @param node the node's handle
     * @return the outcome's index
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has no evidence ("Node 'X' has no evidence set"); virtual evidence does not count
     */
    public synchronized native int getEvidence(int node);
    /**
     * Gets the outcome observed at a node, or implied for it by other evidence.
     *
     * @param node the node's identifier
     * @return the outcome's index
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has no evidence ("Node 'X' has no evidence set"); virtual evidence does not count
     */
    public synchronized native int getEvidence(String node);
    /**
     * Gets the outcome observed at a node, or implied for it by other evidence.
     *
     * @param node the node's handle
     * @return the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has no evidence ("Node 'X' has no evidence set"); virtual evidence does not count
     */
    public synchronized native String getEvidenceId(int node);
    /**
     * Gets the outcome observed at a node, or implied for it by other evidence.
     *
     * @param node the node's identifier
     * @return the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has no evidence ("Node 'X' has no evidence set"); virtual evidence does not count
     */
    public synchronized native String getEvidenceId(String node);
    /**
     * Tells whether a node has evidence: an observed outcome, or one implied by other evidence (virtual evidence does not count, see {@link #isVirtualEvidence(int)}).
     *
     * @param node the node's handle
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean isEvidence(int node);
    /**
     * Tells whether a node has evidence: an observed outcome, or one implied by other evidence (virtual evidence does not count, see {@link #isVirtualEvidence(int)}).
     *
     * @param node the node's identifier
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean isEvidence(String node);
    /**
     * Tells whether a node's evidence was set by the user (not implied by other evidence).
     *
     * @param node the node's handle
     * @return true when it was
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean isRealEvidence(int node);
    /**
     * Tells whether a node's evidence was set by the user (not implied by other evidence).
     *
     * @param node the node's identifier
     * @return true when it was
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean isRealEvidence(String node);
    /**
     * Tells whether a node's evidence is implied by other evidence through deterministic nodes (entries of 0 in the tables).
     * <h4>The rules</h4>
     * <ul>
     * <li>With relevance reasoning and its deterministic propagation on, two rules are applied until neither gives more: a node's outcome is implied when its known parents give every other outcome probability 0 (at least one parent known; only an entry that is exactly 0 rules an outcome out: a row (1 - 1e-20, 1e-20), stored as (1.0, 1e-20), implies nothing), and a parent's outcome when, given the node's evidence and the evidence of all the node's other parents, every other outcome of that parent has probability 0.</li>
     * <li>Each rule reads one node and its parents with all the evidence they hold, so what is found does not depend on the order of the parents or of the findings; an outcome that only several tables together imply is not found (the posteriors are exact either way).</li>
     * <li>The same rules find contradictions: an outcome implied for a node that holds another, or a node and its parents at outcomes (set or implied) that its table gives probability 0 (a root at an outcome its own table rules out among them); a finding that leads to one is refused ({@link #setEvidence(int, int)}), whatever the order in which the findings are set.</li>
     * <li>An implied outcome separates nothing: the values beyond it go stale with any change on its other side, as the evidence that implies it, which may be impossible where no rule shows it, says all it says ({@link #setTarget(int, boolean)}); the node's own value shows its implied outcome.</li>
     * <li>Evidence set by the user on the node, or a controlled value, is not propagated evidence.</li>
     * </ul>
     *
     * @param node the node's handle
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean isPropagatedEvidence(int node);
    /**
     * Tells whether a node's evidence is implied by other evidence through deterministic nodes (entries of 0 in the tables). The same as {@link #isPropagatedEvidence(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean isPropagatedEvidence(String node);
    /**
     * Tells whether a node has virtual (likelihood) evidence.
     *
     * @param node the node's handle
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean isVirtualEvidence(int node);
    /**
     * Tells whether a node has virtual (likelihood) evidence.
     *
     * @param node the node's identifier
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean isVirtualEvidence(String node);
    /**
     * Removes a node's observed outcome, or, when it has none, its virtual evidence.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ClearEvidence") when the node has neither an observed outcome nor virtual evidence (evidence implied by other evidence goes only with that evidence)
     * @throws TARSKException with code -51 ("TARSK error -51 in function ClearEvidence") when the node's value takes no evidence (utility and multi-attribute utility nodes)
     */
    public synchronized native void clearEvidence(int node);
    /**
     * Removes a node's observed outcome, or, when it has none, its virtual evidence.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ClearEvidence") when the node has neither an observed outcome nor virtual evidence (evidence implied by other evidence goes only with that evidence)
     * @throws TARSKException with code -51 ("TARSK error -51 in function ClearEvidence") when the node's value takes no evidence (utility and multi-attribute utility nodes)
     */
    public synchronized native void clearEvidence(String node);
    /**
     * Removes the evidence of every node: observations, interventions, virtual evidence, propagated evidence and the evidence of later slices.
     * @throws TARSKException when this object was closed
     */
    public synchronized native void clearAllEvidence();
    /**
     * Sets virtual evidence: a likelihood for each outcome of a node. It replaces the node's observation or intervention; evidence propagated to the node stays beside it, and where the likelihood of the propagated outcome is 0 the evidence is impossible: {@link #probEvidence()} gives 0 and {@link #updateBeliefs()} refuses it, unless there are targets and none depends on it ({@link #setTarget(int, boolean)}); the node then has no posterior, and its value stays invalid (as that of a node whose likelihoods rule out every outcome its table allows) until the likelihoods or the implied outcome go.
     * <p>The likelihoods are read back scaled to sum 1 ({@link #getVirtualEvidence(int)}), however near 1 they summed (those that sum to 1 but for the rounding of their sum stay as they are), and {@link #probEvidence()} weighs them so scaled; where that scaling would leave a positive one below the smallest normal double (about 2.2e-308), whose digits it would cut, the updates take them in the proportions given and {@link #probEvidence()} divides their sum out, so that no digit is lost.</p>
     *
     * @param node the node's handle
     * @param likelihoods one likelihood per outcome, each from 0 to 1, not all 0, and they are scaled to sum to 1
     * @throws TARSKException when this object was closed or likelihoods is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetVirtualEvidence") when the array does not hold one likelihood per outcome
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetVirtualEvidence") when a likelihood is below 0, above 1 or NaN
     * @throws TARSKException with code -3 ("TARSK error -3 in function SetVirtualEvidence") when every likelihood is 0
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetVirtualEvidence") when the node's value takes no virtual evidence (decision, utility, multi-attribute utility and equation nodes)
     */
    public synchronized native void setVirtualEvidence(int node, double[] likelihoods);
    /**
     * Sets virtual evidence: a likelihood for each outcome of a node. The same as {@link #setVirtualEvidence(int, double[])}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param likelihoods one likelihood per outcome, each from 0 to 1, not all 0, and they are scaled to sum to 1
     * @throws TARSKException when this object was closed or likelihoods is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetVirtualEvidence") when the array does not hold one likelihood per outcome
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetVirtualEvidence") when a likelihood is below 0, above 1 or NaN
     * @throws TARSKException with code -3 ("TARSK error -3 in function SetVirtualEvidence") when every likelihood is 0
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetVirtualEvidence") when the node's value takes no virtual evidence (decision, utility, multi-attribute utility and equation nodes)
     */
    public synchronized native void setVirtualEvidence(String node, double[] likelihoods);
    /**
     * Gets a node's virtual evidence.
     *
     * @param node the node's handle
     * @return one likelihood per outcome, scaled to sum to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetVirtualEvidence") when the node has no virtual evidence
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetVirtualEvidence") when the node's value takes no virtual evidence
     */
    public synchronized native double[] getVirtualEvidence(int node);
    /**
     * Gets a node's virtual evidence.
     *
     * @param node the node's identifier
     * @return one likelihood per outcome, scaled to sum to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetVirtualEvidence") when the node has no virtual evidence
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetVirtualEvidence") when the node's value takes no virtual evidence
     */
    public synchronized native double[] getVirtualEvidence(String node);
    /**
     * Tells whether a node's value is set by intervention.
     *
     * @param node the node's handle
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     */
    public synchronized native boolean isControlled(int node);
    /**
     * Tells whether a node's value is set by intervention.
     *
     * @param node the node's identifier
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     */
    public synchronized native boolean isControlled(String node);
    /**
     * Sets a node to an outcome by intervention. Its parents no longer influence it, and it tells them nothing, in the posteriors, in what deterministic propagation derives and in an influence diagram's solution, which is the one of the diagram drawn without the arcs into the node. Any outcome can be set, also one the node's table rules out given its parents' evidence; evidence its parents' evidence implied for the node gives way, and what that implied further is derived again. Evidence may be set on the node's ancestors afterwards. Every value without evidence is stale afterwards.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ControlValue") when a descendant of the node is observed (an outcome set with {@link #setEvidence(int, int)}; evidence propagated to it or an intervention does not count), which the message names ("Cannot control node 'C': its descendant 'E' is observed, and an intervention cannot be set on a node whose effects are observed (clear the evidence of 'E' first)")
     */
    public synchronized native void setControlledValue(int node, int outcome);
    /**
     * Sets a node to an outcome by intervention. The same as {@link #setControlledValue(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ControlValue") when a descendant of the node is observed, as {@link #setControlledValue(int, int)} details
     */
    public synchronized native void setControlledValue(String node, int outcome);
    /**
     * Sets a node to an outcome by intervention. The same as {@link #setControlledValue(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ControlValue") when a descendant of the node is observed, as {@link #setControlledValue(int, int)} details
     */
    public synchronized native void setControlledValue(int node, String outcome);
    /**
     * Sets a node to an outcome by intervention. The same as {@link #setControlledValue(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ControlValue") when a descendant of the node is observed, as {@link #setControlledValue(int, int)} details
     */
    public synchronized native void setControlledValue(String node, String outcome);
    /**
     * Gets the outcome a node is set to by intervention.
     *
     * @param node the node's handle
     * @return the outcome's index
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetControlledValue") when the node is not controlled
     */
    public synchronized native int getControlledValue(int node);
    /**
     * Gets the outcome a node is set to by intervention.
     *
     * @param node the node's identifier
     * @return the outcome's index
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetControlledValue") when the node is not controlled
     */
    public synchronized native int getControlledValue(String node);
    /**
     * Gets the outcome a node is set to by intervention.
     *
     * @param node the node's handle
     * @return the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetControlledValue") when the node is not controlled
     */
    public synchronized native String getControlledValueId(int node);
    /**
     * Gets the outcome a node is set to by intervention.
     *
     * @param node the node's identifier
     * @return the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetControlledValue") when the node is not controlled
     */
    public synchronized native String getControlledValueId(String node);
    /**
     * Removes an intervention on a node; a node that is not controlled is left as it is.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     */
    public synchronized native void clearControlledValue(int node);
    /**
     * Removes an intervention on a node; a node that is not controlled is left as it is.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is no chance node with beliefs ("Node D has invalid value type id: 6, belief vector expected")
     */
    public synchronized native void clearControlledValue(String node);
    /**
     * Places a node's box in its submodel's window. Every int is kept as given, negative sizes among them, and both native formats (xvrk, qvrk and vrk) give the box back as it was placed; the box is kept as its centre and size, the centre being x plus half the width (and y plus half the height) in Java's int arithmetic, so that a box whose centre lies beyond the int range (one placed at x = 2147483647, 76 wide) keeps a centre that wrapped and still comes back as placed from the native formats, while the formats of other tools, which keep centres alone, refuse to write it ({@link #writeFile(String)}).
     *
     * @param node the node's handle
     * @param x the left edge in pixels
     * @param y the top edge in pixels
     * @param width the width in pixels
     * @param height the height in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodePosition(int node, int x, int y, int width, int height);
    /**
     * Places a node's box in its submodel's window. The same as {@link #setNodePosition(int, int, int, int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param x the left edge in pixels
     * @param y the top edge in pixels
     * @param width the width in pixels
     * @param height the height in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodePosition(String node, int x, int y, int width, int height);
    /**
     * Gets where a node's box lies.
     *
     * @param node the node's handle
     * @return the box, in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native java.awt.Rectangle getNodePosition(int node);
    /**
     * Gets where a node's box lies.
     *
     * @param node the node's identifier
     * @return the box, in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native java.awt.Rectangle getNodePosition(String node);
    /**
     * Tells whether a node is drawn as a bar chart.
     *
     * @param node the node's handle
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean isNodeChartEnabled(int node);
    /**
     * Tells whether a node is drawn as a bar chart.
     *
     * @param node the node's identifier
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean isNodeChartEnabled(String node);
    /**
     * Switches drawing a node as a bar chart.
     *
     * @param node the node's handle
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodeChartEnabled(int node, boolean flag);
    /**
     * Switches drawing a node as a bar chart.
     *
     * @param node the node's identifier
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodeChartEnabled(String node, boolean flag);
    /**
     * Sets the size of a node's bar chart.
     *
     * @param node the node's handle
     * @param width the width in pixels
     * @param height the height in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodeChartSize(int node, int width, int height);
    /**
     * Sets the size of a node's bar chart.
     *
     * @param node the node's identifier
     * @param width the width in pixels
     * @param height the height in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodeChartSize(String node, int width, int height);
    /**
     * Gets the size of a node's bar chart.
     *
     * @param node the node's handle
     * @return the size in pixels; (-2147483647, -2147483647) while it was never set
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native java.awt.Dimension getNodeChartSize(int node);
    /**
     * Gets the size of a node's bar chart.
     *
     * @param node the node's identifier
     * @return the size in pixels; (-2147483647, -2147483647) while it was never set
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native java.awt.Dimension getNodeChartSize(String node);
    /**
     * Sets the colour of a node's background.
     *
     * @param node the node's handle
     * @param color the colour (its alpha is ignored)
     * @throws TARSKException when this object was closed or color is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodeBgColor(int node, java.awt.Color color);
    /**
     * Sets the colour of a node's background.
     *
     * @param node the node's identifier
     * @param color the colour (its alpha is ignored)
     * @throws TARSKException when this object was closed or color is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodeBgColor(String node, java.awt.Color color);
    /**
     * Gets the colour of a node's background.
     *
     * @param node the node's handle
     * @return the colour
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native java.awt.Color getNodeBgColor(int node);
    /**
     * Gets the colour of a node's background.
     *
     * @param node the node's identifier
     * @return the colour
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native java.awt.Color getNodeBgColor(String node);
    /**
     * Sets the colour of a node's text.
     *
     * @param node the node's handle
     * @param color the colour (its alpha is ignored)
     * @throws TARSKException when this object was closed or color is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodeTextColor(int node, java.awt.Color color);
    /**
     * Sets the colour of a node's text.
     *
     * @param node the node's identifier
     * @param color the colour (its alpha is ignored)
     * @throws TARSKException when this object was closed or color is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodeTextColor(String node, java.awt.Color color);
    /**
     * Gets the colour of a node's text.
     *
     * @param node the node's handle
     * @return the colour
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native java.awt.Color getNodeTextColor(int node);
    /**
     * Gets the colour of a node's text.
     *
     * @param node the node's identifier
     * @return the colour
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native java.awt.Color getNodeTextColor(String node);
    /**
     * Sets the colour of a node's border.
     *
     * @param node the node's handle
     * @param color the colour (its alpha is ignored)
     * @throws TARSKException when this object was closed or color is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodeBorderColor(int node, java.awt.Color color);
    /**
     * Sets the colour of a node's border.
     *
     * @param node the node's identifier
     * @param color the colour (its alpha is ignored)
     * @throws TARSKException when this object was closed or color is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodeBorderColor(String node, java.awt.Color color);
    /**
     * Gets the colour of a node's border.
     *
     * @param node the node's handle
     * @return the colour
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native java.awt.Color getNodeBorderColor(int node);
    /**
     * Gets the colour of a node's border.
     *
     * @param node the node's identifier
     * @return the colour
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native java.awt.Color getNodeBorderColor(String node);
    /**
     * Sets the width of a node's border. Every int is kept, 0 and negative widths among them, and both native formats give it back (the formats of other tools keep no border width).
     *
     * @param node the node's handle
     * @param width the width in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodeBorderWidth(int node, int width);
    /**
     * Sets the width of a node's border. Every int is kept, 0 and negative widths among them, and both native formats give it back (the formats of other tools keep no border width).
     *
     * @param node the node's identifier
     * @param width the width in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodeBorderWidth(String node, int width);
    /**
     * Gets the width of a node's border.
     *
     * @param node the node's handle
     * @return the width in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int getNodeBorderWidth(int node);
    /**
     * Gets the width of a node's border.
     *
     * @param node the node's identifier
     * @return the width in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int getNodeBorderWidth(String node);
    /**
     * Finds a submodel by its identifier.
     *
     * @param id the submodel's identifier
     * @return the submodel's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     */
    public synchronized native int getSubmodel(String id);
    /**
     * Gets the main submodel, which holds every other.
     *
     * @return its handle, 32768
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getMainSubmodel();
    /**
     * Gets the main submodel's identifier.
     *
     * @return the identifier
     * @throws TARSKException when this object was closed
     */
    public synchronized native String getMainSubmodelId();
    /**
     * Starts a walk over the submodels; the first is the main submodel.
     *
     * @return the main submodel's handle, 32768
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getFirstSubmodel();
    /**
     * Continues a walk over the submodels; any handle is accepted.
     *
     * @param handle the handle returned last
     * @return the next submodel's handle, or -1 after the last
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getNextSubmodel(int handle);
    /**
     * Counts the submodels, the main one included.
     *
     * @return the number of submodels
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getSubmodelCount();
    /**
     * Adds a submodel inside another.
     *
     * @param parent the handle of the submodel that will hold the new one
     * @param id the identifier (letters, digits and '_', beginning with a letter; see <a href="{@docRoot}/tarsk/package-summary.html#identifiers">identifiers</a> for what a letter is)
     * @return the new submodel's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     * @throws TARSKException with code -2 ("TARSK error -2 in function CreateSubmodel") when the parent submodel does not exist, or another submodel already has the identifier
     */
    public synchronized native int addSubmodel(int parent, String id);
    /**
     * Adds a submodel inside another.
     *
     * @param parentid the identifier of the submodel that will hold the new one
     * @param id the identifier (letters, digits and '_', beginning with a letter; see <a href="{@docRoot}/tarsk/package-summary.html#identifiers">identifiers</a> for what a letter is)
     * @return the new submodel's handle
     * @throws TARSKException when this object was closed or parentid is null
     * @throws TARSKException when no submodel has the identifier parentid ("Invalid submodel id: 'X'")
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     * @throws TARSKException with code -2 ("TARSK error -2 in function CreateSubmodel") when the parent submodel does not exist, or another submodel already has the identifier
     */
    public synchronized native int addSubmodel(String parentid, String id);
    /**
     * Deletes a submodel; what it held moves to its parent submodel.
     *
     * @param submodel the submodel's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     * @throws TARSKException with code -2 ("TARSK error -2 in function DeleteSubmodel") when the submodel is the main submodel, which cannot be deleted
     */
    public synchronized native void deleteSubmodel(int submodel);
    /**
     * Deletes a submodel; what it held moves to its parent submodel.
     *
     * @param submodel the submodel's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function DeleteSubmodel") when the submodel is the main submodel, which cannot be deleted
     */
    public synchronized native void deleteSubmodel(String submodel);
    /**
     * Renames a submodel. The identifier may be a node's, but not another submodel's, which {@link #addSubmodel(int, String)} refuses too: neither native format could give such a network back. The main submodel's identifier is the network's.
     *
     * @param handle the submodel's handle
     * @param id the identifier (letters, digits and '_', beginning with a letter; see <a href="{@docRoot}/tarsk/package-summary.html#identifiers">identifiers</a> for what a letter is)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when the handle is no submodel's ("Invalid submodel handle: 32769")
     * @throws TARSKException when id is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetId") when another submodel has the identifier ("Cannot give submodel 'A' the identifier 'B': another submodel has that identifier")
     */
    public synchronized native void setSubmodelId(int handle, String id);
    /**
     * Gets a submodel's identifier.
     *
     * @param handle the submodel's handle
     * @return the identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when the handle is no submodel's ("Invalid submodel handle: 32769")
     */
    public synchronized native String getSubmodelId(int handle);
    /**
     * Sets a submodel's name, any text.
     *
     * @param submodel the submodel's handle
     * @param name the name, any text
     * @throws TARSKException when this object was closed or name is null
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     */
    public synchronized native void setSubmodelName(int submodel, String name);
    /**
     * Sets a submodel's name, any text.
     *
     * @param submodel the submodel's identifier
     * @param name the name, any text
     * @throws TARSKException when this object was closed or name is null
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     */
    public synchronized native void setSubmodelName(String submodel, String name);
    /**
     * Gets a submodel's name.
     *
     * @param submodel the submodel's handle
     * @return the name
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     */
    public synchronized native String getSubmodelName(int submodel);
    /**
     * Gets a submodel's name.
     *
     * @param submodel the submodel's identifier
     * @return the name
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     */
    public synchronized native String getSubmodelName(String submodel);
    /**
     * Sets a submodel's description.
     *
     * @param handle the submodel's handle
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when the handle is no submodel's ("Invalid submodel handle: 32769")
     */
    public synchronized native void setSubmodelDescription(int handle, String text);
    /**
     * Sets a submodel's description (the submodel named by its identifier). The name is spelt "Descrpition" on purpose: that is the method's name in the API, kept so that programs written to it run unchanged; it does what {@link #setSubmodelDescription(int, String)} does for a submodel handle.
     *
     * @param id the submodel's identifier
     * @param text the text
     * @throws TARSKException when this object was closed, id is null or text is null
     * @throws TARSKException when no submodel has the identifier ("Invalid submodel id: 'X'")
     */
    public synchronized native void setSubmodelDescrpition(String id, String text);
    /**
     * Gets a submodel's description.
     *
     * @param submodel the submodel's handle
     * @return the description, or null when there is none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     */
    public synchronized native String getSubmodelDescription(int submodel);
    /**
     * Gets a submodel's description.
     *
     * @param submodel the submodel's identifier
     * @return the description, or null when there is none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     */
    public synchronized native String getSubmodelDescription(String submodel);
    /**
     * Moves a node into a submodel.
     *
     * @param submodel the submodel's handle
     * @param node the node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     */
    public synchronized native void setSubmodelOfNode(int submodel, int node);
    /**
     * Moves a node into a submodel.
     *
     * @param submodel the submodel's identifier
     * @param node the node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     */
    public synchronized native void setSubmodelOfNode(String submodel, String node);
    /**
     * Moves a submodel into another; a move that would put a submodel inside itself is refused.
     *
     * @param parent the submodel that will hold it
     * @param submodel the submodel's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when the moved submodel or the parent does not exist ("Invalid submodel handle: 32769"); the second argument is checked first
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetSubmodel") when the move would put the main submodel, or a submodel inside itself or one of its descendants
     */
    public synchronized native void setSubmodelOfSubmodel(int parent, int submodel);
    /**
     * Moves a submodel into another; a move that would put a submodel inside itself is refused.
     *
     * @param parent the submodel that will hold it
     * @param submodel the submodel's identifier
     * @throws TARSKException when this object was closed, parent is null or submodel is null
     * @throws TARSKException when the moved submodel or the parent does not exist ("Invalid submodel id: 'X'"); the second argument is checked first
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetSubmodel") when the move would put the main submodel, or a submodel inside itself or one of its descendants
     */
    public synchronized native void setSubmodelOfSubmodel(String parent, String submodel);
    /**
     * Gets the submodel that holds a node.
     *
     * @param node the node's handle
     * @return the submodel's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int getSubmodelOfNode(int node);
    /**
     * Gets the submodel that holds a node.
     *
     * @param node the node's identifier
     * @return the submodel's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int getSubmodelOfNode(String node);
    /**
     * Gets the submodel that holds a submodel.
     *
     * @param submodel the submodel's handle
     * @return the holding submodel's handle; -8888 for the main submodel, which no submodel holds
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     */
    public synchronized native int getSubmodelOfSubmodel(int submodel);
    /**
     * Gets the submodel that holds a submodel.
     *
     * @param submodel the submodel's identifier
     * @return the holding submodel's handle; -8888 for the main submodel, which no submodel holds
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     */
    public synchronized native int getSubmodelOfSubmodel(String submodel);
    /**
     * Gets where a submodel's box lies.
     *
     * @param submodel the submodel's handle
     * @return the box, in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     */
    public synchronized native java.awt.Rectangle getSubmodelPosition(int submodel);
    /**
     * Gets where a submodel's box lies.
     *
     * @param submodel the submodel's identifier
     * @return the box, in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     */
    public synchronized native java.awt.Rectangle getSubmodelPosition(String submodel);
    /**
     * Places a submodel's box in its parent's window.
     *
     * @param submodel the submodel's handle
     * @param x the left edge in pixels
     * @param y the top edge in pixels
     * @param width the width in pixels
     * @param height the height in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     */
    public synchronized native void setSubmodelPosition(int submodel, int x, int y, int width, int height);
    /**
     * Places a submodel's box in its parent's window.
     *
     * @param submodel the submodel's identifier
     * @param x the left edge in pixels
     * @param y the top edge in pixels
     * @param width the width in pixels
     * @param height the height in pixels
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     */
    public synchronized native void setSubmodelPosition(String submodel, int x, int y, int width, int height);
    /**
     * Sets a node's role in diagnosis: 0 target (fault node), 1 observation, 2 auxiliary.
     *
     * @param node the node's handle
     * @param type the diagnosis type: 0, 1 or 2
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the type is not 0, 1 or 2 ("Invalid diagnosis type 7 for node 'A': the types are 0 (target, a fault node), 1 (observation) and 2 (auxiliary)"); the node keeps its type
     */
    public synchronized native void setNodeDiagType(int node, int type);
    /**
     * Sets a node's role in diagnosis: 0 target (fault node), 1 observation, 2 auxiliary.
     *
     * @param node the node's identifier
     * @param type the diagnosis type: 0, 1 or 2
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the type is not 0, 1 or 2 ("Invalid diagnosis type 7 for node 'A': the types are 0 (target, a fault node), 1 (observation) and 2 (auxiliary)"); the node keeps its type
     */
    public synchronized native void setNodeDiagType(String node, int type);
    /**
     * Gets a node's role in diagnosis.
     *
     * @param node the node's handle
     * @return 0 target (fault node), 1 observation, 2 auxiliary
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int getNodeDiagType(int node);
    /**
     * Gets a node's role in diagnosis.
     *
     * @param node the node's identifier
     * @return 0 target (fault node), 1 observation, 2 auxiliary
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int getNodeDiagType(String node);
    /**
     * Gets the question a diagnosis session asks for an observation node.
     *
     * @param node the node's handle
     * @return the question; the empty string when the node has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native String getNodeQuestion(int node);
    /**
     * Gets the question a diagnosis session asks for an observation node.
     *
     * @param node the node's identifier
     * @return the question; the empty string when the node has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native String getNodeQuestion(String node);
    /**
     * Sets the question a diagnosis session asks for an observation node.
     *
     * @param node the node's handle
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native void setNodeQuestion(int node, String text);
    /**
     * Sets the question a diagnosis session asks for an observation node.
     *
     * @param node the node's identifier
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native void setNodeQuestion(String node, String text);
    /**
     * Tells whether an observation node is ranked among the tests of a diagnosis session.
     *
     * @param node the node's handle
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean isRanked(int node);
    /**
     * Tells whether an observation node is ranked among the tests of a diagnosis session.
     *
     * @param node the node's identifier
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean isRanked(String node);
    /**
     * Sets whether an observation node is ranked among the tests of a diagnosis session. Only an observation (diagnosis type 1) can be ranked; clearing the flag is taken on any node. A node made a target or an auxiliary node afterwards keeps the flag, which diagnosis then ignores and files do not keep.
     *
     * @param node the node's handle
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the flag is set on a node that is not an observation (code -2: "Node 'F' is a target in diagnosis, and only observations are ranked: make it an observation first (setNodeDiagType(node, 1))")
     */
    public synchronized native void setRanked(int node, boolean flag);
    /**
     * Sets whether an observation node is ranked among the tests of a diagnosis session. The same as {@link #setRanked(int, boolean)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the flag is set on a node that is not an observation (code -2: "Node 'F' is a target in diagnosis, and only observations are ranked: make it an observation first (setNodeDiagType(node, 1))")
     */
    public synchronized native void setRanked(String node, boolean flag);
    /**
     * Tells whether an observation must be made before a diagnosis ranks tests.
     *
     * @param node the node's handle
     * @return true when it must
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean isMandatory(int node);
    /**
     * Tells whether an observation must be made before a diagnosis ranks tests.
     *
     * @param node the node's identifier
     * @return true when it must
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean isMandatory(String node);
    /**
     * Sets whether an observation must be made before a diagnosis ranks tests. Only an observation (diagnosis type 1) can be made mandatory; clearing the flag is taken on any node. A node made a target or an auxiliary node afterwards keeps the flag, which diagnosis then ignores and files do not keep.
     *
     * @param node the node's handle
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the flag is set on a node that is not an observation (code -2: "Node 'F' is a target in diagnosis, and only observations are mandatory: make it an observation first (setNodeDiagType(node, 1))")
     */
    public synchronized native void setMandatory(int node, boolean flag);
    /**
     * Sets whether an observation must be made before a diagnosis ranks tests. The same as {@link #setMandatory(int, boolean)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the flag is set on a node that is not an observation (code -2: "Node 'F' is a target in diagnosis, and only observations are mandatory: make it an observation first (setNodeDiagType(node, 1))")
     */
    public synchronized native void setMandatory(String node, boolean flag);
    /**
     * Gets the repair text of a fault outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return the text, or null when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeFix(int node, int outcome);
    /**
     * Gets the repair text of a fault outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @return the text, or null when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeFix(String node, int outcome);
    /**
     * Gets the repair text of a fault outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @return the text, or null when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeFix(int node, String outcome);
    /**
     * Gets the repair text of a fault outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @return the text, or null when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeFix(String node, String outcome);
    /**
     * Sets the repair text of a fault outcome; the empty text removes it.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setOutcomeFix(int node, int outcome, String text);
    /**
     * Sets the repair text of a fault outcome; the empty text removes it.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setOutcomeFix(String node, int outcome, String text);
    /**
     * Sets the repair text of a fault outcome; the empty text removes it.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setOutcomeFix(int node, String outcome, String text);
    /**
     * Sets the repair text of a fault outcome; the empty text removes it.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setOutcomeFix(String node, String outcome, String text);
    /**
     * Gets an outcome's description.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return the description, or null when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeDescription(int node, int outcome);
    /**
     * Gets an outcome's description.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @return the description, or null when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeDescription(String node, int outcome);
    /**
     * Gets an outcome's description.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @return the description, or null when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeDescription(int node, String outcome);
    /**
     * Gets an outcome's description.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @return the description, or null when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeDescription(String node, String outcome);
    /**
     * Sets an outcome's description; the empty text removes it.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setOutcomeDescription(int node, int outcome, String text);
    /**
     * Sets an outcome's description; the empty text removes it.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setOutcomeDescription(String node, int outcome, String text);
    /**
     * Sets an outcome's description; the empty text removes it.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setOutcomeDescription(int node, String outcome, String text);
    /**
     * Sets an outcome's description; the empty text removes it.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setOutcomeDescription(String node, String outcome, String text);
    /**
     * Gets an outcome's label, its short display text.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return the label; the empty string when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeLabel(int node, int outcome);
    /**
     * Gets an outcome's label, its short display text.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @return the label; the empty string when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeLabel(String node, int outcome);
    /**
     * Gets an outcome's label, its short display text.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @return the label; the empty string when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeLabel(int node, String outcome);
    /**
     * Gets an outcome's label, its short display text.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @return the label; the empty string when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getOutcomeLabel(String node, String outcome);
    /**
     * Sets an outcome's label, its short display text; the empty text removes it. A label names one outcome of the network: one that another outcome already carries is refused. A file read may give two outcomes one label (the fault labels of a knowledge-base file (dxp) need not be unique), and the read keeps them as they are; setting either of them to the label it has changes nothing, and setting a third outcome to it is refused.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -32 ("TARSK error -32 in function SetOutcomeLabel") when another outcome of the network already carries the label, named in the message ("The label 'L1' is already the label of outcome 'b0' of node 'B': a label names one outcome of the network"); nothing changes
     */
    public synchronized native void setOutcomeLabel(int node, int outcome, String text);
    /**
     * Sets an outcome's label, its short display text; the empty text removes it. The same as {@link #setOutcomeLabel(int, int, String)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -32 ("TARSK error -32 in function SetOutcomeLabel") when another outcome of the network already carries the label, named in the message, as {@link #setOutcomeLabel(int, int, String)} details
     */
    public synchronized native void setOutcomeLabel(String node, int outcome, String text);
    /**
     * Sets an outcome's label, its short display text; the empty text removes it. The same as {@link #setOutcomeLabel(int, int, String)}, whose description holds for this overload too.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -32 ("TARSK error -32 in function SetOutcomeLabel") when another outcome of the network already carries the label, named in the message, as {@link #setOutcomeLabel(int, int, String)} details
     */
    public synchronized native void setOutcomeLabel(int node, String outcome, String text);
    /**
     * Sets an outcome's label, its short display text; the empty text removes it. The same as {@link #setOutcomeLabel(int, int, String)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @param text the text
     * @throws TARSKException when this object was closed or text is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException with code -32 ("TARSK error -32 in function SetOutcomeLabel") when another outcome of the network already carries the label, named in the message, as {@link #setOutcomeLabel(int, int, String)} details
     */
    public synchronized native void setOutcomeLabel(String node, String outcome, String text);
    /**
     * Tells whether an outcome is a fault that diagnosis looks for.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean isFaultOutcome(int node, int outcome);
    /**
     * Tells whether an outcome is a fault that diagnosis looks for.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean isFaultOutcome(String node, int outcome);
    /**
     * Tells whether an outcome is a fault that diagnosis looks for.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean isFaultOutcome(int node, String outcome);
    /**
     * Tells whether an outcome is a fault that diagnosis looks for.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @return true when it is
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native boolean isFaultOutcome(String node, String outcome);
    /**
     * Marks an outcome as a fault that diagnosis looks for, or not. Only a target's outcomes are marked: make the node a target first ({@link #setNodeDiagType(int, int)} with 0); a mark can be taken off any node's outcome (files may carry marks on nodes of any type, which diagnosis ignores). A diagnosis session open on the network collects its faults when it starts and restarts: an outcome marked later is a fault of the session once it restarts, and one of its faults unmarked (or its node made other than a target) makes the session refuse every call but {@link DiagNetwork#restart()}, which drops that fault.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException when the mark is to be set and the node is no target ("Node 'B' is no target of diagnosis (its diagnosis type is 2): make it one with setNodeDiagType(node, 0) before marking its fault outcomes"); the outcome stays unmarked
     */
    public synchronized native void setFaultOutcome(int node, int outcome, boolean flag);
    /**
     * Marks an outcome as a fault that diagnosis looks for, or not. The same as {@link #setFaultOutcome(int, int, boolean)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException when the mark is to be set and the node is no target, as {@link #setFaultOutcome(int, int, boolean)} details
     */
    public synchronized native void setFaultOutcome(String node, int outcome, boolean flag);
    /**
     * Marks an outcome as a fault that diagnosis looks for, or not. The same as {@link #setFaultOutcome(int, int, boolean)}, whose description holds for this overload too.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException when the mark is to be set and the node is no target, as {@link #setFaultOutcome(int, int, boolean)} details
     */
    public synchronized native void setFaultOutcome(int node, String outcome, boolean flag);
    /**
     * Marks an outcome as a fault that diagnosis looks for, or not. The same as {@link #setFaultOutcome(int, int, boolean)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @param flag true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException when the mark is to be set and the node is no target, as {@link #setFaultOutcome(int, int, boolean)} details
     */
    public synchronized native void setFaultOutcome(String node, String outcome, boolean flag);
    /**
     * Sets the outcome a node has when nothing is known (its normal state in diagnosis); -1 removes it.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0, or -1 for none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setDefaultOutcome(int node, int outcome);
    /**
     * Sets the outcome a node has when nothing is known (its normal state in diagnosis); -1 removes it.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0, or -1 for none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setDefaultOutcome(String node, int outcome);
    /**
     * Sets the outcome a node has when nothing is known (its normal state in diagnosis); -1 removes it.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0, or -1 for none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setDefaultOutcome(int node, String outcome);
    /**
     * Sets the outcome a node has when nothing is known (its normal state in diagnosis); -1 removes it.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0, or -1 for none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native void setDefaultOutcome(String node, String outcome);
    /**
     * Gets the documentation links of an outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return the links (title and path); an empty array when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native DocItemInfo[] getOutcomeDocumentation(int node, int outcome);
    /**
     * Gets the documentation links of an outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @return the links (title and path); an empty array when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native DocItemInfo[] getOutcomeDocumentation(String node, int outcome);
    /**
     * Gets the documentation links of an outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @return the links (title and path); an empty array when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native DocItemInfo[] getOutcomeDocumentation(int node, String outcome);
    /**
     * Gets the documentation links of an outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @return the links (title and path); an empty array when the outcome has none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native DocItemInfo[] getOutcomeDocumentation(String node, String outcome);
    /**
     * Replaces the documentation links of an outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param values the links (title and path)
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException when an element, or its title or path, is null ("Documentation array element name can't be null (index 1)"); the links before it are stored
     */
    public synchronized native void setOutcomeDocumentation(int node, int outcome, DocItemInfo[] values);
    /**
     * Replaces the documentation links of an outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @param values the links (title and path)
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException when an element, or its title or path, is null ("Documentation array element name can't be null (index 1)"); the links before it are stored
     */
    public synchronized native void setOutcomeDocumentation(String node, int outcome, DocItemInfo[] values);
    /**
     * Replaces the documentation links of an outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @param values the links (title and path)
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException when an element, or its title or path, is null ("Documentation array element name can't be null (index 1)"); the links before it are stored
     */
    public synchronized native void setOutcomeDocumentation(int node, String outcome, DocItemInfo[] values);
    /**
     * Replaces the documentation links of an outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @param values the links (title and path)
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     * @throws TARSKException when an element, or its title or path, is null ("Documentation array element name can't be null (index 1)"); the links before it are stored
     */
    public synchronized native void setOutcomeDocumentation(String node, String outcome, DocItemInfo[] values);
    /**
     * Gets the outcome a node has when nothing is known.
     *
     * @param node the node's handle
     * @return the outcome's index, or -1 when none is set
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native int getDefaultOutcome(int node);
    /**
     * Gets the outcome a node has when nothing is known.
     *
     * @param node the node's identifier
     * @return the outcome's index, or -1 when none is set
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native int getDefaultOutcome(String node);
    /**
     * Gets the outcome a node has when nothing is known.
     *
     * @param node the node's handle
     * @return the outcome's identifier, or null when none is set
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getDefaultOutcomeId(int node);
    /**
     * Gets the outcome a node has when nothing is known.
     *
     * @param node the node's identifier
     * @return the outcome's identifier, or null when none is set
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has fewer than two outcomes ("Node U has invalid definition type: TABLE")
     */
    public synchronized native String getDefaultOutcomeId(String node);
    /**
     * Gets the network's user properties.
     *
     * @return the properties (identifier and value) in order
     * @throws TARSKException when this object was closed
     */
    public synchronized native UserProperty[] getUserProperties();
    /**
     * Replaces the network's user properties; a failure leaves them as they were.
     *
     * @param values the properties (identifier and value)
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when an element, or its name or value, is null ("Properties array element name can't be null (index 1)")
     * @throws TARSKException when two elements have the same name ("Duplicate property name: a")
     * @throws TARSKException when a name is not an identifier ("Can't add property (1a,x), error code: -2")
     */
    public synchronized native void setUserProperties(UserProperty[] values);
    /**
     * Gets a node's user properties.
     *
     * @param node the node's handle
     * @return the properties (identifier and value) in order
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native UserProperty[] getNodeUserProperties(int node);
    /**
     * Gets a node's user properties.
     *
     * @param node the node's identifier
     * @return the properties (identifier and value) in order
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native UserProperty[] getNodeUserProperties(String node);
    /**
     * Replaces a node's user properties; a failure leaves them as they were.
     *
     * @param node the node's handle
     * @param values the properties (identifier and value)
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when an element, or its name or value, is null ("Properties array element name can't be null (index 1)")
     * @throws TARSKException when two elements have the same name ("Duplicate property name: a")
     * @throws TARSKException when a name is not an identifier ("Can't add property (1a,x), error code: -2")
     */
    public synchronized native void setNodeUserProperties(int node, UserProperty[] values);
    /**
     * Replaces a node's user properties; a failure leaves them as they were.
     *
     * @param node the node's identifier
     * @param values the properties (identifier and value)
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when an element, or its name or value, is null ("Properties array element name can't be null (index 1)")
     * @throws TARSKException when two elements have the same name ("Duplicate property name: a")
     * @throws TARSKException when a name is not an identifier ("Can't add property (1a,x), error code: -2")
     */
    public synchronized native void setNodeUserProperties(String node, UserProperty[] values);
    /**
     * Gets the documentation links of a node.
     *
     * @param node the node's handle
     * @return the links (title and path)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native DocItemInfo[] getNodeDocumentation(int node);
    /**
     * Gets the documentation links of a node.
     *
     * @param node the node's identifier
     * @return the links (title and path)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native DocItemInfo[] getNodeDocumentation(String node);
    /**
     * Replaces the documentation links of a node.
     *
     * @param node the node's handle
     * @param values the links (title and path)
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when an element, or its title or path, is null ("Documentation array element name can't be null (index 1)"); the links before it are stored
     */
    public synchronized native void setNodeDocumentation(int node, DocItemInfo[] values);
    /**
     * Replaces the documentation links of a node.
     *
     * @param node the node's identifier
     * @param values the links (title and path)
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when an element, or its title or path, is null ("Documentation array element name can't be null (index 1)"); the links before it are stored
     */
    public synchronized native void setNodeDocumentation(String node, DocItemInfo[] values);
    /**
     * Adds an observation-cost arc: the cost of observing the child depends on the parent.
     *
     * @param parent the parent node's handle
     * @param child the child node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when child is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function AddArc") when parent and child are the same node
     * @throws TARSKException with code -19 ("TARSK error -19 in function AddArc") when the parent or the child has fewer than two outcomes
     * @throws TARSKException with code -32 ("TARSK error -32 in function AddArc") when the cost arc exists already
     */
    public synchronized native void addCostArc(int parent, int child);
    /**
     * Adds an observation-cost arc: the cost of observing the child depends on the parent.
     *
     * @param parent the parent node's identifier
     * @param child the child node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when child is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function AddArc") when parent and child are the same node
     * @throws TARSKException with code -19 ("TARSK error -19 in function AddArc") when the parent or the child has fewer than two outcomes
     * @throws TARSKException with code -32 ("TARSK error -32 in function AddArc") when the cost arc exists already
     */
    public synchronized native void addCostArc(String parent, String child);
    /**
     * Deletes an observation-cost arc.
     *
     * @param parent the parent node's handle
     * @param child the child node's handle
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when child is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveArc") when there is no such cost arc
     */
    public synchronized native void deleteCostArc(int parent, int child);
    /**
     * Deletes an observation-cost arc.
     *
     * @param parent the parent node's identifier
     * @param child the child node's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when child is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveArc") when there is no such cost arc
     */
    public synchronized native void deleteCostArc(String parent, String child);
    /**
     * Lists the nodes the cost of observing a node depends on.
     *
     * @param node the node's handle
     * @return their handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int[] getCostParents(int node);
    /**
     * Lists the nodes the cost of observing a node depends on.
     *
     * @param node the node's identifier
     * @return their handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int[] getCostParents(String node);
    /**
     * Lists the nodes the cost of observing a node depends on.
     *
     * @param node the node's handle
     * @return their identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native String[] getCostParentIds(int node);
    /**
     * Lists the nodes the cost of observing a node depends on.
     *
     * @param node the node's identifier
     * @return their identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native String[] getCostParentIds(String node);
    /**
     * Lists the nodes whose observation cost depends on a node.
     *
     * @param node the node's handle
     * @return their handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int[] getCostChildren(int node);
    /**
     * Lists the nodes whose observation cost depends on a node.
     *
     * @param node the node's identifier
     * @return their handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int[] getCostChildren(String node);
    /**
     * Lists the nodes whose observation cost depends on a node.
     *
     * @param node the node's handle
     * @return their identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native String[] getCostChildIds(int node);
    /**
     * Lists the nodes whose observation cost depends on a node.
     *
     * @param node the node's identifier
     * @return their identifiers
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native String[] getCostChildIds(String node);
    /**
     * Gets the cost of observing a node, one entry per configuration of its cost parents.
     *
     * @param node the node's handle
     * @return the costs; [0.0] for a node without cost data
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native double[] getNodeCost(int node);
    /**
     * Gets the cost of observing a node, one entry per configuration of its cost parents.
     *
     * @param node the node's identifier
     * @return the costs; [0.0] for a node without cost data
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native double[] getNodeCost(String node);
    /**
     * Sets the cost of observing a node, one entry per configuration of its cost parents. A negative cost is accepted and kept, and a ranking ({@link DiagNetwork#update()}) counts it as a cost of 0, entry by entry; NaN and infinities are refused.
     *
     * @param node the node's handle
     * @param values the costs
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the array does not hold one cost per configuration of the cost parents ("Invalid cost array size for node 'X': expected 2 and got 3")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetCost") when a cost is NaN or infinite ("The cost at index 1 for node 'X' is NaN: a cost must be a finite number ..."), which would rank a test as free (NaN) or first of all (an infinity); the costs stay as they were. A test's cost and a test group's cost (the group node's own) alike must be finite; a file read may still give a node such a cost, and {@link DiagNetwork#update()} then refuses to rank
     */
    public synchronized native void setNodeCost(int node, double[] values);
    /**
     * Sets the cost of observing a node, one entry per configuration of its cost parents. The same as {@link #setNodeCost(int, double[])}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param values the costs
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the array does not hold one cost per configuration of the cost parents ("Invalid cost array size for node 'X': expected 2 and got 3")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetCost") when a cost is NaN or infinite, as {@link #setNodeCost(int, double[])} details
     */
    public synchronized native void setNodeCost(String node, double[] values);
    /**
     * Gets the number of time slices of a dynamic network.
     *
     * @return the slice count; 0 for a network that has no dynamic part (a {@link #setSliceCount(int)} of 1 or more gives it one; a count below 1 leaves it without one, and this still answers 0)
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getSliceCount();
    /**
     * Sets the number of time slices of a dynamic network; fewer slices drop the evidence of the slices beyond. A network without a dynamic part gets one. A count below 1 is ignored without an exception: the count stays as it was, and a network without a dynamic part is left without one ({@link #getSliceCount()} still answers 0).
     *
     * @param count the slice count, 1 or more
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setSliceCount(int count);
    /**
     * Gets a node's place in time: 0 contemporal, 1 anchor, 2 terminal, 3 plate.
     *
     * @param node the node's handle
     * @return the temporal type
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int getNodeTemporalType(int node);
    /**
     * Gets a node's place in time: 0 contemporal, 1 anchor, 2 terminal, 3 plate.
     *
     * @param node the node's identifier
     * @return the temporal type
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int getNodeTemporalType(String node);
    /**
     * Sets a node's place in time: 0 contemporal (outside the plate, once), 1 anchor (before the first slice), 2 terminal (after the last slice), 3 plate (once per slice). Set the types of a dynamic network's nodes before its arcs: {@link #addArc(int, int)} refuses an arc between types it cannot join, and a node's arcs forbid some types (below), so that with the arcs in place the types must be set from the children up (a child made a plate node before its parent). The first type other than contemporal given on a network without a dynamic part gives it one, of 10 slices ({@link #getSliceCount()}); a refusal leaves the network as it was.
     *
     * @param node the node's handle
     * @param type the temporal type
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -4 ("TARSK error -4 in function setNodeTemporalType") when the type is not 0 to 3 ("Cannot give node 'A' the temporal type 4: the types are 0 (contemporal), 1 (anchor), 2 (terminal) and 3 (plate)"); checked first, whatever the node's arcs
     * @throws TARSKException with code -2 ("TARSK error -2 in function setNodeTemporalType") when the node's arcs or temporal arcs forbid the type; the message names the neighbour in the way and the rule ("Node 'A' cannot become a plate node: its child 'B' is a contemporal node, and a plate node's children must be plate or terminal nodes"), or says that a plate node with temporal arcs cannot leave the plate
     */
    public synchronized native void setNodeTemporalType(int node, int type);
    /**
     * Sets a node's place in time: 0 contemporal (outside the plate, once), 1 anchor (before the first slice), 2 terminal (after the last slice), 3 plate (once per slice). The same as {@link #setNodeTemporalType(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param type the temporal type
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -4 ("TARSK error -4 in function setNodeTemporalType") when the type is not 0 to 3 ("Cannot give node 'A' the temporal type 4: the types are 0 (contemporal), 1 (anchor), 2 (terminal) and 3 (plate)"); checked first, whatever the node's arcs
     * @throws TARSKException with code -2 ("TARSK error -2 in function setNodeTemporalType") when the node's arcs or temporal arcs forbid the type, as {@link #setNodeTemporalType(int, int)} details
     */
    public synchronized native void setNodeTemporalType(String node, int type);
    /**
     * Adds a temporal arc: the parent in slice t - order influences the child in slice t; the child gets a definition for that order. A refusal leaves the network as it was (a network without a dynamic part, whose nodes are all outside the plate, keeps none).
     *
     * @param parent the parent node's handle
     * @param child the child node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when child is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function AddTemporalArc") when a node is not a plate node ("Cannot add the temporal arc from 'A' to 'B': node 'A' is a contemporal node, and temporal arcs join plate nodes only"), the order is below 1, or the arc exists already; the message says which
     * @throws TARSKException with code -51 ("TARSK error -51 in function AddTemporalArc") when the child's definition cannot take the parent (for example a utility parent)
     * @throws TARSKException with code -42 ("TARSK error -42 in function AddTemporalArc") when the child's temporal tables of that order and above, grown by the parent's outcomes (one made for the order starts as the child's own table), need more memory than the system can still give; refused before anything changes, and the message says what they need and what is left ("Out of memory while adding the temporal arc from 'C' to 'C' of order 1: it needs 12.8 GB, and only 7.1 GB of memory is available")
     */
    public synchronized native void addTemporalArc(int parent, int child, int order);
    /**
     * Adds a temporal arc: the parent in slice t - order influences the child in slice t; the child gets a definition for that order. The same as {@link #addTemporalArc(int, int, int)}, whose description holds for this overload too.
     *
     * @param parent the parent node's identifier
     * @param child the child node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when child is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function AddTemporalArc") when a node is not a plate node, as {@link #addTemporalArc(int, int, int)} details
     * @throws TARSKException with code -51 ("TARSK error -51 in function AddTemporalArc") when the child's definition cannot take the parent (for example a utility parent)
     * @throws TARSKException with code -42 ("TARSK error -42 in function AddTemporalArc") when the child's temporal tables of that order and above, grown by the parent's outcomes, as {@link #addTemporalArc(int, int, int)} details
     */
    public synchronized native void addTemporalArc(String parent, String child, int order);
    /**
     * Deletes a temporal arc. A refusal leaves the network as it was: a network without a dynamic part has no temporal arc, so the call is refused there and the network still has no dynamic part ({@link #getSliceCount()} 0).
     *
     * @param parent the parent node's handle
     * @param child the child node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when child is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveTemporalArc") when there is no such temporal arc, a node is not a plate node or the order is below 1; the message says which
     */
    public synchronized native void deleteTemporalArc(int parent, int child, int order);
    /**
     * Deletes a temporal arc. The same as {@link #deleteTemporalArc(int, int, int)}, whose description holds for this overload too.
     *
     * @param parent the parent node's identifier
     * @param child the child node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when child is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function RemoveTemporalArc") when there is no such temporal arc, a node is not a plate node or the order is below 1; the message says which
     */
    public synchronized native void deleteTemporalArc(String parent, String child, int order);
    /**
     * Tells whether a temporal arc exists. Like every getter it leaves the network as it was: a network without a dynamic part keeps none ({@link #getSliceCount()} 0).
     *
     * @param parent the parent node's handle
     * @param child the child node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @return true when it does; false for an order below 1 and for nodes outside the plate
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when child is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean temporalArcExists(int parent, int child, int order);
    /**
     * Tells whether a temporal arc exists. Like every getter it leaves the network as it was: a network without a dynamic part keeps none ({@link #getSliceCount()} 0).
     *
     * @param parent the parent node's identifier
     * @param child the child node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @return true when it does; false for an order below 1 and for nodes outside the plate
     * @throws TARSKException when this object was closed
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when child is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean temporalArcExists(String parent, String child, int order);
    /**
     * Gets the largest order of the network's temporal arcs.
     *
     * @return the order; 0 for a network that has no dynamic part, -1 for a dynamic network without temporal arcs
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getMaxTemporalOrder();
    /**
     * Gets the largest order of the temporal arcs into a node. Like every getter it leaves the network as it was: a network without a dynamic part keeps none ({@link #getSliceCount()} 0).
     *
     * @param node the node's handle
     * @return the order, 0 for a plate node without temporal arcs into it, -2 for a node that is not a plate node
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native int getMaxNodeTemporalOrder(int node);
    /**
     * Gets the largest order of the temporal arcs into a node. Like every getter it leaves the network as it was: a network without a dynamic part keeps none ({@link #getSliceCount()} 0).
     *
     * @param node the node's identifier
     * @return the order, 0 for a plate node without temporal arcs into it, -2 for a node that is not a plate node
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native int getMaxNodeTemporalOrder(String node);
    /**
     * Lists the orders of the temporal arcs into a node. Like every getter it leaves the network as it was, also when it refuses: a network without a dynamic part keeps none ({@link #getSliceCount()} 0).
     *
     * @param node the node's handle
     * @return the orders, ascending
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalOrders") when the node is not a plate node
     */
    public synchronized native int[] getTemporalOrders(int node);
    /**
     * Lists the orders of the temporal arcs into a node. Like every getter it leaves the network as it was, also when it refuses: a network without a dynamic part keeps none ({@link #getSliceCount()} 0).
     *
     * @param node the node's identifier
     * @return the orders, ascending
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalOrders") when the node is not a plate node
     */
    public synchronized native int[] getTemporalOrders(String node);
    /**
     * Lists the nodes a node reaches over temporal arcs. Like every getter it leaves the network as it was, also when it refuses: a network without a dynamic part keeps none ({@link #getSliceCount()} 0).
     *
     * @param node the node's handle
     * @return the children with the arcs' orders
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalChildren") when the node is not a plate node
     */
    public synchronized native TemporalInfo[] getTemporalChildren(int node);
    /**
     * Lists the nodes a node reaches over temporal arcs. Like every getter it leaves the network as it was, also when it refuses: a network without a dynamic part keeps none ({@link #getSliceCount()} 0).
     *
     * @param node the node's identifier
     * @return the children with the arcs' orders
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalChildren") when the node is not a plate node
     */
    public synchronized native TemporalInfo[] getTemporalChildren(String node);
    /**
     * Lists a node's parents over temporal arcs of one order. Like every getter it leaves the network as it was, also when it refuses: a network without a dynamic part keeps none ({@link #getSliceCount()} 0, {@link #getMaxTemporalOrder()} 0).
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @return the parents with the order
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalParents") when the node is not a plate node, or the order is below 1
     */
    public synchronized native TemporalInfo[] getTemporalParents(int node, int order);
    /**
     * Lists a node's parents over temporal arcs of one order. The same as {@link #getTemporalParents(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @return the parents with the order
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalParents") when the node is not a plate node, or the order is below 1
     */
    public synchronized native TemporalInfo[] getTemporalParents(String node, int order);
    /**
     * Lists a node's parents as they are in the unrolled network: ordinary and temporal parents of the orders up to the one given. Like every getter it leaves the network as it was, also when it refuses: a network without a dynamic part keeps none ({@link #getSliceCount()} 0).
     *
     * @param node the node's handle
     * @param order the largest temporal order included (without it, every order)
     * @return the parents with their orders
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetUnrolledParents") when the node is not a plate node, or the order is below 1
     */
    public synchronized native TemporalInfo[] getUnrolledParents(int node, int order);
    /**
     * Lists a node's parents as they are in the unrolled network: ordinary and temporal parents of the orders up to the one given. The same as {@link #getUnrolledParents(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param order the largest temporal order included (without it, every order)
     * @return the parents with their orders
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetUnrolledParents") when the node is not a plate node, or the order is below 1
     */
    public synchronized native TemporalInfo[] getUnrolledParents(String node, int order);
    /**
     * Lists a node's parents as they are in the unrolled network: ordinary and temporal parents of the orders up to the one given. The same as {@link #getUnrolledParents(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's handle
     * @return the parents with their orders
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetUnrolledParents") when the node is not a plate node, or the order is below 1
     */
    public synchronized native TemporalInfo[] getUnrolledParents(int node);
    /**
     * Lists a node's parents as they are in the unrolled network: ordinary and temporal parents of the orders up to the one given. The same as {@link #getUnrolledParents(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @return the parents with their orders
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetUnrolledParents") when the node is not a plate node, or the order is below 1
     */
    public synchronized native TemporalInfo[] getUnrolledParents(String node);
    /**
     * Unrolls a dynamic network into an ordinary one with a copy of each plate node per slice. The decisions are taken in the order of time: those outside the plate that come before it (anchor and contemporal decisions) first, then the plate decisions slice by slice, then the terminal decisions after the last slice. Every decision of one step has an arc into every decision of the next step that has any (where there is none yet), so that solving the unrolled influence diagram makes each choice knowing everything known at the decisions before it, and before any later one. Decisions of one slice (or of the steps before and after the plate) that no path orders are taken in the dynamic network's own decision order in every slice, with an arc between their copies, and the order is logged once as the solvers log an order they assume ("Temporal order assumed: node [D1] before node [D2]").
     *
     * @return the unrolled network and the map from (slice, node) to its handles
     * @throws TARSKException when this object was closed
     * @throws TARSKException with code -2 ("TARSK error -2 in function UnrollNetwork") when the network has no dynamic part
     */
    public synchronized native UnrollResults unroll();
    /**
     * Tells whether a plate node has evidence in any slice.
     *
     * @param node the node's handle
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     */
    public synchronized native boolean hasTemporalEvidence(int node);
    /**
     * Tells whether a plate node has evidence in any slice.
     *
     * @param node the node's identifier
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     */
    public synchronized native boolean hasTemporalEvidence(String node);
    /**
     * Tells whether a plate node has outcome evidence in a slice.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     */
    public synchronized native boolean isTemporalEvidence(int node, int slice);
    /**
     * Tells whether a plate node has outcome evidence in a slice.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     */
    public synchronized native boolean isTemporalEvidence(String node, int slice);
    /**
     * Tells whether a plate node has virtual evidence in a slice.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     */
    public synchronized native boolean isTemporalVirtualEvidence(int node, int slice);
    /**
     * Tells whether a plate node has virtual evidence in a slice.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     */
    public synchronized native boolean isTemporalVirtualEvidence(String node, int slice);
    /**
     * Tells whether a plate equation node has a number observed in a slice.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     */
    public synchronized native boolean isTemporalContEvidence(int node, int slice);
    /**
     * Tells whether a plate equation node has a number observed in a slice.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @return true when it has
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     */
    public synchronized native boolean isTemporalContEvidence(String node, int slice);
    /**
     * Gets the outcome observed at a plate node in a slice.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @return the outcome's index
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalEvidence") when the node has no outcome evidence in the slice
     */
    public synchronized native int getTemporalEvidence(int node, int slice);
    /**
     * Gets the outcome observed at a plate node in a slice.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @return the outcome's index
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalEvidence") when the node has no outcome evidence in the slice
     */
    public synchronized native int getTemporalEvidence(String node, int slice);
    /**
     * Gets the outcome observed at a plate node in a slice.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @return the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalEvidence") when the node has no outcome evidence in the slice
     */
    public synchronized native String getTemporalEvidenceId(int node, int slice);
    /**
     * Gets the outcome observed at a plate node in a slice.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @return the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalEvidence") when the node has no outcome evidence in the slice
     */
    public synchronized native String getTemporalEvidenceId(String node, int slice);
    /**
     * Gets a plate node's virtual evidence in a slice, scaled to sum 1 in every slice as {@link #getVirtualEvidence(int)} reads it in slice 0.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @return one likelihood per outcome, scaled to sum to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalEvidence") when the node has no virtual evidence in the slice
     */
    public synchronized native double[] getTemporalVirtualEvidence(int node, int slice);
    /**
     * Gets a plate node's virtual evidence in a slice, scaled to sum 1 in every slice as {@link #getVirtualEvidence(int)} reads it in slice 0.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @return one likelihood per outcome, scaled to sum to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalEvidence") when the node has no virtual evidence in the slice
     */
    public synchronized native double[] getTemporalVirtualEvidence(String node, int slice);
    /**
     * Gets the number observed at a plate equation node in a slice.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @return the number
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalEvidence") when no number is observed at the node in the slice
     */
    public synchronized native double getTemporalContEvidence(int node, int slice);
    /**
     * Gets the number observed at a plate equation node in a slice.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @return the number
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -2 ("TARSK error -2 in function GetTemporalEvidence") when no number is observed at the node in the slice
     */
    public synchronized native double getTemporalContEvidence(String node, int slice);
    /**
     * Observes an outcome of a plate node in a slice; slice 0 is the node's ordinary evidence ({@link #setEvidence(int, int)}). Evidence in a later slice makes stale the value of every plate node connected to this one through ordinary or temporal arcs, and of every node without evidence among those connected; in slice 0 it makes stale what ordinary evidence does.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalEvidence") when the node is not a plate node ("Cannot set the evidence of slice 1 of node 'A': it is a contemporal node, and only plate nodes have evidence per slice")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetTemporalEvidence") when with relevance reasoning on, the findings of every slice with this one leave some node's outcome with probability 0 under the rules {@link #setEvidence(int, int)} follows (a family whose evidence, set or implied across the slices through the temporal arcs, its table rules out), whatever the order of the findings; nothing is set, and the message names the node and the slice ("Outcome 'State1' of 'X' in slice 1 contradicts the evidence of the dynamic network, set in this or other slices: the finding 'X' = 'State0' in slice 0 implies its outcome 'State0' in slice 1": where the other findings imply another outcome of the node, the findings that do, else the family that rules it out).
     * <ul>
     * <li>A finding of slice 0 set with {@link #setEvidence(int, int)} is checked against the later slices alike, and so is a finding of a node outside the plate: an anchor (a parent of slice 0), a contemporal node (a parent of every slice) or a terminal node (a child of the last slice), refused in its own words ("Outcome 'State1' of 'T' contradicts the evidence of the dynamic network, set in its slices: ..."), whichever of the two findings comes second.</li>
     * <li>Where a table holds an entry of 0, the findings are tested on an unrolled copy of the network kept from one finding to the next: a finding costs what its propagation reaches there, and the first after another change (of the model, or of evidence set another way) about an unrolling ({@link #unroll()}); an exact update after the findings runs on that copy, without an unrolling of its own; without such an entry nothing can be refused and nothing is tested</li>
     * </ul>
     */
    public synchronized native void setTemporalEvidence(int node, int slice, int outcome);
    /**
     * Observes an outcome of a plate node in a slice; slice 0 is the node's ordinary evidence ({@link #setEvidence(int, int)}). The same as {@link #setTemporalEvidence(int, int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalEvidence") when the node is not a plate node ("Cannot set the evidence of slice 1 of node 'A': it is a contemporal node, and only plate nodes have evidence per slice")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetTemporalEvidence") when with relevance reasoning on, the findings of every slice with this one leave some node's outcome with probability 0 under the rules {@link #setEvidence(int, int)} follows, as {@link #setTemporalEvidence(int, int, int)} details
     */
    public synchronized native void setTemporalEvidence(String node, int slice, int outcome);
    /**
     * Observes an outcome of a plate node in a slice; slice 0 is the node's ordinary evidence ({@link #setEvidence(int, int)}). The same as {@link #setTemporalEvidence(int, int, int)}, whose description holds for this overload too.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalEvidence") when the node is not a plate node ("Cannot set the evidence of slice 1 of node 'A': it is a contemporal node, and only plate nodes have evidence per slice")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetTemporalEvidence") when with relevance reasoning on, the findings of every slice with this one leave some node's outcome with probability 0 under the rules {@link #setEvidence(int, int)} follows, as {@link #setTemporalEvidence(int, int, int)} details
     */
    public synchronized native void setTemporalEvidence(int node, int slice, String outcome);
    /**
     * Observes an outcome of a plate node in a slice; slice 0 is the node's ordinary evidence ({@link #setEvidence(int, int)}). The same as {@link #setTemporalEvidence(int, int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalEvidence") when the node is not a plate node ("Cannot set the evidence of slice 1 of node 'A': it is a contemporal node, and only plate nodes have evidence per slice")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetTemporalEvidence") when with relevance reasoning on, the findings of every slice with this one leave some node's outcome with probability 0 under the rules {@link #setEvidence(int, int)} follows, as {@link #setTemporalEvidence(int, int, int)} details
     */
    public synchronized native void setTemporalEvidence(String node, int slice, String outcome);
    /**
     * Sets virtual evidence of a plate node in a slice; slice 0 is the node's ordinary virtual evidence. In every slice the likelihoods are read back scaled to sum 1 and weighed as {@link #setVirtualEvidence(int, double[])} says, and they follow the edits of the node's outcomes and type as slice 0's do.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @param values one likelihood per outcome, each from 0 to 1, not all 0, and they are scaled to sum to 1
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalEvidence") when the node is not a plate node ("Cannot set the evidence of slice 1 of node 'A': it is a contemporal node, and only plate nodes have evidence per slice"), or it is a plate equation node, whose evidence is a number ({@link #setTemporalContEvidence(int, int, double)}): refused so whatever the likelihoods, all 0 among them (-51 there, not -3)
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalEvidence") when the array does not hold one likelihood per outcome
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalEvidence") when a likelihood is below 0, above 1 or NaN
     * @throws TARSKException with code -3 ("TARSK error -3 in function SetTemporalEvidence") when every likelihood is 0 (a node with outcomes, as {@link #setVirtualEvidence(int, double[])} refuses it)
     */
    public synchronized native void setTemporalVirtualEvidence(int node, int slice, double[] values);
    /**
     * Sets virtual evidence of a plate node in a slice; slice 0 is the node's ordinary virtual evidence. The same as {@link #setTemporalVirtualEvidence(int, int, double[])}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @param values one likelihood per outcome, each from 0 to 1, not all 0, and they are scaled to sum to 1
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalEvidence") when the node is not a plate node, as {@link #setTemporalVirtualEvidence(int, int, double[])} details
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalEvidence") when the array does not hold one likelihood per outcome
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalEvidence") when a likelihood is below 0, above 1 or NaN
     * @throws TARSKException with code -3 ("TARSK error -3 in function SetTemporalEvidence") when every likelihood is 0 (a node with outcomes, as {@link #setVirtualEvidence(int, double[])} refuses it)
     */
    public synchronized native void setTemporalVirtualEvidence(String node, int slice, double[] values);
    /**
     * Observes a number at a plate equation node in a slice.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @param value the number observed
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalEvidence") when the node is not a plate node ("Cannot set the evidence of slice 1 of node 'A': it is a contemporal node, and only plate nodes have evidence per slice"), or neither an equation node nor a node with intervals ("Node 'A' takes no number as evidence: ...")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalEvidence") when a discrete node's intervals do not hold the number (NaN included)
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalEvidence") when an equation node is given NaN or an infinity ("Evidence for node 'X' is nan: it must be a finite number")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetTemporalEvidence") when a discrete node's number selects an outcome that the findings of the other slices rule out, as {@link #setTemporalEvidence(int, int, int)} refuses it ("The number 1.5 of 'X' in slice 1 contradicts the evidence of the dynamic network, set in this or other slices: ...")
     */
    public synchronized native void setTemporalContEvidence(int node, int slice, double value);
    /**
     * Observes a number at a plate equation node in a slice.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @param value the number observed
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalEvidence") when the node is not a plate node, as {@link #setTemporalContEvidence(int, int, double)} details
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalEvidence") when a discrete node's intervals do not hold the number (NaN included)
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalEvidence") when an equation node is given NaN or an infinity ("Evidence for node 'X' is nan: it must be a finite number")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetTemporalEvidence") when a discrete node's number selects an outcome that the findings of the other slices rule out, as {@link #setTemporalContEvidence(int, int, double)} details
     */
    public synchronized native void setTemporalContEvidence(String node, int slice, double value);
    /**
     * Removes a plate node's evidence in a slice.
     *
     * @param node the node's handle
     * @param slice the time slice, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function ClearTemporalEvidence") when the node is not a plate node ("Cannot clear the evidence of slice 1 of node 'A': it is a contemporal node, and only plate nodes have evidence per slice")
     * @throws TARSKException with code -4 ("TARSK error -4 in function ClearTemporalEvidence") when the node has no evidence in that slice (a later slice); -2 in slice 0, as {@link #clearEvidence(int)}
     */
    public synchronized native void clearTemporalEvidence(int node, int slice);
    /**
     * Removes a plate node's evidence in a slice.
     *
     * @param node the node's identifier
     * @param slice the time slice, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when slice is negative or not below the slice count ("Slice cannot be negative", "Slice index must be less than slice count, which is set to 10")
     * @throws TARSKException with code -51 ("TARSK error -51 in function ClearTemporalEvidence") when the node is not a plate node ("Cannot clear the evidence of slice 1 of node 'A': it is a contemporal node, and only plate nodes have evidence per slice")
     * @throws TARSKException with code -4 ("TARSK error -4 in function ClearTemporalEvidence") when the node has no evidence in that slice (a later slice); -2 in slice 0, as {@link #clearEvidence(int)}
     */
    public synchronized native void clearTemporalEvidence(String node, int slice);
    /**
     * Gets a plate node's definition for the temporal arcs of one order.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @return the table, laid out as {@link #getNodeDefinition(int)} with the temporal parents after the ordinary ones; for order 0 the node's own definition
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a plate node ("Node 'C' is a contemporal node: only plate nodes have temporal definitions")
     * @throws TARSKException when the node has no table for that order ("Cannot get the temporal definition of the chance node 'X' as an array of doubles for order 3"): no temporal arc of that order, or a definition without a table (equation, decision, DeMorgan and CAST nodes)
     */
    public synchronized native double[] getNodeTemporalDefinition(int node, int order);
    /**
     * Gets a plate node's definition for the temporal arcs of one order.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @return the table, laid out as {@link #getNodeDefinition(int)} with the temporal parents after the ordinary ones; for order 0 the node's own definition
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a plate node ("Node 'C' is a contemporal node: only plate nodes have temporal definitions")
     * @throws TARSKException when the node has no table for that order, as {@link #getNodeTemporalDefinition(int, int)} details
     */
    public synchronized native double[] getNodeTemporalDefinition(String node, int order);
    /**
     * Sets a plate node's definition for the temporal arcs of one order (1 or more). It is a probability table, or for a noisy-MAX node its parameters, each row a distribution over the node's outcomes, checked as an update checks the node's own table. Order 0 is refused: the node's own definition is set with {@link #setNodeDefinition(int, double[])}. The node's value is no longer valid afterwards.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param values the table, laid out as {@link #getNodeDefinition(int)} with the temporal parents after the ordinary ones
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a plate node ("Node 'C' is a contemporal node: only plate nodes have temporal definitions")
     * @throws TARSKException when the node has no table for that order ("Cannot set the temporal definition of the chance node 'X' as an array of doubles for order 3")
     * @throws TARSKException when the array does not hold exactly as many numbers as the table ("Invalid definition array size for node 'X': expected 8 and got 4", for a noisy-MAX node followed by how its parameters are laid out)
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalDefinition") when a row holds a NaN, an infinite or a negative number or does not sum to 1; nothing is stored, and the message names the node, the row and the order ("Node 'X': row 1 of its probability table for order 1 sums to 0.9 instead of 1")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalDefinition") when the order is 0 ("Cannot set the temporal definition of order 0 of node 'X': temporal orders are 1 or more, and the table of order 0 is the node's own definition (setNodeDefinition)"), before the array's size is checked
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetTemporalCiWeights") when a noisy-MAX node holds no parameters for the order
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalCiWeights") when a noisy-MAX node has no parameters for the order
     */
    public synchronized native void setNodeTemporalDefinition(int node, int order, double[] values);
    /**
     * Sets a plate node's definition for the temporal arcs of one order (1 or more). The same as {@link #setNodeTemporalDefinition(int, int, double[])}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param values the table, laid out as {@link #getNodeDefinition(int)} with the temporal parents after the ordinary ones
     * @throws TARSKException when this object was closed or values is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a plate node ("Node 'C' is a contemporal node: only plate nodes have temporal definitions")
     * @throws TARSKException when the node has no table for that order ("Cannot set the temporal definition of the chance node 'X' as an array of doubles for order 3")
     * @throws TARSKException when the array does not hold exactly as many numbers as the table ("Invalid definition array size for node 'X': expected 8 and got 4", for a noisy-MAX node followed by how its parameters are laid out)
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalDefinition") when a row holds a NaN, an infinite or a negative number or does not sum to 1, as {@link #setNodeTemporalDefinition(int, int, double[])} details
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalDefinition") when the order is 0, as {@link #setNodeTemporalDefinition(int, int, double[])} details
     * @throws TARSKException with code -4 ("TARSK error -4 in function GetTemporalCiWeights") when a noisy-MAX node holds no parameters for the order
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalCiWeights") when a noisy-MAX node has no parameters for the order
     */
    public synchronized native void setNodeTemporalDefinition(String node, int order, double[] values);
    /**
     * Sets an equation node's equation, for example "y = a*x + Normal(0, 1)"; the node's parents become exactly the nodes it names. Numbers are read with a decimal point whatever the locale; one beyond the largest double reads as infinity (1e400, as Inf() gives) and one below the smallest as 0. An update refuses a node whose every value is NaN or infinite, a constant one such as "N0 = 0/0" or "N0 = 1e400" too (-5, see {@link #updateBeliefs()}).
     *
     * @param node the node's handle
     * @param equation the equation, for example "y = 2*x + Normal(0, 1)"
     * @throws TARSKException when this object was closed or equation is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetEquation") when the text is not a valid equation, or names a node that cannot be a parent; the message ends in "Invalid equation, error at position 4: " and what is wrong; the conditional binds more loosely than '=', so a conditional right side needs parentheses ("... Toplevel '=' sign missing in equation: '?:' binds more loosely than '=', so the conditional needs parentheses, as in y = (c ? a : b)")
     */
    public synchronized native void setNodeEquation(int node, String equation);
    /**
     * Gets an equation node's equation.
     *
     * @param node the node's handle
     * @return the equation text
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native String getNodeEquation(int node);
    /**
     * Evaluates an equation that names no node and draws nothing.
     *
     * @param node the node's handle
     * @return its value
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -51 ("TARSK error -51 in function EvaluateConstant") when the equation is not constant
     * @throws TARSKException with code -6 ("TARSK error -6 in function EvaluateConstant") when the equation cannot be evaluated
     */
    public synchronized native double getNodeEquationConstant(int node);
    /**
     * Tells whether an equation names no node and draws nothing.
     *
     * @param node the node's handle
     * @return true when it is constant
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native boolean isNodeEquationConstant(int node);
    /**
     * Tells whether an equation draws nothing at random.
     *
     * @param node the node's handle
     * @return true when it is deterministic
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native boolean isNodeEquationDeterministic(int node);
    /**
     * Gets a plate equation node's equations, one per temporal order.
     *
     * @param node the node's handle
     * @return the equations
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException when the node is not a plate node ("Only equation plate nodes have temporal equations")
     */
    public synchronized native String[] getNodeTemporalEquations(int node);
    /**
     * Sets a plate equation node's equations, one per temporal order. Each variable carries a slice subscript: the first equation gives slice 0 ("X{0} = 1"), each later one the slices from its order on ("X{t+1} = X{t} + Y{t+1}"). A subscript counts slices forward from its variable t: x{-t} and x{-(t+1)} are refused (-2, "Invalid subscript expression"), never read as x{t}.
     *
     * @param node the node's handle
     * @param equations the equations, one per temporal order
     * @throws TARSKException when this object was closed or equations is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException when the node is not a plate node ("Only equation plate nodes have temporal equations")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalEquations") when an equation is not valid; the message ends in "Invalid equation at index 1, error at position 4: " and what is wrong (or the engine's message alone when no single equation is at fault)
     */
    public synchronized native void setNodeTemporalEquations(int node, String[] equations);
    /**
     * Gets the network's user-defined functions.
     *
     * @return one definition per function, for example "f(x) = 2*x"
     * @throws TARSKException when this object was closed
     */
    public synchronized native String[] getExtFunctions();
    /**
     * Replaces the network's user-defined functions; an empty array removes them. A refused set leaves the previous functions in place.
     *
     * @param definitions one definition per function, for example "f(x) = 2*x"
     * @throws TARSKException when this object was closed or definitions is null
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetExtFunctions") when a definition is not valid; the message ends in "Error in function #1 at position 4: " and what is wrong; or the set leaves out a function that an equation or a multi-attribute expression calls, and the message names the function and the node ("A node calls a function the new set does not define: f: function not found in node M")
     */
    public synchronized native void setExtFunctions(String[] definitions);
    /**
     * Gets a multi-attribute utility node's expressions.
     *
     * @param node the node's handle
     * @return the expressions; an empty array when the node combines its parents by weights
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a multi-attribute utility node ("Node 'X' must be of type MAU")
     */
    public synchronized native String[] getMauExpressions(int node);
    /**
     * Sets a multi-attribute utility node's expressions over its parents' utilities, one per configuration of its decision parents.
     * The decision parents are taken in parent order, the last fastest; without decision parents there is one expression. The node's utility parents become the utility and multi-attribute utility nodes the expressions name, in any cell; an empty array or null returns the node to combining its parents by weights.
     * <p>Cooper's algorithm ({@link Algorithm#ID_COOPER}) evaluates each expression at its parents' expected utilities, in each configuration of the node's indexing parents ({@link #getValueIndexingParents(int)}): "U*U" gives the square of U's expected utility there, which is its expected square only where the indexing parents fix U (S (0.5, 0.5), U(S) (0, 10) indexed by nothing: 25, where E[U^2] = 50).
     * <p>The best-policy algorithm ({@link Algorithm#ID_BEST_POLICY}) takes an expression that is a sum of the utility parents scaled by constants, with a constant ("-1*U", "3 - U/2", "Sum(U0, 2*U1)": the built-in Sum is the sum of its arguments), and refuses to solve a network with another ("U*U", "Max(U0, U1)") with -2 naming the node.
     *
     * @param node the node's handle
     * @param expressions the expressions, or null for none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a multi-attribute utility node ("Node 'X' must be of type MAU")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetExpressions") when there is not one expression per configuration of the decision parents ("Wrong vector size"), or an expression cannot be parsed ("Can't parse expression at index 0, error at position 2: ...")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetExpressions") when an expression parses but names no utility or multi-attribute utility node outside the node's descendants ("Invalid expression at index 0: unknown identifier 'UU'") or draws random numbers ("... Random number generators not allowed")
     */
    public synchronized native void setMauExpressions(int node, String[] expressions);
    /**
     * Sets an equation node's equation, for example "y = a*x + Normal(0, 1)"; the node's parents become exactly the nodes it names. The same as {@link #setNodeEquation(int, String)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param equation the equation, for example "y = 2*x + Normal(0, 1)"
     * @throws TARSKException when this object was closed or equation is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetEquation") when the text is not a valid equation, or names a node that cannot be a parent, as {@link #setNodeEquation(int, String)} details
     */
    public synchronized native void setNodeEquation(String node, String equation);
    /**
     * Gets an equation node's equation.
     *
     * @param node the node's identifier
     * @return the equation text
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native String getNodeEquation(String node);
    /**
     * Evaluates an equation that names no node and draws nothing.
     *
     * @param node the node's identifier
     * @return its value
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -51 ("TARSK error -51 in function EvaluateConstant") when the equation is not constant
     * @throws TARSKException with code -6 ("TARSK error -6 in function EvaluateConstant") when the equation cannot be evaluated
     */
    public synchronized native double getNodeEquationConstant(String node);
    /**
     * Tells whether an equation names no node and draws nothing.
     *
     * @param node the node's identifier
     * @return true when it is constant
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native boolean isNodeEquationConstant(String node);
    /**
     * Tells whether an equation draws nothing at random.
     *
     * @param node the node's identifier
     * @return true when it is deterministic
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native boolean isNodeEquationDeterministic(String node);
    /**
     * Gets a plate equation node's equations, one per temporal order.
     *
     * @param node the node's identifier
     * @return the equations
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException when the node is not a plate node ("Only equation plate nodes have temporal equations")
     */
    public synchronized native String[] getNodeTemporalEquations(String node);
    /**
     * Sets a plate equation node's equations, one per temporal order. The same as {@link #setNodeTemporalEquations(int, String[])}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param equations the equations, one per temporal order
     * @throws TARSKException when this object was closed or equations is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException when the node is not a plate node ("Only equation plate nodes have temporal equations")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetTemporalEquations") when an equation is not valid; the message ends in "Invalid equation at index 1, error at position 4: " and what is wrong (or the engine's message alone when no single equation is at fault)
     */
    public synchronized native void setNodeTemporalEquations(String node, String[] equations);
    /**
     * Gets a multi-attribute utility node's expressions.
     *
     * @param node the node's identifier
     * @return the expressions; an empty array when the node combines its parents by weights
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a multi-attribute utility node ("Node 'X' must be of type MAU")
     */
    public synchronized native String[] getMauExpressions(String node);
    /**
     * Sets a multi-attribute utility node's expressions over its parents' utilities, one per configuration of its decision parents. The same as {@link #setMauExpressions(int, String[])}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param expressions the expressions, or null for none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a multi-attribute utility node ("Node 'X' must be of type MAU")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetExpressions") when there is not one expression per configuration of the decision parents ("Wrong vector size"), or an expression cannot be parsed ("Can't parse expression at index 0, error at position 2: ...")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetExpressions") when an expression parses but names no utility or multi-attribute utility node outside the node's descendants, as {@link #setMauExpressions(int, String[])} details
     */
    public synchronized native void setMauExpressions(String node, String[] expressions);
    /**
     * Sets the range of an equation node's values.
     *
     * @param node the node's handle
     * @param lower the lower bound
     * @param upper the upper bound
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetBounds") when a bound is NaN, or the lower bound is above the upper one
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetBounds") when the bounds no longer hold the ends of the inner discretization intervals
     */
    public synchronized native void setNodeEquationBounds(int node, double lower, double upper);
    /**
     * Gets the range of an equation node's values.
     *
     * @param node the node's handle
     * @return the lower and the upper bound
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native double[] getNodeEquationBounds(int node);
    /**
     * Gets the intervals an equation node is discretized into.
     *
     * @param node the node's handle
     * @return the intervals in ascending order; an empty array when the node is not discretized
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native DiscretizationInterval[] getNodeEquationDiscretization(int node);
    /**
     * Discretizes an equation node into intervals of equal width between its bounds. Rows that no sample fills are spread evenly, as {@link #setNodeEquationDiscretization(int, DiscretizationInterval[])} says.
     *
     * @param node the node's handle
     * @param count the number of intervals
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -19 ("TARSK error -19 in function SetUniformDiscIntervals") when the count is below 2
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetUniformDiscIntervals") when a bound of the node is not finite
     * @throws TARSKException with code -42 ("TARSK error -42 in function SetUniformDiscIntervals") when memory cannot hold so many intervals ("Out of memory for 2147483647 intervals of node 'x': it needs 85.9 GB, and only 12.0 GB of memory is available", 40 bytes an interval)
     */
    public synchronized native void setNodeEquationUniformDiscretization(int node, int count);
    /**
     * Sets the intervals an equation node is discretized into, between its bounds (the last interval ends at the upper bound, whatever its element says); an empty array or null removes the discretization. When, for a configuration of the parents' intervals, no sample of the equation is a number within the node's bounds (the square root of a parent interval below 0, values always beyond the bounds), that row of the node's discretized table is spread evenly over its intervals, and the update logs "Discretization problem in node y: ... CPT configs with no valid samples: 2 of 4" in the network's log (see {@link #redirectLog(String)}). Such a row does not rule that parent configuration out: with evidence on the node, the parents keep some probability on values the equation cannot map to it (with y = Sqrt(x) observed, x keeps probability below 0).
     *
     * @param node the node's handle
     * @param intervals the intervals in ascending order of their upper bounds, or null for none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException when an element is null ("Discretization interval is null at index 1")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetDiscIntervals") when exactly one interval is given, or the node has no discretization to remove
     * @throws TARSKException with code -32 ("TARSK error -32 in function SetDiscIntervals") when two intervals have the same label
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetDiscIntervals") when the upper bounds do not rise strictly from above the lower bound to below the upper one
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetDiscIntervals") when the discretization is removed while a child of the node has a definition with outcomes that needs it
     */
    public synchronized native void setNodeEquationDiscretization(int node, DiscretizationInterval[] intervals);
    /**
     * Observes a number at a node. A discrete node with intervals takes the outcome of the interval that holds it; an equation node takes it as it is where the update samples the network, but where the update answers through the node's discretization (evidence below an equation node that varies, or a discrete child; then {@link #isValueDiscretized(int)} tells true) only the interval that holds the number counts, so that two numbers of one interval give the same posteriors.
     * <ul>
     * <li>Where the update would sample the network, a number that a deterministic equation of parents with known values (observed, or deterministic in observed ones) does not give, lying outside the interval of the value it does give, is evidence of probability 0, as is a discrete outcome such parents give probability 0: the update answers through the discretization instead, which refuses it (-43) as it refuses any impossible evidence.</li>
     * <li>An equation node with intervals takes only a number within their span; one without intervals takes any finite number (should an update then give it intervals, a number beyond its bounds counts as the interval at that end).</li>
     * <li>The node's value shows the number at once and after every update: it is valid, its mean is the number, and when it holds interval probabilities they are 1 at the number's interval.</li>
     * </ul>
     *
     * @param node the node's handle
     * @param value the number observed
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -3 ("TARSK error -3 in function SetEvidence") when a discrete node has no intervals
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetEvidence") when the number lies in no interval of the node (for an equation node with intervals: outside their span, "The number 100 lies outside the intervals of node 'y', which span -4 to 4")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetEvidence") when the interval's outcome contradicts the evidence already set, as for {@link #setEvidence(int, int)}: with relevance reasoning on, also where the node's own table gives it probability 0 given its parents' evidence ("ERROR: conflicting evidence: outcome [x] of node [X] is impossible: the table of node [X] gives it probability 0 where P = p")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetEvidence") when the node's value takes no evidence (decision and utility nodes)
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetEvidence") when an equation node is given NaN or an infinity ("Evidence for node 'X' is nan: it must be a finite number")
     */
    public synchronized native void setContEvidence(int node, double value);
    /**
     * Gets the number observed at an equation node.
     *
     * @param node the node's handle
     * @return the number
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node has no evidence ("Node 'X' has no evidence set")
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetEvidence") when the node's evidence is an outcome, not a number
     */
    public synchronized native double getContEvidence(int node);
    /**
     * Sets the range of an equation node's values.
     *
     * @param node the node's identifier
     * @param lower the lower bound
     * @param upper the upper bound
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetBounds") when a bound is NaN, or the lower bound is above the upper one
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetBounds") when the bounds no longer hold the ends of the inner discretization intervals
     */
    public synchronized native void setNodeEquationBounds(String node, double lower, double upper);
    /**
     * Gets the range of an equation node's values.
     *
     * @param node the node's identifier
     * @return the lower and the upper bound
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native double[] getNodeEquationBounds(String node);
    /**
     * Gets the intervals an equation node is discretized into.
     *
     * @param node the node's identifier
     * @return the intervals in ascending order; an empty array when the node is not discretized
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     */
    public synchronized native DiscretizationInterval[] getNodeEquationDiscretization(String node);
    /**
     * Discretizes an equation node into intervals of equal width between its bounds. The same as {@link #setNodeEquationUniformDiscretization(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param count the number of intervals
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException with code -19 ("TARSK error -19 in function SetUniformDiscIntervals") when the count is below 2
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetUniformDiscIntervals") when a bound of the node is not finite
     * @throws TARSKException with code -42 ("TARSK error -42 in function SetUniformDiscIntervals") when memory cannot hold so many intervals ("Out of memory for 2147483647 intervals of node 'x': it needs 85.9 GB, and only 12.0 GB of memory is available", 40 bytes an interval)
     */
    public synchronized native void setNodeEquationUniformDiscretization(String node, int count);
    /**
     * Sets the intervals an equation node is discretized into, between its bounds (the last interval ends at the upper bound, whatever its element says); an empty array or null removes the discretization. The same as {@link #setNodeEquationDiscretization(int, DiscretizationInterval[])}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param intervals the intervals in ascending order of their upper bounds, or null for none
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not an equation node ("Node 'X' must be of type Equation")
     * @throws TARSKException when an element is null ("Discretization interval is null at index 1")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetDiscIntervals") when exactly one interval is given, or the node has no discretization to remove
     * @throws TARSKException with code -32 ("TARSK error -32 in function SetDiscIntervals") when two intervals have the same label
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetDiscIntervals") when the upper bounds do not rise strictly from above the lower bound to below the upper one
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetDiscIntervals") when the discretization is removed while a child of the node has a definition with outcomes that needs it
     */
    public synchronized native void setNodeEquationDiscretization(String node, DiscretizationInterval[] intervals);
    /**
     * Observes a number at a node. The same as {@link #setContEvidence(int, double)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param value the number observed
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -3 ("TARSK error -3 in function SetEvidence") when a discrete node has no intervals
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetEvidence") when the number lies in no interval of the node (for an equation node with intervals: outside their span, "The number 100 lies outside the intervals of node 'y', which span -4 to 4")
     * @throws TARSKException with code -26 ("TARSK error -26 in function SetEvidence") when the interval's outcome contradicts the evidence already set, as {@link #setContEvidence(int, double)} details
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetEvidence") when the node's value takes no evidence (decision and utility nodes)
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetEvidence") when an equation node is given NaN or an infinity ("Evidence for node 'X' is nan: it must be a finite number")
     */
    public synchronized native void setContEvidence(String node, double value);
    /**
     * Gets the number observed at an equation node.
     *
     * @param node the node's identifier
     * @return the number
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has no evidence ("Node 'X' has no evidence set")
     * @throws TARSKException with code -51 ("TARSK error -51 in function GetEvidence") when the node's evidence is an outcome, not a number
     */
    public synchronized native double getContEvidence(String node);
    /**
     * Sets a DeMorgan node's prior belief.
     *
     * @param node the node's handle
     * @param belief the prior belief, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetPriorBelief") when the belief is outside [0, 1]; the old one stays
     */
    public synchronized native void setDeMorganPriorBelief(int node, double belief);
    /**
     * Gets a DeMorgan node's prior belief.
     *
     * @param node the node's handle
     * @return the belief
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     */
    public synchronized native double getDeMorganPriorBelief(int node);
    /**
     * Sets the kind of influence of a DeMorgan node's parent: 0 inhibitor, 1 requirement, 2 cause, 3 barrier.
     *
     * @param node the node's handle
     * @param position the position, from 0
     * @param type the kind of influence
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetParentType") when the position is outside the node's parents
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentType") when the type is none of 0 to 3, and the parent keeps its type ("Node 'X': 9 is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 (barrier)")
     */
    public synchronized native void setDeMorganParentType(int node, int position, int type);
    /**
     * Gets the kind of influence of a DeMorgan node's parent.
     *
     * @param node the node's handle
     * @param position the position, from 0
     * @return 0 inhibitor, 1 requirement, 2 cause, 3 barrier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetParentType") when the position is outside the node's parents
     */
    public synchronized native int getDeMorganParentType(int node, int position);
    /**
     * Sets the weight of a DeMorgan node's parent.
     *
     * @param node the node's handle
     * @param position the position, from 0
     * @param weight the weight, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetParentWeight") when the position is outside the node's parents
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentWeight") when the weight is outside [0, 1]
     */
    public synchronized native void setDeMorganParentWeight(int node, int position, double weight);
    /**
     * Gets the weight of a DeMorgan node's parent.
     *
     * @param node the node's handle
     * @param position the position, from 0
     * @return the weight
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetParentWeight") when the position is outside the node's parents
     */
    public synchronized native double getDeMorganParentWeight(int node, int position);
    /**
     * Gets the kind of influence of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param position the position, from 0
     * @return 0 inhibitor, 1 requirement, 2 cause, 3 barrier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetTemporalParentType") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     */
    public synchronized native int getDeMorganTemporalParentType(int node, int order, int position);
    /**
     * Sets the kind of influence of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param position the position, from 0
     * @param type the kind of influence
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetTemporalParentType") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentType") when the type is none of 0 to 3, and the parent keeps its type ("Node 'X': 9 is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 (barrier)")
     */
    public synchronized native void setDeMorganTemporalParentType(int node, int order, int position, int type);
    /**
     * Gets the weight of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param position the position, from 0
     * @return the weight
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetTemporalParentWeight") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     */
    public synchronized native double getDeMorganTemporalParentWeight(int node, int order, int position);
    /**
     * Sets the weight of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param position the position, from 0
     * @param weight the weight, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetTemporalParentWeight") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentWeight") when the weight is outside [0, 1]
     */
    public synchronized native void setDeMorganTemporalParentWeight(int node, int order, int position, double weight);
    /**
     * Gets the strength orders of a noisy-MAX plate node's temporal parents of one order.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @return per temporal parent, its outcome indices strongest first; an empty array when the node has no temporal definition of the order
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     */
    public synchronized native int[][] getNoisyTemporalParentStrengths(int node, int order);
    /**
     * Sets the strength orders of a noisy-MAX plate node's temporal parents of one order.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param strengths per temporal parent, its outcome indices strongest first
     * @throws TARSKException when this object was closed or strengths is null
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when an inner array is null ("Unexpected null row 1 in a Java int[][]")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalParentOutcomeStrengths") when the node has no temporal definition of the order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentOutcomeStrengths") when there is not one order per temporal parent of the order, one has the wrong length, or one is not a permutation; the orders stay as they were
     */
    public synchronized native void setNoisyTemporalParentStrengths(int node, int order, int[][] strengths);
    /**
     * Sets the kind of influence of a DeMorgan node's parent: 0 inhibitor, 1 requirement, 2 cause, 3 barrier.
     *
     * @param node the node's handle
     * @param parent the parent node's identifier
     * @param type the kind of influence
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetParentType") when the position is outside the node's parents
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentType") when the type is none of 0 to 3, and the parent keeps its type ("Node 'X': 9 is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 (barrier)")
     */
    public synchronized native void setDeMorganParentType(int node, String parent, int type);
    /**
     * Gets the kind of influence of a DeMorgan node's parent.
     *
     * @param node the node's handle
     * @param parent the parent node's identifier
     * @return 0 inhibitor, 1 requirement, 2 cause, 3 barrier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetParentType") when the position is outside the node's parents
     */
    public synchronized native int getDeMorganParentType(int node, String parent);
    /**
     * Sets the weight of a DeMorgan node's parent.
     *
     * @param node the node's handle
     * @param parent the parent node's identifier
     * @param weight the weight, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetParentWeight") when the position is outside the node's parents
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentWeight") when the weight is outside [0, 1]
     */
    public synchronized native void setDeMorganParentWeight(int node, String parent, double weight);
    /**
     * Gets the weight of a DeMorgan node's parent.
     *
     * @param node the node's handle
     * @param parent the parent node's identifier
     * @return the weight
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetParentWeight") when the position is outside the node's parents
     */
    public synchronized native double getDeMorganParentWeight(int node, String parent);
    /**
     * Gets the kind of influence of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param parent the parent node's identifier
     * @return 0 inhibitor, 1 requirement, 2 cause, 3 barrier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a temporal parent of that order ("Node 'X' is not a temporal child of node 'P' with order 1")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetTemporalParentType") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     */
    public synchronized native int getDeMorganTemporalParentType(int node, int order, String parent);
    /**
     * Sets the kind of influence of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param parent the parent node's identifier
     * @param type the kind of influence
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a temporal parent of that order ("Node 'X' is not a temporal child of node 'P' with order 1")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetTemporalParentType") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentType") when the type is none of 0 to 3, and the parent keeps its type ("Node 'X': 9 is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 (barrier)")
     */
    public synchronized native void setDeMorganTemporalParentType(int node, int order, String parent, int type);
    /**
     * Gets the weight of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param parent the parent node's identifier
     * @return the weight
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a temporal parent of that order ("Node 'X' is not a temporal child of node 'P' with order 1")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetTemporalParentWeight") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     */
    public synchronized native double getDeMorganTemporalParentWeight(int node, int order, String parent);
    /**
     * Sets the weight of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's handle
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param parent the parent node's identifier
     * @param weight the weight, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a temporal parent of that order ("Node 'X' is not a temporal child of node 'P' with order 1")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetTemporalParentWeight") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentWeight") when the weight is outside [0, 1]
     */
    public synchronized native void setDeMorganTemporalParentWeight(int node, int order, String parent, double weight);
    /**
     * Sets a DeMorgan node's prior belief.
     *
     * @param node the node's identifier
     * @param belief the prior belief, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetPriorBelief") when the belief is outside [0, 1]; the old one stays
     */
    public synchronized native void setDeMorganPriorBelief(String node, double belief);
    /**
     * Gets a DeMorgan node's prior belief.
     *
     * @param node the node's identifier
     * @return the belief
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     */
    public synchronized native double getDeMorganPriorBelief(String node);
    /**
     * Sets the kind of influence of a DeMorgan node's parent: 0 inhibitor, 1 requirement, 2 cause, 3 barrier.
     *
     * @param node the node's identifier
     * @param position the position, from 0
     * @param type the kind of influence
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetParentType") when the position is outside the node's parents
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentType") when the type is none of 0 to 3, and the parent keeps its type ("Node 'X': 9 is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 (barrier)")
     */
    public synchronized native void setDeMorganParentType(String node, int position, int type);
    /**
     * Sets the kind of influence of a DeMorgan node's parent: 0 inhibitor, 1 requirement, 2 cause, 3 barrier.
     *
     * @param node the node's identifier
     * @param parent the parent node's identifier
     * @param type the kind of influence
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetParentType") when the position is outside the node's parents
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentType") when the type is none of 0 to 3, and the parent keeps its type ("Node 'X': 9 is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 (barrier)")
     */
    public synchronized native void setDeMorganParentType(String node, String parent, int type);
    /**
     * Gets the kind of influence of a DeMorgan node's parent.
     *
     * @param node the node's identifier
     * @param position the position, from 0
     * @return 0 inhibitor, 1 requirement, 2 cause, 3 barrier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetParentType") when the position is outside the node's parents
     */
    public synchronized native int getDeMorganParentType(String node, int position);
    /**
     * Gets the kind of influence of a DeMorgan node's parent.
     *
     * @param node the node's identifier
     * @param parent the parent node's identifier
     * @return 0 inhibitor, 1 requirement, 2 cause, 3 barrier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetParentType") when the position is outside the node's parents
     */
    public synchronized native int getDeMorganParentType(String node, String parent);
    /**
     * Sets the weight of a DeMorgan node's parent.
     *
     * @param node the node's identifier
     * @param position the position, from 0
     * @param weight the weight, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetParentWeight") when the position is outside the node's parents
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentWeight") when the weight is outside [0, 1]
     */
    public synchronized native void setDeMorganParentWeight(String node, int position, double weight);
    /**
     * Sets the weight of a DeMorgan node's parent.
     *
     * @param node the node's identifier
     * @param parent the parent node's identifier
     * @param weight the weight, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetParentWeight") when the position is outside the node's parents
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetParentWeight") when the weight is outside [0, 1]
     */
    public synchronized native void setDeMorganParentWeight(String node, String parent, double weight);
    /**
     * Gets the weight of a DeMorgan node's parent.
     *
     * @param node the node's identifier
     * @param position the position, from 0
     * @return the weight
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetParentWeight") when the position is outside the node's parents
     */
    public synchronized native double getDeMorganParentWeight(String node, int position);
    /**
     * Gets the weight of a DeMorgan node's parent.
     *
     * @param node the node's identifier
     * @param parent the parent node's identifier
     * @return the weight
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a parent of the node ("Node 'X' is not a child of node 'P'")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetParentWeight") when the position is outside the node's parents
     */
    public synchronized native double getDeMorganParentWeight(String node, String parent);
    /**
     * Gets the kind of influence of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param position the position, from 0
     * @return 0 inhibitor, 1 requirement, 2 cause, 3 barrier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetTemporalParentType") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     */
    public synchronized native int getDeMorganTemporalParentType(String node, int order, int position);
    /**
     * Gets the kind of influence of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param parent the parent node's identifier
     * @return 0 inhibitor, 1 requirement, 2 cause, 3 barrier
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a temporal parent of that order ("Node 'X' is not a temporal child of node 'P' with order 1")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetTemporalParentType") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     */
    public synchronized native int getDeMorganTemporalParentType(String node, int order, String parent);
    /**
     * Sets the kind of influence of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param position the position, from 0
     * @param type the kind of influence
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetTemporalParentType") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentType") when the type is none of 0 to 3, and the parent keeps its type ("Node 'X': 9 is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 (barrier)")
     */
    public synchronized native void setDeMorganTemporalParentType(String node, int order, int position, int type);
    /**
     * Sets the kind of influence of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param parent the parent node's identifier
     * @param type the kind of influence
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a temporal parent of that order ("Node 'X' is not a temporal child of node 'P' with order 1")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetTemporalParentType") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentType") when the type is none of 0 to 3, and the parent keeps its type ("Node 'X': 9 is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 (barrier)")
     */
    public synchronized native void setDeMorganTemporalParentType(String node, int order, String parent, int type);
    /**
     * Gets the weight of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param position the position, from 0
     * @return the weight
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetTemporalParentWeight") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     */
    public synchronized native double getDeMorganTemporalParentWeight(String node, int order, int position);
    /**
     * Gets the weight of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param parent the parent node's identifier
     * @return the weight
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a temporal parent of that order ("Node 'X' is not a temporal child of node 'P' with order 1")
     * @throws TARSKException with code -1 ("TARSK error -1 in function GetTemporalParentWeight") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     */
    public synchronized native double getDeMorganTemporalParentWeight(String node, int order, String parent);
    /**
     * Sets the weight of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param position the position, from 0
     * @param weight the weight, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetTemporalParentWeight") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentWeight") when the weight is outside [0, 1]
     */
    public synchronized native void setDeMorganTemporalParentWeight(String node, int order, int position, double weight);
    /**
     * Sets the weight of a DeMorgan plate node's temporal parent.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param parent the parent node's identifier
     * @param weight the weight, from 0 to 1
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a DeMorgan node ("Node 'X' must be of type DeMorgan")
     * @throws TARSKException when parent is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the parent is not a temporal parent of that order ("Node 'X' is not a temporal child of node 'P' with order 1")
     * @throws TARSKException with code -1 ("TARSK error -1 in function SetTemporalParentWeight") when the node has no temporal definition of the order, or the position is outside its temporal parents of that order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentWeight") when the weight is outside [0, 1]
     */
    public synchronized native void setDeMorganTemporalParentWeight(String node, int order, String parent, double weight);
    /**
     * Gets the strength orders of a noisy-MAX plate node's temporal parents of one order.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @return per temporal parent, its outcome indices strongest first; an empty array when the node has no temporal definition of the order
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     */
    public synchronized native int[][] getNoisyTemporalParentStrengths(String node, int order);
    /**
     * Sets the strength orders of a noisy-MAX plate node's temporal parents of one order.
     *
     * @param node the node's identifier
     * @param order the temporal order: how many slices back the parent lies (1 or more)
     * @param strengths per temporal parent, its outcome indices strongest first
     * @throws TARSKException when this object was closed or strengths is null
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not a noisy-MAX node ("Node 'X' must be of type NoisyMax")
     * @throws TARSKException when an inner array is null ("Unexpected null row 1 in a Java int[][]")
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetTemporalParentOutcomeStrengths") when the node has no temporal definition of the order
     * @throws TARSKException with code -4 ("TARSK error -4 in function SetTemporalParentOutcomeStrengths") when there is not one order per temporal parent of the order, one has the wrong length, or one is not a permutation; the orders stay as they were
     */
    public synchronized native void setNoisyTemporalParentStrengths(String node, int order, int[][] strengths);
    /**
     * Copies the network: nodes, definitions, evidence, values, settings, submodels, layout and properties. The copy is independent: changing one does not change the other.
     *
     * @return a new network equal to this one; close it when done
     * @throws TARSKException when this object was closed
     */
    public synchronized native Network cloneme();
    /**
     * Sends the engine's messages for this network to a file (appended to) or to standard output or error, one line "code: message" each, written as it is logged, except that the messages of one file read reach it together as the read ends, and so do those of a dynamic network's update and of an update with relevance reasoning off (so that a refusal can name the findings that make the evidence impossible) as the update ends. While the log is redirected the network keeps no messages, but an exception still carries the messages of its call.
     * <ul>
     * <li>A redirection lasts until another one replaces it (a log file is then closed) or the network is closed: no call ends it and brings the messages back into the network (a null path is refused, and its message says so as a descriptor other than 1 and 2 does), and a copy made by {@link #cloneme()} sends its messages where this network sends them.</li>
     * <li>The log goes to a regular file (made when missing), a character device (/dev/null, a terminal) or a pipe that a process reads: a named pipe that a reader holds open, or the program's own output sent through a pipe, named "/dev/stdout" or "/proc/self/fd/1" (under &lt;code&gt;java ... | tee log&lt;/code&gt;, or the log collector of a container). A pipe that no process reads is refused at once (its open would wait for a reader), and so are a socket, a block device, a folder and a device that takes no bytes (/dev/full). A message written to a pipe that is full waits until the reader takes some of it.</li>
     * <li>A message that the log file cannot take once it is redirected (a full file system, a file-size limit, a pipe whose reader has gone) is not lost: it goes to standard error, after one line "TARSK: the log file &lt;path&gt; could not be written (&lt;reason&gt;); its messages go to standard error until it takes them again", and the next message tries the file again.</li>
     * </ul>
     *
     * @param path the log file's path, opened for appending
     * @throws TARSKException when this object was closed or path is null
     * @throws TARSKException with code -103 ("TARSK error -103 in function RedirectToFile") when the file cannot be opened for appending (the message gives the system's reason, "Cannot open the log file /dev/full: No space left on device"), or it is a pipe that no process reads ("Cannot open the log file /tmp/p: it is a pipe with no reader, and a log does not wait for one") or no regular file, character device or pipe ("Cannot open the log file /tmp/s: it is a socket, and only a regular file, a character device or a pipe is written"); the log stays as it was
     * @throws TARSKException with code -2 ("TARSK error -2 in function RedirectToFile") when the descriptor is neither 1 nor 2, 0 too ("Invalid file descriptor, only 1 (stdout) or 2 (stderr) are valid; a redirection cannot be ended, only replaced by another (a file, 1 for standard output, 2 for standard error); it lasts until the network is closed, and the network keeps no messages meanwhile")
     */
    public synchronized native void redirectLog(String path);
    /**
     * The same as {@link #redirectLog(String)}, whose description holds for this overload too.
     *
     * @param descriptor 1 for standard output, 2 for standard error
     * @throws TARSKException when this object was closed
     * @throws TARSKException with code -103 ("TARSK error -103 in function RedirectToFile") when the file cannot be opened for appending, as {@link #redirectLog(String)} details
     * @throws TARSKException with code -2 ("TARSK error -2 in function RedirectToFile") when the descriptor is neither 1 nor 2, 0 too, as {@link #redirectLog(String)} details
     */
    public synchronized native void redirectLog(int descriptor);
    /**
     * Gets the library's build text.
     *
     * @return the build text, "TARSK " followed by the version, "@", the build's identifier and a blank
     * @throws TARSKException when this object was closed
     */
    public synchronized native String getLibraryBuild();
    /**
     * Tells whether relevance reasoning is on: each change marks stale the values it can affect, evidence propagates through deterministic nodes, and updates skip the nodes that cannot influence the targets.
     *
     * @return true when it is
     * @throws TARSKException when this object was closed
     */
    public synchronized native boolean isRelevanceEnabled();
    /**
     * Switches relevance reasoning (on by default): each change marks stale the values it can affect, evidence propagates through deterministic nodes (and impossible evidence is refused), and updates skip the nodes that cannot influence the targets. While it is off, changes mark no value stale, so values read without an update may be stale; nothing is propagated, and evidence propagated before goes as soon as a change may take it away (a cleared or changed observation, an intervention, a new table or arc), so that an update always answers for the evidence now set. Switching it back on after changes derives the propagated evidence afresh and marks every value without evidence stale; values already computed are not recomputed. The native XML format keeps the switch ({@link #writeFile(String)}, {@link #writeString()}); reading a file of another format switches it on.
     *
     * @param enabled true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setRelevanceEnabled(boolean enabled);
    /**
     * Renames a node; every reference to it (arcs, equations, submodels) follows.
     *
     * @param node the node's handle
     * @param identifier the new identifier (letters, digits and '_', beginning with a letter; see <a href="{@docRoot}/tarsk/package-summary.html#identifiers">identifiers</a> for what a letter is)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when identifier is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     * @throws TARSKException with code -32 ("TARSK error -32 in function SetId") when another node or a submodel already has the identifier; the node keeps its own ("Cannot rename node 'A' to 'B': another node has that identifier"). ({@link #addNode(int, String)} answers an identifier in use with -2.)
     */
    public synchronized native void setNodeId(int node, String identifier);
    /**
     * Renames a node; every reference to it (arcs, equations, submodels) follows.
     *
     * @param node the node's identifier
     * @param identifier the new identifier (letters, digits and '_', beginning with a letter; see <a href="{@docRoot}/tarsk/package-summary.html#identifiers">identifiers</a> for what a letter is)
     * @throws TARSKException when this object was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when identifier is null or not an identifier ("Identifier '2x' is invalid - it should start with a letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no letter the message names it: "...; U+00A0, a space or separator, is no letter")
     * @throws TARSKException with code -32 ("TARSK error -32 in function SetId") when another node or a submodel already has the identifier, as {@link #setNodeId(int, String)} details
     */
    public synchronized native void setNodeId(String node, String identifier);
    /**
     * Counts the text boxes of a submodel.
     *
     * @param submodel the submodel's handle
     * @return the number of text boxes
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     */
    public synchronized native int getTextBoxCount(int submodel);
    /**
     * Gets a text box of a submodel.
     *
     * @param submodel the submodel's handle
     * @param index the index, from 0
     * @return the text box
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     * @throws TARSKException when the index is negative ("Negative textbox index") or not below the count ("Invalid textbox index: 3")
     */
    public synchronized native TextBox getTextBox(int submodel, int index);
    /**
     * Replaces a text box of a submodel. Its rectangle is kept as given, negative sizes among them, as {@link #setNodePosition(int, int, int, int, int)} keeps a node's, and both native formats give it back.
     *
     * @param submodel the submodel's handle
     * @param index the index, from 0
     * @param box the text box
     * @throws TARSKException when this object was closed or box is null
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     * @throws TARSKException when the index is negative ("Negative textbox index") or not below the count ("Invalid textbox index: 3")
     * @throws TARSKException when the box's text or position is null; the stored box is then left as it was
     */
    public synchronized native void setTextBox(int submodel, int index, TextBox box);
    /**
     * Adds a text box to a submodel. Its rectangle is kept as given, negative sizes among them, as {@link #setNodePosition(int, int, int, int, int)} keeps a node's, and both native formats give it back.
     *
     * @param submodel the submodel's handle
     * @param box the text box
     * @throws TARSKException when this object was closed or box is null
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     * @throws TARSKException when the box's text or position is null; nothing is added
     */
    public synchronized native void addTextBox(int submodel, TextBox box);
    /**
     * Deletes a text box of a submodel.
     *
     * @param submodel the submodel's handle
     * @param index the index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is no submodel's handle ("Invalid submodel handle: 32769")
     * @throws TARSKException when the index is negative ("Negative textbox index") or not below the count ("Invalid textbox index: 3")
     */
    public synchronized native void deleteTextBox(int submodel, int index);
    /**
     * Counts the text boxes of a submodel.
     *
     * @param submodel the submodel's identifier
     * @return the number of text boxes
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     */
    public synchronized native int getTextBoxCount(String submodel);
    /**
     * Gets a text box of a submodel.
     *
     * @param submodel the submodel's identifier
     * @param index the index, from 0
     * @return the text box
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     * @throws TARSKException when the index is negative ("Negative textbox index") or not below the count ("Invalid textbox index: 3")
     */
    public synchronized native TextBox getTextBox(String submodel, int index);
    /**
     * Replaces a text box of a submodel. Its rectangle is kept as given, negative sizes among them, as {@link #setNodePosition(int, int, int, int, int)} keeps a node's, and both native formats give it back.
     *
     * @param submodel the submodel's identifier
     * @param index the index, from 0
     * @param box the text box
     * @throws TARSKException when this object was closed or box is null
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     * @throws TARSKException when the index is negative ("Negative textbox index") or not below the count ("Invalid textbox index: 3")
     * @throws TARSKException when the box's text or position is null; the stored box is then left as it was
     */
    public synchronized native void setTextBox(String submodel, int index, TextBox box);
    /**
     * Adds a text box to a submodel. Its rectangle is kept as given, negative sizes among them, as {@link #setNodePosition(int, int, int, int, int)} keeps a node's, and both native formats give it back.
     *
     * @param submodel the submodel's identifier
     * @param box the text box
     * @throws TARSKException when this object was closed or box is null
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     * @throws TARSKException when the box's text or position is null; nothing is added
     */
    public synchronized native void addTextBox(String submodel, TextBox box);
    /**
     * Deletes a text box of a submodel.
     *
     * @param submodel the submodel's identifier
     * @param index the index, from 0
     * @throws TARSKException when this object was closed
     * @throws TARSKException when submodel is null or no submodel's identifier ("Invalid submodel id: 'X'")
     * @throws TARSKException when the index is negative ("Negative textbox index") or not below the count ("Invalid textbox index: 3")
     */
    public synchronized native void deleteTextBox(String submodel, int index);
    /**
     * Searches, by simulated annealing, for the most probable configuration of the given nodes given all the evidence. A tuning replaces the network's tuning for this and every later search.
     * <h4>Evidence</h4>
     * <ul>
     * <li>All the network's evidence counts: findings, interventions ({@link #setControlledValue(int, int)}: they say nothing of their node's causes) and likelihoods ({@link #setVirtualEvidence(int, double[])}), which are evidence as {@link #probEvidence()} counts them.</li>
     * <li>A node given may hold likelihoods, which weigh its outcomes, or an outcome that other evidence implies ({@link #isPropagatedEvidence(int)}), which is then its answer; a node with a finding or an intervention of its own is refused (-2).</li>
     * <li>The answer's probability is P(configuration | e) given all that evidence, and its second score the probability of the evidence P(e) as {@link #probEvidence()} gives it; evidence of probability 0, which leaves the first undefined, is refused (-43).</li>
     * </ul>
     * <h4>Order</h4>
     * <ul>
     * <li>The order of the nodes given changes neither the search nor the answer, whose outcomes follow that order: with a tuning's {@code randSeed}, the same nodes in any order give the same configuration.</li>
     * <li>Nor does the order the nodes were created in: the search takes the nodes in the order of their identifiers, and beliefs or probabilities that differ only by the rounding of the belief update (which follows the network's shape, and so the order of creation) count as equal, so that a network built in another order gives the same configuration for the same seed; renaming nodes can change the search.</li>
     * </ul>
     * <h4>What the search promises</h4>
     * <p>The search is stochastic and does not promise the most probable configuration; it promises this:</p>
     * <ul>
     * <li>the configuration it returns has a probability above 0 given the evidence;</li>
     * <li>the probability it reports is that configuration's own, computed at the end from the probability of the evidence with and without the configuration, as {@link #probEvidence()} computes it, also where a sampling algorithm gave the beliefs that steered the search (where either probability is below the smallest normal double, about 2.2e-308, it is the product, by the chain rule, of each node's posterior belief in its outcome given the evidence and the outcomes of the nodes before it, by an exact algorithm, its exponent kept apart so that no number of factors underflows it);</li>
     * <li>that probability is never NaN, and never 0: one below the smallest positive double, about 4.9e-324, reads as that double;</li>
     * <li>unless the climb below reaches its bound, no change of a single node's outcome makes it more probable.</li>
     * </ul>
     * <h4>Where it can miss</h4>
     * <ul>
     * <li>The search ends with that climb from the most probable configuration it met, changing one node at a time to the node's most probable outcome given the others while that raises the probability, until a sweep over the nodes changes nothing or after {@code iStopSteps} + 1 sweeps (a bound for the sampling algorithms, whose noise can look like a gain; with an exact belief update the climb has taken one or two sweeps on the reference networks).</li>
     * <li>A better configuration that differs in two or more nodes can be missed, less often with a longer schedule (more sweeps per temperature, {@code numCycle}; a slower cooling, {@code speed} nearer 1; more steps without improvement before it stops, {@code iStopSteps}).</li>
     * <li>The search never moves to a configuration the evidence makes impossible, so a better configuration that single-node changes reach only through impossible ones is not found, however long the search.</li>
     * <li>Under loopy propagation ({@link Algorithm#LOOPY_PROPAGATION}), whose beliefs can give an outcome the rest of the configuration rules out a probability above 0, each move the search makes is checked by one more update of every node, and a move that update finds impossible is not made.</li>
     * </ul>
     *
     * @param nodes the nodes
     * @param tuning the search's tuning, or null for the network's
     * @return the configuration found and its probability
     * @throws TARSKException when this object was closed or nodes is null
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetAnnealedMapTuning") when the tuning is not valid; the message says what a valid one is, and nothing changes
     * @throws TARSKException with code -2 ("TARSK error -2 in function AnnealedMAP") when a handle is not a node with outcomes, a node is given twice, or a node given holds a finding or an intervention set on the network ("Node A is both a MAP node and an evidence node"); an outcome that other evidence implies is no refusal
     * @throws TARSKException with code -43 ("TARSK error -43 in function AnnealedMAP") when the evidence is impossible: the findings and likelihoods set have probability 0 together ({@link #probEvidence()} is 0), with relevance reasoning on or off; the message says so ("The evidence is impossible: ...")
     * @throws TARSKException with code -42 ("TARSK error -42 in function AnnealedMAP") when the search's tables would not fit in memory
     * @throws TARSKException with code -26 ("TARSK error -26 in function AnnealedMAP") when the search's greedy start found every outcome of a node ruled out by the evidence and the outcomes of the nodes set before it, even from exact beliefs ("The annealed MAP search found no possible outcome of node X: ..."); evidence of probability above 0 meets it only where a belief update answers wrongly
     * @throws TARSKException with code -1 ("TARSK error -1 in function AnnealedMAP") when a belief update gave a node no posterior, even in extended range, or the probability of the evidence or of the answer came out as no number ("The belief update gave no posterior for node X"); no NaN is answered
     */
    public synchronized native AnnealedMapResults annealedMap(int[] nodes, AnnealedMapTuning tuning);
    /**
     * Searches, by simulated annealing, for the most probable configuration of the given nodes given all the evidence. The same as {@link #annealedMap(int[], AnnealedMapTuning)}, whose description holds for this overload too.
     *
     * @param nodes the nodes
     * @param tuning the search's tuning, or null for the network's
     * @return the configuration found and its probability
     * @throws TARSKException when this object was closed or nodes is null
     * @throws TARSKException when no node has one of the identifiers ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetAnnealedMapTuning") when the tuning is not valid; the message says what a valid one is, and nothing changes
     * @throws TARSKException with code -2 ("TARSK error -2 in function AnnealedMAP") when a handle is not a node with outcomes, a node is given twice, or a node given holds a finding or an intervention set on the network, as {@link #annealedMap(int[], AnnealedMapTuning)} details
     * @throws TARSKException with code -43 ("TARSK error -43 in function AnnealedMAP") when the evidence is impossible, as {@link #annealedMap(int[], AnnealedMapTuning)} details
     * @throws TARSKException with code -42 ("TARSK error -42 in function AnnealedMAP") when the search's tables would not fit in memory
     * @throws TARSKException with code -26 ("TARSK error -26 in function AnnealedMAP") when the search's greedy start found every outcome of a node ruled out by the evidence and the outcomes of the nodes set before it, even from exact beliefs, as {@link #annealedMap(int[], AnnealedMapTuning)} details
     * @throws TARSKException with code -1 ("TARSK error -1 in function AnnealedMAP") when a belief update gave a node no posterior, even in extended range, or the probability of the evidence or of the answer came out as no number, as {@link #annealedMap(int[], AnnealedMapTuning)} details
     */
    public synchronized native AnnealedMapResults annealedMap(String[] nodes, AnnealedMapTuning tuning);
    /**
     * Performs one expectation step of EM for the evidence now set.
     * It writes the expected counts of every node's family into the array, node after node in handle order, each laid out as the node's definition; an EM spread over several processes adds these up.
     *
     * @param counts the array that receives the counts
     * @throws TARSKException when this object was closed or counts is null
     * @throws TARSKException when counts is shorter than the counts of all the nodes ("Java array too short: 8 items needed, the array has 6")
     * @throws TARSKException with code -42 ("TARSK error -42 in function AccumulateExpectedCounts") when the expectation step cannot be computed: memory ran out (the message says what was needed and what was left) or a junction tree cannot be built (the message says why)
     * @throws TARSKException with code -1 ("TARSK error -1 in function AccumulateExpectedCounts") when the sub-networks of the evidence cannot be built for a reason other than memory; the message says why
     * @throws TARSKException with code -43 ("TARSK error -43 in function AccumulateExpectedCounts") when the evidence is impossible under the network's tables (its probability is 0): impossible evidence has no expected counts; the array is left as it was
     */
    public synchronized native void distributedHelperEM(double[] counts);
    /**
     * Computes confidence intervals of the posteriors of the given nodes. The parameters are redrawn at random from the instance counts behind them, the beliefs updated each time, and the bounds read at the confidence level: of n samples, those of ranks c and n - 1 - c (from 0), c = n (1 - level) / 2 rounded down, and where c passes n - 1 - c (level 0 and an even n) both bounds are the median, the mean of the two middle samples. Every lower bound is at most its upper bound. The network is left as it is, but its random generator is seeded with the seed.
     *
     * @param nodes the nodes
     * @param counts the instance counts behind the tables
     * @param level the confidence level, from 0 to 1, both included (0.95 for 95%): at 0 the bounds meet, at the median of the samples, and at 1 they are the smallest and the largest sample
     * @param samples the number of samples drawn (1 or more)
     * @param seed the random seed; 0 seeds from the clock
     * @return per requested node, in the order of the request, the (lower, upper) pairs of its outcomes one after the other
     * @throws TARSKException when this object was closed, nodes is null or counts is null or closed
     * @throws TARSKException when the array is empty ("No nodes specified for confidence intervals calculation.")
     * @throws TARSKException with code -2 ("TARSK error -2 in function CalcConfidenceIntervals") when the counts were never set, or were made for another network or for this one before it changed (a node deleted, added, read anew, its type, outcomes or parents changed); the message names the first node that differs
     * @throws TARSKException with code -2 ("TARSK error -2 in function CalcConfidenceIntervals") when a handle is not a node's
     * @throws TARSKException with code -4 ("TARSK error -4 in function CalcConfidenceIntervals") when the sample count is below 1, the level is below 0, above 1 or NaN ("The confidence level (calcConfidenceIntervals) is 1.5: it must lie between 0 and 1, both included"), or a node is given twice
     * @throws TARSKException with code -42 ("TARSK error -42 in function CalcConfidenceIntervals") when the samples would not fit in memory
     */
    public native double[][] calcConfidenceIntervals(int[] nodes, InstanceCounts counts, double level, int samples, int seed);
    /**
     * Computes confidence intervals of the posteriors of the given nodes. The same as {@link #calcConfidenceIntervals(int[], InstanceCounts, double, int, int)}, whose description holds for this overload too.
     *
     * @param nodes the nodes
     * @param counts the instance counts behind the tables
     * @param level the confidence level, from 0 to 1, both included (0.95 for 95%): at 0 the bounds meet, at the median of the samples, and at 1 they are the smallest and the largest sample
     * @param samples the number of samples drawn (1 or more)
     * @param seed the random seed; 0 seeds from the clock
     * @return per requested node, in the order of the request, the (lower, upper) pairs of its outcomes one after the other
     * @throws TARSKException when this object was closed, nodes is null or counts is null or closed
     * @throws TARSKException when the array is empty ("No nodes specified for confidence intervals calculation.")
     * @throws TARSKException when no node has one of the identifiers ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function CalcConfidenceIntervals") when the counts were never set, or were made for another network or for this one before it changed, as {@link #calcConfidenceIntervals(int[], InstanceCounts, double, int, int)} details
     * @throws TARSKException with code -2 ("TARSK error -2 in function CalcConfidenceIntervals") when a handle is not a node's
     * @throws TARSKException with code -4 ("TARSK error -4 in function CalcConfidenceIntervals") when the sample count is below 1, the level is below 0, above 1 or NaN ("The confidence level (calcConfidenceIntervals) is 1.5: it must lie between 0 and 1, both included"), or a node is given twice
     * @throws TARSKException with code -42 ("TARSK error -42 in function CalcConfidenceIntervals") when the samples would not fit in memory
     */
    public native double[][] calcConfidenceIntervals(String[] nodes, InstanceCounts counts, double level, int samples, int seed);
    // </generated natives>
}
