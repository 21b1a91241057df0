package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;

import org.junit.Test;

/**
 * Multi-attribute utility nodes through the binding, under both influence-diagram algorithms:
 * each case worked out by hand in its comment.
 */
public class MauSolversTest {
    private static final double EPS = 1e-9;

    private static int node(Network net, int type, String id, double[] table, int... parents) {
        int h = net.addNode(type, id);
        for (int p : parents) net.addArc(p, h);
        if (table != null) net.setNodeDefinition(h, table);
        return h;
    }

    private static double[] solve(Network net, int algorithm, int node) {
        net.setInfluenceDiagramAlgorithm(algorithm);
        net.updateBeliefs();
        return net.getNodeValue(node);
    }

    /**
     * U0 reaches the sum through M0 (weight 1) and M1 (weights 1, 1 over U0, U1): 2 U0 + U1 is 15
     * for Choice0 and 20 for Choice1, and both algorithms take Choice1.
     */
    @Test
    public void aUtilityWithTwoMauChildrenCountsOnEachPath() {
        try (Network net = new Network()) {
            int d0 = node(net, NodeType.DECISION, "D0", null);
            int u0 = node(net, NodeType.UTILITY, "U0", d(0, 10), d0);
            int u1 = node(net, NodeType.UTILITY, "U1", d(15, 0), d0);
            node(net, NodeType.MAU, "M0", d(1), u0);
            node(net, NodeType.MAU, "M1", d(1, 1), u0, u1);
            assertArrayEquals(d(15, 20), solve(net, Algorithm.ID_COOPER, d0), EPS);
            assertArrayEquals(d(0, 1), solve(net, Algorithm.ID_BEST_POLICY, d0), 0);
        }
    }

    /** M = -1*U over U (1, 2) is (-1, -2): Choice0; U*U has no table, and best policy says so. */
    @Test
    public void anExpressionCountsAsWrittenOrIsRefused() {
        try (Network net = new Network()) {
            int d = node(net, NodeType.DECISION, "D", null);
            int u = node(net, NodeType.UTILITY, "U", d(1, 2), d);
            int m = node(net, NodeType.MAU, "M", null, u);
            net.setMauExpressions(m, new String[] {"-1*U"});
            assertArrayEquals(d(-1, -2), solve(net, Algorithm.ID_COOPER, d), EPS);
            assertArrayEquals(d(1, 0), solve(net, Algorithm.ID_BEST_POLICY, d), 0);
            net.setMauExpressions(m, new String[] {"U*U"});
            net.setInfluenceDiagramAlgorithm(Algorithm.ID_BEST_POLICY);
            TARSKException e = assertThrows(TARSKException.class, net::updateBeliefs);
            assertEquals(-2, e.getErrorCode());
            assertTrue(e.getMessage(), e.getMessage().contains("MAU node 'M' combines its utility parents by an "
                    + "expression that is no sum of them scaled by constants"));
            assertArrayEquals(d(1, 4), solve(net, Algorithm.ID_COOPER, d), EPS);
        }
    }

    /**
     * D reaches the utility only as a decision parent of M, whose weights are -1 for Choice0 and 2
     * for Choice1 over U = 5: M indexed by D is (-5, 10), D's policy the same; with X (0.5, 0.5) ->
     * U (10, -10) and weights (1, -1), knowing X first is worth 10.
     */
    @Test
    public void aDecisionParentOfAMauNodeGetsItsPolicy() {
        try (Network net = new Network()) {
            int d = node(net, NodeType.DECISION, "D", null);
            int u = node(net, NodeType.UTILITY, "U", d(5));
            int m = node(net, NodeType.MAU, "M", d(-1, 2), u, d);
            assertArrayEquals(d(-5, 10), solve(net, Algorithm.ID_COOPER, d), EPS);
            assertArrayEquals(new int[] {d}, net.getValueIndexingParents(m));
            assertArrayEquals(d(-5, 10), net.getNodeValue(m), EPS);
        }
        try (Network net = new Network()) {
            int x = node(net, NodeType.CPT, "X", d(0.5, 0.5));
            int d = node(net, NodeType.DECISION, "D", null);
            int u = node(net, NodeType.UTILITY, "U", d(10, -10), x);
            node(net, NodeType.MAU, "M", d(1, -1), u, d);
            ValueOfInfo voi = new ValueOfInfo(net);
            voi.addNode(x);
            voi.setDecision(d);
            voi.update();
            assertArrayEquals(d(10), voi.getValues(), EPS);
        }
    }

    /** M = 0 U over U (3, 5 by D's choice) gives both choices 0, and the log says why. */
    @Test
    public void allZeroWeightsAreSaid() throws Exception {
        java.nio.file.Path log = java.nio.file.Files.createTempFile("mau", ".log");
        try (Network net = new Network()) {
            int d = node(net, NodeType.DECISION, "D", null);
            int u = node(net, NodeType.UTILITY, "U", d(3, 5), d);
            node(net, NodeType.MAU, "M", d(0), u);
            net.redirectLog(log.toString());
            assertArrayEquals(d(0, 0), solve(net, Algorithm.ID_COOPER, d), 0);
            assertEquals("0: Warning: every weight of multi-attribute utility node 'M' is 0: it is worth 0 whatever "
                    + "its utility parents are worth, and adds nothing to the expected utility of any choice (give "
                    + "it the weights of its parents)\n",
                    new String(java.nio.file.Files.readAllBytes(log), java.nio.charset.StandardCharsets.UTF_8));
        } finally {
            java.nio.file.Files.delete(log);
        }
    }

    /** M over D alone is worth 0, also once the arc from U is deleted; U (3, 5) decides. */
    @Test
    public void aMauNodeWithoutUtilityParentsIsWorthNothing() {
        try (Network net = new Network()) {
            int d = node(net, NodeType.DECISION, "D", null);
            int u = node(net, NodeType.UTILITY, "U", d(3, 5), d);
            int m = node(net, NodeType.MAU, "M", null, u, d);
            net.deleteArc(u, m);
            assertArrayEquals(d(3, 5), solve(net, Algorithm.ID_COOPER, d), EPS);
            for (double item : net.getNodeValue(m)) assertEquals(0.0, item, 0);
            assertTrue(net.isValueValid(m));
            assertArrayEquals(d(0, 1), solve(net, Algorithm.ID_BEST_POLICY, d), 0);
            assertFalse(net.isValueValid(u));
        }
    }
}
