package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.cpt;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.ids;

import java.util.Arrays;
import org.junit.Test;

/**
 * The expectation step of a distributed EM: the expected family counts of every node, for the
 * evidence set in the network, node after node in handle order.
 */
public class DistributedEmHelperTest extends NetworkFixture {
    private static final double[] PA = {0.3, 0.7};
    private static final double[] PB_GIVEN_A = {0.5, 0.3, 0.2, 0.1, 0.1, 0.8};

    private void buildAB() {
        cpt(net, "A", ids("a0", "a1"), ids(), PA);
        cpt(net, "B", ids("b0", "b1", "b2"), ids("A"), PB_GIVEN_A);
    }

    @Test
    public void countsArePosteriorFamilyJointsInHandleOrderAndTheRestIsUntouched() {
        buildAB();
        double[] counts = new double[10];
        Arrays.fill(counts, -7.0);
        net.distributedHelperEM(counts);
        // No evidence: A's counts are its prior, B's the joint P(A, B), A slowest.
        double[] expected = {0.3, 0.7, 0.15, 0.09, 0.06, 0.07, 0.07, 0.56, -7.0, -7.0};
        assertArrayEquals(expected, counts, 1e-12);

        // B observed as b2: P(e) = 0.3*0.2 + 0.7*0.8 = 0.62; the counts are the posteriors.
        net.setEvidence("B", "b2");
        net.distributedHelperEM(counts);
        double pa0 = 0.06 / 0.62;
        double pa1 = 0.56 / 0.62;
        assertArrayEquals(d(pa0, pa1, 0, 0, pa0, 0, 0, pa1, -7.0, -7.0), counts, 1e-12);
    }

    @Test
    public void refusalsWriteNothing() {
        fails("missing counts array", () -> net.distributedHelperEM(null));
        // An empty network has nothing to count.
        double[] none = {5.0};
        net.distributedHelperEM(none);
        assertEquals(5.0, none[0], 0.0);

        buildAB();
        double[] tooShort = new double[7];
        Arrays.fill(tooShort, -1.0);
        TARSKException e = assertThrows(TARSKException.class, () -> net.distributedHelperEM(tooShort));
        assertTrue(e.getMessage(), e.getMessage().contains("8"));
        for (double x : tooShort) {
            assertEquals(-1.0, x, 0.0);
        }

        // A certainly a0, B certainly b0 then: b1 observed is impossible, and has no expected counts.
        // (Observed once A is certainly a0, b1 would be refused: it implies A = a1. So A's table
        // changes after the finding.)
        net.setNodeDefinition("B", d(1, 0, 0, 0.5, 0.3, 0.2));
        net.setEvidence("B", "b1");
        net.setNodeDefinition("A", d(1, 0));
        double[] counts = new double[8];
        Arrays.fill(counts, -3.0);
        TARSKException impossible = assertThrows(TARSKException.class, () -> net.distributedHelperEM(counts));
        assertEquals(-43, impossible.getErrorCode());
        assertTrue(impossible.getMessage(), impossible.getMessage().contains("The evidence is impossible"));
        for (double x : counts) {
            assertEquals(-3.0, x, 0.0);
        }
    }
}
