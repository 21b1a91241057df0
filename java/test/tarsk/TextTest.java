package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;

import java.nio.charset.StandardCharsets;
import org.junit.After;
import org.junit.Test;

public class TextTest {
    private final GlueProbe probe = new GlueProbe();

    @After
    public void close() {
        probe.close();
    }

    @Test
    public void textsSurviveTheRoundTrip() {
        String[] texts = {
            "", "plain ASCII", "caf\u00e9 \u00fc\u00df", "\u4e2d\u6587", "\uD83D\uDE00",
            "mixed \uD834\uDD1E and \uD83D\uDE00 outside the plane", "\uFFFD\uFFFF",
        };
        for (String t : texts) {
            assertEquals(t, probe.echo(t));
        }
    }

    @Test
    public void theEngineSeesUtf8() {
        assertArrayEquals(new byte[] {'a', 'b'}, probe.utf8Bytes("ab"));
        assertArrayEquals(new byte[] {(byte) 0xC3, (byte) 0xA9}, probe.utf8Bytes("\u00e9"));
        assertArrayEquals(new byte[] {(byte) 0xE2, (byte) 0x82, (byte) 0xAC}, probe.utf8Bytes("\u20AC"));
        // U+1F600 is one 4-byte sequence, not two 3-byte surrogates.
        assertArrayEquals(new byte[] {(byte) 0xF0, (byte) 0x9F, (byte) 0x98, (byte) 0x80},
                probe.utf8Bytes("\uD83D\uDE00"));
    }

    /**
     * Half of a surrogate pair alone encodes no character: refused as a value the call cannot take
     * (-4), naming the method, the unit and its index, as a NUL is.
     */
    @Test
    public void malformedUtf16IsRefused() {
        Object[][] malformed = {
            {"a\uD800b", "D800", 1, " (after \"a\")"},
            {"\uDC00", "DC00", 0, ""},
            {"end \uD83D", "D83D", 4, " (after \"end \")"},
            // A low half before a high one is no pair either.
            {"\uDE00\uD83D", "DE00", 0, ""},
            // The pair before is whole and quoted whole.
            {"\uD83D\uDE00\uDC00", "DC00", 2, " (after \"\uD83D\uDE00\")"},
        };
        for (Object[] c : malformed) {
            TARSKException e = assertThrows(TARSKException.class, () -> probe.echo((String) c[0]));
            assertEquals("TARSK error -4 in function echo. \nUnpaired surrogate (U+" + c[1]
                    + ", half of a pair that encodes one character) at index " + c[2] + " of a Java string" + c[3]
                    + ": texts, identifiers and paths must be whole UTF-16 text", e.getMessage());
            assertEquals(-4, e.getErrorCode());
        }
        assertEquals("still works", probe.echo("still works"));
    }

    @Test
    public void nullStringIsRefused() {
        TARSKException e = assertThrows(TARSKException.class, () -> probe.echo(null));
        assertEquals("Unexpected null Java string: a parameter of GlueProbe.echo", e.getMessage());
    }

    @Test
    public void invalidEngineUtf8IsRefused() {
        byte[][] invalid = {
            {(byte) 0xC0, (byte) 0x80},                          // overlong NUL
            {(byte) 0xED, (byte) 0xA0, (byte) 0x80},             // encoded surrogate
            {(byte) 0xF4, (byte) 0x90, (byte) 0x80, (byte) 0x80}, // above U+10FFFF
            {'x', (byte) 0xE2, (byte) 0x82},                     // cut off
            {(byte) 0x80},                                       // stray continuation byte
        };
        for (byte[] bytes : invalid) {
            assertThrows(TARSKException.class, () -> probe.fromUtf8(bytes));
        }
        assertEquals("\u00e9\uD83D\uDE00",
                probe.fromUtf8(new byte[] {(byte) 0xC3, (byte) 0xA9, (byte) 0xF0, (byte) 0x9F, (byte) 0x98,
                                           (byte) 0x80}));
    }

    @Test
    public void stringArraysKeepOrderAndNulls() {
        String[] in = {"one", "\u00e9t\u00e9", "", "\uD83D\uDE00"};
        assertArrayEquals(in, probe.strings(in));
        assertArrayEquals(new String[0], probe.strings(new String[0]));
        assertArrayEquals(new String[] {"x\u00e9", null, "x\u00e9"}, probe.nullableStrings(3));
        TARSKException e = assertThrows(TARSKException.class, () -> probe.strings(new String[] {"a", null}));
        assertEquals("Unexpected null Java string: element 1 of a parameter of GlueProbe.strings", e.getMessage());
    }

    /**
     * A list of texts comes back whole whatever its length (a few go one JNI call each, more in
     * one piece made into strings by Java): every kind of character, empty and null texts, a text
     * cut at its first zero byte as the engine's texts are; bytes that are no UTF-8 are refused in
     * the same words either way.
     */
    @Test
    public void textListsOfEveryLengthComeBackWhole() {
        String[] kinds = {"one", "", "\u00e9t\u00e9", null, "\u20ac \u4e2d", "\uD83D\uDE00x", "tab\there"};
        for (int n : new int[] {0, 1, 3, 7, 8, 9, 100, 5000}) {
            byte[][] rows = new byte[n][];
            String[] expected = new String[n];
            for (int i = 0; i < n; i++) {
                String text = kinds[i % kinds.length];
                expected[i] = text != null && i >= kinds.length ? text + i : text;
                rows[i] = expected[i] != null ? expected[i].getBytes(StandardCharsets.UTF_8) : null;
            }
            assertArrayEquals("" + n, expected, probe.textsOf(rows));
            byte[][] withZero = {"ab".getBytes(StandardCharsets.UTF_8), {'c', 0, 'd'}};
            byte[][] bad = {{'a'}, {(byte) 0xC3}};
            if (n > 0) {
                rows[n - 1] = withZero[1];
                expected[n - 1] = "c";
                assertArrayEquals("" + n, expected, probe.textsOf(rows));
                rows[n - 1] = bad[1];
                TARSKException e = assertThrows(TARSKException.class, () -> probe.textsOf(rows));
                assertEquals(assertThrows(TARSKException.class, () -> probe.textsOf(bad)).getMessage(), e.getMessage());
            }
        }
    }

    @Test
    public void identifiersAreChecked() {
        assertEquals("Rain_1", probe.identifier("Rain_1"));
        assertEquals("\u00e9t\u00e9", probe.identifier("\u00e9t\u00e9"));
        for (String bad : new String[] {"", "1abc", "a-b"}) {
            TARSKException e = assertThrows(TARSKException.class, () -> probe.identifier(bad));
            assertEquals("Identifier '" + bad + "' is invalid - it should start with a letter and contain only "
                    + "letters, digits and underscores", e.getMessage());
        }
    }

    @Test
    public void numbersAreFormattedWithADecimalPointUnderTheGuard() {
        assertEquals("0.5", probe.formatHalf());
    }
}
