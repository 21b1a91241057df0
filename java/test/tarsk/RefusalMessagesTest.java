package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.Test;
import org.junit.function.ThrowingRunnable;

/**
 * A refused operation says why: its exception carries the messages the engine logged during
 * that call (and only those), with the code of the fault.
 */
public class RefusalMessagesTest extends NetworkFixture {
    private static final String NOT_A_LIKELIHOOD = " of the virtual evidence for node 'A' is %s: each must lie between"
            + " 0 and 1";

    @Test
    public void virtualEvidenceThatIsNoLikelihoodIsRefusedWithTheReason() {
        int a = Nets.cpt(net, "A", ids("a0", "a1", "a2"), ids(), d(0.2, 0.3, 0.5));
        Object[][] cases = {
            {d(0.5, Double.NaN, 0.5), -4, "Likelihood 1" + String.format(NOT_A_LIKELIHOOD, "nan")},
            {d(-0.25, 0.5, 0.5), -4, "Likelihood 0" + String.format(NOT_A_LIKELIHOOD, "-0.25")},
            {d(0.5, 0.5, Double.POSITIVE_INFINITY), -4, "Likelihood 2" + String.format(NOT_A_LIKELIHOOD, "inf")},
            {d(0, 0, 0), -3, "The virtual evidence for node 'A' gives every outcome the likelihood 0: at least one"
                + " must be positive"},
            {d(0.5, 0.5), -2, "Virtual evidence for node 'A' needs one likelihood per outcome (3), not 2"},
        };
        for (Object[] c : cases) {
            failsWithCode((Integer) c[1], "TARSK error " + c[1] + " in function SetVirtualEvidence. \n" + c[2],
                          () -> net.setVirtualEvidence(a, (double[]) c[0]));
            assertFalse(net.isVirtualEvidence(a));
        }
    }

    /**
     * A noisy-MAX node of 64 binary parents holds 130 parameters and stands for a table of 2^65
     * entries (2^64 parent configurations, two outcomes each), more than one table can index: every
     * operation that needs the table refuses it with -42, naming the node and the size (the size
     * arithmetic's own text, the name of a C++ function, reached the user with code 0 or after
     * "Table too large: "). Nothing is changed.
     */
    @Test
    public void aComputedTableBeyondWhatATableCanHoldIsRefusedNamingTheNode() throws IOException {
        int x = net.addNode(Nets.NOISY_MAX, "X");
        for (int i = 0; i < 64; i++) {
            net.addArc(net.addNode(Nets.CPT, "p" + i), x);
        }
        String table = "he table of node 'X' would have 36893488147419103232 entries (2 outcomes in each of the "
                + "18446744073709551616 configurations of its 64 parents), more than the 2147483647 one table can hold";
        Path dir = Files.createTempDirectory("tarsk-huge");
        try {
            Object[][] cases = {
                {"UpdateBeliefs", "The relevant sub-networks could not be built: t", (ThrowingRunnable) net::updateBeliefs},
                {"getNoisyExpandedDefinition", "T", (ThrowingRunnable) () -> net.getNoisyExpandedDefinition(x)},
                {"SetEvidence", "Table too large while working out what the finding implies: t",
                    (ThrowingRunnable) () -> net.setEvidence("p0", 0)},
                {"setNodeType", "T", (ThrowingRunnable) () -> net.setNodeType(x, Nets.CPT)},
                {"WriteFile", "Table too large: t", (ThrowingRunnable) () -> net.writeFile(dir.resolve("x.dne").toString())},
                {"WriteFile", "Table too large: t", (ThrowingRunnable) () -> net.writeFile(dir.resolve("x.net").toString())},
            };
            for (Object[] c : cases) {
                failsWithCode(-42, "TARSK error -42 in function " + c[0] + ". \n" + c[1] + table, (ThrowingRunnable) c[2]);
            }
            try (java.util.stream.Stream<Path> files = Files.list(dir)) {
                assertEquals(0, files.count());
            }
        } finally {
            Files.delete(dir);
        }
        assertEquals(Nets.NOISY_MAX, net.getNodeType(x));
        assertFalse(net.isEvidence("p0"));
        assertEquals(64, net.getParents(x).length);
    }

    @Test
    public void contradictoryEvidenceNamesTheOutcomeTheOtherEvidenceImplies() {
        // Y = X, deterministically: evidence on Y propagates to X.
        Nets.node(net, Nets.TRUTH_TABLE, "X", ids("x0", "x1"), ids(), d(1, 0));
        Nets.node(net, Nets.TRUTH_TABLE, "Y", ids("y0", "y1"), ids("X"), d(1, 0, 0, 1));
        net.setEvidence("Y", "y0");
        failsWithCode(-26, "TARSK error -26 in function SetEvidence. \nOutcome 'x1' of node 'X' contradicts the evidence"
                + " of other nodes, which implies its outcome 'x0'", () -> net.setEvidence("X", "x1"));
        // The implied outcome itself is fine.
        net.setEvidence("X", "x0");
        assertEquals(0, net.getEvidence("X"));
    }

    /**
     * A finding its own table rules out where its parent's evidence puts the parent is a
     * contradiction of the evidence (-26) in either order, nothing being set: B's table gives b1
     * probability 0 where A = a0 (without implying another outcome there), and B = b1 implies A = a1.
     */
    @Test
    public void aFindingItsOwnTableRulesOutIsAContradictionInEitherOrder() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        Nets.cpt(net, "B", ids("b0", "b1", "b2"), ids("A"), d(0.5, 0, 0.5, 0.2, 0.6, 0.2));
        net.setEvidence("A", "a0");
        failsWithCode(-26, "TARSK error -26 in function SetEvidence. \nERROR: conflicting evidence: outcome [b1] of node "
                + "[B] is impossible: the table of node [B] gives it probability 0 where A = a0",
                () -> net.setEvidence("B", "b1"));
        assertFalse(net.isEvidence("B"));
        net.clearAllEvidence();
        net.setEvidence("B", "b1");
        failsWithCode(-26, "TARSK error -26 in function SetEvidence. \nOutcome 'a0' of node 'A' contradicts the evidence"
                + " of other nodes, which implies its outcome 'a1'", () -> net.setEvidence("A", "a0"));
        assertTrue(net.isPropagatedEvidence("A"));
        assertEquals(1, net.getEvidence("A"));
    }

    @Test
    public void aTableHoldingNaNIsTheFaultNamedBySearchAndProbability() {
        int a = Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        net.setNodeDefinition(a, d(Double.NaN, 0.5));
        String why = ". \nNode 'A': row 0 of its probability table holds a NaN entry";
        failsWithCode(-4, "TARSK error -4 in function AnnealedMPE" + why, net::mostProbableExplanation);
        // The code of the fault, not -42, the code of exhausted memory.
        failsWithCode(-4, "TARSK error -4 in function ProbEvidence" + why, net::probEvidence);
    }

    @Test
    public void anEmptyNetworkFileSaysItIsEmpty() throws IOException {
        Path dir = Files.createTempDirectory("tarsk-empty");
        try {
            for (String name : new String[] {"empty.vrk", "empty.net", "empty.dne"}) {
                Path file = Files.write(dir.resolve(name), new byte[0]);
                failsWithCode(-102, "TARSK error -102 in function ReadFile. \nERROR: The file is empty",
                              () -> net.readFile(file.toString()));
                Files.delete(file);
            }
        } finally {
            Files.delete(dir);
        }
    }

    /** Umbrella after a forecast of the weather: the parent of the decision is the forecast. */
    private void umbrellaDiagram() {
        Nets.cpt(net, "Weather", ids("rain", "dry"), ids(), d(0.3, 0.7));
        Nets.cpt(net, "Forecast", ids("wet", "fine"), ids("Weather"), d(0.8, 0.2, 0.1, 0.9));
        Nets.node(net, Nets.DECISION, "Umbrella", ids("take", "leave"), ids("Forecast"), null);
        net.addNode(Nets.UTILITY, "Comfort");
        net.addArc("Weather", "Comfort");
        net.addArc("Umbrella", "Comfort");
        net.setNodeDefinition("Comfort", d(70, 0, 20, 100));
    }

    /** Refusals that once gave only the code and the operation: each says what is wrong and where. */
    @Test
    public void refusalsNameTheirCauseAndTheNodes() {
        int a = Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        int b = Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(0.5, 0.5, 0.5, 0.5));
        int e = net.addNode(Nets.EQUATION, "E");
        net.setSliceCount(3);
        Object[][] cases = {
            {-2, "AddTemporalArc", "Cannot add the temporal arc from 'A' to 'B': node 'A' is a contemporal node, and "
                + "temporal arcs join plate nodes only", (ThrowingRunnable) () -> net.addTemporalArc(a, b, 1)},
            {-2, "setNodeTemporalType", "Node 'A' cannot become a plate node: its child 'B' is a contemporal node, and "
                + "a plate node's children must be plate or terminal nodes", (ThrowingRunnable) () -> net.setNodeTemporalType(a, 3)},
            {-51, "SetTemporalEvidence", "Cannot set the evidence of slice 1 of node 'A': it is a contemporal node, and "
                + "only plate nodes have evidence per slice", (ThrowingRunnable) () -> net.setTemporalEvidence(a, 1, 0)},
            {-2, "RemoveOutcome", "Cannot remove outcome 1 of node 'B': a node keeps at least two outcomes",
                (ThrowingRunnable) () -> net.deleteOutcome(b, 1)},
            {-2, "RenameOutcome", "Cannot rename outcome 0 of node 'A': the identifier 'x<y' is invalid - it should "
                + "start with a letter and contain only letters, digits and underscores",
                (ThrowingRunnable) () -> net.setOutcomeId(a, 0, "x<y")},
            // Not an outcome index out of "0..-52": an equation node has none.
            {0, null, "Invalid outcome index 0 for node 'E': an equation node has no outcomes (its evidence is a "
                + "number: setContEvidence)", (ThrowingRunnable) () -> net.setEvidence(e, 0)},
        };
        for (Object[] c : cases) {
            String message = (String) c[2];
            if (c[1] != null) {
                message = "TARSK error " + c[0] + " in function " + c[1] + ". \n" + message;
            }
            failsWithCode((Integer) c[0], message, (ThrowingRunnable) c[3]);
        }
        assertEquals(0, net.getNodeTemporalType(a));
        assertArrayEquals(new String[] {"a0", "a1"}, net.getOutcomeIds(a));
        assertEquals(0, net.getParents(b).length - 1);
    }

    @Test
    public void theBestPolicyAlgorithmNamesTheDecisionAndTheParentWithoutEvidence() {
        umbrellaDiagram();
        net.setInfluenceDiagramAlgorithm(Algorithm.ID_BEST_POLICY);
        failsWithCode(-2, "TARSK error -2 in function UpdateBeliefs. \nCan't solve this network using best policy "
                + "algorithm: it recommends a choice for the first decision without evidence, 'Umbrella', only when "
                + "every node observed before it (its parents) has evidence, and its parent 'Forecast' has none: set "
                + "its evidence, or solve with Cooper's algorithm (influence-diagram algorithm 0)", net::updateBeliefs);
        net.setEvidence("Forecast", "wet");
        net.updateBeliefs();
    }

    /** The best-policy algorithm values the first decision alone: no update would value a later one. */
    @Test
    public void aLaterDecisionAfterTheBestPolicySolvePointsToCoopersAlgorithm() {
        umbrellaDiagram();
        Nets.node(net, Nets.DECISION, "Dry", ids("towel", "none"), ids("Umbrella", "Weather"), null);
        net.setInfluenceDiagramAlgorithm(Algorithm.ID_BEST_POLICY);
        net.setEvidence("Forecast", "wet");
        net.updateBeliefs();
        assertTrue(net.isValueValid("Umbrella"));
        String solver = "the best-policy algorithm (influence-diagram algorithm 1) recommends a choice for the first "
                + "decision without evidence, 'Umbrella', and ";
        fails("Value not valid - node 'Dry': " + solver + "gives the later decisions no value; Cooper's algorithm "
                + "(influence-diagram algorithm 0, setInfluenceDiagramAlgorithm) gives every decision its policy",
                () -> net.getNodeValue("Dry"));
        fails("Value not valid - node 'Weather': " + solver + "computes no belief or expected utility; Cooper's "
                + "algorithm (influence-diagram algorithm 0, setInfluenceDiagramAlgorithm) computes them",
                () -> net.getNodeValue("Weather"));
        net.setInfluenceDiagramAlgorithm(Algorithm.ID_COOPER);
        net.updateBeliefs();
        // P(rain | wet) = 0.24 / 0.31.
        assertArrayEquals(d(0.24 / 0.31, 0.07 / 0.31), net.getNodeValue("Weather"), 1e-12);
    }

    /** A decision no utility depends on gets no policy from Cooper's algorithm: no update would give one. */
    @Test
    public void aDecisionNoUtilityDependsOnSaysItHasNoPolicy() {
        umbrellaDiagram();
        Nets.node(net, Nets.DECISION, "Wait", ids("now", "later"), ids("Forecast"), null);
        net.updateBeliefs();
        assertTrue(net.isValueValid("Umbrella"));
        fails("Value not valid - node 'Wait': it has no policy because no utility depends on it (neither directly "
                + "nor through what is observed before a later decision): every choice is worth the same",
                () -> net.getNodeValue("Wait"));
        net.setEvidence("Forecast", "wet");
        fails("Value not valid - node 'Wait': update the beliefs (updateBeliefs) to compute it",
                () -> net.getNodeValue("Wait"));
    }

    @Test
    public void aTriangulationRefusedForItsCriterionSaysSoAndNotThatMemoryRanOut() {
        // R0 -> R1 -> R2 -> R3 -> R4 <- R5 <- R0: a cycle that needs a choice of the criterion.
        for (int i = 0; i < 6; i++) {
            net.addNode(Nets.CPT, "R" + i);
        }
        for (int i = 0; i < 4; i++) {
            net.addArc(i, i + 1);
        }
        net.addArc(0, 5);
        net.addArc(5, 4);
        net.setUserProperties(new UserProperty[] {new UserProperty("VRK_TRIANG_HEUR", "4")});
        failsWithCode(-42, "TARSK error -42 in function UpdateBeliefs. \nThe junction tree could not be built: the "
                + "network property VRK_TRIANG_HEUR is 4, which names no elimination criterion (1 smallest clique "
                + "table, 2 fewest fill-in edges, 3 smallest clique table and then fewest fill-in edges; the negative "
                + "values break ties the other way)", net::updateBeliefs);
        net.setUserProperties(new UserProperty[] {new UserProperty("VRK_TRIANG_HEUR", "2")});
        net.updateBeliefs();
    }

    @Test
    public void nullArgumentsOfConstructorsAreRefusedLikeThoseOfNatives() {
        fails("Unexpected null Java object: parameter 'net' of the constructor ValueOfInfo(Network)",
              () -> new ValueOfInfo(null));
        fails("Unexpected null Java object: parameter 'net' of the constructor DiagNetwork(Network)",
              () -> new DiagNetwork(null));
        // And a native's own null argument.
        fails("Unexpected null Java string: parameter 'path' of Network.writeFile", () -> net.writeFile(null));
    }

    private static String head(int code, String op) {
        return "TARSK error " + code + " in function " + op + ". \n";
    }

    /**
     * Chance node A (a0, a1) with child B, utility U over A, decision D, equation E and a DeMorgan
     * node M; the refusals that once gave only their code and operation, each with the reason a
     * user needs, and none of them changes the network.
     */
    @Test
    public void refusalsOfTheNetworkSayWhatIsWrong() {
        int a = Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.4, 0.6));
        int b = Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(0.9, 0.1, 0.2, 0.8));
        int u = net.addNode(Nets.UTILITY, "U");
        net.addArc("A", "U");
        int dec = Nets.node(net, Nets.DECISION, "D", ids("go", "stay"), ids(), null);
        int e = net.addNode(Nets.EQUATION, "E");
        net.addNode(NodeType.DEMORGAN, "M");
        String before = net.writeString();
        String noMean = ": only chance nodes whose outcomes have point values or intervals, and equation nodes, have a"
            + " mean";
        String noNumbers = "Node 'A' has neither point values nor intervals, so its outcomes have no numbers to average"
            + " (setPointValues, setIntervals)";
        Refusals.each(() -> assertEquals(before, net.writeString()),
            Refusals.refused(-19, head(-19, "AddArc") + "Cannot add the cost arc from 'A' to 'U': node 'U': a utility"
                + " node has no outcomes, and cost arcs join nodes with outcomes", () -> net.addCostArc(a, u)),
            Refusals.refused(-2, head(-2, "CreateSubmodel") + "There is no submodel with the handle 5 to hold the new"
                + " submodel", () -> net.addSubmodel(5, "S")),
            Refusals.refused(-2, head(-2, "ClearEvidence") + "Node 'A' has no evidence to clear",
                () -> net.clearEvidence(a)),
            Refusals.refused(-51, head(-51, "ClearEvidence") + "Node 'U' is a utility node, which takes no evidence",
                () -> net.clearEvidence(u)),
            Refusals.refused(-2, head(-2, "RemoveArc") + "There is no arc from 'B' to 'A': the arc goes from 'A' to"
                + " 'B'", () -> net.deleteArc(b, a)),
            Refusals.refused(-2, head(-2, "RemoveArc") + "There is no cost arc from 'A' to 'B'",
                () -> net.deleteCostArc(a, b)),
            Refusals.refused(-2, head(-2, "GetControlledValue") + "Node 'A' is not controlled: setControlledValue"
                + " controls it", () -> net.getControlledValue(a)),
            Refusals.refused(-2, head(-2, "GetControlledValue") + "Node 'B' is not controlled: setControlledValue"
                + " controls it", () -> net.getControlledValueId("B")),
            Refusals.refused(-3, head(-3, "GetIntervals") + "Node 'A' has no intervals", () -> net.getIntervals(a)),
            Refusals.refused(-3, head(-3, "RemoveIntervals") + "Node 'A' has no intervals",
                () -> net.removeIntervals(a)),
            Refusals.refused(-3, head(-3, "GetPointValues") + "Node 'A' has no point values",
                () -> net.getPointValues(a)),
            Refusals.refused(-3, head(-3, "RemovePointValues") + "Node 'A' has no point values",
                () -> net.removePointValues(a)),
            Refusals.refused(-4, head(-4, "GetMean") + "The value of node 'A' is not valid: update the beliefs"
                + " (updateBeliefs) to compute it", () -> net.getNodeMean(a)),
            Refusals.refused(-51, head(-51, "GetMean") + "Node 'U' is a utility node" + noMean,
                () -> net.getNodeMean(u)),
            Refusals.refused(-51, head(-51, "GetStdDev") + "Node 'U' is a utility node" + noMean,
                () -> net.getNodeStdDev("U")),
            Refusals.refused(-51, head(-51, "GetTemporalMeanStdDev") + "Node 'A' is a contemporal node: only plate"
                + " nodes have a value per slice", () -> net.getNodeTemporalMean(a)),
            Refusals.refused(-51, head(-51, "GetTemporalMeanStdDev") + "Node 'B' is a contemporal node: only plate"
                + " nodes have a value per slice", () -> net.getNodeTemporalStdDev(b)),
            Refusals.refused(-2, head(-2, "GetVirtualEvidence") + "Node 'A' has no virtual evidence",
                () -> net.getVirtualEvidence(a)),
            Refusals.refused(-51, head(-51, "SetVirtualEvidence") + "Node 'D' is a decision node, which takes an"
                + " outcome as evidence but no virtual evidence", () -> net.setVirtualEvidence(dec, d(0.5, 0.5))),
            Refusals.refused(-3, head(-3, "SetEvidence") + "Node 'A' has no intervals, so a number cannot select one"
                + " of its outcomes (setIntervals gives it some)", () -> net.setContEvidence(a, 0.5)),
            Refusals.refused(-4, head(-4, "SetIntervals") + "The bounds of the intervals of node 'A' must ascend:"
                + " bound 2 (1) does not follow bound 1 (2)", () -> net.setIntervals(a, d(0, 2, 1, 3), false)),
            Refusals.refused(-2, head(-2, "SetIntervals") + "The intervals of node 'A' need at least 3 bounds (two"
                + " outcomes), not 2", () -> net.setIntervals(a, d(0, 1), false)),
            Refusals.refused(-2, head(-2, "SetPointValues") + "Node 'A' has 2 outcomes and needs one point value per"
                + " outcome, not 3", () -> net.setPointValues(a, d(1, 2, 3))),
            Refusals.refused(-51, head(-51, "setNodeType") + "Cannot give node 'A' the type 19: it is no node type"
                + " (the types are 4 (equation), 8 (utility), 17 (decision), 18 (chance), 20 (deterministic), 50"
                + " (CAST), 82 (DeMorgan), 146 (noisy-MAX), 274 (noisy-adder) and 520 (multi-attribute utility))",
                () -> net.setNodeType(a, 19)),
            Refusals.refused(-2, head(-2, "UnrollNetwork") + "The network has no temporal plate to unroll: give it a"
                + " slice count and plate nodes first (setSliceCount, setNodeTemporalType)", net::unroll),
            Refusals.refused("Node 'U' has no outcome identifiers: a utility node has no outcomes",
                () -> net.getOutcomeIds(u)),
            Refusals.refused("Value not valid - node 'B': update the beliefs (updateBeliefs) to compute it",
                () -> net.getNodeValue(b)),
            Refusals.refused("Cannot set the definition of the equation node 'E' as an array of doubles: an equation"
                + " node has no table of numbers (its equation defines it: setNodeEquation)",
                () -> net.setNodeDefinition(e, d(1))));
        // As the refusal of its virtual evidence says, a decision takes an outcome as evidence.
        net.setEvidence(dec, 1);
        assertEquals(1, net.getEvidence(dec));
        net.clearEvidence(dec);
        // Once beliefs are updated the mean needs numbers for the outcomes.
        net.deleteNode(u);
        net.deleteNode(dec);
        net.deleteNode(e);
        net.updateBeliefs();
        Refusals.all(Refusals.refused(-3, head(-3, "GetMean") + noNumbers, () -> net.getNodeMean(a)));
    }

    /** A plate node P of a network of 3 slices, with evidence in slice 1 only. */
    @Test
    public void temporalRefusalsSayWhatIsWrong() {
        Nets.cpt(net, "P", ids("p0", "p1"), ids(), d(0.5, 0.5));
        net.setSliceCount(3);
        net.setNodeTemporalType("P", 3);
        net.setTemporalEvidence("P", 1, 1);
        Nets.cpt(net, "C", ids("c0", "c1"), ids(), d(0.5, 0.5));
        Refusals.all(
            Refusals.refused(-51, head(-51, "AddArc") + "Cannot add the arc from a plate node 'P' to a contemporal"
                + " node 'C': a plate node has a value in every slice, so its children can only be plate nodes (in the"
                + " same slice) or terminal nodes (after the last slice); a contemporal or anchor node exists once,"
                + " outside the slices", () -> net.addArc("P", "C")),
            Refusals.refused("Cannot set the temporal definition of the chance node 'P' as an array of doubles for"
                + " order 1: the node has no temporal parents of that order (a temporal arc of order 1 to it makes"
                + " one: addTemporalArc)", () -> net.setNodeTemporalDefinition("P", 1, d(0.5, 0.5, 0.5, 0.5))),
            Refusals.refused(-2, head(-2, "GetTemporalEvidence") + "Node 'P' has no number as evidence in slice 1:"
                + " its evidence there is an outcome (getTemporalEvidence)", () -> net.getTemporalContEvidence("P", 1)),
            Refusals.refused(-2, head(-2, "GetTemporalEvidence") + "Node 'P' has no outcome as evidence in slice 2",
                () -> net.getTemporalEvidence("P", 2)),
            Refusals.refused(-2, head(-2, "ClearTemporalEvidence") + "Node 'P' has no evidence in slice 0 to clear",
                () -> net.clearTemporalEvidence("P", 0)));
        assertEquals(1, net.getTemporalEvidence("P", 1));
    }

    /**
     * A diagnosis session over F (fault faulty) with the test T and G (fault broken), a data set
     * of the columns F and T, a validator of F over it, and the other objects whose refusals gave
     * only their code, or said too little: each now names what is wrong, and the valid choices.
     */
    @Test
    public void refusalsOfSessionsDataAndLearnersSayWhatIsWrong() throws IOException {
        Nets.faultsAndTest(net);
        try (DiagNetwork diag = new DiagNetwork(net);
             tarsk.learning.DataSet data = new tarsk.learning.DataSet();
             tarsk.learning.NaiveBayes bayes = new tarsk.learning.NaiveBayes();
             Network empty = new Network();
             DiagNetwork noFaults = new DiagNetwork(empty)) {
            data.addIntVariable("F", -1);
            data.addIntVariable("T", -1);
            for (int r = 0; r < 4; r++) {
                data.addEmptyRecord();
                data.setInt(0, r, r % 2);
                data.setInt(1, r, r / 2);
            }
            String measures = "; the measures are ";
            String single = "0x200 (the change of the entropy of the pursued fault relative to its prior entropy), 0x400"
                + " (the change of that entropy, in bits) and 0x800 (the largest change of the pursued fault's"
                + " probability, signed)";
            Refusals.all(
                Refusals.refused(-2, head(-2, "SetSingleFaultAlgorithm") + "0x101 is no single-fault measure" + measures
                    + single, () -> diag.setSingleFaultAlgorithm(0x101)),
                Refusals.refused(-2, head(-2, "SetPursuedFaults") + "There is no fault 5 to pursue: the session's faults"
                    + " have the indices 0..1", () -> diag.setPursuedFaults(new int[] {0, 5})),
                Refusals.refused(-2, head(-2, "FindFault") + "Outcome 'ok' of node 'F' is no fault of this session: the"
                    + " faults of node 'F' are its outcomes 'faulty'", () -> diag.getFaultIndex("F", "ok")),
                Refusals.refused(-2, head(-2, "ReleaseObservation") + "Node 'T' has no observed outcome to release",
                    () -> diag.releaseObservation("T")),
                Refusals.refused(-2, head(-2, "UpdateTestStrengths") + "The session has no faults to pursue, so no test"
                    + " can be ranked: mark target nodes and their fault outcomes (setNodeDiagType, setFaultOutcome) and"
                    + " restart the session", noFaults::update),
                Refusals.refused(-32, head(-32, "addIntVariable") + "The data set has a variable 'T' already (column"
                    + " 1): identifiers of variables are unique", () -> data.addIntVariable("T", -1)),
                Refusals.refused(-32, head(-32, "addFloatVariable") + "The data set has a variable 'F' already (column"
                    + " 0): identifiers of variables are unique", () -> data.addFloatVariable("F", Float.NaN)),
                Refusals.refused(-2, head(-2, "Learn") + "NaiveBayes: no class variable was named: name it"
                    + " (setClassVariableId)", () -> bayes.learn(data)));
            // The valid codes are listed in full for the multi-fault measures too.
            TARSKException e = assertThrows(TARSKException.class, () -> diag.setMultiFaultAlgorithm(0x108));
            assertEquals(-2, e.getErrorCode());
            assertTrue(e.getMessage(), e.getMessage().startsWith(head(-2, "SetMultiFaultAlgorithm") + "0x108 is no"
                + " multi-fault measure; the measures are 0x101 to 0x105 (distances"));
            for (String code : new String[] {"0x41", "0x81", "0x0a", "0x12", "0x22", "0x0c", "0x14", "0x24"}) {
                assertTrue(e.getMessage(), e.getMessage().contains(code));
            }
            assertEquals(0x800, diag.getSingleFaultAlgorithm());
            assertEquals(0x101, diag.getMultiFaultAlgorithm());
            assertEquals(2, data.getVariableCount());
            try (tarsk.learning.Validator validator = new tarsk.learning.Validator(net, data,
                    new tarsk.learning.DataMatch[] {new tarsk.learning.DataMatch(0, net.getNode("F"))})) {
                String noClass = "Node 'T' is no class node of this validator: add it (addClassNode) and run a"
                    + " validation";
                Refusals.all(
                    Refusals.refused(-30, head(-30, "AddClassNode") + "Node 'T' has no column in the validator's"
                        + " matching, so its predictions cannot be compared with the data: match it to a column when"
                        + " the validator is made", () -> validator.addClassNode("T")),
                    Refusals.refused(-2, head(-2, "GetConfusionMatrix") + noClass,
                        () -> validator.getConfusionMatrix("T")),
                    Refusals.refused(-2, head(-2, "GetAccuracy") + noClass, () -> validator.getAccuracy("T", 0)),
                    Refusals.refused(-30, head(-30, "GetROC") + noClass, () -> validator.getROC("T", 0)),
                    Refusals.refused(-30, head(-30, "GetCalibrationCurveB") + noClass,
                        () -> validator.getCalibrationCurveB("T", 0, 2)),
                    Refusals.refused(-30, head(-30, "GetCalibrationCurveMA") + noClass,
                        () -> validator.getCalibrationCurveMA("T", 0, 1)));
                validator.addClassNode("F");
                Refusals.all(Refusals.refused(-4, head(-4, "GetAccuracy") + "No validation has run yet: run one (test,"
                    + " kFold or leaveOneOut) first", () -> validator.getAccuracy("F", 0)));
            }
        }
    }

    /** What a value-of-information request and the Ergo format cannot take, and why. */
    @Test
    public void decisionsAreNamedWhereTheyCannotGo() throws IOException {
        umbrellaDiagram();
        try (ValueOfInfo voi = new ValueOfInfo(net)) {
            fails("Cannot set decision on ValueOfInfo object to node Weather: node 'Weather' is a chance node; the"
                + " decision is one of the decision nodes 'Umbrella'", () -> voi.setDecision("Weather"));
        }
        Path dir = Files.createTempDirectory("tarsk-erg");
        Path file = dir.resolve("umbrella.erg");
        try {
            failsWithCode(-2, head(-2, "WriteFile") + "Node 'Umbrella': ERROR: This Network cannot be saved in Ergo"
                + " format: it is a decision node, and the format holds chance nodes only (decision, utility,"
                + " multi-attribute utility and equation nodes cannot be written)", () -> net.writeFile(file.toString()));
            assertFalse(Files.exists(file));
        } finally {
            Files.deleteIfExists(file);
            Files.delete(dir);
        }
    }

    /** A file cut short is incomplete (-128), never the tokenizer's end of input (-111), in every text format. */
    @Test
    public void aFileCutShortIsIncomplete() throws IOException {
        Path dir = Files.createTempDirectory("tarsk-cut");
        String[][] cases = {
            {"cut.erg", "2\n\n2\t2\n", "The file ends where the number of parents should stand"},
            {"header.erg", "1\n2\n0\n/*\tProbabilities\t*/\n", "The file ends where the table size should stand"},
            {"cut.dsc", "belief network \"x\"\nnode A {\n  type : discrete [ 2 ] = { \"a\", \"b\" };\n",
             "The file ends inside a block"},
        };
        try {
            for (String[] c : cases) {
                Path file = dir.resolve(c[0]);
                Files.write(file, c[1].getBytes(StandardCharsets.US_ASCII));
                try {
                    TARSKException e = assertThrows(TARSKException.class, () -> net.readFile(file.toString()));
                    assertEquals(c[0], -128, e.getErrorCode());
                    assertTrue(e.getMessage(), e.getMessage().contains(c[2]));
                } finally {
                    Files.delete(file);
                }
            }
        } finally {
            Files.delete(dir);
        }
    }

    @Test
    public void theMessagesOfAnEarlierCallAreNotRepeated() {
        int a = Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        assertThrows(TARSKException.class, () -> net.setVirtualEvidence(a, d(-1, 1)));
        assertThrows(TARSKException.class, () -> net.readString("<tarsk version=\"1.1\"/>"));
        // A refusal says only why it failed itself.
        failsWithCode(-2, "TARSK error -2 in function RemoveArc. \nNode 'A' has no arc to itself",
                      () -> net.deleteArc(a, a));
    }
}
