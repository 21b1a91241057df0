package tarsk;

/** The result of an annealed MAP search: the two scores of the search and one outcome index per MAP node. */
public class AnnealedMapResults {
    public final double firstScore;
    public final double secondScore;
    public final int[] outcomes;

    public AnnealedMapResults(double firstScore, double secondScore, int[] outcomes) {
        this.firstScore = firstScore;
        this.secondScore = secondScore;
        this.outcomes = outcomes;
    }
}
