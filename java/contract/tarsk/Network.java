package tarsk;

/**
 * A network class written to the contract only: a few of the natives, createNative with a
 * parameter list of its own (the contract leaves it open), no close().
 */
public class Network extends Wrapper {
    /** Makes an empty network. */
    public Network() {
        ptrNative = createNative(7);
    }

    /** Destroys the peer; later calls must not be made. */
    public void dispose() {
        long peer = ptrNative;
        ptrNative = 0;
        deleteNative(peer);
    }

    private native long createNative(int unused);

    static native void deleteNative(long peer);

    native int addNode(int typeCode, String id);

    native void addOutcome(int node, String id);

    native void addArc(int parent, int child);

    native int getNodeCount();

    native String[] getAllNodeIds();

    native String[] getOutcomeIds(int node);

    native String[] getOutcomeIds(String node);

    native void setEvidence(int node, int outcome);

    native Network cloneme();
}
