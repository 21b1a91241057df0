package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static tarsk.Nets.d;
import static tarsk.Nets.ids;

import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/**
 * The chest clinic of the example program, built from Java with a deterministic node: its priors
 * against the published values, and posteriors along the example's steps against enumeration.
 */
public class ChestClinicTest {
    private final Network net = new Network();
    private final Enumerator model = new Enumerator(net);

    @Before
    public void build() {
        String[] present = ids("present", "absent");
        model.add(Nets.CPT, "VisitAsia", ids("visit", "no_visit"), ids(), d(0.01, 0.99));
        model.add(Nets.CPT, "Smoker", ids("smoker", "non_smoker"), ids(), d(0.5, 0.5));
        model.add(Nets.CPT, "Tuberculosis", present, ids("VisitAsia"), d(0.05, 0.95, 0.01, 0.99));
        model.add(Nets.CPT, "LungCancer", present, ids("Smoker"), d(0.1, 0.9, 0.01, 0.99));
        model.add(Nets.CPT, "Bronchitis", present, ids("Smoker"), d(0.6, 0.4, 0.3, 0.7));
        model.add(Nets.TRUTH_TABLE, "TbOrCancer", ids("yes", "no"), ids("Tuberculosis", "LungCancer"),
                  d(1, 0, 1, 0, 1, 0, 0, 1));
        model.add(Nets.CPT, "XRay", ids("abnormal", "normal"), ids("TbOrCancer"), d(0.98, 0.02, 0.05, 0.95));
        model.add(Nets.CPT, "Dyspnoea", present, ids("TbOrCancer", "Bronchitis"),
                  d(0.9, 0.1, 0.7, 0.3, 0.8, 0.2, 0.1, 0.9));
    }

    @After
    public void close() {
        net.close();
    }

    private double first(String node) {
        return net.getNodeValue(node)[0];
    }

    @Test
    public void priorsAreThePublishedOnes() {
        net.updateBeliefs();
        assertEquals(0.01 * 0.05 + 0.99 * 0.01, first("Tuberculosis"), 1e-12); // 0.0104
        assertEquals(0.5 * 0.1 + 0.5 * 0.01, first("LungCancer"), 1e-12); // 0.055
        assertEquals(0.5 * 0.6 + 0.5 * 0.3, first("Bronchitis"), 1e-12); // 0.45
        assertEquals(1 - (1 - 0.0104) * (1 - 0.055), first("TbOrCancer"), 1e-12); // 0.064828
        assertEquals(0.064828 * 0.98 + 0.935172 * 0.05, first("XRay"), 1e-12); // 0.11029
        assertEquals(0.435971, first("Dyspnoea"), 5e-7);
    }

    @Test
    public void theExampleStepsAgreeWithEnumeration() {
        String[][] steps = {
            {"Dyspnoea", "present"}, {"Smoker", "smoker"}, {"XRay", "abnormal"}, {"VisitAsia", "visit"},
        };
        int[] evidence = model.noEvidence();
        for (String[] step : steps) {
            net.setEvidence(step[0], step[1]);
            evidence[model.indexOf(step[0])] = net.getEvidence(step[0]);
            net.updateBeliefs();
            double[][] expected = model.posteriors(evidence, new double[model.size()][]);
            for (int i = 0; i < model.size(); i++) {
                assertArrayEquals(step[0] + " " + model.id(i), expected[i], net.getNodeValue(model.id(i)), 1e-12);
            }
            if (step[0].equals("Dyspnoea")) {
                assertEquals(0.834, first("Bronchitis"), 5e-4); // the published posterior
            }
        }
    }

    @Test
    public void theExampleFileHoldsTheSameNetwork() {
        try (Network file = new Network()) {
            file.readFile(System.getProperty("tarsk.examples") + "/chest_clinic.xvrk");
            assertEquals("ChestClinic", file.getId());
            assertArrayEquals(net.getAllNodeIds(), file.getAllNodeIds());
            for (String id : net.getAllNodeIds()) {
                assertEquals(id, net.getNodeType(id), file.getNodeType(id));
                assertArrayEquals(id, net.getOutcomeIds(id), file.getOutcomeIds(id));
                assertArrayEquals(id, net.getParentIds(id), file.getParentIds(id));
                assertArrayEquals(id, net.getNodeDefinition(id), file.getNodeDefinition(id), 0);
            }
        }
    }
}
