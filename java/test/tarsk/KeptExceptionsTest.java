package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.Test;

/**
 * A TARSKException the caller holds never changes: the spares thrown under a full Java heap are
 * taken out of the library's store, which is filled again by a later call with room, and when
 * none is left the exception thrown has a fixed text; what try-with-resources adds to one failure's
 * exception is found on no other's. Run with -Xmx16m in a child virtual machine
 * ({@link KeptExceptionsUnderFullHeap} checks each case itself).
 */
public class KeptExceptionsTest {
    @Test
    public void exceptionsThrownUnderAFullHeapKeepTheirWords() throws Exception {
        ChildJvm.Result child = ChildJvm.run(Arrays.asList("-Xmx16m"), KeptExceptionsUnderFullHeap.class);
        assertEquals(child.output, 0, child.status);
        for (String check : new String[] {"roomAgain", "allTarsk", "ownWords0", "ownWords1", "ownWords2",
                "firstRoundUnchanged", "noneReused", "suppressedOwnOnly", "afterwards"}) {
            assertTrue(check + "\n" + child.output, child.output.contains(check + "\tok\t"));
        }
        assertFalse(child.output, child.output.contains("\tFAIL\t"));
        assertFalse(child.output, child.output.contains("WARNING"));
        assertTrue(child.output, child.output.trim().endsWith("done"));
    }
}
