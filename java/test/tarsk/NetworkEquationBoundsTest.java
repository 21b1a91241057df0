package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static tarsk.IdForms.done;
import static tarsk.IdForms.form;
import static tarsk.Nets.d;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;
import static tarsk.Refusals.refused;

import org.junit.Test;

/** Bounds and discretization intervals of equation nodes, and continuous evidence. */
public class NetworkEquationBoundsTest extends NetworkFixture {
    private static DiscretizationInterval iv(String id, double boundary) {
        return new DiscretizationInterval(id, boundary);
    }

    /** The intervals as "label<upper" texts, in order. */
    private static String intervals(Network n, String node) {
        StringBuilder out = new StringBuilder();
        for (DiscretizationInterval i : n.getNodeEquationDiscretization(node)) {
            out.append(i.id).append('<').append(i.boundary).append(' ');
        }
        return out.toString().trim();
    }

    /**
     * D (Low, High) -> y = 2.5 D + 1.5 on [0, 5], cut at 2.5 into Small and Large -> A (off, on); x
     * an equation node alone.
     */
    private static Network fixture(Network n) {
        Nets.cpt(n, "D", ids("Low", "High"), ids(), d(0.3, 0.7));
        int y = n.addNode(Nets.EQUATION, "y");
        n.setNodeEquationBounds(y, 0, 5);
        n.setNodeEquation(y, "y = D * 2.5 + 1.5");
        n.setNodeEquationDiscretization(y, new DiscretizationInterval[] {iv("Small", 2.5), iv("Large", 5)});
        Nets.cpt(n, "A", ids("off", "on"), ids("y"), d(0.8, 0.2, 0.1, 0.9));
        n.addNode(Nets.EQUATION, "x");
        return n;
    }

    @Test
    public void discretizedEquationsGivePosteriorsOverTheirIntervals() {
        Network n = fixture(net);
        // y is 1.5 (Small) when D is Low and 4 (Large) when D is High.
        n.setEvidence("A", "on");
        n.updateBeliefs();
        double low = 0.3 * 0.2 / (0.3 * 0.2 + 0.7 * 0.9);
        assertArrayEquals(d(low, 1 - low), n.getNodeValue("D"), 1e-9);
        assertTrue(n.isValueDiscretized("y"));
        assertArrayEquals(d(low, 1 - low), n.getNodeValue("y"), 1e-9);

        // A number observed for y picks its interval: only D = High leads there.
        n.clearEvidence("A");
        n.setContEvidence("y", 4.0);
        assertEquals(4.0, n.getContEvidence("y"), 0);
        // A number that is none is refused, and the evidence stays.
        failsWithCode(-4, "TARSK error -4 in function SetEvidence. \nEvidence for node 'y' is nan: it must be a finite "
                      + "number", () -> n.setContEvidence("y", Double.NaN));
        failsWithCode(-4, "TARSK error -4 in function SetEvidence. \nEvidence for node 'y' is inf: it must be a finite "
                      + "number", () -> n.setContEvidence("y", Double.POSITIVE_INFINITY));
        assertEquals(4.0, n.getContEvidence("y"), 0);
        n.updateBeliefs();
        assertArrayEquals(d(0, 1), n.getNodeValue("D"), 1e-9);
        assertArrayEquals(d(0.1, 0.9), n.getNodeValue("A"), 1e-9);
        // A number beyond the intervals' span is refused; the evidence stays.
        failsWithCode(-2, "TARSK error -2 in function SetEvidence. \nThe number 100 lies outside the intervals of node "
                      + "'y', which span 0 to 5", () -> n.setContEvidence("y", 100));
        assertEquals(4.0, n.getContEvidence("y"), 0);
        // Another number moves the value to its interval at once and after the update.
        n.setContEvidence("y", 1.0);
        assertTrue(n.isValueValid("y"));
        assertArrayEquals(d(1, 0), n.getNodeValue("y"), 0);
        assertEquals(1.0, n.getNodeMean("y"), 0);
        n.updateBeliefs();
        assertArrayEquals(d(1, 0), n.getNodeValue("y"), 0);
        assertArrayEquals(d(1, 0), n.getNodeValue("D"), 1e-9);
    }

    @Test
    public void boundsAndIntervals() {
        int x = net.addNode(Nets.EQUATION, "x");
        assertArrayEquals(d(-1, 1), net.getNodeEquationBounds(x), 0);
        assertEquals(0, net.getNodeEquationDiscretization(x).length);
        net.setNodeEquationBounds("x", 0, 5);
        assertArrayEquals(d(0, 5), net.getNodeEquationBounds("x"), 0);

        net.setNodeEquationUniformDiscretization(x, 4);
        DiscretizationInterval[] uniform = net.getNodeEquationDiscretization(x);
        assertEquals(4, uniform.length);
        for (int i = 0; i < 4; i++) {
            assertEquals(1.25 * (i + 1), uniform[i].boundary, 1e-12);
        }

        // The last interval always ends at the upper bound; a null label stays empty.
        net.setNodeEquationDiscretization("x", new DiscretizationInterval[] {iv(null, 1), iv("mid", 2), iv("top", 99)});
        assertEquals("<1.0 mid<2.0 top<5.0", intervals(net, "x"));
        assertArrayEquals(d(0, 5), net.getNodeEquationBounds(x), 0);
        // Bounds that still hold the inner ends are taken.
        net.setNodeEquationBounds(x, -3, 2.5);
        assertEquals("<1.0 mid<2.0 top<2.5", intervals(net, "x"));

        // Null removes the intervals of a node without children; there is nothing left to remove.
        net.setNodeEquationDiscretization(x, null);
        assertEquals(0, net.getNodeEquationDiscretization(x).length);
        failsWithCode(-2, "TARSK error -2 in function SetDiscIntervals. \nNode 'x' has no discretization to remove",
                      () -> net.setNodeEquationDiscretization(x, new DiscretizationInterval[0]));
    }

    @Test
    public void refusalsKeepWhatWasThere() {
        Network n = fixture(net);
        int x = n.getNode("x");
        int y = n.getNode("y");
        Refusals.each(() -> {
            assertArrayEquals(d(0, 5), n.getNodeEquationBounds(y), 0);
            assertEquals("Small<2.5 Large<5.0", intervals(n, "y"));
        },
            // Bounds: lower above upper, NaN, and bounds that no longer hold y's cut at 2.5.
            refused(-2, "TARSK error -2 in function SetBounds. \nThe lower bound of node 'y' (3) lies above its upper"
                + " bound (2)", () -> n.setNodeEquationBounds(y, 3, 2)),
            refused(-2, "TARSK error -2 in function SetBounds. \nThe bounds of node 'y' must be numbers, not nan and 1",
                    () -> n.setNodeEquationBounds("y", Double.NaN, 1)),
            refused(-4, "TARSK error -4 in function SetBounds. \nThe bounds 3 and 10 would leave an interval of node"
                + " 'y' empty: its inner interval ends lie from 2.5 to 2.5", () -> n.setNodeEquationBounds(y, 3, 10)),
            refused(-19, "TARSK error -19 in function SetUniformDiscIntervals. \nThe discretization of node 'y' needs"
                + " at least 2 intervals, not 1", () -> n.setNodeEquationUniformDiscretization(y, 1)),
            refused(-2, "TARSK error -2 in function SetDiscIntervals. \nThe discretization of node 'y' needs at least 2"
                + " intervals, not 1",
                    () -> n.setNodeEquationDiscretization(y, new DiscretizationInterval[] {iv("a", 5)})),
            refused(-32, "TARSK error -32 in function SetDiscIntervals. \nIntervals 0 and 1 of node 'y' would have the"
                + " same label 'a'",
                    () -> n.setNodeEquationDiscretization(y, new DiscretizationInterval[] {
                        iv("a", 1), iv("a", 5)})),
            refused(-4, "TARSK error -4 in function SetDiscIntervals. \nInterval 1 of node 'y' ends at 2, not above"
                + " interval 0 (2): the intervals must rise",
                    () -> n.setNodeEquationDiscretization("y", new DiscretizationInterval[] {
                        iv("a", 2), iv("b", 2), iv("c", 5)})),
            refused(-4, "TARSK error -4 in function SetDiscIntervals. \nInterval 0 of node 'y' ends at 0, not above the"
                + " node's lower bound (0)",
                    () -> n.setNodeEquationDiscretization(y, new DiscretizationInterval[] {
                        iv("a", 0), iv("b", 5)})),
            // A's table is over y's intervals.
            refused(-51, "TARSK error -51 in function SetDiscIntervals. \nThe discretization of node 'y' cannot be"
                + " removed: its child 'A' has a table over its intervals",
                    () -> n.setNodeEquationDiscretization(y, null))
        );
        // A bound that is not finite gives no width to divide.
        n.setNodeEquationBounds(x, 0, Double.POSITIVE_INFINITY);
        failsWithCode(-2, "TARSK error -2 in function SetUniformDiscIntervals. \nThe bounds of node 'x' are 0 and inf:"
                      + " equal intervals need finite bounds (setNodeEquationBounds)",
                      () -> n.setNodeEquationUniformDiscretization(x, 3));
        assertEquals("", intervals(n, "x"));
    }

    @Test
    public void argumentChecks() {
        Network n = fixture(net);
        int y = n.getNode("y");
        String notEquation = "Node 'D' must be of type Equation";
        Refusals.all(
            refused(notEquation, () -> n.setNodeEquationBounds(0, 0, 1)),
            refused(notEquation, () -> n.getNodeEquationBounds("D")),
            refused(notEquation, () -> n.getNodeEquationDiscretization(0)),
            refused(notEquation, () -> n.setNodeEquationUniformDiscretization("D", 3)),
            refused(notEquation, () -> n.setNodeEquationDiscretization(0, null)),
            refused("Invalid node handle: 99", () -> n.getNodeEquationBounds(99)),
            refused("Invalid node handle: 99", () -> n.setContEvidence(99, 1)),
            refused("Invalid node handle: -1", () -> n.getContEvidence(-1)),
            refused("Invalid node identifier: 'q'", () -> n.setContEvidence("q", 1)),
            refused("Discretization interval is null at index 2",
                    () -> n.setNodeEquationDiscretization(y, new DiscretizationInterval[] {
                        iv("a", 1), iv("b", 2), null, iv("d", 5)})),
            refused("Node 'y' has no evidence set", () -> n.getContEvidence(y)),
            refused("Node 'D' has no evidence set", () -> n.getContEvidence("D"))
        );
        assertEquals("Small<2.5 Large<5.0", intervals(n, "y"));
    }

    @Test
    public void continuousEvidenceOfOtherNodes() {
        int a = Nets.cpt(net, "A", ids("a0", "a1", "a2"), ids(), d(0.2, 0.3, 0.5));
        int u = net.addNode(Nets.UTILITY, "U");
        // An outcome observed is no number.
        net.setEvidence(a, 1);
        failsWithCode(-51, "TARSK error -51 in function GetEvidence"
            + ". \nThe evidence of node 'A' is an outcome (getEvidence), not a number", () -> net.getContEvidence(a));
        // A node whose value takes no number refuses one.
        failsWithCode(-51, "TARSK error -51 in function SetEvidence"
            + ". \nNode 'U' is a utility node, which takes no evidence", () -> net.setContEvidence(u, 1));
        // A chance node with intervals takes the interval that holds the number.
        net.clearEvidence(a);
        net.setIntervals(a, d(0, 1, 2, 3), false);
        net.setContEvidence("A", 2.5);
        assertEquals(2, net.getEvidence(a));
        assertEquals(2.5, net.getContEvidence(a), 0);
    }

    private static String state(Network n) {
        StringBuilder out = new StringBuilder();
        for (String node : ids("x", "y")) {
            double[] b = n.getNodeEquationBounds(node);
            out.append(node).append(' ').append(b[0]).append(' ').append(b[1]).append(' ')
               .append(intervals(n, node)).append(' ').append(IdForms.outcome(m -> m.getContEvidence(node), n));
        }
        return out.toString();
    }

    @Test
    public void identifierFormsAnswerAsHandleForms() {
        DiscretizationInterval[] two = {iv("p", -0.5), iv("q", 1)};
        IdForms.sameAsHandleForms(() -> fixture(new Network()), NetworkEquationBoundsTest::state,
            form("setNodeEquationBounds", n -> { n.setNodeEquationBounds(3, -2, 3); return done(); },
                 n -> { n.setNodeEquationBounds("x", -2, 3); return done(); }),
            form("setNodeEquationBounds(refused)", n -> { n.setNodeEquationBounds(1, 4, 4.5); return done(); },
                 n -> { n.setNodeEquationBounds("y", 4, 4.5); return done(); }),
            form("getNodeEquationBounds", n -> n.getNodeEquationBounds(1), n -> n.getNodeEquationBounds("y")),
            form("getNodeEquationDiscretization", n -> intervals(n, "y"), n -> intervals(n, "y")),
            form("setNodeEquationUniformDiscretization",
                 n -> { n.setNodeEquationUniformDiscretization(3, 5); return done(); },
                 n -> { n.setNodeEquationUniformDiscretization("x", 5); return done(); }),
            form("setNodeEquationDiscretization", n -> { n.setNodeEquationDiscretization(3, two); return done(); },
                 n -> { n.setNodeEquationDiscretization("x", two); return done(); }),
            form("setContEvidence", n -> { n.setContEvidence(1, 1.75); return done(); },
                 n -> { n.setContEvidence("y", 1.75); return done(); }),
            form("getContEvidence", n -> { n.setContEvidence(3, 0.25); return n.getContEvidence(3); },
                 n -> { n.setContEvidence(3, 0.25); return n.getContEvidence("x"); }));
    }
}
