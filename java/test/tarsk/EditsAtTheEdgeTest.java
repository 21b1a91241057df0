package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import org.junit.Test;

/**
 * Edits at their edges, as a client sees them: a refused marginalization keeps every value, the
 * intervals of a node with fixed outcomes, findings of a dynamic network checked when set, and the
 * words of the refusals of definitions.
 */
public class EditsAtTheEdgeTest extends NetworkFixture {
    private static String head(int code, String op) {
        return "TARSK error " + code + " in function " + op + ". \n";
    }

    /**
     * A (0.3, 0.7) with children B and C, both parents of D: a loop. Updated by the junction tree,
     * every value is valid; under polytree propagation the updates that compute A's children's new
     * tables refuse the loop (-1), and every value stays valid with its beliefs.
     */
    @Test
    public void aRefusedMarginalizationKeepsEveryValue() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.3, 0.7));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(0.9, 0.1, 0.2, 0.8));
        Nets.cpt(net, "C", ids("c0", "c1"), ids("A"), d(0.6, 0.4, 0.05, 0.95));
        Nets.cpt(net, "D", ids("d0", "d1"), ids("B", "C"), d(1, 0, 0.5, 0.5, 0.5, 0.5, 0, 1));
        net.setEvidence("D", 0);
        net.updateBeliefs();
        String[] nodes = {"A", "B", "C", "D"};
        double[][] before = new double[nodes.length][];
        for (int i = 0; i < nodes.length; i++) {
            before[i] = net.getNodeValue(nodes[i]);
        }
        net.setBayesianAlgorithm(Algorithm.POLYTREE);
        TARSKException e = assertThrows(TARSKException.class, () -> net.marginalizeNode("A"));
        assertEquals(-1, e.getErrorCode());
        assertArrayEquals(ids("A", "B", "C", "D"), net.getAllNodeIds());
        for (int i = 0; i < nodes.length; i++) {
            assertTrue(nodes[i], net.isValueValid(nodes[i]));
            assertArrayEquals(nodes[i], before[i], net.getNodeValue(nodes[i]), 0);
        }
        assertEquals(0, net.getEvidence("D"));
    }

    /**
     * A DeMorgan node's outcomes are True and False: four bounds would make three outcomes, and
     * blank identifiers would leave its outcomes without their names. Both are refused, saying
     * which; three bounds with the flag false are taken.
     */
    @Test
    public void theIntervalsOfANodeWithFixedOutcomes() {
        int q = net.addNode(NodeType.DEMORGAN, "Q");
        String before = net.writeString();
        failsWithCode(-51, head(-51, "SetIntervals") + "The intervals of node 'Q' need 3 bounds, not 4: a DeMorgan"
                + " node's 2 outcomes are fixed, and 4 bounds would make 3", () -> net.setIntervals(q, d(0, 1, 2, 3), false));
        failsWithCode(-51, head(-51, "SetIntervals") + "Cannot blank the outcome identifiers of node 'Q': a DeMorgan"
                + " node keeps its outcome identifiers (set the intervals with the flag false)",
                () -> net.setIntervals("Q", d(0, 1, 2), true));
        assertEquals(before, net.writeString());
        assertArrayEquals(ids("True", "False"), net.getOutcomeIds(q));
        net.setIntervals(q, d(0, 1, 2), false);
        assertArrayEquals(d(0, 1, 2), net.getIntervals(q), 0);
        assertArrayEquals(ids("True", "False"), net.getOutcomeIds(q));
    }

    /**
     * X -> X of order 1 copying the slice before (1, 0 | 0, 1), three slices: X = State0 in slice
     * 0 and State1 in slice 1 contradict each other through the temporal table, in either order;
     * the second finding is refused when set, naming X and its slice, and nothing is set.
     */
    @Test
    public void temporalFindingsAreCheckedWhenSet() {
        Nets.cpt(net, "X", ids("State0", "State1"), ids(), d(0.5, 0.5));
        net.setSliceCount(3);
        net.setNodeTemporalType("X", 3);
        net.addTemporalArc("X", "X", 1);
        net.setNodeTemporalDefinition("X", 1, d(1, 0, 0, 1));
        net.setTemporalEvidence("X", 0, 0);
        String reason = " contradicts the evidence of the dynamic network, set in this or other slices: ";
        TARSKException e = assertThrows(TARSKException.class, () -> net.setTemporalEvidence("X", 1, 1));
        assertEquals(-26, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().startsWith(head(-26, "SetTemporalEvidence")
                + "Outcome 'State1' of 'X' in slice 1" + reason));
        assertFalse(e.getMessage(), e.getMessage().contains("X_1"));
        assertFalse(net.isTemporalEvidence("X", 1));
        net.clearEvidence("X");
        net.setTemporalEvidence("X", 2, 1);
        e = assertThrows(TARSKException.class, () -> net.setEvidence("X", 0));
        assertEquals(-26, e.getErrorCode());
        assertFalse(net.isEvidence("X"));
        net.setTemporalEvidence("X", 0, 1);
        net.updateBeliefs();
        assertArrayEquals(d(0, 1, 0, 1, 0, 1), net.getNodeValue("X"), 1e-12);

        failsWithCode(-2, head(-2, "SetTemporalDefinition") + "Cannot set the temporal definition of order 0 of node"
                + " 'X': temporal orders are 1 or more, and the table of order 0 is the node's own definition"
                + " (setNodeDefinition)", () -> net.setNodeTemporalDefinition("X", 0, d(0.5, 0.5)));
        // A type that is none is refused as such, before the temporal arcs that keep X in the plate.
        failsWithCode(-4, head(-4, "setNodeTemporalType") + "Cannot give node 'X' the temporal type 4: the types are"
                + " 0 (contemporal), 1 (anchor), 2 (terminal) and 3 (plate)", () -> net.setNodeTemporalType("X", 4));
        Nets.cpt(net, "C", ids("c0", "c1"), ids(), d(0.5, 0.5));
        fails("Node 'C' is a contemporal node: only plate nodes have temporal definitions",
              () -> net.setNodeTemporalDefinition("C", 1, d(0.5, 0.5)));
    }

    /** A decision's definition is no table: the refusal says "decision", not an internal word. */
    @Test
    public void aDecisionsDefinitionIsNamedAsADecision() {
        Nets.node(net, Nets.DECISION, "Act", ids("go", "stay"), ids(), null);
        String noTable = " the definition of the decision node 'Act' as an array of doubles: a decision node has no"
                + " table of numbers";
        fails("Cannot get" + noTable, () -> net.getNodeDefinition("Act"));
        fails("Cannot set" + noTable, () -> net.setNodeDefinition("Act", d(1, 0)));
    }

    /**
     * Removing a parent of an equation node keeps the equation as written and puts a number in
     * place of the parent: 0 for a parent whose equation is no constant, the constant of one that
     * is.
     */
    @Test
    public void removingAParentOfAnEquationKeepsTheEquation() {
        for (String a : new String[] {"a=Normal(0,1)", "a=5"}) {
            try (Network n = new Network()) {
                n.addNode(Nets.EQUATION, "a");
                n.addNode(Nets.EQUATION, "b");
                n.addNode(Nets.EQUATION, "y");
                n.setNodeEquation("a", a);
                n.addArc("a", "y");
                n.addArc("b", "y");
                n.setNodeEquation("y", "y=2*a+b*b");
                n.deleteArc("a", "y");
                assertEquals(a, a.equals("a=5") ? "y=2*5+b*b" : "y=2*0+b*b", n.getNodeEquation("y"));
            }
        }
    }
}
