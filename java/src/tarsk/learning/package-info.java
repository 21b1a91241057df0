/**
 * Learning from data: {@link tarsk.learning.DataSet} holds the records; {@link tarsk.learning.EM}
 * learns the tables of a network whose nodes are matched to the data set's columns
 * ({@link tarsk.learning.DataMatch}); {@link tarsk.learning.BayesianSearch},
 * {@link tarsk.learning.GreedyThickThinning}, {@link tarsk.learning.PC} (through a
 * {@link tarsk.learning.Pattern}), {@link tarsk.learning.TAN} and {@link tarsk.learning.NaiveBayes}
 * learn a structure, honouring {@link tarsk.learning.BkKnowledge} where they take it; and
 * {@link tarsk.learning.Validator} measures how well a network predicts the data.
 *
 * <p>Learning the tables of a known structure: read the network and the data, match them, learn.
 * <pre>{@code
 * try (Network net = new Network(); DataSet data = new DataSet(); EM em = new EM()) {
 *     net.readFile("chest_clinic.xvrk");
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     em.learn(data, net, data.matchNetwork(net), new String[] {"TbOrCancer"});   // a deterministic node keeps its table
 * }
 * }</pre>
 * The examples read files the project ships in its folder {@code examples/}: {@code chest_clinic.xvrk},
 * the chest clinic network; {@code patients.txt}, 1,000 patients of the chest clinic drawn at random
 * from that network (a header line naming its eight variables, then one line per patient, the states
 * separated by tabs, no cell missing); and {@code survey.txt}, 500 answers to four questions coded
 * 0 to 3, separated by commas (Q2 and Q3 most often repeat Q1's answer, Q4 most often Q3's). Run an
 * example in that folder, or give the files' paths.
 *
 * <p>Contents: <a href="#data-sets">data sets</a>, <a href="#identifiers">the identifiers of learned
 * nodes</a>, <a href="#em">learning tables</a>, <a href="#structure">learning structure</a>,
 * <a href="#time-limits">time limits</a>, <a href="#validation">validation</a>,
 * <a href="#warnings">warnings</a> and <a href="#failures">failures</a>.
 *
 * <h2 id="data-sets">Data sets</h2>
 *
 * <p>A {@link tarsk.learning.DataSet} holds int (state-index) and float columns, with record subsets. It
 * reads and writes delimited text files: UTF-8, or Latin-1 converted on reading; lines ended by line
 * feeds, carriage returns or both; any number of columns; a cell equal to its column's missing code is
 * missing for every learner; a float cell is written with the digits that read back as the same float.
 * Columns can be discretized.
 *
 * <p>A data set is matched to a network ({@link tarsk.learning.DataSet#matchNetwork(tarsk.Network)}). A
 * matching holds node handles: the learners, the validator and the instance counts refuse one made for
 * another network wherever it shows, a column matched to a node other than the one bearing its identifier,
 * and state names that are not its node's outcomes. A column whose text is no identifier goes to the node
 * named after it, as the learners name their nodes (below), and one that cannot be told apart from
 * another column is refused naming the candidates; the columns matching no node are named in a warning,
 * which the log shows only when redirected (see <a href="#warnings">Warnings</a>).
 *
 * <p>A column of text read by {@link tarsk.learning.DataSet#readFile} becomes a discrete variable
 * whose states are its texts in alphabetical order, not in the order they first appear (low, high,
 * medium become high, low, medium), and every learner makes its nodes' outcomes in that order: a
 * learned node of a yes/no column has the outcomes no, yes. Index outcomes by identifier, or code
 * the column as numbers 0, 1, ... in the order wanted.
 *
 * <h2 id="identifiers">The identifiers of learned nodes</h2>
 *
 * <p>Every learner gives the node of a column the same identifier: the column's identifier when it is
 * one, else its text repaired (an x before a first byte that cannot begin an identifier, _ for
 * every other byte that cannot appear in one: "5-12" becomes x5_12, "a/b" a_b), followed by _1,
 * _2, ... when another column's identifier or an earlier repair has it already ("a/b" beside a
 * column a_b becomes a_b_1). The node's name keeps the column's text, and
 * {@link tarsk.learning.DataSet#matchNetwork(tarsk.Network)} takes a column whose identifier no node
 * bears to the node named after its text (where no node has that name, to the node of its repaired
 * identifier when just one node may stand for it), so a learned network matches the data it came
 * from, whatever the order of its columns.
 *
 * <h2 id="em">Learning tables</h2>
 *
 * <p>The tables of a network whose structure is known are estimated from complete data, or learned by
 * {@link tarsk.learning.EM} from data with missing values: with fixed nodes, randomised or uniform
 * starts, an equivalent sample size, noisy-MAX nodes through their decomposition (a fixed one, or one
 * whose VRK_NOLEARN property is "ALL", kept whole, and a learned one given back in its parents' own
 * strength orders), online EM and least-squares fits of
 * linear equation nodes. EM also learns over dynamic networks: each record is unrolled into the slices
 * its columns reach, and one table is learned per temporal order.
 *
 * <p>EM learns only from records possible
 * under the tables it learns with and refuses one that is impossible (-43, naming it; the network keeps
 * its tables), and every row it learns is a distribution. EM starts from random tables by default and,
 * like the Bayesian search, repeats only with a seed: the default seed 0 takes the clock, so give one
 * ({@link tarsk.learning.EM#setSeed(int)}, {@link tarsk.learning.BayesianSearch#setRandSeed(int)}) for
 * runs that can be repeated.
 *
 * <h2 id="structure">Learning structure</h2>
 *
 * <p>{@link tarsk.learning.BayesianSearch} (with random restarts) and
 * {@link tarsk.learning.GreedyThickThinning} score structures with BDeu and a structure prior; greedy thick
 * thinning alternates its adding and deleting phases until neither raises the score, its restarts drawn
 * with a fixed seed. {@link tarsk.learning.PC} learns a {@link tarsk.learning.Pattern} with G-squared and
 * Fisher's z tests (for discrete and for continuous data), which is then oriented into a network;
 * {@link tarsk.learning.NaiveBayes} and {@link tarsk.learning.TAN} (tree-augmented naive Bayes) learn
 * classifiers. {@link tarsk.learning.BkKnowledge} holds background knowledge (tiers, forced and forbidden
 * arcs), read from and written to its XML file, which the learners that take it honour.
 *
 * <h2 id="time-limits">Time limits</h2>
 *
 * <p>The learners report no progress and cannot be cancelled. The time limits of
 * {@link tarsk.learning.BayesianSearch}, {@link tarsk.learning.PC} and {@link tarsk.learning.TAN}
 * ({@code setMaxSearchTime}, in seconds, 0 for none) are read on the steady clock to the fraction of
 * a second, and only at each learner's checkpoints, so a call lasts until the first look after the
 * limit; a limit never makes a call longer than the same call without one:
 * <ul>
 * <li>the Bayesian search looks after each restart and returns the best structure of the restarts
 * it ran; the first restart always runs to its end, and on wide data its hill climb costs about the
 * square of the number of variables;</li>
 * <li>PC looks after each pair of variables its adjacency search tests and, orienting, after each
 * variable; once the limit has passed it stops removing edges and orients no further (the edges it
 * has not oriented stay undirected). Reading the data into counts, before, is not bounded. Its
 * search and orientation cost about the square of the number of variables plus what the kept edges
 * hold;</li>
 * <li>TAN looks before each variable's pairs while it weighs every pair of variables, and after each
 * of its other steps, and once the limit has passed refuses with code -99 and no network. Weighing
 * the pairs costs about the square of the number of variables times the records.</li>
 * </ul>
 *
 * <p>Measured on 30 records of independent binary columns, one call took (wall seconds on a shared
 * machine at a load of about 15): the Bayesian search with one restart and one parent allowed, with
 * a limit of 1 s, 0.4 s on 250 columns, 1.1 s on 500 and 7 s on 1,000; PC without a limit 0.19 s on
 * 1,000 columns, 0.8 s on 2,000 and 6 s on 4,000, and with a limit of 1 s 0.2 s, 1.0 s and 1.1 s (on
 * 4,000 columns it stopped at the limit with 6 million edges, which it left undirected); TAN without
 * a limit 0.05 s on 500 columns, 0.2 s on 1,000 and 1.5-2 s on 2,000, where a limit of 1 s refused
 * after 1.0 s. {@link tarsk.learning.Pattern#makeNetwork(DataSet)} costs about the square of the
 * number of variables plus the nodes and edges: 0.04 s for 1,000 variables without an edge, 0.5 s
 * for 10,000, and 0.2 s to orient an undirected chain of 4,000.
 *
 * <h2 id="validation">Validation</h2>
 *
 * <p>{@link tarsk.learning.Validator} measures how well a network predicts a data set: by test, k-fold
 * and leave-one-out validation, with confusion matrices, accuracy, ROC curves with their area, and
 * calibration curves by bins with the Hosmer-Lemeshow statistic and by moving average; the results also
 * come as a data set. {@link tarsk.InstanceCounts} gives the counts of records behind each conditional
 * distribution, from which
 * {@link tarsk.Network#calcConfidenceIntervals(int[], tarsk.InstanceCounts, double, int, int)} draws the
 * confidence intervals of posteriors.
 *
 * <h2 id="warnings">Warnings</h2>
 *
 * <p>What a learning call only warns about (a column that matches no node, a misspelt one
 * say, which learning then leaves out while it takes the node as never observed; integer codes taken
 * to the outcomes named after them; records a validation could not evaluate) throws nothing: it is a
 * line of code 0 in the network's log, which a program sees only by redirecting the log before the
 * call, with {@link tarsk.Network#redirectLog(int)} ({@code net.redirectLog(2)} prints it on standard
 * error) or {@link tarsk.Network#redirectLog(String)} (appended to a file).
 *
 * <h2 id="failures">Failures</h2>
 *
 * <p>Failures are {@link tarsk.TARSKException}s, in the one form and with the codes stated in the
 * <a href="../package-summary.html#failures">documentation of the package {@code tarsk}</a>. Their
 * messages name a record of a data set by its index, counted from 0 as
 * {@link tarsk.learning.DataSet#getInt(int, int)} takes it ("EM: value 2 in record 5 of column
 * 'X' ..." is the record {@code getInt(x, 5)} reads), and a line of a data file by its number,
 * counted from 1 as editors count lines ("Line 7: expected 4 columns of data but found 3").
 */
package tarsk.learning;
