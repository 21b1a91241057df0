package tarsk;

import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.awt.Color;
import java.awt.Rectangle;
import java.io.IOException;
import java.lang.reflect.Array;
import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.HashSet;
import java.util.List;
import java.util.Random;
import java.util.Set;
import org.junit.Test;

/**
 * Every built native method of {@link Network}, found by reflection, called with hostile arguments:
 * null texts and arrays, bad handles, extreme ints, empty and large arrays, NaN and infinite
 * numbers, on an empty network, on a small built one and on a closed one. Each call must return or
 * throw a {@link TARSKException}; any other exception (or a crash of the virtual machine, or a
 * warning of -Xcheck:jni) is a fault of the binding or the engine.
 */
public class HostileArgumentsTest {
    private static final String PREFIX = "Java_tarsk_Network_";

    /** The JNI names the library exports: the list the build keeps. */
    private static Set<String> builtNatives() throws IOException {
        String path = System.getProperty("tarsk.natives");
        assertTrue("the system property tarsk.natives names the list of built natives", path != null);
        Set<String> names = new HashSet<>();
        for (String line : Files.readAllLines(Paths.get(path), StandardCharsets.UTF_8)) {
            line = line.trim();
            if (!line.isEmpty() && !line.startsWith("#")) {
                names.add(line);
            }
        }
        return names;
    }

    /** JNI name mangling of a Java name or descriptor. */
    private static String mangle(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (c == '_') {
                out.append("_1");
            } else if (c == ';') {
                out.append("_2");
            } else if (c == '[') {
                out.append("_3");
            } else if (c == '/' || c == '.') {
                out.append('_');
            } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                out.append(c);
            } else {
                out.append(String.format("_0%04x", (int) c));
            }
        }
        return out.toString();
    }

    private static String descriptor(Class<?> type) {
        if (type == int.class) {
            return "I";
        } else if (type == long.class) {
            return "J";
        } else if (type == double.class) {
            return "D";
        } else if (type == boolean.class) {
            return "Z";
        } else if (type == float.class) {
            return "F";
        } else if (type == short.class) {
            return "S";
        } else if (type == byte.class) {
            return "B";
        } else if (type == char.class) {
            return "C";
        } else if (type.isArray()) {
            return "[" + descriptor(type.getComponentType());
        }
        return "L" + type.getName().replace('.', '/') + ";";
    }

    private static boolean isBuilt(Method m, Set<String> built) {
        String shortName = PREFIX + mangle(m.getName());
        StringBuilder args = new StringBuilder();
        for (Class<?> p : m.getParameterTypes()) {
            args.append(descriptor(p));
        }
        return built.contains(shortName) || built.contains(shortName + "__" + mangle(args.toString()));
    }

    private static List<Method> builtMethods() throws IOException {
        Set<String> built = builtNatives();
        List<Method> methods = new ArrayList<>();
        for (Method m : Network.class.getDeclaredMethods()) {
            if (!Modifier.isNative(m.getModifiers()) || !isBuilt(m, built)) {
                continue;
            }
            // The peer's life cycle takes raw addresses, which cannot be checked;
            // deleteNative(0) alone is tried below.
            if (m.getName().equals("createNative") || m.getName().equals("deleteNative")) {
                continue;
            }
            // Opening the path it is given for appending is its job: hostile texts would leave
            // files in the working folder. NetworkCopyLogTest drives it in a temporary folder.
            if (m.getName().equals("redirectLog") && m.getParameterTypes()[0] == String.class) {
                continue;
            }
            m.setAccessible(true);
            methods.add(m);
        }
        methods.sort(Comparator.comparing(Method::toString));
        return methods;
    }

    // ---- Hostile values by parameter type ------------------------------------------

    private static final String LONG_TEXT = "x".repeat(100_000);

    private static Object[] values(Class<?> type) {
        if (type == int.class) {
            return new Object[] {0, 1, 2, -1, -2, Integer.MIN_VALUE, Integer.MAX_VALUE, 1 << 20, 32768, 32769};
        } else if (type == long.class) {
            return new Object[] {0L};
        } else if (type == double.class) {
            return new Object[] {0.5, Double.NaN, Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, 0.0, -0.0,
                -1.0, 1e308, -1e308, Double.MIN_VALUE};
        } else if (type == boolean.class) {
            return new Object[] {true, false};
        } else if (type == String.class) {
            return new String[] {"a", null, "", "b", "c", "missing", "1bad", "\u0000", "\uD800", "\u00e9t\u00e9",
                LONG_TEXT, "a b", "Unnamed"};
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
                new String[] {"\uD800", LONG_TEXT}};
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

    // ---- Networks -------------------------------------------------------------------

    /** a -> b -> c and a -> c, three-outcome b, evidence on a and a target. */
    private static Network smallNetwork() {
        Network net = new Network();
        Nets.cpt(net, "a", Nets.ids("s0", "s1"), Nets.ids(), Nets.d(0.3, 0.7));
        Nets.cpt(net, "b", Nets.ids("s0", "s1", "s2"), Nets.ids("a"), Nets.d(0.2, 0.3, 0.5, 0.6, 0.3, 0.1));
        Nets.cpt(net, "c", Nets.ids("s0", "s1"), Nets.ids("a", "b"), null);
        return net;
    }

    // ---- The calls ----------------------------------------------------------------------

    /** Calls made, and calls that the engine or the binding refused. */
    private static int calls;
    private static int refusals;

    /** Calls the method; anything but a normal return or a TARSKException is recorded. */
    private static void call(Method m, Network net, Object[] args, List<String> faults) {
        calls++;
        try {
            m.invoke(net, args);
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof TARSKException) {
                refusals++;
            } else {
                faults.add(m + " with " + describe(args) + " threw " + cause);
            }
        } catch (IllegalAccessException e) {
            faults.add(m + " could not be called: " + e);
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
    private static void exercise(Method m, boolean built, Random random, List<String> faults) {
        Class<?>[] params = m.getParameterTypes();
        Object[][] options = new Object[params.length][];
        for (int i = 0; i < params.length; i++) {
            options[i] = values(params[i]);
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
        for (Object[] args : argumentSets) {
            // A fresh network for every call: a call that changes the network
            // must not change what the next one meets.
            try (Network net = built ? smallNetwork() : new Network()) {
                call(m, net, args, faults);
            }
        }
    }

    @Test
    public void everyBuiltNativeSurvivesHostileArguments() throws IOException {
        List<Method> methods = builtMethods();
        assertFalse("no built natives found", methods.isEmpty());
        List<String> faults = new ArrayList<>();
        Random random = new Random(20240607);
        calls = 0;
        refusals = 0;
        for (Method m : methods) {
            exercise(m, false, random, faults);
            exercise(m, true, random, faults);
        }
        // Both outcomes were reached many times.
        assertTrue(calls + " calls", calls > 20 * methods.size());
        assertTrue(refusals + " refusals", refusals > calls / 10 && refusals < calls);
        if (!faults.isEmpty()) {
            fail(faults.size() + " calls failed with foreign exceptions:\n" + String.join("\n", faults));
        }
    }

    @Test
    public void everyBuiltNativeRefusesAClosedNetwork() throws IOException {
        List<String> faults = new ArrayList<>();
        Network closed = new Network();
        closed.close();
        for (Method m : builtMethods()) {
            Class<?>[] params = m.getParameterTypes();
            Object[] args = new Object[params.length];
            for (int i = 0; i < params.length; i++) {
                args[i] = values(params[i])[0];
            }
            try {
                m.invoke(closed, args);
                faults.add(m + " returned on a closed network");
            } catch (InvocationTargetException e) {
                if (!(e.getCause() instanceof TARSKException)) {
                    faults.add(m + " threw " + e.getCause());
                }
            } catch (IllegalAccessException e) {
                faults.add(m + " could not be called: " + e);
            }
        }
        if (!faults.isEmpty()) {
            fail(String.join("\n", faults));
        }
    }

    /** The one peer address that can be checked: 0 is ignored. */
    @Test
    public void deletingTheNullPeerDoesNothing() {
        Network.deleteNative(0);
    }
}
