package tarsk.learning;

/** Matches a data set column to a network node (in a time slice, 0 for ordinary nodes). */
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
