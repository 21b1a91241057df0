package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.Test;
import org.junit.function.ThrowingRunnable;
import tarsk.learning.DataSet;

/**
 * The form of an engine refusal's message is stated once, in the documentation of the package
 * tarsk, and the README points there with an example: both statements hold, word for word, for the
 * exceptions a Network and a DataSet throw.
 */
public class ErrorFormatDocTest {
    private static Path project() {
        String folder = System.getProperty("tarsk.sources");
        assertTrue("the system property tarsk.sources names the Java sources", folder != null);
        return Paths.get(folder).toAbsolutePath().normalize().getParent().getParent();
    }

    private static String read(Path file) throws IOException {
        return new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
    }

    private static String[] lines(String text) {
        return Arrays.stream(text.split("\n")).map(String::stripTrailing).toArray(String[]::new);
    }

    /** The message of the engine refusal the call throws, checked against the stated form. */
    private static String[] refusal(int code, String operation, ThrowingRunnable call) {
        TARSKException e = assertThrows(TARSKException.class, call);
        assertEquals(code, e.getErrorCode());
        String[] lines = e.getMessage().split("\n", -1);
        // "TARSK error <code> in function <operation>", ended by ". " when reasons follow, each on a
        // line of its own.
        assertEquals("TARSK error " + code + " in function " + operation + ". ", lines[0]);
        assertTrue(e.getMessage(), lines.length > 1);
        for (int i = 1; i < lines.length; i++) {
            assertTrue(e.getMessage(), !lines[i].isEmpty());
        }
        return lines(e.getMessage());
    }

    @Test
    public void thePackagePageStatesTheFormAndItsExampleHolds() throws IOException {
        String page = read(project().resolve("java/src/tarsk/package-info.java"));
        assertTrue(page.contains("The message's first line is \"TARSK error &lt;code&gt; in function\n * &lt;operation&gt;\""));
        assertTrue(page.contains("ends in \". \" (a full stop and a blank) and every reason follows on a line of its own"));
        Matcher example = Pattern.compile("deleting an outcome of a node \"A\" that has two:\n \\* <pre>\n(.*?)\n \\* </pre>",
                                          Pattern.DOTALL).matcher(page);
        assertTrue("the package page shows an example refusal", example.find());
        String[] documented = lines(example.group(1).replaceAll("(?m)^ \\* ", ""));
        try (Network net = new Network()) {
            int a = net.addNode(NodeType.CPT, "A");
            assertArrayEquals(documented, refusal(-2, "RemoveOutcome", () -> net.deleteOutcome(a, 0)));
        }
    }

    @Test
    public void theReadmePointsToThePackagePageAndItsExampleHolds() throws IOException {
        String readme = read(project().resolve("README.md"));
        Matcher errors = Pattern.compile("\\*\\*Errors\\*\\*(.*?)\n\n((?:    [^\n]*\n)+)", Pattern.DOTALL).matcher(readme);
        assertTrue("the README says how errors read", errors.find());
        String statement = errors.group(1).replace('\n', ' ');
        assertTrue(statement, statement.contains("documentation of the package `tarsk`"));
        assertTrue(statement, statement.contains("\"TARSK error <code> in function <operation>\" and then each reason on a"
                                                 + " line of its own"));
        String[] documented = lines(errors.group(2).replaceAll("(?m)^    ", "").trim());
        String path = documented[1].replaceFirst("^Can't open data file: (.*): No such file or directory$", "$1");
        assertTrue(path, Files.notExists(Paths.get(path)));
        try (DataSet data = new DataSet()) {
            assertArrayEquals(documented, refusal(-103, "ReadFile", () -> data.readFile(path, null, -1, -1f, true)));
        }
    }
}
