package tarsk;

/**
 * The most probable explanation: one outcome index for each node without evidence (the two
 * arrays run in parallel), its probability and the probability of the evidence.
 */
public class MpeResults {
    public final double probability;
    public final double evidenceProbability;
    public final int[] nodes;
    public final int[] outcomes;

    public MpeResults(double probability, double evidenceProbability, int[] nodes, int[] outcomes) {
        this.probability = probability;
        this.evidenceProbability = evidenceProbability;
        this.nodes = nodes;
        this.outcomes = outcomes;
    }
}
