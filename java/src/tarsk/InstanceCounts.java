package tarsk;

/** Per node, the number of data records behind each configuration of its parents. */
public class InstanceCounts extends Wrapper {
    /** Makes empty instance counts. */
    public InstanceCounts() {
        attach(createNative(), InstanceCounts::deleteNative);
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
     * Sets the same number of records behind every configuration of every node's parents.
     *
     * @param net the network
     * @param count the number of records
     * @throws TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function SetUniform", followed by its messages where it logged any)
     */
    public native void setUniform(Network net, int count);
    /**
     * Counts, from a data set, the records behind each configuration of every node's parents.
     *
     * @param net the network
     * @param data the data set
     * @param matching the columns matched to nodes (see {@code DataSet.matchNetwork})
     * @throws TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function Calculate", followed by its messages where it logged any)
     */
    public native void calculate(Network net, tarsk.learning.DataSet data, tarsk.learning.DataMatch[] matching);
    // </generated natives>
}
