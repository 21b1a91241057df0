package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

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
            {"SetEvidence", -2, "bad outcome", "TARSK error -2 in function SetEvidence. \nbad outcome"},
            {"Op", 0, null, "TARSK error 0 in function Op"},
            {"Op", 7, "x", "TARSK error 7 in function Op. \nx"},
            {"Op", -2147483648, null, "TARSK error -2147483648 in function Op"},
        };
        for (Object[] c : cases) {
            TARSKException e = failure((String) c[0], (Integer) c[1], (String) c[2]);
            assertEquals(c[3], e.getMessage());
            assertEquals(((Integer) c[1]).intValue(), e.getErrorCode());
        }
    }

    private static byte[][] utf8(String... messages) {
        byte[][] out = new byte[messages.length][];
        for (int i = 0; i < messages.length; i++) {
            out[i] = messages[i].getBytes(StandardCharsets.UTF_8);
        }
        return out;
    }

    private TARSKException failureAfterLogging(String op, int code, String text, byte[][] messages) {
        return assertThrows(TARSKException.class, () -> probe.failAfterLogging(op, code, text, messages));
    }

    @Test
    public void messagesOfTheCallFollowTheHeadOnePerLine() {
        // Logged by an earlier call: not part of a later call's exception.
        probe.log(-2, "an older problem");
        TARSKException e = failureAfterLogging("ReadFile", -103, null, utf8("first problem", "second problem"));
        assertEquals("TARSK error -103 in function ReadFile. \nfirst problem\nsecond problem", e.getMessage());
        assertEquals(-103, e.getErrorCode());
        // After a text of its own; a message the text holds already is not repeated.
        e = failureAfterLogging("SetEquation", -4, "Syntax error at 3", utf8("Syntax error at 3", "more"));
        assertEquals("TARSK error -4 in function SetEquation. \nSyntax error at 3\nmore", e.getMessage());
        // A call that logged nothing ends after the operation.
        e = failureAfterLogging("UpdateBeliefs", -2, null, utf8());
        assertEquals("TARSK error -2 in function UpdateBeliefs", e.getMessage());
    }

    @Test
    public void aRedirectedLoggerStillGivesTheCallItsMessages() {
        probe.redirectLog();
        TARSKException e = failureAfterLogging("AddArc", -11, null, utf8("went to the redirect as well"));
        assertEquals("TARSK error -11 in function AddArc. \nwent to the redirect as well", e.getMessage());
        assertEquals(0, probe.logCount());
    }

    @Test
    public void aFloodOfMessagesIsCutWithACount() {
        String[] flood = new String[1005];
        for (int i = 0; i < flood.length; i++) {
            flood[i] = "record " + i + " skipped";
        }
        String message = failureAfterLogging("Learn", -43, null, utf8(flood)).getMessage();
        String[] lines = message.split("\n", -1);
        assertEquals(1 + 1000 + 1, lines.length);
        assertEquals("TARSK error -43 in function Learn. ", lines[0]);
        assertEquals("record 998 skipped", lines[999]);
        assertEquals("(5 further messages not shown)", lines[1000]);
        // The latest message, the one a call fails with, is still shown.
        assertEquals("record 1004 skipped", lines[1001]);
        // The next call starts afresh.
        assertEquals("TARSK error -43 in function Learn. \nagain",
                failureAfterLogging("Learn", -43, null, utf8("again")).getMessage());
    }

    @Test
    public void loggerTextWithInvalidUtf8StillArrives() {
        // A message quoting raw bytes of a file: each invalid byte becomes U+FFFD.
        TARSKException e = failureAfterLogging("ReadFile", -127, null,
                new byte[][] {{'a', (byte) 0xFF, 'b', (byte) 0xC3}});
        assertEquals("TARSK error -127 in function ReadFile. \na\uFFFDb\uFFFD", e.getMessage());
    }

    @Test
    public void standardExceptionWithInvalidBytesGivesAReadableMessage() {
        byte[] raw = {'b', 'a', 'd', ' ', (byte) 0xFF, (byte) 0xFE, ' ', (byte) 0xE2, (byte) 0x82};
        TARSKException e = assertThrows(TARSKException.class, () -> probe.failWithBytes(raw, false));
        assertEquals("bad \uFFFD\uFFFD \uFFFD\uFFFD", e.getMessage());
        e = assertThrows(TARSKException.class, () -> probe.failWithBytes(raw, true));
        assertEquals("TARSK error -7 in function Probe. \nbad \uFFFD\uFFFD \uFFFD\uFFFD", e.getMessage());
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

    /**
     * The texts of the size arithmetic and of the standard library name C++ functions; none reaches
     * a user. A size product too large for any table is the engine's -42, named after the Java
     * method; the others say what went wrong in the user's terms, with code 0.
     */
    @Test
    public void standardExceptionsNamingFunctionsAreToldInTheUsersTerms() {
        Object[][] cases = {
            {0, -42, "TARSK error -42 in function throwStandard. \nA table would have more than 2147483647 entries, "
                    + "more than one table can hold"},
            {1, 0, "A list or a text would be longer than the engine can hold"},
            {2, 0, "An internal fault of the engine"},
            {3, -42, "TARSK error -42 in function throwStandard. \nThe table of node 'X' would have 4294967296 entries"},
        };
        for (Object[] c : cases) {
            TARSKException e = assertThrows(TARSKException.class, () -> probe.throwStandard((Integer) c[0]));
            assertEquals(c[2], e.getMessage());
            assertEquals(c[1], e.getErrorCode());
        }
    }

    /**
     * A refusal whose message cannot be built for want of memory keeps the code of running out of
     * memory and says, as the refusal would have, which Java method ran, what it asked for and what
     * was left (made without the heap). Before, it named the "native method" and only what was left.
     */
    @Test
    public void aRefusalWithoutRoomForItsMessageKeepsItsCode() {
        TARSKException e = assertThrows(TARSKException.class, () -> probe.failWithoutHeap(true));
        assertEquals(-42, e.getErrorCode());
        // Every wording the engine has for what was left (memory_budget.h): the memory available or,
        // under an address-space limit, the address space left; more or less than was asked for; or
        // nothing, where it cannot be read.
        String size = "[0-9.]+ (bytes|kB|MB|GB)";
        String room = "(" + size + " of memory available|" + size + " of address space left under the process's limit)";
        String roomIs = "(" + size + " of memory is available|" + size + " of address space is left under the "
            + "process's limit)";
        assertTrue(e.getMessage(), e.getMessage().matches("TARSK error -42 in function failWithoutHeap\\. \nOut of "
                + "memory in GlueProbe\\.failWithoutHeap: it asked for 28 bytes more, (which the system refused with "
                + room + " \\(the heap grows by more than one request at a time\\)|and only " + roomIs
                + "|which the system refused)"));
        e = assertThrows(TARSKException.class, () -> probe.failWithoutHeap(false));
        assertEquals(-42, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().matches("TARSK error -42 in function failWithoutHeap\\. \nOut of "
                + "memory in GlueProbe\\.failWithoutHeap(: it needs more memory than the " + size + " that is available"
                + "|: it needs more address space than the " + size + " left under the process's limit|)"));
    }

    /**
     * Results the Java heap cannot hold fail as every other failure does: a TARSKException -42
     * named after the Java method, never an OutOfMemoryError; the network stays usable.
     */
    @Test
    public void resultsTheJavaHeapCannotHoldAreTarskExceptions() throws Exception {
        ChildJvm.Result child = ChildJvm.run(java.util.Arrays.asList("-Xmx8m"), ResultsInSmallHeap.class);
        assertEquals(child.output, 0, child.status);
        String[] lines = child.output.split("\n");
        assertEquals(child.output, 5, lines.length);
        String[][] expected = {
            {"getNodeDefinition", "Network.getNodeDefinition"},
            {"getNodeDefinitionById", "Network.getNodeDefinition"},
            {"writeString", "Network.writeString"},
            {"writeMinString", "Network.writeMinString"},
        };
        for (int i = 0; i < expected.length; i++) {
            String method = expected[i][1].substring("Network.".length());
            String head = expected[i][0] + " -42 TARSK error -42 in function " + method + ".  Out of memory in "
                + expected[i][1] + ": the Java heap cannot hold what the call makes";
            assertTrue(child.output, lines[i].startsWith(head));
            // What it asked for and what the heap has free: the table's 3 * 2^21 doubles take
            // 50,331,648 bytes.
            assertTrue(child.output, lines[i].matches(".*: it asked for [0-9.]+ MB, and [0-9.]+ (kB|MB) of the Java "
                    + "heap's [0-9.]+ MB is free"));
            if (i < 2) {
                assertTrue(child.output, lines[i].contains(": it asked for 50.3 MB, and "));
            }
        }
        assertEquals("getOutcomeCount ok", lines[4]);
    }

    /**
     * With the Java heap so full that not even an exception fits, a call that makes a result fails
     * as every other failure does: a TARSKException -42 naming the Java method, what the call asked
     * for and what the heap has free, never an OutOfMemoryError, also when the call is the method's
     * first; a refusal keeps its code and message. The network answers again once the heap has room.
     */
    @Test
    public void aFullJavaHeapGivesRefusalsNamingTheMethodAndWhatItAskedFor() throws Exception {
        ChildJvm.Result child = ChildJvm.run(java.util.Arrays.asList("-Xmx32m"), FullHeapCalls.class);
        assertEquals(child.output, 0, child.status);
        java.util.Map<String, String[]> lines = new java.util.HashMap<>();
        for (String line : child.output.split("\n")) {
            String[] fields = line.split("\t");
            lines.put(fields[0], fields);
        }
        // 1,000 outcomes "s0" to "s999" (3,890 characters); 51 nodes "A", "N0" to "N49" (141);
        // 1,000 doubles.
        String[][] results = {
            {"getOutcomeIds", "getOutcomeIds", "1000 texts of 3890 characters in all"},
            {"getOutcomeIdsById", "getOutcomeIds", "1000 texts of 3890 characters in all"},
            {"getNodeDefinition", "getNodeDefinition", "8.0 kB"},
            {"getNodeValue", "getNodeValue", "8.0 kB"},
            {"getAllNodeIds", "getAllNodeIds", "51 texts of 141 characters in all"},
            {"writeMinString", "writeMinString", null},
            {"writeString", "writeString", null},
            {"getFault", "getFault", "a tarsk.FaultInfo object"},
            {"update", "update", null},
            {"getNodeChartSize", "getNodeChartSize", "a java.awt.Dimension object"},
            {"getNodeChartSizeById", "getNodeChartSize", "a java.awt.Dimension object"},
        };
        int spares = 0;
        for (String[] r : results) {
            String[] line = lines.get(r[0]);
            assertTrue(child.output, line != null && line.length == 4);
            assertEquals(child.output, "-42", line[1]);
            spares += line[2].equals("spare") ? 1 : 0;
            String cls = r[0].equals("getFault") || r[0].equals("update") ? "DiagNetwork" : "Network";
            String head = "TARSK error -42 in function " + r[1] + "\\. \\\\nOut of memory in " + cls + "\\." + r[1]
                + ": the Java heap cannot hold what the call makes \\(Java heap space\\): it asked for ";
            // The ranking is several objects: the first the heap refused is named.
            String asked = r[2] != null ? java.util.regex.Pattern.quote(r[2])
                : r[0].equals("update") ? "[^,]+" : "[0-9.]+ (bytes|kB)";
            assertTrue(line[3], line[3].matches(head + asked + ", and [0-9.]+ (bytes|kB|MB) of the Java heap's [0-9.]+ "
                    + "MB is free"));
        }
        // Not even the exception fitted: one the library keeps for a full heap carried it.
        assertTrue(child.output, spares > 0);
        for (String refusal : new String[] {"deleteOutcome", "setNodeName"}) {
            String[] free = lines.get(refusal + "Free");
            String[] full = lines.get(refusal);
            assertTrue(child.output, free != null && full != null && free.length == 4 && full.length == 4);
            assertEquals(free[1], full[1]);
            assertEquals(free[3], full[3]);
        }
        assertEquals("-2", lines.get("deleteOutcome")[1]);
        assertEquals("0", lines.get("setNodeName")[1]);
        assertEquals("true", lines.get("after")[1]);
    }

    @Test
    public void argumentChecksGiveTheirExactMessages() {
        Object[][] cases = {
            {0, 7, 0, "Invalid node handle: 7"},
            {0, -1, 0, "Invalid node handle: -1"},
            {1, 2, 2, "Invalid outcome index 2 for node 'Rain', valid indices are 0..1"},
            {1, -1, 2, "Invalid outcome index -1 for node 'Rain', valid indices are 0..1"},
            {2, -1, 5, "Slice cannot be negative"},
            {2, 0, 0, "Slice index must be less than slice count, which is set to 0: the network has no dynamic part"},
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
