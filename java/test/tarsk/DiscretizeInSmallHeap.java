package tarsk;

import java.util.Arrays;
import tarsk.learning.DataSet;

/**
 * A child program of {@link DataSetTest}, run with a 64 MB heap: discretizing a column into twenty
 * million intervals, whose edges (160 MB) the heap cannot hold, and the column before and after.
 */
public final class DiscretizeInSmallHeap {
    private DiscretizeInSmallHeap() {
    }

    private static String describe(DataSet data) {
        StringBuilder text = new StringBuilder(data.isDiscrete(0) ? "discrete" : "continuous");
        for (int r = 0; r < data.getRecordCount(); r++) {
            text.append(' ').append(data.isMissing(0, r) ? "*"
                : data.isDiscrete(0) ? Integer.toString(data.getInt(0, r)) : Float.toString(data.getFloat(0, r)));
        }
        return text.append(' ').append(Arrays.toString(data.getStateNames(0))).toString();
    }

    public static void main(String[] args) {
        try (DataSet data = new DataSet()) {
            data.addFloatVariable("x", Float.NaN);
            for (int r = 0; r < 8; r++) {
                data.addEmptyRecord();
                data.setFloat(0, r, r * 0.5f);
            }
            data.setMissing(0, 3);
            System.out.println("before: " + describe(data));
            try {
                data.discretize(0, 1, 20_000_000, "");
                System.out.println("discretized");
            } catch (TARSKException e) {
                System.out.println("refused: " + e.getErrorCode() + " " + e.getMessage().split("\n")[0]);
            } catch (OutOfMemoryError e) {
                System.out.println("refused: " + e.getClass().getName());
            }
            System.out.println("after: " + describe(data));
            System.out.println("then: " + Arrays.toString(data.discretize(0, 1, 2, "")) + " " + describe(data));
        }
    }
}
