package tarsk;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;

/**
 * Runs the main method of a test class in a virtual machine of its own, with options this test
 * run does not have (a small heap, for one), and the library and class path of this run.
 */
final class ChildJvm {
    /** What the child printed (standard output and error together) and its exit status. */
    static final class Result {
        final int status;
        final String output;

        Result(int status, String output) {
            this.status = status;
            this.output = output;
        }
    }

    private ChildJvm() {
    }

    static Result run(List<String> options, Class<?> main) throws IOException, InterruptedException {
        return run(options, main, System.getProperty(Wrapper.LIBRARY_PROPERTY));
    }

    /** The same with another library path (null sets no library property) and the program's arguments. */
    static Result run(List<String> options, Class<?> main, String library, String... args)
            throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(Paths.get(System.getProperty("java.home"), "bin", "java").toString());
        command.addAll(options);
        // The temporary folder of this run, which the child would otherwise take from /tmp.
        command.addAll(Arrays.asList("-Xcheck:jni", "-Djava.awt.headless=true",
            "-Djava.io.tmpdir=" + System.getProperty("java.io.tmpdir")));
        if (library != null) {
            command.add("-D" + Wrapper.LIBRARY_PROPERTY + "=" + library);
        }
        command.addAll(Arrays.asList("-cp", System.getProperty("java.class.path"), main.getName()));
        command.addAll(Arrays.asList(args));
        return run(command);
    }

    /**
     * Runs a command to its end, but for {@link #LIMIT_SECONDS} at most: a child still running then
     * is killed, and its result is status -1 with what it printed so far and a line saying so.
     */
    static Result run(List<String> command) throws IOException, InterruptedException {
        Path output = Files.createTempFile("tarsk-child", ".txt");
        try {
            Process child = new ProcessBuilder(command).redirectErrorStream(true).redirectOutput(output.toFile()).start();
            boolean ended = child.waitFor(LIMIT_SECONDS, TimeUnit.SECONDS);
            if (!ended) {
                child.destroyForcibly().waitFor();
            }
            String printed = new String(Files.readAllBytes(output), StandardCharsets.UTF_8);
            return ended ? new Result(child.exitValue(), printed)
                         : new Result(-1, printed + "\n(killed after " + LIMIT_SECONDS + " s)");
        } finally {
            Files.deleteIfExists(output);
        }
    }

    /** How long a child may run. */
    static final long LIMIT_SECONDS = 300;
}
