package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.ids;

import org.junit.Test;

/**
 * Evidence whose probability lies below the smallest double because one product of two table
 * entries of 1e-170 does, worked out by hand, through the Java calls; and the clique-weight limit
 * with a target.
 */
public class UnderflowEvidenceTest extends NetworkFixture {
    private static final double T = 1e-170;
    private static final int[] EXACT = {
        Algorithm.CLUSTERING, Algorithm.CLIQUE_ENGINE, Algorithm.RELEVANCE_DECOMPOSITION, Algorithm.RELEVANCE_DECOMPOSITION_2
    };

    /**
     * A (1 - t, t) -> B (1, 0 | 1 - t, t) -> C (0.3, 0.7 | 0.6, 0.4), B = b1: P(e) = t * t = 1e-340;
     * b1 rules out a0, so A = a1 and C = (0.6, 0.4).
     */
    @Test
    public void aChainBelowTheSmallestDoubleIsAnswered() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(1 - T, T));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(1, 0, 1 - T, T));
        Nets.cpt(net, "C", ids("c0", "c1"), ids("B"), d(0.3, 0.7, 0.6, 0.4));
        net.setEvidence("B", 1);
        assertEquals(Double.MIN_VALUE, net.probEvidence(), 0);
        for (int code : EXACT) {
            net.setBayesianAlgorithm(code);
            net.updateBeliefs();
            assertArrayEquals("code " + code, d(0, 1), net.getNodeValue("A"), 1e-12);
            assertArrayEquals("code " + code, d(0.6, 0.4), net.getNodeValue("C"), 1e-12);
        }
        AnnealedMapResults map = net.annealedMap(ids("C"), null);
        assertArrayEquals(new int[] {0}, map.outcomes);
        assertEquals(0.6, map.firstScore, 1e-9);
        MpeResults mpe = net.mostProbableExplanation();
        assertArrayEquals(new int[] {net.getNode("C")}, mpe.nodes);
        assertArrayEquals(new int[] {0}, mpe.outcomes);
        assertEquals(0.6, mpe.probability, 1e-9);
    }

    /**
     * A (t, 1 - t) -> B (a copy), A, B -> C (1 - t, t | 0.5, 0.5 | 0.5, 0.5 | 1, 0), C = c1: only
     * a0 b0 leaves c1 possible, with t * t.
     */
    @Test
    public void aLoopBelowTheSmallestDoubleIsAnswered() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(T, 1 - T));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(1, 0, 0, 1));
        Nets.cpt(net, "C", ids("c0", "c1"), ids("A", "B"), d(1 - T, T, 0.5, 0.5, 0.5, 0.5, 1, 0));
        net.setEvidence("C", 1);
        for (int code : EXACT) {
            net.setBayesianAlgorithm(code);
            net.updateBeliefs();
            assertArrayEquals("code " + code, d(1, 0), net.getNodeValue("A"), 1e-12);
            assertArrayEquals("code " + code, d(1, 0), net.getNodeValue("B"), 1e-12);
        }
    }

    /**
     * A -> B -> C, C observed: the tree needs 6 entries, beyond a limit of 5. The limit holds
     * without targets and with two; one target runs without it.
     */
    @Test
    public void theCliqueWeightLimitHoldsButNotForOneTarget() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.2, 0.8));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(0.3, 0.7, 0.6, 0.4));
        Nets.cpt(net, "C", ids("c0", "c1"), ids("B"), d(0.1, 0.9, 0.5, 0.5));
        net.setEvidence("C", 0);
        net.setUserProperties(new UserProperty[] {
            new UserProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "5"),
            new UserProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "1")
        });
        TARSKException e = assertThrows(TARSKException.class, net::updateBeliefs);
        assertEquals(-42, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().contains("more than the clique-weight limit of 5"));
        net.setTarget("A", true);
        net.updateBeliefs();
        // P(a0 | c0) = 0.2 (0.3 0.1 + 0.7 0.5) / P(c0).
        double a0 = 0.2 * (0.3 * 0.1 + 0.7 * 0.5), a1 = 0.8 * (0.6 * 0.1 + 0.4 * 0.5);
        assertArrayEquals(d(a0 / (a0 + a1), a1 / (a0 + a1)), net.getNodeValue("A"), 1e-12);
        net.setTarget("B", true);
        e = assertThrows(TARSKException.class, net::updateBeliefs);
        assertEquals(-42, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().contains("more than the clique-weight limit of 5"));
    }
}
