package tarsk.learning;

import tarsk.Wrapper;

/**
 * Parameter learning with expectation maximization: learns the tables of an existing network from
 * a data set whose columns are matched to its nodes, also with missing cells. After a successful
 * learn, {@link #getLastScore()} gives the log-likelihood of the data (of EM's last pass, see there).
 *
 * <p>Learning the chest clinic's tables from records of patients (read, match, learn):
 * <pre>{@code
 * try (Network net = new Network(); DataSet data = new DataSet(); EM em = new EM()) {
 *     net.readFile("chest_clinic.xvrk");
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     DataMatch[] matching = data.matchNetwork(net);   // columns to nodes, by identifier
 *     em.setSeed(3);
 *     // EM learns probability tables; the deterministic TbOrCancer keeps its own.
 *     em.learn(data, net, matching, new String[] {"TbOrCancer"});
 *     System.out.println("log-likelihood " + em.getLastScore());
 *     net.writeFile("chest_clinic_learned.xvrk");
 * }
 * }</pre>
 *
 * <p>Repeatable runs. By default EM starts from random tables, and the default seed 0 takes
 * the seed from the clock: where EM iterates (missing cells, nodes without a column) two runs
 * on the same data may climb to different tables and log-likelihoods. To repeat a run exactly,
 * give a seed other than 0 ({@link #setSeed(int)}, as the example does), or start from uniform tables ({@link #setUniformizeParameters(boolean)}) or
 * from the network's own tables ({@link #setRandomizeParameters(boolean)} with false). Complete
 * data on plain probability tables are counted in one pass, the same every time.
 *
 * <p>How counts become probabilities. Each record adds counts to the family of
 * every learned node: the record's own values where it has them, their expected
 * values given the record where it has not. With an equivalent sample size above
 * 0 (it can be set only while neither random nor uniform starting parameters are
 * chosen: a size set while one is, is accepted and not used) the starting
 * parameters count as that many records. With an equivalent
 * sample size of 0, the default, they count for nothing, and then:
 * <ul>
 * <li>when no column of the data set has a missing value, every node is a plain
 * probability table matched to a column and no node is kept fixed (neither among the
 * fixed nodes nor, wholly or in some columns, by its VRK_NOLEARN property: see
 * {@link #learn(DataSet, tarsk.Network, DataMatch[], int[])}), the tables are
 * the counts, smoothed: a parent configuration in which some outcome was never
 * seen gets 1/n added to each of its n outcomes (0.5 each for two outcomes)
 * before it is normalised, so that no learned probability is 0, and a parent
 * configuration never seen at all becomes uniform;</li>
 * <li>otherwise the expected counts are normalised as they are, without
 * smoothing, and a parent configuration that no record reaches keeps its
 * starting probabilities (random ones, by default).</li>
 * </ul>
 * <p>When EM stops. Where EM iterates, each pass computes the log-likelihood of the
 * data under the tables it starts from and then re-estimates the tables. EM stops
 * after the first pass, from the second on, whose log-likelihood is no higher than
 * the pass before's or rose by less than 0.01% of its size (the ratio of the
 * previous log-likelihood to this one below 1.0001), and at once after a pass
 * whose log-likelihood is 0 (every record certain); the tables that pass
 * re-estimated are the result. There is no limit on the number of passes: each
 * pass but the last raises the log-likelihood by at least 0.01% of its size.
 * Complete data on plain probability tables are counted in one pass (see above).
 *
 * <p>A cell holding its column's missing code is missing; a present value that is
 * no outcome of its node, two columns matched to one node, and a matching made
 * before the node's outcomes changed are refused.
 *
 * <p>Impossible records. A record's counts are expected values given the record,
 * which do not exist when the record is impossible under the tables EM learns
 * with (its evidence has probability 0). EM refuses such a record: {@code learn}
 * throws with code -43, naming the record (counted from 0) and the tables it is
 * impossible under, and the network keeps the tables it had before the call (a
 * random or uniform start is undone). The learned tables of a successful learn are
 * distributions in every row. A random or uniform start makes every learned table
 * positive, and each pass keeps a possible record possible: a learned probability
 * is 0 only where no record put any weight, and a row that no record reaches (or
 * reaches with less weight than a normal double holds, below about 2.2e-308) keeps its
 * starting values.
 *
 * <p>So only tables EM does not learn can rule a record out: those
 * of the fixed nodes, or the network's own tables when random and uniform starts
 * are both off (learning then fails on a record that contradicts a 0 of the
 * network, even a record observed in full). This holds alike with an equivalent
 * sample size, for dynamic networks, for noisy-MAX nodes (learned through the
 * tables they are taken apart into) and in each fold of a {@link Validator}'s
 * cross validation. Complete data on plain probability tables are counted in one
 * pass whatever the start (see above): there every record counts.
 */
public class EM extends Wrapper {
    /** Written by the native side after a successful learn. */
    private double lastScore;

    /** Makes a parameter learning with the default options. */
    public EM() {
        attach(createNative(), EM::deleteNative);
    }

    /**
     * Returns the log-likelihood of the data that the last successful learn computed. Where EM iterates
     * (missing cells, nodes without a column) it is that of its last pass, under the tables the pass started
     * from, not under the returned tables, which the pass went on to re-estimate.
     *
     * @return the log-likelihood
     */
    public double getLastScore() {
        return lastScore;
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
     * Sets the equivalent sample size: how many records the current parameters count for. It is taken only while neither randomizing nor uniformizing is on; otherwise a size in range is accepted, not refused, and not used: the call changes nothing, and {@link #getEqSampleSize()} gives the size as it was (randomizing is on by default: switch it off first with {@link #setRandomizeParameters(boolean)}). A size of 0 does not leave a learned probability at 0 where the data are complete (every node a chance node with a column, no value missing, no fixed node): the tables are then the frequencies counted, except that a row in which some outcome was never counted first gets 1/n added to each of its n entries (a row no record reached becomes uniform). With missing values a row no record reached keeps its values from before.
     *
     * @param size the sample size, 0 to ignore the current parameters
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetEqSampleSize") when the size is negative or above 16,777,216 (2^24, up to which the stored size holds every whole number, so that {@link #getEqSampleSize()} gives back the size set) ("The equivalent sample size (setEqSampleSize) is 2147483647: it must lie between 0 and 16777216, both included"), also while randomizing or uniformizing is on; the setting stays as it was
     */
    public synchronized native void setEqSampleSize(int size);
    /**
     * Gets the equivalent sample size.
     *
     * @return the sample size
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getEqSampleSize();
    /**
     * Sets whether learning starts from random parameters, drawn with the seed of {@link #setSeed(int)} (0, the default, takes it from the clock: see the class comment for repeatable runs). A new EM has it on, with an equivalent sample size of 0: the random start then counts for nothing where records reach.
     * <ul>
     * <li>Switching it on switches uniformizing off and sets the equivalent sample size to 1 (also when it was on already: on a new EM, setRandomizeParameters(true) changes the size from 0 to 1), so that where EM iterates (a missing cell, a node without a column, a fixed node) the random start counts as one record in every row, a row of n records with counts c (expected counts where cells are missing) coming out (c + s) / (n + 1) for the start row s.</li>
     * <li>Where the data are complete (every node a chance node with a column, no value missing, no fixed node) the tables are counted in one pass and the random start counts for nothing, whatever the size: they are the frequencies counted, as {@link #setEqSampleSize(int)} says for a size of 0.</li>
     * <li>Switching it off keeps the size; EM then starts from the network's tables as they are.</li>
     * </ul>
     *
     * @param on true to switch it on, false to switch it off
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setRandomizeParameters(boolean on);
    /**
     * Tells whether learning starts from random parameters.
     *
     * @return true when it does
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean getRandomizeParameters();
    /**
     * Sets the seed of the random start. With the same seed, data, network and options EM gives the same tables and score every time; with 0 it does not.
     *
     * @param seed the random seed; 0 seeds from the clock
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setSeed(int seed);
    /**
     * Gets the seed of the random start.
     *
     * @return the seed
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getSeed();
    /**
     * Sets whether learning starts from uniform parameters. Switching it on switches randomizing off and sets the equivalent sample size to 1. The uniform start then counts as one record where EM iterates and for nothing where the data are complete, as {@link #setRandomizeParameters(boolean)} says of the random start.
     *
     * @param on true to switch it on, false to switch it off
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setUniformizeParameters(boolean on);
    /**
     * Tells whether learning starts from uniform parameters.
     *
     * @return true when it does
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean getUniformizeParameters();
    /**
     * Sets whether each record's update skips the nodes it cannot influence.
     *
     * @param on true to switch it on, false to switch it off
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setRelevance(boolean on);
    /**
     * Tells whether each record's update skips the nodes it cannot influence.
     *
     * @return true when it does
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean getRelevance();
    /**
     * Sets whether a dynamic network's slice count follows the data. On, each record is unrolled up to its last slice that holds a value of a plate node (a cell not missing), and only those slices are counted: a record whose values end in slice 2 of a network of 5 slices counts slices 0 to 2, and the slices after them, which it says nothing of, add nothing to the temporal tables. Off, every record is unrolled to the network's slice count (grown to a record that reaches past it), and the slices after its last value are counted by their expected values as hidden slices.
     *
     * @param on true to switch it on, false to switch it off
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setAutoSlices(boolean on);
    /**
     * Tells whether a dynamic network's slice count follows the data.
     *
     * @return true when it does
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean getAutoSlices();
    /**
     * Learns the parameters of a network from a data set by expectation maximization; the learned tables replace the network's only when learning succeeds.
     * <p>{@link #getLastScore()} then gives the log-likelihood of the data: where EM iterates (missing cells, nodes without a column), the one its last pass computed, under the tables that pass started from, not under the returned tables, which that pass went on to re-estimate.</p>
     * <h4>What is kept and how it is laid out</h4>
     * <ul>
     * <li>A noisy-MAX node is learned through the probability tables it is taken apart into (one per parent and one for the leak); its learned parameters come back laid out in its parents' own strength orders, each row under the parent outcome it was learned for, so the orders stay as they were (the decomposition itself would hand them back in orders of its own, keeping only each parent's distinguished outcome last; the table the node gives is the same either way).</li>
     * <li>A node whose user property VRK_NOLEARN is "ALL" keeps the table it starts from, and one whose VRK_NOLEARN lists column numbers (parent configurations, counted from 0, separated by blanks, commas or semicolons) keeps those columns, by every road EM takes, complete data included: the table it starts from is its own when random and uniform starts are both off, and otherwise the random or uniform start (to keep a node's own table under such a start, give it among the fixed nodes). A noisy-MAX node, learned through the tables it is taken apart into, is kept whole by "ALL" as a fixed node is: its own parameters and strength orders, under any start; a list of columns on it keeps nothing.</li>
     * <li>A node with no value in the data (no column, or a column whose every cell is missing) and no node below it with one, through arcs and temporal arcs, keeps its own table under any start: the probability of every record sums it out whatever it holds, so nothing in the data bears on it (EM would give back its random or uniform start as learned). The log names such nodes (code 0, "EM: node 'Wet' has no value in the data and no node below with one: ..."); a hidden node above an observed one is learned.</li>
     * <li>In a dynamic network, a slice before a plate node's lowest temporal order (every slice after the first, for a node without temporal arcs) uses the node's own table without its anchor parents, whose arcs the unrolling removes keeping the rows of each anchor's first outcome: those slices are counted in those rows, as {@link tarsk.Network#unroll()} gives the model.</li>
     * </ul>
     * <h4>Equation nodes</h4>
     * <ul>
     * <li>Equation nodes (a network of equation nodes only, matched to continuous columns) get the least-squares fit of their column on their parents' columns, written as an equation such as {@code y=0.5*x1-1.25*x2+Normal(3,0.2)}.</li>
     * <li>The deviation of an equation node's noise, the second number of Normal, is sqrt(RSS/(N-1)), the residual sum of squares of the fit over the number of records less one, whatever the number of coefficients fitted: it is not the unbiased sqrt(RSS/(N-k-1)) of a fit on k parents, and reads smaller than that where the records are few beside the parents.</li>
     * <li>The numbers of a fitted equation carry every digit the fit gave (the shortest text that reads back as the same double), not six significant digits.</li>
     * <li>Of a plate equation node only the equation it has in slice 0 is fitted, from the columns of slice 0; its temporal equations are not learned, and columns matched to its later slices are refused (-51).</li>
     * </ul>
     *
     * @param data the data set
     * @param net the network
     * @param matching the columns matched to nodes, by node handle (see {@code DataSet.matchNetwork}): a matching made for another network names other nodes here, and a column matched to a node other than the one that bears its identifier is refused as such
     * @param fixedNodes the nodes whose definitions are kept (a fixed noisy-MAX node whole, its parameters and strength orders, and so the table they give, all through learning), or null for none
     * @throws tarsk.TARSKException when this object was closed, data is null or closed, net is null or closed or matching is null
     * @throws tarsk.TARSKException when matching is null or empty ("No matching specified: match the data set to the network first (DataSet.matchNetwork)")
     * @throws tarsk.TARSKException when no node has one of the fixed identifiers ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function Learn") when the data set has no records, none stored or an empty record subset ("EM: the data set has no records (none is stored): there is nothing to learn from, and the network keeps its tables")
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function Learn") when a fixed handle is not a node's; a match names a column or node that does not exist, or a column for a node other than the one that bears its identifier (a matching made for another network); a column has state names that are not its node's outcomes, in order, or a cell that is no outcome of its node; two columns are matched to one node in one slice
     * @throws tarsk.TARSKException with code -51 ("TARSK error -51 in function Learn") when the network holds a node EM cannot learn: a deterministic (truth table) or noisy-adder node that is not among the fixed nodes, or a decision, utility, multi-attribute utility, DeMorgan or CAST node (the message names the node, its kind and the kinds EM takes); or a column is matched to a plate equation node in a slice other than 0 ("EM: column 'x_1' is matched to node 'x' in slice 1, which EM does not learn from: ...")
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function Learn") when the items or tables cannot be learned from as they are; the cases:
     * <ul>
     * <li>discrete and continuous items are mixed: a continuous column matched in a network of discrete nodes, or equation nodes beside discrete ones;</li>
     * <li>a table EM reads as it is holds no distribution in some row (a NaN, infinite or negative entry, or a sum other than 1 beyond rounding), as the belief update refuses it: with random and uniform starting parameters both off every node's table, otherwise a fixed node's; the message names the node and the row;</li>
     * <li>while learning, a record's probability of the evidence comes out outside [0, 1] or a pass's log-likelihood is not a number (the message names the record and the pass);</li>
     * <li>for equation nodes, a cell of the data set is missing ("EM: missing values not allowed for continuous case"), or a node's least-squares fit has no unique solution: a node fitted from one record, from fewer records than its matched parents plus one, or from constant or dependent columns ("EM: the least-squares fit of node 'y' has no unique solution (constant or dependent columns, or too few records)"); no equation changes.</li>
     * </ul>
     * @throws tarsk.TARSKException with code -43 ("TARSK error -43 in function Learn") when a record is impossible under the tables EM learns with: its evidence has probability 0, or one of its values contradicts the values before it (as the class comment says, only the tables of fixed nodes, or the network's own tables when random and uniform starts are off, can rule a record out); the message names the record, counted from 0, and the tables it is impossible under; the network keeps its tables
     * @throws tarsk.TARSKException with code -42 ("TARSK error -42 in function Learn") when memory ran out; the message says what was needed (a record's junction tree, or EM's working copy of the network and its count tables) and what memory was left; or a record's junction tree cannot be built, and the message says why (its cliques would pass the clique-weight limit, or a clique would hold more nodes than a clique can); the network keeps its tables
     * @throws tarsk.TARSKException when a dynamic network cannot be unrolled to a record's slices, or a record's probability of the evidence cannot be computed: the exception has the code of the step that failed; its message comes first in the log, then EM's, which names the record
     */
    public native void learn(DataSet data, tarsk.Network net, DataMatch[] matching, String[] fixedNodes);
    /**
     * Learns the parameters of a network from a data set by expectation maximization; the learned tables replace the network's only when learning succeeds. The same as {@link #learn(DataSet, tarsk.Network, DataMatch[], String[])}, whose description holds for this overload too.
     *
     * @param data the data set
     * @param net the network
     * @param matching the columns matched to nodes, by node handle (see {@code DataSet.matchNetwork}): a matching made for another network names other nodes here, and a column matched to a node other than the one that bears its identifier is refused as such
     * @param fixedNodes the nodes whose definitions are kept (a fixed noisy-MAX node whole, its parameters and strength orders, and so the table they give, all through learning), or null for none
     * @throws tarsk.TARSKException when this object was closed, data is null or closed, net is null or closed or matching is null
     * @throws tarsk.TARSKException when matching is null or empty ("No matching specified: match the data set to the network first (DataSet.matchNetwork)")
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function Learn") when the data set has no records, none stored or an empty record subset ("EM: the data set has no records (none is stored): there is nothing to learn from, and the network keeps its tables")
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function Learn") when a fixed handle is not a node's, as {@link #learn(DataSet, tarsk.Network, DataMatch[], String[])} details
     * @throws tarsk.TARSKException with code -51 ("TARSK error -51 in function Learn") when the network holds a node EM cannot learn, as {@link #learn(DataSet, tarsk.Network, DataMatch[], String[])} details
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function Learn") when the items or tables cannot be learned from as they are, as {@link #learn(DataSet, tarsk.Network, DataMatch[], String[])} details
     * @throws tarsk.TARSKException with code -43 ("TARSK error -43 in function Learn") when a record is impossible under the tables EM learns with, as {@link #learn(DataSet, tarsk.Network, DataMatch[], String[])} details
     * @throws tarsk.TARSKException with code -42 ("TARSK error -42 in function Learn") when memory ran out, as {@link #learn(DataSet, tarsk.Network, DataMatch[], String[])} details
     * @throws tarsk.TARSKException when a dynamic network cannot be unrolled to a record's slices, or a record's probability of the evidence cannot be computed, as {@link #learn(DataSet, tarsk.Network, DataMatch[], String[])} details
     */
    public native void learn(DataSet data, tarsk.Network net, DataMatch[] matching, int[] fixedNodes);
    // </generated natives>
}
