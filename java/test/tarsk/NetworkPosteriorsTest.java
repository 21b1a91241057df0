package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.ids;

import java.util.Arrays;
import org.junit.Before;
import org.junit.Test;

/**
 * A network built from Java, given evidence of every kind and updated; its posteriors are compared
 * with a brute-force enumeration written here over the same tables, and with published values.
 */
public class NetworkPosteriorsTest extends NetworkFixture {
    private final Enumerator model = new Enumerator(net);

    private void add(String id, String[] outcomes, String[] parents, double[] table) {
        model.add(Nets.CPT, id, outcomes, parents, table);
    }

    @Before
    public void build() {
        // The sprinkler network of the textbooks, with a puddle that appears exactly when it rains.
        add("Cloudy", ids("yes", "no"), ids(), d(0.5, 0.5));
        add("Sprinkler", ids("on", "off"), ids("Cloudy"), d(0.1, 0.9, 0.5, 0.5));
        add("Rain", ids("yes", "no"), ids("Cloudy"), d(0.8, 0.2, 0.2, 0.8));
        add("WetGrass", ids("wet", "dry"), ids("Sprinkler", "Rain"), d(0.99, 0.01, 0.9, 0.1, 0.9, 0.1, 0, 1));
        add("Puddle", ids("present", "absent"), ids("Rain"), d(1, 0, 0, 1));
    }

    private void update() {
        net.updateBeliefs();
    }

    private void assertPosteriors(int[] evidence, double[][] likelihoods) {
        update();
        double[][] expected = model.posteriors(evidence, likelihoods);
        for (int i = 0; i < model.size(); i++) {
            String id = model.id(i);
            assertTrue(id, net.isValueValid(id));
            assertArrayEquals(id + " " + Arrays.toString(evidence), expected[i], net.getNodeValue(id), 1e-12);
        }
    }

    private int[] none() {
        return model.noEvidence();
    }

    @Test
    public void priorsAndPublishedPosteriorGivenWetGrass() {
        assertPosteriors(none(), new double[5][]);
        // P(WetGrass = wet) = 0.6471 (0.5 * (0.1*0.8*0.99 + 0.1*0.2*0.9 + 0.9*0.8*0.9)
        //   + 0.5 * (0.5*0.2*0.99 + 0.5*0.8*0.9 + 0.5*0.2*0.9))
        assertEquals(0.6471, net.getNodeValue("WetGrass")[0], 1e-12);
        net.setEvidence("WetGrass", "wet");
        int[] wet = none();
        wet[3] = 0;
        assertPosteriors(wet, new double[5][]);
        // The textbook values: P(Rain | wet) = 0.4581 / 0.6471, P(Sprinkler | wet) = 0.2781 / 0.6471.
        assertEquals(0.4581 / 0.6471, net.getNodeValue("Rain")[0], 1e-12);
        assertEquals(0.2781 / 0.6471, net.getNodeValue("Sprinkler")[0], 1e-12);
        assertEquals(0.708, net.getNodeValue("Rain")[0], 5e-4);
        assertEquals(0.430, net.getNodeValue("Sprinkler")[0], 5e-4);
    }

    @Test
    public void everyKindOfEvidenceTogether() {
        // Set from outside: the cause with no parents, where intervening and observing agree.
        net.setControlledValue("Cloudy", "no");
        // A report that the sprinkler was on, four times as likely if it was.
        net.setVirtualEvidence("Sprinkler", d(0.8, 0.2));
        // An observed puddle: the engine infers the rain for certain.
        net.setEvidence("Puddle", 0);
        assertTrue(net.isPropagatedEvidence("Rain"));
        assertEquals("yes", net.getEvidenceId("Rain"));
        int[] evidence = {1, -1, 0, -1, 0};
        double[][] likelihoods = new double[5][];
        likelihoods[1] = d(0.8, 0.2);
        assertPosteriors(evidence, likelihoods);
        // By hand: P(on | no clouds) = 0.5, weighed 0.8 : 0.2 gives 0.8; then
        // P(wet | rain) = 0.8 * 0.99 + 0.2 * 0.9 = 0.972.
        assertArrayEquals(d(0.8, 0.2), net.getNodeValue("Sprinkler"), 1e-12);
        assertArrayEquals(d(0.972, 0.028), net.getNodeValue("WetGrass"), 1e-12);
        assertArrayEquals(d(0, 1), net.getNodeValue("Cloudy"), 0);
        assertArrayEquals(d(1, 0), net.getNodeValue("Rain"), 0);

        // Dropping the control and the puddle: the virtual evidence alone.
        net.clearControlledValue("Cloudy");
        net.clearEvidence("Puddle");
        assertFalse(net.isEvidence("Rain"));
        assertPosteriors(none(), likelihoods);
        net.setEvidence("WetGrass", "dry");
        int[] dry = none();
        dry[3] = 1;
        assertPosteriors(dry, likelihoods);
        net.clearAllEvidence();
        assertFalse(net.isVirtualEvidence("Sprinkler"));
        assertPosteriors(none(), new double[5][]);
    }

    @Test
    public void targetsLimitWhatTheUpdateGives() {
        net.setTarget("Rain", true);
        net.setEvidence("WetGrass", "wet");
        update();
        assertTrue(net.isValueValid("Rain"));
        int[] wet = none();
        wet[3] = 0;
        assertArrayEquals(model.posteriors(wet, new double[5][])[2], net.getNodeValue("Rain"), 1e-12);
        assertFalse(net.isValueValid("Puddle"));
    }

    @Test
    public void probabilityOfEvidenceOfEveryKind() {
        update();
        assertEquals(1.0, net.probEvidence(), 1e-12);
        net.setEvidence("WetGrass", "wet");
        int[] evidence = none();
        evidence[3] = 0;
        double[][] likelihoods = new double[5][];
        assertEquals(0.6471, net.probEvidence(), 1e-12);
        // The observed puddle implies the rain: P(wet, rain) = 0.4581.
        net.setEvidence("Puddle", "present");
        evidence[4] = 0;
        assertEquals(0.4581, net.probEvidence(), 1e-12);
        assertEquals(model.probabilityOfEvidence(evidence, likelihoods), net.probEvidence(), 1e-12);
        net.clearEvidence("Puddle");
        evidence[4] = -1;
        // Virtual evidence weighs: 0.8 P(on, wet) + 0.2 P(off, wet).
        net.setVirtualEvidence("Sprinkler", d(0.8, 0.2));
        likelihoods[1] = d(0.8, 0.2);
        assertEquals(0.8 * 0.2781 + 0.2 * (0.6471 - 0.2781), net.probEvidence(), 1e-12);
        assertEquals(model.probabilityOfEvidence(evidence, likelihoods), net.probEvidence(), 1e-12);
        // Evidence and beliefs are as they were before the question.
        assertTrue(net.isEvidence("WetGrass"));
        assertTrue(net.isVirtualEvidence("Sprinkler"));
        assertFalse(net.isEvidence("Puddle"));
    }

    @Test
    public void marginalizingANodeKeepsTheJointOfTheOthers() {
        update();
        net.marginalizeNode("Cloudy");
        assertEquals(4, net.getNodeCount());
        update();
        // P(on) = 0.3 and P(rain) = 0.5 as before; now P(rain | on) = 0.09 / 0.3 by hand.
        assertEquals(0.3, net.getNodeValue("Sprinkler")[0], 1e-12);
        assertEquals(0.5, net.getNodeValue("Rain")[0], 1e-12);
        assertEquals(0.6471, net.getNodeValue("WetGrass")[0], 1e-12);
        net.setEvidence("Sprinkler", "on");
        update();
        assertEquals(0.3, net.getNodeValue("Rain")[0], 1e-12);
        net.clearAllEvidence();
        net.marginalizeNode("Rain");
        net.setEvidence("WetGrass", "wet");
        update();
        assertEquals(0.2781 / 0.6471, net.getNodeValue("Sprinkler")[0], 1e-12);
        assertEquals(0.4581 / 0.6471, net.getNodeValue("Puddle")[0], 1e-12);
    }
}
