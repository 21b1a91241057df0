package tarsk;

import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The native methods the library exports (src/jni/built_natives.txt, named by the system property
 * tarsk.natives), found by reflection on the Java classes, with their parameter names from
 * src/jni/natives.tsv: the tests that drive every native use them, so that they grow as natives
 * are built.
 */
final class BuiltNatives {
    private BuiltNatives() {
    }

    static Path nativesList() {
        String path = System.getProperty("tarsk.natives");
        assertTrue("the system property tarsk.natives names the list of built natives", path != null);
        return Paths.get(path);
    }

    /** The JNI names the library exports: the list the build keeps. */
    static Set<String> builtNatives() throws IOException {
        Set<String> names = new HashSet<>();
        for (String line : Files.readAllLines(nativesList(), StandardCharsets.UTF_8)) {
            line = line.trim();
            if (!line.isEmpty() && !line.startsWith("#")) {
                names.add(line);
            }
        }
        return names;
    }

    /** Parameter names by JNI name, from the table of natives next to the list. */
    static Map<String, String[]> parameterNames() throws IOException {
        Map<String, String[]> names = new HashMap<>();
        for (String line : Files.readAllLines(nativesList().resolveSibling("natives.tsv"), StandardCharsets.UTF_8)) {
            if (line.startsWith("#") || line.startsWith("jni_name")) {
                continue;
            }
            String[] columns = line.split("\t", -1);
            if (columns.length >= 7) {
                names.put(columns[0], columns[6].isEmpty() ? new String[0] : columns[6].split(","));
            }
        }
        return names;
    }

    /** JNI name mangling of a Java name or descriptor. */
    static String mangle(String text) {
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

    /** The JNI names a native method may be exported under: short, then with its arguments. */
    private static String[] jniNames(Method m) {
        String shortName = "Java_" + mangle(m.getDeclaringClass().getName()) + "_" + mangle(m.getName());
        StringBuilder args = new StringBuilder();
        for (Class<?> p : m.getParameterTypes()) {
            args.append(descriptor(p));
        }
        return new String[] {shortName, shortName + "__" + mangle(args.toString())};
    }

    private static String builtName(Method m, Set<String> built) {
        for (String name : jniNames(m)) {
            if (built.contains(name)) {
                return name;
            }
        }
        return null;
    }

    /** A built native method and the names of its parameters. */
    static final class Native {
        final Method method;
        final String[] params;

        Native(Method method, String[] params) {
            this.method = method;
            this.params = params;
        }
    }

    static List<Native> builtMethods(Class<?> type) throws IOException {
        Set<String> built = builtNatives();
        Map<String, String[]> params = parameterNames();
        List<Native> methods = new ArrayList<>();
        for (Method m : type.getDeclaredMethods()) {
            String name = Modifier.isNative(m.getModifiers()) ? builtName(m, built) : null;
            if (name == null) {
                continue;
            }
            // The peer's life cycle takes raw addresses, which cannot be checked;
            // deleteNative(0) alone is tried below.
            if (m.getName().equals("createNative") || m.getName().equals("deleteNative")) {
                continue;
            }
            m.setAccessible(true);
            String[] names = params.get(name);
            assertTrue(name + " is not in natives.tsv", names != null);
            methods.add(new Native(m, names));
        }
        methods.sort(Comparator.comparing(n -> n.method.toString()));
        return methods;
    }
}
