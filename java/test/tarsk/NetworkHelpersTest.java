package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static tarsk.Nets.fails;

import java.awt.Rectangle;
import org.junit.After;
import org.junit.Test;

/** The argument helpers of the network natives that no native of this library uses yet. */
public class NetworkHelpersTest extends NetworkFixture {
    private final GlueProbe probe = new GlueProbe();

    @After
    public void closeProbe() {
        probe.close();
    }

    @Test
    public void slicesNeedADynamicPart() {
        fails("Slice index must be less than slice count, which is set to 0: the network has no dynamic part",
                () -> probe.checkSlice(net, 0));
        fails("Slice cannot be negative", () -> probe.checkSlice(net, -1));
    }

    @Test
    public void identifierListsToHandlesAndBack() {
        for (String id : new String[] {"A", "B", "C"}) {
            net.addNode(Nets.CPT, id);
        }
        net.deleteNode("B");
        assertArrayEquals(new int[] {2, 0, 2}, probe.nodeIdsToHandles(net, new String[] {"C", "A", "C"}));
        assertArrayEquals(new int[0], probe.nodeIdsToHandles(net, new String[0]));
        fails("Invalid node identifier: 'B'", () -> probe.nodeIdsToHandles(net, new String[] {"A", "B"}));
        fails("Invalid node identifier: null", () -> probe.nodeIdsToHandles(net, new String[] {null}));
        fails("Unexpected null Java array: a parameter of GlueProbe.nodeIdsToHandles",
                () -> probe.nodeIdsToHandles(net, null));
        assertArrayEquals(new String[] {"C", "A"}, probe.nodeHandlesToIds(net, new int[] {2, 0}));
        fails("Invalid node handle: 1", () -> probe.nodeHandlesToIds(net, new int[] {0, 1}));
    }

    @Test
    public void textBoxCornerBecomesCentre() {
        assertEquals("note@12,22,5,4", probe.textBox(new TextBox("note", new Rectangle(10, 20, 5, 4))));
        assertEquals("@-3,-1,7,3", probe.textBox(new TextBox("", new Rectangle(-6, -2, 7, 3))));
        assertEquals("\u00e9\uD83D\uDE00@0,0,0,0", probe.textBox(new TextBox("\u00e9\uD83D\uDE00", new Rectangle())));
        fails("Unexpected null Java string: field 'text' of a parameter of GlueProbe.textBox",
                () -> probe.textBox(new TextBox(null, new Rectangle())));
        fails("Text box position cannot be null", () -> probe.textBox(new TextBox("x", null)));
        fails("Unexpected null Java object: a parameter of GlueProbe.textBox", () -> probe.textBox(null));
    }

    @Test
    public void submodels() {
        assertEquals(32768, probe.mainSubmodel(net));
        // The main submodel carries the network's identifier.
        assertEquals(32768, probe.submodelHandle(net, "Unnamed"));
        fails("Invalid submodel id: 'Other'", () -> probe.submodelHandle(net, "Other"));
        fails("Unexpected null Java string: a parameter of GlueProbe.submodelHandle",
                () -> probe.submodelHandle(net, null));
    }

    @Test
    public void temporalHelpers() {
        net.addNode(Nets.CPT, "A");
        net.addNode(Nets.CPT, "B");
        fails("Node 'A' is not a temporal child of node 'B' with order 1", () -> probe.temporalChild(net, 0, 1, "B"));
        fails("Invalid node handle: 9", () -> probe.temporalChild(net, 9, 1, "B"));
        fails("Unexpected null Java string: a parameter of GlueProbe.temporalChild",
                () -> probe.temporalChild(net, 0, 1, null));
        fails("Invalid node identifier: 'Z'", () -> probe.temporalChild(net, 0, 1, "Z"));
        TemporalInfo[] infos = probe.temporalInfos(net, new int[] {1, 0}, new int[] {2, 0});
        assertEquals(2, infos.length);
        assertEquals(1, infos[0].handle);
        assertEquals("B", infos[0].id);
        assertEquals(2, infos[0].order);
        assertEquals("A", infos[1].id);
        assertEquals(0, infos[1].order);
        fails("Invalid node handle: 5", () -> probe.temporalInfos(net, new int[] {5}, new int[] {1}));
    }
}
