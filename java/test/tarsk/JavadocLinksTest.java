package tarsk;

import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.Test;

/**
 * A link in the Javadoc is a link on the page: no comment holds an escaped anchor ("&amp;lt;a
 * href"), which the page would show as raw HTML (the generator of the natives' comments escapes
 * text but lets links through).
 */
public class JavadocLinksTest {
    @Test
    public void noCommentShowsARawLink() throws IOException {
        Path sources = Paths.get(System.getProperty("tarsk.sources"));
        List<String> raw = new ArrayList<>();
        try (Stream<Path> files = Files.walk(sources)) {
            for (Path file : (Iterable<Path>) files.filter(f -> f.toString().endsWith(".java"))::iterator) {
                List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
                for (int i = 0; i < lines.size(); i++) {
                    if (lines.get(i).contains("&lt;a href")) {
                        raw.add(file.getFileName() + ":" + (i + 1));
                    }
                }
            }
        }
        assertTrue(raw.toString(), raw.isEmpty());
    }
}
