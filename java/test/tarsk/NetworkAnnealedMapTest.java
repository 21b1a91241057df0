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
import org.junit.Before;
import org.junit.Test;

/**
 * The annealed MAP search against MAP found by trying every configuration of the joint
 * distribution, and the handling of its tuning.
 */
public class NetworkAnnealedMapTest extends NetworkFixture {
    private final GlueProbe probe = new GlueProbe();
    private final Enumerator joint = new Enumerator(net);

    @Before
    public void build() {
        joint.add(Nets.CPT, "A", ids("a0", "a1"), ids(), d(0.35, 0.65));
        joint.add(Nets.CPT, "B", ids("b0", "b1", "b2"), ids("A"), d(0.5, 0.3, 0.2, 0.1, 0.42, 0.48));
        joint.add(Nets.CPT, "C", ids("c0", "c1"), ids("B"), d(0.8, 0.2, 0.3, 0.7, 0.55, 0.45));
        joint.add(Nets.CPT, "D", ids("d0", "d1"), ids("A", "C"), d(0.9, 0.1, 0.4, 0.6, 0.25, 0.75, 0.05, 0.95));
        joint.add(Nets.CPT, "E", ids("e0", "e1", "e2"), ids("C"), d(0.6, 0.3, 0.1, 0.15, 0.25, 0.6));
    }

    @After
    public void closeProbe() {
        probe.close();
    }

    /** Evidence as "node=outcome index", then the MAP nodes. */
    private static final String[][][] CASES = {
        {{}, {"A"}},
        {{}, {"A", "B", "C", "D", "E"}},
        {{"D=0"}, {"A", "C"}},
        {{"E=2", "D=1"}, {"B"}},
        {{"E=0"}, {"A", "B", "D"}},
        {{"C=1"}, {"E", "A"}},
        {{"A=1", "E=1"}, {"D", "B", "C"}},
    };

    private static AnnealedMapTuning seeded(int seed) {
        AnnealedMapTuning t = new AnnealedMapTuning();
        t.randSeed = seed;
        return t;
    }

    /** Sets the case's evidence in the network; the evidence per enumeration index. */
    private int[] setEvidence(String[] items) {
        return setEvidence(net, items);
    }

    private int[] setEvidence(Network n, String[] items) {
        n.clearAllEvidence();
        int[] evidence = joint.noEvidence();
        for (String item : items) {
            String[] parts = item.split("=");
            int outcome = Integer.parseInt(parts[1]);
            n.setEvidence(parts[0], outcome);
            evidence[joint.indexOf(parts[0])] = outcome;
        }
        return evidence;
    }

    @Test
    public void findsTheMapOfEveryCaseWithItsProbabilityAndThatOfTheEvidence() {
        for (String[][] c : CASES) {
            String name = String.join(",", c[0]) + " / " + String.join(",", c[1]);
            int[] evidence = setEvidence(c[0]);
            int[] mapVars = new int[c[1].length];
            int[] handles = new int[c[1].length];
            for (int i = 0; i < mapVars.length; i++) {
                mapVars[i] = joint.indexOf(c[1][i]);
                handles[i] = net.getNode(c[1][i]);
            }
            double[] scores = new double[2];
            int[] expected = joint.mostProbable(evidence, mapVars, scores);
            double pe = joint.probabilityOfEvidence(evidence, new double[joint.size()][]);
            assertTrue(name + ": the fixture has one best configuration", scores[0] - scores[1] > 1e-6);

            for (int seed : new int[] {1, 7, 20240607}) {
                AnnealedMapResults r = net.annealedMap(handles, seeded(seed));
                assertArrayEquals(name + " seed " + seed, expected, r.outcomes);
                assertEquals(name, scores[0] / pe, r.firstScore, 1e-9);
                assertEquals(name, pe, r.secondScore, 1e-9);
            }
            AnnealedMapResults byId = net.annealedMap(c[1], null);
            assertArrayEquals(name + " by identifier, clock seed", expected, byId.outcomes);
            assertEquals(name, scores[0] / pe, byId.firstScore, 1e-9);
            // A network read from what this one writes answers the same under the same evidence.
            try (Network read = new Network()) {
                read.readString(net.writeString());
                setEvidence(read, c[0]);
                AnnealedMapResults again = read.annealedMap(c[1], seeded(11));
                assertArrayEquals(name + " after reading", expected, again.outcomes);
                assertEquals(name, pe, again.secondScore, 1e-9);
            }
        }
    }

    @Test
    public void noMapNodesGiveAnEmptyAnswerAndTheProbabilityOfTheEvidence() {
        int[] evidence = setEvidence(new String[] {"B=2", "E=0"});
        AnnealedMapResults r = net.annealedMap(new int[0], seeded(3));
        assertEquals(0, r.outcomes.length);
        assertEquals(1.0, r.firstScore, 0);
        assertEquals(joint.probabilityOfEvidence(evidence, new double[joint.size()][]), r.secondScore, 1e-12);
    }

    @Test
    public void aValidTuningIsKeptForLaterSearchesAndAnInvalidOneIsRefused() {
        double[] defaults = probe.annealedMapTuning(net);
        assertArrayEquals(new double[] {0.8, 0.001, 0.99, 0.1, 0, 0, 1, 10, 20}, defaults, 0);
        AnnealedMapTuning t = seeded(5);
        t.speed = 0.9;
        t.Tmin = 0.01;
        t.Tinit = 0.5;
        t.kReheat = 0.2;
        t.kMAP = 3;
        t.kRFC = 0.25;
        t.numCycle = 2;
        t.iReheatSteps = 4;
        t.iStopSteps = 6;
        double[] chosen = {0.9, 0.01, 0.5, 0.2, 3, 0.25, 2, 4, 6};
        net.annealedMap(new String[] {"A"}, t);
        assertArrayEquals(chosen, probe.annealedMapTuning(net), 0);
        // A null tuning searches with the kept one and keeps it.
        net.annealedMap(new String[] {"A"}, null);
        assertArrayEquals(chosen, probe.annealedMapTuning(net), 0);

        String refusal = "TARSK error -2 in function SetAnnealedMapTuning. \nInvalid annealed MAP tuning: speed must "
                + "lie in [0.5, 0.99], Tmin, Tinit and kReheat must be positive with Tmin < Tinit, numCycle and "
                + "iReheatSteps positive and iStopSteps at least iReheatSteps";
        AnnealedMapTuning[] invalid = new AnnealedMapTuning[6];
        for (int i = 0; i < invalid.length; i++) {
            invalid[i] = seeded(1);
        }
        invalid[0].speed = 0.3;
        invalid[1].Tmin = 2;
        invalid[2].kReheat = 0;
        invalid[3].numCycle = 0;
        invalid[4].iStopSteps = 5;
        invalid[5].Tinit = Double.NaN;
        for (AnnealedMapTuning bad : invalid) {
            failsWithCode(-2, refusal, () -> net.annealedMap(new int[] {0}, bad));
            assertArrayEquals(chosen, probe.annealedMapTuning(net), 0);
        }
    }

    @Test
    public void listsTheSearchCannotUseAreRefused() {
        net.setEvidence("A", 0);
        String refusal = "TARSK error -2 in function AnnealedMAP. \n";
        failsWithCode(-2, refusal + "AnnealedMAP: 9 is not a node with outcomes",
                      () -> net.annealedMap(new int[] {9}, seeded(1)));
        failsWithCode(-2, refusal + "MAP node B is listed twice", () -> net.annealedMap(new int[] {1, 1}, seeded(1)));
        failsWithCode(-2, refusal + "Node A is both a MAP node and an evidence node",
                      () -> net.annealedMap(new int[] {0, 1}, seeded(1)));
        fails("Invalid node identifier: 'Z'", () -> net.annealedMap(new String[] {"B", "Z"}, null));
        fails("Invalid node identifier: null", () -> net.annealedMap(new String[] {null}, null));
        fails("Unexpected null Java array: parameter 'nodes' of Network.annealedMap",
                () -> net.annealedMap((int[]) null, null));
        // The network's own evidence is as it was.
        assertEquals(0, net.getEvidence(0));
        assertFalse(net.isEvidence(1));
    }

    /**
     * Both searches answer given all the evidence. A (0.5, 0.5) -> B (0.9, 0.1 | 0.2, 0.8) with A's
     * likelihoods (0.1, 0.9): P(e) = 0.5 and (a1, b1) has 0.45 x 0.8 / 0.5 = 0.72. With A's table
     * (1, 0) the same likelihoods rule the evidence out: refused -43. A copy C of A (a truth table)
     * is implied c0 by A = a0 and is answered so.
     */
    @Test
    public void answersGivenLikelihoodsImpliedOutcomesAndRefusesImpossibleEvidence() {
        try (Network n = new Network()) {
            Nets.node(n, Nets.CPT, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
            Nets.node(n, Nets.CPT, "B", ids("b0", "b1"), ids("A"), d(0.9, 0.1, 0.2, 0.8));
            n.setVirtualEvidence("A", d(0.1, 0.9));
            AnnealedMapResults map = n.annealedMap(new String[] {"A", "B"}, seeded(5));
            assertArrayEquals(new int[] {1, 1}, map.outcomes);
            assertEquals(0.72, map.firstScore, 1e-12);
            assertEquals(0.5, map.secondScore, 1e-12);
            MpeResults mpe = n.mostProbableExplanation();
            assertArrayEquals(new int[] {1, 1}, mpe.outcomes);
            assertEquals(0.72, mpe.probability, 1e-12);
            assertEquals(0.5, mpe.evidenceProbability, 1e-12);

            n.setNodeDefinition("A", d(1, 0));
            n.setVirtualEvidence("A", d(0, 1));
            String why = ". \nThe evidence is impossible: the findings and likelihoods set have probability 0 "
                    + "together, so no configuration has a probability given them";
            failsWithCode(-43, "TARSK error -43 in function AnnealedMAP" + why,
                    () -> n.annealedMap(new String[] {"B"}, seeded(5)));
            failsWithCode(-43, "TARSK error -43 in function AnnealedMPE" + why, n::mostProbableExplanation);

            n.clearAllEvidence();
            n.setNodeDefinition("A", d(0.5, 0.5));
            Nets.node(n, Nets.TRUTH_TABLE, "C", ids("c0", "c1"), ids("A"), d(1, 0, 0, 1));
            n.setEvidence("A", 0);
            assertTrue(n.isPropagatedEvidence("C"));
            AnnealedMapResults implied = n.annealedMap(new String[] {"C", "B"}, seeded(5));
            assertArrayEquals(new int[] {0, 0}, implied.outcomes);
            assertEquals(0.9, implied.firstScore, 1e-12);
            assertEquals(0.5, implied.secondScore, 1e-12);
        }
    }
}
