package tarsk;

import java.util.Arrays;

/**
 * A child program of {@link EngineErrorTest}, run with a small heap: fills the Java heap until not
 * even a few bytes fit, makes one call, empties the heap again and prints what the call threw, for
 * calls that make results (each called first while the heap is full) and for refusals. One line per
 * call: its name, the error code, "spare" for an exception without a stack trace (one of those the
 * library keeps for a full heap) or "made", and the message with its line feeds as "\n"; then
 * "after" and whether the network still answers.
 */
public final class FullHeapCalls {
    private FullHeapCalls() {
    }

    private static void report(String name, Throwable thrown) {
        if (thrown instanceof TARSKException) {
            TARSKException e = (TARSKException) thrown;
            System.out.println(name + "\t" + e.getErrorCode() + "\t" + (e.getStackTrace().length == 0 ? "spare" : "made")
                + "\t" + e.getMessage().replace("\n", "\\n"));
        } else {
            System.out.println(name + "\t" + thrown);
        }
    }

    public static void main(String[] args) {
        FullHeap.prepare();
        try (Network net = new Network()) {
            int a = net.addNode(NodeType.CPT, "A");
            String[] ids = new String[1000];
            int[] map = new int[ids.length];
            double[] table = new double[ids.length];
            for (int i = 0; i < ids.length; i++) {
                ids[i] = "s" + i;
                map[i] = i < 2 ? i : -1;
                table[i] = 1.0 / ids.length;
            }
            net.setOutcomes(a, ids, map);
            net.setNodeDefinition(a, table);
            for (int i = 0; i < 50; i++) {
                net.addNode(NodeType.CPT, "N" + i);
            }
            net.updateBeliefs();
            String[] names = {"getOutcomeIds", "getOutcomeIdsById", "getNodeDefinition", "getNodeValue",
                "getAllNodeIds", "writeMinString", "writeString"};
            Runnable[] calls = {() -> net.getOutcomeIds(a), () -> net.getOutcomeIds("A"), () -> net.getNodeDefinition(a),
                () -> net.getNodeValue(a), () -> net.getAllNodeIds(), () -> net.writeMinString(),
                () -> net.writeString()};
            for (int i = 0; i < calls.length; i++) {
                report(names[i], FullHeap.thrownBy(calls[i]));
            }
            // Results that are objects: a diagnosis session's fault and ranking, a chart size.
            try (Network diag = new Network()) {
                int f = diag.addNode(NodeType.CPT, "F");
                int t = diag.addNode(NodeType.CPT, "T");
                diag.addArc(f, t);
                diag.setNodeDiagType(f, 0);
                diag.setFaultOutcome("F", "State1", true);
                diag.setNodeDiagType(t, 1);
                diag.setRanked(t, true);
                try (DiagNetwork session = new DiagNetwork(diag)) {
                    String[] objects = {"getFault", "update", "getNodeChartSize", "getNodeChartSizeById"};
                    Runnable[] made = {() -> session.getFault(0), () -> session.update(), () -> net.getNodeChartSize(a),
                        () -> net.getNodeChartSize("A")};
                    for (int i = 0; i < made.length; i++) {
                        report(objects[i], FullHeap.thrownBy(made[i]));
                    }
                }
            }
            // Refusals, with the heap free and full: an engine refusal and a refused argument.
            String[] refusals = {"deleteOutcome", "setNodeName"};
            Runnable[] refused = {() -> net.deleteOutcome(1, 0), () -> net.setNodeName(1, null)};
            for (int i = 0; i < refused.length; i++) {
                Throwable free = null;
                try {
                    refused[i].run();
                } catch (Throwable t) {
                    free = t;
                }
                report(refusals[i] + "Free", free);
                report(refusals[i], FullHeap.thrownBy(refused[i]));
            }
            System.out.println("after\t" + Arrays.equals(ids, net.getOutcomeIds(a)));
        }
    }
}
