package tarsk;

/**
 * The ranked tests and the faults of a diagnosis session, as {@link DiagNetwork#update()} gives
 * them; the class comment of {@link DiagNetwork} shows a session.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     net.setNodeDiagType("LungCancer", 0);
 *     net.setFaultOutcome("LungCancer", "present", true);
 *     net.setNodeDiagType("XRay", 1);
 *     net.setRanked("XRay", true);
 *     try (DiagNetwork session = new DiagNetwork(net)) {
 *         DiagResults results = session.update();
 *         for (ObservationInfo test : results.observations) {
 *             System.out.println(net.getNodeId(test.node) + " " + test.measure3);
 *         }
 *     }
 * }
 * }</pre>
 */
public class DiagResults {
    /**
     * The tests not yet performed, best first: by their value ({@link ObservationInfo#measure3}),
     * largest first, so that a test of negative value (its cost outweighs its strength) comes after
     * every test of value 0; values that differ by rounding only keep the order of
     * {@link DiagNetwork#getUnperformedObservations()}, and tests whose cost is not available come last.
     */
    public final ObservationInfo[] observations;
    /** The faults, the most probable first. */
    public final FaultInfo[] faults;

    /**
     * Makes a result; the engine calls it.
     *
     * @param observations the ranked tests
     * @param faults the faults
     */
    public DiagResults(ObservationInfo[] observations, FaultInfo[] faults) {
        this.observations = observations;
        this.faults = faults;
    }
}
