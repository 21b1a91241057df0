package tarsk;

/**
 * The algorithm codes of {@link Network#setBayesianAlgorithm(int)} (how beliefs of a Bayesian
 * network are computed) and {@link Network#setInfluenceDiagramAlgorithm(int)} (how an influence
 * diagram is solved). The exact algorithms give posteriors equal to enumeration over the joint
 * distribution; the sampling algorithms draw {@link Network#getSampleCount()} samples with the
 * network's random seed.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     net.setBayesianAlgorithm(Algorithm.EPIS);
 *     net.setSampleCount(50000);
 *     net.setRandSeed(11);                       // the same seed gives the same samples
 *     net.updateBeliefs();
 * }
 * }</pre>
 */
public final class Algorithm {
    /** Exact: junction-tree clustering (the default). */
    public static final int CLUSTERING = 0;
    /** Sampling: logic (rejection) sampling. */
    public static final int LOGIC_SAMPLING = 1;
    /** Exact on singly connected networks: polytree message passing. */
    public static final int POLYTREE = 2;
    /** Sampling: likelihood weighting. */
    public static final int LIKELIHOOD_WEIGHTING = 3;
    /** Sampling: self-importance sampling. */
    public static final int SELF_IMPORTANCE = 4;
    /** Sampling: likelihood weighting under a second code (the same algorithm as 3). */
    public static final int LIKELIHOOD_WEIGHTING_2 = 5;
    /** Sampling: backward sampling. */
    public static final int BACKWARD_SAMPLING = 6;
    /** Sampling: adaptive importance sampling. */
    public static final int ADAPTIVE_IMPORTANCE = 7;
    /** Sampling: evidence pre-propagated importance sampling (EPIS). */
    public static final int EPIS = 8;
    /** Approximate: loopy belief propagation. */
    public static final int LOOPY_PROPAGATION = 9;
    /** Exact: the second clustering engine. */
    public static final int CLIQUE_ENGINE = 10;
    /** Exact: relevance decomposition. */
    public static final int RELEVANCE_DECOMPOSITION = 11;
    /** Exact: relevance decomposition, second form. */
    public static final int RELEVANCE_DECOMPOSITION_2 = 12;

    /**
     * Influence diagrams: Cooper's algorithm (the default). Every decision's value holds its expected
     * utilities: for each configuration of its indexing parents ({@link Network#getValueIndexingParents(int)},
     * the decisions and observations before it, the first slowest), one per choice, the choices fastest.
     */
    public static final int ID_COOPER = 0;
    /**
     * Influence diagrams: the best-policy solver, a recommended choice for the first decision without
     * evidence. That decision's value holds one entry per choice: 1 at the recommended choice, 0 at the
     * others; the later decisions get no valid value. Each later decision is fixed to one choice whatever is
     * observed before it, so where later decisions follow observations the recommendation can differ from
     * the first choice of Cooper's policy.
     *
     * <p>It needs evidence on every parent of the first decision without evidence (the nodes observed
     * before it); otherwise {@link Network#updateBeliefs()} is refused with code -2 and a message that names
     * the decision and its parents without evidence ("Can't solve this network using best policy algorithm:
     * it recommends a choice for the first decision without evidence, 'Umbrella', only when every node
     * observed before it (its parents) has evidence, and its parent 'Forecast' has none: ...").
     */
    public static final int ID_BEST_POLICY = 1;

    private Algorithm() {
    }
}
