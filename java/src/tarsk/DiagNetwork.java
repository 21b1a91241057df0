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
        attach(createNative(net));
    }

    public Network getNetwork() {
        return net;
    }

    // <generated natives>
    private native long createNative(Network net);
    protected native void deleteNative(long peer);
    public native int getSingleFaultAlgorithm();
    public native void setSingleFaultAlgorithm(int code);
    public native int getMultiFaultAlgorithm();
    public native void setMultiFaultAlgorithm(int code);
    public native boolean getDSep();
    public native void setDSep(boolean on);
    public native void setPursuedFault(int fault);
    public native void setPursuedFaults(int[] faults);
    public native int getPursuedFault();
    public native int[] getPursuedFaults();
    public native int findMostLikelyFault();
    public native int getFaultCount();
    public native FaultInfo getFault(int fault);
    public native int getFaultNode(int fault);
    public native String getFaultNodeId(int fault);
    public native int getFaultOutcome(int fault);
    public native String getFaultOutcomeId(int fault);
    public native int getFaultIndex(int node, int outcome);
    public native int getFaultIndex(int node, String outcome);
    public native int getFaultIndex(String node, int outcome);
    public native int getFaultIndex(String node, String outcome);
    public native void restart();
    public native DiagResults update();
    public native int getUnperformedTestCount();
    public native int[] getUnperformedObservations();
    public native String[] getUnperformedObservationIds();
    public native boolean mandatoriesInstantiated();
    public native void instantiateObservation(int node, int outcome);
    public native void instantiateObservation(int node, String outcome);
    public native void instantiateObservation(String node, int outcome);
    public native void instantiateObservation(String node, String outcome);
    public native void releaseObservation(int node);
    public native void releaseObservation(String node);
    // </generated natives>
}
