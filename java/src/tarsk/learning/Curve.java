package tarsk.learning;

/**
 * A validation curve: its points (x and y run in parallel) and one statistic (the area under a ROC
 * curve, the calibration statistic, or 0 when the curve has none).
 */
public class Curve {
    /** The x coordinates of the points. */
    public final double[] x;
    /** The y coordinates of the points, one per x. */
    public final double[] y;
    /** The statistic of the curve: the area under a ROC curve, the calibration statistic, or 0. */
    public final double value;

    /**
     * Makes a curve; the engine calls it.
     *
     * @param x the x coordinates
     * @param y the y coordinates
     * @param value the statistic
     */
    public Curve(double[] x, double[] y, double value) {
        this.x = x;
        this.y = y;
        this.value = value;
    }
}
