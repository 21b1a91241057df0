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

import org.junit.Before;
import org.junit.Test;

/**
 * The diagnosis attributes of nodes and outcomes, user properties, documentation links and
 * observation costs, through every overload (node by handle or identifier, outcome by index or
 * identifier).
 */
public class NetworkDiagnosisAttributesTest extends NetworkFixture {
    private int a;
    private int b;

    @Before
    public void build() {
        a = cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        b = cpt(net, "B", ids("b0", "b1", "b2"), ids("A"), null);
    }

    /** One text attribute of outcome a1 of A, read and written through one of the four forms. */
    private interface TextGet {
        String get(int form);
    }

    private interface TextSet {
        void set(int form, String text);
    }

    private static final class Text {
        final String name;
        final String unset;
        final TextGet get;
        final TextSet set;

        Text(String name, String unset, TextGet get, TextSet set) {
            this.name = name;
            this.unset = unset;
            this.get = get;
            this.set = set;
        }
    }

    private Text[] texts() {
        return new Text[] {
            new Text("fix", null,
                f -> switch (f) {
                    case 0 -> net.getOutcomeFix(a, 1);
                    case 1 -> net.getOutcomeFix("A", 1);
                    case 2 -> net.getOutcomeFix(a, "a1");
                    default -> net.getOutcomeFix("A", "a1");
                },
                (f, t) -> {
                    switch (f) {
                        case 0 -> net.setOutcomeFix(a, 1, t);
                        case 1 -> net.setOutcomeFix("A", 1, t);
                        case 2 -> net.setOutcomeFix(a, "a1", t);
                        default -> net.setOutcomeFix("A", "a1", t);
                    }
                }),
            new Text("description", null,
                f -> switch (f) {
                    case 0 -> net.getOutcomeDescription(a, 1);
                    case 1 -> net.getOutcomeDescription("A", 1);
                    case 2 -> net.getOutcomeDescription(a, "a1");
                    default -> net.getOutcomeDescription("A", "a1");
                },
                (f, t) -> {
                    switch (f) {
                        case 0 -> net.setOutcomeDescription(a, 1, t);
                        case 1 -> net.setOutcomeDescription("A", 1, t);
                        case 2 -> net.setOutcomeDescription(a, "a1", t);
                        default -> net.setOutcomeDescription("A", "a1", t);
                    }
                }),
            new Text("label", "",
                f -> switch (f) {
                    case 0 -> net.getOutcomeLabel(a, 1);
                    case 1 -> net.getOutcomeLabel("A", 1);
                    case 2 -> net.getOutcomeLabel(a, "a1");
                    default -> net.getOutcomeLabel("A", "a1");
                },
                (f, t) -> {
                    switch (f) {
                        case 0 -> net.setOutcomeLabel(a, 1, t);
                        case 1 -> net.setOutcomeLabel("A", 1, t);
                        case 2 -> net.setOutcomeLabel(a, "a1", t);
                        default -> net.setOutcomeLabel("A", "a1", t);
                    }
                }),
        };
    }

    @Test
    public void outcomeTextsThroughEveryForm() {
        for (Text t : texts()) {
            assertEquals(t.name, t.unset, t.get.get(0));
            for (int setForm = 0; setForm < 4; setForm++) {
                String text = t.name + " " + setForm;
                t.set.set(setForm, text);
                for (int getForm = 0; getForm < 4; getForm++) {
                    assertEquals(t.name + " set " + setForm + " get " + getForm, text, t.get.get(getForm));
                }
            }
            t.set.set(0, "");
            assertEquals(t.name + " removed", t.unset, t.get.get(0));
            assertNull(t.name, net.getOutcomeFix(a, 0));
        }
    }

    /** A label names one outcome of the network: a second is refused, naming the first, and nothing changes. */
    @Test
    public void aLabelAnotherOutcomeCarriesIsRefused() {
        net.setOutcomeLabel(b, 0, "L1");
        failsWithCode(-32, "TARSK error -32 in function SetOutcomeLabel. \nThe label 'L1' is already the label of "
                + "outcome 'b0' of node 'B': a label names one outcome of the network",
                () -> net.setOutcomeLabel(a, 1, "L1"));
        assertEquals("", net.getOutcomeLabel(a, 1));
        assertEquals("L1", net.getOutcomeLabel(b, 0));
        // Set again to the label it has, the outcome keeps it.
        net.setOutcomeLabel("B", "b0", "L1");
        assertEquals("L1", net.getOutcomeLabel(b, 0));
    }

    @Test
    public void faultFlagsAndDefaultOutcome() {
        assertFalse(net.isFaultOutcome(b, 2));
        // Only a target's outcomes are marked as faults; a mark can always be taken off.
        fails("Node 'B' is no target of diagnosis (its diagnosis type is 2): make it one with "
            + "setNodeDiagType(node, 0) before marking its fault outcomes", () -> net.setFaultOutcome("B", "b2", true));
        assertFalse(net.isFaultOutcome(b, 2));
        net.setFaultOutcome("B", "b2", false);
        net.setNodeDiagType("B", 0);
        net.setFaultOutcome("B", "b2", true);
        assertTrue(net.isFaultOutcome(b, 2));
        assertTrue(net.isFaultOutcome("B", 2));
        net.setFaultOutcome(b, "b2", false);
        assertFalse(net.isFaultOutcome("B", "b2"));

        assertEquals(-1, net.getDefaultOutcome(b));
        assertNull(net.getDefaultOutcomeId("B"));
        net.setDefaultOutcome("B", "b1");
        assertEquals(1, net.getDefaultOutcome("B"));
        assertEquals("b1", net.getDefaultOutcomeId(b));
        net.setDefaultOutcome(b, -1);
        assertEquals(-1, net.getDefaultOutcome(b));
        fails("Invalid outcome index 3 for node 'B', valid indices are 0..2", () -> net.setDefaultOutcome(b, 3));
    }

    /**
     * The refusal is the setter's only: a mark the native text format keeps on a node that is no
     * longer a target (the mark outlives the type) reads back, and can be taken off.
     */
    @Test
    public void aFileWithAFaultMarkOnAnotherNodeStillReads() throws Exception {
        net.setNodeDiagType("B", 0);
        net.setFaultOutcome("B", "b2", true);
        net.setNodeDiagType("B", 2);
        java.io.File file = java.io.File.createTempFile("tarsk-fault-mark", ".vrk");
        try (Network copy = new Network()) {
            net.writeFile(file.getPath());
            copy.readFile(file.getPath());
            assertEquals(2, copy.getNodeDiagType("B"));
            assertTrue(copy.isFaultOutcome("B", "b2"));
            copy.setFaultOutcome("B", "b2", false);
            assertFalse(copy.isFaultOutcome("B", "b2"));
        } finally {
            assertTrue(file.delete());
        }
    }

    @Test
    public void outcomeMethodsNeedTwoOutcomes() {
        int u = net.addNode(Nets.UTILITY, "U");
        TARSKException e = assertThrows(TARSKException.class, () -> net.getOutcomeFix(u, 0));
        assertTrue(e.getMessage(), e.getMessage().startsWith("Node U has invalid definition type: "));
        e = assertThrows(TARSKException.class, () -> net.getDefaultOutcome("U"));
        assertTrue(e.getMessage(), e.getMessage().startsWith("Node U has invalid definition type: "));
        fails("Invalid outcome index 2 for node 'A', valid indices are 0..1", () -> net.isFaultOutcome(a, 2));
        fails("Invalid outcome identifier 'zz' for node 'A', valid identifiers are 'a0', 'a1'",
            () -> net.setFaultOutcome("A", "zz", true));
    }

    @Test
    public void nodeDiagnosisFlags() {
        assertEquals(2, net.getNodeDiagType(a));  // auxiliary by default
        net.setNodeDiagType("A", 1);
        assertEquals(1, net.getNodeDiagType("A"));
        // Another number is refused rather than cut to two bits (7 would read back as 3).
        for (int type : new int[] {3, 5, 7, -1}) {
            fails("Invalid diagnosis type " + type + " for node 'A': the types are 0 (target, a fault node), 1 "
                + "(observation) and 2 (auxiliary)", () -> net.setNodeDiagType(a, type));
            assertEquals(1, net.getNodeDiagType("A"));
        }
        assertEquals("", net.getNodeQuestion(a));
        net.setNodeQuestion("A", "Is it on?");
        assertEquals("Is it on?", net.getNodeQuestion(a));
        assertFalse(net.isRanked(a));
        net.setRanked("A", true);
        assertTrue(net.isRanked("A"));
        net.setMandatory(a, true);
        assertTrue(net.isMandatory("A"));
        net.setMandatory("A", false);
        assertFalse(net.isMandatory(a));
        fails("Invalid node handle: 9", () -> net.setRanked(9, true));
        fails("Invalid node identifier: 'Z'", () -> net.getNodeDiagType("Z"));
    }

    /**
     * Only observations take the ranked and mandatory flags (the session reads them there alone and the
     * files keep them there alone); clearing them is taken on any node.
     */
    @Test
    public void rankedAndMandatoryAreRefusedOnNodesThatAreNoObservations() {
        String[] roles = {"a target", "an observation", "an auxiliary node"};
        for (int type : new int[] {0, 2}) {
            net.setNodeDiagType(b, type);
            failsWithCode(-2, "TARSK error -2 in function SetRanked. \nNode 'B' is " + roles[type]
                + " in diagnosis, and only observations are ranked: make it an observation first (setNodeDiagType(node, 1))",
                () -> net.setRanked("B", true));
            failsWithCode(-2, "TARSK error -2 in function SetMandatory. \nNode 'B' is " + roles[type]
                + " in diagnosis, and only observations are mandatory: make it an observation first "
                + "(setNodeDiagType(node, 1))", () -> net.setMandatory(b, true));
            net.setRanked(b, false);
            net.setMandatory("B", false);
            assertFalse(net.isRanked(b));
            assertFalse(net.isMandatory(b));
        }
        net.setNodeDiagType(b, 1);
        net.setRanked(b, true);
        net.setMandatory(b, true);
        assertTrue(net.isRanked("B"));
        assertTrue(net.isMandatory("B"));
    }

    @Test
    public void propertiesAndDocumentation() {
        net.setUserProperties(new UserProperty[] {new UserProperty("p", "1"), new UserProperty("q", "two")});
        UserProperty[] props = net.getUserProperties();
        assertEquals(2, props.length);
        assertEquals("q", props[1].name);
        assertEquals("two", props[1].value);
        net.setUserProperties(new UserProperty[0]);
        assertEquals(0, net.getUserProperties().length);

        net.setNodeUserProperties("B", new UserProperty[] {new UserProperty("DIAG_TESTGROUPCOST", "True")});
        assertEquals("True", net.getNodeUserProperties(b)[0].value);

        net.setNodeDocumentation(a, new DocItemInfo[] {new DocItemInfo("Manual", "http://x/m")});
        DocItemInfo[] docs = net.getNodeDocumentation("A");
        assertEquals(1, docs.length);
        assertEquals("http://x/m", docs[0].path);

        assertEquals(0, net.getOutcomeDocumentation(b, 1).length);
        net.setOutcomeDocumentation("B", "b1", new DocItemInfo[] {new DocItemInfo("Fix", "f"), new DocItemInfo("Why", "w")});
        DocItemInfo[] outcomeDocs = net.getOutcomeDocumentation(b, "b1");
        assertEquals(2, outcomeDocs.length);
        assertEquals("Why", outcomeDocs[1].title);
        net.setOutcomeDocumentation(b, 1, new DocItemInfo[0]);
        assertEquals(0, net.getOutcomeDocumentation("B", 1).length);
    }

    @Test
    public void observationCosts() {
        assertArrayEquals(d(0.0), net.getNodeCost(a), 0.0);
        net.setNodeCost(a, d(0.0));
        net.setNodeCost("A", d(2.5));
        assertArrayEquals(d(2.5), net.getNodeCost("A"), 0.0);
        fails("Invalid cost array size for node 'A': expected 1 and got 2", () -> net.setNodeCost(a, d(1.0, 2.0)));
        fails("Unexpected null Java array: parameter 'values' of Network.setNodeCost", () -> net.setNodeCost(a, null));

        net.addCostArc("A", "B");
        assertArrayEquals(new int[] {a}, net.getCostParents(b));
        assertArrayEquals(ids("A"), net.getCostParentIds("B"));
        assertArrayEquals(new int[] {b}, net.getCostChildren("A"));
        assertArrayEquals(ids("B"), net.getCostChildIds(a));
        assertEquals(2, net.getNodeCost(b).length);  // one cost per outcome of A
        net.setNodeCost("B", d(1, 4));
        assertArrayEquals(d(1, 4), net.getNodeCost(b), 0.0);
        // A cost that is no finite number would rank its test as free or first: refused, at any
        // position, the costs as they were.
        Object[][] notFinite = {
            {Double.NaN, "NaN"}, {Double.POSITIVE_INFINITY, "infinite"}, {Double.NEGATIVE_INFINITY, "minus infinity"}};
        for (Object[] c : notFinite) {
            double bad = (Double) c[0];
            for (int at = 0; at < 2; at++) {
                double[] costs = d(1, 4);
                costs[at] = bad;
                final double[] given = costs;
                failsWithCode(-4, "TARSK error -4 in function SetCost. \nThe cost at index " + at + " for node 'B' is "
                    + c[1] + ": a cost must be a finite number (a test ranks as free with a cost of 0 or less)",
                    () -> net.setNodeCost("B", given));
                assertArrayEquals(d(1, 4), net.getNodeCost(b), 0.0);
            }
            failsWithCode(-4, "TARSK error -4 in function SetCost. \nThe cost at index 0 for node 'A' is " + c[1]
                + ": a cost must be a finite number (a test ranks as free with a cost of 0 or less)",
                () -> net.setNodeCost(a, d(bad)));
            assertArrayEquals(d(2.5), net.getNodeCost(a), 0.0);
        }

        net.deleteCostArc(a, b);
        assertEquals(0, net.getCostParents("B").length);
        failsWithCode(-2, "TARSK error -2 in function RemoveArc"
            + ". \nThere is no cost arc from 'A' to 'B'", () -> net.deleteCostArc("A", "B"));
        fails("Invalid node identifier: 'y'", () -> net.addCostArc("x", "y"));
        int u = net.addNode(Nets.UTILITY, "U");
        TARSKException e = assertThrows(TARSKException.class, () -> net.addCostArc(a, u));
        assertEquals(-19, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().startsWith("TARSK error -19 in function AddArc"));
    }
}
