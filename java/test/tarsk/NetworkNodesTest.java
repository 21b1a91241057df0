package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;

import java.util.ArrayList;
import java.util.List;
import org.junit.Test;

/** Adding, retyping and deleting nodes, walking them, their identifiers, names and descriptions. */
public class NetworkNodesTest extends NetworkFixture {
    private List<Integer> walk() {
        List<Integer> handles = new ArrayList<>();
        for (int h = net.getFirstNode(); h != -1; h = net.getNextNode(h)) {
            handles.add(h);
        }
        return handles;
    }

    @Test
    public void nodesWithoutIdentifierAreNamedByTheEngine() {
        assertEquals(0, net.addNode(Nets.CPT));
        assertEquals(1, net.addNode(Nets.CPT, null));
        assertArrayEquals(new String[] {"Node0", "Node1"}, net.getAllNodeIds());
        assertEquals(2, net.getNodeCount());
    }

    @Test
    public void addNodeRefusals() {
        net.addNode(Nets.CPT, "A");
        failsWithCode(-2, "TARSK error -2 in function AddNode. \nCannot add node 'A': the identifier is already used by another node",
                () -> net.addNode(Nets.CPT, "A"));
        failsWithCode(-51, "TARSK error -51 in function AddNode. \nCannot add node: 99 is no node type (the types are 4"
                + " (equation), 8 (utility), 17 (decision), 18 (chance), 20 (deterministic), 50 (CAST), 82 (DeMorgan),"
                + " 146 (noisy-MAX), 274 (noisy-adder) and 520 (multi-attribute utility))",
                () -> net.addNode(99, "B"));
        fails("Identifier '2B' is invalid - it should start with a letter and contain only letters, digits and "
                + "underscores", () -> net.addNode(Nets.CPT, "2B"));
        assertEquals(1, net.getNodeCount());
    }

    @Test
    public void typesChangeAndRefusalsNameTheLowerCaseOperation() {
        int a = net.addNode(Nets.CPT, "A");
        assertEquals(Nets.CPT, net.getNodeType(a));
        net.setNodeType("A", Nets.TRUTH_TABLE);
        assertEquals(Nets.TRUTH_TABLE, net.getNodeType("A"));
        net.setNodeType(a, Nets.DECISION);
        assertEquals(Nets.DECISION, net.getNodeType(a));
        failsWithCode(-51, "TARSK error -51 in function setNodeType"
            + ". \nCannot give node 'A' the type 99: it is no node type (the types are 4 (equation), 8 (utility), 17 "
            + "(decision), 18 (chance), 20 (deterministic), 50 (CAST), 82 (DeMorgan), 146 (noisy-MAX), 274 "
            + "(noisy-adder) and 520 (multi-attribute utility))", () -> net.setNodeType(a, 99));
        assertEquals(Nets.DECISION, net.getNodeType(a));
    }

    @Test
    public void walkVisitsLiveHandlesInSlotOrderAndEndsWithMinusOne() {
        assertEquals(-1, net.getFirstNode());
        assertEquals(0, net.getAllNodes().length);
        for (String id : new String[] {"A", "B", "C", "D"}) {
            net.addNode(Nets.CPT, id);
        }
        net.deleteNode("B");
        net.deleteNode(0);
        assertEquals(List.of(2, 3), walk());
        assertArrayEquals(new int[] {2, 3}, net.getAllNodes());
        assertArrayEquals(new String[] {"C", "D"}, net.getAllNodeIds());
        assertEquals(2, net.getNode("C"));
        assertEquals("D", net.getNodeId(3));
        for (int h : new int[] {3, 99, -5, -1, Integer.MAX_VALUE, Integer.MIN_VALUE}) {
            assertEquals("after " + h, -1, net.getNextNode(h));
        }
        // A new node takes the first free slot.
        assertEquals(0, net.addNode(Nets.CPT, "E"));
        assertEquals(List.of(0, 2, 3), walk());
    }

    @Test
    public void deletedNodeIsGoneForEveryLookup() {
        int a = net.addNode(Nets.CPT, "A");
        net.deleteNode(a);
        fails("Invalid node handle: 0", () -> net.getNodeId(a));
        fails("Invalid node identifier: 'A'", () -> net.getNode("A"));
        fails("Invalid node handle: 0", () -> net.deleteNode(a));
        assertEquals(0, net.getNodeCount());
    }

    @Test
    public void nodeLookupMessages() {
        net.addNode(Nets.CPT, "A");
        fails("Invalid node identifier: 'a'", () -> net.getNode("a"));
        fails("Invalid node identifier: null", () -> net.getNode(null));
        fails("Invalid node handle: 1", () -> net.getNodeId(1));
        fails("Invalid node handle: -1", () -> net.getNodeId(-1));
    }

    @Test
    public void namesAndDescriptions() {
        int a = net.addNode(Nets.CPT, "A");
        assertEquals("A", net.getNodeName(a));
        assertNull(net.getNodeDescription(a));
        net.setNodeName(a, "Visit to Asia \uD83C\uDF0F");
        net.setNodeDescription("A", "first line\nsecond line");
        assertEquals("Visit to Asia \uD83C\uDF0F", net.getNodeName("A"));
        assertEquals("first line\nsecond line", net.getNodeDescription(a));
        net.setNodeName("A", "");
        assertEquals("", net.getNodeName(a));
        // The handle is checked before the text.
        fails("Invalid node handle: 5", () -> net.setNodeName(5, null));
        fails("Unexpected null Java string: parameter 'name' of Network.setNodeName", () -> net.setNodeName(a, null));
        fails("Unexpected null Java string: parameter 'text' of Network.setNodeDescription",
                () -> net.setNodeDescription("A", null));
        assertEquals("first line\nsecond line", net.getNodeDescription("A"));
    }

    @Test
    public void longListsCrossWithoutPilingUpLocalReferences() {
        int root = net.addNode(Nets.CPT, "Root");
        String[] ids = new String[300];
        ids[0] = "Root";
        for (int i = 1; i < ids.length; i++) {
            ids[i] = "N" + i;
            net.addNode(Nets.CPT, ids[i]);
            net.addArc(root, i);
        }
        assertArrayEquals(ids, net.getAllNodeIds());
        assertEquals(299, net.getChildIds("Root").length);
        assertEquals(299, net.getChildren(root).length);
        assertEquals("N299", net.getChildIds(root)[298]);
    }
}
