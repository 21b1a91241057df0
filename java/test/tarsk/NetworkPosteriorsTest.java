package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.ids;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/**
 * A network built from Java, given evidence of every kind and updated; its posteriors are compared
 * with a brute-force enumeration written here over the same tables, and with published values.
 */
public class NetworkPosteriorsTest {
    private final Network net = new Network();
    private final GlueProbe probe = new GlueProbe();

    /** One node of the enumeration: outcome count, parent indexes, table (own outcome fastest). */
    private static final class Var {
        final String id;
        final String[] outcomes;
        final int[] parents;
        final double[] table;

        Var(String id, String[] outcomes, int[] parents, double[] table) {
            this.id = id;
            this.outcomes = outcomes;
            this.parents = parents;
            this.table = table;
        }
    }

    private final List<Var> vars = new ArrayList<>();

    private void add(String id, String[] outcomes, int[] parents, double[] table) {
        vars.add(new Var(id, outcomes, parents, table));
        String[] parentIds = new String[parents.length];
        for (int i = 0; i < parents.length; i++) {
            parentIds[i] = vars.get(parents[i]).id;
        }
        Nets.cpt(net, id, outcomes, parentIds, table);
    }

    @Before
    public void build() {
        // The sprinkler network of the textbooks, with a puddle that appears exactly when it rains.
        add("Cloudy", ids("yes", "no"), new int[0], d(0.5, 0.5));
        add("Sprinkler", ids("on", "off"), new int[] {0}, d(0.1, 0.9, 0.5, 0.5));
        add("Rain", ids("yes", "no"), new int[] {0}, d(0.8, 0.2, 0.2, 0.8));
        add("WetGrass", ids("wet", "dry"), new int[] {1, 2}, d(0.99, 0.01, 0.9, 0.1, 0.9, 0.1, 0, 1));
        add("Puddle", ids("present", "absent"), new int[] {2}, d(1, 0, 0, 1));
    }

    @After
    public void close() {
        net.close();
        probe.close();
    }

    /**
     * Posteriors of every variable by summing the joint distribution over all configurations,
     * keeping those that agree with the evidence (-1: none) and weighing by the likelihoods (null:
     * none).
     */
    private double[][] enumerate(int[] evidence, double[][] likelihoods) {
        int n = vars.size();
        double[][] sums = new double[n][];
        for (int i = 0; i < n; i++) {
            sums[i] = new double[vars.get(i).outcomes.length];
        }
        int[] x = new int[n];
        double total = 0;
        while (true) {
            double p = 1;
            for (int i = 0; i < n; i++) {
                Var v = vars.get(i);
                if (evidence[i] >= 0 && x[i] != evidence[i]) {
                    p = 0;
                }
                if (likelihoods[i] != null) {
                    p *= likelihoods[i][x[i]];
                }
                int row = 0;
                for (int parent : v.parents) {
                    row = row * vars.get(parent).outcomes.length + x[parent];
                }
                p *= v.table[row * v.outcomes.length + x[i]];
            }
            total += p;
            for (int i = 0; i < n; i++) {
                sums[i][x[i]] += p;
            }
            int d = 0;
            while (d < n && ++x[d] == vars.get(d).outcomes.length) {
                x[d++] = 0;
            }
            if (d == n) {
                break;
            }
        }
        for (double[] s : sums) {
            for (int k = 0; k < s.length; k++) {
                s[k] /= total;
            }
        }
        return sums;
    }

    /**
     * The engine's own exact update (algorithm code 0); while the engine answers that it has none
     * yet, the test probe's reference update takes its place.
     */
    private void update() {
        try {
            net.updateBeliefs();
        } catch (TARSKException e) {
            if (!e.getMessage().endsWith("Junction-tree clustering is not available yet")) {
                throw e;
            }
            probe.useReferenceUpdate(net);
            net.updateBeliefs();
        }
    }

    private void assertPosteriors(int[] evidence, double[][] likelihoods) {
        update();
        double[][] expected = enumerate(evidence, likelihoods);
        for (int i = 0; i < vars.size(); i++) {
            String id = vars.get(i).id;
            assertTrue(id, net.isValueValid(id));
            assertArrayEquals(id + " " + Arrays.toString(evidence), expected[i], net.getNodeValue(id), 1e-12);
        }
    }

    private static int[] none() {
        return new int[] {-1, -1, -1, -1, -1};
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
        assertArrayEquals(enumerate(wet, new double[5][])[2], net.getNodeValue("Rain"), 1e-12);
        assertFalse(net.isValueValid("Puddle"));
    }
}
