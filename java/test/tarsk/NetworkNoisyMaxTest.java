package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertTrue;
import static tarsk.IdForms.done;
import static tarsk.IdForms.form;
import static tarsk.Nets.d;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;
import static tarsk.Refusals.refused;

import java.util.Arrays;
import org.junit.Test;

/** The parameters of noisy-MAX nodes: parent strength orders, the expanded table and Henrion's form. */
public class NetworkNoisyMaxTest extends NetworkFixture {
    // Y (hi, mid, none) with parents A (a0, a1) and B (b0, b1, b2). Rows: A's block (a0, then the
    // fixed a1), B's block (b0, b1, the fixed b2), the leak.
    private static final double[] PARAMETERS = {
        0.5, 0.3, 0.2,
        0, 0, 1,
        0.6, 0.1, 0.3,
        0.2, 0.4, 0.4,
        0, 0, 1,
        0.05, 0.15, 0.8,
    };

    /** A -> Y <- B, C apart; Y's parameters as above, default strength orders. */
    private static Network fixture(Network n) {
        Nets.cpt(n, "A", ids("a0", "a1"), ids(), d(0.3, 0.7));
        Nets.cpt(n, "B", ids("b0", "b1", "b2"), ids(), d(0.2, 0.5, 0.3));
        Nets.cpt(n, "C", ids("c0", "c1"), ids(), d(0.5, 0.5));
        Nets.node(n, Nets.NOISY_MAX, "Y", ids("hi", "mid", "none"), ids("A", "B"), PARAMETERS);
        return n;
    }

    /** Row of the parameters of parent outcome x: its place in the strength order, after the block's offset. */
    private static int row(int offset, int[] order, int x) {
        for (int j = 0; j < order.length; j++) {
            if (order[j] == x) {
                return offset + j;
            }
        }
        throw new IllegalArgumentException();
    }

    /**
     * The table of Y computed here: the node takes the strongest (lowest) outcome any cause gives, so
     * P(Y >= k) is the product over the causes (each parent's row and the leak) of P(cause >= k).
     */
    private static double[] noisyMaxTable(double[] p, int[] orderA, int[] orderB) {
        int m = 3;
        double[] table = new double[2 * 3 * m];
        for (int a = 0; a < 2; a++) {
            for (int b = 0; b < 3; b++) {
                int[] rows = {row(0, orderA, a), row(2, orderB, b), 5};
                double[] atLeast = new double[m + 1];
                for (int k = 0; k < m; k++) {
                    double product = 1;
                    for (int r : rows) {
                        double tail = 0;
                        for (int j = k; j < m; j++) {
                            tail += p[r * m + j];
                        }
                        product *= tail;
                    }
                    atLeast[k] = product;
                }
                for (int k = 0; k < m; k++) {
                    table[(a * 3 + b) * m + k] = atLeast[k] - atLeast[k + 1];
                }
            }
        }
        return table;
    }

    @Test
    public void posteriorsFollowTheParametersAndTheStrengthOrders() {
        int[] orderB = {1, 2, 0};
        double[] table = noisyMaxTable(PARAMETERS, new int[] {0, 1}, orderB);
        Enumerator e = new Enumerator(net);
        e.add(Nets.CPT, "A", ids("a0", "a1"), ids(), d(0.3, 0.7));
        e.add(Nets.CPT, "B", ids("b0", "b1", "b2"), ids(), d(0.2, 0.5, 0.3));
        e.add(Nets.NOISY_MAX, "Y", ids("hi", "mid", "none"), ids("A", "B"), PARAMETERS, table);
        // b1 now owns B's first row, b2 the second, b0 the fixed one.
        net.setNoisyParentStrengths("Y", "B", orderB);
        assertArrayEquals(orderB, net.getNoisyParentStrengths("Y", 1));
        assertArrayEquals(new int[] {0, 1}, net.getNoisyParentStrengths(net.getNode("Y"), "A"));
        assertArrayEquals(PARAMETERS, net.getNodeDefinition("Y"), 0);
        assertArrayEquals(table, net.getNoisyExpandedDefinition("Y"), 1e-12);

        net.updateBeliefs();
        double[][] prior = e.posteriors(e.noEvidence(), new double[3][]);
        assertArrayEquals(prior[2], net.getNodeValue("Y"), 1e-12);
        int[] evidence = e.noEvidence();
        evidence[2] = 1;
        double[][] posterior = e.posteriors(evidence, new double[3][]);
        net.setEvidence("Y", "mid");
        net.updateBeliefs();
        assertArrayEquals(posterior[0], net.getNodeValue("A"), 1e-12);
        assertArrayEquals(posterior[1], net.getNodeValue("B"), 1e-12);
    }

    @Test
    public void henrionFormCombinesEachRowWithTheLeak() {
        Nets.cpt(net, "P", ids("p0", "p1"), ids(), d(0.5, 0.5));
        int n = Nets.node(net, Nets.NOISY_MAX, "N", ids("hi", "lo"), ids("P"), d(0.8, 0.2, 0, 1, 0.1, 0.9));
        // P(lo | p0 alone with the leak) = 0.2 * 0.9; fixed and leak rows as they are.
        assertArrayEquals(d(0.82, 0.18, 0, 1, 0.1, 0.9), net.getNoisyHenrionDefinition(n), 1e-12);
        // Back: P(lo) = 0.1 with a leak of 0.8 is a leak-free 0.1 / 0.8.
        net.setNoisyHenrionDefinition("N", d(0.9, 0.1, 0, 1, 0.2, 0.8));
        assertArrayEquals(d(0.875, 0.125, 0, 1, 0.2, 0.8), net.getNodeDefinition(n), 1e-12);
        assertArrayEquals(d(0.9, 0.1, 0, 1, 0.2, 0.8), net.getNoisyHenrionDefinition("N"), 1e-12);
        // The expanded table: p0 gives P(lo) = 0.125 * 0.8, p1 only the leak.
        assertArrayEquals(d(0.9, 0.1, 0.2, 0.8), net.getNoisyExpandedDefinition(n), 1e-12);
    }

    /**
     * A Henrion form is checked before it replaces the parameters: the conversion would clamp what no parameters
     * give (a NaN, a negative entry, a row not summing to 1, a changed fixed row, more than the leak allows) into
     * other numbers, so each is refused naming the node and the row, and the parameters stay.
     */
    @Test
    public void henrionFormsThatNoParametersGiveAreRefused() {
        Nets.cpt(net, "P", ids("p0", "p1"), ids(), d(0.5, 0.5));
        double[] stored = d(0.8, 0.2, 0, 1, 0.1, 0.9);
        int n = Nets.node(net, Nets.NOISY_MAX, "N", ids("hi", "lo"), ids("P"), stored);
        String head = "TARSK error -4 in function SetHenrionProbabilities. \nNode 'N': row ";
        Refusals.each(
            () -> assertArrayEquals(stored, net.getNodeDefinition(n), 0),
            refused(-4, head + "0 of its parameters in Henrion form holds a NaN entry",
                    () -> net.setNoisyHenrionDefinition(n, d(Double.NaN, 0.1, 0, 1, 0.2, 0.8))),
            refused(-4, head + "2 of its parameters in Henrion form holds an infinite entry",
                    () -> net.setNoisyHenrionDefinition(n, d(0.9, 0.1, 0, 1, Double.POSITIVE_INFINITY, 0.8))),
            refused(-4, head + "0 of its parameters in Henrion form holds the negative entry -0.5",
                    () -> net.setNoisyHenrionDefinition("N", d(1.5, -0.5, 0, 1, 0.2, 0.8))),
            refused(-4, head + "2 of its parameters in Henrion form sums to 1.3 instead of 1",
                    () -> net.setNoisyHenrionDefinition(n, d(0.9, 0.1, 0, 1, 0.5, 0.8))),
            refused(-4, head + "1 of its parameters in Henrion form must be 0, ..., 0, 1: it stands for the "
                    + "parent's distinguished outcome",
                    () -> net.setNoisyHenrionDefinition(n, d(0.9, 0.1, 0.5, 0.5, 0.2, 0.8))),
            // P(lo) = 0.9 with p0 and the leak together, above the leak's 0.8 alone.
            refused(-4, head + "0 of its parameters in Henrion form puts more probability on outcome 1 and those "
                    + "after it than the leak row does, which no parameters can give",
                    () -> net.setNoisyHenrionDefinition(n, d(0.1, 0.9, 0, 1, 0.2, 0.8)))
        );
    }

    @Test
    public void argumentChecksComeInOrder() {
        Network n = fixture(net);
        int a = n.getNode("A");
        int y = n.getNode("Y");
        String notNoisy = "Node 'A' must be of type NoisyMax";
        Refusals.all(
            // The null array is refused before anything is looked at.
            refused("Parent strenghts array cannot be null", () -> n.setNoisyParentStrengths(99, 0, null)),
            refused("Parent strenghts array cannot be null", () -> n.setNoisyParentStrengths(a, 7, null)),
            refused("Henrion probabilities array cannot be null", () -> n.setNoisyHenrionDefinition(99, null)),
            refused("Invalid node handle: 99", () -> n.setNoisyParentStrengths(99, 0, new int[2])),
            refused("Invalid node handle: 99", () -> n.getNoisyParentStrengths(99, 0)),
            refused("Invalid node handle: -1", () -> n.getNoisyExpandedDefinition(-1)),
            refused("Invalid node handle: 99", () -> n.getNoisyHenrionDefinition(99)),
            refused("Invalid node handle: 99", () -> n.setNoisyHenrionDefinition(99, d(1))),
            refused(notNoisy, () -> n.setNoisyParentStrengths(a, 0, new int[] {0, 1})),
            refused(notNoisy, () -> n.getNoisyParentStrengths("A", 0)),
            refused(notNoisy, () -> n.getNoisyExpandedDefinition("A")),
            refused(notNoisy, () -> n.getNoisyHenrionDefinition(a)),
            refused(notNoisy, () -> n.setNoisyHenrionDefinition("A", d(1))),
            refused("Invalid parent index 2 for node Y", () -> n.setNoisyParentStrengths(y, 2, new int[3])),
            refused("Invalid parent index -1 for node Y", () -> n.getNoisyParentStrengths(y, -1)),
            refused("Invalid parent index 2 for node Y", () -> n.getNoisyParentStrengths("Y", 2)),
            refused("Invalid parent strength array size for node 'Y': expected 3 and got 2",
                    () -> n.setNoisyParentStrengths(y, 1, new int[] {1, 0})),
            refused("Invalid parent strength array size for node 'Y': expected 2 and got 0",
                    () -> n.setNoisyParentStrengths("Y", "A", new int[0])),
            refused("Invalid Henrion probabilities array size for node 'Y': expected 18 and got 17",
                    () -> n.setNoisyHenrionDefinition(y, Arrays.copyOf(PARAMETERS, 17))),
            // Parents given by identifier: the child is named first.
            refused("Node 'Y' is not a child of node 'C'", () -> n.setNoisyParentStrengths(y, "C", new int[2])),
            refused("Node 'Y' is not a child of node 'C'", () -> n.getNoisyParentStrengths("Y", "C")),
            refused("Node 'A' is not a child of node 'Y'", () -> n.getNoisyParentStrengths(a, "Y")),
            refused("Invalid node identifier: 'Z'", () -> n.getNoisyParentStrengths(y, "Z")),
            refused("Unexpected null Java string: parameter 'parent' of Network.getNoisyParentStrengths",
                    () -> n.getNoisyParentStrengths(y, (String) null)),
            refused("Invalid node handle: 99", () -> n.getNoisyParentStrengths(99, "A")),
            refused("Invalid node identifier: 'Z'", () -> n.setNoisyParentStrengths("Z", "A", new int[2])),
            refused("Invalid node identifier: null", () -> n.getNoisyHenrionDefinition((String) null))
        );
        assertArrayEquals(PARAMETERS, n.getNodeDefinition(y), 0);
    }

    @Test
    public void engineRefusalsAreRaisedAndChangeNothing() {
        Network n = fixture(net);
        int y = n.getNode("Y");
        // A repeated index is no order of B's outcomes.
        failsWithCode(-4, "TARSK error -4 in function SetParentOutcomeStrengths",
                      () -> n.setNoisyParentStrengths(y, 1, new int[] {0, 0, 1}));
        failsWithCode(-4, "TARSK error -4 in function SetParentOutcomeStrengths",
                      () -> n.setNoisyParentStrengths("Y", "B", new int[] {0, 1, 3}));
        assertArrayEquals(new int[] {0, 1, 2}, n.getNoisyParentStrengths(y, 1));
        // A stored fixed row that is not 0, ..., 0, 1 has no Henrion form to come back from.
        double[] odd = PARAMETERS.clone();
        odd[3] = 0.5;
        odd[5] = 0.5;
        n.setNodeDefinition(y, odd);
        failsWithCode(-2, "TARSK error -2 in function SetHenrionProbabilities",
                      () -> n.setNoisyHenrionDefinition(y, PARAMETERS));
        assertArrayEquals(odd, n.getNodeDefinition(y), 0);
    }

    @Test
    public void synchronizedAndExpandedAreAlwaysTrue() {
        assertTrue(net.isNoisySynchronized(99));
        assertTrue(net.isNoisySynchronized((String) null));
        assertTrue(net.isNoisyExpanded(-1));
        assertTrue(net.isNoisyExpanded("nothing"));
        net.setNoisySynchronized(99, false);
        net.setNoisySynchronized("nothing", true);
    }

    private static String state(Network n) {
        return Arrays.toString(n.getNodeDefinition("Y")) + Arrays.toString(n.getNoisyParentStrengths("Y", 0))
                + Arrays.toString(n.getNoisyParentStrengths("Y", 1));
    }

    @Test
    public void identifierFormsAnswerAsHandleForms() {
        int[] order = {2, 0, 1};
        double[] henrion = {0.6, 0.3, 0.1, 0, 0, 1, 0.7, 0.2, 0.1, 0.3, 0.3, 0.4, 0, 0, 1, 0.1, 0.2, 0.7};
        IdForms.sameAsHandleForms(() -> fixture(new Network()), NetworkNoisyMaxTest::state,
            form("setNoisyParentStrengths(node id)",
                 n -> { n.setNoisyParentStrengths(3, 1, order); return done(); },
                 n -> { n.setNoisyParentStrengths("Y", 1, order); return done(); }),
            form("setNoisyParentStrengths(parent id)",
                 n -> { n.setNoisyParentStrengths(3, 1, order); return done(); },
                 n -> { n.setNoisyParentStrengths(3, "B", order); return done(); }),
            form("setNoisyParentStrengths(both ids)",
                 n -> { n.setNoisyParentStrengths(3, 1, order); return done(); },
                 n -> { n.setNoisyParentStrengths("Y", "B", order); return done(); }),
            form("setNoisyParentStrengths(both ids, refused)",
                 n -> { n.setNoisyParentStrengths(3, 1, new int[] {1, 1, 1}); return done(); },
                 n -> { n.setNoisyParentStrengths("Y", "B", new int[] {1, 1, 1}); return done(); }),
            form("getNoisyParentStrengths(node id)", n -> n.getNoisyParentStrengths(3, 1),
                 n -> n.getNoisyParentStrengths("Y", 1)),
            form("getNoisyParentStrengths(parent id)", n -> n.getNoisyParentStrengths(3, 0),
                 n -> n.getNoisyParentStrengths(3, "A")),
            form("getNoisyParentStrengths(both ids)", n -> n.getNoisyParentStrengths(3, 1),
                 n -> n.getNoisyParentStrengths("Y", "B")),
            form("getNoisyExpandedDefinition", n -> n.getNoisyExpandedDefinition(3),
                 n -> n.getNoisyExpandedDefinition("Y")),
            form("getNoisyHenrionDefinition", n -> n.getNoisyHenrionDefinition(3),
                 n -> n.getNoisyHenrionDefinition("Y")),
            form("setNoisyHenrionDefinition", n -> { n.setNoisyHenrionDefinition(3, henrion); return done(); },
                 n -> { n.setNoisyHenrionDefinition("Y", henrion); return done(); }),
            form("getNoisyExpandedDefinition(not noisy)", n -> n.getNoisyExpandedDefinition(0),
                 n -> n.getNoisyExpandedDefinition("A")));
    }
}
