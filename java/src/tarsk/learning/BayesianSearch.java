package tarsk.learning;

import tarsk.Wrapper;

/**
 * The Bayesian search structure learner: searches the structure of highest score (BDeu with a
 * structure prior) from several random starts, honouring background knowledge, and learns the
 * tables of the structure found. After a successful learn, {@link #getLastScore()} gives the score
 * of that structure.
 * <pre>{@code
 * try (DataSet data = new DataSet(); BayesianSearch search = new BayesianSearch()) {
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     search.setMaxParents(2);
 *     search.setRandSeed(1);
 *     try (Network net = search.learn(data)) {
 *         System.out.println(net.getNodeCount() + " nodes, score " + search.getLastScore());
 *         net.writeFile("learned.xvrk");
 *     }
 * }
 * }</pre>
 */
public class BayesianSearch extends Wrapper {
    /** Written by the native side after a successful learn. */
    private double lastScore;

    /**
     * Makes a Bayesian search learner with its default settings: at most 5 parents, 20 restarts,
     * arc probability 0.1 in the random start structures, equivalent sample size 50 and arc
     * probability 0.001 in the score's prior, seed 0 (from the clock, so that runs differ), no time
     * limit and no background knowledge.
     */
    public BayesianSearch() {
        attach(createNative(), BayesianSearch::deleteNative);
    }

    /**
     * Returns the score of the structure the last successful learn found.
     *
     * @return the score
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
     * Sets the largest number of parents a learned node may have (5 by default; 0 learns no arc). No learned node has more. Arcs that the background knowledge forces count towards the limit first, the search adding arcs only into the places they leave, and {@link #learn(DataSet)} refuses knowledge that forces more parents on a node than the limit.
     *
     * @param value the number of parents, 0 or more
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetMaxParents") when the number is negative ("The largest number of parents (setMaxParents) is -3: it must be 0 or more"); the setting stays as it was
     */
    public synchronized native void setMaxParents(int value);
    /**
     * Gets the largest number of parents a learned node may have.
     *
     * @return the number of parents
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getMaxParents();
    /**
     * Sets a limit on the search's time, in seconds (none by default), read on the steady clock to the fraction of a second from the start of the search. The search looks at the clock only after each restart, and stops at the first restart that ends past the limit, returning the best structure of the restarts it ran: the first restart always runs to its end, however long, and a call lasts as long as the restarts that end before the limit plus the one that passes it. On wide data one restart's hill climb costs about the square of the number of variables (see the {@link tarsk.learning package} comment for figures).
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
     * Sets the seed of the search's random choices (0 by default).
     *
     * @param value the seed
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setRandSeed(int value);
    /**
     * Gets the seed of the search's random choices.
     *
     * @return the seed
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getRandSeed();
    /**
     * Sets the number of restarts of the search (20 by default).
     *
     * @param value the number of restarts, 1 or more
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetIterationCount") when the number is below 1 ("The number of restarts (setIterationCount) is 0: it must be 1 or more"); the setting stays as it was
     */
    public synchronized native void setIterationCount(int value);
    /**
     * Gets the number of restarts of the search.
     *
     * @return the number of restarts
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getIterationCount();
    /**
     * Sets the equivalent sample size of the score's prior (50 by default).
     *
     * @param value the sample size, 1 or more
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetPriorSampleSize") when the size is below 1 ("The equivalent sample size of the prior (setPriorSampleSize) is -10: it must be 1 or more"); the setting stays as it was
     */
    public synchronized native void setPriorSampleSize(int value);
    /**
     * Gets the equivalent sample size of the score's prior.
     *
     * @return the sample size
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getPriorSampleSize();
    /**
     * Sets the probability of an arc in the random start structures (0.1 by default).
     *
     * @param value the probability, from 0 to 1, both included
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetLinkProbability") when the probability is below 0, above 1 or NaN ("The link probability of the start structures (setLinkProbability) is 3: it must lie between 0 and 1, both included"); the setting stays as it was
     */
    public synchronized native void setLinkProbability(double value);
    /**
     * Gets the probability of an arc in the random start structures.
     *
     * @return the probability
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native double getLinkProbability();
    /**
     * Sets the prior probability of an arc in the structure prior (0.001 by default). The score adds the logarithm of it for every arc and that of its complement for every arc left out, so neither 0 nor 1 is a prior.
     *
     * @param value the probability, strictly between 0 and 1
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetPriorLinkProbability") when the probability is 0 or below, 1 or above, or NaN ("The prior link probability (setPriorLinkProbability) is 0: it must lie between 0 and 1, neither included"); the setting stays as it was
     */
    public synchronized native void setPriorLinkProbability(double value);
    /**
     * Gets the prior probability of an arc in the structure prior.
     *
     * @return the probability
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native double getPriorLinkProbability();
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
     * Learns a network's structure and parameters from a data set by Bayesian search.
     *
     * @param data the data set
     * @return the learned network; close it when done
     * @throws tarsk.TARSKException when this object was closed or data is null or closed
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function Learn") when the data set is not one the search can learn from: too few records, missing values or continuous variables, a variable with a single state
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function Learn") when the background knowledge contradicts itself: a forced arc leads from a later tier into an earlier one, is also forbidden, leads from a variable to itself, or closes a cycle with other forced arcs; the message names the arc (see {@link BkKnowledge}); or it forces more parents on a node than {@link #setMaxParents(int)} allows ("... the forced arcs give 'D' 2 parents ('A', 'B'), more than the largest number of parents, 1 (setMaxParents) ...")
     * @throws tarsk.TARSKException with code -42 ("TARSK error -42 in function Learn") when the search's counts would need more memory than allowed
     */
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
