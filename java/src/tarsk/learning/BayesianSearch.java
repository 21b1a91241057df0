package tarsk.learning;

import tarsk.Wrapper;

/**
 * The Bayesian search structure learner. After a successful learn, {@link #getLastScore()} gives
 * the score of the structure found.
 */
public class BayesianSearch extends Wrapper {
    /** Written by the native side after a successful learn. */
    private double lastScore;

    /** Makes a Bayesian search learner with its default settings. */
    public BayesianSearch() {
        attach(createNative(), BayesianSearch::deleteNative);
    }

    /**
     * The score of the structure the last successful learn found.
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
     * Sets the largest number of parents a learned node may have.
     *
     * @param value the number of parents
     * @throws tarsk.TARSKException when this object was closed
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
     * Sets a limit on the search's time; the best result so far is returned when it passes.
     *
     * @param value the limit in seconds, 0 for none
     * @throws tarsk.TARSKException when this object was closed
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
     * Sets the seed of the search's random choices.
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
     * Sets the number of restarts of the search.
     *
     * @param value the number of restarts
     * @throws tarsk.TARSKException when this object was closed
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
     * Sets the equivalent sample size of the score's prior.
     *
     * @param value the sample size
     * @throws tarsk.TARSKException when this object was closed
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
     * Sets the probability of an arc in the random start structures.
     *
     * @param value the probability, from 0 to 1
     * @throws tarsk.TARSKException when this object was closed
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
     * Sets the prior probability of an arc in the structure prior.
     *
     * @param value the probability, from 0 to 1
     * @throws tarsk.TARSKException when this object was closed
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
     * @param knowledge the background knowledge, or null for none
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public native void setBkKnowledge(BkKnowledge knowledge);
    /**
     * Learns a network's structure and parameters from a data set by Bayesian search.
     *
     * @param data the data set
     * @return the learned network; close it when done
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function Learn", followed by its messages where it logged any)
     */
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
