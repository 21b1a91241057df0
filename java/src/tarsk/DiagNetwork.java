package tarsk;

import java.util.Objects;

/**
 * A diagnosis session over a network: pursued faults, observations and the ranking of the
 * tests not yet performed. The network must stay open while this object is in use.
 */
public class DiagNetwork extends Wrapper {
    /** The network this object works on; the native side reads it. */
    private final Network net;

    public DiagNetwork(Network net) {
        this.net = Objects.requireNonNull(net, "net");
        attach(createNative(net), DiagNetwork::deleteNative, net);
    }

    public Network getNetwork() {
        return net;
    }

    // <generated natives>
    private synchronized native long createNative(Network net);
    protected static native void deleteNative(long peer);
    public synchronized native int getSingleFaultAlgorithm();
    public synchronized native void setSingleFaultAlgorithm(int code);
    public synchronized native int getMultiFaultAlgorithm();
    public synchronized native void setMultiFaultAlgorithm(int code);
    public synchronized native boolean getDSep();
    public synchronized native void setDSep(boolean on);
    public synchronized native void setPursuedFault(int fault);
    public synchronized native void setPursuedFaults(int[] faults);
    public synchronized native int getPursuedFault();
    public synchronized native int[] getPursuedFaults();
    public synchronized native int findMostLikelyFault();
    public synchronized native int getFaultCount();
    public synchronized native FaultInfo getFault(int fault);
    public synchronized native int getFaultNode(int fault);
    public synchronized native String getFaultNodeId(int fault);
    public synchronized native int getFaultOutcome(int fault);
    public synchronized native String getFaultOutcomeId(int fault);
    public synchronized native int getFaultIndex(int node, int outcome);
    public synchronized native int getFaultIndex(int node, String outcome);
    public synchronized native int getFaultIndex(String node, int outcome);
    public synchronized native int getFaultIndex(String node, String outcome);
    public synchronized native void restart();
    public synchronized native DiagResults update();
    public synchronized native int getUnperformedTestCount();
    public synchronized native int[] getUnperformedObservations();
    public synchronized native String[] getUnperformedObservationIds();
    public synchronized native boolean mandatoriesInstantiated();
    public synchronized native void instantiateObservation(int node, int outcome);
    public synchronized native void instantiateObservation(int node, String outcome);
    public synchronized native void instantiateObservation(String node, int outcome);
    public synchronized native void instantiateObservation(String node, String outcome);
    public synchronized native void releaseObservation(int node);
    public synchronized native void releaseObservation(String node);
    // </generated natives>
}
