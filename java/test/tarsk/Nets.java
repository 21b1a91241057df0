package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;

import org.junit.function.ThrowingRunnable;

/** Builders of small test networks and shared assertions of the network tests. */
final class Nets {
    static final int EQUATION = 4;
    static final int UTILITY = 8;
    static final int DECISION = 17;
    static final int CPT = 18;
    static final int TRUTH_TABLE = 20;
    static final int NOISY_MAX = 146;

    private Nets() {
    }

    /**
     * Adds a node of the type with these outcomes (at least two), arcs from the parents in order
     * and, when a table is given, that definition table.
     */
    static int node(Network net, int type, String id, String[] outcomes, String[] parents, double[] table) {
        int h = net.addNode(type, id);
        net.setOutcomeId(h, 0, outcomes[0]);
        net.setOutcomeId(h, 1, outcomes[1]);
        for (int i = 2; i < outcomes.length; i++) {
            net.addOutcome(h, outcomes[i]);
        }
        for (String p : parents) {
            net.addArc(p, id);
        }
        if (table != null) {
            net.setNodeDefinition(h, table);
        }
        return h;
    }

    static int cpt(Network net, String id, String[] outcomes, String[] parents, double[] table) {
        return node(net, CPT, id, outcomes, parents, table);
    }

    /** Appends one record per row, each cell the int of its column (the missing code included). */
    static void addIntRecords(tarsk.learning.DataSet data, int[][] rows) {
        for (int[] row : rows) {
            int r = data.getRecordCount();
            data.addEmptyRecord();
            for (int c = 0; c < row.length; c++) {
                data.setInt(c, r, row[c]);
            }
        }
    }

    static String[] ids(String... ids) {
        return ids;
    }

    static double[] d(double... values) {
        return values;
    }

    /**
     * Fault F (faulty, prior 0.1) with the ranked test T (P(pos | F) = 0.9, P(pos | ok) = 0.2),
     * and fault G (broken, prior 0.3) that no test sees.
     */
    static void faultsAndTest(Network net) {
        cpt(net, "F", ids("faulty", "ok"), ids(), d(0.1, 0.9));
        cpt(net, "G", ids("broken", "fine"), ids(), d(0.3, 0.7));
        cpt(net, "T", ids("pos", "neg"), ids("F"), d(0.9, 0.1, 0.2, 0.8));
        net.setNodeDiagType("F", 0);
        net.setFaultOutcome("F", "faulty", true);
        net.setNodeDiagType("G", 0);
        net.setFaultOutcome("G", 0, true);
        net.setNodeDiagType("T", 1);
        net.setRanked("T", true);
    }

    /** The call fails with a TARSKException of exactly this message (and code 0: not an engine error). */
    static void fails(String message, ThrowingRunnable call) {
        TARSKException e = assertThrows(TARSKException.class, call);
        assertEquals(message, e.getMessage());
        assertEquals(0, e.getErrorCode());
    }

    /** The call fails with the engine error of this code and message. */
    static void failsWithCode(int code, String message, ThrowingRunnable call) {
        TARSKException e = assertThrows(TARSKException.class, call);
        assertEquals(message, e.getMessage());
        assertEquals(code, e.getErrorCode());
    }
}
