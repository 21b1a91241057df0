package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotSame;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import java.awt.Color;
import java.awt.Rectangle;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.stream.Stream;
import org.junit.After;
import org.junit.Test;

/** Copying a network, where its error log goes, the build text, the relevance switch and renaming nodes. */
public class NetworkCopyLogTest extends NetworkFixture {
    /** A document the reader refuses with messages in the log. */
    private static final String BAD_DOCUMENT = "<tarsk version=\"1.1\" id=\"N\"/>";
    private static final String HEAD = "TARSK error -103 in function ReadString";

    private Path folder;

    @After
    public void removeFolder() throws IOException {
        if (folder != null) {
            try (Stream<Path> files = Files.walk(folder)) {
                for (Path p : (Iterable<Path>) files.sorted(Comparator.reverseOrder())::iterator) {
                    Files.delete(p);
                }
            }
        }
    }

    private Path file(String name) throws IOException {
        if (folder == null) {
            folder = Files.createTempDirectory("tarsk-log");
        }
        return folder.resolve(name);
    }

    /** The text of the failing read's exception. */
    private static String readFailure(Network n) {
        TARSKException e = assertThrows(TARSKException.class, () -> n.readString(BAD_DOCUMENT));
        assertEquals(-103, e.getErrorCode());
        return e.getMessage();
    }

    /**
     * What a redirected log writes for the failing read: "code: message" and a line feed. The
     * reader logs one message, under the read's code; a network that keeps its log shows it in the
     * exception text after a line feed. The message ends with a line feed of its own, which the
     * exception leaves out (each reason takes one line there) and the log keeps.
     */
    private static String logOfTheFailingRead() {
        String text = plainReadFailure();
        assertTrue(text, text.startsWith(HEAD + ". \n"));
        return "-103: " + text.substring((HEAD + ". \n").length()) + "\n\n";
    }

    /** The exception text of the failing read on a network whose log is not redirected. */
    private static String plainReadFailure() {
        try (Network plain = new Network()) {
            return readFailure(plain);
        }
    }

    private void buildSmallNetwork() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.3, 0.7));
        Nets.cpt(net, "B", ids("b0", "b1", "b2"), ids("A"), d(0.2, 0.3, 0.5, 0.6, 0.3, 0.1));
    }

    @Test
    public void cloneIsACompleteAndIndependentCopy() {
        buildSmallNetwork();
        int part = net.addSubmodel(net.getMainSubmodel(), "Part");
        net.setSubmodelOfNode(part, 1);
        net.addTextBox(part, new TextBox("note", new Rectangle(1, 2, 30, 10)));
        net.setNodePosition(0, 10, 20, 77, 35);
        net.setNodeBgColor(0, Color.ORANGE);
        net.setEvidence("B", "b2");
        net.updateBeliefs();
        try (Network copy = net.cloneme()) {
            assertNotSame(net, copy);
            // Everything a file carries is the same in the copy.
            assertEquals(net.writeString(), copy.writeString());
            assertArrayEquals(net.getAllNodeIds(), copy.getAllNodeIds());
            assertEquals(2, copy.getEvidence(1));
            assertTrue(copy.isValueValid("A"));
            assertArrayEquals(net.getNodeValue(0), copy.getNodeValue(0), 0);
            // P(A | B = b2) by hand: 0.3 * 0.5 / (0.3 * 0.5 + 0.7 * 0.1).
            assertEquals(0.15 / 0.22, copy.getNodeValue(0)[0], 1e-12);

            copy.clearAllEvidence();
            copy.deleteNode("B");
            copy.setNodeId(0, "Other");
            assertArrayEquals(new String[] {"A", "B"}, net.getAllNodeIds());
            assertEquals(2, net.getEvidence(1));
            assertEquals(0.15 / 0.22, net.getNodeValue(0)[0], 1e-12);
        }
        // The source outlives its copy untouched.
        assertArrayEquals(new String[] {"a0", "a1"}, net.getOutcomeIds(0));
    }

    /** What a refusal of a null path or of the descriptor 0 adds: neither ends a redirection. */
    private static final String NO_END = "a redirection cannot be ended, only replaced by another (a file, 1 for "
            + "standard output, 2 for standard error); it lasts until the network is closed, and the network keeps "
            + "no messages meanwhile";

    @Test
    public void aRedirectedLogAppendsEachMessageToTheFileAndKeepsNone() throws IOException {
        Path log = file("engine.log");
        Files.write(log, "earlier line\n".getBytes(StandardCharsets.UTF_8));
        net.redirectLog(log.toString());
        // The exception says why all the same.
        assertEquals(plainReadFailure(), readFailure(net));
        // Each message is in the file as soon as it is logged, not when the network goes.
        assertEquals("earlier line\n" + logOfTheFailingRead(), new String(Files.readAllBytes(log), StandardCharsets.UTF_8));
        assertEquals(plainReadFailure(), readFailure(net));
        net.close();

        String expected = "earlier line\n" + logOfTheFailingRead() + logOfTheFailingRead();
        assertEquals(expected, new String(Files.readAllBytes(log), StandardCharsets.UTF_8));
    }

    @Test
    public void aPathThatCannotBeOpenedLeavesTheLogAsItWas() throws IOException {
        String missing = file("no-such-folder").resolve("engine.log").toString();
        String refusal = "TARSK error -103 in function RedirectToFile. \nCannot open the log file " + missing
                + ": No such file or directory";
        failsWithCode(-103, refusal, () -> net.redirectLog(missing));
        assertTrue(readFailure(net).startsWith(HEAD + ". \n"));

        Path log = file("kept.log");
        net.redirectLog(log.toString());
        failsWithCode(-103, refusal, () -> net.redirectLog(missing));
        assertEquals(plainReadFailure(), readFailure(net));
        net.close();
        // The redirect in force records why the new one could not be made.
        assertEquals("-103: Cannot open the log file " + missing + ": No such file or directory\n"
                + logOfTheFailingRead(), new String(Files.readAllBytes(log), StandardCharsets.UTF_8));
        fails("Unexpected null Java string: parameter 'path' of Network.redirectLog; " + NO_END,
                () -> new Network().redirectLog(null));
    }

    /**
     * A named pipe that no process reads held the call (and the network) in open() until a reader came, and /dev/full
     * took the redirect and lost every message: both are refused at once, the log staying where it
     * was. The timeout fails the test, rather than the run, should the open wait again.
     */
    @Test(timeout = 30000)
    public void aPipeOrADeviceThatTakesNothingIsRefusedAtOnce() throws Exception {
        Path log = file("kept.log");
        net.redirectLog(log.toString());
        String head = "TARSK error -103 in function RedirectToFile. \nCannot open the log file ";
        Path pipe = file("engine.pipe");
        Process mkfifo = new ProcessBuilder("mkfifo", pipe.toString()).start();
        if (mkfifo.waitFor() == 0) {
            // No process reads it: refused where the open would wait for a reader.
            failsWithCode(-103, head + pipe + ": it is a pipe with no reader, and a log does not wait for one",
                    () -> net.redirectLog(pipe.toString()));
        }
        if (Files.isWritable(Path.of("/dev/full"))) {
            failsWithCode(-103, head + "/dev/full: No space left on device", () -> net.redirectLog("/dev/full"));
        }
        assertEquals(plainReadFailure(), readFailure(net));
        net.close();
        // The redirect in force took the refusals and what followed.
        String kept = new String(Files.readAllBytes(log), StandardCharsets.UTF_8);
        assertTrue(kept, kept.endsWith(logOfTheFailingRead()));
        assertTrue(kept, !Files.isWritable(Path.of("/dev/full")) || kept.contains("/dev/full: No space left on device"));
    }

    @Test
    public void onlyStandardOutputAndStandardErrorAreDescriptors() {
        for (int descriptor : new int[] {0, 3, -1, Integer.MAX_VALUE}) {
            failsWithCode(-2, "TARSK error -2 in function RedirectToFile. \nInvalid file descriptor, only 1 (stdout) "
                    + "or 2 (stderr) are valid; " + NO_END, () -> net.redirectLog(descriptor));
        }
        assertTrue(readFailure(net).startsWith(HEAD + ". \n"));
        for (int descriptor : new int[] {1, 2}) {
            try (Network n = new Network()) {
                n.redirectLog(descriptor);
                assertEquals(plainReadFailure(), readFailure(n));
            }
        }
    }

    @Test
    public void buildTextAndRelevanceSwitch() {
        assertEquals("TARSK 2.4.0@070aab1774fd ", net.getLibraryBuild());
        assertTrue(net.isRelevanceEnabled());
        net.setRelevanceEnabled(false);
        assertFalse(net.isRelevanceEnabled());
        net.setRelevanceEnabled(true);
        assertTrue(net.isRelevanceEnabled());
    }

    @Test
    public void beliefsAreRightWithRelevanceReasoningOff() {
        buildSmallNetwork();
        net.setRelevanceEnabled(false);
        net.setEvidence("B", "b2");
        net.updateBeliefs();
        assertEquals(0.15 / 0.22, net.getNodeValue("A")[0], 1e-12);
    }

    @Test
    public void renamedNodesAreFoundUnderTheirNewIdentifierEverywhere() {
        buildSmallNetwork();
        net.setNodeId(0, "Cause");
        assertEquals(0, net.getNode("Cause"));
        assertArrayEquals(new String[] {"Cause"}, net.getParentIds("B"));
        net.setNodeId("B", "Effect");
        assertArrayEquals(new String[] {"Effect"}, net.getChildIds("Cause"));
        fails("Invalid node identifier: 'A'", () -> net.getNode("A"));
        // Its own identifier is accepted and changes nothing.
        net.setNodeId("Effect", "Effect");
        assertEquals(1, net.getNode("Effect"));
        try (Network read = new Network()) {
            read.readString(net.writeString());
            assertArrayEquals(new String[] {"Cause", "Effect"}, read.getAllNodeIds());
            assertArrayEquals(new String[] {"Cause"}, read.getParentIds("Effect"));
        }
    }

    @Test
    public void renamingRefusalsLeaveEveryIdentifierAsItWas() {
        buildSmallNetwork();
        net.addSubmodel(net.getMainSubmodel(), "Part");
        failsWithCode(-32, "TARSK error -32 in function SetId. \nCannot rename node 'A' to 'B': another node has that "
                + "identifier", () -> net.setNodeId(0, "B"));
        failsWithCode(-32, "TARSK error -32 in function SetId. \nCannot rename node 'A' to 'Part': a submodel has that "
                + "identifier", () -> net.setNodeId("A", "Part"));
        fails("Identifier '2B' is invalid - it should start with a letter and contain only letters, digits and "
                + "underscores", () -> net.setNodeId(0, "2B"));
        fails("Unexpected null Java string: parameter 'identifier' of Network.setNodeId", () -> net.setNodeId(0, null));
        fails("Invalid node handle: 7", () -> net.setNodeId(7, "C"));
        fails("Invalid node identifier: 'Z'", () -> net.setNodeId("Z", "C"));
        assertArrayEquals(new String[] {"A", "B"}, net.getAllNodeIds());
    }
}
