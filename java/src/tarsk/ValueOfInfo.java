package tarsk;

/**
 * A value-of-information request over an influence diagram: how much the expected utility of a
 * decision grows when some nodes are observed before it is made. Choose the observed nodes and the
 * decision, call {@link #update()} and read {@link #getValues()}, one value per configuration of
 * {@link #getIndexingNodes()}. The network must stay open while this object is in use; it is not
 * changed.
 *
 * <p>Whether to take an umbrella, and what a forecast of the weather is worth:
 * <pre>{@code
 * try (Network net = new Network()) {
 *     int weather = net.addNode(NodeType.CPT, "Weather");          // State0 rain, State1 dry
 *     net.setNodeDefinition(weather, new double[] {0.3, 0.7});
 *     int forecast = net.addNode(NodeType.CPT, "Forecast");
 *     net.addArc(weather, forecast);
 *     net.setNodeDefinition(forecast, new double[] {0.8, 0.2, 0.1, 0.9});
 *     int umbrella = net.addNode(NodeType.DECISION, "Umbrella");   // Choice0 take, Choice1 leave
 *     int comfort = net.addNode(NodeType.UTILITY, "Comfort");
 *     net.addArc(weather, comfort);
 *     net.addArc(umbrella, comfort);
 *     net.setNodeDefinition(comfort, new double[] {70, 0, 20, 100});
 *     try (ValueOfInfo voi = new ValueOfInfo(net)) {
 *         voi.addNode("Forecast");
 *         voi.setDecision("Umbrella");
 *         voi.update();
 *         System.out.println("the forecast is worth " + voi.getValues()[0]);
 *     }
 * }
 * }</pre>
 */
public class ValueOfInfo extends Wrapper {
    /** The network this object works on; the native side reads it. */
    private final Network net;

    /**
     * Makes a value-of-information request over an influence diagram.
     *
     * @param net the network; it must stay open while this object is in use
     * @throws TARSKException when net is null or closed
     */
    public ValueOfInfo(Network net) {
        this.net = requireArgument(net, "net", "ValueOfInfo(Network)");
        attach(createNative(net), ValueOfInfo::deleteNative, net);
    }

    /**
     * Returns the network this object works on.
     *
     * @return the network
     */
    public Network getNetwork() {
        return net;
    }

    // <generated natives>
    private native long createNative(Network net);
    /**
     * Destroys a native object of this class by its address; {@link #close()} and the cleaner call it, programs never need to.
     *
     * @param peer the address of the native object; 0 is ignored
     */
    protected static native void deleteNative(long peer);
    /**
     * Computes the value of information of the chosen observations for the chosen decision.
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException with code -2 ("TARSK error -2 in function Update") when the network has no utility node ("Value of information can't be computed without utility nodes" in the network's log)
     * @throws TARSKException with code -2 ("TARSK error -2 in function Update") when the request has no decision: none was chosen, or it was deleted ("Value of information needs a decision and a point of view")
     * @throws TARSKException with code -2 ("TARSK error -2 in function Update") when the network is a dynamic one (it has nodes in the temporal plate): the computation would repeat its observations in every slice and could not name the slice copies its values depend on ("Value of information can't be computed on a dynamic network: compute it on the unrolled network"); compute it on the network {@link Network#unroll()} gives
     * @throws TARSKException with code -2 ("TARSK error -2 in function Update") when an observation is the decision or lies below it, so that it cannot be known before the decision (an arc from it to the decision would close a cycle); the message names it ("Node 'X' cannot be observed before decision 'D': it is the decision or lies below it, and an arc from it to the decision would close a cycle")
     * @throws TARSKException with code -4 ("TARSK error -4 in function Update") when a table of the network holds no distribution (NaN, a negative entry, a row that does not sum to 1) or a utility that is not finite; the message names the node and the row
     * @throws TARSKException with code -43 ("TARSK error -43 in function Update") when the network's evidence is impossible; other codes of {@link Network#updateBeliefs()} when the diagram cannot be solved
     */
    public synchronized native void update();
    /**
     * Adds a node to the observations whose value is computed.
     *
     * @param node the node's handle
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is among the observations already ("Cannot add node X to ValueOfInfo object: it is in the request already")
     */
    public synchronized native void addNode(int node);
    /**
     * Adds a node to the observations whose value is computed.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is among the observations already ("Cannot add node X to ValueOfInfo object: it is in the request already")
     */
    public synchronized native void addNode(String node);
    /**
     * Removes a node from the observations whose value is computed; the others keep the order they were added in. Removing takes about the same time whichever node goes, so emptying a request of n nodes takes time in proportion to n in any order.
     *
     * @param node the node's handle
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not among the observations ("Cannot remove node X from ValueOfInfo object: it is not in the request")
     */
    public synchronized native void removeNode(int node);
    /**
     * Removes a node from the observations whose value is computed; the others keep the order they were added in. The same as {@link #removeNode(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not among the observations ("Cannot remove node X from ValueOfInfo object: it is not in the request")
     */
    public synchronized native void removeNode(String node);
    /**
     * Chooses the decision for which the value of information is computed; while no point of view is chosen, it becomes the point of view too.
     *
     * @param node the node's handle
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not one of the network's decisions, or comes before the point of view ("Cannot set decision on ValueOfInfo object to node X: " and why: the network has no decision nodes, the node is of another kind (and which the decisions are), or it comes before the point of view)
     */
    public synchronized native void setDecision(int node);
    /**
     * Chooses the decision for which the value of information is computed; while no point of view is chosen, it becomes the point of view too.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not one of the network's decisions, or comes before the point of view, as {@link #setDecision(int)} details
     */
    public synchronized native void setDecision(String node);
    /**
     * Chooses the point of view: the action (a decision, or a node observed before one; see {@link #getAllActions()}) just before which the value is measured. The values are indexed by what is known then, the actions listed before it (earlier decisions are taken as made, earlier observations as seen), as far as the value depends on them; a point of view above an earlier observation is no exception. The point of view's own distribution is not touched, whatever its definition (a noisy-MAX node gives what its table gives).
     *
     * @param node the node's handle
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when the node is not among the actions, or comes after the decision ("Cannot set point of view on ValueOfInfo object to node X: " and why: the network has no decision nodes, the node is not in the decision order (and which nodes are), or it comes after the decision)
     */
    public synchronized native void setPointOfView(int node);
    /**
     * Chooses the point of view: the action (a decision, or a node observed before one; see {@link #getAllActions()}) just before which the value is measured. The same as {@link #setPointOfView(int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node is not among the actions, or comes after the decision, as {@link #setPointOfView(int)} details
     */
    public synchronized native void setPointOfView(String node);
    /**
     * Lists the observations whose value is computed (a node deleted from the network leaves every list of the request).
     *
     * @return their handles
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int[] getAllNodes();
    /**
     * Lists the observations whose value is computed.
     *
     * @return their identifiers
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when a listed node was deleted from the network since ("Invalid node handle: 7")
     */
    public synchronized native String[] getAllNodeIds();
    /**
     * Gets the chosen decision.
     *
     * @return its handle, or -1 when none is chosen or it was deleted
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int getDecision();
    /**
     * Gets the chosen decision.
     *
     * @return its identifier, or null when none is chosen or the node was deleted since
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native String getDecisionId();
    /**
     * Lists the decisions of the influence diagram.
     *
     * @return their handles
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int[] getAllDecisions();
    /**
     * Lists the decisions of the influence diagram.
     *
     * @return their identifiers
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when a listed node was deleted from the network since ("Invalid node handle: 7")
     */
    public synchronized native String[] getAllDecisionIds();
    /**
     * Lists the nodes that can be a point of view, as they were when the request was made: the network's decision order up to its last decision. Each decision comes after the decisions it descends from, and decisions that no path orders come in the order of their identifiers (numbers in them counted as numbers: D2 before D10); before each decision come the nodes first observed then (its parents not listed yet), each after those of them it descends from, the others by identifier. The order does not depend on how the network was built or read.
     *
     * @return their handles
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int[] getAllActions();
    /**
     * Lists the nodes that can be a point of view, in the order of {@link #getAllActions()}.
     *
     * @return their identifiers
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when a listed node was deleted from the network since ("Invalid node handle: 7")
     */
    public synchronized native String[] getAllActionIds();
    /**
     * Gets the point of view.
     *
     * @return its handle, or -1 when none is chosen
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int getPointOfView();
    /**
     * Gets the point of view.
     *
     * @return its identifier, or null when none is chosen or the node was deleted since
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native String getPointOfViewId();
    /**
     * Lists the nodes that index the table of values, slowest first (those of the last successful {@link #update()}, as {@link #getValues()} says).
     *
     * @return their handles
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int[] getIndexingNodes();
    /**
     * Lists the nodes that index the table of values, slowest first (those of the last successful {@link #update()}, as {@link #getValues()} says).
     *
     * @return their identifiers
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native String[] getIndexingNodeIds();
    /**
     * Gets the values of information computed by the last successful {@link #update()}: they are not computed here, and stay as they were when the request or the network changes or an update fails (an empty array before the first successful update, and once an indexing node is deleted). Update again for values of the request as it is.
     * <p>A difference of the two expected utilities within rounding of 0, of either sign, reads 0, not -1.4e-14: within a few units in the last place of the sums that give them, as many as the diagram has nodes and outcomes. A constant added to a utility table changes no value and is left out of those sums (where the total utility counts the table alike whatever the decisions choose), so a value the tables hold is kept however large the utilities: 0.5 for utilities K and K + 1 with K up to 1e15. A value below 0 beyond rounding is kept as it is: the estimates of a sampling algorithm ({@link Network#setBayesianAlgorithm(int)}) give one, and so can findings on nodes below a decision, on which the expected utilities are conditioned.
     *
     * @return the table of values, the last indexing node fastest, the indexing nodes those of {@link #getIndexingNodes()}; an empty array before the first successful update
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native double[] getValues();
    // </generated natives>
}
