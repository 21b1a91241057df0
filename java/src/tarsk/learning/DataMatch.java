package tarsk.learning;

/** Matches a data set column to a network node (in a time slice, 0 for ordinary nodes). */
public class DataMatch {
    public int column;
    public int node;
    public int slice;

    public DataMatch(int column, int node, int slice) {
        this.column = column;
        this.node = node;
        this.slice = slice;
    }

    public DataMatch(int column, int node) {
        this(column, node, 0);
    }
}
