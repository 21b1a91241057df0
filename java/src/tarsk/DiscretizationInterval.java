package tarsk;

/** One interval of a continuous node's discretization: its label and its upper bound. */
public class DiscretizationInterval {
    public String id;
    public double boundary;

    public DiscretizationInterval(String id, double boundary) {
        this.id = id;
        this.boundary = boundary;
    }
}
