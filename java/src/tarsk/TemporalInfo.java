package tarsk;

/**
 * A node reached over a temporal arc, with the arc's order.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     int state = net.addNode(NodeType.CPT, "State");
 *     net.setNodeTemporalType(state, 3);           // in the plate: one copy per slice
 *     net.setSliceCount(5);
 *     net.addTemporalArc(state, state, 1);         // State at t - 1 influences State at t
 *     for (TemporalInfo parent : net.getTemporalParents(state, 1)) {
 *         System.out.println(parent.id + " at order " + parent.order);
 *     }
 * }
 * }</pre>
 */
public class TemporalInfo {
    /** The handle of the node. */
    public final int handle;
    /** The identifier of the node. */
    public final String id;
    /** The order of the temporal arc: how many slices lie between the two ends (0 for an ordinary arc). */
    public final int order;

    /**
     * Makes a record; the engine calls it.
     *
     * @param handle the handle of the node
     * @param id the identifier of the node
     * @param order the order of the arc
     */
    public TemporalInfo(int handle, String id, int order) {
        this.handle = handle;
        this.id = id;
        this.order = order;
    }
}
