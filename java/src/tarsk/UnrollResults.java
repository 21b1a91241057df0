package tarsk;

/**
 * An unrolled dynamic network and its node map ({@link Network#unroll()}): with n plate nodes in
 * ascending handle order, entry t * n + i is the handle, in the unrolled network, of plate node i in
 * slice t.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     int state = net.addNode(NodeType.CPT, "State");
 *     net.setNodeTemporalType(state, 3);
 *     net.setSliceCount(3);
 *     net.addTemporalArc(state, state, 1);
 *     UnrollResults unrolled = net.unroll();
 *     try (Network flat = unrolled.unrolled) {
 *         System.out.println("slice 2: " + flat.getNodeId(unrolled.mapping[2]));
 *     }
 * }
 * }</pre>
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
