package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.ids;

import java.awt.Color;
import java.awt.Dimension;
import java.awt.Rectangle;
import org.junit.Test;

/** How a node is drawn: its rectangle, colours, outline and bar chart, by handle and by identifier. */
public class NetworkLayoutTest extends NetworkFixture {
    private static final int UNSET = -2147483647;

    /** Rectangles as Java gives them: odd and negative sizes and the int limits come back exactly. */
    private static final Rectangle[] RECTANGLES = {
        new Rectangle(10, 20, 77, 35),
        new Rectangle(0, 0, -3, 5),
        new Rectangle(5, 5, 101, 41),
        new Rectangle(-40, -30, 1, 0),
        new Rectangle(-7, 9, -7, -9),
        new Rectangle(Integer.MAX_VALUE, Integer.MIN_VALUE, 2, -2),
        new Rectangle(Integer.MAX_VALUE, Integer.MAX_VALUE, Integer.MAX_VALUE, Integer.MAX_VALUE),
    };

    /** Colours as (alpha, red, green, blue): the alpha byte is dropped, the rest comes back. */
    private static final int[][] COLOURS = {
        {0x80, 0x12, 0x34, 0x56},
        {0xFF, 0xFF, 0x00, 0x00},
        {0xFF, 0x00, 0x00, 0xFF},
        {0x00, 0x00, 0xFF, 0x00},
        {0x01, 0xFE, 0xDC, 0xBA},
        {0xFF, 0xFF, 0xFF, 0xFF},
        {0x00, 0x00, 0x00, 0x00},
    };

    private int node(String id) {
        return Nets.cpt(net, id, ids("yes", "no"), ids(), d(0.25, 0.75));
    }

    private static Color colour(int[] argb) {
        return new Color(argb[1], argb[2], argb[3], argb[0]);
    }

    private static void assertOpaque(int[] argb, Color c) {
        assertEquals(new Color(argb[1], argb[2], argb[3]), c);
        assertEquals(255, c.getAlpha());
    }

    @Test
    public void rectanglesComeBackExactlyByHandleAndById() {
        int a = node("A");
        for (Rectangle r : RECTANGLES) {
            net.setNodePosition(a, r.x, r.y, r.width, r.height);
            assertEquals(r.toString(), r, net.getNodePosition(a));
            assertEquals(r.toString(), r, net.getNodePosition("A"));
            net.setNodePosition("A", r.y, r.x, r.height, r.width);
            assertEquals(new Rectangle(r.y, r.x, r.height, r.width), net.getNodePosition(a));
        }
    }

    @Test
    public void coloursDropAlphaAndKeepTheirChannelsInEachField() {
        int a = node("A");
        for (int[] argb : COLOURS) {
            Color c = colour(argb);
            net.setNodeBgColor(a, c);
            net.setNodeTextColor("A", Color.BLACK);
            net.setNodeBorderColor(a, Color.WHITE);
            assertOpaque(argb, net.getNodeBgColor("A"));
            assertEquals(Color.BLACK, net.getNodeTextColor(a));
            assertEquals(Color.WHITE, net.getNodeBorderColor("A"));
            net.setNodeTextColor(a, c);
            net.setNodeBorderColor("A", c);
            net.setNodeBgColor("A", Color.GRAY);
            assertOpaque(argb, net.getNodeTextColor(a));
            assertOpaque(argb, net.getNodeBorderColor(a));
            assertEquals(Color.GRAY, net.getNodeBgColor(a));
        }
    }

    @Test
    public void barChartStartsOffAndUnsizedThenKeepsWhatItIsGiven() {
        int a = node("A");
        assertFalse(net.isNodeChartEnabled(a));
        assertEquals(new Dimension(UNSET, UNSET), net.getNodeChartSize(a));
        net.setNodeChartEnabled("A", true);
        assertTrue(net.isNodeChartEnabled(a));
        net.setNodeChartSize("A", 120, -4);
        assertEquals(new Dimension(120, -4), net.getNodeChartSize("A"));
        net.setNodeChartEnabled(a, false);
        assertFalse(net.isNodeChartEnabled("A"));
        net.setNodeBorderWidth("A", -3);
        assertEquals(-3, net.getNodeBorderWidth(a));
        net.setNodeBorderWidth(a, 7);
        assertEquals(7, net.getNodeBorderWidth("A"));
    }

    @Test
    public void drawingChangesLeaveComputedBeliefsValid() {
        int a = node("A");
        Nets.cpt(net, "B", ids("t", "f"), ids("A"), d(0.9, 0.1, 0.2, 0.8));
        net.updateBeliefs();
        net.setNodePosition(a, 1, 2, 3, 4);
        net.setNodeBgColor(a, Color.RED);
        net.setNodeTextColor(a, Color.RED);
        net.setNodeBorderColor(a, Color.RED);
        net.setNodeBorderWidth(a, 2);
        net.setNodeChartEnabled(a, true);
        net.setNodeChartSize(a, 9, 9);
        assertTrue(net.isValueValid(a));
        assertTrue(net.isValueValid("B"));
    }

    @Test
    public void badNodesAndNullColoursAreRefusedBeforeAnythingChanges() {
        int a = node("A");
        net.setNodeBgColor(a, Color.BLUE);
        fails("Invalid node handle: 5", () -> net.setNodePosition(5, 0, 0, 1, 1));
        fails("Invalid node handle: -1", () -> net.getNodeBgColor(-1));
        fails("Invalid node identifier: 'Z'", () -> net.getNodeChartSize("Z"));
        fails("Invalid node identifier: null", () -> net.setNodeBorderWidth((String) null, 1));
        fails("Color cannot be null", () -> net.setNodeBgColor(a, null));
        fails("Color cannot be null", () -> net.setNodeBorderColor("A", null));
        assertEquals(Color.BLUE, net.getNodeBgColor(a));
    }

    /**
     * Everything set here is written with the network and read back into a fresh one unchanged.
     * (The file keeps corners and its reader takes their midpoint as the centre, so it keeps
     * neither negative sizes nor odd sizes left of the origin.)
     */
    @Test
    public void everyFieldSurvivesWritingAndReading() {
        String[] nodes = {"A", "B", "C"};
        Rectangle[] positions = {RECTANGLES[0], RECTANGLES[2], new Rectangle(40, 30, 9, 1)};
        for (String id : nodes) {
            node(id);
        }
        for (int i = 0; i < nodes.length; i++) {
            Rectangle r = positions[i];
            net.setNodePosition(nodes[i], r.x, r.y, r.width, r.height);
            net.setNodeBgColor(nodes[i], colour(COLOURS[i]));
            net.setNodeTextColor(nodes[i], colour(COLOURS[i + 1]));
            net.setNodeBorderColor(nodes[i], colour(COLOURS[i + 2]));
            net.setNodeBorderWidth(nodes[i], 2 + i);
            net.setNodeChartEnabled(nodes[i], i != 1);
            net.setNodeChartSize(nodes[i], 100 + i, 40 - i);
        }
        try (Network copy = new Network()) {
            copy.readString(net.writeString());
            for (String id : nodes) {
                assertEquals(id, net.getNodePosition(id), copy.getNodePosition(id));
                assertEquals(id, net.getNodeBgColor(id), copy.getNodeBgColor(id));
                assertEquals(id, net.getNodeTextColor(id), copy.getNodeTextColor(id));
                assertEquals(id, net.getNodeBorderColor(id), copy.getNodeBorderColor(id));
                assertEquals(id, net.getNodeBorderWidth(id), copy.getNodeBorderWidth(id));
                assertEquals(id, net.isNodeChartEnabled(id), copy.isNodeChartEnabled(id));
                assertEquals(id, net.getNodeChartSize(id), copy.getNodeChartSize(id));
            }
        }
    }
}
