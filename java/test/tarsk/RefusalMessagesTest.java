package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertThrows;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import java.io.IOException;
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

    @Test
    public void theMessagesOfAnEarlierCallAreNotRepeated() {
        int a = Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        assertThrows(TARSKException.class, () -> net.setVirtualEvidence(a, d(-1, 1)));
        assertThrows(TARSKException.class, () -> net.readString("<tarsk version=\"1.1\"/>"));
        // A refusal that logged nothing itself ends after the operation.
        failsWithCode(-2, "TARSK error -2 in function RemoveArc", () -> net.deleteArc(a, a));
    }
}
