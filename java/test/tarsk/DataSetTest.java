package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.After;
import org.junit.Test;
import org.junit.function.ThrowingRunnable;
import tarsk.learning.DataMatch;
import tarsk.learning.DataSet;

/** tarsk.learning.DataSet: cells and their checks, data files, matching and discretization. */
public class DataSetTest {
    private final DataSet data = new DataSet();
    private Path dir;

    private Path file(String name) throws IOException {
        if (dir == null) {
            dir = Files.createTempDirectory("tarsk-data");
        }
        return dir.resolve(name);
    }

    @After
    public void close() throws IOException {
        data.close();
        if (dir != null) {
            try (java.util.stream.Stream<Path> files = Files.list(dir)) {
                for (Path f : (Iterable<Path>) files::iterator) {
                    Files.delete(f);
                }
            }
            Files.delete(dir);
        }
    }

    private static final class Refused {
        final String message;
        final ThrowingRunnable call;

        Refused(String message, ThrowingRunnable call) {
            this.message = message;
            this.call = call;
        }
    }

    @Test
    public void cellArgumentsAreChecked() {
        Refused[] empty = {
            new Refused("DataSet object has no variables", () -> data.getInt(0, 0)),
            new Refused("Invalid variable index: -1", () -> data.getVariableId(-1)),
            new Refused("Negative variable index", () -> data.isDiscrete(-1)),
        };
        for (Refused r : empty) {
            fails(r.message, r.call);
        }
        data.addIntVariable("d", -1);
        data.addFloatVariable("f", Float.NaN);
        Refused[] noRecords = {
            new Refused("DataSet object has no records", () -> data.getInt(0, 0)),
            new Refused("Invalid variable index 2, valid range is 0..1", () -> data.setMissing(2, 0)),
            new Refused("Variable does not exist in the dataset: 'x'", () -> data.isDiscrete("x")),
        };
        for (Refused r : noRecords) {
            fails(r.message, r.call);
        }
        data.addEmptyRecord();
        data.addEmptyRecord();
        Refused[] cells = {
            new Refused("Negative record index", () -> data.isMissing(0, -1)),
            new Refused("Invalid record index 2, valid range is 0..1", () -> data.getFloat(1, 2)),
            new Refused("Variable 'f' is continuous", () -> data.getInt(1, 0)),
            new Refused("Variable 'd' is discrete", () -> data.setFloat(0, 0, 1f)),
            new Refused("State name can't be null (index 1)", () -> data.setStateNames(0, new String[] {"a", null})),
        };
        for (Refused r : cells) {
            fails(r.message, r.call);
        }
        failsWithCode(-32, "TARSK error -32 in function addIntVariable"
            + ". \nThe data set has a variable 'd' already (column 0): identifiers of variables are unique",
                () -> data.addIntVariable("d", -1));
        failsWithCode(-4, "TARSK error -4 in function setStateNames"
            + ". \nVariable 'f' is continuous: only discrete variables have state names",
                () -> data.setStateNames(1, ids("a")));
        assertEquals(0, data.getStateNames(0).length);
    }

    @Test
    public void cellsAndMissingValues() {
        data.addIntVariable("d", -1);
        data.addFloatVariable("f", Float.NaN);
        data.addFloatVariable("g", -9f);
        data.addEmptyRecord();
        assertEquals(1, data.getRecordCount());
        assertEquals(3, data.getVariableCount());
        assertTrue(data.isMissing(0, 0));
        data.setInt(0, 0, 3);
        assertEquals(3, data.getInt(0, 0));
        assertFalse(data.isMissing(0, 0));
        data.setFloat(1, 0, Float.POSITIVE_INFINITY);
        assertTrue(data.isMissing(1, 0));
        data.setFloat(2, 0, Float.NaN);
        assertFalse(data.isMissing(2, 0));
        data.setMissing(2, 0);
        assertEquals(-9f, data.getFloat(2, 0), 0);
        assertEquals(1, data.findVariable("f"));
        assertEquals(-1, data.findVariable("F"));
        assertTrue(data.isDiscrete("d"));
        assertFalse(data.isDiscrete(1));
    }

    /** The -1 of an identifier not found: the call given it says which identifier, and its near miss. */
    @Test
    public void anIdentifierNotFoundIsNamedWhereItsIndexIsUsed() {
        data.addIntVariable("Smoker", -1);
        data.addIntVariable("x", -1);
        data.addEmptyRecord();
        int smoker = data.findVariable("smoker");
        assertEquals(-1, smoker);
        String why = " (findVariable answered -1 for 'smoker', which names no variable of the data set: "
            + "identifiers are compared exactly; variable 0 is 'Smoker')";
        fails("Negative variable index" + why, () -> data.getStateNames(smoker));
        fails("Negative variable index" + why, () -> data.getInt(smoker, 0));
        fails("Negative variable index" + why, () -> data.isDiscrete(smoker));
        fails("Invalid variable index: -1" + why, () -> data.getVariableId(smoker));
        // Without a variable that differs only in case.
        assertEquals(-1, data.findVariable("age"));
        fails("Negative variable index (findVariable answered -1 for 'age', which names no variable of the "
            + "data set: identifiers are compared exactly)", () -> data.isMissing(-1, 0));
        // A search that finds its variable forgets the one before; so does
        // a variable given the identifier since.
        assertEquals(1, data.findVariable("x"));
        fails("Negative variable index", () -> data.isMissing(-1, 0));
        assertEquals(-1, data.findVariable("age"));
        data.addIntVariable("age", -1);
        fails("Negative variable index", () -> data.isMissing(-1, 0));
        // Another negative index says only that it is negative.
        assertEquals(-1, data.findVariable("height"));
        fails("Negative variable index", () -> data.isMissing(-2, 0));
    }

    @Test
    public void dataFiles() throws IOException {
        Path in = file("in.csv");
        Files.write(in, "a,b,c\nyes,1.5,NA\nno,2,3\n".getBytes(StandardCharsets.UTF_8));
        data.readFile(in.toString(), "na", -1, Float.NaN, true);
        assertEquals(2, data.getRecordCount());
        assertArrayEquals(ids("no", "yes"), data.getStateNames(0));
        assertEquals(1, data.getInt(0, 0));
        assertEquals(1.5f, data.getFloat(1, 0), 0);
        assertTrue(data.isMissing(2, 0));
        // Separator 0 writes tabs; a null token writes "*".
        Path out = file("out.txt");
        data.writeFile(out.toString(), (char) 0, null, true);
        assertEquals("a\tb\tc\nyes\t1.5\t*\nno\t2\t3\n", new String(Files.readAllBytes(out), StandardCharsets.UTF_8));
        data.writeFile(out.toString(), ';', "?", false);
        assertEquals("yes;1.5;?\nno;2;3\n", new String(Files.readAllBytes(out), StandardCharsets.UTF_8));
        String missing = file("none.csv").toString();
        failsWithCode(-103, "TARSK error -103 in function ReadFile. \nCan't open data file: " + missing
                + ": No such file or directory",
            () -> data.readFile(missing, null, -1, Float.NaN, true));
        assertEquals(3, data.getVariableCount());
        Path bad = file("bad.csv");
        Files.write(bad, "a,b\n1\n".getBytes(StandardCharsets.UTF_8));
        failsWithCode(-103, "TARSK error -103 in function ReadFile. \nLine 2: expected 2 columns of data but found 1",
            () -> data.readFile(bad.toString(), null, -1, Float.NaN, true));
        assertEquals(3, data.getVariableCount());
    }

    /** Files as other programs write them: a byte-order mark, carriage returns alone, Latin-1 text. */
    @Test
    public void filesOfOtherPrograms() throws IOException {
        Path in = file("latin1.csv");
        Files.write(in, "\ufeffcaf\u00e9,b\r\u00e9t\u00e9,1\rhiver,*\r".getBytes(StandardCharsets.ISO_8859_1));
        // (ISO-8859-1 cannot hold the mark: it comes out as "?", so it is written as UTF-8 bytes below.)
        byte[] latin1 = Files.readAllBytes(in);
        byte[] marked = new byte[latin1.length + 2];
        marked[0] = (byte) 0xEF;
        marked[1] = (byte) 0xBB;
        marked[2] = (byte) 0xBF;
        System.arraycopy(latin1, 1, marked, 3, latin1.length - 1);
        Files.write(in, marked);
        data.readFile(in.toString(), null, -1, Float.NaN, true);
        assertEquals("caf\u00e9", data.getVariableId(0));
        assertEquals(0, data.findVariable("caf\u00e9"));
        assertEquals(2, data.getRecordCount());
        assertArrayEquals(ids("hiver", "\u00e9t\u00e9"), data.getStateNames(0));
        assertTrue(data.isMissing(1, 1));
    }

    @Test
    public void matchingAndDiscretization() {
        try (Network net = new Network()) {
            Nets.cpt(net, "X", ids("low", "high"), ids(), null);
            data.addIntVariable("Z", -1);
            failsWithCode(-2, "TARSK error -2 in function MatchNetwork. \nNo matches found: no column of the data set"
                + " has the identifier of a node of the network (nor, for a plate node, its identifier followed by _ and a"
                + " slice)",
                    () -> data.matchNetwork(net));
            data.addIntVariable("X", -1);
            data.addEmptyRecord();
            data.setStateNames(1, ids("high", "low"));
            data.setInt(1, 0, 0);
            DataMatch[] matches = data.matchNetwork(net);
            assertEquals(1, matches.length);
            assertEquals(1, matches[0].column);
            assertEquals(net.getNode("X"), matches[0].node);
            assertEquals(0, matches[0].slice);
            assertEquals(1, data.getInt(1, 0));
        }
        data.addFloatVariable("v", Float.NaN);
        float[] values = {1, 1, 2, 5, 6, 10};
        for (int r = 1; r < values.length; r++) {
            data.addEmptyRecord();
        }
        for (int r = 0; r < values.length; r++) {
            data.setFloat(2, r, values[r]);
        }
        assertArrayEquals(d(3.5, 8), data.discretize(2, 0, 3, "s"), 0);
        assertArrayEquals(ids("s1_below_3_5", "s2_3_5_8", "s3_8_up"), data.getStateNames(2));
        assertEquals(2, data.getInt(2, 5));
        failsWithCode(-19, "TARSK error -19 in function Discretize. \nDiscretizing needs at least 2 intervals, not 1",
            () -> data.discretize(2, 0, 1, null));
        failsWithCode(-30, "TARSK error -30 in function Discretize. \nUnknown discretization method 5 (0 hierarchical, "
            + "1 uniform width, 2 uniform count)", () -> data.discretize(2, 5, 2, null));
        fails("Invalid variable index 3, valid range is 0..2", () -> data.discretize(3, 0, 2, null));
    }

    /**
     * A misspelt column is left out of the matching, and the network's log names it with the node
     * it would have fed: learning would otherwise take that node as never observed without a word.
     */
    @Test
    public void columnsMatchingNoNodeAreNamedInTheLog() throws IOException {
        Path log = file("match.log");
        try (Network net = new Network()) {
            Nets.cpt(net, "Disease", ids("yes", "no"), ids(), null);
            Nets.cpt(net, "Age", ids("young", "old"), ids(), null);
            net.redirectLog(log.toString());
            data.addIntVariable("Diesase", -1);
            data.addIntVariable("Age", -1);
            DataMatch[] matches = data.matchNetwork(net);
            assertEquals(1, matches.length);
            assertEquals(net.getNode("Age"), matches[0].node);
            // The nodes without a column: those whose handle no match names.
            java.util.List<String> unmatched = new java.util.ArrayList<>();
            for (int h : net.getAllNodes()) {
                if (java.util.Arrays.stream(matches).noneMatch(m -> m.node == h)) {
                    unmatched.add(net.getNodeId(h));
                }
            }
            assertEquals(java.util.Arrays.asList("Disease"), unmatched);
        }
        assertEquals("0: Warning: 1 of the 2 columns of the data set match no node of the network and are left out: "
                + "'Diesase'; 1 of the 2 nodes have no column, and learning takes them as never observed: 'Disease'. "
                + "A column feeds the node of its identifier (or, for a text that is no identifier, the node named "
                + "after it): check the spelling of the column identifiers\n",
                new String(Files.readAllBytes(log), StandardCharsets.UTF_8));
    }

    /**
     * A discretization whose edges the Java heap cannot hold fails without changing the column:
     * the edges are made room for before the engine changes it.
     */
    @Test
    public void discretizeThatCannotReturnItsEdgesChangesNothing() throws Exception {
        ChildJvm.Result child = ChildJvm.run(java.util.Arrays.asList("-Xmx64m"), DiscretizeInSmallHeap.class);
        assertEquals(child.output, 0, child.status);
        String[] lines = child.output.split("\n");
        assertEquals(child.output, 4, lines.length);
        assertEquals("before: continuous 0.0 0.5 1.0 * 2.0 2.5 3.0 3.5 []", lines[0]);
        assertEquals("refused: -42 TARSK error -42 in function discretize. ", lines[1]);
        assertEquals("after: continuous 0.0 0.5 1.0 * 2.0 2.5 3.0 3.5 []", lines[2]);
        // Still a column like any other: (3.5 - 0) / 2 is the edge.
        assertEquals("then: [1.75] discrete 0 0 0 * 1 1 1 1 []", lines[3]);
    }
}
