package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;

import org.junit.Test;
import tarsk.learning.BayesianSearch;
import tarsk.learning.DataSet;
import tarsk.learning.Pattern;

/**
 * The answers the method comments give where they once said otherwise: values that mean "none"
 * (-2, -1, -8888, the empty text), setters that keep what they are not told to change, and the
 * operation named for each failure of a method that runs several.
 */
public class DocumentedAnswersTest {
    /** A fault node F (two faults once marked) over which a session can be made. */
    private static Network faultNetwork() {
        Network net = new Network();
        int f = net.addNode(NodeType.CPT, "F");
        net.setNodeDefinition(f, d(0.3, 0.7));
        net.setNodeDiagType(f, 0);
        return net;
    }

    /**
     * A decision's value as getNodeValue and Algorithm describe it: under Cooper's algorithm the
     * expected utilities per configuration of its indexing parents, its choices fastest; under the
     * best-policy algorithm an indicator of the recommended choice. The umbrella is taken (choice 0)
     * or left after a forecast (wet, fine) of the weather (rain 0.3, dry 0.7).
     */
    @Test
    public void aDecisionsValueIsLaidOutAsDocumented() {
        try (Network net = new Network()) {
            int weather = net.addNode(NodeType.CPT, "Weather");
            net.setNodeDefinition(weather, d(0.3, 0.7));
            int forecast = net.addNode(NodeType.CPT, "Forecast");
            net.addArc(weather, forecast);
            net.setNodeDefinition(forecast, d(0.8, 0.2, 0.1, 0.9));
            int umbrella = net.addNode(NodeType.DECISION, "Umbrella");
            net.addArc(forecast, umbrella);
            int comfort = net.addNode(NodeType.UTILITY, "Comfort");
            net.addArc(weather, comfort);
            net.addArc(umbrella, comfort);
            // Rain: 70 taken, 0 left; dry: 20 taken, 100 left.
            net.setNodeDefinition(comfort, d(70, 0, 20, 100));
            net.updateBeliefs();
            assertArrayEquals(new int[] {forecast}, net.getValueIndexingParents(umbrella));
            // P(rain | wet) = 0.3 * 0.8 / (0.3 * 0.8 + 0.7 * 0.1), P(rain | fine) = 0.3 * 0.2 / (0.3 * 0.2 + 0.7 * 0.9).
            double wet = 0.24 / 0.31;
            double fine = 0.06 / 0.69;
            double[] expected = {
                70 * wet + 20 * (1 - wet), 100 * (1 - wet),     // Forecast = wet: taken, left
                70 * fine + 20 * (1 - fine), 100 * (1 - fine),  // Forecast = fine: taken, left
            };
            assertArrayEquals(expected, net.getNodeValue(umbrella), 1e-12);

            net.setInfluenceDiagramAlgorithm(Algorithm.ID_BEST_POLICY);
            net.setEvidence(forecast, 0);
            net.updateBeliefs();
            // 58.7 against 22.6: take it.
            assertArrayEquals(d(1, 0), net.getNodeValue(umbrella), 0);
            assertEquals(0, net.getValueIndexingParents(umbrella).length);
            net.setEvidence(forecast, 1);
            net.updateBeliefs();
            // 24.3 against 91.3: leave it.
            assertArrayEquals(d(0, 1), net.getNodeValue(umbrella), 0);
        }
    }

    /**
     * The undefined-value marker as getNodeValue describes it: A is always 0, and B (B | A = (0, 1),
     * (0.5, 0.5)) is then always 1; B is seen before D, and U(B, D) = (1, 2, 3, 4). After B = 1 the
     * choices are worth 3 and 4; B = 0 is impossible, and its cells hold 2^-1021. A decision the user
     * makes has one cell per choice and no indexing parents.
     */
    @Test
    public void anImpossibleObservationHoldsTheUndefinedMarker() {
        try (Network net = new Network()) {
            int a = net.addNode(NodeType.CPT, "A");
            net.setNodeDefinition(a, d(1, 0));
            int b = net.addNode(NodeType.CPT, "B");
            net.addArc(a, b);
            net.setNodeDefinition(b, d(0, 1, 0.5, 0.5));
            int decision = net.addNode(NodeType.DECISION, "D");
            net.addArc(b, decision);
            int u = net.addNode(NodeType.UTILITY, "U");
            net.addArc(b, u);
            net.addArc(decision, u);
            net.setNodeDefinition(u, d(1, 2, 3, 4));
            net.updateBeliefs();
            double marker = Math.scalb(1.0, -1021);
            assertEquals(4.450147717014403e-308, marker, 0);
            assertArrayEquals(new int[] {b}, net.getValueIndexingParents(decision));
            assertArrayEquals(d(marker, marker, 3, 4), net.getNodeValue(decision), 0);
            net.setEvidence(decision, 1);
            assertEquals(0, net.getValueIndexingParents(decision).length);
            net.updateBeliefs();
            assertArrayEquals(d(0, 1), net.getNodeValue(decision), 0);
        }
    }

    /**
     * Polytree propagation takes no loop: updateBeliefs refuses -1, as its comment lists, for a
     * network whose arcs join A and C by two paths, and for an influence diagram with the same loop
     * in its chance part, under Cooper's algorithm and the best-policy algorithm alike.
     */
    @Test
    public void polytreePropagationRefusesALoopWithMinusOne() {
        String notSingly = "PolyTree algorithm can not be applied to this network, because it is not singly connected.";
        try (Network net = new Network()) {
            int a = net.addNode(NodeType.CPT, "A");
            int b = net.addNode(NodeType.CPT, "B");
            net.addArc(a, b);
            int c = net.addNode(NodeType.CPT, "C");
            net.addArc(a, c);
            net.addArc(b, c);
            net.setBayesianAlgorithm(Algorithm.POLYTREE);
            TARSKException plain = assertThrows(TARSKException.class, net::updateBeliefs);
            assertEquals(-1, plain.getErrorCode());
            assertTrue(plain.getMessage(), plain.getMessage().startsWith("TARSK error -1 in function UpdateBeliefs"));
            assertTrue(plain.getMessage(), plain.getMessage().endsWith("\n" + notSingly));
            int decision = net.addNode(NodeType.DECISION, "D");
            net.addArc(c, decision);
            int u = net.addNode(NodeType.UTILITY, "U");
            net.addArc(decision, u);
            net.setNodeDefinition(u, d(1, 2));
            for (int algorithm : new int[] {Algorithm.ID_COOPER, Algorithm.ID_BEST_POLICY}) {
                net.setInfluenceDiagramAlgorithm(algorithm);
                if (algorithm == Algorithm.ID_BEST_POLICY) net.setEvidence(c, 0);
                TARSKException e = assertThrows(TARSKException.class, net::updateBeliefs);
                assertEquals(-1, e.getErrorCode());
                assertTrue(e.getMessage(), e.getMessage().contains("\n" + notSingly + "\n"));
            }
        }
    }

    @Test
    public void sessionAnswersMinusTwoForNoSingleFault() {
        try (Network net = faultNetwork(); DiagNetwork session = new DiagNetwork(net)) {
            // No outcome is marked as a fault yet.
            assertEquals(0, session.getFaultCount());
            assertEquals(-2, session.findMostLikelyFault());
            assertEquals(-2, session.getPursuedFault());
        }
        try (Network net = faultNetwork()) {
            net.setFaultOutcome("F", 0, true);
            net.setFaultOutcome("F", 1, true);
            try (DiagNetwork session = new DiagNetwork(net)) {
                // The more likely fault, State1 (0.7), is pursued from the start.
                assertEquals(1, session.findMostLikelyFault());
                assertEquals(1, session.getPursuedFault());
                session.setPursuedFaults(new int[] {0, 1});
                assertEquals(-2, session.getPursuedFault());
                assertArrayEquals(new int[] {0, 1}, session.getPursuedFaults());
            }
        }
    }

    @Test
    public void temporalOrdersOfNodesOutsideThePlate() {
        try (Network net = new Network()) {
            int x = net.addNode(NodeType.CPT, "X");
            assertEquals(0, net.getMaxTemporalOrder());
            assertEquals(0, net.getSliceCount());
            assertEquals(-2, net.getMaxNodeTemporalOrder(x));
            failsWithCode(-2, "TARSK error -2 in function GetTemporalOrders. \nNode 'X' is a contemporal node: only plate "
                    + "nodes have temporal orders", () -> net.getTemporalOrders(x));
            assertFalse(net.temporalArcExists(x, x, 1));
            // Asking (and being refused) leaves the network without a dynamic part.
            assertEquals(0, net.getSliceCount());
            assertEquals(0, net.getMaxTemporalOrder());
            net.setSliceCount(4);
            assertEquals(-1, net.getMaxTemporalOrder());
            net.setNodeTemporalType(x, 3);
            assertEquals(0, net.getMaxNodeTemporalOrder(x));
            net.addTemporalArc(x, x, 2);
            assertEquals(2, net.getMaxNodeTemporalOrder("X"));
            assertEquals(2, net.getMaxTemporalOrder());
        }
    }

    /**
     * Settings that cannot take effect are ignored without an exception, as their comments say: an
     * unknown algorithm code, and a slice count below 1, which leaves a network without a dynamic
     * part without one.
     */
    @Test
    public void settingsThatCannotTakeEffectAreIgnored() {
        try (Network net = new Network()) {
            net.setBayesianAlgorithm(Algorithm.LOOPY_PROPAGATION);
            net.setBayesianAlgorithm(99);
            net.setBayesianAlgorithm(-1);
            assertEquals(Algorithm.LOOPY_PROPAGATION, net.getBayesianAlgorithm());
            net.setInfluenceDiagramAlgorithm(7);
            assertEquals(0, net.getInfluenceDiagramAlgorithm());
            assertEquals(0, net.getSliceCount());
            net.setSliceCount(0);
            assertEquals(0, net.getSliceCount());
            assertEquals(0, net.getMaxTemporalOrder());
            net.setSliceCount(4);
            net.setSliceCount(-3);
            assertEquals(4, net.getSliceCount());
        }
    }

    @Test
    public void emptyTextsAndMarkers() {
        try (Network net = new Network()) {
            int a = net.addNode(NodeType.CPT, "A");
            assertEquals("", net.getNodeQuestion(a));
            assertEquals("", net.getOutcomeLabel(a, 0));
            assertEquals(null, net.getOutcomeFix(a, 0));
            assertEquals(-8888, net.getSubmodelOfSubmodel(net.getMainSubmodel()));
            assertEquals(new java.awt.Dimension(-2147483647, -2147483647), net.getNodeChartSize(a));
            assertArrayEquals(d(0.0), net.getNodeCost(a), 0.0);
        }
    }

    @Test
    public void noisySynchronizationCannotBeSwitchedOff() {
        try (Network net = new Network()) {
            int p = net.addNode(NodeType.CPT, "P");
            int n = net.addNode(NodeType.NOISY_MAX, "N");
            net.addArc(p, n);
            double[] expanded = net.getNoisyExpandedDefinition(n);
            net.setNoisySynchronized(n, false);
            net.setNoisySynchronized("P", false);
            net.setNoisySynchronized(99, false);
            assertTrue(net.isNoisySynchronized(n));
            assertTrue(net.isNoisyExpanded(n));
            assertArrayEquals(expanded, net.getNoisyExpandedDefinition(n), 0.0);
            // A change of the parameters reaches the expanded table at once: rows P = State0,
            // P = State1 (the distinguished state) and the leak; with P = State0 the child is
            // State0 unless both the parent's and the leak's causes fail (noisy-OR).
            double[] parameters = net.getNodeDefinition(n);
            parameters[0] = 0.9;
            parameters[1] = 0.1;
            net.setNodeDefinition(n, parameters);
            double leak = parameters[4];
            assertEquals(1 - (1 - 0.9) * (1 - leak), net.getNoisyExpandedDefinition(n)[0], 1e-12);
            assertEquals(leak, net.getNoisyExpandedDefinition(n)[2], 1e-12);
        }
    }

    @Test
    public void intervalsClearOutcomeIdentifiersOnlyWhenAsked() {
        try (Network net = new Network()) {
            int a = net.addNode(NodeType.CPT, "A");
            net.setIntervals(a, d(0, 1, 2), false);
            assertTrue(net.hasOutcomeIds(a));
            assertArrayEquals(new String[] {"State0", "State1"}, net.getOutcomeIds(a));
            // Three bounds more make three outcomes more, added at the end.
            net.setIntervals(a, d(0, 1, 2, 3, 4, 5), true);
            assertEquals(5, net.getOutcomeCount(a));
            assertFalse(net.hasOutcomeIds(a));
        }
    }

    @Test
    public void temporalDefinitionFailuresNameTheirOperation() {
        try (Network net = new Network()) {
            net.setSliceCount(3);
            int c = net.addNode(NodeType.CPT, "C");
            int m = net.addNode(NodeType.NOISY_MAX, "M");
            net.setNodeTemporalType(c, 3);
            net.setNodeTemporalType(m, 3);
            net.addTemporalArc(c, c, 1);
            net.addTemporalArc(c, m, 1);
            failsWithCode(-2, "TARSK error -2 in function SetTemporalDefinition. \nCannot set the temporal definition of"
                    + " order 0 of node 'C': temporal orders are 1 or more, and the table of order 0 is the node's own"
                    + " definition (setNodeDefinition)",
                          () -> net.setNodeTemporalDefinition(c, 0, net.getNodeDefinition(c)));
            failsWithCode(-2, "TARSK error -2 in function SetTemporalDefinition. \nCannot set the temporal definition of"
                    + " order 0 of node 'M': temporal orders are 1 or more, and the table of order 0 is the node's own"
                    + " definition (setNodeDefinition)",
                          () -> net.setNodeTemporalDefinition(m, 0, net.getNodeDefinition(m)));
            double[] table = d(0.1, 0.9, 0.6, 0.4);
            net.setNodeTemporalDefinition(c, 1, table);
            assertArrayEquals(table, net.getNodeTemporalDefinition(c, 1), 0.0);
        }
    }

    @Test
    public void patternsKeepTheirMarksAndMakeUniformTables() {
        try (Pattern p = new Pattern(); DataSet data = new DataSet()) {
            p.setSize(2);
            p.setEdge(0, 1, 2);
            p.setEdge(1, 0, 1);
            p.setSize(3);
            assertEquals(2, p.getEdge(0, 1));
            assertEquals(1, p.getEdge(1, 0));
            assertEquals(0, p.getEdge(2, 0));
            assertEquals(0, p.getEdge(1, 2));
            p.setEdge(1, 0, 0);
            data.addIntVariable("A", -1);
            data.addIntVariable("B", -1);
            data.addIntVariable("C", -1);
            data.setStateNames(1, new String[] {"lo", "mid", "hi"});
            for (int r = 0; r < 5; r++) {
                data.addEmptyRecord();
                data.setInt(0, r, r % 2);
                data.setInt(1, r, r % 3);
                data.setInt(2, r, (r + 1) % 2);
            }
            try (Network net = p.makeNetwork(data)) {
                assertArrayEquals(new String[] {"A"}, net.getParentIds("B"));
                assertArrayEquals(new String[] {"lo", "mid", "hi"}, net.getOutcomeIds("B"));
                // Nothing is learned: every row of every table is uniform.
                double[] b = net.getNodeDefinition("B");
                assertEquals(6, b.length);
                for (double v : b) {
                    assertEquals(1.0 / 3, v, 1e-12);
                }
                for (double v : net.getNodeDefinition("C")) {
                    assertEquals(0.5, v, 1e-12);
                }
            }
        }
    }

    /**
     * A plate node's value holds every slice, slice 0 first and the outcome fastest. X starts at
     * (0.8, 0.2) and always moves to x1: slices 1 and 2 are (0, 1).
     */
    @Test
    public void aPlateNodesValueHoldsTheSlicesInOrder() {
        try (Network net = new Network()) {
            int x = Nets.cpt(net, "X", Nets.ids("x0", "x1"), Nets.ids(), d(0.8, 0.2));
            net.setSliceCount(3);
            net.setNodeTemporalType(x, 3);
            net.addTemporalArc(x, x, 1);
            net.setNodeTemporalDefinition(x, 1, d(0, 1, 0, 1));
            net.updateBeliefs();
            assertArrayEquals(d(0.8, 0.2, 0, 1, 0, 1), net.getNodeValue(x), 1e-12);
        }
    }

    /**
     * Fault F (prior 1/2) and fault G (3/10) with the tests T1, T2 and T3 of F. Under the measure
     * 0x800 a test's value is the largest change of P(F) over its outcomes, signed:
     * T1 (P(pos | F) 0.9, P(pos | ok) 0.5): neg takes P(F) to 0.05 / 0.3, a change of -1/3;
     * T2 (0.1, 0.7): pos takes it to 0.05 / 0.4, -0.375;
     * T3 (0.5, 0.3): pos takes it to 0.25 / 0.4, +0.125.
     * The tests come by the size of that change (their value, none having a cost): T2, T1, T3.
     * With F and G pursued the measure 0x101 takes the largest signed change over both faults,
     * and G does not move: the same values.
     */
    @Test
    public void testsAreRankedByTheSizeOfASignedMeasure() {
        try (Network net = new Network()) {
            Nets.cpt(net, "F", Nets.ids("faulty", "ok"), Nets.ids(), d(0.5, 0.5));
            Nets.cpt(net, "G", Nets.ids("broken", "fine"), Nets.ids(), d(0.3, 0.7));
            double[][] tests = {{0.9, 0.5}, {0.1, 0.7}, {0.5, 0.3}};
            for (int t = 0; t < tests.length; t++) {
                String id = "T" + (t + 1);
                Nets.cpt(net, id, Nets.ids("pos", "neg"), Nets.ids("F"),
                         d(tests[t][0], 1 - tests[t][0], tests[t][1], 1 - tests[t][1]));
                net.setNodeDiagType(id, 1);
                net.setRanked(id, true);
            }
            for (String fault : new String[] {"F", "G"}) {
                net.setNodeDiagType(fault, 0);
                net.setFaultOutcome(fault, 0, true);
            }
            try (DiagNetwork diag = new DiagNetwork(net)) {
                diag.setPursuedFault(diag.getFaultIndex("F", "faulty"));
                assertEquals(0x800, diag.getSingleFaultAlgorithm());
                String[] order = {"T2", "T1", "T3"};
                double[] values = {-0.375, -1 / 3.0, 0.125};
                ObservationInfo[] ranked = diag.update().observations;
                for (int i = 0; i < 3; i++) {
                    assertEquals(order[i], net.getNodeId(ranked[i].node));
                    assertEquals(Math.abs(values[i]), ranked[i].measure3, 1e-12);
                    assertEquals(values[i], ranked[i].measure1, 1e-12);
                }
                diag.setPursuedFaults(new int[] {diag.getFaultIndex("F", "faulty"), diag.getFaultIndex("G", 0)});
                assertEquals(0x101, diag.getMultiFaultAlgorithm());
                ranked = diag.update().observations;
                for (int i = 0; i < 3; i++) {
                    assertEquals(order[i], net.getNodeId(ranked[i].node));
                    assertEquals(Math.abs(values[i]), ranked[i].measure3, 1e-12);
                    assertEquals(values[i], ranked[i].measure1, 1e-12);
                }
            }
        }
    }

    /** The entropy in bits of a fault of probability p (against the rest of its node). */
    private static double bits(double p) {
        return -(p * Math.log(p) + (1 - p) * Math.log(1 - p)) / Math.log(2);
    }

    /**
     * Fault F of prior 0.2 and the test T (P(pos | F) 0.9, P(pos | ok) 0.5): pos (0.58) takes P(F)
     * to 0.18 / 0.58, neg (0.42) to 0.02 / 0.42. The measure 0x400 is the expected change of F's
     * entropy in bits, 0x200 the same relative to the entropy before.
     */
    @Test
    public void theEntropyMeasuresAreTheExpectedChangeOfTheFaultsEntropy() {
        try (Network net = new Network()) {
            Nets.cpt(net, "F", Nets.ids("faulty", "ok"), Nets.ids(), d(0.2, 0.8));
            Nets.cpt(net, "T", Nets.ids("pos", "neg"), Nets.ids("F"), d(0.9, 0.1, 0.5, 0.5));
            net.setNodeDiagType("F", 0);
            net.setFaultOutcome("F", 0, true);
            net.setNodeDiagType("T", 1);
            net.setRanked("T", true);
            double before = bits(0.2);
            double change = Math.abs(0.58 * bits(0.18 / 0.58) + 0.42 * bits(0.02 / 0.42) - before);
            try (DiagNetwork diag = new DiagNetwork(net)) {
                diag.setPursuedFault(0);
                diag.setSingleFaultAlgorithm(0x400);
                assertEquals(change, diag.update().observations[0].measure1, 1e-12);
                diag.setSingleFaultAlgorithm(0x200);
                assertEquals(change / before, diag.update().observations[0].measure1, 1e-12);
            }
        }
    }

    /**
     * Complete data with an equivalent sample size of 0: the frequencies counted, except that a row
     * where an outcome was never counted gets 1/n on each entry first. A (a0, a1) -> B (b0, b1) over
     * (a0, b0), (a0, b0), (a0, b1): A counts (3, 0), so (3.5, 0.5) / 4; B given a0 counts (2, 1);
     * B given a1 counts nothing and becomes (1/2, 1/2).
     */
    @Test
    public void anEquivalentSampleSizeOfZeroStillAddsOneNthToRowsWithAnOutcomeNeverCounted() {
        try (Network net = new Network(); DataSet data = new DataSet(); tarsk.learning.EM em = new tarsk.learning.EM()) {
            Nets.cpt(net, "A", Nets.ids("a0", "a1"), Nets.ids(), d(0.1, 0.9));
            Nets.cpt(net, "B", Nets.ids("b0", "b1"), Nets.ids("A"), d(0.1, 0.9, 0.1, 0.9));
            data.addIntVariable("A", -1);
            data.addIntVariable("B", -1);
            int[][] rows = {{0, 0}, {0, 0}, {0, 1}};
            Nets.addIntRecords(data, rows);
            em.setRandomizeParameters(false);
            em.setEqSampleSize(0);
            em.learn(data, net, new tarsk.learning.DataMatch[] {new tarsk.learning.DataMatch(0, 0),
                new tarsk.learning.DataMatch(1, 1)}, (int[]) null);
            assertArrayEquals(d(0.875, 0.125), net.getNodeDefinition("A"), 1e-12);
            assertArrayEquals(d(2 / 3.0, 1 / 3.0, 0.5, 0.5), net.getNodeDefinition("B"), 1e-12);
        }
    }

    /**
     * An edge marked 2 both ways (a two-way arc) makes no cycle and no DAG; arcs marked one way
     * around a loop make a cycle.
     */
    @Test
    public void aTwoWayArcIsNoCycleAndNoDag() {
        try (Pattern p = new Pattern()) {
            p.setSize(3);
            p.setEdge(0, 1, 2);
            p.setEdge(1, 0, 2);
            assertFalse(p.hasCycle());
            assertFalse(p.isDAG());
            p.setEdge(1, 0, 0);
            p.setEdge(1, 2, 2);
            assertTrue(p.isDAG());
            p.setEdge(2, 0, 2);
            assertTrue(p.hasCycle());
            assertFalse(p.isDAG());
        }
    }

    @Test
    public void learnersRefuseNullKnowledge() {
        try (BayesianSearch search = new BayesianSearch()) {
            fails("Unexpected null BkKnowledge object.", () -> search.setBkKnowledge(null));
        }
    }
}
