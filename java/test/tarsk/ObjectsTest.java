package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import org.junit.After;
import org.junit.Test;
import tarsk.learning.DataMatch;

public class ObjectsTest {
    private final GlueProbe probe = new GlueProbe();

    @After
    public void close() {
        probe.close();
    }

    private static String[] pairs(UserProperty[] props) {
        String[] out = new String[props.length];
        for (int i = 0; i < props.length; i++) {
            out[i] = props[i].name + "=" + props[i].value;
        }
        return out;
    }

    private static UserProperty p(String name, String value) {
        return new UserProperty(name, value);
    }

    @Test
    public void userPropertiesRoundTrip() {
        UserProperty[] in = {p("color", "red"), p("\u00e9t\u00e9", "\uD83D\uDE00"), p("x1", "")};
        assertArrayEquals(new String[] {"color=red", "\u00e9t\u00e9=\uD83D\uDE00", "x1="}, pairs(probe.properties(in)));
        assertEquals(0, probe.properties(null).length);
    }

    @Test
    public void refusedPropertiesLeaveTheListAsItWas() {
        UserProperty[] initial = {p("a", "1"), p("b", "2")};
        String[] kept = {"a=1", "b=2"};
        assertArrayEquals(kept, pairs(probe.propertiesAfter(initial, new UserProperty[] {p("c", "3"), p("c", "4")})));
        assertArrayEquals(kept, pairs(probe.propertiesAfter(initial, new UserProperty[] {p("c", "3"), null})));
        assertArrayEquals(kept, pairs(probe.propertiesAfter(initial, new UserProperty[] {p("9c", "3")})));
        assertEquals(0, probe.propertiesAfter(initial, null).length);
    }

    @Test
    public void refusedPropertiesHaveTheirMessages() {
        Object[][] cases = {
            {new UserProperty[] {p("c", "3"), p("c", "4")}, "Duplicate property name: c"},
            {new UserProperty[] {p("c", "3"), null}, "Properties array element name can't be null (index 1)"},
            {new UserProperty[] {p("9c", "v")}, "Can't add property (9c,v), error code: -2"},
            {new UserProperty[] {p("c", null)},
                "Unexpected null Java string: field 'value' of element 0 of a parameter of GlueProbe.properties"},
        };
        for (Object[] c : cases) {
            TARSKException e = assertThrows(TARSKException.class, () -> probe.properties((UserProperty[]) c[0]));
            assertEquals(c[1], e.getMessage());
        }
    }

    @Test
    public void documentationRoundTrip() {
        DocItemInfo[] in = {new DocItemInfo("Manual", "doc/manual.pdf"), new DocItemInfo("\u00dcbersicht", "")};
        DocItemInfo[] out = probe.docs(in);
        assertEquals(2, out.length);
        assertEquals("Manual", out[0].title);
        assertEquals("doc/manual.pdf", out[0].path);
        assertEquals("\u00dcbersicht", out[1].title);
        assertEquals(0, probe.docs(null).length);
    }

    @Test
    public void documentationKeepsItemsBeforeARefusedElement() {
        DocItemInfo a = new DocItemInfo("a", "pa");
        DocItemInfo b = new DocItemInfo("b", "pb");
        assertEquals(2, probe.docCountAfter(new DocItemInfo[] {a, b, null, a}));
        assertEquals(0, probe.docCountAfter(null));
        TARSKException e = assertThrows(TARSKException.class, () -> probe.docs(new DocItemInfo[] {a, b, null}));
        assertEquals("Documentation array element name can't be null (index 2)", e.getMessage());
    }

    @Test
    public void dataMatchesAreReadField_by_field() {
        DataMatch[] in = {new DataMatch(4, 1, 0), new DataMatch(0, 7, 3)};
        assertArrayEquals(new int[] {1, 0, 4, 7, 3, 0}, probe.matches(in));
    }

    @Test
    public void missingDataMatchesAreRefused() {
        for (DataMatch[] none : new DataMatch[][] {null, new DataMatch[0]}) {
            TARSKException e = assertThrows(TARSKException.class, () -> probe.matches(none));
            assertEquals("No matching specified: match the data set to the network first (DataSet.matchNetwork)",
                    e.getMessage());
        }
        assertThrows(TARSKException.class, () -> probe.matches(new DataMatch[] {new DataMatch(0, 0), null}));
    }

    @Test
    public void resultObjectsAreBuiltByTheirConstructor() {
        Object o = probe.newObject("tarsk/DiscretizationInterval");
        assertTrue(o instanceof DiscretizationInterval);
        assertEquals("upper", ((DiscretizationInterval) o).id);
        assertEquals(2.5, ((DiscretizationInterval) o).boundary, 0.0);
    }

    /**
     * A class the library cannot load or initialise, or whose constructor fails with an Error, is no
     * Error of the virtual machine thrown from the native method: a TARSKException naming the method
     * and the Error, each time. Only an Error that came of want of memory is -42 (an
     * OutOfMemoryError, and a class that could not be initialised for one); any other is -1, so
     * that the caller does not go looking for memory.
     */
    @Test
    public void classThatCannotBeMadeIsARefusalNamingTheError() {
        String failed = "The Java virtual machine failed in GlueProbe.newObject (";
        Object[][] cases = {
            {"tarsk/NoSuchClass", -1, failed + "java.lang.NoClassDefFoundError: tarsk/NoSuchClass)"},
            {"tarsk/ObjectsTest$BrokenInitializer", -1, failed + "java.lang.ExceptionInInitializerError)"},
            {"tarsk/ObjectsTest$BrokenInitializer", -1,
                failed + "java.lang.NoClassDefFoundError: Could not initialize class tarsk.ObjectsTest$BrokenInitializer)"},
            {"tarsk/ObjectsTest$FailingConstructor", -1, failed + "java.lang.AssertionError: no upper)"},
            {"tarsk/ObjectsTest$EndlessConstructor", -1, failed + "java.lang.StackOverflowError)"},
            // The memory the initialiser wanted is what the call lacked, and the class stays
            // unusable for that reason: both are -42, followed by what the heap has free.
            {"tarsk/ObjectsTest$StarvedInitializer", -42, "Out of memory in GlueProbe.newObject: the Java heap "
                + "cannot hold what the call makes (no room for the class)"},
            {"tarsk/ObjectsTest$StarvedInitializer", -42, failed
                + "java.lang.NoClassDefFoundError: Could not initialize class tarsk.ObjectsTest$StarvedInitializer)"},
        };
        for (Object[] c : cases) {
            TARSKException e = assertThrows(TARSKException.class, () -> probe.newObject((String) c[0]));
            int code = (Integer) c[1];
            assertEquals(e.getMessage(), code, e.getErrorCode());
            String head = "TARSK error " + code + " in function newObject. \n" + c[2];
            if (code == -42) {
                assertTrue(e.getMessage(), e.getMessage().startsWith(head));
                assertTrue(e.getMessage(), e.getMessage().contains(" of the Java heap's "));
            } else {
                assertEquals(head, e.getMessage());
            }
        }
    }

    /** A constructor that fails with an AssertionError. */
    static final class FailingConstructor {
        FailingConstructor(String label, double value) {
            throw new AssertionError("no " + label);
        }
    }

    /** A constructor that recurses without end. */
    static final class EndlessConstructor {
        EndlessConstructor(String label, double value) {
            deeper(value);
        }

        static double deeper(double value) {
            return deeper(value + 1) + 1;
        }
    }

    /** A class whose initialisation met a full heap (here, an OutOfMemoryError of its own). */
    static final class StarvedInitializer {
        static final int VALUE = starve();

        StarvedInitializer(String label, double value) {
        }

        static int starve() {
            throw new OutOfMemoryError("no room for the class");
        }
    }

    /** A class whose initialisation fails. */
    static final class BrokenInitializer {
        static final int VALUE = Integer.parseInt(System.getProperty("tarsk.no.such.property", "x"));

        BrokenInitializer(String label, double value) {
        }
    }

    @Test
    public void fieldsAreReadAndWrittenByName() {
        AnnealedMapTuning tuning = new AnnealedMapTuning();
        assertEquals(0.8 + 20, probe.tuningSum(tuning), 0.0);
        tuning.speed = 0.5;
        tuning.iStopSteps = 3;
        assertEquals(3.5, probe.tuningSum(tuning), 0.0);
        TARSKException e = assertThrows(TARSKException.class, () -> probe.tuningSum(null));
        assertEquals("Unexpected null Java object: a parameter of GlueProbe.tuningSum", e.getMessage());

        ScoreHolder holder = new ScoreHolder();
        probe.setScore(holder, -12.25);
        assertEquals(-12.25, holder.lastScore, 0.0);
        // An object without the field: the virtual machine's NoSuchFieldError, named in a refusal
        // that is no want of memory.
        e = assertThrows(TARSKException.class, () -> probe.setScore("no such field", 1.0));
        assertEquals(-1, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().matches("(?s).*failed in GlueProbe\\.setScore \\(java\\.lang\\."
                + "NoSuchFieldError: [^)]*lastScore.*"));
    }

    static final class ScoreHolder {
        double lastScore;
    }

    @Test
    public void longArraysDoNotPileUpLocalReferences() {
        // -Xcheck:jni reports a native method that holds more local references than it reserved;
        // every builder and reader must release each element's reference as it goes.
        int n = 2000;
        String[] texts = new String[n];
        UserProperty[] props = new UserProperty[n];
        DocItemInfo[] docs = new DocItemInfo[n];
        DataMatch[] matches = new DataMatch[n];
        int[][] rows = new int[n][];
        for (int i = 0; i < n; i++) {
            texts[i] = "t\u00e9" + i;
            props[i] = p("p" + i, "v" + i);
            docs[i] = new DocItemInfo("d" + i, "p" + i);
            matches[i] = new DataMatch(i, i, 0);
            rows[i] = new int[] {i};
        }
        assertArrayEquals(texts, probe.strings(texts));
        assertEquals(n, probe.nullableStrings(n).length);
        assertEquals(n, probe.properties(props).length);
        assertEquals(n, probe.docs(docs).length);
        assertEquals(3 * n, probe.matches(matches).length);
        assertArrayEquals(rows, probe.intMatrix(rows));
        assertEquals(n, probe.doubleMatrix(n, 1).length);
    }
}
