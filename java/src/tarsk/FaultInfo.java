package tarsk;

/**
 * One fault of a diagnosis session: a node outcome, its probability and whether it is pursued
 * ({@link DiagNetwork#getFault(int)}, {@link DiagResults#faults}).
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     net.setNodeDiagType("Tuberculosis", 0);
 *     net.setFaultOutcome("Tuberculosis", "present", true);
 *     try (DiagNetwork session = new DiagNetwork(net)) {
 *         FaultInfo fault = session.getFault(0);
 *         System.out.println(net.getNodeId(fault.node) + " " + fault.probability + (fault.isPursued ? " pursued" : ""));
 *     }
 * }
 * }</pre>
 */
public class FaultInfo {
    /** The index of the fault in the list of faults of the session. */
    public final int index;
    /** The handle of the fault node. */
    public final int node;
    /** The index of the fault outcome. */
    public final int outcome;
    /** The posterior probability of the fault. */
    public final double probability;
    /** True when the session pursues this fault. */
    public final boolean isPursued;

    /**
     * Makes a fault record; the engine calls it.
     *
     * @param index the index of the fault
     * @param node the handle of the fault node
     * @param outcome the index of the fault outcome
     * @param probability the posterior probability
     * @param isPursued whether the fault is pursued
     */
    public FaultInfo(int index, int node, int outcome, double probability, boolean isPursued) {
        this.index = index;
        this.node = node;
        this.outcome = outcome;
        this.probability = probability;
        this.isPursued = isPursued;
    }
}
