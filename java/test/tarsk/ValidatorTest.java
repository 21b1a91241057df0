package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Refusals.refused;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.After;
import org.junit.Test;
import tarsk.learning.Curve;
import tarsk.learning.DataMatch;
import tarsk.learning.DataSet;
import tarsk.learning.EM;
import tarsk.learning.Validator;

/**
 * tarsk.learning.Validator over C -> E (three outcomes each): E = e_j makes c_j the most probable
 * class; without E the prior (0.5, 0.3, 0.2) predicts c0.
 */
public class ValidatorTest {
    private final Network net = new Network();
    private final DataSet data = new DataSet();
    private final EM em = new EM();
    private Validator validator;

    @After
    public void close() {
        if (validator != null) {
            validator.close();
        }
        em.close();
        data.close();
        net.close();
    }

    /** Records (C, E), -1 missing: predictions 0, 0, 1, 1, 0, 2, 0 (prior), none (no class value). */
    private void classifier() {
        Nets.cpt(net, "C", Nets.ids("c0", "c1", "c2"), Nets.ids(), d(0.5, 0.3, 0.2));
        Nets.cpt(net, "E", Nets.ids("e0", "e1", "e2"), Nets.ids("C"), d(0.8, 0.1, 0.1, 0.1, 0.8, 0.1, 0.1, 0.1, 0.8));
        data.addIntVariable("C", -1);
        data.addIntVariable("E", -1);
        int[][] rows = {{0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 2}, {1, -1}, {-1, 0}};
        Nets.addIntRecords(data, rows);
        DataMatch[] matching = {new DataMatch(0, net.getNode("C")), new DataMatch(1, net.getNode("E"))};
        validator = new Validator(net, data, matching);
    }

    /**
     * C -> E, where E = e2 is impossible (P(e2 | C) = 0): of nine records (C, E) the two with E = e2
     * cannot be evaluated. They are left out of the confusion matrix and the ROC curve alike, and
     * the run counts them in the network's log. P(c1 | e0) = 1/4, P(c1 | e1) = 3/4: positives
     * (C = c1) score 3/4, 1/4, 3/4, 3/4, negatives 1/4, 3/4, 1/4; the area is the share of
     * (positive, negative) pairs in the right order, ties counting half: (1 + 3 * 2.5) / 12.
     */
    @Test
    public void recordsWithImpossibleEvidenceAreLeftOutOfEveryResultAndCounted() throws IOException {
        Nets.cpt(net, "C", Nets.ids("c0", "c1"), Nets.ids(), d(0.5, 0.5));
        Nets.cpt(net, "E", Nets.ids("e0", "e1", "e2"), Nets.ids("C"), d(0.75, 0.25, 0, 0.25, 0.75, 0));
        data.addIntVariable("C", -1);
        data.addIntVariable("E", -1);
        int[][] rows = {{1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 2}, {0, 2}, {1, 1}};
        Nets.addIntRecords(data, rows);
        validator = new Validator(net, data, new DataMatch[] {new DataMatch(0, 0), new DataMatch(1, 1)});
        validator.addClassNode("C");
        Path log = Files.createTempFile("tarsk-validator", ".log");
        try {
            net.redirectLog(log.toString());
            validator.test();
            String text = new String(Files.readAllBytes(log), StandardCharsets.UTF_8);
            assertTrue(text, text.endsWith("0: The test left out 2 of 9 records that could not be evaluated (evidence"
                + " the network makes impossible, or a class value that names no outcome): they count in no result,"
                + " neither the confusion matrices and accuracies nor the ROC and calibration curves\n"));
            assertArrayEquals(new int[][] {{2, 1}, {1, 3}}, validator.getConfusionMatrix("C"));
            assertEquals(17 / 24.0, validator.getROC("C", "c1").value, 1e-12);
        } finally {
            // The network holds the log file open until it is closed.
            validator.close();
            net.close();
            Files.delete(log);
        }
    }

    @Test
    public void confusionMatrixAccuracyAndResultDataSet() {
        classifier();
        validator.addClassNode("C");
        validator.test();
        int[][] expected = {{2, 1, 1}, {2, 1, 0}, {0, 0, 0}};
        assertArrayEquals(expected, validator.getConfusionMatrix("C"));
        assertArrayEquals(expected, validator.getConfusionMatrix(net.getNode("C")));
        int c = net.getNode("C");
        assertEquals(0.5, validator.getAccuracy(c, 0), 0);
        assertEquals(1.0 / 3, validator.getAccuracy("C", 1), 1e-15);
        assertEquals(1.0 / 3, validator.getAccuracy(c, "c1"), 1e-15);
        assertTrue(Double.isNaN(validator.getAccuracy("C", "c2")));

        DataSet result = validator.getResultDataSet();
        try {
            String[] names = new String[result.getVariableCount()];
            for (int v = 0; v < names.length; v++) {
                names[v] = result.getVariableId(v);
            }
            assertArrayEquals(new String[] {"C", "E", "C_c0", "C_c1", "C_c2", "C_predicted"}, names);
            assertEquals(2, result.getInt(5, 5));
            assertEquals(0.24f / 0.31f, result.getFloat(3, 2), 1e-6f);
            assertTrue(result.isMissing(5, 7));
        } finally {
            result.close();
        }
    }

    /** Every overload returns one Curve of parallel x and y; the moving average carries 0. */
    @Test
    public void curves() {
        classifier();
        validator.addClassNode("C");
        validator.test();
        int c = net.getNode("C");
        Curve[] curves = {
            validator.getROC(c, 0), validator.getROC("C", 0), validator.getROC(c, "c0"), validator.getROC("C", "c0"),
            validator.getCalibrationCurveB(c, 0, 2), validator.getCalibrationCurveB("C", 0, 2),
            validator.getCalibrationCurveB(c, "c0", 2), validator.getCalibrationCurveB("C", "c0", 2),
            validator.getCalibrationCurveMA(c, 0, 1), validator.getCalibrationCurveMA("C", 0, 1),
            validator.getCalibrationCurveMA(c, "c0", 1), validator.getCalibrationCurveMA("C", "c0", 1),
        };
        for (int i = 0; i < curves.length; i++) {
            assertEquals("curve " + i, curves[i].x.length, curves[i].y.length);
            assertTrue("curve " + i, curves[i].x.length > 0);
            assertArrayEquals(curves[i & ~3].x, curves[i].x, 0);
            assertEquals(curves[i & ~3].value, curves[i].value, 0);
        }
        assertEquals(4, curves[4].x.length);
        assertEquals(0.0, curves[8].value, 0);
        // The ROC runs from (1, 1) to (0, 0) and has an area between 0 and 1.
        assertEquals(1.0, curves[0].x[0], 0);
        assertEquals(0.0, curves[0].y[curves[0].y.length - 1], 0);
        assertTrue(curves[0].value > 0.5 && curves[0].value <= 1);
    }

    /** Leave-one-out over four records of C alone relearns the prior from the other three. */
    @Test
    public void crossValidation() {
        Nets.cpt(net, "C", Nets.ids("c0", "c1"), Nets.ids(), d(0.5, 0.5));
        data.addIntVariable("C", -1);
        int[] values = {0, 0, 0, 1};
        for (int r = 0; r < values.length; r++) {
            data.addEmptyRecord();
            data.setInt(0, r, values[r]);
        }
        validator = new Validator(net, data, data.matchNetwork(net));
        validator.addClassNode(0);
        em.setSeed(3);
        validator.leaveOneOut(em);
        assertArrayEquals(new int[][] {{3, 0}, {1, 0}}, validator.getConfusionMatrix(0));
        validator.kFold(em, 2, 9);
        int[][] matrix = validator.getConfusionMatrix(0);
        assertEquals(4, matrix[0][0] + matrix[0][1] + matrix[1][0] + matrix[1][1]);
        assertArrayEquals(d(0.5, 0.5), net.getNodeDefinition("C"), 0);
        Nets.failsWithCode(-1, "TARSK error -1 in function KFold. \nInvalid fold count"
            + " 1: with 4 records the count lies between 2 and 2, or is 4 (leave-one-out)",
                () -> validator.kFold(em, 1, 0));
        Nets.failsWithCode(-1, "TARSK error -1 in function KFold. \nInvalid fold count"
            + " 3: with 4 records the count lies between 2 and 2, or is 4 (leave-one-out)",
                () -> validator.kFold(em, 3, 0));
    }

    @Test
    public void refusals() {
        classifier();
        int c = net.getNode("C");
        int e = net.getNode("E");
        int deleted = net.addNode(NodeType.CPT, "Gone");
        net.deleteNode(deleted);
        Refusals.all(
            refused(-3, "TARSK error -3 in function Test. \nNo class nodes specified", () -> validator.test()),
            refused("Invalid node handle: " + deleted, () -> validator.addClassNode(deleted)),
            refused("Invalid node identifier: 'Nope'", () -> validator.addClassNode("Nope")));
        validator.addClassNode(c);
        validator.test();
        String noClass = "Node 'E' is no class node of this validator: add it (addClassNode) and run a validation";
        Refusals.all(
            refused(-32, "TARSK error -32 in function AddClassNode. \nNode 'C' is a class node already",
                () -> validator.addClassNode("C")),
            refused(-2, "TARSK error -2 in function GetConfusionMatrix. \n" + noClass,
                () -> validator.getConfusionMatrix(e)),
            refused(-30, "TARSK error -30 in function GetROC. \n" + noClass, () -> validator.getROC(e, 0)),
            refused(-30, "TARSK error -30 in function GetCalibrationCurveB. \n" + noClass,
                    () -> validator.getCalibrationCurveB(e, 0, 2)),
            refused(-30, "TARSK error -30 in function GetCalibrationCurveMA. \n" + noClass,
                    () -> validator.getCalibrationCurveMA("E", 0, 2)),
            refused(-2, "TARSK error -2 in function GetAccuracy. \n" + noClass, () -> validator.getAccuracy(e, 0)),
            refused("Invalid outcome index 5 for node 'C', valid indices are 0..2", () -> validator.getAccuracy(c, 5)),
            refused("Invalid outcome index 3 for node 'C', valid indices are 0..2", () -> validator.getROC(c, 3)));
        validator.addClassNode(e);
        Nets.failsWithCode(-4, "TARSK error -4 in function GetAccuracy. \nNode 'E' became a class node after the last"
            + " validation run, which has no results for it: run the validation again",
                () -> validator.getAccuracy(e, 0));
        Nets.fails("Unexpected null Java object: parameter 'em' of Validator.leaveOneOut",
                () -> validator.leaveOneOut(null));
    }

    /** A closed data set or network is refused, never read. */
    @Test
    public void closedPartnersAreRefused() {
        classifier();
        validator.addClassNode("C");
        data.close();
        TARSKException e = org.junit.Assert.assertThrows(TARSKException.class, () -> validator.test());
        assertTrue(e.getMessage(), e.getMessage().contains("closed"));
        net.close();
        e = org.junit.Assert.assertThrows(TARSKException.class, () -> validator.getConfusionMatrix(0));
        assertTrue(e.getMessage(), e.getMessage().contains("closed"));
        validator.close();
        validator = null;
    }

    @Test
    public void creationChecksItsParameter() {
        classifier();
        DataMatch[] matching = {new DataMatch(0, 0)};
        // Null arguments are refused as the natives refuse them, naming the parameter.
        String constructor = " of the constructor Validator(Network, DataSet, DataMatch[])";
        Nets.fails("Unexpected null Java object: parameter 'net'" + constructor, () -> new Validator(null, data, matching));
        Nets.fails("Unexpected null Java object: parameter 'data'" + constructor, () -> new Validator(net, null, matching));
        Nets.fails("No matching specified: match the data set to the network first (DataSet.matchNetwork)",
                () -> new Validator(net, data, null));
        Nets.fails("No matching specified: match the data set to the network first (DataSet.matchNetwork)",
                () -> new Validator(net, data, new DataMatch[0]));
    }

    /** A node that took the handle of a class node is not validated in its place: the run is refused. */
    @Test
    public void aNodeInAClassNodesPlaceIsRefused() {
        classifier();
        validator.addClassNode("E");
        net.deleteNode("E");
        Nets.cpt(net, "Z", Nets.ids("z0", "z1", "z2"), Nets.ids(), d(0.2, 0.3, 0.5));
        Nets.failsWithCode(-2, "TARSK error -2 in function Test. \nThe matched node 'E' is no longer in the network "
            + "(deleted, replaced or read anew since it was given to the validator); make the validator anew",
            () -> validator.test());
    }
}
