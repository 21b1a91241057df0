package tarsk;

import java.util.Objects;

/**
 * A diagnosis session over a network: pursued faults, observations and the ranking of the
 * tests not yet performed. The network must stay open while this object is in use.
 */
public class DiagNetwork extends Wrapper {
    /** The network this object works on; the native side reads it. */
    private final Network net;

    /**
     * Starts a diagnosis session over a network; automatic updating of the network is off while the session lives.
     *
     * @param net the network; it must stay open while this object is in use
     */
    public DiagNetwork(Network net) {
        this.net = Objects.requireNonNull(net, "net");
        attach(createNative(net), DiagNetwork::deleteNative, net);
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
     * Gets the measure that ranks tests when one fault is pursued.
     *
     * @return 0x200, 0x400 or 0x800
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getSingleFaultAlgorithm();
    /**
     * Sets the measure that ranks tests when one fault is pursued: 0x200, 0x400 or 0x800 (the default).
     *
     * @param code the measure's code
     * @throws TARSKException when this object was closed or the engine refuses ("TARSK error &lt;code&gt; in function SetSingleFaultAlgorithm", followed by its messages where it logged any)
     */
    public synchronized native void setSingleFaultAlgorithm(int code);
    /**
     * Gets the measure that ranks tests when faults of several nodes are pursued.
     *
     * @return the measure's code
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getMultiFaultAlgorithm();
    /**
     * Sets the measure that ranks tests when faults of several nodes are pursued (0x101 by default).
     *
     * @param code the measure's code
     * @throws TARSKException when this object was closed or the engine refuses ("TARSK error &lt;code&gt; in function SetMultiFaultAlgorithm", followed by its messages where it logged any)
     */
    public synchronized native void setMultiFaultAlgorithm(int code);
    /**
     * Tells whether ranking skips the tests that cannot influence the pursued faults.
     *
     * @return true when it does
     * @throws TARSKException when this object was closed
     */
    public synchronized native boolean getDSep();
    /**
     * Switches skipping the tests that cannot influence the pursued faults.
     *
     * @param on true to switch it on, false to switch it off
     * @throws TARSKException when this object was closed
     */
    public synchronized native void setDSep(boolean on);
    /**
     * Pursues one fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @throws TARSKException when this object was closed or the engine refuses ("TARSK error &lt;code&gt; in function SetPursuedFault", followed by its messages where it logged any)
     */
    public synchronized native void setPursuedFault(int fault);
    /**
     * Pursues several faults at once.
     *
     * @param faults the faults' indices in the session's list of faults
     * @throws TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function SetPursuedFaults", followed by its messages where it logged any)
     */
    public synchronized native void setPursuedFaults(int[] faults);
    /**
     * Gets the pursued fault.
     *
     * @return its index in the list of faults, or -1 when several or none are pursued
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getPursuedFault();
    /**
     * Gets the pursued faults.
     *
     * @return their indices in the list of faults
     * @throws TARSKException when this object was closed
     */
    public synchronized native int[] getPursuedFaults();
    /**
     * Finds the fault with the largest posterior probability.
     *
     * @return its index in the list of faults, or -1 when there is none
     * @throws TARSKException when this object was closed
     */
    public synchronized native int findMostLikelyFault();
    /**
     * Counts the faults: the fault outcomes of the target nodes.
     *
     * @return the number of faults
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getFaultCount();
    /**
     * Gets a fault with its posterior probability.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return the fault
     * @throws TARSKException when this object was closed
     */
    public synchronized native FaultInfo getFault(int fault);
    /**
     * Gets the node of a fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return its handle
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getFaultNode(int fault);
    /**
     * Gets the node of a fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return its identifier
     * @throws TARSKException when this object was closed
     */
    public synchronized native String getFaultNodeId(int fault);
    /**
     * Gets the outcome of a fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return its index
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getFaultOutcome(int fault);
    /**
     * Gets the outcome of a fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return its identifier
     * @throws TARSKException when this object was closed
     */
    public synchronized native String getFaultOutcomeId(int fault);
    /**
     * Finds a fault by its node and outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return its index in the list of faults
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range or the engine refuses ("TARSK error &lt;code&gt; in function FindFault", followed by its messages where it logged any)
     */
    public synchronized native int getFaultIndex(int node, int outcome);
    /**
     * Finds a fault by its node and outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @return its index in the list of faults
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function FindFault", followed by its messages where it logged any)
     */
    public synchronized native int getFaultIndex(int node, String outcome);
    /**
     * Finds a fault by its node and outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @return its index in the list of faults
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function FindFault", followed by its messages where it logged any)
     */
    public synchronized native int getFaultIndex(String node, int outcome);
    /**
     * Finds a fault by its node and outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @return its index in the list of faults
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function FindFault", followed by its messages where it logged any)
     */
    public synchronized native int getFaultIndex(String node, String outcome);
    /**
     * Starts the session again: the observations made are released and the default fault is pursued.
     * @throws TARSKException when this object was closed
     */
    public synchronized native void restart();
    /**
     * Ranks the tests not yet performed by their value for the pursued faults, and updates the faults' probabilities; refused when the fault probabilities cannot be computed or a table the ranking reads holds no distribution.
     *
     * @return the ranked tests and the faults
     * @throws TARSKException when this object was closed or the engine refuses ("TARSK error &lt;code&gt; in function UpdateTestStrengths", followed by its messages where it logged any)
     */
    public synchronized native DiagResults update();
    /**
     * Counts the tests not yet performed.
     *
     * @return the number of tests
     * @throws TARSKException when this object was closed
     */
    public synchronized native int getUnperformedTestCount();
    /**
     * Lists the observations not yet made.
     *
     * @return their handles
     * @throws TARSKException when this object was closed
     */
    public synchronized native int[] getUnperformedObservations();
    /**
     * Lists the observations not yet made.
     *
     * @return their identifiers
     * @throws TARSKException when this object was closed
     */
    public synchronized native String[] getUnperformedObservationIds();
    /**
     * Tells whether every mandatory observation has been made.
     *
     * @return true when it has
     * @throws TARSKException when this object was closed
     */
    public synchronized native boolean mandatoriesInstantiated();
    /**
     * Records the outcome of an observation.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range or the engine refuses ("TARSK error &lt;code&gt; in function InstantiateObservation", followed by its messages where it logged any)
     */
    public synchronized native void instantiateObservation(int node, int outcome);
    /**
     * Records the outcome of an observation.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function InstantiateObservation", followed by its messages where it logged any)
     */
    public synchronized native void instantiateObservation(int node, String outcome);
    /**
     * Records the outcome of an observation.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function InstantiateObservation", followed by its messages where it logged any)
     */
    public synchronized native void instantiateObservation(String node, int outcome);
    /**
     * Records the outcome of an observation.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function InstantiateObservation", followed by its messages where it logged any)
     */
    public synchronized native void instantiateObservation(String node, String outcome);
    /**
     * Takes back an observation; it becomes a test not yet performed.
     *
     * @param node the node's handle
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown or the engine refuses ("TARSK error &lt;code&gt; in function ReleaseObservation", followed by its messages where it logged any)
     */
    public synchronized native void releaseObservation(int node);
    /**
     * Takes back an observation; it becomes a test not yet performed.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object was closed, a node handle or identifier is unknown, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function ReleaseObservation", followed by its messages where it logged any)
     */
    public synchronized native void releaseObservation(String node);
    // </generated natives>
}
