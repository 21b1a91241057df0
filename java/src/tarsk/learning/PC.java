package tarsk.learning;

import tarsk.Wrapper;

/** The PC structure learner; its result is a pattern. */
public class PC extends Wrapper {
    /** Makes a PC learner with its default settings. */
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
     * Sets the largest conditioning set of the independence tests.
     *
     * @param value the set size
     * @throws tarsk.TARSKException when this object was closed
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
     * Sets the significance level of the independence tests.
     *
     * @param value the level, for example 0.05
     * @throws tarsk.TARSKException when this object was closed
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
     * @param knowledge the background knowledge, or null for none
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public native void setBkKnowledge(BkKnowledge knowledge);
    /**
     * Learns the pattern of a network's structure from a data set by the PC algorithm.
     *
     * @param data the data set
     * @return the learned pattern; close it when done
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function Learn", followed by its messages where it logged any)
     */
    public native Pattern learn(DataSet data);
    // </generated natives>
}
