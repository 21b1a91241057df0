package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assume.assumeTrue;

import java.io.BufferedWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import org.junit.Test;

/**
 * A thread whose first engine call meets exhausted memory gets a TARSKException -42, and the
 * process lives on. (The per-thread data of the library and of the C++ runtime were made on a
 * thread's first touch, from the heap; when that failed the C library ended the process with
 * "cannot allocate memory for thread-local data".) The read runs in a virtual machine of its own,
 * whose address space it limits to a few megabytes more than it maps, and reads a file of 40,000
 * states on a fresh thread.
 */
public class FirstCallMemoryTest {
    @Test
    public void aFreshThreadOutOfMemoryIsRefusedNotKilled() throws Exception {
        Path dir = Files.createTempDirectory("tarsk-first-call");
        Path file = dir.resolve("wide.txt");
        try {
            try (BufferedWriter out = Files.newBufferedWriter(file, StandardCharsets.UTF_8)) {
                out.write("A B\n");
                for (int r = 0; r < 40000; r++) {
                    out.write("s" + r + " t" + (r % 3) + "\n");
                }
            }
            int answered = 0;
            for (long megabytes : new long[] {8, 16, 32}) {
                ChildJvm.Result child = ChildJvm.run(Arrays.asList("-Xmx16m", "-Xint", "-XX:+UseSerialGC",
                        "-Dtarsk.probe.library=" + System.getProperty("tarsk.probe.library")),
                        FirstCallUnderLimit.class, System.getProperty(Wrapper.LIBRARY_PROPERTY),
                        file.toString(), Long.toString(megabytes << 20));
                String out = child.output;
                assertFalse(out, out.contains("thread-local data"));
                // The virtual machine itself may find too little room to run: nothing to judge then.
                if (out.contains("insufficient memory for the Java Runtime") || out.contains("no limit")) {
                    continue;
                }
                assertEquals(out, 0, child.status);
                String line = out.lines().filter(l -> l.startsWith("ok ") || l.startsWith("refused "))
                        .findFirst().orElse("");
                if (line.startsWith("refused ")) {
                    // What it asked for and what was left.
                    assertTrue(out, line.startsWith("refused -42 TARSK error -42 in function ReadFile. "));
                    assertTrue(out, line.contains(": it asked for ") || line.contains(" needs "));
                    assertTrue(out, line.contains(" of memory is available") || line.contains(" of memory available")
                            || line.contains(" that is available"));
                } else {
                    assertEquals(out, "ok 40000", line);
                }
                answered++;
            }
            assumeTrue("the virtual machine could not run under any of the limits", answered > 0);
        } finally {
            Files.deleteIfExists(file);
            Files.delete(dir);
        }
    }
}
