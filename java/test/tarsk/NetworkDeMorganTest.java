package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static tarsk.IdForms.done;
import static tarsk.IdForms.form;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import org.junit.Test;
import org.junit.function.ThrowingRunnable;

/** The prior belief and the parent types and weights of DeMorgan nodes, ordinary and temporal. */
public class NetworkDeMorganTest extends NetworkFixture {
    static final int DEMORGAN = 82;
    static final int INHIBITOR = 0;
    static final int REQUIREMENT = 1;
    static final int CAUSE = 2;
    static final int BARRIER = 3;

    /** P1, P2 -> C, and Q apart: every node DeMorgan, C's parents causes of weight 0 as added. */
    private static Network fixture() {
        Network n = new Network();
        for (String id : ids("P1", "P2", "C", "Q")) {
            n.addNode(DEMORGAN, id);
        }
        n.addArc("P1", "C");
        n.addArc("P2", "C");
        return n;
    }

    /**
     * P(True) computed here: causes that are True and barriers that are False raise p to
     * p + (1 - p) w; then inhibitors that are True and requirements that are False lower it to p (1 - w).
     */
    private static double probabilityOfTrue(double prior, int[] types, double[] weights, boolean[] parentTrue) {
        double p = prior;
        for (int i = 0; i < types.length; i++) {
            if ((types[i] == CAUSE && parentTrue[i]) || (types[i] == BARRIER && !parentTrue[i])) {
                p += (1 - p) * weights[i];
            }
        }
        for (int i = 0; i < types.length; i++) {
            if ((types[i] == INHIBITOR && parentTrue[i]) || (types[i] == REQUIREMENT && !parentTrue[i])) {
                p *= 1 - weights[i];
            }
        }
        return p;
    }

    @Test
    public void posteriorsFollowThePriorTypesAndWeights() {
        Network n = fixture();
        try {
            n.setDeMorganPriorBelief("P1", 0.3);
            n.setDeMorganPriorBelief(n.getNode("P2"), 0.6);
            n.setDeMorganPriorBelief("C", 0.1);
            int c = n.getNode("C");
            assertEquals(CAUSE, n.getDeMorganParentType(c, 0));
            assertEquals(0.0, n.getDeMorganParentWeight(c, "P2"), 0);
            n.setDeMorganParentWeight(c, 0, 0.8);
            n.setDeMorganParentType("C", "P2", INHIBITOR);
            n.setDeMorganParentWeight("C", "P2", 0.5);
            int[] types = {CAUSE, INHIBITOR};
            double[] weights = {0.8, 0.5};
            assertEquals(INHIBITOR, n.getDeMorganParentType("C", 1));
            assertEquals(0.8, n.getDeMorganParentWeight("C", "P1"), 0);
            assertEquals(0.1, n.getDeMorganPriorBelief(c), 0);

            // The joint over P1, P2 and C = True, by hand.
            double[] priors = {0.3, 0.6};
            double cTrue = 0;
            double p1TrueAndC = 0;
            double p2TrueAndC = 0;
            for (int s = 0; s < 4; s++) {
                boolean[] t = {(s & 1) == 0, (s & 2) == 0};
                double w = (t[0] ? priors[0] : 1 - priors[0]) * (t[1] ? priors[1] : 1 - priors[1])
                        * probabilityOfTrue(0.1, types, weights, t);
                cTrue += w;
                p1TrueAndC += t[0] ? w : 0;
                p2TrueAndC += t[1] ? w : 0;
            }
            n.updateBeliefs();
            assertArrayEquals(d(cTrue, 1 - cTrue), n.getNodeValue(c), 1e-12);
            n.setEvidence("C", "True");
            n.updateBeliefs();
            assertArrayEquals(d(p1TrueAndC / cTrue, 1 - p1TrueAndC / cTrue), n.getNodeValue("P1"), 1e-12);
            assertArrayEquals(d(p2TrueAndC / cTrue, 1 - p2TrueAndC / cTrue), n.getNodeValue("P2"), 1e-12);
        } finally {
            n.close();
        }
    }

    @Test
    public void engineRefusalsAreRaisedAndChangeNothing() {
        Network n = fixture();
        try {
            int c = n.getNode("C");
            n.setDeMorganPriorBelief(c, 0.25);
            n.setDeMorganParentWeight(c, 1, 1.0);
            Object[][] cases = {
                {-4, "TARSK error -4 in function SetPriorBelief", (ThrowingRunnable) () -> n.setDeMorganPriorBelief(c, 1.5)},
                {-4, "TARSK error -4 in function SetPriorBelief", (ThrowingRunnable) () -> n.setDeMorganPriorBelief("C", -0.1)},
                {-4, "TARSK error -4 in function SetParentWeight", (ThrowingRunnable) () -> n.setDeMorganParentWeight(c, 0, 1.5)},
                {-2, "TARSK error -2 in function SetParentWeight", (ThrowingRunnable) () -> n.setDeMorganParentWeight(c, 2, 0.5)},
                {-1, "TARSK error -1 in function GetParentWeight", (ThrowingRunnable) () -> n.getDeMorganParentWeight(c, 2)},
                {-1, "TARSK error -1 in function GetParentWeight", (ThrowingRunnable) () -> n.getDeMorganParentWeight("C", -1)},
                {-2, "TARSK error -2 in function SetParentType", (ThrowingRunnable) () -> n.setDeMorganParentType(c, 2, BARRIER)},
                {-1, "TARSK error -1 in function GetParentType", (ThrowingRunnable) () -> n.getDeMorganParentType(c, 2)},
                // Without a dynamic part the node has no temporal definitions.
                {-1, "TARSK error -1 in function GetTemporalParentType",
                 (ThrowingRunnable) () -> n.getDeMorganTemporalParentType(c, 1, 0)},
                {-1, "TARSK error -1 in function SetTemporalParentType",
                 (ThrowingRunnable) () -> n.setDeMorganTemporalParentType(c, 1, 0, CAUSE)},
                {-1, "TARSK error -1 in function GetTemporalParentWeight",
                 (ThrowingRunnable) () -> n.getDeMorganTemporalParentWeight(c, 1, 0)},
                {-1, "TARSK error -1 in function SetTemporalParentWeight",
                 (ThrowingRunnable) () -> n.setDeMorganTemporalParentWeight("C", 1, 0, 0.5)},
            };
            for (Object[] k : cases) {
                failsWithCode((Integer) k[0], (String) k[1], (ThrowingRunnable) k[2]);
            }
            assertEquals(0.25, n.getDeMorganPriorBelief(c), 0);
            assertEquals(0.0, n.getDeMorganParentWeight(c, 0), 0);
            assertEquals(1.0, n.getDeMorganParentWeight(c, 1), 0);
            assertEquals(CAUSE, n.getDeMorganParentType(c, 0));
        } finally {
            n.close();
        }
    }

    @Test
    public void argumentChecks() {
        Network n = fixture();
        try {
            int a = n.addNode(Nets.CPT, "A");
            int c = n.getNode("C");
            String notDeMorgan = "Node 'A' must be of type DeMorgan";
            Object[][] cases = {
                {notDeMorgan, (ThrowingRunnable) () -> n.setDeMorganPriorBelief(a, 0.5)},
                {notDeMorgan, (ThrowingRunnable) () -> n.getDeMorganPriorBelief("A")},
                {notDeMorgan, (ThrowingRunnable) () -> n.setDeMorganParentType(a, 0, CAUSE)},
                {notDeMorgan, (ThrowingRunnable) () -> n.getDeMorganParentType("A", 0)},
                {notDeMorgan, (ThrowingRunnable) () -> n.setDeMorganParentWeight(a, 0, 0.5)},
                {notDeMorgan, (ThrowingRunnable) () -> n.getDeMorganParentWeight(a, 0)},
                {notDeMorgan, (ThrowingRunnable) () -> n.getDeMorganTemporalParentType(a, 1, 0)},
                {notDeMorgan, (ThrowingRunnable) () -> n.setDeMorganTemporalParentType("A", 1, 0, 0)},
                {notDeMorgan, (ThrowingRunnable) () -> n.getDeMorganTemporalParentWeight(a, 1, 0)},
                {notDeMorgan, (ThrowingRunnable) () -> n.setDeMorganTemporalParentWeight(a, 1, 0, 0.5)},
                {"Invalid node handle: 99", (ThrowingRunnable) () -> n.getDeMorganPriorBelief(99)},
                {"Invalid node handle: -1", (ThrowingRunnable) () -> n.setDeMorganParentWeight(-1, 0, 0.5)},
                {"Invalid node identifier: 'Z'", (ThrowingRunnable) () -> n.setDeMorganPriorBelief("Z", 0.5)},
                // Parents by identifier: the child is named first.
                {"Node 'C' is not a child of node 'Q'", (ThrowingRunnable) () -> n.setDeMorganParentType(c, "Q", CAUSE)},
                {"Node 'C' is not a child of node 'Q'", (ThrowingRunnable) () -> n.getDeMorganParentWeight("C", "Q")},
                {"Node 'P1' is not a child of node 'C'", (ThrowingRunnable) () -> n.getDeMorganParentType("P1", "C")},
                {"Invalid node identifier: 'Z'", (ThrowingRunnable) () -> n.setDeMorganParentWeight(c, "Z", 0.5)},
                {"Unexpected null Java string.", (ThrowingRunnable) () -> n.getDeMorganParentType(c, (String) null)},
                {"Invalid node handle: 99", (ThrowingRunnable) () -> n.getDeMorganParentType(99, "P1")},
                {"Node 'C' is not a temporal child of node 'P1' with order 1",
                 (ThrowingRunnable) () -> n.getDeMorganTemporalParentType(c, 1, "P1")},
                {"Node 'C' is not a temporal child of node 'P2' with order 2",
                 (ThrowingRunnable) () -> n.setDeMorganTemporalParentWeight("C", 2, "P2", 0.5)},
                {"Invalid node identifier: 'Z'", (ThrowingRunnable) () -> n.getDeMorganTemporalParentWeight(c, 1, "Z")},
                {"Unexpected null Java string.",
                 (ThrowingRunnable) () -> n.setDeMorganTemporalParentType(c, 1, (String) null, 0)},
            };
            for (Object[] k : cases) {
                fails((String) k[0], (ThrowingRunnable) k[1]);
            }
        } finally {
            n.close();
        }
    }

    private static String state(Network n) {
        StringBuilder out = new StringBuilder().append(n.getDeMorganPriorBelief("C"));
        for (int i = 0; i < 2; i++) {
            out.append(' ').append(n.getDeMorganParentType("C", i)).append(' ').append(n.getDeMorganParentWeight("C", i));
        }
        return out.toString();
    }

    @Test
    public void identifierFormsAnswerAsHandleForms() {
        // C is node 2; P2 its parent at position 1.
        IdForms.sameAsHandleForms(NetworkDeMorganTest::fixture, NetworkDeMorganTest::state,
            form("setDeMorganPriorBelief", n -> { n.setDeMorganPriorBelief(2, 0.7); return done(); },
                 n -> { n.setDeMorganPriorBelief("C", 0.7); return done(); }),
            form("getDeMorganPriorBelief", n -> n.getDeMorganPriorBelief(2), n -> n.getDeMorganPriorBelief("C")),
            form("setDeMorganParentType(node id)", n -> { n.setDeMorganParentType(2, 1, BARRIER); return done(); },
                 n -> { n.setDeMorganParentType("C", 1, BARRIER); return done(); }),
            form("setDeMorganParentType(parent id)", n -> { n.setDeMorganParentType(2, 1, BARRIER); return done(); },
                 n -> { n.setDeMorganParentType(2, "P2", BARRIER); return done(); }),
            form("setDeMorganParentType(both ids)", n -> { n.setDeMorganParentType(2, 1, BARRIER); return done(); },
                 n -> { n.setDeMorganParentType("C", "P2", BARRIER); return done(); }),
            form("getDeMorganParentType(node id)", n -> n.getDeMorganParentType(2, 1),
                 n -> n.getDeMorganParentType("C", 1)),
            form("getDeMorganParentType(parent id)", n -> n.getDeMorganParentType(2, 1),
                 n -> n.getDeMorganParentType(2, "P2")),
            form("getDeMorganParentType(both ids)", n -> n.getDeMorganParentType(2, 0),
                 n -> n.getDeMorganParentType("C", "P1")),
            form("setDeMorganParentWeight(node id)", n -> { n.setDeMorganParentWeight(2, 1, 0.4); return done(); },
                 n -> { n.setDeMorganParentWeight("C", 1, 0.4); return done(); }),
            form("setDeMorganParentWeight(parent id)", n -> { n.setDeMorganParentWeight(2, 1, 0.4); return done(); },
                 n -> { n.setDeMorganParentWeight(2, "P2", 0.4); return done(); }),
            form("setDeMorganParentWeight(both ids)", n -> { n.setDeMorganParentWeight(2, 0, 2); return done(); },
                 n -> { n.setDeMorganParentWeight("C", "P1", 2); return done(); }),
            form("getDeMorganParentWeight(node id)", n -> n.getDeMorganParentWeight(2, 7),
                 n -> n.getDeMorganParentWeight("C", 7)),
            form("getDeMorganParentWeight(parent id)", n -> n.getDeMorganParentWeight(2, 0),
                 n -> n.getDeMorganParentWeight(2, "P1")),
            form("getDeMorganParentWeight(both ids)", n -> n.getDeMorganParentWeight(2, 0),
                 n -> n.getDeMorganParentWeight("C", "P1")),
            form("getDeMorganTemporalParentType(node id)", n -> n.getDeMorganTemporalParentType(2, 1, 0),
                 n -> n.getDeMorganTemporalParentType("C", 1, 0)),
            form("getDeMorganTemporalParentType(both ids)", n -> n.getDeMorganTemporalParentType(2, 1, "P1"),
                 n -> n.getDeMorganTemporalParentType("C", 1, "P1")),
            form("setDeMorganTemporalParentType(node id)",
                 n -> { n.setDeMorganTemporalParentType(2, 1, 0, 1); return done(); },
                 n -> { n.setDeMorganTemporalParentType("C", 1, 0, 1); return done(); }),
            form("setDeMorganTemporalParentType(both ids)",
                 n -> { n.setDeMorganTemporalParentType(2, 1, "P1", 1); return done(); },
                 n -> { n.setDeMorganTemporalParentType("C", 1, "P1", 1); return done(); }),
            form("getDeMorganTemporalParentWeight(node id)", n -> n.getDeMorganTemporalParentWeight(2, 1, 0),
                 n -> n.getDeMorganTemporalParentWeight("C", 1, 0)),
            form("getDeMorganTemporalParentWeight(both ids)", n -> n.getDeMorganTemporalParentWeight(2, 1, "P2"),
                 n -> n.getDeMorganTemporalParentWeight("C", 1, "P2")),
            form("setDeMorganTemporalParentWeight(node id)",
                 n -> { n.setDeMorganTemporalParentWeight(2, 1, 0, 0.5); return done(); },
                 n -> { n.setDeMorganTemporalParentWeight("C", 1, 0, 0.5); return done(); }),
            form("setDeMorganTemporalParentWeight(both ids)",
                 n -> { n.setDeMorganTemporalParentWeight(2, 1, "P2", 0.5); return done(); },
                 n -> { n.setDeMorganTemporalParentWeight("C", 1, "P2", 0.5); return done(); }));
    }
}
