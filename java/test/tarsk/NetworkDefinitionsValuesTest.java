package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import org.junit.Test;

/** Definition tables in and out, values, means and deviations, and the equation-only queries. */
public class NetworkDefinitionsValuesTest extends NetworkFixture {
    @Test
    public void tableItemsRunOverParentsInOrderWithTheOwnOutcomesLast() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        Nets.cpt(net, "B", ids("b0", "b1", "b2"), ids(), d(0.2, 0.3, 0.5));
        // P(C = c0 | a, b) = (10 a + b + 1) / 100: every column different.
        double[] table = new double[12];
        for (int a = 0; a < 2; a++) {
            for (int b = 0; b < 3; b++) {
                double p = (10 * a + b + 1) / 100.0;
                table[(a * 3 + b) * 2] = p;
                table[(a * 3 + b) * 2 + 1] = 1 - p;
            }
        }
        int c = Nets.cpt(net, "C", ids("c0", "c1"), ids("A", "B"), table);
        assertArrayEquals(table, net.getNodeDefinition(c), 0);
        assertArrayEquals(table, net.getNodeDefinition("C"), 0);
        net.setEvidence("A", "a1");
        net.setEvidence("B", "b2");
        net.updateBeliefs();
        assertArrayEquals(d(0.13, 0.87), net.getNodeValue(c), 1e-12);
    }

    @Test
    public void itemsAreTakenAsTheyAre() {
        int a = net.addNode(Nets.CPT, "A");
        net.setNodeDefinition("A", d(3, -1));
        assertArrayEquals(d(3, -1), net.getNodeDefinition(a), 0);
        int u = net.addNode(Nets.UTILITY, "U");
        net.addArc(a, u);
        net.setNodeDefinition(u, d(-20.5, 100));
        assertArrayEquals(d(-20.5, 100), net.getNodeDefinition("U"), 0);
    }

    @Test
    public void definitionRefusals() {
        int a = net.addNode(Nets.CPT, "A");
        int b = Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), null);
        fails("Node definition array cannot be null", () -> net.setNodeDefinition(99, null));
        fails("Invalid node handle: 99", () -> net.setNodeDefinition(99, d(1)));
        fails("Invalid definition array size for node 'B': expected 4 and got 5",
              () -> net.setNodeDefinition(b, d(1, 0, 0, 1, 0)));
        fails("Invalid definition array size for node 'A': expected 2 and got 0",
              () -> net.setNodeDefinition("A", d()));
        int dec = net.addNode(Nets.DECISION, "D");
        // A setter names what it could not set, and each says what the node has instead of a table.
        String noTable = " the definition of the decision node 'D' as an array of doubles: a decision node has no table"
                + " of numbers";
        fails("Cannot set" + noTable, () -> net.setNodeDefinition(dec, d(1, 0)));
        fails("Cannot get" + noTable, () -> net.getNodeDefinition("D"));
        int dm = net.addNode(82, "Q");
        fails("Cannot set the definition of the DeMorgan node 'Q' as an array of doubles: a DeMorgan node has no table "
            + "of"
                + " numbers (its prior belief and its parents' types and weights define it: setDeMorganPriorBelief,"
                + " setDeMorganParentType, setDeMorganParentWeight)", () -> net.setNodeDefinition(dm, d(1, 0)));
        fails("Cannot get the definition of the CAST node 'R' as an array of doubles: a CAST node has no table of "
            + "numbers", 
              () -> net.getNodeDefinition(net.addNode(50, "R")));
        assertArrayEquals(d(0.5, 0.5), net.getNodeDefinition(a), 0);
    }

    @Test
    public void noisyMaxTableIsItsParameterTable() {
        Nets.cpt(net, "P", ids("p0", "p1"), ids(), d(0.5, 0.5));
        int n = Nets.node(net, Nets.NOISY_MAX, "N", ids("hi", "lo"), ids("P"), null);
        // Two columns; rows p0, p1 (distinguished) and the leak.
        assertEquals(6, net.getNodeDefinition(n).length);
        fails("Invalid definition array size for node 'N': expected 6 and got 7(the type of this node is NoisyMax -- "
                + "you need to pass noisy weights as parameter, including constrained columns)",
              () -> net.setNodeDefinition(n, d(0.8, 0.2, 0, 1, 0.1, 0.9, 0)));
        net.setNodeDefinition("N", d(0.8, 0.2, 0, 1, 0.1, 0.9));
        assertArrayEquals(d(0.8, 0.2, 0, 1, 0.1, 0.9), net.getNodeDefinition(n), 0);
        net.updateBeliefs();
        // Leak-free parameters: P(lo | p0) = 0.2 * 0.9, P(lo | p1) = 0.9, so
        // P(hi) = 0.5 * 0.82 + 0.5 * 0.1.
        assertArrayEquals(d(0.46, 0.54), net.getNodeValue("N"), 1e-12);
    }

    @Test
    public void valuesAreReadOnlyWhenValid() {
        int a = Nets.cpt(net, "A", ids("x", "y"), ids(), d(0.25, 0.75));
        int b = Nets.cpt(net, "B", ids("u", "v"), ids("A"), d(0.9, 0.1, 0.2, 0.8));
        assertFalse(net.isValueValid(a));
        fails("Value not valid - node 'B'"
            + ": update the beliefs (updateBeliefs) to compute it", () -> net.getNodeValue(b));
        net.updateBeliefs();
        assertTrue(net.isValueValid("A"));
        // P(B = u) = 0.25 * 0.9 + 0.75 * 0.2
        assertArrayEquals(d(0.375, 0.625), net.getNodeValue("B"), 1e-12);
        assertArrayEquals(d(0.25, 0.75), net.getNodeValue(a), 1e-12);
        // New evidence makes the child's belief stale.
        net.setEvidence(a, 1);
        assertFalse(net.isValueValid(b));
        fails("Value not valid - node 'B'"
            + ": update the beliefs (updateBeliefs) to compute it", () -> net.getNodeValue("B"));
    }

    @Test
    public void meanAndDeviationOverPointValues() {
        int a = Nets.cpt(net, "A", ids("one", "two", "four"), ids(), d(0.5, 0.25, 0.25));
        failsWithCode(-4, "TARSK error -4 in function GetMean"
            + ". \nThe value of node 'A' is not valid: update the beliefs (updateBeliefs) to compute it",
                () -> net.getNodeMean(a));
        failsWithCode(-4, "TARSK error -4 in function GetStdDev"
            + ". \nThe value of node 'A' is not valid: update the beliefs (updateBeliefs) to compute it",
                () -> net.getNodeStdDev("A"));
        net.updateBeliefs();
        failsWithCode(-3, "TARSK error -3 in function GetMean"
            + ". \nNode 'A' has neither point values nor intervals, so its outcomes have no numbers to average "
            + "(setPointValues, setIntervals)", () -> net.getNodeMean("A"));
        failsWithCode(-3, "TARSK error -3 in function GetStdDev"
            + ". \nNode 'A' has neither point values nor intervals, so its outcomes have no numbers to average "
            + "(setPointValues, setIntervals)", () -> net.getNodeStdDev(a));
        net.setPointValues(a, d(1, 2, 4));
        net.updateBeliefs();
        // Mean 0.5 + 0.5 + 1 = 2; variance 0.5 * 1 + 0.25 * 0 + 0.25 * 4 = 1.5.
        assertEquals(2.0, net.getNodeMean(a), 1e-12);
        assertEquals(Math.sqrt(1.5), net.getNodeStdDev("A"), 1e-12);
    }

    @Test
    public void temporalMeansNeedAPlateNode() {
        int a = net.addNode(Nets.CPT, "A");
        failsWithCode(-51, "TARSK error -51 in function GetTemporalMeanStdDev"
            + ". \nNode 'A' is a contemporal node: only plate nodes have a value per slice",
                () -> net.getNodeTemporalMean(a));
        failsWithCode(-51, "TARSK error -51 in function GetTemporalMeanStdDev"
            + ". \nNode 'A' is a contemporal node: only plate nodes have a value per slice",
                      () -> net.getNodeTemporalStdDev("A"));
    }

    @Test
    public void equationQueriesRefuseOtherNodes() {
        int a = net.addNode(Nets.CPT, "A");
        String message = "Node 'A' must be of type Equation";
        fails(message, () -> net.isValueDiscretized(a));
        fails(message, () -> net.getNodeSampleStats("A"));
        fails(message, () -> net.getNodeSampleHistogram(a, 0, 1, 4));
        fails("Invalid node handle: 5", () -> net.getNodeSampleStats(5));
    }

    @Test
    public void equationValuesGiveTheirSamples() {
        // A new equation node without parents is the constant 0: the update
        // stores that single value and draws no samples.
        int x = net.addNode(Nets.EQUATION, "x");
        net.setSampleCount(100);
        net.updateBeliefs();
        assertFalse(net.isValueDiscretized(x));
        assertArrayEquals(d(0), net.getNodeValue(x), 0);
        assertArrayEquals(d(0, 0, 0, 0), net.getNodeSampleStats("x"), 0);
        int[] bins = net.getNodeSampleHistogram(x, -1, 1, 4);
        assertEquals(4, bins.length);
        assertArrayEquals(new int[4], bins);
        failsWithCode(-2, "TARSK error -2 in function GetHistogram"
            + ". \nThe histogram's range is empty: low (1) must be below high (1)",
                () -> net.getNodeSampleHistogram(x, 1, 1, 4));
    }

    // x is Normal(10, 2); the discrete D decides y exactly; A depends on y's interval.
    private static final String EQUATIONS = String.join("\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<tarsk version=\"1.0\" id=\"Eq\">",
        "  <nodes>",
        "    <equation id=\"x\">",
        "      <definition lower=\"-10\" upper=\"30\">x = Normal(10, 2)</definition>",
        "    </equation>",
        "    <cpt id=\"D\">",
        "      <state id=\"Low\"/>",
        "      <state id=\"High\"/>",
        "      <probabilities>0.3 0.7</probabilities>",
        "    </cpt>",
        "    <equation id=\"y\">",
        "      <parents>D</parents>",
        "      <definition lower=\"0\" upper=\"20\">y = If(D = \"High\", 15, 5)</definition>",
        "      <discretization>",
        "        <interval label=\"Small\" upper=\"10\"/>",
        "        <interval label=\"Large\" upper=\"20\"/>",
        "      </discretization>",
        "    </equation>",
        "    <cpt id=\"A\">",
        "      <state id=\"off\"/>",
        "      <state id=\"on\"/>",
        "      <parents>y</parents>",
        "      <probabilities>0.8 0.2 0.1 0.9</probabilities>",
        "    </cpt>",
        "  </nodes>",
        "</tarsk>");

    @Test
    public void sampledEquationValuesComeAsTheirSamples() {
        net.readString(EQUATIONS);
        net.setRandSeed(7);
        net.setSampleCount(20000);
        net.updateBeliefs();
        assertFalse(net.isValueDiscretized("x"));
        double[] samples = net.getNodeValue("x");
        assertEquals(20000, samples.length);
        double sum = 0, min = Double.POSITIVE_INFINITY, max = Double.NEGATIVE_INFINITY;
        for (double v : samples) {
            sum += v;
            min = Math.min(min, v);
            max = Math.max(max, v);
        }
        double mean = sum / samples.length;
        double squares = 0;
        for (double v : samples) squares += (v - mean) * (v - mean);
        // Five standard errors of the mean of Normal(10, 2) over 20,000 draws.
        assertEquals(10, mean, 5 * 2 / Math.sqrt(20000));
        double[] stats = net.getNodeSampleStats("x");
        assertEquals(mean, stats[0], 1e-9);
        assertEquals(Math.sqrt(squares / samples.length), stats[1], 0.01);
        assertEquals(min, stats[2], 0);
        assertEquals(max, stats[3], 0);
    }

    @Test
    public void equationValuesUnderEvidenceTheSamplerCannotHonourAreDiscretized() {
        net.readString(EQUATIONS);
        net.setEvidence("A", "on");
        net.updateBeliefs();
        assertTrue(net.isValueDiscretized("y"));
        // P(y small | A on) = 0.3 * 0.2 / (0.3 * 0.2 + 0.7 * 0.9).
        double small = 0.06 / 0.69;
        assertArrayEquals(d(small, 1 - small), net.getNodeValue("y"), 1e-9);
    }

    @Test
    public void chanceNodesHaveNoIndexingParents() {
        Nets.cpt(net, "A", ids("x", "y"), ids(), null);
        int b = Nets.cpt(net, "B", ids("u", "v"), ids("A"), null);
        assertArrayEquals(new int[0], net.getValueIndexingParents(b));
        assertArrayEquals(new String[0], net.getValueIndexingParentIds("B"));
    }
}
