package tarsk;

/**
 * The ranking of one test not yet performed ({@link DiagResults#observations}): its node, three
 * measures of the ranking (the third orders the tests) and up to three arrays of per-outcome
 * details, each possibly null.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     net.setNodeDiagType("Bronchitis", 0);
 *     net.setFaultOutcome("Bronchitis", "present", true);
 *     net.setNodeDiagType("Dyspnoea", 1);
 *     net.setRanked("Dyspnoea", true);
 *     try (DiagNetwork session = new DiagNetwork(net)) {
 *         ObservationInfo best = session.update().observations[0];
 *         System.out.println(net.getNodeId(best.node) + ": strength " + best.measure1 + ", cost " + best.measure2);
 *     }
 * }
 * }</pre>
 */
public class ObservationInfo {
    /** The handle of the test node. */
    public final int node;
    /**
     * The strength of the test: how much performing it is expected to tell about the pursued faults,
     * by the session's measure and before the cost is weighed in, under every measure. Under the
     * measures 0x800 and 0x101 it is signed: negative when the outcome that changes the pursued
     * faults' probabilities most lowers them. A skipped test has 0 (see
     * {@link DiagNetwork#setDSep(boolean)}); one whose cost is not available has the not-available
     * marker 2<sup>-1020</sup> in all three measures.
     */
    public final double measure1;
    /**
     * The cost of performing the test, the same under every measure: the entry of its cost table
     * ({@link Network#setNodeCost(int, double[])}) at the outcomes its cost parents are observed at
     * (or that other evidence implies) and, over the cost parents without evidence, the expected cost
     * under their joint posterior given the evidence, entries not available left out and an entry
     * below 0 counted as 0, entry by entry. A test none of whose entries with a chance under the
     * evidence is available is not rated (the not-available marker in all three measures). Every
     * measure adds the cost of each test group of the test while none of the group's tests is
     * performed: an outcome set as a test's evidence starts its groups, an outcome the other
     * evidence only implies does not ({@link DiagNetwork#update()} says how).
     */
    public final double measure2;
    /**
     * The value of the test, which orders the tests, largest first: the size of the strength less
     * the weighted cost (the absolute value of {@link #measure1} less the network's weight of costs,
     * the property DIAG_alphaValue, default 1, times a positive {@link #measure2}). A signed strength
     * counts by its size, so a test whose best outcome lowers a fault ranks as one that raises it as
     * much, and a cost never raises a test: the value is negative when the weighted cost exceeds the
     * strength. Values that differ by rounding only are ties, kept in the order of the tests not yet
     * performed. A cost entry below 0 counts as none ({@link #measure2}), so a cost is never below 0.
     */
    public final double measure3;
    /** The probability of each outcome of the test, or null. */
    public final double[] details1;
    /** For each outcome of the test, the posterior probabilities of the pursued faults, or null. */
    public final double[] details2;
    /** The measure of each outcome of the test, or null. */
    public final double[] details3;

    /**
     * Makes a ranking record; the engine calls it.
     *
     * @param node the handle of the test node
     * @param measure1 the strength
     * @param measure2 the cost
     * @param measure3 the value
     * @param details1 the outcome probabilities, or null
     * @param details2 the fault posteriors per outcome, or null
     * @param details3 the measures per outcome, or null
     */
    public ObservationInfo(int node, double measure1, double measure2, double measure3,
                           double[] details1, double[] details2, double[] details3) {
        this.node = node;
        this.measure1 = measure1;
        this.measure2 = measure2;
        this.measure3 = measure3;
        this.details1 = details1;
        this.details2 = details2;
        this.details3 = details3;
    }
}
