package tarsk;

/**
 * A child program of {@link EngineErrorTest}, run with an 8 MB heap: results the heap cannot hold
 * (a table of 3 * 2^21 numbers, 50 MB as an array, and its text of 21 MB) and a small result after
 * them. Each line is what {@link WriteUnderLimit#report} prints.
 */
public final class ResultsInSmallHeap {
    private ResultsInSmallHeap() {
    }

    public static void main(String[] args) {
        try (Network net = new Network()) {
            int big = net.addNode(NodeType.CPT, "big");
            net.addOutcome(big, "third");
            for (int p = 0; p < 21; p++) {
                net.addArc(net.addNode(NodeType.CPT, "p" + p), big);
            }
            WriteUnderLimit.report("getNodeDefinition", () -> net.getNodeDefinition(big));
            WriteUnderLimit.report("getNodeDefinitionById", () -> net.getNodeDefinition("big"));
            WriteUnderLimit.report("writeString", () -> net.writeString());
            WriteUnderLimit.report("writeMinString", () -> net.writeMinString());
            WriteUnderLimit.report("getOutcomeCount", () -> {
                if (net.getOutcomeCount(big) != 3) {
                    throw new IllegalStateException("outcomes");
                }
            });
        }
    }
}
