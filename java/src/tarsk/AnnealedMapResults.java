package tarsk;

/**
 * The result of an annealed MAP search ({@link Network#annealedMap(String[], AnnealedMapTuning)}):
 * the two scores of the search and one outcome index per MAP node.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     net.setEvidence("Dyspnoea", "present");
 *     AnnealedMapResults map = net.annealedMap(new String[] {"LungCancer", "Bronchitis"}, null);
 *     System.out.println(net.getOutcomeId("LungCancer", map.outcomes[0]) + ", "
 *         + net.getOutcomeId("Bronchitis", map.outcomes[1]) + ": " + map.firstScore);
 * }
 * }</pre>
 */
public class AnnealedMapResults {
    /** The probability of the configuration found given the evidence, P(MAP nodes | evidence). */
    public final double firstScore;
    /** The probability of the evidence, P(evidence). */
    public final double secondScore;
    /** One outcome index per MAP node, in the order the nodes were given. */
    public final int[] outcomes;

    /**
     * Makes a result; the engine calls it.
     *
     * @param firstScore P(MAP nodes | evidence)
     * @param secondScore P(evidence)
     * @param outcomes one outcome index per MAP node
     */
    public AnnealedMapResults(double firstScore, double secondScore, int[] outcomes) {
        this.firstScore = firstScore;
        this.secondScore = secondScore;
        this.outcomes = outcomes;
    }
}
