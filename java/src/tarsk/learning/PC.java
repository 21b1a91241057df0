package tarsk.learning;

import tarsk.Wrapper;

/**
 * The PC structure learner: finds the independences in the data with statistical tests and gives
 * the class of structures that agree with them as a {@link Pattern}, which
 * {@link Pattern#makeNetwork(DataSet)} turns into a network.
 * <pre>{@code
 * try (DataSet data = new DataSet(); PC pc = new PC(); EM em = new EM()) {
 *     data.readFile("survey.txt", null, -1, Float.NaN, true);   // answers coded 0, 1, 2, 3
 *     pc.setSignificance(0.01);
 *     try (Pattern pattern = pc.learn(data); Network net = pattern.makeNetwork(data)) {
 *         em.learn(data, net, data.matchNetwork(net), (int[]) null);   // the tables of the structure
 *         System.out.println(java.util.Arrays.toString(net.getOutcomeIds("Q1")));   // [x0, x1, x2, x3]
 *     }
 * }
 * }</pre>
 */
public class PC extends Wrapper {
    /**
     * Makes a PC learner with its default settings: significance 0.05, conditioning sets of at most
     * 8 variables (fewer for discrete data with few records, see {@link #setMaxAdjacency(int)}), no
     * time limit and no background knowledge.
     */
    public PC() {
        attach(createNative(), PC::deleteNative);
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
     * Sets the largest conditioning set of the independence tests (8 by default). For discrete data, tested with G-squared, the sets are also held to trunc(log2(0.2 N) - 2) variables for N records whatever this says (5 for 1,000 records, 1 for 40, none below 40), so that each test has records enough; continuous data, tested with Fisher's z, have only this limit.
     *
     * @param value the set size, 0 or more
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetMaxAdjacency") when the size is negative ("The largest conditioning set (setMaxAdjacency) is -1: it must be 0 or more"); the setting stays as it was
     */
    public synchronized native void setMaxAdjacency(int value);
    /**
     * Gets the largest conditioning set of the independence tests.
     *
     * @return the set size
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getMaxAdjacency();
    /**
     * Sets a limit on the learner's time, in seconds (none by default), read on the steady clock to the fraction of a second from the start of the adjacency search (reading the data into counts comes before it and is not bounded). PC looks at the clock after each pair of variables it tests and, orienting, after each variable: once the limit has passed it stops removing edges and orients no further, so that the edges neither the background knowledge nor the orientation done by then has directed stay undirected (an undirected edge claims no direction). The search and the orientation cost about the square of the number of variables plus what the kept edges hold, so a call with a limit never lasts longer than the same call without one (see the {@link tarsk.learning package} comment for figures).
     *
     * @param value the limit in seconds, 0 or more
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetMaxSearchTime") when the limit is negative ("The time limit in seconds (setMaxSearchTime) is -1: it must be 0 or more (0 for none)"); the setting stays as it was
     */
    public synchronized native void setMaxSearchTime(int value);
    /**
     * Gets the limit on the search's time.
     *
     * @return the limit in seconds, 0 for none
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getMaxSearchTime();
    /**
     * Sets the significance level of the independence tests (0.05 by default): two variables count as independent where a test gives a p-value above it.
     *
     * @param value the level, strictly between 0 and 1, for example 0.05
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetSignificance") when the level is 0 or below, 1 or above, or NaN ("The significance level (setSignificance) is 5: it must lie between 0 and 1, neither included"); the setting stays as it was
     */
    public synchronized native void setSignificance(double value);
    /**
     * Gets the significance level of the independence tests.
     *
     * @return the level
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native double getSignificance();
    /**
     * Gets the background knowledge the search honours.
     *
     * @return a copy of it
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native BkKnowledge getBkKnowledge();
    /**
     * Sets the background knowledge the search honours.
     *
     * @param knowledge the background knowledge
     * @throws tarsk.TARSKException when this object was closed or knowledge is null or closed
     */
    public native void setBkKnowledge(BkKnowledge knowledge);
    /**
     * Learns the pattern of a network's structure from a data set by the PC algorithm. For discrete data a G-squared test is made only where its table has records enough: a test of two variables given a conditioning set is skipped when five times its number of cells (the product of the state counts of the two variables and of the conditioning set) is N or more, for N records, and an edge stays unless a test that was made separates its ends; so a pair whose two variables alone give a table of N/5 cells or more (two variables of 10 states and 500 records or fewer) is never tested and keeps its edge. Background knowledge is applied to the edges the tests leave: a forced arc is an arc (also where the tests removed the edge), an edge with one way forbidden becomes the arc the other way, or goes where that arc would close a cycle with the arcs the knowledge has fixed, and an edge between tiers points into the later one.
     *
     * @param data the data set
     * @return the learned pattern; close it when done
     * @throws tarsk.TARSKException when this object was closed or data is null or closed
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function Learn") when the data set is not one the learner can take: fewer than 3 records or 2 variables, discrete and continuous variables mixed, a constant column ("PC: constant not allowed: a b" names them all), or a missing value ("PC: missing values not allowed; variable: b, record: 1" names the first)
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function Learn") when the background knowledge contradicts itself: a forced arc leads from a later tier into an earlier one, is also forbidden, leads from a variable to itself, or closes a cycle with other forced arcs; the message names the arc (see {@link BkKnowledge})
     * @throws tarsk.TARSKException with code -42 ("TARSK error -42 in function Learn") when the counts would need more memory than allowed
     */
    public native Pattern learn(DataSet data);
    // </generated natives>
}
