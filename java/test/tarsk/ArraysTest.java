package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;

import org.junit.After;
import org.junit.Test;

public class ArraysTest {
    private final GlueProbe probe = new GlueProbe();

    @After
    public void close() {
        probe.close();
    }

    @Test
    public void readsTheCountedItems() {
        assertEquals(6, probe.sum(new int[] {1, 2, 3, 100}, 3));
        assertEquals(0, probe.sum(new int[0], 0));
        assertEquals(1.5, probe.sumDoubles(new double[] {0.25, 1.25}, 2), 0.0);
    }

    @Test
    public void arrayShorterThanTheCountIsRefused() {
        TARSKException e = assertThrows(TARSKException.class, () -> probe.sum(new int[] {1, 2, 3}, 4));
        assertEquals("Java array too short: 4 items needed, the array has 3", e.getMessage());
        e = assertThrows(TARSKException.class, () -> probe.sumDoubles(new double[0], 1));
        assertEquals("Java array too short: 1 items needed, the array has 0", e.getMessage());
    }

    @Test
    public void nullArrayIsRefused() {
        TARSKException e = assertThrows(TARSKException.class, () -> probe.sum(null, 0));
        assertEquals("Unexpected null Java array: a parameter of GlueProbe.sum", e.getMessage());
    }

    @Test
    public void intMatricesKeepTheirRows() {
        int[][] in = {{1, 2, 3}, {}, {-4}};
        assertArrayEquals(in, probe.intMatrix(in));
        assertArrayEquals(new int[0][], probe.intMatrix(new int[0][]));
        assertThrows(TARSKException.class, () -> probe.intMatrix(new int[][] {{1}, null}));
    }

    @Test
    public void doubleMatricesAreBuiltRowByRow() {
        double[][] m = probe.doubleMatrix(2, 3);
        assertEquals(2, m.length);
        assertArrayEquals(new double[] {0.0, 0.1, 0.2}, m[0], 1e-15);
        assertArrayEquals(new double[] {1.0, 1.1, 1.2}, m[1], 1e-15);
    }
}
