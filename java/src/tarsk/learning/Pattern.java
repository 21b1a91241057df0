package tarsk.learning;

import tarsk.Wrapper;

/** A learned pattern: an equivalence class of network structures with directed and undirected edges. */
public class Pattern extends Wrapper {
    public Pattern() {
        attach(createNative());
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native int getSize();
    public native void setSize(int size);
    public native int getEdge(int from, int to);
    public native void setEdge(int from, int to, int type);
    public native boolean hasCycle();
    public native boolean isDAG();
    public native tarsk.Network makeNetwork(DataSet data);
    // </generated natives>
}
