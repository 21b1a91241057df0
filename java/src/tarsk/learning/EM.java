package tarsk.learning;

import tarsk.Wrapper;

/**
 * Parameter learning with expectation maximization. After a successful learn,
 * {@link #getLastScore()} gives the log-likelihood of the data.
 */
public class EM extends Wrapper {
    /** Written by the native side after a successful learn. */
    private double lastScore;

    /** Makes a parameter learning with the default options. */
    public EM() {
        attach(createNative(), EM::deleteNative);
    }

    /**
     * The log-likelihood of the data under the parameters the last successful learn found.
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
     * Sets the equivalent sample size: how many records the current parameters count for.
     *
     * @param size the sample size, 0 to ignore them
     * @throws tarsk.TARSKException when this object was closed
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
     * Sets whether learning starts from random parameters (the default).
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
     * Sets the seed of the random start.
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
     * Sets whether learning starts from uniform parameters.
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
     * Sets whether a dynamic network's slice count follows the data.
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
     * Learns the parameters of a network from a data set by expectation maximization; the learned tables replace the network's only when learning succeeds. {@link #getLastScore()} then gives the log-likelihood.
     *
     * @param data the data set
     * @param net the network
     * @param matching the columns matched to nodes (see {@code DataSet.matchNetwork})
     * @param fixedNodes the nodes whose definitions are kept, or null for none
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function Learn", followed by its messages where it logged any)
     */
    public native void learn(DataSet data, tarsk.Network net, DataMatch[] matching, String[] fixedNodes);
    /**
     * Learns the parameters of a network from a data set by expectation maximization; the learned tables replace the network's only when learning succeeds. {@link #getLastScore()} then gives the log-likelihood.
     *
     * @param data the data set
     * @param net the network
     * @param matching the columns matched to nodes (see {@code DataSet.matchNetwork})
     * @param fixedNodes the nodes whose definitions are kept, or null for none
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function Learn", followed by its messages where it logged any)
     */
    public native void learn(DataSet data, tarsk.Network net, DataMatch[] matching, int[] fixedNodes);
    // </generated natives>
}
