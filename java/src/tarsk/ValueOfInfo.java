package tarsk;

import java.util.Objects;

/**
 * A value-of-information request over an influence diagram. The network must stay open while this object is in use.
 */
public class ValueOfInfo extends Wrapper {
    /** The network this object works on; the native side reads it. */
    private final Network net;

    public ValueOfInfo(Network net) {
        this.net = Objects.requireNonNull(net, "net");
        attach(createNative(net), ValueOfInfo::deleteNative, net);
    }

    public Network getNetwork() {
        return net;
    }

    // <generated natives>
    private synchronized native long createNative(Network net);
    protected static native void deleteNative(long peer);
    public synchronized native void update();
    public synchronized native void addNode(int node);
    public synchronized native void addNode(String node);
    public synchronized native void removeNode(int node);
    public synchronized native void removeNode(String node);
    public synchronized native void setDecision(int node);
    public synchronized native void setDecision(String node);
    public synchronized native void setPointOfView(int node);
    public synchronized native void setPointOfView(String node);
    public synchronized native int[] getAllNodes();
    public synchronized native String[] getAllNodeIds();
    public synchronized native int getDecision();
    public synchronized native String getDecisionId();
    public synchronized native int[] getAllDecisions();
    public synchronized native String[] getAllDecisionIds();
    public synchronized native int[] getAllActions();
    public synchronized native String[] getAllActionIds();
    public synchronized native int getPointOfView();
    public synchronized native String getPointOfViewId();
    public synchronized native int[] getIndexingNodes();
    public synchronized native String[] getIndexingNodeIds();
    public synchronized native double[] getValues();
    // </generated natives>
}
