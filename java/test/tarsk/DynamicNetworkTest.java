package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import org.junit.Test;

/** A hidden-Markov chain built, observed per slice, unrolled and updated through the natives. */
public class DynamicNetworkTest extends NetworkFixture {
    static final double[] PRIOR = {0.6, 0.4};
    static final double[][] STEP = {{0.7, 0.3}, {0.25, 0.75}};
    static final double[][] SEEN = {{0.9, 0.1}, {0.2, 0.8}};

    /** Rain in the plate with a self-arc of order 1, its umbrella child. */
    private void hmm(int slices) {
        Nets.cpt(net, "Rain", ids("yes", "no"), ids(), PRIOR);
        Nets.cpt(net, "Umbrella", ids("up", "down"), ids("Rain"), d(SEEN[0][0], SEEN[0][1], SEEN[1][0], SEEN[1][1]));
        net.setNodeTemporalType("Umbrella", 3);
        net.setNodeTemporalType(0, 3);
        net.setSliceCount(slices);
        net.addTemporalArc("Rain", "Rain", 1);
        net.setNodeTemporalDefinition("Rain", 1, d(STEP[0][0], STEP[0][1], STEP[1][0], STEP[1][1]));
    }

    /** Posteriors of rain per slice given the umbrella seen (-1: unseen), by forward-backward. */
    static double[] forwardBackward(int[] seen) {
        int n = seen.length;
        double[][] alpha = new double[n][2], beta = new double[n][2];
        for (int r = 0; r < 2; r++) alpha[0][r] = PRIOR[r] * like(seen[0], r);
        for (int t = 1; t < n; t++)
            for (int r = 0; r < 2; r++)
                alpha[t][r] = (alpha[t - 1][0] * STEP[0][r] + alpha[t - 1][1] * STEP[1][r]) * like(seen[t], r);
        beta[n - 1][0] = beta[n - 1][1] = 1;
        for (int t = n - 2; t >= 0; t--)
            for (int r = 0; r < 2; r++)
                beta[t][r] = STEP[r][0] * like(seen[t + 1], 0) * beta[t + 1][0]
                        + STEP[r][1] * like(seen[t + 1], 1) * beta[t + 1][1];
        double[] out = new double[2 * n];
        for (int t = 0; t < n; t++) {
            double z = alpha[t][0] * beta[t][0] + alpha[t][1] * beta[t][1];
            for (int r = 0; r < 2; r++) out[2 * t + r] = alpha[t][r] * beta[t][r] / z;
        }
        return out;
    }

    static double like(int seen, int r) {
        return seen < 0 ? 1.0 : SEEN[r][seen];
    }

    @Test
    public void perSliceEvidenceUnrollingAndUpdating() {
        hmm(4);
        assertEquals(4, net.getSliceCount());
        assertEquals(1, net.getMaxTemporalOrder());
        assertTrue(net.temporalArcExists("Rain", "Rain", 1));
        assertArrayEquals(new int[] {1}, net.getTemporalOrders("Rain"));
        TemporalInfo[] parents = net.getTemporalParents("Rain", 1);
        assertEquals(1, parents.length);
        assertEquals("Rain", parents[0].id);
        assertEquals(1, parents[0].order);
        TemporalInfo[] children = net.getTemporalChildren(0);
        assertEquals(1, children.length);
        assertEquals(0, children[0].handle);
        assertEquals(1, children[0].order);
        assertEquals(1, net.getMaxNodeTemporalOrder("Rain"));
        assertEquals(0, net.getMaxNodeTemporalOrder("Umbrella"));
        TemporalInfo[] unrolledParents = net.getUnrolledParents("Umbrella", 1);
        assertEquals(0, unrolledParents.length);
        assertEquals(3, net.getNodeTemporalType("Umbrella"));

        net.setTemporalEvidence("Umbrella", 0, "up");
        net.setTemporalEvidence(1, 1, 1);
        assertEquals(0, net.getEvidence("Umbrella"));
        assertTrue(net.isTemporalEvidence(1, 1));
        assertEquals("down", net.getTemporalEvidenceId("Umbrella", 1));
        assertFalse(net.isTemporalEvidence(1, 2));
        net.updateBeliefs();
        assertArrayEquals(forwardBackward(new int[] {0, 1, -1, -1}), net.getNodeValue("Rain"), 1e-12);

        UnrollResults unrolled = net.unroll();
        assertEquals(8, unrolled.mapping.length);
        assertEquals(0, unrolled.mapping[0]);
        assertEquals(1, unrolled.mapping[1]);
        assertEquals("Rain_3", unrolled.unrolled.getNodeId(unrolled.mapping[6]));
        assertEquals(0, unrolled.unrolled.getNodeTemporalType(unrolled.mapping[6]));
        unrolled.unrolled.updateBeliefs();
        double[] third = unrolled.unrolled.getNodeValue(unrolled.mapping[6]);
        double[] expected = forwardBackward(new int[] {0, 1, -1, -1});
        assertArrayEquals(new double[] {expected[6], expected[7]}, third, 1e-12);
        // The unrolled network outlives the dynamic one and keeps its own log.
        net.close();
        failsWithCode(-2, "TARSK error -2 in function AddArc. \nCannot add an arc from node 'Rain' to itself",
                () -> unrolled.unrolled.addArc(0, 0));
        unrolled.unrolled.close();
    }

    @Test
    public void perSliceEvidenceKinds() {
        hmm(4);
        // Ordinary evidence of a plate node is its evidence in slice 0.
        net.setEvidence("Umbrella", "down");
        assertTrue(net.isTemporalEvidence("Umbrella", 0));
        assertEquals(1, net.getTemporalEvidence("Umbrella", 0));
        assertFalse(net.isTemporalEvidence("Umbrella", 1));
        net.updateBeliefs();
        assertArrayEquals(forwardBackward(new int[] {1, -1, -1, -1}), net.getNodeValue("Rain"), 1e-12);
        net.clearEvidence("Umbrella");

        // Likelihoods read back scaled to sum 1 in every slice, as in slice 0.
        net.setTemporalVirtualEvidence("Rain", 3, d(0.2, 0.9));
        net.setTemporalVirtualEvidence("Rain", 0, d(0.2, 0.9));
        assertArrayEquals(d(0.2 / 1.1, 0.9 / 1.1), net.getTemporalVirtualEvidence(0, 3), 1e-15);
        assertArrayEquals(net.getVirtualEvidence("Rain"), net.getTemporalVirtualEvidence(0, 3), 0);
        assertArrayEquals(net.getTemporalVirtualEvidence(0, 0), net.getTemporalVirtualEvidence(0, 3), 0);
        net.clearTemporalEvidence(0, 0);
        assertTrue(net.isTemporalVirtualEvidence("Rain", 3));
        net.clearTemporalEvidence(0, 3);
        failsWithCode(-4, "TARSK error -4 in function ClearTemporalEvidence. \nNode 'Rain' has no evidence in slice 3 "
                + "to clear", () -> net.clearTemporalEvidence(0, 3));
    }

    @Test
    public void laterSliceEvidenceFollowsTheEditsOfItsNode() {
        hmm(4);
        int[] seen = {-1, -1, 1, -1};
        net.setTemporalEvidence("Umbrella", 2, "down");
        net.insertOutcome("Umbrella", 0, "gone");
        assertEquals("down", net.getTemporalEvidenceId("Umbrella", 2));
        net.updateBeliefs();
        assertArrayEquals(forwardBackward(seen), net.getNodeValue("Rain"), 1e-12);
        net.deleteOutcome("Umbrella", "gone");
        net.setOutcomes("Umbrella", ids("down", "up"), new int[] {1, 0});
        assertEquals(0, net.getTemporalEvidence("Umbrella", 2));
        net.updateBeliefs();
        assertArrayEquals(forwardBackward(seen), net.getNodeValue("Rain"), 1e-12);
        // A utility node takes no evidence, in any slice.
        net.setNodeType("Umbrella", NodeType.UTILITY);
        assertFalse(net.hasTemporalEvidence("Umbrella"));
        net.updateBeliefs();
        assertArrayEquals(forwardBackward(new int[] {-1, -1, -1, -1}), net.getNodeValue("Rain"), 1e-12);
    }

    @Test
    public void checksAndRefusals() {
        try (Network plain = new Network()) {
            Nets.cpt(plain, "X", ids("a", "b"), ids(), d(0.5, 0.5));
            assertEquals(0, plain.getSliceCount());
            fails("Slice index must be less than slice count, which is set to 0: the network has no dynamic part",
                () -> plain.isTemporalEvidence(0, 0));
        }
        hmm(3);
        fails("Slice cannot be negative", () -> net.setTemporalEvidence(1, -1, 0));
        fails("Slice index must be less than slice count, which is set to 3", () -> net.getTemporalEvidence(1, 3));
        fails("Virtual evidence array cannot be null", () -> net.setTemporalVirtualEvidence(-1, 0, null));
        failsWithCode(-2, "TARSK error -2 in function GetTemporalEvidence"
            + ". \nNode 'Umbrella' has no outcome as evidence in slice 2", () -> net.getTemporalEvidence(1, 2));
        assertNull(getTemporalEvidenceIdQuietly(1, 2));
        failsWithCode(-4, "TARSK error -4 in function setNodeTemporalType. \nCannot give node 'Umbrella' the temporal "
                + "type 4: the types are 0 (contemporal), 1 (anchor), 2 (terminal) and 3 (plate)",
                () -> net.setNodeTemporalType(1, 4));
        failsWithCode(-2, "TARSK error -2 in function setNodeTemporalType. \nNode 'Rain' cannot leave the temporal plate "
                + "while it has temporal arcs; delete them first", () -> net.setNodeTemporalType(0, 0));
        failsWithCode(-2, "TARSK error -2 in function AddTemporalArc. \nThe temporal arc from 'Rain' to 'Rain' of order 1 "
                + "exists already", () -> net.addTemporalArc(0, 0, 1));
        failsWithCode(-2, "TARSK error -2 in function RemoveTemporalArc. \nThere is no temporal arc from 'Umbrella' to "
                + "'Rain' of order 1", () -> net.deleteTemporalArc(1, 0, 1));
        assertFalse(net.temporalArcExists(0, 0, 0));
        failsWithCode(-2, "TARSK error -2 in function GetUnrolledParents. \nTemporal order 0 asked for: a temporal order "
                + "is 1 or more", () -> net.getUnrolledParents(0, 0));
        assertEquals(1, net.getUnrolledParents("Rain").length);
        fails("Cannot get the temporal definition of the chance node 'Rain' as an array of doubles for order 3"
            + ": the node has no temporal parents of that order (a temporal arc of order 3 to it makes one: "
            + "addTemporalArc)",
                () -> net.getNodeTemporalDefinition(0, 3));
        assertArrayEquals(PRIOR, net.getNodeTemporalDefinition("Rain", 0), 0);
        net.setSliceCount(0);
        assertEquals(3, net.getSliceCount());
    }

    @Test
    public void temporalNoisyMaxStrengths() {
        int n = Nets.node(net, 146, "N", ids("lo", "mid", "hi"), ids(), null);
        net.setNodeTemporalType(n, 3);
        net.addTemporalArc(n, n, 1);
        int[][] strengths = net.getNoisyTemporalParentStrengths("N", 1);
        assertEquals(1, strengths.length);
        assertArrayEquals(new int[] {0, 1, 2}, strengths[0]);
        net.setNoisyTemporalParentStrengths(n, 1, new int[][] {{2, 0, 1}});
        assertArrayEquals(new int[] {2, 0, 1}, net.getNoisyTemporalParentStrengths(n, 1)[0]);
        failsWithCode(-4, "TARSK error -4 in function SetTemporalParentOutcomeStrengths"
            + ". \nThe temporal definition of order 1 of node 'N' needs 1 outcome orders, one per parent, each a "
            + "permutation of the indices of that parent's outcomes",
                () -> net.setNoisyTemporalParentStrengths("N", 1, new int[][] {{0, 0, 1}}));
        assertArrayEquals(new int[] {2, 0, 1}, net.getNoisyTemporalParentStrengths(n, 1)[0]);
        assertEquals(0, net.getNoisyTemporalParentStrengths(n, 2).length);
        failsWithCode(-51, "TARSK error -51 in function SetTemporalParentOutcomeStrengths"
            + ". \nNode 'N' has no temporal parents of order 2, so no temporal definition of that order",
                () -> net.setNoisyTemporalParentStrengths(n, 2, new int[][] {{0, 1, 2}}));
        Nets.cpt(net, "C", ids("a", "b"), ids(), d(0.5, 0.5));
        fails("Node 'C' must be of type NoisyMax", () -> net.getNoisyTemporalParentStrengths("C", 1));

        // The temporal table of a noisy-MAX node is its parameter matrix: one
        // row per outcome of the temporal parent, then the leak row.
        double[] weights = net.getNodeTemporalDefinition(n, 1);
        assertEquals(12, weights.length);
        double[] changed = weights.clone();
        changed[0] = 0.2;
        changed[1] = 0.3;
        changed[2] = 0.5;
        net.updateBeliefs();
        assertTrue(net.isValueValid(n));
        net.setNodeTemporalDefinition("N", 1, changed);
        assertArrayEquals(changed, net.getNodeTemporalDefinition(n, 1), 0);
        assertFalse(net.isValueValid(n));
        TARSKException wrongSize = org.junit.Assert.assertThrows(TARSKException.class,
                () -> net.setNodeTemporalDefinition(n, 1, new double[27]));
        assertTrue(wrongSize.getMessage(), wrongSize.getMessage().startsWith(
                "Invalid definition array size for node 'N': expected 12 and got 27"));
        assertTrue(wrongSize.getMessage(), wrongSize.getMessage().contains("noisy weights"));
        fails("Temporal definition array cannot be null", () -> net.setNodeTemporalDefinition(-1, 1, null));
        fails("Node 'C' is a contemporal node: only plate nodes have temporal definitions",
              () -> net.getNodeTemporalDefinition("C", 1));
    }

    private String getTemporalEvidenceIdQuietly(int node, int slice) {
        try {
            return net.getTemporalEvidenceId(node, slice);
        } catch (TARSKException e) {
            return null;
        }
    }

    /** The evidence of later slices is refused where the evidence of slice 0 is, with the same messages. */
    @Test
    public void laterSlicesRefuseTheEvidenceSliceZeroRefuses() {
        hmm(3);
        net.setIntervals("Rain", d(0, 1, 2), false);
        String nan = "TARSK error -4 in function SetTemporalEvidence. \nLikelihood 0 of the virtual evidence for node "
            + "'Rain' is nan: each must lie between 0 and 1";
        String zero = "TARSK error -3 in function SetTemporalEvidence. \nThe virtual evidence for node 'Rain' gives "
            + "every outcome the likelihood 0: at least one must be positive";
        for (int slice : new int[] {0, 2}) {
            Refusals.each(
                () -> {
                    assertFalse(net.isTemporalVirtualEvidence("Rain", slice));
                    assertFalse(net.isTemporalContEvidence("Rain", slice));
                },
                Refusals.refused(-4, nan, () -> net.setTemporalVirtualEvidence("Rain", slice, d(Double.NaN, 1))),
                Refusals.refused(-4, nan.replace("nan", "-0.5"),
                    () -> net.setTemporalVirtualEvidence("Rain", slice, d(-0.5, 1))),
                Refusals.refused(-3, zero, () -> net.setTemporalVirtualEvidence("Rain", slice, d(0, 0))),
                Refusals.refused(-2, "TARSK error -2 in function SetTemporalEvidence. \nThe evidence for node 'Rain' is"
                    + " not a number: it must lie in the intervals of node 'Rain', which span 0 to 2",
                    () -> net.setTemporalContEvidence("Rain", slice, Double.NaN)),
                Refusals.refused(-2, "TARSK error -2 in function SetTemporalEvidence. \nThe number 2.5 lies outside the"
                    + " intervals of node 'Rain', which span 0 to 2",
                    () -> net.setTemporalContEvidence("Rain", slice, 2.5)));
        }
        net.setTemporalVirtualEvidence("Rain", 2, d(0.5, 1));
        assertTrue(net.isTemporalVirtualEvidence("Rain", 2));
        net.setTemporalContEvidence("Rain", 1, 1.5);
        assertEquals(1.5, net.getTemporalContEvidence("Rain", 1), 0);
    }

    /**
     * A temporal table is checked as the update checks the node's own table, but when it is set: numbers that are
     * no probabilities are refused naming the node, the row and the order, and the table stays.
     */
    @Test
    public void temporalTablesThatAreNoDistributionsAreRefused() {
        hmm(3);
        double[] step = d(STEP[0][0], STEP[0][1], STEP[1][0], STEP[1][1]);
        String head = "TARSK error -4 in function SetTemporalDefinition. \nNode 'Rain': row ";
        Refusals.each(
            () -> assertArrayEquals(step, net.getNodeTemporalDefinition("Rain", 1), 0),
            Refusals.refused(-4, head + "0 of its probability table for order 1 holds a NaN entry",
                () -> net.setNodeTemporalDefinition("Rain", 1, d(Double.NaN, 0.3, 0.25, 0.75))),
            Refusals.refused(-4, head + "1 of its probability table for order 1 holds the negative entry -0.25",
                () -> net.setNodeTemporalDefinition("Rain", 1, d(0.7, 0.3, -0.25, 1.25))),
            Refusals.refused(-4, head + "1 of its probability table for order 1 sums to 1.5 instead of 1",
                () -> net.setNodeTemporalDefinition(0, 1, d(0.7, 0.3, 0.75, 0.75))));
        // A noisy-MAX plate node: its temporal parameters are checked the same way.
        Nets.node(net, Nets.NOISY_MAX, "Alarm", ids("on", "off"), ids(), d(0.1, 0.9));
        net.setNodeTemporalType("Alarm", 3);
        net.addTemporalArc("Alarm", "Alarm", 1);
        double[] parameters = net.getNodeTemporalDefinition("Alarm", 1);
        Refusals.each(
            () -> assertArrayEquals(parameters, net.getNodeTemporalDefinition("Alarm", 1), 0),
            Refusals.refused(-4, "TARSK error -4 in function SetTemporalDefinition. \nNode 'Alarm': row 2 of its "
                + "parameters for order 1 sums to 0.5 instead of 1",
                () -> net.setNodeTemporalDefinition("Alarm", 1, d(0.6, 0.4, 0, 1, 0.25, 0.25))));
        net.setNodeTemporalDefinition("Alarm", 1, d(0.6, 0.4, 0, 1, 0.25, 0.75));
        assertArrayEquals(d(0.6, 0.4, 0, 1, 0.25, 0.75), net.getNodeTemporalDefinition("Alarm", 1), 0);
    }
}
