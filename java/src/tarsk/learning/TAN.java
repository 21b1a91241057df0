package tarsk.learning;

import tarsk.Wrapper;

/** The tree-augmented naive Bayes learner. */
public class TAN extends Wrapper {
    /** Makes a tree-augmented naive Bayes learner. */
    public TAN() {
        attach(createNative(), TAN::deleteNative);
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
     * Sets the class variable.
     *
     * @param id the class variable's identifier
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public synchronized native void setClassVariableId(String id);
    /**
     * Gets the class variable.
     *
     * @return its identifier; empty when none is set
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native String getClassVariableId();
    /**
     * Learns a tree-augmented naive Bayes network from a data set; the data set is left as it was.
     *
     * @param data the data set
     * @return the learned network; close it when done
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function Learn", followed by its messages where it logged any)
     */
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
