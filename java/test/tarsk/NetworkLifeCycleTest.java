package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import java.util.function.IntConsumer;
import java.util.function.IntSupplier;
import org.junit.After;
import org.junit.Test;

/** The network's life, its settings, identifier, name and description, and belief updating. */
public class NetworkLifeCycleTest extends NetworkFixture {
    private final GlueProbe probe = new GlueProbe();

    @After
    public void closeProbe() {
        probe.close();
    }

    @Test
    public void newNetworkHasTheDefaults() {
        assertEquals("Unnamed", net.getId());
        assertEquals("Unnamed", net.getName());
        assertNull(net.getDescription());
        assertEquals(0, net.getNodeCount());
        assertEquals(0, net.getBayesianAlgorithm());
        assertEquals(0, net.getInfluenceDiagramAlgorithm());
        assertEquals(0, net.getRandSeed());
        assertEquals(10000, net.getSampleCount());
        assertEquals(10000, net.getDiscretizationSampleCount());
        assertTrue(net.isZeroAvoidanceEnabled());
        assertFalse(net.isOutlierRejectionEnabled());
        assertFalse(net.isNoisyDecompositionEnabled());
        assertEquals(4, net.getNoisyDecompositionLimit());
    }

    private static final class IntSetting {
        final String name;
        final IntSupplier get;
        final IntConsumer set;
        final int[] accepted;
        final int[] ignored;

        IntSetting(String name, IntSupplier get, IntConsumer set, int[] accepted, int[] ignored) {
            this.name = name;
            this.get = get;
            this.set = set;
            this.accepted = accepted;
            this.ignored = ignored;
        }
    }

    @Test
    public void intSettingsStoreWhatTheyAcceptAndSilentlyKeepTheirValueOtherwise() {
        IntSetting[] settings = {
            new IntSetting("seed", net::getRandSeed, net::setRandSeed, new int[] {-7, 0, 12345}, new int[0]),
            new IntSetting("samples", net::getSampleCount, net::setSampleCount, new int[] {1, 500},
                           new int[] {0, -5, Integer.MIN_VALUE}),
            new IntSetting("disc samples", net::getDiscretizationSampleCount, net::setDiscretizationSampleCount,
                           new int[] {1, 77}, new int[] {0, -1}),
            new IntSetting("noisy limit", net::getNoisyDecompositionLimit, net::setNoisyDecompositionLimit,
                           new int[] {-3, 0, 9}, new int[0]),
            new IntSetting("BN algorithm", net::getBayesianAlgorithm, net::setBayesianAlgorithm,
                           new int[] {12, 0, 5}, new int[] {13, -1, Integer.MAX_VALUE}),
            new IntSetting("ID algorithm", net::getInfluenceDiagramAlgorithm, net::setInfluenceDiagramAlgorithm,
                           new int[] {1, 0, 1}, new int[] {2, -1}),
        };
        for (IntSetting s : settings) {
            for (int v : s.accepted) {
                s.set.accept(v);
                assertEquals(s.name, v, s.get.getAsInt());
            }
            int kept = s.get.getAsInt();
            for (int v : s.ignored) {
                s.set.accept(v);
                assertEquals(s.name + " after " + v, kept, s.get.getAsInt());
            }
        }
    }

    @Test
    public void flagsAreStoredAsGiven() {
        net.setZeroAvoidanceEnabled(false);
        net.setOutlierRejectionEnabled(true);
        net.setNoisyDecompositionEnabled(true);
        assertFalse(net.isZeroAvoidanceEnabled());
        assertTrue(net.isOutlierRejectionEnabled());
        assertTrue(net.isNoisyDecompositionEnabled());
        net.setZeroAvoidanceEnabled(true);
        net.setOutlierRejectionEnabled(false);
        net.setNoisyDecompositionEnabled(false);
        assertTrue(net.isZeroAvoidanceEnabled());
        assertFalse(net.isOutlierRejectionEnabled());
        assertFalse(net.isNoisyDecompositionEnabled());
    }

    @Test
    public void identifierIsCheckedBeforeTheHeaderIsTouched() {
        String tail = "' is invalid - it should start with a letter and contain only letters, digits and underscores";
        for (String bad : new String[] {"", "1net", "my-net", "a b"}) {
            fails("Identifier '" + bad + tail, () -> net.setId(bad));
            assertEquals("Unnamed", net.getId());
        }
        fails("Unexpected null Java string: parameter 'id' of Network.setId", () -> net.setId(null));
        net.setId("Asia_2");
        assertEquals("Asia_2", net.getId());
        net.setId("\u00e9t\u00e9");
        assertEquals("\u00e9t\u00e9", net.getId());
        // Only the syntax is checked: a node may have the network's identifier.
        net.addNode(Nets.CPT, "Same");
        net.setId("Same");
        assertEquals("Same", net.getId());
    }

    @Test
    public void nameAndDescriptionKeepAnyText() {
        String[] texts = {"", "Asia", "Gr\u00fc\u00dfe \uD83D\uDE00 \u20AC", "two\nlines"};
        for (String t : texts) {
            net.setName(t);
            net.setDescription(t + "!");
            assertEquals(t, net.getName());
            assertEquals(t + "!", net.getDescription());
        }
        fails("Unexpected null Java string: parameter 'name' of Network.setName", () -> net.setName(null));
        fails("Unexpected null Java string: parameter 'text' of Network.setDescription",
                () -> net.setDescription(null));
        assertEquals("two\nlines", net.getName());
    }

    @Test
    public void malformedJavaTextIsRefusedWithoutHarm() {
        // An unpaired surrogate cannot become UTF-8: -4, naming the method and the index.
        String tail = ", half of a pair that encodes one character) at index ";
        String end = ": texts, identifiers and paths must be whole UTF-16 text";
        failsWithCode(-4, "TARSK error -4 in function setName. \nUnpaired surrogate (U+D800" + tail
                + "1 of a Java string (after \"a\")" + end, () -> net.setName("a\uD800b"));
        failsWithCode(-4, "TARSK error -4 in function setDescription. \nUnpaired surrogate (U+DC00" + tail
                + "0 of a Java string" + end, () -> net.setDescription("\uDC00"));
        failsWithCode(-4, "TARSK error -4 in function setId. \nUnpaired surrogate (U+D83D" + tail
                + "1 of a Java string (after \"x\")" + end, () -> net.setId("x\uD83D"));
        assertEquals("Unnamed", net.getName());
        assertEquals("Unnamed", net.getId());
        assertNull(net.getDescription());
    }

    @Test
    public void closedNetworkRefusesEveryCall() {
        Network closed = new Network();
        closed.addNode(Nets.CPT, "A");
        closed.close();
        String message = "tarsk.Network has no native object: it was closed or its creation failed";
        fails(message, closed::getNodeCount);
        fails(message, () -> closed.setEvidence("A", 0));
        fails(message, closed::updateBeliefs);
        closed.close();
    }

    @Test
    public void updateFailureCarriesOnlyTheMessagesOfThisUpdate() {
        int a = Nets.cpt(net, "A", ids("yes", "no"), ids(), d(1, 0));
        probe.logInto(net, -9, "an older message");
        // "no" has prior 0 and "yes" likelihood 0: no configuration is possible.
        net.setVirtualEvidence(a, d(0, 1));
        failsWithCode(-43, "TARSK error -43 in function UpdateBeliefs. \nAll potential entries are zeros for node A",
                      net::updateBeliefs);
        net.clearEvidence(a);
        net.updateBeliefs();
        assertTrue(net.isValueValid(a));
    }

    /** Rain always wets (Wet | Rain = yes: (1, 0)); with relevance reasoning off both findings are taken. */
    @Test
    public void impossibleFindingsAreNamedWithRelevanceOff() {
        Nets.cpt(net, "Rain", ids("yes", "no"), ids(), d(0.2, 0.8));
        Nets.cpt(net, "Wet", ids("yes", "no"), ids("Rain"), d(1, 0, 0.15, 0.85));
        net.setRelevanceEnabled(false);
        net.setEvidence("Wet", "no");
        net.setEvidence("Rain", "yes");
        failsWithCode(-43, "TARSK error -43 in function UpdateBeliefs. \nAll potential entries are zeros for node "
                + "Wet, so the evidence is impossible: the findings 'Rain' = 'yes' and 'Wet' = 'no' contradict one "
                + "another", net::updateBeliefs);
    }

    @Test
    public void marginalizationCarriesOnlyTheMessagesOfThisCall() {
        int a = net.addNode(Nets.CPT, "A");
        int u = net.addNode(Nets.UTILITY, "U");
        net.addArc(a, u);
        probe.logInto(net, -9, "an older message");
        failsWithCode(-51, "TARSK error -51 in function MarginalizeNode. \n"
                + "Node A cannot be marginalized: its child U has no probability table", () -> net.marginalizeNode(a));
        assertEquals(2, net.getNodeCount());
        fails("Invalid node handle: 4", () -> net.marginalizeNode(4));
        // A node without children just goes.
        net.marginalizeNode("U");
        assertArrayEquals(new String[] {"A"}, net.getAllNodeIds());
    }

    @Test
    public void probabilityOfEvidenceReportsTheCodeOfTheFault() {
        int a = net.addNode(Nets.CPT, "A");
        // A table holding a NaN: -4, not the code of exhausted memory.
        net.setNodeDefinition(a, d(Double.NaN, 0.5));
        failsWithCode(-4, "TARSK error -4 in function ProbEvidence. \nNode 'A': row 0 of its probability table holds "
                + "a NaN entry", net::probEvidence);
        net.setNodeDefinition(a, d(0.5, 0.5));
        net.addNode(Nets.DECISION, "D");
        // The engine refuses influence diagrams with -51.
        failsWithCode(-51, "TARSK error -51 in function ProbEvidence. \nThe probability of evidence is not defined"
                + " for networks with decision, utility or equation nodes (node 'D')", net::probEvidence);
    }

    // A -> B with B = yes observed: P(B = yes) = 0.3 * 0.9 + 0.7 * 0.2 = 0.41 and the most
    // probable explanation is A = yes, P(A = yes | B = yes) = 0.27 / 0.41. With a decision in
    // the network the evidence has no probability, and the engine's code says so.
    @Test
    public void mostProbableExplanationReportsTheEngineCode() {
        int a = Nets.cpt(net, "A", ids("yes", "no"), ids(), d(0.3, 0.7));
        int b = Nets.cpt(net, "B", ids("yes", "no"), ids("A"), d(0.9, 0.1, 0.2, 0.8));
        net.setEvidence(b, 0);
        MpeResults mpe = net.mostProbableExplanation();
        assertArrayEquals(new int[] {a}, mpe.nodes);
        assertArrayEquals(new int[] {0}, mpe.outcomes);
        assertEquals(0.27 / 0.41, mpe.probability, 1e-12);
        assertEquals(0.41, mpe.evidenceProbability, 1e-12);
        net.addNode(Nets.DECISION, "D");
        failsWithCode(-51, "TARSK error -51 in function AnnealedMPE. \nThe probability of evidence is not defined for "
                + "networks with decision, utility or equation nodes (node 'D')\nThe probability of the evidence cannot "
                + "be computed", net::mostProbableExplanation);
    }
}
