package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;

import java.nio.charset.StandardCharsets;
import org.junit.After;
import org.junit.Test;

public class EngineErrorTest {
    private final GlueProbe probe = new GlueProbe();

    @After
    public void close() {
        probe.close();
    }

    private TARSKException failure(String op, int code, String text) {
        return assertThrows(TARSKException.class, () -> probe.fail(op, code, text));
    }

    @Test
    public void messageNamesCodeAndOperationAndAddsOnlyANonEmptyText() {
        Object[][] cases = {
            {"ReadFile", -2, null, "TARSK error -2 in function ReadFile"},
            {"ReadFile", -2, "", "TARSK error -2 in function ReadFile"},
            {"SetEvidence", -2, "bad outcome", "TARSK error -2 in function SetEvidence. bad outcome"},
            {"Op", 0, null, "TARSK error 0 in function Op"},
            {"Op", 7, "x", "TARSK error 7 in function Op. x"},
            {"Op", -2147483648, null, "TARSK error -2147483648 in function Op"},
        };
        for (Object[] c : cases) {
            TARSKException e = failure((String) c[0], (Integer) c[1], (String) c[2]);
            assertEquals(c[3], e.getMessage());
            assertEquals(((Integer) c[1]).intValue(), e.getErrorCode());
        }
    }

    @Test
    public void loggerMessagesFollowTheHeadOnePerLine() {
        probe.log(-2, "first problem");
        probe.log(-103, "second problem");
        TARSKException e = assertThrows(TARSKException.class, () -> probe.failWithLog("ReadFile", -103));
        assertEquals("TARSK error -103 in function ReadFile. \nfirst problem\nsecond problem", e.getMessage());
        assertEquals(-103, e.getErrorCode());
    }

    @Test
    public void emptyOrRedirectedLoggerEndsTheMessageAfterTheOperation() {
        TARSKException e = assertThrows(TARSKException.class, () -> probe.failWithLog("UpdateBeliefs", -2));
        assertEquals("TARSK error -2 in function UpdateBeliefs", e.getMessage());
        probe.redirectLog();
        probe.log(-2, "goes to the redirect, not into the log");
        e = assertThrows(TARSKException.class, () -> probe.failWithLog("AddArc", -11));
        assertEquals("TARSK error -11 in function AddArc", e.getMessage());
    }

    @Test
    public void loggerTextWithInvalidUtf8StillArrives() {
        // A message quoting raw bytes of a file: each invalid byte becomes U+FFFD.
        probe.logBytes(-127, new byte[] {'a', (byte) 0xFF, 'b', (byte) 0xC3});
        TARSKException e = assertThrows(TARSKException.class, () -> probe.failWithLog("ReadFile", -127));
        assertEquals("TARSK error -127 in function ReadFile. \na\uFFFDb\uFFFD", e.getMessage());
    }

    @Test
    public void standardExceptionWithInvalidBytesGivesAReadableMessage() {
        byte[] raw = {'b', 'a', 'd', ' ', (byte) 0xFF, (byte) 0xFE, ' ', (byte) 0xE2, (byte) 0x82};
        TARSKException e = assertThrows(TARSKException.class, () -> probe.failWithBytes(raw, false));
        assertEquals("bad \uFFFD\uFFFD \uFFFD\uFFFD", e.getMessage());
        e = assertThrows(TARSKException.class, () -> probe.failWithBytes(raw, true));
        assertEquals("TARSK error -7 in function Probe. bad \uFFFD\uFFFD \uFFFD\uFFFD", e.getMessage());
        assertEquals(-7, e.getErrorCode());
    }

    @Test
    public void standardExceptionKeepsValidTextOutsideTheBasicPlane() {
        String text = "Gr\u00f6\u00dfe \uD83D\uDE00 \u20AC";
        byte[] utf8 = text.getBytes(StandardCharsets.UTF_8);
        TARSKException e = assertThrows(TARSKException.class, () -> probe.failWithBytes(utf8, false));
        assertEquals(text, e.getMessage());
    }

    @Test
    public void unknownNativeExceptionBecomesTarskException() {
        TARSKException e = assertThrows(TARSKException.class, probe::failUnknown);
        assertEquals("Unknown native exception", e.getMessage());
    }

    @Test
    public void argumentChecksGiveTheirExactMessages() {
        Object[][] cases = {
            {0, 7, 0, "Invalid node handle: 7"},
            {0, -1, 0, "Invalid node handle: -1"},
            {1, 2, 2, "Invalid outcome index 2 for node 'Rain', valid indices are 0..1"},
            {1, -1, 2, "Invalid outcome index -1 for node 'Rain', valid indices are 0..1"},
            {2, -1, 5, "Slice cannot be negative"},
            {2, 0, 0, "Slice index must be less than slice count, which is set to 0"},
            {2, 5, 5, "Slice index must be less than slice count, which is set to 5"},
            {3, 0, 0, "Invalid node identifier: null"},
            {3, 1, 0, "Invalid node identifier: 'Cloudy'"},
            {4, 0, 0, "Invalid outcome identifier: null"},
            {4, 1, 0, "Invalid outcome identifier 'maybe' for node 'Rain'"},
        };
        for (Object[] c : cases) {
            TARSKException e = assertThrows(TARSKException.class,
                    () -> probe.check((Integer) c[0], (Integer) c[1], (Integer) c[2]));
            assertEquals(c[3], e.getMessage());
        }
        probe.check(1, 1, 2); // in range: nothing thrown
        probe.check(2, 4, 5);
    }
}
