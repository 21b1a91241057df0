package tarsk;

/**
 * The node type codes that {@link Network#addNode(int, String)}, {@link Network#setNodeType(int, int)}
 * and {@link Network#getNodeType(int)} use. A node's type is the kind of its definition.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     int rain = net.addNode(NodeType.CPT, "Rain");
 *     int wet = net.addNode(NodeType.TRUTH_TABLE, "Wet");
 *     net.addArc(rain, wet);
 *     net.setNodeType(wet, NodeType.CPT);          // the truth table becomes a probability table
 * }
 * }</pre>
 */
public final class NodeType {
    /** A continuous node defined by an equation over its parents. */
    public static final int EQUATION = 4;
    /** A utility node: a table of utilities, one per configuration of its parents. */
    public static final int UTILITY = 8;
    /** A decision node: its outcomes are the choices; it has no probabilities. */
    public static final int DECISION = 17;
    /** A chance node defined by a conditional probability table. */
    public static final int CPT = 18;
    /** A deterministic node: a truth table giving one outcome per configuration of its parents. */
    public static final int TRUTH_TABLE = 20;
    /** A CAST node (qualitative, with outcomes "True" and "False"). */
    public static final int CAST = 50;
    /** A DeMorgan node (qualitative, with outcomes "True" and "False"). */
    public static final int DEMORGAN = 82;
    /** A noisy-MAX chance node, defined by one parameter table per parent and a leak. */
    public static final int NOISY_MAX = 146;
    /** A noisy-adder chance node. */
    public static final int NOISY_ADDER = 274;
    /** A multi-attribute utility node, combining the utilities of its parents. */
    public static final int MAU = 520;

    private NodeType() {
    }
}
