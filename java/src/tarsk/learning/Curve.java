package tarsk.learning;

/**
 * A validation curve: its points (x and y run in parallel) and one statistic (the area under a ROC
 * curve, the calibration statistic, or 0 when the curve has none).
 */
public class Curve {
    public final double[] x;
    public final double[] y;
    public final double value;

    public Curve(double[] x, double[] y, double value) {
        this.x = x;
        this.y = y;
        this.value = value;
    }
}
