package tarsk;

/**
 * The ranking of one test not yet performed: its node, three measures of the ranking (the third
 * orders the tests) and up to three arrays of per-outcome details, each possibly null.
 */
public class ObservationInfo {
    public final int node;
    public final double measure1;
    public final double measure2;
    public final double measure3;
    public final double[] details1;
    public final double[] details2;
    public final double[] details3;

    public ObservationInfo(int node, double measure1, double measure2, double measure3,
                           double[] details1, double[] details2, double[] details3) {
        this.node = node;
        this.measure1 = measure1;
        this.measure2 = measure2;
        this.measure3 = measure3;
        this.details1 = details1;
        this.details2 = details2;
        this.details3 = details3;
    }
}
