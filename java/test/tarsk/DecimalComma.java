package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.Locale;
import java.util.stream.Stream;
import org.junit.Assume;
import org.junit.function.ThrowingRunnable;

/**
 * Runs test code while the calling thread's C numeric locale writes and reads numbers with a
 * decimal comma, as a user's locale may. The locale is compiled for the run with localedef from a
 * four-line source (numbers only); a machine without localedef or its character maps skips the test.
 */
final class DecimalComma {
    private static final String SOURCE =
        "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";

    private DecimalComma() {
    }

    static void run(GlueProbe probe, ThrowingRunnable body) throws Throwable {
        Path dir = Files.createTempDirectory("tarsk-comma");
        Locale javaLocale = Locale.getDefault();
        boolean switched = false;
        try {
            Path source = dir.resolve("comma.src");
            Files.write(source, SOURCE.getBytes(StandardCharsets.US_ASCII));
            Assume.assumeTrue("localedef cannot build a locale here", build(source, dir.resolve("comma")));
            switched = probe.useNumericLocale(dir.toString(), "comma");
            assertTrue(switched);
            Locale.setDefault(Locale.GERMANY);
            assertEquals("0,5", probe.formatInLocale(0.5));
            body.run();
            // Every call put the user's locale back.
            assertEquals("0,5", probe.formatInLocale(0.5));
        } finally {
            if (switched) {
                probe.restoreNumericLocale();
            }
            Locale.setDefault(javaLocale);
            try (Stream<Path> files = Files.walk(dir)) {
                files.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
    }

    private static boolean build(Path source, Path target) throws IOException, InterruptedException {
        Process p;
        try {
            // Warnings about the categories the source leaves out make localedef exit with 1.
            p = new ProcessBuilder("localedef", "-c", "-i", source.toString(), "-f", "ANSI_X3.4-1968",
                                   target.toString()).redirectErrorStream(true).start();
        } catch (IOException e) {
            return false;
        }
        p.getInputStream().readAllBytes();
        p.waitFor();
        return Files.exists(target.resolve("LC_NUMERIC"));
    }
}
