package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.ids;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Objects;
import org.junit.After;
import org.junit.Test;

/**
 * Every node argument of the network natives, by handle and by identifier: the argument checks give
 * their exact messages, and both forms give equal results and make equal changes.
 */
public class NetworkOverloadsTest {
    private final List<Network> nets = new ArrayList<>();

    @After
    public void close() {
        for (Network n : nets) {
            n.close();
        }
    }

    interface ByHandle {
        Object call(Network net, int node) throws Throwable;
    }

    interface ById {
        Object call(Network net, String node) throws Throwable;
    }

    private static final class Pair {
        final String name;
        final ByHandle byHandle;
        final ById byId;

        Pair(String name, ByHandle byHandle, ById byId) {
            this.name = name;
            this.byHandle = byHandle;
            this.byId = byId;
        }
    }

    private static Pair p(String name, ByHandle h, ById i) {
        return new Pair(name, h, i);
    }

    /** Getters: they change nothing. */
    private static final Pair[] GETTERS = {
        p("getNodeType", Network::getNodeType, Network::getNodeType),
        p("getNodeName", Network::getNodeName, Network::getNodeName),
        p("getNodeDescription", Network::getNodeDescription, Network::getNodeDescription),
        p("getParents", Network::getParents, Network::getParents),
        p("getParentIds", Network::getParentIds, Network::getParentIds),
        p("getChildren", Network::getChildren, Network::getChildren),
        p("getChildIds", Network::getChildIds, Network::getChildIds),
        p("getOutcomeCount", Network::getOutcomeCount, Network::getOutcomeCount),
        p("getOutcomeId", (n, h) -> n.getOutcomeId(h, 1), (n, i) -> n.getOutcomeId(i, 1)),
        p("getOutcomeIds", Network::getOutcomeIds, Network::getOutcomeIds),
        p("hasOutcomeIds", Network::hasOutcomeIds, Network::hasOutcomeIds),
        p("hasPointValues", Network::hasPointValues, Network::hasPointValues),
        p("getPointValues", Network::getPointValues, Network::getPointValues),
        p("hasIntervals", Network::hasIntervals, Network::hasIntervals),
        p("getIntervals", Network::getIntervals, Network::getIntervals),
        p("getNodeDefinition", Network::getNodeDefinition, Network::getNodeDefinition),
        p("getNodeValue", Network::getNodeValue, Network::getNodeValue),
        p("getNodeMean", Network::getNodeMean, Network::getNodeMean),
        p("getNodeStdDev", Network::getNodeStdDev, Network::getNodeStdDev),
        p("getNodeTemporalMean", Network::getNodeTemporalMean, Network::getNodeTemporalMean),
        p("getNodeTemporalStdDev", Network::getNodeTemporalStdDev, Network::getNodeTemporalStdDev),
        p("isValueValid", Network::isValueValid, Network::isValueValid),
        p("isValueDiscretized", Network::isValueDiscretized, Network::isValueDiscretized),
        p("getNodeSampleStats", Network::getNodeSampleStats, Network::getNodeSampleStats),
        p("getNodeSampleHistogram", (n, h) -> n.getNodeSampleHistogram(h, 0, 1, 3),
          (n, i) -> n.getNodeSampleHistogram(i, 0, 1, 3)),
        p("getValueIndexingParents", Network::getValueIndexingParents, Network::getValueIndexingParents),
        p("getValueIndexingParentIds", Network::getValueIndexingParentIds, Network::getValueIndexingParentIds),
        p("isTarget", Network::isTarget, Network::isTarget),
        p("getEvidence", Network::getEvidence, Network::getEvidence),
        p("getEvidenceId", Network::getEvidenceId, Network::getEvidenceId),
        p("isEvidence", Network::isEvidence, Network::isEvidence),
        p("isRealEvidence", Network::isRealEvidence, Network::isRealEvidence),
        p("isPropagatedEvidence", Network::isPropagatedEvidence, Network::isPropagatedEvidence),
        p("isVirtualEvidence", Network::isVirtualEvidence, Network::isVirtualEvidence),
        p("getVirtualEvidence", Network::getVirtualEvidence, Network::getVirtualEvidence),
        p("isControlled", Network::isControlled, Network::isControlled),
        p("getControlledValue", Network::getControlledValue, Network::getControlledValue),
        p("getControlledValueId", Network::getControlledValueId, Network::getControlledValueId),
    };

    private static Object done() {
        return null;
    }

    /** Methods that change the network. */
    private static final Pair[] SETTERS = {
        p("setNodeType", (n, h) -> { n.setNodeType(h, Nets.TRUTH_TABLE); return done(); },
          (n, i) -> { n.setNodeType(i, Nets.TRUTH_TABLE); return done(); }),
        p("deleteNode", (n, h) -> { n.deleteNode(h); return done(); }, (n, i) -> { n.deleteNode(i); return done(); }),
        p("setNodeName", (n, h) -> { n.setNodeName(h, "Nm"); return done(); },
          (n, i) -> { n.setNodeName(i, "Nm"); return done(); }),
        p("setNodeDescription", (n, h) -> { n.setNodeDescription(h, "txt"); return done(); },
          (n, i) -> { n.setNodeDescription(i, "txt"); return done(); }),
        p("addOutcome", (n, h) -> { n.addOutcome(h, "extra"); return done(); },
          (n, i) -> { n.addOutcome(i, "extra"); return done(); }),
        p("insertOutcome", (n, h) -> { n.insertOutcome(h, 1, "mid"); return done(); },
          (n, i) -> { n.insertOutcome(i, 1, "mid"); return done(); }),
        p("deleteOutcome(index)", (n, h) -> { n.deleteOutcome(h, 0); return done(); },
          (n, i) -> { n.deleteOutcome(i, 0); return done(); }),
        p("deleteOutcome(identifier)", (n, h) -> { n.deleteOutcome(h, "s2"); return done(); },
          (n, i) -> { n.deleteOutcome(i, "s2"); return done(); }),
        p("setOutcomes", (n, h) -> { n.setOutcomes(h, ids("t", "s0", "u"), new int[] {-1, 0, 2}); return done(); },
          (n, i) -> { n.setOutcomes(i, ids("t", "s0", "u"), new int[] {-1, 0, 2}); return done(); }),
        p("setOutcomeId", (n, h) -> { n.setOutcomeId(h, 2, "last"); return done(); },
          (n, i) -> { n.setOutcomeId(i, 2, "last"); return done(); }),
        p("setPointValues", (n, h) -> { n.setPointValues(h, d(1, 2, 3)); return done(); },
          (n, i) -> { n.setPointValues(i, d(1, 2, 3)); return done(); }),
        p("removePointValues", (n, h) -> { n.removePointValues(h); return done(); },
          (n, i) -> { n.removePointValues(i); return done(); }),
        p("setIntervals", (n, h) -> { n.setIntervals(h, d(0, 1, 2, 3, 4), true); return done(); },
          (n, i) -> { n.setIntervals(i, d(0, 1, 2, 3, 4), true); return done(); }),
        p("removeIntervals", (n, h) -> { n.removeIntervals(h); return done(); },
          (n, i) -> { n.removeIntervals(i); return done(); }),
        p("setNodeDefinition", (n, h) -> { n.setNodeDefinition(h, d(.1, .2, .7, .3, .3, .4)); return done(); },
          (n, i) -> { n.setNodeDefinition(i, d(.1, .2, .7, .3, .3, .4)); return done(); }),
        p("setTarget", (n, h) -> { n.setTarget(h, true); return done(); },
          (n, i) -> { n.setTarget(i, true); return done(); }),
        p("setEvidence(index)", (n, h) -> { n.setEvidence(h, 1); return done(); },
          (n, i) -> { n.setEvidence(i, 1); return done(); }),
        p("setEvidence(identifier)", (n, h) -> { n.setEvidence(h, "s2"); return done(); },
          (n, i) -> { n.setEvidence(i, "s2"); return done(); }),
        p("clearEvidence", (n, h) -> { n.clearEvidence(h); return done(); },
          (n, i) -> { n.clearEvidence(i); return done(); }),
        p("setVirtualEvidence", (n, h) -> { n.setVirtualEvidence(h, d(.5, .25, .25)); return done(); },
          (n, i) -> { n.setVirtualEvidence(i, d(.5, .25, .25)); return done(); }),
        p("setControlledValue(index)", (n, h) -> { n.setControlledValue(h, 2); return done(); },
          (n, i) -> { n.setControlledValue(i, 2); return done(); }),
        p("setControlledValue(identifier)", (n, h) -> { n.setControlledValue(h, "s0"); return done(); },
          (n, i) -> { n.setControlledValue(i, "s0"); return done(); }),
        p("clearControlledValue", (n, h) -> { n.clearControlledValue(h); return done(); },
          (n, i) -> { n.clearControlledValue(i); return done(); }),
        p("marginalizeNode", (n, h) -> { n.marginalizeNode(h); return done(); },
          (n, i) -> { n.marginalizeNode(i); return done(); }),
    };

    /**
     * P -> X -> C, updated: X with outcomes s0, s1, s2, point values and a description, C a target;
     * X either controlled, or with virtual evidence and C observed.
     */
    private Network fixture(boolean xControlled) {
        Network net = new Network();
        nets.add(net);
        Nets.cpt(net, "P", ids("p0", "p1"), ids(), d(0.3, 0.7));
        Nets.cpt(net, "X", ids("s0", "s1", "s2"), ids("P"), d(0.2, 0.3, 0.5, 0.6, 0.3, 0.1));
        Nets.cpt(net, "C", ids("c0", "c1"), ids("X"), d(0.9, 0.1, 0.5, 0.5, 0.2, 0.8));
        net.setNodeDescription("X", "the middle");
        net.setPointValues("X", d(-1, 0, 10));
        net.setTarget("C", true);
        if (xControlled) {
            net.setControlledValue("X", 1);
        } else {
            net.setVirtualEvidence("X", d(0.5, 0.2, 0.3));
            net.setEvidence("C", 1);
        }
        net.updateBeliefs();
        return net;
    }

    private static Object outcome(ByHandle call, Network net, int node) {
        try {
            Object value = call.call(net, node);
            return value instanceof Object[] || value instanceof int[] || value instanceof double[]
                    ? Arrays.deepToString(new Object[] {value}) : Objects.toString(value);
        } catch (TARSKException e) {
            return "TARSKException " + e.getErrorCode() + ": " + e.getMessage();
        } catch (Throwable e) {
            throw new AssertionError(e);
        }
    }

    /** Everything the getters say about every node, and the node list. */
    private static String snapshot(Network net) {
        StringBuilder out = new StringBuilder(Arrays.toString(net.getAllNodeIds()));
        for (int h : net.getAllNodes()) {
            for (Pair g : GETTERS) {
                out.append('\n').append(h).append(' ').append(g.name).append(": ").append(outcome(g.byHandle, net, h));
            }
        }
        return out.toString();
    }

    @Test
    public void identifierFormsOfGettersAnswerAsTheHandleForms() {
        for (boolean controlled : new boolean[] {false, true}) {
            Network net = fixture(controlled);
            for (int h : net.getAllNodes()) {
                String id = net.getNodeId(h);
                for (Pair g : GETTERS) {
                    Object expected = outcome(g.byHandle, net, h);
                    Object actual = outcome((n, x) -> g.byId.call(n, id), net, h);
                    assertEquals(g.name + " of " + id, expected, actual);
                }
            }
        }
    }

    @Test
    public void identifierFormsOfSettersMakeTheSameChanges() {
        int changed = 0;
        for (Pair s : SETTERS) {
            for (boolean controlled : new boolean[] {false, true}) {
                Network byHandle = fixture(controlled);
                Network byId = fixture(controlled);
                String before = snapshot(byHandle);
                Object r1 = outcome(s.byHandle, byHandle, byHandle.getNode("X"));
                Object r2 = outcome((n, x) -> s.byId.call(n, "X"), byId, 0);
                assertEquals(s.name, r1, r2);
                String after = snapshot(byHandle);
                assertEquals(s.name, after, snapshot(byId));
                if (!after.equals(before)) {
                    changed++;
                }
            }
        }
        // Most calls really changed something (so the comparison saw the change).
        assertTrue("changed " + changed, changed >= SETTERS.length);
    }

    @Test
    public void everyNodeArgumentIsChecked() {
        Network net = fixture(false);
        for (Pair[] table : new Pair[][] {GETTERS, SETTERS}) {
            for (Pair c : table) {
                fails("Invalid node handle: 99", () -> c.byHandle.call(net, 99));
                fails("Invalid node handle: -1", () -> c.byHandle.call(net, -1));
                fails("Invalid node identifier: 'Nope'", () -> c.byId.call(net, "Nope"));
                fails("Invalid node identifier: 'x'", () -> c.byId.call(net, "x"));
                fails("Invalid node identifier: null", () -> c.byId.call(net, null));
            }
        }
        fails("Invalid node handle: 3", () -> net.getNodeId(3));
        fails("Invalid node identifier: 'Nope'", () -> net.getNode("Nope"));
    }
}
