package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.cpt;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/**
 * A diagnosis session driven from Java: fault F (prior 0.1) with test T (P(pos | F) = 0.9,
 * P(pos | ok) = 0.2), and a second fault G (prior 0.3) that no test sees. The ranking equals the
 * one worked by hand in the engine's own tests.
 */
public class DiagNetworkTest extends NetworkFixture {
    private static final double EPS = 1e-12;
    private static final double POS = 0.27;
    private static final double F_IF_POS = 0.09 / 0.27;
    private static final double F_IF_NEG = 0.01 / 0.73;

    private DiagNetwork diag;

    @Before
    public void build() {
        Nets.faultsAndTest(net);
        diag = new DiagNetwork(net);
    }

    @After
    public void closeSession() {
        diag.close();
    }

    @Test
    public void theMostLikelyFaultIsPursuedFromTheStart() {
        assertEquals(2, diag.getFaultCount());
        assertEquals(1, diag.getFaultIndex("G", "broken"));
        assertEquals(1, diag.getPursuedFault());
        assertEquals(1, diag.findMostLikelyFault());
        FaultInfo g = diag.getFault(1);
        assertEquals(net.getNode("G"), g.node);
        assertEquals(0.3, g.probability, EPS);
        assertTrue(g.isPursued);
        assertEquals("G", diag.getFaultNodeId(1));
        assertEquals("broken", diag.getFaultOutcomeId(1));
    }

    @Test
    public void rankingEqualsTheHandWorkedValues() {
        diag.setPursuedFault(diag.getFaultIndex("F", 0));
        DiagResults results = diag.update();
        assertEquals(1, results.observations.length);
        ObservationInfo t = results.observations[0];
        assertEquals(net.getNode("T"), t.node);
        // Code 0x800: the strength is the largest change; without a cost it is also the value.
        assertEquals(F_IF_POS - 0.1, t.measure3, EPS);
        assertEquals(F_IF_POS - 0.1, t.measure1, EPS);
        assertEquals(0.0, t.measure2, 0.0);
        assertArrayEquals(d(POS, 1 - POS), t.details1, EPS);
        assertArrayEquals(d(F_IF_POS, F_IF_NEG), t.details2, EPS);
        assertArrayEquals(d(F_IF_POS - 0.1, F_IF_NEG - 0.1), t.details3, EPS);
        // Faults by decreasing probability.
        assertEquals(2, results.faults.length);
        assertEquals(1, results.faults[0].index);
        assertEquals(0.3, results.faults[0].probability, EPS);
        assertEquals(0, results.faults[1].index);
        assertTrue(results.faults[1].isPursued);
        assertFalse(results.faults[0].isPursued);
    }

    @Test
    public void entropyCodeGivesItsStrengthAsFirstMeasure() {
        // A session made over a network whose test has a cost.
        diag.close();
        net.setNodeCost("T", d(0.05));
        diag = new DiagNetwork(net);
        diag.setPursuedFault(0);
        diag.setSingleFaultAlgorithm(0x400);
        ObservationInfo t = diag.update().observations[0];
        double h0 = h2(0.1);
        double strength = Math.abs(POS * h2(F_IF_POS) + (1 - POS) * h2(F_IF_NEG) - h0);
        assertEquals(strength, t.measure1, EPS);
        assertEquals(0.05, t.measure2, 0.0);
        assertEquals(strength - 0.05, t.measure3, EPS);
    }

    private static double h2(double p) {
        return -p * Math.log(p) / Math.log(2) - (1 - p) * Math.log(1 - p) / Math.log(2);
    }

    @Test
    public void observationsByHandleAndIdentifier() {
        assertArrayEquals(ids("T"), diag.getUnperformedObservationIds());
        diag.instantiateObservation("T", "neg");
        assertEquals(0, diag.getUnperformedTestCount());
        diag.releaseObservation("T");
        assertArrayEquals(new int[] {net.getNode("T")}, diag.getUnperformedObservations());
        failsWithCode(-2, "TARSK error -2 in function ReleaseObservation"
            + ". \nNode 'T' has no observed outcome to release", () -> diag.releaseObservation("T"));
        fails("Invalid outcome index 2 for node 'T', valid indices are 0..1",
            () -> diag.instantiateObservation("T", 2));
        diag.restart();
        assertEquals(1, diag.getUnperformedTestCount());
    }

    @Test
    public void refusals() {
        fails("Invalid fault index 2; valid indices are 0..1", () -> diag.getFault(2));
        fails("Fault indices array cannot be null", () -> diag.setPursuedFaults(null));
        failsWithCode(-2, "TARSK error -2 in function SetPursuedFaults"
            + ". \nThe list of faults to pursue is empty: pursue at least one",
                () -> diag.setPursuedFaults(new int[0]));
        failsWithCode(-2, "TARSK error -2 in function SetSingleFaultAlgorithm"
            + ". \n0x101 is no single-fault measure; the measures are 0x200 (the change of the entropy of the "
            + "pursued fault relative to its prior entropy), 0x400 (the change of that entropy, in bits) and 0x800 "
            + "(the largest change of the pursued fault's probability, signed)",
            () -> diag.setSingleFaultAlgorithm(0x101));
        failsWithCode(-2, "TARSK error -2 in function FindFault"
            + ". \nOutcome 'pos' of node 'T' is no fault of this session: node 'T' has no faults (setNodeDiagType "
            + "and setFaultOutcome make them; restart the session after)", () -> diag.getFaultIndex("T", 0));
        assertArrayEquals(new int[] {1}, diag.getPursuedFaults());
        net.setMandatory("T", true);
        assertFalse(diag.mandatoriesInstantiated());
        failsWithCode(-2, "TARSK error -2 in function UpdateTestStrengths"
            + ". \nThe mandatory observations 'T' have no outcome yet: instantiate them before the tests are ranked",
                () -> diag.update());
    }

    @Test
    public void optionsAndSeveralPursuedFaults() {
        assertEquals(0x800, diag.getSingleFaultAlgorithm());
        assertEquals(0x101, diag.getMultiFaultAlgorithm());
        diag.setMultiFaultAlgorithm(0x24);
        assertEquals(0x24, diag.getMultiFaultAlgorithm());
        diag.setDSep(true);
        assertTrue(diag.getDSep());
        diag.setPursuedFaults(new int[] {0, 1});
        assertEquals(-2, diag.getPursuedFault());
        DiagResults results = diag.update();
        // The joint-entropy family writes no per-outcome values.
        assertNull(results.observations[0].details1);
        assertNull(results.observations[0].details2);
        assertEquals(results.observations[0].measure3, results.observations[0].measure1, 0.0);
    }

    @Test
    public void aSessionWhoseNetworkWasClosedRefusesAndClosesSafely() {
        net.close();
        fails("The tarsk.Network of this tarsk.DiagNetwork was closed: its native network is gone",
            () -> diag.getFaultCount());
        diag.close();
        assertTrue(diag.isClosed());
    }

    /**
     * A test group Grp (cost 5) over T (costs 1, 2 by Grp's outcomes) and T2 (3, 4), a test of the
     * other fault: while neither is performed each is charged its cost at Grp's outcome 1 plus the
     * group's, 7 and 9, under the single-fault and the multi-fault measures alike; once T2 is
     * performed, T costs 2. Grp's node is read at outcome 1 for the costs only: T's strength is the
     * one worked by hand without it.
     */
    @Test
    public void everyMeasureChargesATestGroupUntilOneOfItsTestsIsPerformed() {
        diag.close();
        cpt(net, "Grp", ids("off", "on"), ids(), d(0.5, 0.5));
        cpt(net, "T2", ids("pos", "neg"), ids("G"), d(0.7, 0.3, 0.4, 0.6));
        net.setNodeDiagType("T2", 1);
        net.setRanked("T2", true);
        net.setNodeUserProperties("Grp", new UserProperty[] {new UserProperty("DIAG_TESTGROUPCOST", "True")});
        net.addCostArc("Grp", "T");
        net.addCostArc("Grp", "T2");
        net.setNodeCost("Grp", d(5));
        net.setNodeCost("T", d(1, 2));
        net.setNodeCost("T2", d(3, 4));
        net.setUserProperties(new UserProperty[] {new UserProperty("DIAG_alphaValue", "0")});
        diag = new DiagNetwork(net);
        for (int multi = 0; multi < 2; multi++) {
            if (multi == 0) {
                diag.setPursuedFault(diag.getFaultIndex("F", 0));
            } else {
                diag.setPursuedFaults(new int[] {diag.getFaultIndex("F", 0), diag.getFaultIndex("G", 0)});
            }
            ObservationInfo[] obs = diag.update().observations;
            assertEquals(2, obs.length);
            for (ObservationInfo o : obs) {
                assertEquals(o.node == net.getNode("T") ? 7.0 : 9.0, o.measure2, 0.0);
            }
            if (multi == 0) {
                ObservationInfo t = obs[0].node == net.getNode("T") ? obs[0] : obs[1];
                assertEquals(F_IF_POS - 0.1, t.measure1, EPS);
            }
        }
        diag.instantiateObservation("T2", "pos");
        for (int multi = 0; multi < 2; multi++) {
            if (multi == 0) {
                diag.setPursuedFault(diag.getFaultIndex("F", 0));
            } else {
                diag.setPursuedFaults(new int[] {diag.getFaultIndex("F", 0), diag.getFaultIndex("G", 0)});
            }
            ObservationInfo[] obs = diag.update().observations;
            assertEquals(1, obs.length);
            assertEquals(net.getNode("T"), obs[0].node);
            assertEquals(2.0, obs[0].measure2, 0.0);
        }
    }

    /**
     * A cost never raises a test: T2 tells as much as T but costs 1, so its value is its strength
     * less the cost, about -0.77, and it comes after T (+0.23). With the weight of costs
     * (DIAG_alphaValue) at 0 the two tie, and ties keep the order of the unperformed tests.
     */
    @Test
    public void aCostNeverRaisesATest() {
        diag.close();
        cpt(net, "T2", ids("pos", "neg"), ids("F"), d(0.9, 0.1, 0.2, 0.8));
        net.setNodeDiagType("T2", 1);
        net.setRanked("T2", true);
        net.setNodeCost("T2", d(1.0));
        diag = new DiagNetwork(net);
        diag.setPursuedFault(0);
        ObservationInfo[] obs = diag.update().observations;
        assertEquals(2, obs.length);
        assertEquals(net.getNode("T"), obs[0].node);
        assertEquals(F_IF_POS - 0.1, obs[0].measure3, EPS);
        assertEquals(net.getNode("T2"), obs[1].node);
        assertEquals(F_IF_POS - 0.1 - 1.0, obs[1].measure3, EPS);
        assertEquals(F_IF_POS - 0.1, obs[1].measure1, EPS);  // the strength, before the cost
        assertEquals(1.0, obs[1].measure2, 0.0);
        assertEquals(new UserProperty("DIAG_alphaValue", "1").toString(), net.getUserProperties()[0].toString());

        net.setUserProperties(new UserProperty[] {new UserProperty("DIAG_alphaValue", "0.25")});
        obs = diag.update().observations;
        assertEquals(net.getNode("T"), obs[0].node);
        assertEquals(F_IF_POS - 0.1 - 0.25, obs[1].measure3, EPS);
        net.setUserProperties(new UserProperty[] {new UserProperty("DIAG_alphaValue", "0")});
        obs = diag.update().observations;
        assertArrayEquals(new int[] {net.getNode("T"), net.getNode("T2")}, new int[] {obs[0].node, obs[1].node});
        assertEquals(obs[0].measure3, obs[1].measure3, EPS);
    }

    /**
     * F (0.3, 0.7), fault F = 1: T1 (0.9, 0.1 | 0.1, 0.9) free and T2 (0.7, 0.3 | 0.3, 0.7) at cost
     * 0.4. Each test's largest change lowers P(F = 1): T1 = 0 takes it to 0.07 / 0.34, a change of
     * -0.494, T2 = 0 to 0.5, -0.2. T1's value is 0.494, T2's 0.2 - 0.4 = -0.2: T1 comes first.
     */
    @Test
    public void aSignedStrengthCountsByItsSizeLessTheCost() {
        diag.close();
        try (Network n = new Network()) {
            cpt(n, "F", ids("ok", "faulty"), ids(), d(0.3, 0.7));
            cpt(n, "T2", ids("a", "b"), ids("F"), d(0.7, 0.3, 0.3, 0.7));
            cpt(n, "T1", ids("a", "b"), ids("F"), d(0.9, 0.1, 0.1, 0.9));
            n.setNodeDiagType("F", 0);
            n.setFaultOutcome("F", "faulty", true);
            for (String t : ids("T1", "T2")) {
                n.setNodeDiagType(t, 1);
                n.setRanked(t, true);
            }
            n.setNodeCost("T2", d(0.4));
            try (DiagNetwork session = new DiagNetwork(n)) {
                ObservationInfo[] obs = session.update().observations;
                assertEquals("T1", n.getNodeId(obs[0].node));
                assertEquals(0.07 / 0.34 - 0.7, obs[0].measure1, EPS);
                assertEquals(0.7 - 0.07 / 0.34, obs[0].measure3, EPS);
                assertEquals("T2", n.getNodeId(obs[1].node));
                assertEquals(-0.2, obs[1].measure1, EPS);
                assertEquals(-0.2, obs[1].measure3, EPS);
            }
        }
        diag = new DiagNetwork(net);
    }

    /**
     * F (0.7, 0.3), fault F = 1, with the test T (0.8, 0.2 | 0.3, 0.7); after the first ranking F
     * becomes (0.4, 0.6) and T (0.9, 0.1 | 0.1, 0.9). The session ranks from the tables the network
     * has now, those the fault's probability comes from, whether it goes on or is restarted, as a
     * new session does. By Bayes' rule: P(T = 0) = 0.4 * 0.9 + 0.6 * 0.1 = 0.42, P(F = 1 | T = 0) =
     * 0.06 / 0.42, P(F = 1 | T = 1) = 0.54 / 0.58; the largest change is 0.06 / 0.42 - 0.6 = -0.457.
     */
    @Test
    public void aRankingReadsTheTablesTheNetworkHasNow() {
        diag.close();
        for (boolean restart : new boolean[] {false, true}) {
            try (Network n = new Network()) {
                cpt(n, "F", ids("ok", "faulty"), ids(), d(0.7, 0.3));
                cpt(n, "T", ids("a", "b"), ids("F"), d(0.8, 0.2, 0.3, 0.7));
                n.setNodeDiagType("F", 0);
                n.setFaultOutcome("F", "faulty", true);
                n.setNodeDiagType("T", 1);
                n.setRanked("T", true);
                try (DiagNetwork session = new DiagNetwork(n)) {
                    session.setPursuedFault(0);
                    ObservationInfo before = session.update().observations[0];
                    assertEquals(0.21 / 0.35 - 0.3, before.measure1, EPS);
                    assertArrayEquals(d(0.65, 0.35), before.details1, EPS);
                    n.setNodeDefinition("F", d(0.4, 0.6));
                    n.setNodeDefinition("T", d(0.9, 0.1, 0.1, 0.9));
                    if (restart) {
                        session.restart();
                    }
                    DiagResults results = session.update();
                    assertEquals(0.6, results.faults[0].probability, EPS);
                    ObservationInfo t = results.observations[0];
                    assertEquals(0.06 / 0.42 - 0.6, t.measure1, EPS);
                    assertEquals(-0.457142857142857, t.measure1, 1e-12);
                    assertArrayEquals(d(0.42, 0.58), t.details1, EPS);
                    assertArrayEquals(d(0.06 / 0.42, 0.54 / 0.58), t.details2, EPS);
                }
            }
        }
        diag = new DiagNetwork(net);
    }

    /**
     * Cheap (0.99, 0.01 | 0.01, 0.99) and Dear (0.9, 0.1 | 0.2, 0.8), tests of F = faulty at 0.2,
     * Dear costing 0.5. By Bayes' rule Cheap = pos takes F to 0.198 / 0.206 (+0.761) and Dear = pos
     * to 0.18 / 0.34 (+0.329). A weight of costs of 0 ranks Cheap first; -1 would raise Dear above it
     * by its cost, and is refused.
     */
    @Test
    public void aNegativeWeightOfCostsIsRefused() {
        diag.close();
        try (Network n = new Network()) {
            cpt(n, "F", ids("faulty", "ok"), ids(), d(0.2, 0.8));
            cpt(n, "Cheap", ids("pos", "neg"), ids("F"), d(0.99, 0.01, 0.01, 0.99));
            cpt(n, "Dear", ids("pos", "neg"), ids("F"), d(0.9, 0.1, 0.2, 0.8));
            n.setNodeDiagType("F", 0);
            n.setFaultOutcome("F", "faulty", true);
            for (String t : ids("Cheap", "Dear")) {
                n.setNodeDiagType(t, 1);
                n.setRanked(t, true);
            }
            n.setNodeCost("Dear", d(0.5));
            try (DiagNetwork session = new DiagNetwork(n)) {
                session.setPursuedFault(0);
                n.setUserProperties(new UserProperty[] {new UserProperty("DIAG_alphaValue", "0")});
                ObservationInfo[] obs = session.update().observations;
                assertEquals("Cheap", n.getNodeId(obs[0].node));
                assertEquals(0.198 / 0.206 - 0.2, obs[0].measure3, EPS);
                assertEquals(0.18 / 0.34 - 0.2, obs[1].measure3, EPS);
                n.setUserProperties(new UserProperty[] {new UserProperty("DIAG_alphaValue", "-1")});
                failsWithCode(-4, "TARSK error -4 in function UpdateTestStrengths. \nThe weight of costs, the "
                    + "network's property DIAG_alphaValue, is '-1': it must be a finite number of 0 or more (0 "
                    + "ranks the tests by strength alone), since a negative weight would make a cost raise a test "
                    + "and an infinite one would give every costly test the same value",
                    () -> session.update());
                // Not wholly a number: 0, the ranking above.
                n.setUserProperties(new UserProperty[] {new UserProperty("DIAG_alphaValue", "0.5x")});
                assertEquals(0.18 / 0.34 - 0.2, session.update().observations[1].measure3, EPS);
            }
        }
        diag = new DiagNetwork(net);
    }

    /**
     * An equation test observed through the network (setContEvidence) can tell nothing more: its
     * measures are 0, as those of a discrete test observed on the network, not -1.
     */
    @Test
    public void anEquationTestObservedOnTheNetworkRatesZero() {
        diag.close();
        net.addNode(Nets.EQUATION, "Y");
        net.setNodeEquation("Y", "Y = Normal(0, 1)");
        net.setNodeEquationBounds("Y", -4, 4);
        net.setNodeEquationUniformDiscretization("Y", 4);
        net.setNodeDiagType("Y", 1);
        net.setRanked("Y", true);
        diag = new DiagNetwork(net);
        diag.setPursuedFault(diag.getFaultIndex("F", 0));
        net.setContEvidence("Y", 0.5);
        for (int code : new int[] {0x200, 0x400, 0x800}) {
            diag.setSingleFaultAlgorithm(code);
            ObservationInfo[] obs = diag.update().observations;
            assertEquals(2, obs.length);
            assertEquals(net.getNode("T"), obs[0].node);
            assertEquals(net.getNode("Y"), obs[1].node);
            assertEquals(0.0, obs[1].measure1, EPS);
            assertEquals(0.0, obs[1].measure3, EPS);
        }
    }

    /**
     * F0 (0.27, 0.73) and F2 (0.6, 0, 0.4) above O4, O4 above O8, with P(O8 = 2 | O4 = 1) = 0: the
     * observations O8 = 2 and O4 = 1 are impossible together. Made one after the other, the second is
     * refused at once (-26: O8's table rules O8 = 2 out under O4 = 1). Made while O8's row under O4 = 1
     * is (0.13, 0.77, 0.1), which then becomes (0.13, 0.87, 0), they stand: every call that computes
     * from them refuses with -43, the network's values staying as they were; without O8's, P(F0 = 1 |
     * O4 = 1) = 0.73 * 0.6 * 0.66 / (0.73 * 0.6 * 0.66 + 0.27 * 0.6 * 0.9).
     */
    @Test
    public void observationsImpossibleTogetherAreRefused() {
        diag.close();
        try (Network n = new Network()) {
            cpt(n, "F0", ids("a", "b"), ids(), d(0.27, 0.73));
            cpt(n, "F2", ids("a", "b", "c"), ids(), d(0.6, 0, 0.4));
            cpt(n, "O4", ids("a", "b", "c"), ids("F2", "F0"),
                d(0, 0.9, 0.1, 0.16, 0.66, 0.18, 0.63, 0, 0.37, 0, 1, 0, 0.29, 0, 0.71, 0.15, 0, 0.85));
            cpt(n, "O8", ids("a", "b", "c"), ids("O4"), d(0.32, 0, 0.68, 0.13, 0.87, 0, 0.3, 0, 0.7));
            n.setNodeDiagType("F0", 0);
            n.setFaultOutcome("F0", "b", true);
            for (String t : ids("O4", "O8")) {
                n.setNodeDiagType(t, 1);
                n.setRanked(t, true);
            }
            try (DiagNetwork session = new DiagNetwork(n)) {
                assertEquals(0, session.getPursuedFault());
                session.instantiateObservation("O8", "c");
                assertEquals(-26, assertThrows(TARSKException.class,
                                               () -> session.instantiateObservation("O4", "b")).getErrorCode());
                session.releaseObservation("O8");
                n.setNodeDefinition("O8", d(0.32, 0, 0.68, 0.13, 0.77, 0.1, 0.3, 0, 0.7));
                session.instantiateObservation("O8", "c");
                session.instantiateObservation("O4", "b");
                n.setNodeDefinition("O8", d(0.32, 0, 0.68, 0.13, 0.87, 0, 0.3, 0, 0.7));
                TARSKException e = assertThrows(TARSKException.class, () -> session.update());
                assertEquals(-43, e.getErrorCode());
                e = assertThrows(TARSKException.class, () -> session.findMostLikelyFault());
                assertEquals(-43, e.getErrorCode());
                assertTrue(e.getMessage(), e.getMessage().contains("could not be computed at the session's last update"));
                assertEquals(-43, assertThrows(TARSKException.class, () -> session.getFault(0)).getErrorCode());
                assertFalse(n.isValueValid("F0"));
                session.releaseObservation("O8");
                double f0 = 0.73 * 0.6 * 0.66 / (0.73 * 0.6 * 0.66 + 0.27 * 0.6 * 0.9);
                assertEquals(f0, session.update().faults[0].probability, EPS);
            }
        }
        diag = new DiagNetwork(net);
    }

    /**
     * F -&gt; O1, a copy of F, and F -&gt; O2 with O2 = a certain when F = a: O1 = a implies O2 = a. The
     * outcome b of O2 contradicts that: -26 with the network's reason, as setEvidence gives; a
     * tells nothing new: -4.
     */
    @Test
    public void anObservationOtherEvidenceRulesOutIsRefusedAsTheNetworkRefusesIt() {
        diag.close();
        try (Network n = new Network()) {
            cpt(n, "F", ids("a", "b"), ids(), d(0.3, 0.7));
            cpt(n, "O1", ids("a", "b"), ids("F"), d(1, 0, 0, 1));
            cpt(n, "O2", ids("a", "b"), ids("F"), d(1, 0, 0.4, 0.6));
            n.setNodeDiagType("F", 0);
            n.setFaultOutcome("F", "a", true);
            for (String t : ids("O1", "O2")) {
                n.setNodeDiagType(t, 1);
                n.setRanked(t, true);
            }
            try (DiagNetwork session = new DiagNetwork(n)) {
                session.instantiateObservation("O1", "a");
                String why = "Outcome 'b' of node 'O2' contradicts the evidence of other nodes, which implies its "
                    + "outcome 'a'";
                failsWithCode(-26, "TARSK error -26 in function InstantiateObservation. \n" + why,
                    () -> session.instantiateObservation("O2", "b"));
                failsWithCode(-26, "TARSK error -26 in function SetEvidence. \n" + why, () -> n.setEvidence("O2", "b"));
                failsWithCode(-4, "TARSK error -4 in function InstantiateObservation. \nThe outcome of node 'O2' is "
                    + "implied by the evidence of other nodes already", () -> session.instantiateObservation("O2", "a"));
                assertArrayEquals(new int[] {n.getNode("O2")}, session.getUnperformedObservations());
            }
        }
        diag = new DiagNetwork(net);
    }

    /**
     * An observation that a table edit rules out: the refusal names the observation, the rows of its
     * table that give its outcome probability 0 and says to release it, before the update's own reason
     * (which names the fault, where the contradiction surfaced); released, the session answers again.
     */
    @Test
    public void aRefusalNamesTheObservationATableEditRulesOut() {
        diag.setPursuedFault(diag.getFaultIndex("F", "faulty"));
        diag.instantiateObservation("T", "neg");
        net.setNodeDefinition("T", d(1, 0, 1, 0));
        String why = "Observation 'T' = 'neg' is impossible given the other evidence: rows 0 (F = 'faulty') and 1 "
            + "(F = 'ok') of its probability table, every row the other evidence leaves possible, give it "
            + "probability 0; release it (releaseObservation) or change the table";
        TARSKException e = assertThrows(TARSKException.class, () -> diag.update());
        assertEquals(-43, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().startsWith("TARSK error -43 in function UpdateTestStrengths. \n"
            + why + "\n"));
        e = assertThrows(TARSKException.class, () -> diag.findMostLikelyFault());
        assertEquals(-43, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().contains("could not be computed at the session's last update: "
            + why + "\n"));
        diag.releaseObservation("T");
        diag.update();
        assertEquals(0.1, diag.getFault(diag.getFaultIndex("F", "faulty")).probability, EPS);
    }

    /** An equation node has no outcomes to observe through the session: -51, whatever the outcome. */
    @Test
    public void anEquationNodeIsRefusedAnOutcome() {
        diag.close();
        net.addNode(Nets.EQUATION, "Y");
        net.setNodeEquation("Y", "Y = Normal(0, 1)");
        net.setNodeDiagType("Y", 1);
        diag = new DiagNetwork(net);
        String why = "TARSK error -51 in function InstantiateObservation. \nNode 'Y' is an equation node: its "
            + "evidence is a number (setContEvidence), set on the network: an equation node has no outcomes to "
            + "observe (and an equation test observed so rates 0 in rankings)";
        failsWithCode(-51, why, () -> diag.instantiateObservation("Y", 0));
        failsWithCode(-51, why, () -> diag.instantiateObservation("Y", 3));
        failsWithCode(-51, why, () -> diag.instantiateObservation("Y", "State0"));
        assertFalse(net.isEvidence("Y"));
    }

    /** Restart keeps pursuing what was pursued; a new session pursues the most likely fault. */
    @Test
    public void restartKeepsThePursuedFaults() {
        diag.setPursuedFault(diag.getFaultIndex("F", "faulty"));
        diag.instantiateObservation("T", "pos");
        diag.restart();
        assertFalse(net.isEvidence("T"));
        assertEquals(diag.getFaultIndex("F", "faulty"), diag.getPursuedFault());
    }

    /** Only an observation is instantiated through the session; the refusal names the node's role. */
    @Test
    public void onlyObservationsAreInstantiated() {
        String why = "Node 'F' is no observation of diagnosis (its diagnosis type is 0, a target, whose outcomes "
            + "are the faults sought): only nodes of type 1 are instantiated as observations; set evidence on the "
            + "network for any other node";
        failsWithCode(-51, "TARSK error -51 in function InstantiateObservation. \n" + why,
            () -> diag.instantiateObservation("F", "faulty"));
        assertFalse(net.isEvidence("F"));
        net.setEvidence("F", "faulty");  // the network takes it, and the session's faults follow
        assertEquals(1.0, diag.update().faults[0].probability, EPS);
    }

    /** d-separation skips tests in rankings only: G, which no test sees, keeps its posterior. */
    @Test
    public void withDSepEveryFaultHasItsPosterior() {
        diag.setDSep(true);
        diag.setPursuedFault(0);
        diag.instantiateObservation("T", "pos");
        FaultInfo[] faults = diag.update().faults;
        assertEquals(0, faults[0].index);
        assertEquals(F_IF_POS, faults[0].probability, EPS);
        assertEquals(1, faults[1].index);
        assertEquals(0.3, faults[1].probability, EPS);
        assertEquals(0.3, diag.getFault(1).probability, EPS);
    }

    /**
     * A session whose last update could not compute the faults' probabilities hands out none of them, saying
     * why, until an update succeeds.
     */
    @Test
    public void noFaultResultsAfterAFailedUpdate() {
        diag.close();
        net.setNodeDefinition("F", d(0.3, 0.3));
        diag = new DiagNetwork(net);
        assertEquals(-2, diag.getPursuedFault());  // nothing to pick the most likely fault from
        diag.setPursuedFault(0);
        String why = "Node 'F': row 0 of its probability table sums to 0.6 instead of 1";
        failsWithCode(-4, "TARSK error -4 in function UpdateTestStrengths. \n" + why, () -> diag.update());
        String refused = "TARSK error -4 in function UpdateFaultBeliefs. \nThe faults' probabilities could not be "
            + "computed at the session's last update: " + why;
        failsWithCode(-4, refused, () -> diag.findMostLikelyFault());
        failsWithCode(-4, refused, () -> diag.getFault(1));
        net.setNodeDefinition("F", d(0.1, 0.9));
        failsWithCode(-4, refused, () -> diag.getFault(1));  // no update since
        assertEquals(1, diag.findMostLikelyFault());
        assertEquals(0.3, diag.getFault(1).probability, EPS);
        assertEquals(0.1, diag.getFault(0).probability, EPS);
    }

    @Test
    public void closingTheSessionLeavesTheNetworkUsable() {
        diag.close();
        net.updateBeliefs();
        assertEquals(0.1, net.getNodeValue("F")[0], EPS);
    }

    /** A table that holds no distribution gives no ranking: the call fails naming the node and the row. */
    @Test
    public void aBadTableIsRefusedWithTheNodeAndTheRow() {
        diag.close();
        net.setNodeDefinition("T", d(0.9, 0.1, 0.3, 0.3));
        diag = new DiagNetwork(net);
        diag.setPursuedFault(diag.getFaultIndex("F", 0));
        failsWithCode(-4, "TARSK error -4 in function UpdateTestStrengths. \n"
            + "Node 'T': row 1 of its probability table sums to 0.6 instead of 1", () -> diag.update());
        net.setNodeDefinition("T", d(0.9, 0.1, 0.2, 0.8));
        diag.close();
        diag = new DiagNetwork(net);
        diag.setPursuedFault(diag.getFaultIndex("F", 0));
        assertEquals(F_IF_POS - 0.1, diag.update().observations[0].measure3, EPS);
    }

    /**
     * A session whose network lost or replaced a node it holds as a fault or a test would answer for another
     * node: every call but restart is refused, naming the node, until the session is restarted.
     */
    @Test
    public void aSessionWhoseNodesChangedMustBeRestarted() {
        net.deleteNode("G");
        net.addNode(Nets.CPT, "Z");  // takes G's handle
        String stale = "The diagnosis session no longer matches its network: node 'G', one of its faults or tests, "
            + "was deleted or replaced (or the network read anew) since the session collected them; restart the "
            + "session";
        Refusals.all(
            Refusals.refused(stale, () -> diag.getFaultNodeId(1)),
            Refusals.refused(stale, () -> diag.findMostLikelyFault()),
            Refusals.refused(stale, () -> diag.setPursuedFault(1)),
            Refusals.refused(stale, () -> diag.update()));
        diag.restart();
        assertEquals(1, diag.getFaultCount());
        assertEquals("F", diag.getFaultNodeId(0));
        net.addOutcome("F", "unknown");
        Refusals.all(Refusals.refused(stale.replace("'G'", "'F'").replace(
            "was deleted or replaced (or the network read anew)", "has changed its outcomes"), () -> diag.getFaultCount()));
        diag.restart();
        assertEquals(1, diag.getFaultCount());
    }

    /**
     * A pursued fault unmarked (F's "faulty") is no fault the session may pursue: every call but
     * restart is refused, naming F, and restart drops it, pursuing G alone; marked again, it is a
     * fault once more, which a restart collects without pursuing it.
     */
    @Test
    public void aSessionWhosePursuedFaultIsUnmarkedMustBeRestartedAndDropsIt() {
        diag.setPursuedFaults(new int[] {diag.getFaultIndex("F", "faulty"), diag.getFaultIndex("G", "broken")});
        net.setFaultOutcome("F", "faulty", false);
        String stale = "The diagnosis session no longer matches its network: node 'F', one of its faults or tests, "
            + "has lost its fault outcome 'faulty' (the outcome is no longer marked as a fault) since the session "
            + "collected them; restart the session";
        Refusals.all(
            Refusals.refused(stale, () -> diag.update()),
            Refusals.refused(stale, () -> diag.getPursuedFaults()),
            Refusals.refused(stale, () -> diag.getFault(0)),
            Refusals.refused(stale, () -> diag.setPursuedFault(0)));
        diag.restart();
        assertEquals(1, diag.getFaultCount());
        assertEquals(0, diag.getFaultIndex("G", "broken"));
        assertEquals(0, diag.getPursuedFault());
        assertEquals(0.3, diag.update().faults[0].probability, EPS);
        net.setFaultOutcome("F", "faulty", true);
        assertEquals(1, diag.getFaultCount());
        diag.restart();
        assertEquals(2, diag.getFaultCount());
        assertEquals(diag.getFaultIndex("G", "broken"), diag.getPursuedFault());
    }

    /**
     * The outcomes of a pursued fault's node put in another order (F's "faulty", the fault, becomes
     * "broken", second): its index would name "ok", so every call but restart is refused, naming F,
     * and restart pursues the same fault at its new place.
     */
    @Test
    public void aSessionWhoseFaultOutcomesMovedMustBeRestartedAndFollowsThem() {
        diag.setPursuedFault(diag.getFaultIndex("F", "faulty"));
        net.setOutcomes("F", ids("ok", "broken"), new int[] {1, 0});
        String stale = "The diagnosis session no longer matches its network: node 'F', one of its faults or tests, "
            + "has changed its outcomes since the session collected them; restart the session";
        Refusals.all(
            Refusals.refused(stale, () -> diag.update()),
            Refusals.refused(stale, () -> diag.getPursuedFault()),
            Refusals.refused(stale, () -> diag.getFault(0)));
        diag.restart();
        int broken = diag.getFaultIndex("F", "broken");
        assertEquals(broken, diag.getPursuedFault());
        DiagResults results = diag.update();
        for (FaultInfo f : results.faults) {
            if (f.index == broken) {
                assertTrue(f.isPursued);
                assertEquals(0.1, f.probability, EPS);
            }
        }
        assertEquals(F_IF_POS - 0.1, results.observations[0].measure3, EPS);
    }
}
