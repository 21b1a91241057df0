package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.stream.Stream;
import org.junit.After;
import org.junit.Test;
import tarsk.learning.BkKnowledge;
import tarsk.learning.DataSet;

/**
 * The engine's texts end at their first NUL, so a Java string holding U+0000 would arrive cut
 * short: "x.xvrk\u0000.csv" would write x.xvrk, "a\u0000b" would name a node "a". Every such path,
 * identifier, name or text is refused with a message before anything is touched.
 */
public class NulCharacterTest {
    private final Network net = new Network();
    private final DataSet data = new DataSet();
    private final BkKnowledge knowledge = new BkKnowledge();
    private final Path folder;

    public NulCharacterTest() throws IOException {
        folder = Files.createTempDirectory("tarsk-nul");
        Nets.cpt(net, "A", Nets.ids("a0", "a1"), Nets.ids(), Nets.d(0.3, 0.7));
        data.addIntVariable("A", -1);
        data.addEmptyRecord();
        data.setInt(0, 0, 1);
    }

    @After
    public void close() throws IOException {
        knowledge.close();
        data.close();
        net.close();
        try (Stream<Path> files = Files.list(folder)) {
            for (Path p : (Iterable<Path>) files::iterator) {
                Files.delete(p);
            }
        }
        Files.delete(folder);
    }

    private interface Call {
        void run(String text) throws Exception;
    }

    /**
     * A value the method cannot take: code -4 (never 0, the code of success), named after the Java
     * method called.
     */
    private static void refusedAt(String method, int index, String before, String text, Call call) {
        TARSKException e = assertThrows(TARSKException.class, () -> call.run(text));
        assertEquals("TARSK error -4 in function " + method + ". \nUnexpected NUL character (U+0000) at index "
                + index + " of a Java string (after \"" + before + "\"): texts, identifiers and paths cannot hold one",
                e.getMessage());
        assertEquals(-4, e.getErrorCode());
    }

    private String[] filesInFolder() throws IOException {
        try (Stream<Path> files = Files.list(folder)) {
            return files.map(p -> p.getFileName().toString()).sorted().toArray(String[]::new);
        }
    }

    @Test
    public void pathsHoldingANulTouchNoFile() throws IOException {
        // A file of the cut name exists: reading it instead would be a silent success.
        Path existing = folder.resolve("x.xvrk");
        net.writeFile(existing.toString());
        byte[] kept = Files.readAllBytes(existing);
        String dir = folder.toString() + "/";
        Object[][] cases = {
            {"Network.writeFile", (Call) net::writeFile},
            {"Network.readFile", (Call) net::readFile},
            {"Network.redirectLog", (Call) net::redirectLog},
            {"DataSet.writeFile", (Call) p -> data.writeFile(p, ',', null, true)},
            {"DataSet.readFile", (Call) p -> data.readFile(p, null, -1, -1f, true)},
            {"BkKnowledge.writeFile", (Call) knowledge::writeFile},
            {"BkKnowledge.readFile", (Call) knowledge::readFile},
        };
        for (Object[] c : cases) {
            String method = ((String) c[0]).substring(((String) c[0]).indexOf('.') + 1);
            refusedAt(method, dir.length() + 6, dir + "x.xvrk", dir + "x.xvrk\u0000.csv", (Call) c[1]);
        }
        assertArrayEquals(new String[] {"x.xvrk"}, filesInFolder());
        assertArrayEquals(kept, Files.readAllBytes(existing));
        // The network and the data set are as they were.
        assertArrayEquals(new String[] {"A"}, net.getAllNodeIds());
        assertEquals(1, data.getRecordCount());
        // Only what comes just before the NUL is quoted.
        String longPath = dir + "y".repeat(100) + "\u0000";
        refusedAt("writeFile", longPath.length() - 1, "..." + "y".repeat(60), longPath, net::writeFile);
    }

    @Test
    public void identifiersNamesAndTextsHoldingANulAreRefused() {
        int a = net.getNode("A");
        Object[][] cases = {
            {"addNode", (Call) t -> net.addNode(Nets.CPT, t)},
            {"setNodeId", (Call) t -> net.setNodeId(a, t)},
            {"setId", (Call) t -> net.setId(t)},
            {"setName", (Call) t -> net.setName(t)},
            {"setNodeName", (Call) t -> net.setNodeName(a, t)},
            {"setNodeDescription", (Call) t -> net.setNodeDescription(a, t)},
            {"setOutcomeId", (Call) t -> net.setOutcomeId(a, 0, t)},
            {"addOutcome", (Call) t -> net.addOutcome(a, t)},
            {"readString", (Call) t -> net.readString(t)},
            {"setNodeQuestion", (Call) t -> net.setNodeQuestion(a, t)},
            {"addIntVariable", (Call) t -> data.addIntVariable(t, -1)},
            {"setStateNames", (Call) t -> data.setStateNames(0, new String[] {"s0", t})},
        };
        String before = net.writeString();
        for (Object[] c : cases) {
            refusedAt((String) c[0], 1, "a", "a\u0000b", (Call) c[1]);
        }
        assertEquals(before, net.writeString());
        assertArrayEquals(new String[] {"a0", "a1"}, net.getOutcomeIds(a));
        assertEquals(1, data.getVariableCount());
        // A NUL first: nothing before it to quote.
        TARSKException e = assertThrows(TARSKException.class, () -> net.setName("\u0000"));
        assertEquals("TARSK error -4 in function setName. \nUnexpected NUL character (U+0000) at index 0 of a Java "
                + "string: texts, identifiers and paths cannot hold one", e.getMessage());
    }

    @Test
    public void textsWithoutANulStillArriveWhole() throws IOException {
        String name = "Gr\u00f6\u00dfe \uD83D\uDE00 \u20AC";
        net.setName(name);
        assertEquals(name, net.getName());
        Path file = folder.resolve("\u00e9t\u00e9.xvrk");
        net.writeFile(file.toString());
        assertTrue(Arrays.asList(filesInFolder()).contains("\u00e9t\u00e9.xvrk"));
        assertTrue(new String(Files.readAllBytes(file), StandardCharsets.UTF_8).contains(name));
    }
}
