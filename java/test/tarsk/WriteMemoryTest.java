package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import org.junit.Test;

/**
 * No write ends the virtual machine: with less memory left than the text of a large table, a file
 * is written in pieces and a text fails with a TARSKException of code -42 that names the node.
 * (The native XML writer built each number list as one line; the process ended with
 * std::bad_alloc when the memory for it was refused.) The write runs in a virtual machine of its
 * own, whose address space it limits.
 */
public class WriteMemoryTest {
    @Test
    public void aTableLargerThanTheMemoryLeftIsWrittenInPiecesOrRefused() throws Exception {
        Path dir = Files.createTempDirectory("tarsk-memory");
        Path file = dir.resolve("big.xvrk");
        try {
            String java = Paths.get(System.getProperty("java.home"), "bin", "java").toString();
            ProcessBuilder builder = new ProcessBuilder(java, "-Xmx256m", "-Xint", "-XX:+UseSerialGC",
                    "-D" + Wrapper.LIBRARY_PROPERTY + "=" + System.getProperty(Wrapper.LIBRARY_PROPERTY),
                    "-Dtarsk.probe.library=" + System.getProperty("tarsk.probe.library"),
                    "-cp", System.getProperty("java.class.path"), "tarsk.WriteUnderLimit", file.toString());
            builder.redirectErrorStream(true);
            Process child = builder.start();
            String out = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            assertEquals(out, 0, child.waitFor());
            assertTrue(out, out.contains("file ok"));
            // The text says how far it had grown, what its growth asked for and what was left: the
            // room under the address-space limit, which is what ran out.
            String text = out.lines().filter(l -> l.startsWith("text ")).findFirst().orElse("");
            assertTrue(out, text.matches("text -42 TARSK error -42 in function WriteString\\.  Out of memory while "
                    + "writing node 'big' into a text, which had reached [0-9.]+ (kB|MB): it asked for [0-9.]+ (kB|MB) "
                    + "more, (and only|which the system refused with) [0-9.]+ (bytes|kB|MB) of address space (is )?left "
                    + "under the process's limit.*"));
            // Memory refused outside an engine operation: the call is named by its method, and the
            // message says what address space was left.
            for (String method : new String[] {"setNodeDefinition", "cloneme", "addOutcome"}) {
                String line = out.lines().filter(l -> l.startsWith(method + " ")).findFirst().orElse("");
                assertTrue(out, line.equals(method + " ok")
                    || line.startsWith(method + " -42 TARSK error -42 in function "));
                assertTrue(out, !line.contains("native method") && (line.endsWith(" ok")
                    || line.contains(" of address space is left under the process's limit")));
            }
            // A copy says what it needs besides what is left: the table's 2^23 numbers of 8 bytes.
            String copy = out.lines().filter(l -> l.startsWith("cloneme ")).findFirst().orElse("");
            assertTrue(out, copy.equals("cloneme ok")
                || copy.contains("Out of memory while copying the network: it needs 67.1 MB, and "));
            // 2^23 numbers, and the document's end.
            assertTrue(Files.size(file) > (1L << 24));
            try (RandomAccessFile f = new RandomAccessFile(file.toFile(), "r")) {
                byte[] tail = new byte[9];
                f.seek(f.length() - tail.length);
                f.readFully(tail);
                assertEquals("</tarsk>\n", new String(tail, StandardCharsets.UTF_8));
            }
        } finally {
            Files.deleteIfExists(file);
            Files.delete(dir);
        }
    }
}
