package tarsk;

/**
 * An unrolled dynamic network and its node map: with n plate nodes in ascending handle order,
 * entry t * n + i is the handle, in the unrolled network, of plate node i in slice t.
 */
public class UnrollResults {
    /** The unrolled network; close it when done. */
    public final Network unrolled;
    /** The node map: entry t * n + i is the handle of plate node i in slice t. */
    public final int[] mapping;

    /**
     * Makes a result; the engine calls it.
     *
     * @param unrolled the unrolled network
     * @param mapping the node map
     */
    public UnrollResults(Network unrolled, int[] mapping) {
        this.unrolled = unrolled;
        this.mapping = mapping;
    }
}
