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

    /** Characters that are no letter, each with the kind the refusal names. */
    private static final String[][] REFUSED = {
        {"\ufffe", "U+FFFE, a non-character"}, {"\uffff", "U+FFFF, a non-character"},
        {"\u0085", "U+0085, a control character"}, {"\u2028", "U+2028, a space or separator"},
        {"\u00a0", "U+00A0, a space or separator"}, {"\u200b", "U+200B, an invisible or formatting character"},
        {"\ufeff", "U+FEFF, an invisible or formatting character"},
        {"\u202e", "U+202E, an invisible or formatting character"},
        {"\ud83d\ude00", "U+1F600, a symbol or punctuation mark"},
    };

    private static String refusal(String id, String what) {
        return "Identifier '" + id + "' is invalid - it should start with a letter and contain only letters, digits"
                + " and underscores; " + what + ", is no letter";
    }

    @Test
    public void everySetterRefusesACharacterThatIsNoLetterAndChangesNothing() {
        int a = net.addNode(Nets.CPT, "a");
        int sub = net.addSubmodel(net.getMainSubmodel(), "s");
        for (String[] row : REFUSED) {
            String id = "x" + row[0] + "y";
            String message = refusal(id, row[1]);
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
