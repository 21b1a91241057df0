package tarsk;

import static org.junit.Assert.assertEquals;
import static tarsk.Nets.fails;

import java.awt.Rectangle;
import org.junit.Test;
import org.junit.function.ThrowingRunnable;

/** The free texts of a submodel's canvas: counted, read, added, replaced and deleted, in order. */
public class NetworkTextBoxesTest extends NetworkFixture {
    private static final int MAIN = 0x8000;

    private static TextBox box(String text, int x, int y, int width, int height) {
        return new TextBox(text, new Rectangle(x, y, width, height));
    }

    private static void assertBox(TextBox expected, TextBox actual) {
        assertEquals(expected.text, actual.text);
        assertEquals(expected.text, expected.position, actual.position);
    }

    private static final TextBox[] BOXES = {
        box("first", 10, 20, 5, 4),
        box("second \u00e9t\u00e9 \uD83D\uDE00", -7, 3, 9, -1),
        box("", 0, 0, 0, 0),
        box("fourth", Integer.MAX_VALUE, Integer.MIN_VALUE, 3, 3),
    };

    @Test
    public void boxesAreKeptInOrderAndComeBackExactly() {
        assertEquals(0, net.getTextBoxCount(MAIN));
        int a = net.addSubmodel(MAIN, "A");
        for (TextBox b : BOXES) {
            net.addTextBox(MAIN, b);
            net.addTextBox("A", b);
        }
        assertEquals(BOXES.length, net.getTextBoxCount(MAIN));
        assertEquals(BOXES.length, net.getTextBoxCount("A"));
        for (int i = 0; i < BOXES.length; i++) {
            assertBox(BOXES[i], net.getTextBox(MAIN, i));
            assertBox(BOXES[i], net.getTextBox("A", i));
        }
        net.setTextBox(a, 1, box("replaced", 1, 2, 3, 4));
        net.setTextBox("Unnamed", 3, box("last", 5, 6, 7, 8));
        assertBox(box("replaced", 1, 2, 3, 4), net.getTextBox(a, 1));
        assertBox(box("last", 5, 6, 7, 8), net.getTextBox(MAIN, 3));
        assertBox(BOXES[1], net.getTextBox(MAIN, 1));
    }

    @Test
    public void deletingABoxMovesTheLaterOnesUp() {
        for (int i = 0; i < 3; i++) {
            net.addTextBox(MAIN, BOXES[i]);
        }
        net.deleteTextBox(MAIN, 0);
        assertEquals(2, net.getTextBoxCount(MAIN));
        assertBox(BOXES[1], net.getTextBox(MAIN, 0));
        assertBox(BOXES[2], net.getTextBox(MAIN, 1));
        net.deleteTextBox("Unnamed", 1);
        assertEquals(1, net.getTextBoxCount(MAIN));
        assertBox(BOXES[1], net.getTextBox(MAIN, 0));
    }

    /** Each refusal with its message; afterwards the boxes are as they were. */
    @Test
    public void refusalsChangeNothing() {
        net.addTextBox(MAIN, BOXES[0]);
        int gone = net.addSubmodel(MAIN, "Gone");
        net.deleteSubmodel(gone);
        Object[][] cases = {
            {"Invalid textbox index: 1", (ThrowingRunnable) () -> net.getTextBox(MAIN, 1)},
            {"Negative textbox index", (ThrowingRunnable) () -> net.getTextBox(MAIN, -1)},
            {"Invalid textbox index: 1", (ThrowingRunnable) () -> net.setTextBox(MAIN, 1, BOXES[1])},
            {"Negative textbox index", (ThrowingRunnable) () -> net.deleteTextBox(MAIN, -1)},
            {"Invalid textbox index: 5", (ThrowingRunnable) () -> net.deleteTextBox("Unnamed", 5)},
            {"Invalid submodel handle: " + gone, (ThrowingRunnable) () -> net.getTextBoxCount(gone)},
            {"Invalid submodel handle: " + gone, (ThrowingRunnable) () -> net.addTextBox(gone, BOXES[1])},
            {"Invalid submodel handle: " + gone, (ThrowingRunnable) () -> net.deleteTextBox(gone, 0)},
            {"Invalid submodel handle: 7", (ThrowingRunnable) () -> net.getTextBox(7, 0)},
            {"Invalid submodel id: 'Gone'", (ThrowingRunnable) () -> net.deleteTextBox("Gone", 0)},
            {"Invalid submodel id: 'X'", (ThrowingRunnable) () -> net.addTextBox("X", BOXES[1])},
            {"Unexpected null Java object: parameter 'box' of Network.addTextBox",
                    (ThrowingRunnable) () -> net.addTextBox(MAIN, null)},
            {"Unexpected null Java string: field 'text' of parameter 'box' of Network.addTextBox",
                    (ThrowingRunnable) () -> net.addTextBox(MAIN, box(null, 0, 0, 1, 1))},
            {"Text box position cannot be null", (ThrowingRunnable) () -> net.setTextBox(MAIN, 0,
                    new TextBox("no place", null))},
        };
        for (Object[] c : cases) {
            fails((String) c[0], (ThrowingRunnable) c[1]);
        }
        assertEquals(1, net.getTextBoxCount(MAIN));
        assertBox(BOXES[0], net.getTextBox(MAIN, 0));
    }

    /** The boxes of every submodel are written with the network and read back unchanged. */
    @Test
    public void boxesSurviveWritingAndReading() {
        net.addSubmodel(MAIN, "A");
        TextBox[] kept = {box("on the main canvas", 10, 20, 77, 35), box("second \u00e9t\u00e9", 5, 5, 101, 41),
            box("in A", 40, 30, 9, 1)};
        net.addTextBox(MAIN, kept[0]);
        net.addTextBox(MAIN, kept[1]);
        net.addTextBox("A", kept[2]);
        try (Network copy = new Network()) {
            copy.readString(net.writeString());
            for (String submodel : new String[] {"Unnamed", "A"}) {
                assertEquals(submodel, net.getTextBoxCount(submodel), copy.getTextBoxCount(submodel));
                for (int i = 0; i < net.getTextBoxCount(submodel); i++) {
                    assertBox(net.getTextBox(submodel, i), copy.getTextBox(submodel, i));
                }
            }
        }
    }
}
