package tarsk;

import java.util.ArrayList;
import java.util.List;

/**
 * A child program of {@link AwtResultsTest}, run with a small heap and the serial collector: the
 * natives whose results are java.awt objects, each first met under a full heap (nothing of
 * java.awt is used by this program before), in rounds that leave the heap ever more room, from
 * none to a few kB, so that some round meets a class while it can be loaded but not initialised.
 * Each call either answers or throws a TARSKException -42 naming its method, never an Error of the
 * virtual machine; with room again every call answers what was set, and a java.awt.Color of the
 * program's own can be made and stored. One line per check: its name, "ok" or "FAIL", and what was
 * seen; "done" at the end.
 */
public final class AwtResultsUnderFullHeap {
    private static int failures;

    private AwtResultsUnderFullHeap() {
    }

    private static void check(String name, boolean ok, Object seen) {
        failures += ok ? 0 : 1;
        System.out.println(name + "\t" + (ok ? "ok" : "FAIL") + "\t" + String.valueOf(seen).replace("\n", "\\n"));
    }

    public static void main(String[] args) {
        FullHeap.prepare();
        try (Network net = new Network()) {
            int a = net.addNode(NodeType.CPT, "A");
            net.setNodePosition(a, 10, 20, 30, 40);
            net.setNodeChartSize(a, 50, 60);
            int sub = net.addSubmodel(net.getMainSubmodel(), "Sub");
            net.setSubmodelPosition(sub, 1, 2, 3, 4);
            String[] names = {"getNodeChartSize", "getNodePosition", "getNodeBgColor", "getNodeTextColor",
                "getNodeBorderColor", "getSubmodelPosition", "getNodeChartSize"};
            Runnable[] calls = {() -> net.getNodeChartSize(a), () -> net.getNodePosition(a),
                () -> net.getNodeBgColor(a), () -> net.getNodeTextColor(a), () -> net.getNodeBorderColor(a),
                () -> net.getSubmodelPosition(sub), () -> net.getNodeChartSize("A")};
            // What each call threw, round after round: the heap with 0, 1, 2, ... of the fill's
            // smallest blocks given back.
            List<String> wrong = new ArrayList<>();
            int refused = 0;
            int answered = 0;
            for (int spared = 0; spared <= 20; spared++) {
                // A call with room after each round fills the library's store of spare exceptions
                // again (fewer than a round's calls), so that every refusal names its method.
                System.gc();
                net.getNodeCount();
                for (int i = 0; i < calls.length; i++) {
                    Throwable t = FullHeap.thrownBy(calls[i], spared);
                    if (t == null) {
                        answered++;
                    } else if (t instanceof TARSKException && ((TARSKException) t).getErrorCode() == -42
                               && t.getMessage().startsWith("TARSK error -42 in function " + names[i] + ".")) {
                        refused++;
                    } else {
                        wrong.add(spared + " " + names[i] + ": " + t);
                    }
                }
            }
            check("refusedOrAnswered", wrong.isEmpty(), refused + " refused, " + answered + " answered, " + wrong);
            System.gc();
            AwtChecks.withRoom(net, a, sub);
        }
        System.out.println(failures == 0 ? "done" : "failures " + failures);
    }

    /** What runs with room again; a class of its own, so that nothing of java.awt is met before. */
    private static final class AwtChecks {
        static void withRoom(Network net, int a, int sub) {
            java.awt.Dimension size = null;
            java.awt.Rectangle position = null;
            java.awt.Rectangle subPosition = null;
            java.awt.Color bg = null;
            java.awt.Color own = null;
            Throwable failed = null;
            try {
                size = net.getNodeChartSize(a);
                position = net.getNodePosition(a);
                subPosition = net.getSubmodelPosition(sub);
                own = new java.awt.Color(1, 2, 3);
                net.setNodeBgColor(a, own);
                bg = net.getNodeBgColor(a);
                net.getNodeTextColor(a);
                net.getNodeBorderColor(a);
            } catch (Throwable t) {
                failed = t;
            }
            check("withRoom", failed == null, failed);
            check("chartSize", new java.awt.Dimension(50, 60).equals(size), size);
            check("position", new java.awt.Rectangle(10, 20, 30, 40).equals(position), position);
            check("submodelPosition", new java.awt.Rectangle(1, 2, 3, 4).equals(subPosition), subPosition);
            check("ownColor", own != null && own.equals(bg), bg);
        }
    }
}
