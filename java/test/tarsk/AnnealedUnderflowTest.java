package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static tarsk.Nets.d;
import static tarsk.Nets.ids;

import org.junit.Test;

/**
 * The most probable explanation and the annealed MAP of a chain whose evidence has a subnormal
 * probability, under every exact algorithm, and likelihoods summing near 1 scaled, through the Java
 * calls; the answers worked out by hand.
 */
public class AnnealedUnderflowTest extends NetworkFixture {
    private static final int[] EXACT = {
        Algorithm.CLUSTERING, Algorithm.POLYTREE, Algorithm.CLIQUE_ENGINE, Algorithm.RELEVANCE_DECOMPOSITION,
        Algorithm.RELEVANCE_DECOMPOSITION_2
    };

    /**
     * X0 (0, 1) -> X1 (1, 0, 0 | 1e-310, 0, 1) -> X2 (1, 0 every row) -> X3 (0, 1 every row),
     * likelihoods (1, 1e-10, 0) on X1, X3 = 1: X0 is 1, X1 0 and X2 0 for sure, and P(e) is
     * 1e-310 / (1 + 1e-10).
     */
    @Test
    public void theSubnormalChainIsAnsweredUnderEveryExactAlgorithm() {
        Nets.cpt(net, "X0", ids("a", "b"), ids(), d(0, 1));
        Nets.cpt(net, "X1", ids("a", "b", "c"), ids("X0"), d(1, 0, 0, 1e-310, 0, 1));
        Nets.cpt(net, "X2", ids("a", "b"), ids("X1"), d(1, 0, 1, 0, 1, 0));
        Nets.cpt(net, "X3", ids("a", "b"), ids("X2"), d(0, 1, 0, 1));
        net.setVirtualEvidence("X1", d(1, 1e-10, 0));
        net.setEvidence("X3", 1);
        final double pe = 1e-310 / (1 + 1e-10);
        for (int code : EXACT) {
            net.setBayesianAlgorithm(code);
            MpeResults mpe = net.mostProbableExplanation();
            assertArrayEquals("code " + code, new int[] {net.getNode("X0"), net.getNode("X1"), net.getNode("X2")},
                    mpe.nodes);
            assertArrayEquals("code " + code, new int[] {1, 0, 0}, mpe.outcomes);
            // The junction trees answer the chain in doubles, whose normalisation may
            // round a certain posterior a unit or two below 1.
            assertEquals("code " + code, 1.0, mpe.probability, 1e-15);
            assertEquals("code " + code, pe, mpe.evidenceProbability, 1e-322);
            AnnealedMapResults map = net.annealedMap(ids("X0", "X2"), null);
            assertArrayEquals("code " + code, new int[] {1, 0}, map.outcomes);
            assertEquals("code " + code, 1.0, map.firstScore, 1e-15);
            assertEquals("code " + code, pe, map.secondScore, 1e-322);
        }
    }

    /** (1, 1e-6) on a root (0.5, 0.5) reads back scaled, and P(e) is 0.5. */
    @Test
    public void likelihoodsSummingNearOneAreScaled() {
        Nets.cpt(net, "R", ids("a", "b"), ids(), d(0.5, 0.5));
        net.setVirtualEvidence("R", d(1, 1e-6));
        assertArrayEquals(d(1 / 1.000001, 1e-6 / 1.000001), net.getVirtualEvidence("R"), 1e-16);
        assertEquals(0.5, net.probEvidence(), 1e-15);
    }
}
