package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.Test;

/**
 * The natives whose results are java.awt objects stay usable after being first called under a full
 * Java heap: the library initialises those classes as it loads, and a class the virtual machine
 * fails to load or initialise during a call is a TARSKException -42, never its Error. Run with
 * -Xmx16m and the serial collector in a child virtual machine ({@link AwtResultsUnderFullHeap}
 * checks each case itself).
 */
public class AwtResultsTest {
    @Test
    public void awtResultsFirstMadeUnderAFullHeapStayUsable() throws Exception {
        ChildJvm.Result child = ChildJvm.run(Arrays.asList("-Xmx16m", "-XX:+UseSerialGC"),
            AwtResultsUnderFullHeap.class);
        assertEquals(child.output, 0, child.status);
        for (String check : new String[] {"refusedOrAnswered", "withRoom", "chartSize", "position",
                "submodelPosition", "ownColor"}) {
            assertTrue(check + "\n" + child.output, child.output.contains(check + "\tok\t"));
        }
        assertFalse(child.output, child.output.contains("\tFAIL\t"));
        assertFalse(child.output, child.output.contains("WARNING"));
        assertTrue(child.output, child.output.trim().endsWith("done"));
    }
}
