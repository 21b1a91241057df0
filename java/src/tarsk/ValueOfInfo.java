package tarsk;

import java.util.Objects;

/**
 * A value-of-information request over an influence diagram. The network must stay open while this object is in use.
 */
public class ValueOfInfo extends Wrapper {
    /** The network this object works on; the native side reads it. */
    private final Network net;

    /**
     * Makes a value-of-information request over an influence diagram.
     *
     * @param net the network; it must stay open while this object is in use
     */
    public ValueOfInfo(Network net) {
        this.net = Objects.requireNonNull(net, "net");
        attach(createNative(net), ValueOfInfo::deleteNative, net);
    }

    /**
     * The network this object works on.
     *
     * @return the network
     */
    public Network getNetwork() {
        return net;
    }

    // <generated natives>
    private synchronized native long createNative(Network net);
    /**
     * Destroys a native object of this class by its address; {@link #close()} and the cleaner call it, programs never need to.
     *
     * @param peer the address of the native object; 0 is ignored
     */
    protected static native void deleteNative(long peer);
    /**
     * Computes the value of information of the chosen observations for the chosen decision; refused when the request has no decision (none chosen, or it was deleted) or when a table of the network holds no distribution or a utility that is not finite.
     * @throws TARSKException when this object was closed or the engine refuses ("TARSK error &lt;code&gt; in function Update", followed by its messages where it logged any)
     */
    public synchronized native void update();
    /**
     * Adds a node to the observations whose value is computed.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed or a node handle or identifier is unknown
     */
    public synchronized native void addNode(int node);
    /**
     * Adds a node to the observations whose value is computed.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown or a required argument is null or an array is too short
     */
    public synchronized native void addNode(String node);
    /**
     * Removes a node from the observations whose value is computed.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed or a node handle or identifier is unknown
     */
    public synchronized native void removeNode(int node);
    /**
     * Removes a node from the observations whose value is computed.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown or a required argument is null or an array is too short
     */
    public synchronized native void removeNode(String node);
    /**
     * Chooses the decision for which the value of information is computed.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed or a node handle or identifier is unknown
     */
    public synchronized native void setDecision(int node);
    /**
     * Chooses the decision for which the value of information is computed.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown or a required argument is null or an array is too short
     */
    public synchronized native void setDecision(String node);
    /**
     * Chooses the decision from whose point of view the value is computed (earlier decisions are taken as made).
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed or a node handle or identifier is unknown
     */
    public synchronized native void setPointOfView(int node);
    /**
     * Chooses the decision from whose point of view the value is computed (earlier decisions are taken as made).
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown or a required argument is null or an array is too short
     */
    public synchronized native void setPointOfView(String node);
    /**
     * Lists the observations whose value is computed (a node deleted from the network leaves every list of the request).
     *
     * @return their handles
     * @throws TARSKException when this object was closed
     */
    public synchronized native int[] getAllNodes();
    /**
     * Lists the observations whose value is computed.
     *
     * @return their identifiers
     * @throws TARSKException when this object was closed
     */
    public synchronized native String[] getAllNodeIds();
    /**
     * Gets the chosen decision.
     *
     * @return its handle, or -1 when none is chosen or it was deleted
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getDecision();
    /**
     * Gets the chosen decision.
     *
     * @return its identifier, or null when none is chosen
     * @throws TARSKException when this object was closed
     */
    public synchronized native String getDecisionId();
    /**
     * Lists the decisions of the influence diagram.
     *
     * @return their handles
     * @throws TARSKException when this object was closed
     */
    public synchronized native int[] getAllDecisions();
    /**
     * Lists the decisions of the influence diagram.
     *
     * @return their identifiers
     * @throws TARSKException when this object was closed
     */
    public synchronized native String[] getAllDecisionIds();
    /**
     * Lists the nodes that can be a point of view.
     *
     * @return their handles
     * @throws TARSKException when this object was closed
     */
    public synchronized native int[] getAllActions();
    /**
     * Lists the nodes that can be a point of view.
     *
     * @return their identifiers
     * @throws TARSKException when this object was closed
     */
    public synchronized native String[] getAllActionIds();
    /**
     * Gets the point of view.
     *
     * @return its handle, or -1 when none is chosen
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getPointOfView();
    /**
     * Gets the point of view.
     *
     * @return its identifier, or null when none is chosen
     * @throws TARSKException when this object was closed
     */
    public synchronized native String getPointOfViewId();
    /**
     * Lists the nodes that index the table of values, slowest first.
     *
     * @return their handles
     * @throws TARSKException when this object was closed
     */
    public synchronized native int[] getIndexingNodes();
    /**
     * Lists the nodes that index the table of values, slowest first.
     *
     * @return their identifiers
     * @throws TARSKException when this object was closed
     */
    public synchronized native String[] getIndexingNodeIds();
    /**
     * Gets the values of information computed by the last update.
     *
     * @return the table of values, the last indexing node fastest; empty before an update
     * @throws TARSKException when this object was closed
     */
    public synchronized native double[] getValues();
    // </generated natives>
}
