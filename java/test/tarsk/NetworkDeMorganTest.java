package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static tarsk.IdForms.done;
import static tarsk.IdForms.form;
import static tarsk.Nets.d;
import static tarsk.Nets.ids;
import static tarsk.Refusals.refused;

import org.junit.Test;

/** The prior belief and the parent types and weights of DeMorgan nodes, ordinary and temporal. */
public class NetworkDeMorganTest extends NetworkFixture {
    static final int DEMORGAN = 82;
    static final int INHIBITOR = 0;
    static final int REQUIREMENT = 1;
    static final int CAUSE = 2;
    static final int BARRIER = 3;

    /** P1, P2 -> C, and Q apart: every node DeMorgan, C's parents causes of weight 0 as added. */
    private static Network fixture(Network n) {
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
        Network n = fixture(net);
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
    }

    @Test
    public void engineRefusalsAreRaisedAndChangeNothing() {
        Network n = fixture(net);
        int c = n.getNode("C");
        n.setDeMorganPriorBelief(c, 0.25);
        n.setDeMorganParentWeight(c, 1, 1.0);
        String outside = ": it must lie between 0 and 1";
        String position2 = "Position 2 names none of the parents of node 'C': its 2 have the positions 0..1";
        String noTemporal = "Node 'C' has no temporal parents of order 1";
        Refusals.all(
            refused(-4, "TARSK error -4 in function SetPriorBelief. \nThe prior belief of DeMorgan node 'C' is 1.5"
                + outside, () -> n.setDeMorganPriorBelief(c, 1.5)),
            refused(-4, "TARSK error -4 in function SetPriorBelief. \nThe prior belief of DeMorgan node 'C' is -0.1"
                + outside, () -> n.setDeMorganPriorBelief("C", -0.1)),
            refused(-4, "TARSK error -4 in function SetParentWeight. \nThe weight of a parent of DeMorgan node 'C' is"
                + " 1.5" + outside, () -> n.setDeMorganParentWeight(c, 0, 1.5)),
            refused(-2, "TARSK error -2 in function SetParentWeight. \n" + position2,
                () -> n.setDeMorganParentWeight(c, 2, 0.5)),
            refused(-1, "TARSK error -1 in function GetParentWeight. \n" + position2,
                () -> n.getDeMorganParentWeight(c, 2)),
            refused(-1, "TARSK error -1 in function GetParentWeight. \n" + position2.replace("2 names", "-1 names"),
                () -> n.getDeMorganParentWeight("C", -1)),
            refused(-2, "TARSK error -2 in function SetParentType. \n" + position2,
                () -> n.setDeMorganParentType(c, 2, BARRIER)),
            refused(-1, "TARSK error -1 in function GetParentType. \n" + position2,
                () -> n.getDeMorganParentType(c, 2)),
            // Without a dynamic part the node has no temporal definitions.
            refused(-1, "TARSK error -1 in function GetTemporalParentType. \n" + noTemporal,
                    () -> n.getDeMorganTemporalParentType(c, 1, 0)),
            refused(-1, "TARSK error -1 in function SetTemporalParentType. \n" + noTemporal,
                    () -> n.setDeMorganTemporalParentType(c, 1, 0, CAUSE)),
            refused(-1, "TARSK error -1 in function GetTemporalParentWeight. \n" + noTemporal,
                    () -> n.getDeMorganTemporalParentWeight(c, 1, 0)),
            refused(-1, "TARSK error -1 in function SetTemporalParentWeight. \n" + noTemporal,
                    () -> n.setDeMorganTemporalParentWeight("C", 1, 0, 0.5))
        );
        assertEquals(0.25, n.getDeMorganPriorBelief(c), 0);
        assertEquals(0.0, n.getDeMorganParentWeight(c, 0), 0);
        assertEquals(1.0, n.getDeMorganParentWeight(c, 1), 0);
        assertEquals(CAUSE, n.getDeMorganParentType(c, 0));
    }

    /** Only the four types the definition defines: any other would be kept and silently act on nothing. */
    @Test
    public void parentTypesOutsideTheFourAreRefused() {
        Network n = fixture(net);
        int c = n.getNode("C");
        n.setDeMorganParentType(c, 1, BARRIER);
        n.setNodeTemporalType("Q", 3);
        n.addTemporalArc("Q", "Q", 1);
        int q = n.getNode("Q");
        n.setDeMorganTemporalParentType(q, 1, 0, INHIBITOR);
        String valid = "; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 (barrier)";
        Refusals.each(
            () -> {
                assertEquals(CAUSE, n.getDeMorganParentType(c, 0));
                assertEquals(BARRIER, n.getDeMorganParentType(c, 1));
                assertEquals(INHIBITOR, n.getDeMorganTemporalParentType(q, 1, 0));
            },
            refused(-4, "TARSK error -4 in function SetParentType. \nNode 'C': 9 is no DeMorgan parent type" + valid,
                    () -> n.setDeMorganParentType(c, 0, 9)),
            refused(-4, "TARSK error -4 in function SetParentType. \nNode 'C': 4 is no DeMorgan parent type" + valid,
                    () -> n.setDeMorganParentType("C", "P2", 4)),
            refused(-4, "TARSK error -4 in function SetParentType. \nNode 'C': -1 is no DeMorgan parent type" + valid,
                    () -> n.setDeMorganParentType("C", 1, -1)),
            refused(-4, "TARSK error -4 in function SetTemporalParentType. \nNode 'Q': 9 is no DeMorgan parent type"
                    + valid, () -> n.setDeMorganTemporalParentType(q, 1, 0, 9)),
            refused(-4, "TARSK error -4 in function SetTemporalParentType. \nNode 'Q': 7 is no DeMorgan parent type"
                    + valid, () -> n.setDeMorganTemporalParentType("Q", 1, "Q", 7))
        );
    }

    @Test
    public void argumentChecks() {
        Network n = fixture(net);
        int a = n.addNode(Nets.CPT, "A");
        int c = n.getNode("C");
        String notDeMorgan = "Node 'A' must be of type DeMorgan";
        Refusals.all(
            refused(notDeMorgan, () -> n.setDeMorganPriorBelief(a, 0.5)),
            refused(notDeMorgan, () -> n.getDeMorganPriorBelief("A")),
            refused(notDeMorgan, () -> n.setDeMorganParentType(a, 0, CAUSE)),
            refused(notDeMorgan, () -> n.getDeMorganParentType("A", 0)),
            refused(notDeMorgan, () -> n.setDeMorganParentWeight(a, 0, 0.5)),
            refused(notDeMorgan, () -> n.getDeMorganParentWeight(a, 0)),
            refused(notDeMorgan, () -> n.getDeMorganTemporalParentType(a, 1, 0)),
            refused(notDeMorgan, () -> n.setDeMorganTemporalParentType("A", 1, 0, 0)),
            refused(notDeMorgan, () -> n.getDeMorganTemporalParentWeight(a, 1, 0)),
            refused(notDeMorgan, () -> n.setDeMorganTemporalParentWeight(a, 1, 0, 0.5)),
            refused("Invalid node handle: 99", () -> n.getDeMorganPriorBelief(99)),
            refused("Invalid node handle: -1", () -> n.setDeMorganParentWeight(-1, 0, 0.5)),
            refused("Invalid node identifier: 'Z'", () -> n.setDeMorganPriorBelief("Z", 0.5)),
            // Parents by identifier: the child is named first.
            refused("Node 'C' is not a child of node 'Q'", () -> n.setDeMorganParentType(c, "Q", CAUSE)),
            refused("Node 'C' is not a child of node 'Q'", () -> n.getDeMorganParentWeight("C", "Q")),
            refused("Node 'P1' is not a child of node 'C'", () -> n.getDeMorganParentType("P1", "C")),
            refused("Invalid node identifier: 'Z'", () -> n.setDeMorganParentWeight(c, "Z", 0.5)),
            refused("Unexpected null Java string: parameter 'parent' of Network.getDeMorganParentType",
                    () -> n.getDeMorganParentType(c, (String) null)),
            refused("Invalid node handle: 99", () -> n.getDeMorganParentType(99, "P1")),
            refused("Node 'C' is not a temporal child of node 'P1' with order 1",
                    () -> n.getDeMorganTemporalParentType(c, 1, "P1")),
            refused("Node 'C' is not a temporal child of node 'P2' with order 2",
                    () -> n.setDeMorganTemporalParentWeight("C", 2, "P2", 0.5)),
            refused("Invalid node identifier: 'Z'", () -> n.getDeMorganTemporalParentWeight(c, 1, "Z")),
            refused("Unexpected null Java string: parameter 'parent' of Network.setDeMorganTemporalParentType",
                    () -> n.setDeMorganTemporalParentType(c, 1, (String) null, 0))
        );
    }

    private static String state(Network n) {
        StringBuilder out = new StringBuilder().append(n.getDeMorganPriorBelief("C"));
        for (int i = 0; i < 2; i++) {
            out.append(' ').append(n.getDeMorganParentType("C", i));
            out.append(' ').append(n.getDeMorganParentWeight("C", i));
        }
        return out.toString();
    }

    @Test
    public void identifierFormsAnswerAsHandleForms() {
        // C is node 2; P2 its parent at position 1.
        IdForms.sameAsHandleForms(() -> fixture(new Network()), NetworkDeMorganTest::state,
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
