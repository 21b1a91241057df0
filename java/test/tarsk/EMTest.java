package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import org.junit.After;
import org.junit.Test;
import tarsk.learning.DataMatch;
import tarsk.learning.DataSet;
import tarsk.learning.EM;

/** tarsk.learning.EM: options, learning with fixed nodes, and refused requests. */
public class EMTest {
    private final EM em = new EM();
    private final Network net = new Network();
    private final DataSet data = new DataSet();

    @After
    public void close() {
        em.close();
        net.close();
        data.close();
    }

    @Test
    public void aNetworkLearnedFromStatesThatAreNoIdentifiersMatchesItsData() throws Exception {
        // "Asy/Patch" and "5-12" become the outcomes Asy_Patch and x5_12; the same file then
        // matches the learned network, and EM and the validator run on it. Xray given 5-12:
        // Asy/Patch 3 times, Normal once; given <5 Normal 3 times, and the unseen Asy_Patch
        // gets 1/2 added to each count before normalising: (0.5, 3.5) / 4.
        java.io.File file = java.io.File.createTempFile("repaired", ".csv");
        file.deleteOnExit();
        java.nio.file.Files.write(file.toPath(), ("Xray,O2\nAsy/Patch,5-12\nAsy/Patch,5-12\nNormal,<5\n"
                + "Asy/Patch,5-12\nNormal,5-12\nNormal,<5\nNormal,<5\n").getBytes("UTF-8"));
        try (tarsk.learning.NaiveBayes bayes = new tarsk.learning.NaiveBayes(); DataSet fresh = new DataSet()) {
            data.readFile(file.getPath(), null, -1, Float.NaN, true);
            bayes.setClassVariableId("O2");
            try (Network learned = bayes.learn(data)) {
                assertArrayEquals(new String[] {"Asy_Patch", "Normal"}, learned.getOutcomeIds("Xray"));
                assertArrayEquals(new String[] {"x5_12", "x_5"}, learned.getOutcomeIds("O2"));
                fresh.readFile(file.getPath(), null, -1, Float.NaN, true);
                DataMatch[] matching = fresh.matchNetwork(learned);
                assertEquals(2, matching.length);
                em.setSeed(1);
                em.learn(fresh, learned, matching, (int[]) null);
                // Parent O2 first: rows 5-12 then <5, each over Asy_Patch, Normal.
                assertArrayEquals(new double[] {0.75, 0.25, 0.125, 0.875}, learned.getNodeDefinition("Xray"), 1e-12);
                try (tarsk.learning.Validator validator = new tarsk.learning.Validator(learned, fresh, matching)) {
                    validator.addClassNode("O2");
                    validator.test();
                    int[][] confusion = validator.getConfusionMatrix("O2");
                    assertEquals(4, confusion[0][0] + confusion[0][1]);
                    assertEquals(3, confusion[1][0] + confusion[1][1]);
                }
            }
        }
    }

    @Test
    public void options() {
        assertEquals(0, em.getEqSampleSize());
        assertTrue(em.getRandomizeParameters());
        assertFalse(em.getUniformizeParameters());
        assertEquals(0, em.getSeed());
        assertFalse(em.getRelevance());
        assertTrue(em.getAutoSlices());
        em.setEqSampleSize(10);
        assertEquals(0, em.getEqSampleSize());
        em.setRandomizeParameters(false);
        em.setEqSampleSize(10);
        assertEquals(10, em.getEqSampleSize());
        em.setUniformizeParameters(true);
        assertFalse(em.getRandomizeParameters());
        assertEquals(1, em.getEqSampleSize());
        em.setUniformizeParameters(false);
        em.setEqSampleSize(0);
        assertEquals(0, em.getEqSampleSize());
        em.setSeed(42);
        em.setRelevance(true);
        em.setAutoSlices(false);
        assertEquals(42, em.getSeed());
        assertTrue(em.getRelevance());
        assertFalse(em.getAutoSlices());
    }

    /** A data set without records holds nothing to learn from or validate on: refused, the tables kept. */
    @Test
    public void aDataSetWithoutRecordsIsRefused() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.3, 0.7));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(0.9, 0.1, 0.2, 0.8));
        data.addIntVariable("A", -1);
        data.addIntVariable("B", -1);
        DataMatch[] matches = data.matchNetwork(net);
        for (boolean random : new boolean[] {true, false}) {
            em.setRandomizeParameters(random);
            TARSKException e = org.junit.Assert.assertThrows(TARSKException.class,
                () -> em.learn(data, net, matches, (int[]) null));
            assertEquals(-1, e.getErrorCode());
            assertTrue(e.getMessage(), e.getMessage().contains("EM: the data set has no records (none is stored): "
                + "there is nothing to learn from, and the network keeps its tables"));
            assertArrayEquals(d(0.3, 0.7), net.getNodeDefinition("A"), 0);
            assertArrayEquals(d(0.9, 0.1, 0.2, 0.8), net.getNodeDefinition("B"), 0);
        }
        try (tarsk.learning.Validator validator = new tarsk.learning.Validator(net, data, matches)) {
            validator.addClassNode("B");
            TARSKException e = org.junit.Assert.assertThrows(TARSKException.class, validator::test);
            assertEquals(-1, e.getErrorCode());
            assertTrue(e.getMessage(), e.getMessage().contains("The data set has no records (none is stored): "
                + "there is nothing to validate the network on"));
            e = org.junit.Assert.assertThrows(TARSKException.class, () -> validator.leaveOneOut(em));
            assertEquals(-1, e.getErrorCode());
        }
    }

    /**
     * VRK_NOLEARN keeps the columns it names also on complete data. Six records, by hand: B given a0 (1, 2) / 3,
     * given a1 (2, 1) / 3.
     */
    @Test
    public void noLearnKeepsItsColumnsOnCompleteData() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(0.9, 0.1, 0.2, 0.8));
        data.addIntVariable("A", -1);
        data.addIntVariable("B", -1);
        Nets.addIntRecords(data, new int[][] {{0, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}, {1, 0}});
        DataMatch[] matches = data.matchNetwork(net);
        em.setRandomizeParameters(false);
        em.setEqSampleSize(0);
        net.setNodeUserProperties("B", new UserProperty[] {new UserProperty("VRK_NOLEARN", "ALL")});
        em.learn(data, net, matches, (int[]) null);
        assertArrayEquals(d(0.9, 0.1, 0.2, 0.8), net.getNodeDefinition("B"), 0);
        net.setNodeUserProperties("B", new UserProperty[] {new UserProperty("VRK_NOLEARN", "1")});
        em.learn(data, net, matches, (int[]) null);
        assertArrayEquals(d(1.0 / 3, 2.0 / 3, 0.2, 0.8), net.getNodeDefinition("B"), 1e-12);
        net.setNodeUserProperties("B", new UserProperty[0]);
        em.learn(data, net, matches, (int[]) null);
        assertArrayEquals(d(1.0 / 3, 2.0 / 3, 2.0 / 3, 1.0 / 3), net.getNodeDefinition("B"), 1e-12);
    }

    /** A -> B and nine complete records: A = 0 six times (B: 2 x 0, 4 x 1), A = 1 three times (B: 1 x 0, 2 x 1). */
    private DataMatch[] counted() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(0.5, 0.5, 0.5, 0.5));
        data.addIntVariable("A", -1);
        data.addIntVariable("B", -1);
        data.addIntVariable("unused", -1);
        int[][] rows = {{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 0}, {1, 1}, {1, 1}};
        Nets.addIntRecords(data, rows);
        return data.matchNetwork(net);
    }

    /**
     * Rain (plate, self-arc of order 1) -> Umbrella (plate) over two slices, learned from the slice columns of
     * six complete sequences (rain 0, rain 1, umbrella 0, umbrella 1): the first slice's table, the transition
     * table and the umbrella's table (over both slices) are the counted frequencies.
     */
    @Test
    public void learnsADynamicNetworkFromSliceColumns() {
        Nets.cpt(net, "Rain", ids("no", "yes"), ids(), d(0.5, 0.5));
        Nets.cpt(net, "Umbrella", ids("no", "yes"), ids("Rain"), d(0.5, 0.5, 0.5, 0.5));
        net.setNodeTemporalType("Umbrella", 3);
        net.setNodeTemporalType("Rain", 3);
        net.setSliceCount(2);
        net.addTemporalArc("Rain", "Rain", 1);
        for (String id : ids("Rain", "Rain_1", "Umbrella", "Umbrella_1")) data.addIntVariable(id, -1);
        int[][] rows = {{0, 0, 0, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}};
        for (int r = 0; r < rows.length; r++) {
            data.addEmptyRecord();
            for (int v = 0; v < 4; v++) data.setInt(v, r, rows[r][v]);
        }
        DataMatch[] matches = data.matchNetwork(net);
        assertEquals(4, matches.length);
        em.setRandomizeParameters(false);
        em.setEqSampleSize(0);
        em.learn(data, net, matches, new String[0]);
        assertArrayEquals(d(0.5, 0.5), net.getNodeDefinition("Rain"), 1e-12);
        assertArrayEquals(d(2.0 / 3, 1.0 / 3, 1.0 / 3, 2.0 / 3), net.getNodeTemporalDefinition("Rain", 1), 1e-12);
        assertArrayEquals(d(4.0 / 6, 2.0 / 6, 1.0 / 6, 5.0 / 6), net.getNodeDefinition("Umbrella"), 1e-12);
    }

    @Test
    public void learnsWithAndWithoutFixedNodes() {
        DataMatch[] matches = counted();
        em.setSeed(5);
        em.learn(data, net, matches, new String[] {"A"});
        assertArrayEquals(d(0.5, 0.5), net.getNodeDefinition("A"), 0);
        assertArrayEquals(d(2.0 / 6, 4.0 / 6, 1.0 / 3, 2.0 / 3), net.getNodeDefinition("B"), 1e-12);
        em.learn(data, net, matches, (int[]) null);
        assertArrayEquals(d(6.0 / 9, 3.0 / 9), net.getNodeDefinition("A"), 1e-12);
        double expected = 6 * Math.log(6.0 / 9) + 3 * Math.log(3.0 / 9) + 2 * Math.log(2.0 / 6)
            + 4 * Math.log(4.0 / 6) + Math.log(1.0 / 3) + 2 * Math.log(2.0 / 3);
        assertEquals(expected, em.getLastScore(), 1e-9);
    }

    /**
     * A (0.5, 0.5) -> Y, a fixed noisy-MAX node whose table is (0.905, 0.095 | 0.05, 0.95), and
     * 100 records of Y alone, State0 in 40: P(A) is learned as with that table written as a fixed
     * CPT. EM by hand from P(A = State0) = 0.5 (the posterior of A in each kind of record, averaged,
     * until the log-likelihood improves by a ratio below 1.0001) gives 0.40979989742 and the score
     * -67.30159716533 of its last pass.
     */
    @Test
    public void aFixedNoisyMaxNodeKeepsItsDefinition() {
        Nets.cpt(net, "A", ids("State0", "State1"), ids(), d(0.5, 0.5));
        Nets.node(net, Nets.NOISY_MAX, "Y", ids("State0", "State1"), ids("A"), d(0.9, 0.1, 0, 1, 0.05, 0.95));
        data.addIntVariable("Y", -1);
        for (int r = 0; r < 100; r++) {
            data.addEmptyRecord();
            data.setInt(0, r, r < 40 ? 0 : 1);
        }
        em.setRandomizeParameters(false);
        em.learn(data, net, data.matchNetwork(net), new String[] {"Y"});
        assertEquals(0.40979989742, net.getNodeDefinition("A")[0], 1e-10);
        assertEquals(-67.30159716533, em.getLastScore(), 1e-9);
        assertArrayEquals(d(0.9, 0.1, 0, 1, 0.05, 0.95), net.getNodeDefinition("Y"), 0);
    }

    /**
     * Rain -> Wet, Wet (0.9, 0.1 | 0.15, 0.85), and the columns Rain and Wett (misspelt): nothing in the data
     * bears on Wet, which keeps its table under a random start, and the log says so; Rain learns 4 yes in 6.
     */
    @Test
    public void aNodeTheDataSayNothingOfKeepsItsTable() throws Exception {
        Nets.cpt(net, "Rain", ids("yes", "no"), ids(), d(0.5, 0.5));
        Nets.cpt(net, "Wet", ids("yes", "no"), ids("Rain"), d(0.9, 0.1, 0.15, 0.85));
        data.addIntVariable("Rain", -1);
        data.addIntVariable("Wett", -1);
        Nets.addIntRecords(data, new int[][] {{0, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}});
        DataMatch[] matches = data.matchNetwork(net);
        java.nio.file.Path log = java.nio.file.Files.createTempFile("em", ".log");
        try {
            net.redirectLog(log.toString());
            em.setSeed(3);
            em.learn(data, net, matches, (int[]) null);
            assertArrayEquals(d(0.9, 0.1, 0.15, 0.85), net.getNodeDefinition("Wet"), 0);
            assertArrayEquals(d(4.0 / 6, 2.0 / 6), net.getNodeDefinition("Rain"), 1e-12);
            String text = new String(java.nio.file.Files.readAllBytes(log), java.nio.charset.StandardCharsets.UTF_8);
            assertTrue(text, text.endsWith("0: EM: node 'Wet' has no value in the data and no node below with one: "
                + "nothing in the data bears on its table, which it keeps (a column for it, or for a node below it, "
                + "lets EM learn it)\n"));
        } finally {
            java.nio.file.Files.delete(log);
        }
    }

    /**
     * A matching made for a network of three nodes names handle 2, no node of this one; a noisy-MAX
     * node in a network with a plate node elsewhere is refused naming it.
     */
    @Test
    public void refusalsSayWhatToDo() {
        Nets.cpt(net, "Rain", ids("yes", "no"), ids(), d(0.5, 0.5));
        data.addIntVariable("Rain", -1);
        Nets.addIntRecords(data, new int[][] {{0}, {1}});
        try (Network other = new Network()) {
            Nets.cpt(other, "Cloudy", ids("yes", "no"), ids(), d(0.5, 0.5));
            Nets.cpt(other, "Sprinkler", ids("yes", "no"), ids(), d(0.5, 0.5));
            Nets.cpt(other, "Rain", ids("yes", "no"), ids(), d(0.5, 0.5));
            DataMatch[] forOther = data.matchNetwork(other);
            failsWithCode(-2, "TARSK error -2 in function Learn. \nEM: entry 0 of the matching names node handle 2, "
                + "which is no node of the network: the matching was made for another network, or names a node "
                + "deleted since; match the data set to this network (matchNetwork of the data set)",
                () -> em.learn(data, net, forOther, (int[]) null));
        }
        Nets.node(net, Nets.NOISY_MAX, "Y", ids("State0", "State1"), ids("Rain"), d(0.9, 0.1, 0, 1, 0.05, 0.95));
        Nets.cpt(net, "P", ids("State0", "State1"), ids(), d(0.5, 0.5));
        net.setNodeTemporalType("P", 3);
        DataMatch[] matches = data.matchNetwork(net);
        failsWithCode(-51, "TARSK error -51 in function Learn. \nEM: noisy-max nodes are not supported in DBNs: node "
            + "'Y' is a noisy-MAX node in a network with plate nodes", () -> em.learn(data, net, matches, (int[]) null));
    }

    @Test
    public void refusedRequestsChangeNothing() {
        DataMatch[] matches = counted();
        double[] a = net.getNodeDefinition("A");
        fails("No matching specified: match the data set to the network first (DataSet.matchNetwork)",
                () -> em.learn(data, net, new DataMatch[0], (int[]) null));
        fails("No matching specified: match the data set to the network first (DataSet.matchNetwork)",
                () -> em.learn(data, net, null, (String[]) null));
        failsWithCode(-2, "TARSK error -2 in function Learn. \nEM: Invalid fixed node handle at index 0",
            () -> em.learn(data, net, matches, new int[] {999}));
        TARSKException e = org.junit.Assert.assertThrows(TARSKException.class,
            () -> em.learn(data, net, matches, new String[] {"Nope"}));
        assertTrue(e.getMessage(), e.getMessage().contains("Nope"));
        assertArrayEquals(a, net.getNodeDefinition("A"), 0);
        assertEquals(0.0, em.getLastScore(), 0);
    }
}
