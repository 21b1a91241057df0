package tarsk;

/**
 * The most probable explanation ({@link Network#mostProbableExplanation()}): one outcome index for
 * each node without evidence (the two arrays run in parallel), its probability and the probability
 * of the evidence.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     net.setEvidence("XRay", "abnormal");
 *     MpeResults mpe = net.mostProbableExplanation();
 *     for (int i = 0; i < mpe.nodes.length; i++) {
 *         System.out.println(net.getNodeId(mpe.nodes[i]) + " = " + net.getOutcomeId(mpe.nodes[i], mpe.outcomes[i]));
 *     }
 * }
 * }</pre>
 */
public class MpeResults {
    /** The probability of the configuration given the evidence. */
    public final double probability;
    /** The probability of the evidence. */
    public final double evidenceProbability;
    /** The nodes without evidence, by handle. */
    public final int[] nodes;
    /** The outcome index of each node in {@link #nodes}. */
    public final int[] outcomes;

    /**
     * Makes a result; the engine calls it.
     *
     * @param probability the probability of the configuration given the evidence
     * @param evidenceProbability the probability of the evidence
     * @param nodes the nodes, by handle
     * @param outcomes one outcome index per node
     */
    public MpeResults(double probability, double evidenceProbability, int[] nodes, int[] outcomes) {
        this.probability = probability;
        this.evidenceProbability = evidenceProbability;
        this.nodes = nodes;
        this.outcomes = outcomes;
    }
}
