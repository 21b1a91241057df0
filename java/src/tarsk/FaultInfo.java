package tarsk;

/** One fault of a diagnosis session: a node outcome, its probability and whether it is pursued. */
public class FaultInfo {
    public final int index;
    public final int node;
    public final int outcome;
    public final double probability;
    public final boolean isPursued;

    public FaultInfo(int index, int node, int outcome, double probability, boolean isPursued) {
        this.index = index;
        this.node = node;
        this.outcome = outcome;
        this.probability = probability;
        this.isPursued = isPursued;
    }
}
