package tarsk.learning;

import tarsk.Wrapper;

/** A learned pattern: an equivalence class of network structures with directed and undirected edges. */
public class Pattern extends Wrapper {
    public Pattern() {
        attach(createNative(), Pattern::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native int getSize();
    public synchronized native void setSize(int size);
    public synchronized native int getEdge(int from, int to);
    public synchronized native void setEdge(int from, int to, int type);
    public synchronized native boolean hasCycle();
    public synchronized native boolean isDAG();
    public synchronized native tarsk.Network makeNetwork(DataSet data);
    // </generated natives>
}
