package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNull;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import java.awt.Rectangle;
import java.util.ArrayList;
import java.util.List;
import org.junit.Test;
import org.junit.function.ThrowingRunnable;

/** The tree of submodels: walking, creating, renaming, moving and deleting them, and their rectangles. */
public class NetworkSubmodelsTest extends NetworkFixture {
    private static final int MAIN = 0x8000;
    private static final int ROOT_PARENT = -8888;

    private List<Integer> walk(Network n) {
        List<Integer> handles = new ArrayList<>();
        for (int h = n.getFirstSubmodel(); h != -1; h = n.getNextSubmodel(h)) {
            handles.add(h);
        }
        return handles;
    }

    private int node(String id) {
        return Nets.cpt(net, id, ids("yes", "no"), ids(), d(0.5, 0.5));
    }

    @Test
    public void aNewNetworkHasOnlyTheMainSubmodel() {
        assertEquals(MAIN, net.getMainSubmodel());
        assertEquals(MAIN, net.getFirstSubmodel());
        assertEquals(List.of(MAIN), walk(net));
        assertEquals(1, net.getSubmodelCount());
        assertEquals(ROOT_PARENT, net.getSubmodelOfSubmodel(MAIN));
        assertEquals("Unnamed", net.getMainSubmodelId());
        assertEquals(MAIN, net.getSubmodel("Unnamed"));
    }

    @Test
    public void createdSubmodelsAreNamedAfterTheirIdentifierAndWalkedInSlotOrder() {
        int a = net.addSubmodel(MAIN, "A");
        int b = net.addSubmodel("A", "B");
        assertEquals(List.of(MAIN, a, b), walk(net));
        assertEquals(3, net.getSubmodelCount());
        assertEquals(a, net.getSubmodel("A"));
        assertEquals("B", net.getSubmodelId(b));
        assertEquals("B", net.getSubmodelName("B"));
        assertNull(net.getSubmodelDescription(b));
        assertEquals(MAIN, net.getSubmodelOfSubmodel("A"));
        assertEquals(a, net.getSubmodelOfSubmodel(b));
        // The walk ends with -1 after the last one and after handles that name none.
        for (int h : new int[] {b, 0x8000 + 50, -1, -2, Integer.MIN_VALUE}) {
            assertEquals("after " + h, -1, net.getNextSubmodel(h));
        }
    }

    @Test
    public void namesDescriptionsAndIdentifiersChangeAndTheMainOnesAreTheNetworks() {
        int a = net.addSubmodel(MAIN, "A");
        net.setSubmodelName(a, "First");
        net.setSubmodelDescription(a, "one \u00e9");
        assertEquals("First", net.getSubmodelName("A"));
        assertEquals("one \u00e9", net.getSubmodelDescription("A"));
        net.setSubmodelName("A", "Again");
        net.setSubmodelDescrpition("A", "two");
        assertEquals("Again", net.getSubmodelName(a));
        assertEquals("two", net.getSubmodelDescription(a));
        net.setSubmodelId(a, "Renamed");
        assertEquals(a, net.getSubmodel("Renamed"));
        fails("Invalid submodel id: 'A'", () -> net.getSubmodel("A"));

        net.setSubmodelId(MAIN, "Whole");
        net.setSubmodelName(MAIN, "The whole");
        net.setSubmodelDescription(MAIN, "all of it");
        assertEquals("Whole", net.getId());
        assertEquals("Whole", net.getMainSubmodelId());
        assertEquals("The whole", net.getName());
        assertEquals("all of it", net.getDescription());
    }

    /**
     * A submodel renamed to another submodel's identifier made a network that neither native format
     * kept (the XML one read it back with one submodel fewer, the text one refused it): refused as
     * addSubmodel refuses it, the submodel keeping its identifier. A node's identifier is a
     * submodel's to take, and what is renamed so reads back whole from both formats.
     */
    @Test
    public void setSubmodelIdRefusesAnotherSubmodelsIdentifier() throws Exception {
        int a = net.addSubmodel(MAIN, "A");
        int b = net.addSubmodel(a, "B");
        node("N");
        failsWithCode(-2, "TARSK error -2 in function SetId. \nCannot give submodel 'A' the identifier 'B': another "
                + "submodel has that identifier", () -> net.setSubmodelId(a, "B"));
        failsWithCode(-2, "TARSK error -2 in function SetId. \nCannot give submodel 'B' the identifier '"
                + net.getId() + "': another submodel has that identifier", () -> net.setSubmodelId(b, net.getId()));
        assertEquals("A", net.getSubmodelId(a));
        assertEquals("B", net.getSubmodelId(b));
        net.setSubmodelId(a, "N");
        assertEquals("N", net.getSubmodelId(a));
        net.setSubmodelId(b, "A");
        for (String extension : new String[] {"xvrk", "vrk"}) {
            java.nio.file.Path path = java.nio.file.Files.createTempFile("renamed", "." + extension);
            try (Network copy = new Network()) {
                net.writeFile(path.toString());
                copy.readFile(path.toString());
                assertEquals(extension, 3, walk(copy).size());
                assertEquals(extension, copy.getSubmodel("N"), copy.getSubmodelOfSubmodel(copy.getSubmodel("A")));
                assertEquals(extension, MAIN, copy.getSubmodelOfSubmodel(copy.getSubmodel("N")));
            } finally {
                java.nio.file.Files.delete(path);
            }
        }
    }

    @Test
    public void nodesMoveBetweenSubmodelsByHandleAndById() {
        int n = node("N");
        assertEquals(MAIN, net.getSubmodelOfNode(n));
        int a = net.addSubmodel(MAIN, "A");
        net.setSubmodelOfNode(a, n);
        assertEquals(a, net.getSubmodelOfNode("N"));
        net.setSubmodelOfNode("Unnamed", "N");
        assertEquals(MAIN, net.getSubmodelOfNode(n));
    }

    @Test
    public void submodelsMoveWithTheirSubtreeButNeverUnderThemselves() {
        int a = net.addSubmodel(MAIN, "A");
        int b = net.addSubmodel(a, "B");
        int c = net.addSubmodel(MAIN, "C");
        net.setSubmodelOfSubmodel(c, a);
        assertEquals(c, net.getSubmodelOfSubmodel(a));
        assertEquals(a, net.getSubmodelOfSubmodel(b));
        net.setSubmodelOfSubmodel("Unnamed", "A");
        assertEquals(MAIN, net.getSubmodelOfSubmodel("A"));
        // (new parent, moved): under its own child, under itself, and the root moved at all.
        String head = "TARSK error -2 in function SetSubmodel. \n";
        Refusals.all(
            Refusals.refused(-2, head + "Cannot move submodel 'A' into 'B': that submodel lies inside it",
                () -> net.setSubmodelOfSubmodel(b, a)),
            Refusals.refused(-2, head + "Cannot move submodel 'A' into 'A': that is the submodel itself",
                () -> net.setSubmodelOfSubmodel(a, a)),
            Refusals.refused(-2, head + "The main submodel holds all others: it cannot move into another submodel",
                () -> net.setSubmodelOfSubmodel(a, MAIN)));
        assertEquals(MAIN, net.getSubmodelOfSubmodel(a));
        assertEquals(a, net.getSubmodelOfSubmodel(b));
    }

    @Test
    public void deletingASubmodelHandsItsNodesAndChildrenToItsParent() {
        int a = net.addSubmodel(MAIN, "A");
        int b = net.addSubmodel(a, "B");
        int c = net.addSubmodel(b, "C");
        int n = node("N");
        net.setSubmodelOfNode(b, n);
        net.deleteSubmodel("B");
        assertEquals(a, net.getSubmodelOfNode(n));
        assertEquals(a, net.getSubmodelOfSubmodel(c));
        assertEquals(List.of(MAIN, a, c), walk(net));
        fails("Invalid submodel handle: " + b, () -> net.getSubmodelName(b));
        net.deleteSubmodel(a);
        assertEquals(MAIN, net.getSubmodelOfNode(n));
        failsWithCode(-2, "TARSK error -2 in function DeleteSubmodel"
            + ". \nThe main submodel holds all others: it cannot be deleted", () -> net.deleteSubmodel(MAIN));
    }

    @Test
    public void rectanglesComeBackExactly() {
        int a = net.addSubmodel(MAIN, "A");
        net.setSubmodelPosition(a, 5, 5, 101, 41);
        assertEquals(new Rectangle(5, 5, 101, 41), net.getSubmodelPosition("A"));
        net.setSubmodelPosition("A", -9, 3, -5, 7);
        assertEquals(new Rectangle(-9, 3, -5, 7), net.getSubmodelPosition(a));
    }

    /** Each refusal with its message; afterwards the tree is as it was. */
    @Test
    public void refusalsChangeNothing() {
        int a = net.addSubmodel(MAIN, "A");
        int n = node("N");
        int gone = net.addSubmodel(MAIN, "Gone");
        net.deleteSubmodel(gone);
        Object[][] cases = {
            {"Invalid submodel handle: " + gone, (ThrowingRunnable) () -> net.getSubmodelId(gone)},
            {"Invalid submodel handle: 5", (ThrowingRunnable) () -> net.setSubmodelName(5, "x")},
            {"Invalid submodel handle: -1", (ThrowingRunnable) () -> net.getSubmodelPosition(-1)},
            {"Invalid submodel handle: " + gone, (ThrowingRunnable) () -> net.setSubmodelOfNode(gone, n)},
            {"Invalid node handle: 9", (ThrowingRunnable) () -> net.setSubmodelOfNode(gone, 9)},
            // The moved submodel (second) is checked before the new parent.
            {"Invalid submodel handle: 78", (ThrowingRunnable) () -> net.setSubmodelOfSubmodel(77, 78)},
            {"Invalid submodel handle: 77", (ThrowingRunnable) () -> net.setSubmodelOfSubmodel(77, a)},
            {"Invalid submodel id: 'X'", (ThrowingRunnable) () -> net.getSubmodelDescription("X")},
            {"Invalid node identifier: 'M'", (ThrowingRunnable) () -> net.setSubmodelOfNode("X", "M")},
            {"Invalid submodel id: 'Y'", (ThrowingRunnable) () -> net.setSubmodelOfSubmodel("X", "Y")},
            {"Invalid submodel id: 'X'", (ThrowingRunnable) () -> net.addSubmodel("X", "B")},
            {"Unexpected null Java string: parameter 'id' of Network.getSubmodel",
                    (ThrowingRunnable) () -> net.getSubmodel(null)},
            {"Unexpected null Java string: parameter 'text' of Network.setSubmodelDescription",
                    (ThrowingRunnable) () -> net.setSubmodelDescription(a, null)},
            {"Identifier '2B' is invalid - it should start with a letter and contain only letters, digits and "
                + "underscores", (ThrowingRunnable) () -> net.addSubmodel(MAIN, "2B")},
            {"Identifier 'a-b' is invalid - it should start with a letter and contain only letters, digits and "
                + "underscores", (ThrowingRunnable) () -> net.setSubmodelId(a, "a-b")},
        };
        for (Object[] c : cases) {
            fails((String) c[0], (ThrowingRunnable) c[1]);
        }
        failsWithCode(-2, "TARSK error -2 in function CreateSubmodel. \nCannot add submodel 'A': another submodel has"
            + " that identifier", () -> net.addSubmodel(MAIN, "A"));
        failsWithCode(-2, "TARSK error -2 in function CreateSubmodel. \nThere is no submodel with the handle " + gone
            + " to hold the new submodel", () -> net.addSubmodel(gone, "B"));
        assertEquals(List.of(MAIN, a), walk(net));
        assertEquals("A", net.getSubmodelId(a));
        assertEquals(MAIN, net.getSubmodelOfNode(n));
    }

    /** The tree and everything set on it is written with the network and read back unchanged. */
    @Test
    public void theTreeSurvivesWritingAndReading() {
        int a = net.addSubmodel(MAIN, "A");
        int b = net.addSubmodel(a, "B");
        int c = net.addSubmodel(MAIN, "C");
        net.setSubmodelName(a, "First part");
        // Every one has a description: the file does not tell none from an empty one.
        net.setSubmodelDescription(MAIN, "whole");
        net.setSubmodelDescription(a, "outer");
        net.setSubmodelDescription(b, "inner");
        net.setSubmodelDescription(c, "side");
        net.setSubmodelPosition(a, 10, 20, 77, 35);
        net.setSubmodelPosition(b, 5, 5, 101, 41);
        net.setSubmodelPosition(c, 0, 300, 40, 20);
        net.setSubmodelOfNode(b, node("N"));
        net.setSubmodelOfNode(c, node("M"));
        node("K");
        try (Network copy = new Network()) {
            copy.readString(net.writeString());
            assertEquals(net.getSubmodelCount(), copy.getSubmodelCount());
            for (int h : walk(net)) {
                String id = net.getSubmodelId(h);
                int parent = net.getSubmodelOfSubmodel(h);
                assertEquals(id, parent == ROOT_PARENT ? ROOT_PARENT : copy.getSubmodel(net.getSubmodelId(parent)),
                        copy.getSubmodelOfSubmodel(id));
                assertEquals(id, net.getSubmodelName(h), copy.getSubmodelName(id));
                assertEquals(id, net.getSubmodelDescription(h), copy.getSubmodelDescription(id));
                if (h != MAIN) {
                    assertEquals(id, net.getSubmodelPosition(h), copy.getSubmodelPosition(id));
                }
            }
            for (String n : new String[] {"N", "M", "K"}) {
                assertEquals(n, net.getSubmodelId(net.getSubmodelOfNode(n)),
                        copy.getSubmodelId(copy.getSubmodelOfNode(n)));
            }
        }
    }
}
