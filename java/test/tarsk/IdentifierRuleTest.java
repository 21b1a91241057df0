package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotEquals;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;

import org.junit.Test;

/**
 * Every method that sets an identifier takes the letters beyond ASCII and refuses, naming it, every
 * character that is no letter; what it took every XML write keeps. (Before, a node named U+FFFE was
 * taken and every XML write then refused the network with -2.)
 */
public class IdentifierRuleTest extends NetworkFixture {
    /** Letters beyond ASCII: Latin, Greek, Cyrillic, a CJK ideograph, a Korean syllable, an Arabic letter. */
    private static final String[] LETTERS = {"\u00e9", "\u00df", "\u03b1", "\u0436", "\u4e2d", "\uac00", "\u0628"};

    /**
     * Characters that are no letter, each with the kind the refusal names and as the refusal shows it:
     * those that show nothing or move the text by number.
     */
    private static final String[][] REFUSED = {
        {"\ufffe", "U+FFFE, a non-character", "<U+FFFE>"}, {"\uffff", "U+FFFF, a non-character", "<U+FFFF>"},
        {"\u0085", "U+0085, a control character", "<U+0085>"},
        {"\u2028", "U+2028, a space or separator", "<U+2028>"},
        {"\u00a0", "U+00A0, a space or separator", "\u00a0"},
        {"\u200b", "U+200B, an invisible or formatting character", "<U+200B>"},
        {"\ufeff", "U+FEFF, an invisible or formatting character", "<U+FEFF>"},
        {"\u202e", "U+202E, an invisible or formatting character", "<U+202E>"},
        {"\ud83d\ude00", "U+1F600, a symbol or punctuation mark", "\ud83d\ude00"},
        {"\u0007", "U+0007, a control character", "<U+0007>"}, {"\u001b", "U+001B, a control character", "<U+001B>"},
        {"\u007f", "U+007F, a control character", "<U+007F>"}, {"\t", "U+0009, a control character", "<U+0009>"},
    };

    private static String refusal(String shown, String what) {
        return "Identifier '" + shown + "' is invalid - it should start with a letter and contain only letters, digits"
                + " and underscores; " + what + ", is no letter";
    }

    @Test
    public void everySetterRefusesACharacterThatIsNoLetterAndChangesNothing() {
        int a = net.addNode(Nets.CPT, "a");
        int sub = net.addSubmodel(net.getMainSubmodel(), "s");
        for (String[] row : REFUSED) {
            String id = "x" + row[0] + "y";
            String message = refusal("x" + row[2] + "y", row[1]);
            fails(message, () -> net.addNode(Nets.CPT, id));
            fails(message, () -> net.setNodeId(a, id));
            fails(message, () -> net.setId(id));
            fails(message, () -> net.addSubmodel(net.getMainSubmodel(), id));
            fails(message, () -> net.setSubmodelId(sub, id));
            failsWithCode(-2, "TARSK error -2 in function RenameOutcome. \nCannot rename outcome 0 of node 'a': the "
                    + "identifier " + message.substring("Identifier ".length()), () -> net.setOutcomeId(a, 0, id));
        }
        assertArrayEquals(new String[] {"a"}, net.getAllNodeIds());
        assertEquals("s", net.getSubmodelId(sub));
        assertArrayEquals(new String[] {"State0", "State1"}, net.getOutcomeIds(a));
        assertNotEquals(-1, net.writeString().indexOf("<cpt id=\"a\">"));
    }

    /** A mark, a digit of another script or joining punctuation continues an identifier and begins none. */
    @Test
    public void marksDigitsAndJoiningPunctuationBeginNoIdentifier() {
        int a = net.addNode(Nets.CPT, "a");
        for (String later : new String[] {"\u0301", "\u0663", "\u203f"}) {
            fails("Identifier '" + later + "' is invalid - it should start with a letter and contain only letters, "
                    + "digits and underscores; U+" + String.format("%04X", (int) later.charAt(0)) + ", a mark, digit "
                    + "or joining punctuation, cannot begin an identifier", () -> net.setNodeId(a, later));
            net.setNodeId(a, "a" + later);
            assertEquals("a" + later, net.getNodeId(a));
        }
        // A long value is shown cut, with its length.
        String longId = "-" + "x".repeat(99);
        fails("Identifier '" + longId.substring(0, 60) + "...' (100 characters) is invalid - it should start with a "
                + "letter and contain only letters, digits and underscores", () -> net.setNodeId(a, longId));
    }

    @Test
    public void everyLetterIsTakenAndReadBackFromTheNativeFormat() {
        int b = net.addNode(Nets.CPT, "b");
        for (String letter : LETTERS) {
            int h = net.addNode(Nets.CPT, "n" + letter);
            net.setNodeId(h, letter + "1");
            net.setOutcomeId(h, 0, letter);
            net.addSubmodel(net.getMainSubmodel(), "s" + letter);
            net.addArc(b, h);
        }
        net.setId("net" + LETTERS[0]);
        String text = net.writeString();
        try (Network back = new Network()) {
            back.readString(text);
            assertEquals("net" + LETTERS[0], back.getId());
            for (String letter : LETTERS) {
                assertEquals(letter, back.getOutcomeIds(letter + "1")[0]);
                assertArrayEquals(new String[] {"b"}, back.getParentIds(letter + "1"));
                assertNotEquals(-1, back.getSubmodel("s" + letter));
            }
            assertEquals(text, back.writeString());
        }
    }
}
