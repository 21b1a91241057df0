package tarsk.learning;

import tarsk.Wrapper;

/** A learned pattern: an equivalence class of network structures with directed and undirected edges. */
public class Pattern extends Wrapper {
    /** Makes an empty pattern. */
    public Pattern() {
        attach(createNative(), Pattern::deleteNative);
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
     * Gets the number of variables.
     *
     * @return the number of variables
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getSize();
    /**
     * Sets the number of variables; the pattern has no edges afterwards.
     *
     * @param size the number of variables
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setSize(int size);
    /**
     * Gets the mark of the edge from one variable to another.
     *
     * @param from the index of the variable the arc leaves
     * @param to the index of the variable the arc enters
     * @return 0 no edge, 1 undirected edge, 2 arc from the first to the second
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getEdge(int from, int to);
    /**
     * Sets the mark of the edge from one variable to another.
     *
     * @param from the index of the variable the arc leaves
     * @param to the index of the variable the arc enters
     * @param type 0 no edge, 1 undirected edge, 2 arc from the first to the second
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setEdge(int from, int to, int type);
    /**
     * Tells whether the pattern's arcs form a directed cycle.
     *
     * @return true when they do
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean hasCycle();
    /**
     * Tells whether the pattern is a directed acyclic graph (no undirected edges, no cycle).
     *
     * @return true when it is
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean isDAG();
    /**
     * Orients the pattern into a directed acyclic graph and learns its parameters from the data set.
     *
     * @param data the data set
     * @return the network; close it when done
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function MakeNetwork", followed by its messages where it logged any)
     */
    public native tarsk.Network makeNetwork(DataSet data);
    // </generated natives>
}
