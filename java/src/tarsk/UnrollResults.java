package tarsk;

/**
 * An unrolled dynamic network and its node map: with n plate nodes in ascending handle order,
 * entry t * n + i is the handle, in the unrolled network, of plate node i in slice t.
 */
public class UnrollResults {
    public final Network unrolled;
    public final int[] mapping;

    public UnrollResults(Network unrolled, int[] mapping) {
        this.unrolled = unrolled;
        this.mapping = mapping;
    }
}
