package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.After;
import org.junit.Test;

/** Whole networks through files and strings. */
public class NetworkFilesTest {
    private final List<Network> nets = new ArrayList<>();
    private final GlueProbe probe = new GlueProbe();
    private Path dir;

    private Network newNetwork() {
        Network net = new Network();
        nets.add(net);
        return net;
    }

    private Path dir() throws IOException {
        if (dir == null) {
            dir = Files.createTempDirectory("tarsk-files");
        }
        return dir;
    }

    @After
    public void close() throws IOException {
        for (Network n : nets) {
            n.close();
        }
        probe.close();
        if (dir != null) {
            try (java.util.stream.Stream<Path> files = Files.list(dir)) {
                for (Path f : (Iterable<Path>) files::iterator) {
                    Files.delete(f);
                }
            }
            Files.delete(dir);
        }
    }

    /** A small network with names, a description, point values and a deterministic node. */
    private Network sample() {
        Network net = newNetwork();
        net.setId("Sample");
        net.setName("A sample \u00e0 la carte \uD83D\uDE00");
        net.setDescription("first line\nsecond line");
        Nets.cpt(net, "A", ids("low", "high"), ids(), d(0.25, 0.75));
        Nets.cpt(net, "B", ids("b0", "b1", "b2"), ids("A"), d(0.1, 0.2, 0.7, 0.5, 0.25, 0.25));
        Nets.node(net, Nets.TRUTH_TABLE, "C", ids("yes", "no"), ids("A", "B"), d(1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0));
        net.setNodeName("B", "Be \u4e2d\u6587 \uD83C\uDF0F");
        net.setNodeDescription("B", "about B");
        net.setPointValues("A", d(-1.5, 2.25));
        net.setTarget("C", true);
        net.setSampleCount(777);
        return net;
    }

    /** What the network model keeps of a network, outside layout and texts. */
    private static String structure(Network net) {
        StringBuilder out = new StringBuilder(net.getId() + " " + net.getSampleCount());
        for (String id : net.getAllNodeIds()) {
            out.append('\n').append(id).append(' ').append(net.getNodeType(id))
               .append(Arrays.toString(net.getOutcomeIds(id)))
               .append(Arrays.toString(net.getParentIds(id)))
               .append(Arrays.toString(net.getNodeDefinition(id)))
               .append(net.hasPointValues(id) ? Arrays.toString(net.getPointValues(id)) : "-")
               .append(net.isTarget(id));
        }
        return out.toString();
    }

    @Test
    public void stringsRoundTripWithAndWithoutTheLayoutExtension() {
        Network net = sample();
        String full = net.writeString();
        String min = net.writeMinString();
        assertTrue(full.contains("<extensions>"));
        assertFalse(min.contains("<extensions>"));
        assertTrue(min.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tarsk version=\"1.0\" id=\"Sample\""));

        Network fromFull = newNetwork();
        fromFull.readString(full);
        assertEquals(structure(net), structure(fromFull));
        // Names and comments travel in the layout element, texts outside the basic plane too.
        assertEquals("A sample \u00e0 la carte \uD83D\uDE00", fromFull.getName());
        assertEquals("Be \u4e2d\u6587 \uD83C\uDF0F", fromFull.getNodeName("B"));
        assertEquals("about B", fromFull.getNodeDescription("B"));
        assertEquals(full, fromFull.writeString());

        Network fromMin = newNetwork();
        fromMin.readString(min);
        assertEquals(structure(net), structure(fromMin));
        assertEquals("B", fromMin.getNodeName("B"));
        assertNull(fromMin.getNodeDescription("B"));
    }

    @Test
    public void filesRoundTripInBothNativeFormats() throws IOException {
        Network net = sample();
        for (String name : new String[] {"sample.xvrk", "SAMPLE.QVRK", "sample.vrk"}) {
            String path = dir().resolve(name).toString();
            if (name.endsWith(".vrk")) {
                net.removePointValues("A"); // the text format has no place for them
            }
            net.writeFile(path);
            Network read = newNetwork();
            read.readFile(path);
            assertEquals(name, structure(net), structure(read));
        }
    }

    /** Tabs and line breaks of every kind come back as set; a character XML cannot hold refuses the write. */
    @Test
    public void textsComeBackAsSetOrTheWriteSaysWhy() throws IOException {
        String text = "tab\there\r\ncrlf\rcr\nlf \u00e9\uD83D\uDE00";
        Network net = sample();
        net.setName(text);
        net.setNodeName("B", text);
        net.setNodeDescription("B", text);
        net.setOutcomeLabel("A", 1, "\t" + text);
        for (String name : new String[] {"texts.xvrk", "texts.bif"}) {
            String path = dir().resolve(name).toString();
            net.writeFile(path);
            Network read = newNetwork();
            read.readFile(path);
            assertEquals(name, text, read.getName());
            assertEquals(name, text, read.getNodeName("B"));
            if (name.endsWith(".xvrk")) {
                assertEquals(text, read.getNodeDescription("B"));
                assertEquals("\t" + text, read.getOutcomeLabel("A", 1));
            }
        }
        Network fromText = newNetwork();
        fromText.readString(net.writeString());
        assertEquals(text, fromText.getNodeDescription("B"));

        net.setNodeDescription("B", "bell \u0007");
        String refused = "Node 'B': its text in the element 'comment' holds the control character U+0007, which no XML "
                + "document can hold";
        failsWithCode(-2, "TARSK error -2 in function WriteString. \n" + refused, net::writeString);
        Path kept = dir().resolve("kept.xvrk");
        Files.write(kept, "old".getBytes(java.nio.charset.StandardCharsets.UTF_8));
        failsWithCode(-2, "TARSK error -2 in function WriteFile. \n" + refused + "; the file was left as it was",
                () -> net.writeFile(kept.toString()));
        assertEquals("old", new String(Files.readAllBytes(kept), java.nio.charset.StandardCharsets.UTF_8));
    }

    @Test
    public void readingReplacesTheWholeNetwork() {
        Network net = sample();
        net.readString("<tarsk version=\"1.0\" id=\"N1\"/>");
        assertEquals("N1", net.getId());
        assertEquals(0, net.getNodeCount());
        // A document without numsamples sets 1000, not the new network's 10000.
        assertEquals(1000, net.getSampleCount());
        assertEquals(10000, net.getDiscretizationSampleCount());
    }

    /** A cut-off text file is no network: Java gets the failure and keeps its network and the file. */
    @Test
    public void damagedFilesFailAndFailedWritesKeepTheOldFile() throws IOException {
        Network net = sample();
        net.removePointValues("A");
        Path good = dir().resolve("good.vrk");
        net.writeFile(good.toString());
        String text = new String(Files.readAllBytes(good), java.nio.charset.StandardCharsets.UTF_8);
        Path cut = dir().resolve("cut.vrk");
        Files.write(cut, text.substring(0, text.length() / 2).getBytes(java.nio.charset.StandardCharsets.UTF_8));
        String before = structure(net);
        TARSKException e = org.junit.Assert.assertThrows(TARSKException.class, () -> net.readFile(cut.toString()));
        assertEquals(-128, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().endsWith("ERROR: The file ends inside a block; it is incomplete"));
        assertEquals(before, structure(net));

        // A folder in place of the file cannot be replaced: the write fails with the path and reason.
        Path folder = dir().resolve("folder.xvrk");
        Files.createDirectory(folder);
        e = org.junit.Assert.assertThrows(TARSKException.class, () -> net.writeFile(folder.toString()));
        assertTrue(e.getMessage(), e.getMessage().contains(folder.toString() + ": "));
        Files.delete(folder);

        // An entity that would add a node is refused.
        e = org.junit.Assert.assertThrows(TARSKException.class, () -> net.readString(
                "<!DOCTYPE tarsk [<!ENTITY n '<cpt id=\"evil\"/>'>]><tarsk version=\"1.0\" id=\"N\"><nodes>&n;</nodes></tarsk>"));
        assertEquals(-103, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().endsWith("Entity declarations are not accepted (entity 'n')"));
        assertEquals(before, structure(net));

        // A reference to an entity nobody declared, in a document that names a
        // DTD the reader never opens, is refused at the reference.
        e = org.junit.Assert.assertThrows(TARSKException.class, () -> net.readString(
                "<!DOCTYPE tarsk SYSTEM \"x.dtd\">\n<tarsk version=\"1.0\" id=\"N\"><nodes>\n"
                + "<cpt id=\"A&leak;B\"><state id=\"a1\"/><state id=\"a2\"/><probabilities>0.5 0.5</probabilities></cpt>"
                + "</nodes></tarsk>"));
        assertEquals(-103, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().contains(
                "Error at 3, 10: undefined entity '&leak;' (a DTD outside the document is never read)"));
        assertEquals(before, structure(net));
    }

    /**
     * A symbolic link is written through, every format alike: a link to a file not made yet makes it where
     * the link points; a link into a missing folder is refused as the folder is, and the link stays.
     */
    @Test
    public void aLinkIsWrittenThroughOrRefusedAndStays() throws IOException {
        Network net = sample();
        for (String extension : new String[] {"xvrk", "vrk", "dne", "net", "dsc", "erg", "bif"}) {
            Path link = dir().resolve("link." + extension);
            Path target = dir().resolve("target." + extension);
            Files.createSymbolicLink(link, target.getFileName());
            net.writeFile(link.toString());
            assertTrue(extension, Files.isSymbolicLink(link));
            assertTrue(extension, Files.isRegularFile(target, java.nio.file.LinkOption.NOFOLLOW_LINKS));
            Files.delete(link);
            Path missing = dir().resolve("missing").resolve("net." + extension);
            Files.createSymbolicLink(link, missing);
            TARSKException e = org.junit.Assert.assertThrows(TARSKException.class, () -> net.writeFile(link.toString()));
            assertEquals(extension, -103, e.getErrorCode());
            assertTrue(e.getMessage(), e.getMessage().endsWith(link + ": No such file or directory"));
            assertTrue(extension, Files.isSymbolicLink(link));
            assertEquals(missing, Files.readSymbolicLink(link));
            Files.delete(link);
        }
    }

    /**
     * Outcomes known by their intervals alone read back so from both native formats; the other tools'
     * formats name them State0, State1, ..., as writeFile's documentation says.
     */
    @Test
    public void outcomesNamedByIntervalsReadBackWithoutIdentifiersFromTheNativeFormats() throws IOException {
        Network net = newNetwork();
        int c = net.addNode(NodeType.CPT, "c");
        net.setIntervals(c, new double[] {0, 1.5, 3}, true);
        for (String extension : new String[] {"xvrk", "vrk", "dne", "net"}) {
            Path file = dir().resolve("intervals." + extension);
            net.writeFile(file.toString());
            Network back = newNetwork();
            back.readFile(file.toString());
            boolean nativeFormat = extension.endsWith("vrk");
            assertEquals(extension, !nativeFormat, back.hasOutcomeIds("c"));
            if (!nativeFormat) {
                assertArrayEquals(extension, new String[] {"State0", "State1"}, back.getOutcomeIds("c"));
            }
        }
    }

    @Test
    public void fileKindFollowsTheExtensionAndAFailedReadChangesNothing() throws IOException {
        Network net = sample();
        String before = structure(net);
        // The message names the path at fault and the extensions that choose a format.
        String known = "; the formats are chosen by the extensions .xvrk, .qvrk, .vrk, .dne, .net, .dsc, .erg, .bif and "
                + ".dxp, in any case (.dxp for reading only)";
        for (String name : new String[] {"network.unknownkind", "network", "x.xvrk.bak"}) {
            String path = dir().resolve(name).toString();
            String fault = name.equals("network") ? "the file name '" + path + "' has no extension"
                    : "the extension '" + name.substring(name.lastIndexOf('.')) + "' of '" + path + "' names no format";
            String unknown = "\nUnknown File Format: " + fault + known;
            // Earlier messages of the Logger are not part of the exception.
            probe.logInto(net, -9, "an older message");
            failsWithCode(-2, "TARSK error -2 in function ReadFile. " + unknown, () -> net.readFile(path));
            failsWithCode(-2, "TARSK error -2 in function WriteFile. " + unknown, () -> net.writeFile(path));
        }
        // A file that cannot be opened says so and why; it has no place in the document to name.
        String missing = dir().resolve("none.XVRK").toString();
        failsWithCode(-103, "TARSK error -103 in function ReadFile. \nCan't open file " + missing
                + ": No such file or directory", () -> net.readFile(missing));
        assertEquals(before, structure(net));
        fails("Unexpected null Java string: parameter 'path' of Network.readFile", () -> net.readFile(null));
        fails("Unexpected null Java string: parameter 'text' of Network.readString", () -> net.readString(null));
        fails("Unexpected null Java string: parameter 'path' of Network.writeFile", () -> net.writeFile(null));
    }

    @Test
    public void refusedDocumentsCarryTheReadersMessages() {
        Network net = sample();
        String before = structure(net);
        probe.logInto(net, -9, "an older message");
        TARSKException e = org.junit.Assert.assertThrows(TARSKException.class,
                () -> net.readString("<tarsk version=\"1.1\" id=\"N\"/>"));
        assertEquals(-103, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().startsWith("TARSK error -103 in function ReadString. \nError at 1, "));
        assertTrue(e.getMessage(), e.getMessage().contains(": Invalid version number '1.1', expected 1.0"));
        e = org.junit.Assert.assertThrows(TARSKException.class,
                () -> net.readString("<tarsk version=\"1.0\" id=\"N\"><nodes><cpt id=\"A\"><state id=\"x\"/>"
                        + "<state id=\"y\"/><probabilities>0.5 0.5x</probabilities></cpt></nodes></tarsk>"));
        assertTrue(e.getMessage(), e.getMessage().endsWith(": Can't read list of doubles, failed at element 2"));
        assertFalse(e.getMessage(), e.getMessage().contains("older"));
        assertEquals(before, structure(net));
    }

    /** The node lines of structure(): the formats of other tools keep no network identifier. */
    private static String nodes(Network net) {
        String all = structure(net);
        return all.substring(all.indexOf('\n') + 1);
    }

    @Test
    public void otherToolsFormatsRoundTripByExtension() throws IOException {
        Network net = newNetwork();
        Nets.cpt(net, "A", ids("low", "high"), ids(), d(0.25, 0.75));
        Nets.cpt(net, "B", ids("b0", "b1", "b2"), ids("A"), d(0.1, 0.2, 0.7, 0.5, 0.25, 0.25));
        for (String name : new String[] {"n.net", "n.dne", "n.dsc", "n.erg", "n.bif", "N.NET"}) {
            String path = dir().resolve(name).toString();
            net.writeFile(path);
            Network read = newNetwork();
            read.readFile(path);
            assertEquals(name, nodes(net), nodes(read));
        }
        String ki = dir().resolve("n.dxp").toString();
        failsWithCode(-2, "TARSK error -2 in function WriteFile. \nWriting to KI file format not supported.",
                () -> net.writeFile(ki));
        assertFalse(Files.exists(dir().resolve("n.dxp")));
    }

    @Test
    public void aFileTheEngineCannotExpressIsRefusedWithItsLine() throws IOException {
        Network net = sample();
        String before = structure(net);
        Path path = dir().resolve("classes.net");
        Files.write(path, "class C\n{\n}\n".getBytes(java.nio.charset.StandardCharsets.US_ASCII));
        failsWithCode(-127, "TARSK error -127 in function ReadFile. \n(line 1) : ERROR: 'class' : "
                + "Object-oriented class files are not supported", () -> net.readFile(path.toString()));
        assertEquals(before, structure(net));
    }

    /**
     * What the layout setters take comes back from both native formats: a border width of 0 (it read back as
     * 1 from the XML), a box of negative size (it read back with its corners in order) and a text box alike.
     */
    @Test
    public void layoutTheSettersTakeReadsBackFromBothNativeFormats() throws IOException {
        Network net = newNetwork();
        int a = Nets.cpt(net, "A", ids("yes", "no"), ids(), d(0.5, 0.5));
        net.setNodeBorderWidth(a, 0);
        net.setNodePosition(a, 100, 10, -20, -10);
        net.addTextBox(0x8000, new TextBox("note", new java.awt.Rectangle(0, 0, -1, -1)));
        for (String name : new String[] {"layout.xvrk", "layout.vrk"}) {
            String path = dir().resolve(name).toString();
            net.writeFile(path);
            Network read = newNetwork();
            read.readFile(path);
            assertEquals(name, 0, read.getNodeBorderWidth("A"));
            assertEquals(name, new java.awt.Rectangle(100, 10, -20, -10), read.getNodePosition("A"));
            assertEquals(name, new java.awt.Rectangle(0, 0, -1, -1),
                    read.getTextBox(0x8000, 0).position);
        }
    }
    /**
     * A failed read's exception gives its cause first: errors, then at most ten of the warnings logged before
     * them, then how many more there were and where the whole log can be had. Twelve nodes without tables are
     * warned of (two warnings each) before the node whose parent is no node fails the read.
     */
    @Test
    public void aFailedReadGivesItsCauseFirstAndAtMostTenWarnings() throws IOException {
        StringBuilder file = new StringBuilder("net N\n{\n");
        for (int i = 0; i < 12; i++) {
            file.append("node A").append(i).append("\n{\n TYPE = CPT;\n};\n");
        }
        file.append("node Z\n{\n PARENTS = (Nope);\n DEFINITION = { NAMESTATES = (a, b); };\n};\n};\n");
        Path path = dir().resolve("warned.vrk");
        Files.write(path, file.toString().getBytes(java.nio.charset.StandardCharsets.UTF_8));
        Network net = newNetwork();
        try {
            net.readFile(path.toString());
            throw new AssertionError("the read succeeded");
        } catch (TARSKException e) {
            String[] lines = e.getMessage().split("\n", -1);
            assertEquals(e.getMessage(), "TARSK error " + e.getErrorCode() + " in function ReadFile. ", lines[0]);
            assertEquals(e.getMessage(), "(line 53) : ERROR: Couldn't add arc from node [Nope] to node [Z]: no node "
                    + "'Nope' stands before it in the file", lines[1]);
            int errors = 1;
            while (lines[errors + 1].contains("ERROR")) {
                errors++;
            }
            assertEquals(e.getMessage(), 1 + errors + 10 + 1, lines.length);
            for (int i = errors + 1; i < errors + 11; i++) {
                assertTrue(e.getMessage(), lines[i].contains("WARNING: Node 'A"));
            }
            assertEquals("(14 further messages not shown; Network.redirectLog before the call writes every message)",
                    lines[lines.length - 1]);
        }
        assertEquals(0, net.getNodeCount());
    }

    /**
     * A named pipe that no process writes held readFile in open() for ever, and the network's lock with it: it is
     * refused at once, saying so, and the network stays as it was. The timeout fails the test, rather than the run,
     * should the open wait again.
     */
    @Test(timeout = 30000)
    public void aPipeNoProcessWritesIsRefusedAtOnceByEveryReader() throws Exception {
        Network net = sample();
        int nodes = net.getNodeCount();
        String reason = ": it is a named pipe that no process writes, and a read does not wait for one";
        for (String name : new String[] {"in.vrk", "in.xvrk", "in.net", "in.dne", "data.txt"}) {
            Path pipe = dir().resolve(name);
            if (new ProcessBuilder("mkfifo", pipe.toString()).start().waitFor() != 0) {
                return;
            }
            try {
                if (name.endsWith(".txt")) {
                    try (tarsk.learning.DataSet data = new tarsk.learning.DataSet()) {
                        data.readFile(pipe.toString(), "*", -1, Float.NaN, true);
                    }
                } else {
                    net.readFile(pipe.toString());
                }
                throw new AssertionError("the pipe was read");
            } catch (TARSKException e) {
                assertEquals(-103, e.getErrorCode());
                assertTrue(e.getMessage(), e.getMessage().startsWith("TARSK error -103 in function ReadFile. \n"));
                assertTrue(e.getMessage(), e.getMessage().endsWith(pipe + reason));
            }
            assertEquals(nodes, net.getNodeCount());
        }
    }
}
