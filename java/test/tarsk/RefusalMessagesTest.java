package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertThrows;
import static tarsk.Nets.d;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.Test;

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

    @Test
    public void theMessagesOfAnEarlierCallAreNotRepeated() {
        int a = Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.5, 0.5));
        assertThrows(TARSKException.class, () -> net.setVirtualEvidence(a, d(-1, 1)));
        assertThrows(TARSKException.class, () -> net.readString("<tarsk version=\"1.1\"/>"));
        // A refusal that logged nothing itself ends after the operation.
        failsWithCode(-2, "TARSK error -2 in function RemoveArc", () -> net.deleteArc(a, a));
    }
}
