package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import org.junit.Before;
import org.junit.Test;

/**
 * Influence diagrams solved through updateBeliefs and value-of-information requests, over the
 * diagram worked out by hand: D in {a, b}; C in {c1, c2} with P = (0.3, 0.7); U(a, c1) = 100,
 * U(a, c2) = -20, U(b, .) = 10. Without information EU(a) = 16 and EU(b) = 10; seeing C before D
 * is worth 0.3 * 100 + 0.7 * 10 - 16 = 21.
 */
public class ValueOfInfoTest extends NetworkFixture {
    private static final double EPS = 1e-9;

    @Before
    public void buildDiagram() {
        Nets.cpt(net, "C", ids("c1", "c2"), ids(), d(0.3, 0.7));
        Nets.node(net, Nets.DECISION, "D", ids("a", "b"), ids(), null);
        net.addNode(Nets.UTILITY, "U");
        net.addArc("D", "U");
        net.addArc("C", "U");
        net.setNodeDefinition("U", d(100, -20, 10, 10));
    }

    @Test
    public void updateBeliefsSolvesTheDiagram() {
        net.updateBeliefs();
        assertArrayEquals(d(16, 10), net.getNodeValue("D"), EPS);
        assertArrayEquals(d(16, 10), net.getNodeValue("U"), EPS);
        assertArrayEquals(ids("D"), net.getValueIndexingParentIds("U"));
        // Seen before the decision, C indexes the policy: a after c1, b after c2.
        net.addArc("C", "D");
        net.updateBeliefs();
        assertArrayEquals(ids("C"), net.getValueIndexingParentIds("D"));
        assertArrayEquals(d(100, 10, -20, 10), net.getNodeValue("D"), EPS);
    }

    /** A node below the decision cannot be known before it: refused, naming it, rather than valued 0. */
    @Test
    public void aNodeBelowTheDecisionIsRefused() {
        Nets.cpt(net, "E", ids("e1", "e2"), ids("D"), d(0.9, 0.1, 0.2, 0.8));
        try (ValueOfInfo voi = new ValueOfInfo(net)) {
            voi.setDecision("D");
            voi.addNode("E");
            failsWithCode(-2, "TARSK error -2 in function Update. \nNode 'E' cannot be observed before decision 'D': "
                + "it is the decision or lies below it, and an arc from it to the decision would close a cycle",
                () -> voi.update());
            voi.removeNode("E");
            voi.addNode("C");
            voi.update();
            assertArrayEquals(d(21), voi.getValues(), EPS);
        }
    }

    @Test
    public void aSessionValuesTheObservation() {
        try (ValueOfInfo voi = new ValueOfInfo(net)) {
            assertEquals(-1, voi.getDecision());
            assertEquals(-1, voi.getPointOfView());
            assertNull(voi.getDecisionId());
            assertNull(voi.getPointOfViewId());
            assertEquals(0, voi.getAllNodes().length);
            assertEquals(0, voi.getIndexingNodes().length);
            assertEquals(0, voi.getValues().length);
            assertArrayEquals(ids("D"), voi.getAllDecisionIds());
            assertArrayEquals(new int[] {net.getNode("D")}, voi.getAllDecisions());
            assertArrayEquals(ids("D"), voi.getAllActionIds());

            voi.addNode("C");
            voi.setDecision("D");
            assertEquals("D", voi.getPointOfViewId());
            assertEquals(net.getNode("D"), voi.getPointOfView());
            assertArrayEquals(ids("C"), voi.getAllNodeIds());
            voi.update();
            assertArrayEquals(d(21), voi.getValues(), EPS);
            assertEquals(0, voi.getIndexingNodeIds().length);
            // The request's network is left as it was.
            assertEquals(3, net.getNodeCount());
            assertArrayEquals(ids("D", "C"), net.getParentIds("U"));
            assertEquals(0, net.getParents("D").length);

            voi.removeNode(net.getNode("C"));
            voi.update();
            assertArrayEquals(d(0), voi.getValues(), EPS);
        }
    }

    /**
     * The values are those of the last successful update: a change of the request or a failed
     * update leaves them (21, C seen before D) until the next update succeeds (0, nothing seen).
     */
    @Test
    public void valuesStayThoseOfTheLastSuccessfulUpdate() {
        try (ValueOfInfo voi = new ValueOfInfo(net)) {
            voi.addNode("C");
            voi.setDecision("D");
            voi.update();
            assertArrayEquals(d(21), voi.getValues(), EPS);
            voi.removeNode("C");
            assertArrayEquals(d(21), voi.getValues(), EPS);
            net.setNodeDefinition("U", d(100, Double.NaN, 10, 10));
            failsWithCode(-4, "TARSK error -4 in function Update. \nNode 'U': row 1 of its utility table holds a NaN "
                          + "entry", voi::update);
            assertArrayEquals(d(21), voi.getValues(), EPS);
            net.setNodeDefinition("U", d(100, -20, 10, 10));
            voi.update();
            assertArrayEquals(d(0), voi.getValues(), EPS);
        }
    }

    @Test
    public void refusalsNameTheNode() {
        try (ValueOfInfo voi = new ValueOfInfo(net)) {
            voi.addNode("C");
            fails("Cannot add node C to ValueOfInfo object: it is in the request already", () -> voi.addNode("C"));
            fails("Cannot remove node U from ValueOfInfo object: it is not in the request", () -> voi.removeNode("U"));
            fails("Cannot set decision on ValueOfInfo object to node C: node 'C' is a chance node; the decision is one "
                + "of"
                + " the decision nodes 'D'", () -> voi.setDecision("C"));
            fails("Cannot set point of view on ValueOfInfo object to node U: node 'U' is a utility node; the point of"
                + " view is one of the nodes of the decision order 'D'", () -> voi.setPointOfView("U"));
            fails("Invalid node handle: 99", () -> voi.addNode(99));
            assertArrayEquals(ids("C"), voi.getAllNodeIds());
        }
    }

    @Test
    public void aDiagramWithoutUtilityNodeIsRefused() {
        net.deleteNode("U");
        try (ValueOfInfo voi = new ValueOfInfo(net)) {
            voi.setDecision("D");
            failsWithCode(-2, "TARSK error -2 in function Update. \nValue of information can't be computed without "
                          + "utility nodes", voi::update);
            assertEquals(0, voi.getValues().length);
        }
    }

    /** A NaN utility gives neither policies nor a value of information. */
    @Test
    public void aNaNUtilityIsRefusedWithTheNodeAndTheRow() {
        net.setNodeDefinition("U", d(100, Double.NaN, 10, 10));
        String refusal = "Node 'U': row 1 of its utility table holds a NaN entry";
        failsWithCode(-4, "TARSK error -4 in function UpdateBeliefs. \n" + refusal, net::updateBeliefs);
        try (ValueOfInfo voi = new ValueOfInfo(net)) {
            voi.addNode("C");
            voi.setDecision("D");
            failsWithCode(-4, "TARSK error -4 in function Update. \n" + refusal, voi::update);
            assertEquals(0, voi.getValues().length);
        }
    }

    /** A node deleted leaves the request; the new node that takes its handle is not taken for it. */
    @Test
    public void deletedNodesLeaveTheRequest() {
        try (ValueOfInfo voi = new ValueOfInfo(net)) {
            voi.addNode("C");
            voi.setDecision("D");
            int c = net.getNode("C");
            int d = net.getNode("D");
            net.deleteNode("C");
            Nets.cpt(net, "E", ids("e1", "e2"), ids(), d(0.5, 0.5));
            assertEquals(c, net.getNode("E"));
            assertEquals(0, voi.getAllNodes().length);
            assertEquals(0, voi.getAllNodeIds().length);
            net.deleteNode("D");
            net.addNode(Nets.DECISION, "Other");
            assertEquals(d, net.getNode("Other"));
            assertEquals(-1, voi.getDecision());
            assertNull(voi.getDecisionId());
            assertEquals(-1, voi.getPointOfView());
            assertEquals(0, voi.getAllDecisions().length);
            assertEquals(0, voi.getAllActionIds().length);
            fails("Cannot set decision on ValueOfInfo object to node Other: it became a decision node after the request"
                + " was made, which reads the decisions then: make the request anew", () -> voi.setDecision("Other"));
            failsWithCode(-2, "TARSK error -2 in function Update. \nValue of information needs a decision and a point of view",
                          voi::update);
        }
    }
}
