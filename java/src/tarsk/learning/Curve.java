package tarsk.learning;

/**
 * A validation curve: its points (x and y run in parallel) and one statistic (the area under a ROC
 * curve, the calibration statistic, or 0 when the curve has none).
 * <pre>{@code
 * try (Network net = new Network(); DataSet data = new DataSet()) {
 *     net.readFile("chest_clinic.xvrk");
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     try (Validator validator = new Validator(net, data, data.matchNetwork(net))) {
 *         validator.addClassNode("Tuberculosis");
 *         validator.test();
 *         Curve roc = validator.getROC("Tuberculosis", "present");
 *         for (int i = 0; i < roc.x.length; i++) {
 *             System.out.println(roc.x[i] + " " + roc.y[i]);
 *         }
 *         System.out.println("area " + roc.value);
 *     }
 * }
 * }</pre>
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
