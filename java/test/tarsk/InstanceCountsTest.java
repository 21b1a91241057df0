package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.ids;
import static tarsk.Refusals.refused;

import org.junit.After;
import org.junit.Test;
import tarsk.learning.DataMatch;
import tarsk.learning.DataSet;

/** tarsk.InstanceCounts and Network.calcConfidenceIntervals over A -> B, B with three outcomes. */
public class InstanceCountsTest {
    private final Network net = new Network();
    private final DataSet data = new DataSet();
    private final InstanceCounts counts = new InstanceCounts();

    @After
    public void close() {
        counts.close();
        data.close();
        net.close();
    }

    private DataMatch[] network() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.4, 0.6));
        Nets.cpt(net, "B", ids("b0", "b1", "b2"), ids("A"), d(0.2, 0.5, 0.3, 0.6, 0.3, 0.1));
        data.addIntVariable("A", -1);
        data.addIntVariable("B", -1);
        for (int r = 0; r < 30; r++) {
            data.addEmptyRecord();
            data.setInt(0, r, r % 2);
            data.setInt(1, r, r % 3);
        }
        return data.matchNetwork(net);
    }

    /** Lower before upper per outcome, each pair ordered, and the same seed repeats the result. */
    @Test
    public void intervalsFromCountsRepeatForASeed() {
        DataMatch[] matching = network();
        counts.calculate(net, data, matching);
        int[] nodes = {net.getNode("B"), net.getNode("A")};
        double[][] first = net.calcConfidenceIntervals(nodes, counts, 0.9, 200, 17);
        assertEquals(2, first.length);
        assertEquals(6, first[0].length);
        assertEquals(4, first[1].length);
        for (double[] node : first) {
            for (int k = 0; k < node.length; k += 2) {
                assertTrue(node[k] <= node[k + 1]);
                assertTrue(node[k] >= 0 && node[k + 1] <= 1);
            }
        }
        // With 30 records behind A the interval of P(a0) = 0.4 has width.
        assertTrue(first[1][0] < 0.4 && first[1][1] > 0.4);
        double[][] again = net.calcConfidenceIntervals(new String[] {"B", "A"}, counts, 0.9, 200, 17);
        assertArrayEquals(first, again);
        // Level 1 spans all samples: no narrower than level 0.9.
        double[][] all = net.calcConfidenceIntervals(nodes, counts, 1.0, 200, 17);
        assertTrue(all[1][0] <= first[1][0] && all[1][1] >= first[1][1]);
        // The network keeps its parameters.
        assertArrayEquals(d(0.4, 0.6), net.getNodeDefinition("A"), 0);
    }

    /**
     * A level is a probability. Level 0 gave every lower bound above its upper one, and -0.5 wider
     * intervals upside down: at 0 the bounds meet (at the median of the samples), at 1 they are the
     * extremes, and a level outside [0, 1] or NaN is refused naming it. Samples of one seed are the
     * same at every level, so the intervals nest.
     */
    @Test
    public void levelsRunFromZeroWhereTheBoundsMeetToOne() {
        DataMatch[] matching = network();
        counts.calculate(net, data, matching);
        int[] nodes = {net.getNode("B"), net.getNode("A")};
        double[][] none = net.calcConfidenceIntervals(nodes, counts, 0, 200, 17);
        double[][] some = net.calcConfidenceIntervals(nodes, counts, 0.9, 200, 17);
        double[][] all = net.calcConfidenceIntervals(nodes, counts, 1, 200, 17);
        for (int n = 0; n < nodes.length; n++) {
            for (int k = 0; k < none[n].length; k += 2) {
                assertEquals(none[n][k], none[n][k + 1], 0);
                assertTrue(all[n][k] <= some[n][k] && some[n][k] <= none[n][k]);
                assertTrue(none[n][k + 1] <= some[n][k + 1] && some[n][k + 1] <= all[n][k + 1]);
            }
        }
        // A has two outcomes: in every sample P(a1) = 1 - P(a0), so the median of one is 1 less
        // the median of the other.
        assertEquals(1 - none[1][0], none[1][2], 1e-12);
        String head = "TARSK error -4 in function CalcConfidenceIntervals. \nThe confidence level "
            + "(calcConfidenceIntervals) is ";
        String range = ": it must lie between 0 and 1, both included";
        Refusals.all(
            refused(-4, head + "-0.5" + range, () -> net.calcConfidenceIntervals(nodes, counts, -0.5, 200, 17)),
            refused(-4, head + "1.5" + range, () -> net.calcConfidenceIntervals(nodes, counts, 1.5, 200, 17)),
            refused(-4, head + "NaN" + range, () -> net.calcConfidenceIntervals(nodes, counts, Double.NaN, 200, 17)));
    }

    /** Without records behind any row the intervals have no width. */
    @Test
    public void uniformZeroCountsGiveZeroWidth() {
        network();
        counts.setUniform(net, 0);
        double[][] intervals = net.calcConfidenceIntervals(new int[] {net.getNode("A")}, counts, 0.95, 20, 3);
        assertArrayEquals(d(0.4, 0.4, 0.6, 0.6), intervals[0], 1e-15);
    }

    @Test
    public void refusals() {
        DataMatch[] matching = network();
        counts.setUniform(net, 5);
        int a = net.getNode("A");
        Refusals.all(
            refused("No nodes specified for confidence intervals calculation.",
                () -> net.calcConfidenceIntervals(new int[0], counts, 0.9, 10, 1)),
            refused("No nodes specified for confidence intervals calculation.",
                () -> net.calcConfidenceIntervals(new String[0], counts, 0.9, 10, 1)),
            refused(-4, "TARSK error -4 in function CalcConfidenceIntervals. \nThe confidence level "
                    + "(calcConfidenceIntervals) is -1: it must lie between 0 and 1, both included",
                () -> net.calcConfidenceIntervals(new int[] {a}, counts, -1.0, 10, 1)),
            refused(-4, "TARSK error -4 in function CalcConfidenceIntervals",
                () -> net.calcConfidenceIntervals(new int[] {a}, counts, 0.9, 0, 1)),
            refused(-2, "TARSK error -2 in function CalcConfidenceIntervals",
                () -> net.calcConfidenceIntervals(new int[] {a, 77}, counts, 0.9, 10, 1)),
            refused("No matching specified: match the data set to the network first (DataSet.matchNetwork)",
                    () -> counts.calculate(net, data, null)),
            refused("Unexpected null Java object: parameter 'net' of InstanceCounts.setUniform",
                    () -> counts.setUniform(null, 1)));
        net.addNode(NodeType.NOISY_MAX, "N");
        String noTable = "Node 'N' has no probability table to count for (NOISY_MAX); instance counts take CPT and "
            + "truth-table nodes only";
        Refusals.all(
            refused(-51, "TARSK error -51 in function SetUniform. \n" + noTable, () -> counts.setUniform(net, 5)),
            refused(-51, "TARSK error -51 in function Calculate. \n" + noTable,
                    () -> counts.calculate(net, data, matching)));
    }

    /**
     * Counts remember the network they were made for: another network, or this one after nodes, parents or
     * outcomes changed, is refused naming the first node that differs; a copy stands for the same nodes.
     */
    @Test
    public void countsOfAnotherNetworkOrAnEarlierStateAreRefused() {
        network();
        counts.setUniform(net, 5);
        String text = net.writeString();
        try (Network copy = net.cloneme(); Network reread = new Network(); Network fresh = new Network()) {
            assertEquals(1, copy.calcConfidenceIntervals(new String[] {"B"}, counts, 0.9, 20, 3).length);
            reread.readString(text);
            Nets.cpt(fresh, "Z", ids("z0", "z1"), ids(), d(0.5, 0.5));
            String head = "TARSK error -2 in function CalcConfidenceIntervals. \nThe instance counts were made for "
                + "another network or an earlier state of this one: ";
            String tail = "; count them again for the network";
            Refusals.all(
                refused(-2, head + "node 'A' is not the node of that name that was counted" + tail,
                    () -> reread.calcConfidenceIntervals(new String[] {"B"}, counts, 0.9, 20, 3)),
                refused(-2, head + "node 'Z' stands where node 'A' was counted" + tail,
                    () -> fresh.calcConfidenceIntervals(new String[] {"Z"}, counts, 0.9, 20, 3)));
        }
        int[] b = {net.getNode("B")};
        String head = "TARSK error -2 in function CalcConfidenceIntervals. \nThe instance counts were made for "
            + "another network or an earlier state of this one: ";
        String tail = "; count them again for the network";
        net.addOutcome("A", "a2");
        Refusals.all(refused(-2, head + "node 'A' has 3 outcomes, not the 2 counted" + tail,
            () -> net.calcConfidenceIntervals(b, counts, 0.9, 20, 3)));
        counts.setUniform(net, 5);
        net.deleteArc("A", "B");
        Refusals.all(refused(-2, head + "the parents of node 'B' or their outcomes have changed" + tail,
            () -> net.calcConfidenceIntervals(b, counts, 0.9, 20, 3)));
        counts.setUniform(net, 5);
        net.deleteNode("A");
        Refusals.all(refused(-2, head + "node 'A' is no longer in the network" + tail,
            () -> net.calcConfidenceIntervals(b, counts, 0.9, 20, 3)));
        counts.setUniform(net, 5);
        net.addNode(NodeType.CPT, "C");
        Refusals.all(refused(-2, head + "node 'C' was not counted" + tail,
            () -> net.calcConfidenceIntervals(b, counts, 0.9, 20, 3)));
        // Counted again for the network as it is, the counts are read.
        counts.setUniform(net, 5);
        assertEquals(1, net.calcConfidenceIntervals(b, counts, 0.9, 20, 3).length);
    }

    /** Counts never set stand behind no network and are not read as zeros. */
    @Test
    public void countsNeverSetAreRefused() {
        network();
        Refusals.all(refused(-2, "TARSK error -2 in function CalcConfidenceIntervals. \nThe instance counts hold no "
            + "counts: set them for the network first",
            () -> net.calcConfidenceIntervals(new String[] {"A"}, counts, 0.9, 20, 3)));
    }
}
