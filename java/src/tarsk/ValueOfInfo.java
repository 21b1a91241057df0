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
        attach(createNative(net));
    }

    public Network getNetwork() {
        return net;
    }

    // <generated natives>
    private native long createNative(Network net);
    protected native void deleteNative(long peer);
    public native void update();
    public native void addNode(int node);
    public native void addNode(String node);
    public native void removeNode(int node);
    public native void removeNode(String node);
    public native void setDecision(int node);
    public native void setDecision(String node);
    public native void setPointOfView(int node);
    public native void setPointOfView(String node);
    public native int[] getAllNodes();
    public native String[] getAllNodeIds();
    public native int getDecision();
    public native String getDecisionId();
    public native int[] getAllDecisions();
    public native String[] getAllDecisionIds();
    public native int[] getAllActions();
    public native String[] getAllActionIds();
    public native int getPointOfView();
    public native String getPointOfViewId();
    public native int[] getIndexingNodes();
    public native String[] getIndexingNodeIds();
    public native double[] getValues();
    // </generated natives>
}
