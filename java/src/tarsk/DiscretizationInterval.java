package tarsk;

/**
 * One interval of a continuous node's discretization: its label and its upper bound.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     int t = net.addNode(NodeType.EQUATION, "Temperature");
 *     net.setNodeEquation(t, "Temperature = Normal(20, 5)");
 *     net.setNodeEquationBounds(t, -10, 50);
 *     net.setNodeEquationDiscretization(t, new DiscretizationInterval[] {
 *         new DiscretizationInterval("cold", 10), new DiscretizationInterval("mild", 25),
 *         new DiscretizationInterval("hot", 50)});
 * }
 * }</pre>
 */
public class DiscretizationInterval {
    /** The label of the interval: the identifier of the outcome it becomes. */
    public String id;
    /** The upper bound of the interval; its lower bound is the upper bound of the interval before (or the lower bound of the node). */
    public double boundary;

    /**
     * Makes an interval.
     *
     * @param id the label
     * @param boundary the upper bound
     */
    public DiscretizationInterval(String id, double boundary) {
        this.id = id;
        this.boundary = boundary;
    }
}
