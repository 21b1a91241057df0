package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;
import org.junit.Test;

/**
 * Every usage example of the API documentation compiles against the classes and runs to its end.
 * The examples are the {@code <pre>{@code ...}</pre>} blocks of the comments under java/src (the
 * folder of the system property "tarsk.sources"); each class comment has at least one. The files
 * they read and write ("chest_clinic.xvrk", "patients.txt", "survey.txt", ...) live in a scratch
 * folder; those they read are the ones the project ships in examples/ (the folder of the system
 * property "tarsk.examples"), where a user who copies an example finds them.
 */
public class DocExamplesTest {
    private static final Pattern BLOCK = Pattern.compile("<pre>\\{@code\\n(.*?)\\n\\s*\\*?\\s*\\}</pre>", Pattern.DOTALL);
    private static final Pattern CLASS_COMMENT =
        Pattern.compile("(/\\*\\*(?:(?!\\*/).)*?\\*/)\\s*public (?:abstract |final )?class ", Pattern.DOTALL);
    private static final Pattern FILE_NAME = Pattern.compile("\"([A-Za-z_][A-Za-z0-9_]*\\.(?:xvrk|txt|xml))\"");

    /** An example: the source file it comes from and its code, without the comment's stars. */
    private static final class Example {
        final Path source;
        final String code;

        Example(Path source, String code) {
            this.source = source;
            this.code = code;
        }
    }

    private static Path sources() {
        String folder = System.getProperty("tarsk.sources");
        assertTrue("the system property tarsk.sources names the Java sources", folder != null);
        return Paths.get(folder);
    }

    private static List<Path> javaFiles() throws IOException {
        try (Stream<Path> files = Files.walk(sources())) {
            return files.filter(p -> p.toString().endsWith(".java")).sorted().collect(Collectors.toList());
        }
    }

    private static String unstar(String block) {
        return Arrays.stream(block.split("\n"))
            .map(line -> line.replaceFirst("^\\s*\\* ?", ""))
            .collect(Collectors.joining("\n"));
    }

    private static List<Example> examples() throws IOException {
        List<Example> out = new ArrayList<>();
        for (Path file : javaFiles()) {
            Matcher m = BLOCK.matcher(new String(Files.readAllBytes(file), StandardCharsets.UTF_8));
            while (m.find()) {
                out.add(new Example(file, unstar(m.group(1))));
            }
        }
        return out;
    }

    @Test
    public void everyClassCommentShowsAnExample() throws IOException {
        for (Path file : javaFiles()) {
            if (file.getFileName().toString().equals("package-info.java")) {
                continue;
            }
            Matcher m = CLASS_COMMENT.matcher(new String(Files.readAllBytes(file), StandardCharsets.UTF_8));
            assertTrue(file + " has a class comment", m.find());
            assertTrue(file + ": its class comment shows a usage example", m.group(1).contains("<pre>{@code"));
        }
    }

    @Test
    public void everyExampleCompilesAndRuns() throws Exception {
        List<Example> examples = examples();
        assertTrue(examples.size() > 30);
        Path scratch = Files.createTempDirectory("tarsk-doc-examples");
        try {
            compileAndRun(examples, scratch);
        } finally {
            deleteTree(scratch);
        }
    }

    private static void compileAndRun(List<Example> examples, Path scratch) throws Exception {
        for (String shipped : new String[] {"chest_clinic.xvrk", "patients.txt", "survey.txt"}) {
            Files.copy(Paths.get(System.getProperty("tarsk.examples"), shipped), scratch.resolve(shipped),
                       StandardCopyOption.REPLACE_EXISTING);
        }
        Path classes = Files.createDirectories(scratch.resolve("classes"));
        List<String> files = new ArrayList<>();
        for (int i = 0; i < examples.size(); i++) {
            String code = inScratch(examples.get(i).code, scratch);
            Path file = scratch.resolve("Example" + i + ".java");
            Files.write(file, ("import tarsk.*;\nimport tarsk.learning.*;\n\npublic class Example" + i
                + " {\n    public static void run() throws Exception {\n" + code + "\n    }\n}\n")
                .getBytes(StandardCharsets.UTF_8));
            files.add(file.toString());
        }
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        assertTrue("the tests run on a JDK", javac != null);
        List<String> args = new ArrayList<>(Arrays.asList("-d", classes.toString(), "-classpath",
            System.getProperty("java.class.path"), "-encoding", "UTF-8", "-Xlint:all", "-Werror"));
        args.addAll(files);
        ByteArrayOutputStream messages = new ByteArrayOutputStream();
        int status = javac.run(null, messages, messages, args.toArray(new String[0]));
        assertEquals("the examples do not compile:\n" + messages.toString(StandardCharsets.UTF_8.name())
            + "\n" + describe(examples), 0, status);
        PrintStream out = System.out;
        try (URLClassLoader loader = new URLClassLoader(new URL[] {classes.toUri().toURL()},
                                                        DocExamplesTest.class.getClassLoader())) {
            for (int i = 0; i < examples.size(); i++) {
                ByteArrayOutputStream printed = new ByteArrayOutputStream();
                System.setOut(new PrintStream(printed, true, StandardCharsets.UTF_8.name()));
                try {
                    loader.loadClass("Example" + i).getMethod("run").invoke(null);
                } catch (InvocationTargetException e) {
                    fail("the example " + i + " of " + examples.get(i).source + " failed: " + e.getCause()
                         + "\n" + examples.get(i).code);
                } finally {
                    System.setOut(out);
                }
                assertTrue("the example " + i + " of " + examples.get(i).source + " prints nothing, or ran short",
                           printed.size() > 0 || !examples.get(i).code.contains("System.out"));
            }
        }
    }

    /**
     * The README's first program, built and run with the README's own two command lines from a
     * folder of its own, the project's folder standing for TARSK. The lines name the optimised
     * build (build/release); another build skips this.
     */
    @Test
    public void theReadmesFirstProgramRunsFromAnyFolder() throws Exception {
        Path library = Paths.get(System.getProperty("tarsk.library")).toAbsolutePath().normalize();
        Path project = sources().toAbsolutePath().normalize().getParent().getParent();
        org.junit.Assume.assumeTrue(library.equals(project.resolve("build/release/libtarsk.so")));
        String readme = new String(Files.readAllBytes(project.resolve("README.md")), StandardCharsets.UTF_8);
        Matcher program = Pattern.compile("```java\\n(.*?)```", Pattern.DOTALL).matcher(readme);
        assertTrue("the README shows a Java program", program.find());
        Matcher commands = Pattern.compile("\\n    TARSK=\\S+\\n((?:    \\S.*\\n)+)").matcher(readme);
        assertTrue("the README shows how to build and run it", commands.find());
        Path folder = Files.createTempDirectory("tarsk-first-program");
        String output;
        try {
            Files.write(folder.resolve("FirstNetwork.java"), program.group(1).getBytes(StandardCharsets.UTF_8));
            String script = "TARSK='" + project + "'\n" + commands.group(1).replaceAll("(?m)^    ", "");
            Process run = new ProcessBuilder("bash", "-e", "-c", script).directory(folder.toFile())
                .redirectErrorStream(true).start();
            output = new String(run.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            assertEquals(output, 0, run.waitFor());
        } finally {
            deleteTree(folder);
        }
        // P(Rain = yes | WetGrass = State0) = 0.2 * 0.9 / (0.2 * 0.9 + 0.8 * 0.15).
        assertEquals(0.6, Double.parseDouble(output.trim()), 1e-12);
    }

    /** Removes a folder and everything in it. */
    private static void deleteTree(Path folder) throws IOException {
        try (Stream<Path> paths = Files.walk(folder)) {
            for (Path p : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) {
                Files.delete(p);
            }
        }
    }

    /** The example with its file names turned into paths in the scratch folder. */
    private static String inScratch(String code, Path scratch) {
        Matcher m = FILE_NAME.matcher(code);
        StringBuilder out = new StringBuilder();
        while (m.find()) {
            String path = scratch.resolve(m.group(1)).toString().replace("\\", "\\\\");
            m.appendReplacement(out, Matcher.quoteReplacement("\"" + path + "\""));
        }
        m.appendTail(out);
        return out.toString();
    }

    private static String describe(List<Example> examples) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < examples.size(); i++) {
            out.append("Example").append(i).append(": ").append(examples.get(i).source).append('\n');
        }
        return out.toString();
    }
}
