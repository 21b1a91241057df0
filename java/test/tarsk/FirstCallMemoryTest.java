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
 * whose address space it limits to a few megabytes more than it maps, and reads on a fresh thread a
 * file of 2,000,000 distinct states, whose names alone take more than the largest limit leaves: every
 * run that gets as far as the read must be refused with -42, saying what it asked for and that the
 * address space ran out. (Before, a run that read the file whole passed too, so the test passed
 * without any refusal.)
 */
public class FirstCallMemoryTest {
    private static final int RECORDS = 2000000;

    @Test
    public void aFreshThreadOutOfMemoryIsRefusedNotKilled() throws Exception {
        Path dir = Files.createTempDirectory("tarsk-first-call");
        Path file = dir.resolve("wide.txt");
        try {
            try (BufferedWriter out = Files.newBufferedWriter(file, StandardCharsets.UTF_8)) {
                out.write("A B\n");
                for (int r = 0; r < RECORDS; r++) {
                    out.write("s" + r + " t" + (r % 3) + "\n");
                }
            }
            int refused = 0;
            int limited = 0;
            for (long megabytes : new long[] {8, 16, 32, 64}) {
                ChildJvm.Result child = ChildJvm.run(Arrays.asList("-Xmx16m", "-Xint", "-XX:+UseSerialGC",
                        "-Dtarsk.probe.library=" + System.getProperty("tarsk.probe.library")),
                        FirstCallUnderLimit.class, System.getProperty(Wrapper.LIBRARY_PROPERTY),
                        file.toString(), Long.toString(megabytes << 20));
                String out = child.output;
                assertFalse(out, out.contains("thread-local data"));
                if (out.contains("no limit")) {
                    continue;
                }
                limited++;
                // The virtual machine itself may find too little room to run under the smaller limits.
                if (out.contains("insufficient memory for the Java Runtime")) {
                    continue;
                }
                assertEquals(out, 0, child.status);
                String line = out.lines().filter(l -> l.startsWith("ok ") || l.startsWith("refused "))
                        .findFirst().orElse("");
                // Never read whole: the file needs more than any of the limits leaves.
                assertTrue(out, line.startsWith("refused -42 TARSK error -42 in function ReadFile. "));
                // What it asked for, and what was left: the room under the limit.
                assertTrue(out, line.contains(": it asked for ") || line.contains(" needs "));
                assertTrue(out, line.contains(" of address space is left under the process's limit")
                        || line.contains(" of address space left under the process's limit")
                        || line.contains(" address space than the "));
                refused++;
            }
            assumeTrue("the address space of a process cannot be limited here", limited > 0);
            assertTrue("the virtual machine could not run under any of the limits", refused > 0);
        } finally {
            Files.deleteIfExists(file);
            Files.delete(dir);
        }
    }
}
