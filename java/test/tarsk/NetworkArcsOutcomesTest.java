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

/** Arcs, parents and children, outcomes, point values and interval bounds. */
public class NetworkArcsOutcomesTest extends NetworkFixture {
    private final GlueProbe probe = new GlueProbe();

    @After
    public void closeProbe() {
        probe.close();
    }

    private static final String BAD_ID_TAIL =
            "' is invalid - it should start with a letter and contain only letters, digits and underscores";

    @Test
    public void arcsLinkParentsInOrderAndChildren() {
        for (String id : new String[] {"A", "B", "C"}) {
            net.addNode(Nets.CPT, id);
        }
        net.addArc(1, 2);
        net.addArc("A", "C");
        net.addArc(0, 1);
        assertArrayEquals(new int[] {1, 0}, net.getParents(2));
        assertArrayEquals(new String[] {"B", "A"}, net.getParentIds("C"));
        assertArrayEquals(new int[] {2, 1}, net.getChildren("A"));
        assertArrayEquals(new String[] {"C", "B"}, net.getChildIds(0));
        // The child's table gained a dimension per parent: 2 x 2 x 2.
        assertEquals(8, net.getNodeDefinition("C").length);
        net.deleteArc("B", "C");
        net.deleteArc(0, 1);
        assertArrayEquals(new String[] {"A"}, net.getParentIds(2));
        assertArrayEquals(new int[0], net.getParents(1));
        assertArrayEquals(new int[] {2}, net.getChildren(0));
        assertEquals(4, net.getNodeDefinition(2).length);
    }

    @Test
    public void refusedArcsGiveTheEngineCode() {
        for (String id : new String[] {"A", "B", "C"}) {
            net.addNode(Nets.CPT, id);
        }
        net.addArc("A", "B");
        net.addArc("B", "C");
        // Earlier messages of the Logger are not part of the exception.
        probe.logInto(net, -9, "an older message");
        failsWithCode(-11, "TARSK error -11 in function AddArc. \nThe arc from 'C' to 'A' would close a cycle",
                () -> net.addArc("C", "A"));
        failsWithCode(-2, "TARSK error -2 in function AddArc. \nThe arc from 'A' to 'B' already exists", () -> net.addArc(0, 1));
        failsWithCode(-2, "TARSK error -2 in function AddArc. \nCannot add an arc from node 'A' to itself", () -> net.addArc(0, 0));
        int u = net.addNode(Nets.UTILITY, "U");
        failsWithCode(-51, "TARSK error -51 in function AddArc. \nCannot add the arc from the utility node 'U' to the"
                + " chance node 'A': a utility node can have no children but the multi-attribute utility nodes that"
                + " combine it", () -> net.addArc(u, 0));
        failsWithCode(-2, "TARSK error -2 in function RemoveArc"
            + ". \nThere is no arc from 'C' to 'B': the arc goes from 'B' to 'C'", () -> net.deleteArc("C", "B"));
        failsWithCode(-2, "TARSK error -2 in function RemoveArc"
            + ". \nThere is no arc from 'A' to 'C'", () -> net.deleteArc(0, 2));
        assertArrayEquals(new String[] {"A"}, net.getParentIds("B"));
    }

    @Test
    public void arcArgumentsAreCheckedParentFirstAndChildIdentifierFirst() {
        net.addNode(Nets.CPT, "A");
        fails("Invalid node handle: 7", () -> net.addArc(7, 8));
        fails("Invalid node handle: 8", () -> net.addArc(0, 8));
        fails("Invalid node handle: 7", () -> net.deleteArc(7, 8));
        fails("Invalid node identifier: 'child'", () -> net.addArc("parent", "child"));
        fails("Invalid node identifier: 'parent'", () -> net.addArc("parent", "A"));
        fails("Invalid node identifier: 'child'", () -> net.deleteArc("parent", "child"));
        fails("Invalid node identifier: null", () -> net.addArc("A", null));
    }

    @Test
    public void outcomeEditing() {
        int a = net.addNode(Nets.CPT, "A");
        assertArrayEquals(new String[] {"State0", "State1"}, net.getOutcomeIds(a));
        net.addOutcome(a, "high");
        net.insertOutcome("A", 0, "low");
        net.insertOutcome(a, 2, "mid");
        assertArrayEquals(new String[] {"low", "State0", "mid", "State1", "high"}, net.getOutcomeIds("A"));
        assertEquals(5, net.getOutcomeCount(a));
        net.setOutcomeId(a, 1, "s0");
        net.setOutcomeId("A", 3, "s1");
        net.deleteOutcome(a, 1);
        net.deleteOutcome("A", "s1");
        net.deleteOutcome(a, "mid");
        assertArrayEquals(new String[] {"low", "high"}, net.getOutcomeIds(a));
        assertEquals("high", net.getOutcomeId(a, 1));
        assertEquals("low", net.getOutcomeId("A", 0));
        assertEquals(2, net.getOutcomeCount("A"));
        // The table follows: one column of two probabilities.
        assertEquals(2, net.getNodeDefinition(a).length);
    }

    @Test
    public void outcomeRefusals() {
        int a = net.addNode(Nets.CPT, "A");
        failsWithCode(-2, "TARSK error -2 in function RemoveOutcome. \nCannot remove outcome 0 of node 'A': a node keeps "
                + "at least two outcomes", () -> net.deleteOutcome(a, 0));
        failsWithCode(-2, "TARSK error -2 in function InsertOutcome. \nCannot insert an outcome into node 'A' at position 3: "
                + "it has 2 outcomes", () -> net.insertOutcome(a, 3, "x"));
        failsWithCode(-2, "TARSK error -2 in function InsertOutcome. \nCannot insert an outcome into node 'A' at position -1: "
                + "it has 2 outcomes", () -> net.insertOutcome(a, -1, "x"));
        String rename = "TARSK error -2 in function RenameOutcome. \nCannot rename outcome 0 of node 'A': ";
        failsWithCode(-2, rename + "outcome 1 has the identifier 'State1' already", () -> net.setOutcomeId(a, 0, "State1"));
        // The same text as an identifier the binding refuses (setNodeId, addOutcome).
        failsWithCode(-2, rename + "the identifier '9x" + BAD_ID_TAIL, () -> net.setOutcomeId(a, 0, "9x"));
        failsWithCode(-2, rename + "the identifier 'x<y" + BAD_ID_TAIL, () -> net.setOutcomeId(a, 0, "x<y"));
        fails("Identifier 'x<y" + BAD_ID_TAIL, () -> net.setNodeId(a, "x<y"));
        // The new identifier is checked before the node.
        fails("Identifier '9x" + BAD_ID_TAIL, () -> net.addOutcome(99, "9x"));
        fails("Identifier 'a-b" + BAD_ID_TAIL, () -> net.insertOutcome(99, 0, "a-b"));
        fails("Invalid node handle: 99", () -> net.addOutcome(99, "ok"));
        fails("Unexpected null Java string: parameter 'id' of Network.addOutcome", () -> net.addOutcome(a, null));
        fails("Invalid outcome index 2 for node 'A', valid indices are 0..1", () -> net.deleteOutcome(a, 2));
        fails("Invalid outcome index -1 for node 'A', valid indices are 0..1", () -> net.setOutcomeId(a, -1, "x"));
        fails("Invalid outcome index 5 for node 'A', valid indices are 0..1", () -> net.getOutcomeId("A", 5));
        fails("Invalid outcome identifier 'x' for node 'A', valid identifiers are 'State0', 'State1'",
            () -> net.deleteOutcome("A", "x"));
        // A taken identifier is refused, not replaced by a generated one.
        fails("Outcome identifier 'State0' is already used by node 'A'", () -> net.addOutcome(a, "State0"));
        fails("Outcome identifier 'State1' is already used by node 'A'", () -> net.insertOutcome("A", 0, "State1"));
        assertArrayEquals(new String[] {"State0", "State1"}, net.getOutcomeIds(a));
        assertEquals(2, net.getNodeDefinition(a).length);
    }

    @Test
    public void qualitativeNodesKeepTheirFixedOutcomes() {
        int q = net.addNode(82, "Q");
        assertArrayEquals(new String[] {"True", "False"}, net.getOutcomeIds(q));
        String fixed = " node 'Q': a DeMorgan node's outcomes are fixed (True and False)";
        failsWithCode(-51, "TARSK error -51 in function AddOutcome. \nCannot add an outcome to" + fixed,
                      () -> net.addOutcome(q, "Maybe"));
        failsWithCode(-51, "TARSK error -51 in function InsertOutcome. \nCannot insert an outcome into" + fixed,
                      () -> net.insertOutcome(q, 0, "Maybe"));
        failsWithCode(-51, "TARSK error -51 in function RemoveOutcome. \nCannot remove an outcome of" + fixed,
                      () -> net.deleteOutcome(q, 0));
        failsWithCode(-51, "TARSK error -51 in function RenameOutcome. \nCannot rename an outcome of" + fixed,
                      () -> net.setOutcomeId("Q", 0, "Yes"));
        failsWithCode(-51, "TARSK error -51 in function ChangeOrderOfOutcomesWithAddAndRemove. \nCannot set the outcomes "
                      + "of" + fixed, () -> net.setOutcomes(q, ids("False", "True"), new int[] {1, 0}));
        assertArrayEquals(new String[] {"True", "False"}, net.getOutcomeIds("Q"));
    }

    @Test
    public void nodesWithoutOutcomes() {
        int u = net.addNode(Nets.UTILITY, "U");
        assertEquals(-51, net.getOutcomeCount(u));
        assertEquals(-51, net.getOutcomeCount("U"));
        fails("Node 'U' has no outcome identifiers: a utility node has no outcomes", () -> net.getOutcomeIds(u));
        // The index check comes first and sees -51 outcomes.
        fails("Invalid outcome index 0 for node 'U': a utility node has no outcomes", () -> net.getOutcomeId(u, 0));
        failsWithCode(-51, "TARSK error -51 in function AddOutcome. \nCannot add an outcome to node 'U': a utility node "
                + "has no outcomes", () -> net.addOutcome(u, "x"));
        failsWithCode(-51, "TARSK error -51 in function InsertOutcome. \nCannot insert an outcome into node 'U': a utility "
                + "node has no outcomes", () -> net.insertOutcome(u, 0, "x"));
        failsWithCode(-51, "TARSK error -51 in function ChangeOrderOfOutcomesWithAddAndRemove. \nCannot set the outcomes "
                + "of node 'U': a utility node has no outcomes",
                    () -> net.setOutcomes(u, ids("p", "q"), new int[] {-1, -1}));
        String notDiscrete = "Node U has invalid definition type: TABLE (a utility node has no outcomes; this call"
                + " needs a node with two or more outcomes)";
        fails(notDiscrete, () -> net.hasOutcomeIds(u));
        fails(notDiscrete, () -> net.hasPointValues("U"));
        fails(notDiscrete, () -> net.hasIntervals(u));
        fails(notDiscrete, () -> net.setPointValues(u, d(1, 2)));
        fails(notDiscrete, () -> net.getIntervals(u));
    }

    @Test
    public void setOutcomesRebuildsTheListAndItsTable() {
        int a = Nets.cpt(net, "A", ids("x", "y", "z"), ids(), d(0.2, 0.3, 0.5));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(0.1, 0.9, 0.2, 0.8, 0.3, 0.7));
        net.setOutcomes(a, ids("z", "w", "x"), new int[] {2, -1, 0});
        assertArrayEquals(new String[] {"z", "w", "x"}, net.getOutcomeIds(a));
        // The child's rows follow the parent's outcomes; a new outcome's row is uniform.
        assertArrayEquals(d(0.3, 0.7, 0.5, 0.5, 0.1, 0.9), net.getNodeDefinition("B"), 1e-12);
        net.setOutcomes("A", ids("p", "q"), new int[] {0, 2});
        assertArrayEquals(new String[] {"p", "q"}, net.getOutcomeIds("A"));
        assertArrayEquals(d(0.3, 0.7, 0.1, 0.9), net.getNodeDefinition("B"), 1e-12);
    }

    @Test
    public void setOutcomesRefusals() {
        int a = net.addNode(Nets.CPT, "A");
        // "2nd" is no identifier: it is left out, so two map entries face one identifier.
        failsWithCode(-2, "TARSK error -2 in function ChangeOrderOfOutcomesWithAddAndRemove. \nIdentifier '2nd"
                      + BAD_ID_TAIL + "; it was left out of the outcome identifiers\nCannot set the outcomes of node 'A': 1 "
                      + "outcome identifier for 2 entries of the outcome map",
                      () -> net.setOutcomes(a, ids("first", "2nd"), new int[] {0, 1}));
        fails("Unexpected null Java string: element 1 of parameter 'ids' of Network.setOutcomes",
                () -> net.setOutcomes(a, ids("first", null), new int[] {0, 1}));
        fails("Java array too short: 3 items needed, the array has 2",
              () -> net.setOutcomes(a, ids("p", "q", "r"), new int[] {0, 1}));
        fails("Unexpected null Java array: parameter 'ids' of Network.setOutcomes",
                () -> net.setOutcomes(a, null, new int[] {0, 1}));
        fails("Unexpected null Java array: parameter 'map' of Network.setOutcomes",
                () -> net.setOutcomes(a, ids("p", "q"), null));
        fails("Invalid node handle: 3", () -> net.setOutcomes(3, ids("p", "q"), new int[] {0, 1}));
        assertArrayEquals(new String[] {"State0", "State1"}, net.getOutcomeIds(a));
    }

    @Test
    public void setOutcomesThatCannotGiveAnOutcomeSetChangeNothing() {
        int a = Nets.cpt(net, "A", ids("x", "y", "z"), ids(), d(0.2, 0.3, 0.5));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(0.1, 0.9, 0.2, 0.8, 0.3, 0.7));
        String refused = "TARSK error -2 in function ChangeOrderOfOutcomesWithAddAndRemove. \nCannot set the outcomes of "
                + "node 'A': ";
        Object[][] cases = {
            {ids("p"), new int[] {0}, "a node keeps at least two outcomes, not 1"},
            {ids("p"), new int[] {-1}, "a node keeps at least two outcomes, not 1"},
            {ids(), new int[0], "a node keeps at least two outcomes, not 0"},
            {ids("p", "q"), new int[] {3, 0}, "entry 0 of the outcome map is 3, but the node has 3 outcomes (indices 0..2)"},
            {ids("p", "q", "r"), new int[] {0, 0, 1}, "entry 1 of the outcome map continues old outcome 0, as entry 0 does"},
        };
        for (Object[] c : cases) {
            failsWithCode(-2, refused + c[2], () -> net.setOutcomes(a, (String[]) c[0], (int[]) c[1]));
            assertArrayEquals(new String[] {"x", "y", "z"}, net.getOutcomeIds(a));
            assertArrayEquals(d(0.1, 0.9, 0.2, 0.8, 0.3, 0.7), net.getNodeDefinition("B"), 0);
        }
        // A repeated identifier is kept, and the engine numbers the repeat.
        net.setOutcomes(a, ids("z", "z"), new int[] {2, 0});
        assertArrayEquals(new String[] {"z", "z0"}, net.getOutcomeIds(a));
        assertArrayEquals(d(0.3, 0.7, 0.1, 0.9), net.getNodeDefinition("B"), 0);
    }

    @Test
    public void pointValues() {
        int a = Nets.cpt(net, "A", ids("low", "mid", "high"), ids(), null);
        assertFalse(net.hasPointValues(a));
        failsWithCode(-3, "TARSK error -3 in function GetPointValues"
            + ". \nNode 'A' has no point values", () -> net.getPointValues(a));
        failsWithCode(-3, "TARSK error -3 in function RemovePointValues"
            + ". \nNode 'A' has no point values", () -> net.removePointValues("A"));
        failsWithCode(-2, "TARSK error -2 in function SetPointValues"
            + ". \nNode 'A' has 3 outcomes and needs one point value per outcome, not 2",
                () -> net.setPointValues(a, d(1, 2)));
        net.setPointValues("A", d(1.5, 2, -7.25));
        assertTrue(net.hasPointValues("A"));
        assertFalse(net.hasIntervals(a));
        assertArrayEquals(d(1.5, 2, -7.25), net.getPointValues(a), 0);
        assertArrayEquals(d(1.5, 2, -7.25), net.getPointValues("A"), 0);
        net.removePointValues(a);
        assertFalse(net.hasPointValues(a));
        fails("Unexpected null Java array: parameter 'values' of Network.setPointValues",
                () -> net.setPointValues(a, null));
    }

    @Test
    public void intervals() {
        int a = net.addNode(Nets.CPT, "A");
        assertTrue(net.hasOutcomeIds(a));
        failsWithCode(-3, "TARSK error -3 in function GetIntervals"
            + ". \nNode 'A' has no intervals", () -> net.getIntervals(a));
        failsWithCode(-3, "TARSK error -3 in function RemoveIntervals"
            + ". \nNode 'A' has no intervals", () -> net.removeIntervals("A"));
        failsWithCode(-2, "TARSK error -2 in function SetIntervals"
            + ". \nThe intervals of node 'A' need at least 3 bounds (two outcomes), not 2",
                () -> net.setIntervals(a, d(0, 1), false));
        failsWithCode(-4, "TARSK error -4 in function SetIntervals"
            + ". \nThe bounds of the intervals of node 'A' must ascend: bound 2 (1) does not follow bound 1 (2)",
                () -> net.setIntervals(a, d(0, 2, 1), false));
        // Four bounds make three outcomes.
        net.setIntervals(a, d(0, 10, 20.5, 100), false);
        assertEquals(3, net.getOutcomeCount(a));
        assertTrue(net.hasIntervals("A"));
        assertArrayEquals(d(0, 10, 20.5, 100), net.getIntervals(a), 0);
        assertTrue(net.hasOutcomeIds(a));
        net.setIntervals("A", d(-1, 0, 1), true);
        assertEquals(2, net.getOutcomeCount(a));
        assertFalse(net.hasOutcomeIds(a));
        assertArrayEquals(d(-1, 0, 1), net.getIntervals("A"), 0);
        net.removeIntervals(a);
        assertFalse(net.hasIntervals(a));
    }
}
