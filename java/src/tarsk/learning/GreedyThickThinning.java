package tarsk.learning;

import tarsk.Wrapper;

/** The greedy thick thinning structure learner. */
public class GreedyThickThinning extends Wrapper {
    /** Makes a greedy thick thinning learner with its default settings. */
    public GreedyThickThinning() {
        attach(createNative(), GreedyThickThinning::deleteNative);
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
     * Learns a network's structure and parameters from a data set by greedy thick thinning.
     *
     * @param data the data set
     * @return the learned network; close it when done
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function Learn", followed by its messages where it logged any)
     */
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
