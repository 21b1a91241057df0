package tarsk.learning;

/**
 * Matches a data set column to a network node (in a time slice, 0 for ordinary nodes).
 * {@link DataSet#matchNetwork(tarsk.Network)} makes them by identifier; they can also be made by
 * hand, for columns named otherwise:
 * <pre>{@code
 * try (Network net = new Network(); DataSet data = new DataSet(); EM em = new EM()) {
 *     int rain = net.addNode(NodeType.CPT, "Rain");
 *     data.addIntVariable("rained_today", -1);
 *     for (int r = 0; r < 4; r++) {
 *         data.addEmptyRecord();
 *         data.setInt(0, r, r % 2);
 *     }
 *     em.learn(data, net, new DataMatch[] {new DataMatch(0, rain)}, (int[]) null);
 * }
 * }</pre>
 * A match holds the node's handle, not its identifier: a matching made for another network names
 * other nodes in this one. The learners, the validator and the instance counts refuse it where it
 * shows: a column matched to a node other than the one that bears the column's identifier, or a
 * column whose state names are not its node's outcomes in order.
 */
public class DataMatch {
    /** The index of the data set column. */
    public int column;
    /** The handle of the network node. */
    public int node;
    /** The time slice of a plate node, 0 for ordinary nodes. */
    public int slice;

    /**
     * Matches a column to a node in a time slice.
     *
     * @param column the column
     * @param node the handle of the node
     * @param slice the time slice
     */
    public DataMatch(int column, int node, int slice) {
        this.column = column;
        this.node = node;
        this.slice = slice;
    }

    /**
     * Matches a column to an ordinary node (slice 0).
     *
     * @param column the column
     * @param node the handle of the node
     */
    public DataMatch(int column, int node) {
        this(column, node, 0);
    }
}
