package tarsk;

import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.awt.Color;
import java.awt.Rectangle;
import java.io.File;
import java.io.IOException;
import java.lang.reflect.Array;
import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.Set;
import java.util.TreeMap;
import org.junit.Test;

/**
 * Every built native method of every class holding an engine object, found by reflection and
 * limited to the natives the library exports (src/jni/built_natives.txt, so the test grows as
 * natives are built), called with hostile arguments chosen by parameter type: null texts, arrays
 * and objects, bad handles and indices, extreme ints, empty and large arrays, NaN and infinite
 * numbers, invalid UTF-16, objects after close(). Each call runs on a fresh object without content
 * and on one with content, and again on a closed object and, for a session over a network, on one
 * whose network was closed. Each call must return or throw a {@link TARSKException}; any other
 * exception (or a crash of the virtual machine, or a warning of -Xcheck:jni) is a fault of the
 * binding or the engine, and so is an engine refusal (a code other than 0) whose message gives no
 * reason after its first line. A parameter named "path" in src/jni/natives.tsv only ever gets paths in a
 * temporary folder, so that the natives that write files write nowhere else.
 */
public class HostileArgumentsTest {
    /** A class of engine objects and how to make one; what it needs besides goes to the list. */
    private interface Maker {
        Wrapper make(List<AutoCloseable> owned);
    }

    private static final class Subject {
        final Class<? extends Wrapper> type;
        final Maker empty;
        final Maker built;
        /** True when the object works on a network it does not own. */
        final boolean overNetwork;

        Subject(Class<? extends Wrapper> type, boolean overNetwork, Maker empty, Maker built) {
            this.type = type;
            this.overNetwork = overNetwork;
            this.empty = empty;
            this.built = built;
        }
    }

    private static <T extends AutoCloseable> T keep(List<AutoCloseable> owned, T object) {
        owned.add(object);
        return object;
    }

    /** Every class whose natives are built; a class missing here fails the test. */
    private static List<Subject> subjects() {
        return Arrays.asList(
            new Subject(Network.class, false, owned -> keep(owned, new Network()),
                owned -> keep(owned, smallNetwork())),
            new Subject(DiagNetwork.class, true,
                owned -> keep(owned, new DiagNetwork(keep(owned, diagnosisNetwork()))),
                owned -> {
                    DiagNetwork diag = keep(owned, new DiagNetwork(keep(owned, diagnosisNetwork())));
                    diag.setPursuedFault(0);
                    return diag;
                }),
            new Subject(ValueOfInfo.class, true, owned -> keep(owned, new ValueOfInfo(keep(owned, new Network()))),
                owned -> {
                    ValueOfInfo voi = keep(owned, new ValueOfInfo(keep(owned, influenceDiagram())));
                    voi.addNode("C");
                    voi.setDecision("D");
                    return voi;
                }),
            new Subject(tarsk.learning.DataSet.class, false, owned -> keep(owned, new tarsk.learning.DataSet()),
                owned -> keep(owned, smallDataSet())),
            new Subject(tarsk.learning.EM.class, false, owned -> keep(owned, new tarsk.learning.EM()),
                owned -> {
                    tarsk.learning.EM em = keep(owned, new tarsk.learning.EM());
                    em.setSeed(7);
                    em.setEqSampleSize(10);
                    return em;
                }),
            new Subject(tarsk.learning.Validator.class, true, HostileArgumentsTest::validator,
                HostileArgumentsTest::validator),
            plain(InstanceCounts.class), plain(tarsk.learning.BayesianSearch.class),
            plain(tarsk.learning.BkKnowledge.class), plain(tarsk.learning.GreedyThickThinning.class),
            plain(tarsk.learning.NaiveBayes.class), plain(tarsk.learning.PC.class), plain(tarsk.learning.Pattern.class),
            plain(tarsk.learning.TAN.class));
    }

    /** Validates the small network against a column matched to its node a. */
    private static Wrapper validator(List<AutoCloseable> owned) {
        return keep(owned, new tarsk.learning.Validator(keep(owned, smallNetwork()), keep(owned, matchingDataSet()),
            new tarsk.learning.DataMatch[] {new tarsk.learning.DataMatch(0, 0)}));
    }

    /** A class made by its constructor without arguments, with nothing more to it. */
    private static Subject plain(Class<? extends Wrapper> type) {
        Maker make = owned -> {
            try {
                return keep(owned, type.getConstructor().newInstance());
            } catch (ReflectiveOperationException e) {
                throw new AssertionError(type + " cannot be made", e);
            }
        };
        return new Subject(type, false, make, make);
    }

    /** Closes in the reverse order of making: a session before its network. */
    private static void closeAll(List<AutoCloseable> owned) {
        for (int i = owned.size() - 1; i >= 0; i--) {
            try {
                owned.get(i).close();
            } catch (Exception e) {
                throw new AssertionError("closing " + owned.get(i) + " failed", e);
            }
        }
        owned.clear();
    }

    // ---- Hostile values by parameter type ------------------------------------------

    private static final String LONG_TEXT = "x".repeat(100_000);

    private static Object[] values(Class<?> type) {
        if (type == int.class) {
            return new Object[] {0, 1, 2, -1, -2, Integer.MIN_VALUE, Integer.MAX_VALUE, 1 << 20, 32768, 32769};
        } else if (type == long.class) {
            return new Object[] {0L, -1L, Long.MIN_VALUE, Long.MAX_VALUE};
        } else if (type == float.class) {
            return new Object[] {0.5f, Float.NaN, Float.POSITIVE_INFINITY, Float.NEGATIVE_INFINITY, -1f,
                Float.MAX_VALUE, -0f};
        } else if (type == char.class) {
            return new Object[] {',', '\t', '\0', '"', '\n', '\uD800', '\uFFFF'};
        } else if (type == short.class) {
            return new Object[] {(short) 0, (short) -1, Short.MIN_VALUE, Short.MAX_VALUE};
        } else if (type == byte.class) {
            return new Object[] {(byte) 0, (byte) -1, Byte.MIN_VALUE, Byte.MAX_VALUE};
        } else if (type == double.class) {
            return new Object[] {0.5, Double.NaN, Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, 0.0, -0.0,
                -1.0, 1e308, -1e308, Double.MIN_VALUE};
        } else if (type == boolean.class) {
            return new Object[] {true, false};
        } else if (type == String.class) {
            return new String[] {"a", null, "", "b", "c", "missing", "1bad", "\u0000", "\uD800", "\uDC00\uD800x",
                "\u00e9t\u00e9", LONG_TEXT, "a b", "Unnamed", "C", "D", "v0", "line\nbreak\r"};
        } else if (type == int[].class) {
            return new Object[] {new int[] {0, 1}, null, new int[0], new int[] {Integer.MIN_VALUE},
                new int[] {-1, 0, 1}, new int[] {1, 0}, new int[] {0, 0, 0, 0}, new int[5_000]};
        } else if (type == int[][].class) {
            return new Object[] {new int[][] {{0, 1}}, null, new int[0][], new int[][] {null}, new int[][] {{}},
                new int[][] {{-1}, {Integer.MAX_VALUE}}};
        } else if (type == double[].class) {
            // Large, but not so large that the per-outcome cost of outcome edits
            // (linear in the tables of the node's children) adds up to minutes.
            double[] large = new double[5_000];
            Arrays.fill(large, 0.5);
            return new Object[] {new double[] {0.5, 0.5}, null, new double[0], new double[] {Double.NaN},
                new double[] {Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY}, new double[] {-1, 2},
                new double[] {0.2, 0.8, 0.3, 0.7, 0.1, 0.9, 0.5, 0.5}, large};
        } else if (type == String[].class) {
            return new Object[] {new String[] {"s0", "s1"}, null, new String[0], new String[] {null},
                new String[] {"x", null}, new String[] {"x", "x"}, new String[] {"", "1bad"},
                new String[] {"\uD800", LONG_TEXT}, new String[] {"a\nb", "c\r", "\"", ",;\t "}};
        } else if (type == Color.class) {
            return new Object[] {Color.RED, null, new Color(0, 0, 0, 0)};
        } else if (type == Rectangle.class) {
            return new Object[] {new Rectangle(1, 2, 3, 4), null,
                new Rectangle(Integer.MIN_VALUE, Integer.MAX_VALUE, -1, Integer.MAX_VALUE)};
        } else if (type == AnnealedMapTuning.class) {
            AnnealedMapTuning odd = new AnnealedMapTuning();
            odd.speed = Double.NaN;
            odd.Tmin = -1;
            odd.Tinit = Double.POSITIVE_INFINITY;
            odd.kReheat = Double.NaN;
            odd.kMAP = -5;
            odd.kRFC = Double.NEGATIVE_INFINITY;
            odd.numCycle = -1;
            odd.iReheatSteps = Integer.MIN_VALUE;
            odd.iStopSteps = 0;
            return new Object[] {new AnnealedMapTuning(), null, odd};
        } else if (type.isArray()) {
            Class<?> item = type.getComponentType();
            List<Object> arrays = new ArrayList<>();
            arrays.add(null);
            arrays.add(Array.newInstance(item, 0));
            Object holdsNull = Array.newInstance(item, 1);
            arrays.add(holdsNull);
            for (Object instance : instances(item)) {
                if (instance != null) {
                    Object one = Array.newInstance(item, 2);
                    Array.set(one, 0, instance);
                    Array.set(one, 1, instance);
                    arrays.add(one);
                }
            }
            return arrays.toArray();
        }
        return instances(type).toArray();
    }

    /**
     * Null and whatever the public constructors make from the first and from the second hostile
     * value of each parameter; a constructor that refuses is skipped.
     */
    private static List<Object> instances(Class<?> type) {
        List<Object> out = new ArrayList<>();
        out.add(null);
        // Objects with content for the learners and the like to work on, one
        // of each for the whole run (closed when the virtual machine ends).
        if (type == Network.class) {
            out.add(shared(Network.class, HostileArgumentsTest::smallNetwork));
        } else if (type == tarsk.learning.DataSet.class) {
            out.add(shared(tarsk.learning.DataSet.class, HostileArgumentsTest::matchingDataSet));
        }
        if (Wrapper.class.isAssignableFrom(type)) {
            // An object after close(), whatever its class makes of it.
            try {
                Wrapper closed = (Wrapper) type.getConstructor().newInstance();
                closed.close();
                out.add(closed);
            } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
                // No constructor without arguments.
            }
        }
        for (Constructor<?> c : type.getConstructors()) {
            for (int pick = 0; pick < 2; pick++) {
                Class<?>[] params = c.getParameterTypes();
                Object[] args = new Object[params.length];
                boolean possible = true;
                for (int i = 0; i < params.length && possible; i++) {
                    if (params[i] == type || params[i].isArray() && params[i].getComponentType() == type) {
                        possible = false;
                    } else {
                        Object[] options = values(params[i]);
                        args[i] = options[Math.min(pick, options.length - 1)];
                    }
                }
                if (!possible) {
                    continue;
                }
                try {
                    out.add(c.newInstance(args));
                } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
                    // Not constructible this way (or it needs natives that are not built).
                }
            }
        }
        return out;
    }

    /** The values of a parameter named "path": only ever inside the temporary folder. */
    private static Object[] paths() {
        String dir = scratchFolder().toString() + File.separator;
        return new Object[] {dir + "out.xvrk", null, "", dir + "garbage.xvrk", dir + "garbage.txt",
            dir + "no-folder/x.vrk", dir + "\uD800.txt", dir + "x".repeat(5000) + ".vrk", dir + "out.dat", dir};
    }

    private static Path scratch;

    /** A temporary folder with two files of garbage, removed when the virtual machine ends. */
    private static synchronized Path scratchFolder() {
        if (scratch == null) {
            try {
                scratch = Files.createTempDirectory("tarsk-hostile");
                Files.write(scratch.resolve("garbage.xvrk"), "<tarsk><nodes><cpt id=\"\u00ff".getBytes(StandardCharsets.UTF_8));
                Files.write(scratch.resolve("garbage.txt"), new byte[] {'a', ',', '"', 0, (byte) 0xff, '\n', '1'});
            } catch (IOException e) {
                throw new AssertionError(e);
            }
            Path dir = scratch;
            Runtime.getRuntime().addShutdownHook(new Thread(() -> deleteTree(dir.toFile())));
        }
        return scratch;
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) {
                deleteTree(child);
            }
        }
        file.delete();
    }

    private static Object[] values(Class<?> type, String name) {
        return name.equals("path") && type == String.class ? paths() : values(type);
    }

    // ---- Objects with content -----------------------------------------------------------

    /** a -> b -> c and a -> c, three-outcome b, evidence on a and a target. */
    private static Network smallNetwork() {
        Network net = new Network();
        Nets.cpt(net, "a", Nets.ids("s0", "s1"), Nets.ids(), Nets.d(0.3, 0.7));
        Nets.cpt(net, "b", Nets.ids("s0", "s1", "s2"), Nets.ids("a"), Nets.d(0.2, 0.3, 0.5, 0.6, 0.3, 0.1));
        Nets.cpt(net, "c", Nets.ids("s0", "s1"), Nets.ids("a", "b"), null);
        return net;
    }

    private static Network diagnosisNetwork() {
        Network net = new Network();
        Nets.faultsAndTest(net);
        return net;
    }

    /** Chance C, decision D, utility U over both. */
    private static Network influenceDiagram() {
        Network net = new Network();
        Nets.cpt(net, "C", Nets.ids("c1", "c2"), Nets.ids(), Nets.d(0.3, 0.7));
        Nets.node(net, Nets.DECISION, "D", Nets.ids("a", "b"), Nets.ids(), null);
        net.addNode(Nets.UTILITY, "U");
        net.addArc("D", "U");
        net.addArc("C", "U");
        net.setNodeDefinition("U", Nets.d(100, -20, 10, 10));
        return net;
    }

    /** v0 with the states s0 and s1, v1 a plain int; three records, one cell missing. */
    private static tarsk.learning.DataSet smallDataSet() {
        tarsk.learning.DataSet data = new tarsk.learning.DataSet();
        data.addIntVariable("v0", -1);
        data.addIntVariable("v1", -1);
        data.setStateNames(0, Nets.ids("s0", "s1"));
        for (int r = 0; r < 3; r++) {
            data.addEmptyRecord();
            data.setInt(0, r, r % 2);
            data.setInt(1, r, 10 * r);
        }
        data.setMissing(1, 2);
        return data;
    }

    private static final Map<Class<?>, Wrapper> SHARED = new HashMap<>();

    private static synchronized <T extends Wrapper> T shared(Class<T> type, java.util.function.Supplier<T> make) {
        return type.cast(SHARED.computeIfAbsent(type, t -> make.get()));
    }

    /** Column a with the states s0 and s1 of node a of the small network; four records. */
    private static tarsk.learning.DataSet matchingDataSet() {
        tarsk.learning.DataSet data = new tarsk.learning.DataSet();
        data.addIntVariable("a", -1);
        data.setStateNames(0, Nets.ids("s0", "s1"));
        for (int r = 0; r < 4; r++) {
            data.addEmptyRecord();
            data.setInt(0, r, r % 2);
        }
        return data;
    }

    // ---- The calls ----------------------------------------------------------------------

    /** Calls made, and calls that the engine or the binding refused. */
    private static int calls;
    private static int refusals;

    /** Calls the method; anything but a normal return or a TARSKException is recorded. */
    private static void call(Method m, Object target, Object[] args, List<String> faults) {
        calls++;
        try {
            m.invoke(target, args);
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof TARSKException) {
                refusals++;
                noteWithoutReason(m, args, (TARSKException) cause);
            } else {
                faults.add(m + " with " + describe(args) + " threw " + cause);
            }
        } catch (IllegalAccessException e) {
            faults.add(m + " could not be called: " + e);
        }
    }

    /**
     * Engine refusals whose message gives no reason, by kind (class, method and code), each with
     * the first call that showed it.
     */
    private static final Map<String, String> WITHOUT_REASON = new TreeMap<>();

    /**
     * An engine refusal (a code other than 0) says why on the lines after its first; a message of
     * one line gives the code and the operation only.
     */
    private static void noteWithoutReason(Method m, Object[] args, TARSKException e) {
        if (e.getErrorCode() != 0 && !e.getMessage().contains("\n")) {
            WITHOUT_REASON.putIfAbsent(m.getDeclaringClass().getSimpleName() + "." + m.getName() + " ("
                + e.getErrorCode() + ")", describe(args) + ": " + e.getMessage());
        }
    }

    private static void assertEveryRefusalSaidWhy() {
        if (!WITHOUT_REASON.isEmpty()) {
            StringBuilder out = new StringBuilder(WITHOUT_REASON.size() + " kinds of engine refusal without a reason:");
            WITHOUT_REASON.forEach((kind, example) -> out.append("\n").append(kind).append(" ").append(example));
            WITHOUT_REASON.clear();
            fail(out.toString());
        }
    }

    private static String describe(Object[] args) {
        StringBuilder out = new StringBuilder("(");
        for (int i = 0; i < args.length; i++) {
            if (i > 0) {
                out.append(", ");
            }
            Object a = args[i];
            String text;
            if (a == null) {
                text = "null";
            } else if (a.getClass().isArray()) {
                text = a.getClass().getSimpleName() + "[" + Array.getLength(a) + "]";
            } else {
                text = String.valueOf(a);
            }
            out.append(text.length() > 40 ? text.substring(0, 40) + "..." : text);
        }
        return out.append(")").toString();
    }

    /**
     * Each parameter in turn through all its hostile values (the others at their first, ordinary
     * value), then random mixtures of hostile values.
     */
    private static List<Object[]> argumentSets(BuiltNatives.Native n, Random random) {
        Class<?>[] params = n.method.getParameterTypes();
        Object[][] options = new Object[params.length][];
        for (int i = 0; i < params.length; i++) {
            options[i] = values(params[i], i < n.params.length ? n.params[i] : "");
        }
        List<Object[]> argumentSets = new ArrayList<>();
        Object[] base = new Object[params.length];
        for (int i = 0; i < params.length; i++) {
            base[i] = options[i][0];
        }
        argumentSets.add(base);
        for (int i = 0; i < params.length; i++) {
            for (int k = 1; k < options[i].length; k++) {
                Object[] args = base.clone();
                args[i] = options[i][k];
                argumentSets.add(args);
            }
        }
        for (int r = 0; r < 12 && params.length > 1; r++) {
            Object[] args = new Object[params.length];
            for (int i = 0; i < params.length; i++) {
                args[i] = options[i][random.nextInt(options[i].length)];
            }
            argumentSets.add(args);
        }
        return argumentSets;
    }

    /** Which natives the test drives: those of the subjects, and nothing else is built. */
    @Test
    public void everyClassWithBuiltNativesHasASubject() throws IOException {
        Set<String> prefixes = new HashSet<>();
        prefixes.add("Java_" + BuiltNatives.mangle(Wrapper.class.getName()) + "_");
        for (Subject subject : subjects()) {
            prefixes.add("Java_" + BuiltNatives.mangle(subject.type.getName()) + "_");
        }
        List<String> uncovered = new ArrayList<>();
        for (String name : BuiltNatives.builtNatives()) {
            if (prefixes.stream().noneMatch(name::startsWith)) {
                uncovered.add(name);
            }
        }
        assertTrue("natives of classes this test cannot make yet (add a Subject): " + uncovered, uncovered.isEmpty());
    }

    @Test
    public void everyBuiltNativeSurvivesHostileArguments() throws IOException {
        List<String> faults = new ArrayList<>();
        Random random = new Random(20240607);
        calls = 0;
        refusals = 0;
        int methodCount = 0;
        List<AutoCloseable> owned = new ArrayList<>();
        for (Subject subject : subjects()) {
            for (BuiltNatives.Native n : BuiltNatives.builtMethods(subject.type)) {
                methodCount++;
                for (Maker maker : Arrays.asList(subject.empty, subject.built)) {
                    for (Object[] args : argumentSets(n, random)) {
                        // A fresh object for every call: a call that changes it
                        // must not change what the next one meets.
                        try {
                            call(n.method, maker.make(owned), args, faults);
                        } finally {
                            closeAll(owned);
                        }
                    }
                }
            }
        }
        assertTrue("no built natives found", methodCount > 0);
        // Both outcomes were reached many times.
        assertTrue(calls + " calls", calls > 20 * methodCount);
        assertTrue(refusals + " refusals", refusals > calls / 10 && refusals < calls);
        if (!faults.isEmpty()) {
            fail(faults.size() + " calls failed with foreign exceptions:\n" + String.join("\n", faults));
        }
        assertEveryRefusalSaidWhy();
    }

    /** Calls the method on the object with the first, ordinary values; it must refuse. */
    private static void expectRefusal(BuiltNatives.Native n, Object target, String state, List<String> faults) {
        Class<?>[] params = n.method.getParameterTypes();
        Object[] args = new Object[params.length];
        for (int i = 0; i < params.length; i++) {
            args[i] = values(params[i], i < n.params.length ? n.params[i] : "")[0];
        }
        try {
            n.method.invoke(target, args);
            faults.add(n.method + " returned " + state);
        } catch (InvocationTargetException e) {
            if (!(e.getCause() instanceof TARSKException)) {
                faults.add(n.method + " threw " + e.getCause() + " " + state);
            }
        } catch (IllegalAccessException e) {
            faults.add(n.method + " could not be called: " + e);
        }
    }

    @Test
    public void everyBuiltNativeRefusesAClosedObject() throws IOException {
        List<String> faults = new ArrayList<>();
        List<AutoCloseable> owned = new ArrayList<>();
        for (Subject subject : subjects()) {
            for (BuiltNatives.Native n : BuiltNatives.builtMethods(subject.type)) {
                try {
                    Wrapper closed = subject.built.make(owned);
                    closed.close();
                    expectRefusal(n, closed, "on a closed " + subject.type.getSimpleName(), faults);
                } finally {
                    closeAll(owned);
                }
            }
        }
        if (!faults.isEmpty()) {
            fail(String.join("\n", faults));
        }
    }

    /**
     * A session over a network whose network was closed first: each call returns (what the
     * session itself holds) or refuses, and closing the session afterwards is safe.
     */
    @Test
    public void sessionsOutliveTheirClosedNetworkSafely() throws IOException {
        List<String> faults = new ArrayList<>();
        List<AutoCloseable> owned = new ArrayList<>();
        Random random = new Random(11);
        for (Subject subject : subjects()) {
            if (!subject.overNetwork) {
                continue;
            }
            for (BuiltNatives.Native n : BuiltNatives.builtMethods(subject.type)) {
                for (Object[] args : argumentSets(n, random).subList(0, 1)) {
                    try {
                        Wrapper session = subject.built.make(owned);
                        for (AutoCloseable object : owned) {
                            if (object instanceof Network) {
                                ((Network) object).close();
                            }
                        }
                        call(n.method, session, args, faults);
                    } finally {
                        closeAll(owned);
                    }
                }
            }
        }
        if (!faults.isEmpty()) {
            fail(String.join("\n", faults));
        }
    }

    // ---- Refusals in every state, with a reason -------------------------------------------

    /** How many of the hostile values of the other parameters each node is tried with. */
    private static final int OTHER_VALUES = 6;

    /** Parameters that name a node of the network (by handle or identifier). */
    private static final Set<String> NODE_PARAMETERS = new HashSet<>(Arrays.asList(
        "node", "nodeId", "parent", "child", "from", "to", "fromId", "toId", "parentid", "handle"));

    /** Chance nodes of every definition kind, an equation node and a controlled node, updated. */
    private static Network chanceKinds() {
        Network net = smallNetwork();
        net.addNode(Nets.TRUTH_TABLE, "t");
        net.addArc("a", "t");
        net.addNode(Nets.NOISY_MAX, "n");
        net.addArc("a", "n");
        net.addNode(NodeType.DEMORGAN, "m");
        net.addNode(NodeType.CAST, "k");
        net.addNode(NodeType.NOISY_ADDER, "x");
        net.addNode(Nets.EQUATION, "e");
        net.setNodeEquation("e", "e = Normal(0, 1)");
        net.setControlledValue("b", 1);
        net.setVirtualEvidence("c", Nets.d(0.3, 0.9));
        net.updateBeliefs();
        return net;
    }

    /** An influence diagram with a MAU node, solved. */
    private static Network decisionKinds() {
        Network net = influenceDiagram();
        net.addNode(NodeType.UTILITY, "V");
        net.addNode(NodeType.MAU, "M");
        net.addArc("U", "M");
        net.addArc("V", "M");
        net.updateBeliefs();
        return net;
    }

    /** A plate node p with a temporal arc of order 1, contemporal q and an equation plate node y. */
    private static Network dynamicKinds() {
        Network net = new Network();
        Nets.cpt(net, "q", Nets.ids("q0", "q1"), Nets.ids(), Nets.d(0.4, 0.6));
        Nets.cpt(net, "p", Nets.ids("p0", "p1"), Nets.ids("q"), Nets.d(0.9, 0.1, 0.2, 0.8));
        net.addNode(Nets.EQUATION, "y");
        net.setSliceCount(3);
        net.setNodeTemporalType("p", 3);
        net.setNodeTemporalType("y", 3);
        net.addTemporalArc("p", "p", 1);
        net.setNodeTemporalDefinition("p", 1, Nets.d(0.7, 0.3, 0.3, 0.7, 0.6, 0.4, 0.1, 0.9));
        net.setTemporalEvidence("p", 2, 1);
        net.updateBeliefs();
        return net;
    }

    private static Wrapper session(List<AutoCloseable> owned, Network net, boolean pursue, boolean observe) {
        keep(owned, net);
        DiagNetwork diag = keep(owned, new DiagNetwork(net));
        if (pursue) {
            diag.setPursuedFault(0);
        }
        if (observe) {
            diag.instantiateObservation("T", "pos");
        }
        return diag;
    }

    /** The small network validated against its node a: before a run, after one, and with b added later. */
    private static Wrapper validated(List<AutoCloseable> owned, int stage) {
        tarsk.learning.Validator v = (tarsk.learning.Validator) validator(owned);
        if (stage > 0) {
            v.addClassNode("a");
            v.test();
        }
        return v;
    }

    /** Class node a validated, then b made a class node too: b has no results yet. */
    private static Wrapper classNodeAfterTheRun(List<AutoCloseable> owned) {
        tarsk.learning.DataSet data = keep(owned, new tarsk.learning.DataSet());
        data.addIntVariable("a", -1);
        data.addIntVariable("b", -1);
        for (int r = 0; r < 4; r++) {
            data.addEmptyRecord();
            data.setInt(0, r, r % 2);
            data.setInt(1, r, r % 3);
        }
        tarsk.learning.Validator v = keep(owned, new tarsk.learning.Validator(keep(owned, smallNetwork()), data,
            new tarsk.learning.DataMatch[] {new tarsk.learning.DataMatch(0, 0), new tarsk.learning.DataMatch(1, 1)}));
        v.addClassNode("a");
        v.test();
        v.addClassNode("b");
        return v;
    }

    /** Objects in the states a program meets them in, by class. */
    private static List<Subject> states() {
        return Arrays.asList(
            new Subject(Network.class, false, owned -> keep(owned, chanceKinds()),
                owned -> keep(owned, decisionKinds())),
            new Subject(Network.class, false, owned -> keep(owned, dynamicKinds()),
                owned -> keep(owned, new Network())),
            new Subject(DiagNetwork.class, true, owned -> session(owned, diagnosisNetwork(), false, false),
                owned -> session(owned, diagnosisNetwork(), true, true)),
            new Subject(DiagNetwork.class, true, owned -> session(owned, smallNetwork(), false, false),
                owned -> session(owned, decisionKinds(), false, false)),
            new Subject(ValueOfInfo.class, true, owned -> keep(owned, new ValueOfInfo(keep(owned, chanceKinds()))),
                owned -> keep(owned, new ValueOfInfo(keep(owned, decisionKinds())))),
            new Subject(tarsk.learning.Validator.class, true, owned -> validated(owned, 0),
                owned -> validated(owned, 1)),
            new Subject(tarsk.learning.Validator.class, true, HostileArgumentsTest::classNodeAfterTheRun,
                HostileArgumentsTest::classNodeAfterTheRun),
            new Subject(tarsk.learning.DataSet.class, false, owned -> keep(owned, smallDataSet()),
                owned -> keep(owned, matchingDataSet())));
    }

    /** The network whose nodes the object's parameters name, or null. */
    private static Network networkOf(Wrapper object) {
        if (object instanceof Network) {
            return (Network) object;
        }
        try {
            return (Network) object.getClass().getMethod("getNetwork").invoke(object);
        } catch (ReflectiveOperationException e) {
            return null;
        }
    }

    /**
     * Every native called on objects in the states a program meets (a node of each kind, a plate,
     * beliefs updated or not, a session with and without pursued faults, a validator before and after
     * its run), with each node of the network in turn for the parameters that name a node and, for
     * the others, each of their first hostile values in turn: every engine refusal says why.
     */
    @Test
    public void everyEngineRefusalSaysWhy() throws IOException {
        List<String> faults = new ArrayList<>();
        List<AutoCloseable> owned = new ArrayList<>();
        for (Subject subject : states()) {
            for (BuiltNatives.Native n : BuiltNatives.builtMethods(subject.type)) {
                Class<?>[] params = n.method.getParameterTypes();
                for (Maker maker : Arrays.asList(subject.empty, subject.built)) {
                    for (int other = 0; other < OTHER_VALUES; other++) {
                        try {
                            Wrapper target = maker.make(owned);
                            Network net = networkOf(target);
                            int[] handles = net == null ? new int[0] : net.getAllNodes();
                            String[] ids = net == null ? new String[0] : net.getAllNodeIds();
                            for (int node = 0; node < Math.max(1, handles.length); node++) {
                                Object[] args = new Object[params.length];
                                for (int i = 0; i < params.length; i++) {
                                    String name = i < n.params.length ? n.params[i] : "";
                                    boolean names = NODE_PARAMETERS.contains(name);
                                    Object[] options = values(params[i], name);
                                    if (params[i] == int.class && names && handles.length > 0) {
                                        args[i] = handles[node];
                                    } else if (params[i] == String.class && names && ids.length > 0) {
                                        args[i] = ids[node];
                                    } else {
                                        args[i] = options[Math.min(other, options.length - 1)];
                                    }
                                }
                                call(n.method, target, args, faults);
                            }
                        } finally {
                            closeAll(owned);
                        }
                    }
                }
            }
        }
        if (!faults.isEmpty()) {
            fail(faults.size() + " calls failed with foreign exceptions:\n" + String.join("\n", faults));
        }
        assertEveryRefusalSaidWhy();
    }

    /** The one peer address that can be checked: 0 is ignored, by every class. */
    @Test
    public void deletingTheNullPeerDoesNothing() throws ReflectiveOperationException {
        for (Subject subject : subjects()) {
            Method delete = subject.type.getDeclaredMethod("deleteNative", long.class);
            delete.setAccessible(true);
            delete.invoke(null, 0L);
        }
    }
}
