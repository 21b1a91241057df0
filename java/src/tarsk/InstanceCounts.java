package tarsk;

/**
 * Per node, the number of data records behind each configuration of its parents: set the same for
 * every configuration ({@link #setUniform(Network, int)}) or counted from a data set
 * ({@link #calculate(Network, tarsk.learning.DataSet, tarsk.learning.DataMatch[])}). {@link
 * Network#calcConfidenceIntervals(String[], InstanceCounts, double, int, int)} uses them to bound
 * posteriors.
 *
 * <p>How sure is a posterior when each table was learned from 50 records per parent configuration:
 * <pre>{@code
 * try (Network net = new Network(); InstanceCounts counts = new InstanceCounts()) {
 *     net.readFile("chest_clinic.xvrk");
 *     net.setEvidence("XRay", "abnormal");
 *     counts.setUniform(net, 50);
 *     double[][] bounds = net.calcConfidenceIntervals(new String[] {"LungCancer"}, counts, 0.95, 1000, 7);
 *     System.out.println("P(LungCancer = present | XRay) lies in [" + bounds[0][0] + ", " + bounds[0][1] + "]");
 * }
 * }</pre>
 */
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
     * @throws TARSKException when this object was closed or net is null or closed
     * @throws TARSKException with code -51 ("TARSK error -51 in function SetUniform") when a node's definition is neither a probability table nor a truth table (noisy-MAX, equation, decision and utility nodes); the counts are left empty
     */
    public native void setUniform(Network net, int count);
    /**
     * Counts, from a data set, the records behind each configuration of every node's parents.
     *
     * @param net the network
     * @param data the data set
     * @param matching the columns matched to nodes, by node handle (see {@code DataSet.matchNetwork}): a matching made for another network names other nodes here, and a column matched to a node other than the one that bears its identifier is refused as such
     * @throws TARSKException when this object was closed, net is null or closed, data is null or closed or matching is null
     * @throws TARSKException when matching is null or empty ("No matching specified: match the data set to the network first (DataSet.matchNetwork)")
     * @throws TARSKException with code -2 ("TARSK error -2 in function Calculate") when a match names a column or node that does not exist, or a column for a node other than the one that bears its identifier (a matching made for another network), or a cell holds a state the node does not have; a refused matching leaves the counts of an earlier call as they were, while a refused cell leaves partial counts that {@code Network.calcConfidenceIntervals} does not read
     * @throws TARSKException with code -51 ("TARSK error -51 in function Calculate") when a node's definition is neither a probability table nor a truth table; the counts are left empty
     */
    public native void calculate(Network net, tarsk.learning.DataSet data, tarsk.learning.DataMatch[] matching);
    // </generated natives>
}
