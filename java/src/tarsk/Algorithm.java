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
 * <p>
 * Choosing a sampler: {@link #LIKELIHOOD_WEIGHTING} suits evidence that is not unlikely; its
 * error grows as the probability of the evidence falls. Under unlikely evidence (probability
 * below about 1e-4) {@link #ADAPTIVE_IMPORTANCE} draws far more useful samples, and
 * {@link #SELF_IMPORTANCE} lies in between. {@link #BACKWARD_SAMPLING} is rarely a good choice.
 * The figures below compare the mean absolute error over all posteriors of the unobserved nodes,
 * at 100,000 samples and over ten seeds, on ten standard networks (alarm, andes, barley, child,
 * hailfinder, hepar2, insurance, pathfinder, water, win95pts), each with evidence of ordinary
 * probability and with findings whose probability is below 1e-5.
 */
public final class Algorithm {
    /** Exact: junction-tree clustering (the default). */
    public static final int CLUSTERING = 0;
    /** Sampling: logic (rejection) sampling. */
    public static final int LOGIC_SAMPLING = 1;
    /** Exact on singly connected networks: polytree message passing. */
    public static final int POLYTREE = 2;
    /**
     * Sampling: likelihood weighting. Every unobserved node is drawn from its own table and each
     * sample is weighted by the probabilities of the observations. Fast and dependable while the
     * evidence is not unlikely; when it is, a few samples carry nearly all the weight: under the
     * unlikely findings its error was 1.8 to 18 times that of adaptive importance sampling on nine
     * of the ten networks.
     */
    public static final int LIKELIHOOD_WEIGHTING = 3;
    /**
     * Sampling: self-importance sampling (after Shachter and Peot): likelihood weighting whose
     * sampling tables move, every 100 samples, halfway towards the posterior conditionals
     * estimated from the samples so far. On nine of the ten networks its error was at most a
     * quarter above that of likelihood weighting with evidence of ordinary probability, and 1.2 to
     * 11 times smaller under the unlikely findings. A poor choice on networks with very large
     * tables, whose rows few samples reach: on barley its error was 3.3 times that of likelihood
     * weighting (1.4 times under the unlikely findings). Each revision passes over every table.
     */
    public static final int SELF_IMPORTANCE = 4;
    /** Sampling: likelihood weighting under a second code (the same algorithm as 3). */
    public static final int LIKELIHOOD_WEIGHTING_2 = 5;
    /**
     * Sampling: backward sampling (after Fung and Del Favero): the unassigned parents of each
     * observed node, and on up its chain of first parents, are drawn from the node's table at its
     * observed outcome; the other nodes are drawn forward. Nodes drawn backward ignore their own
     * prior probabilities, so the weights vary widely wherever priors are informative, which is
     * the usual case: its error was 1.1 to 33 times that of likelihood weighting with evidence of
     * ordinary probability and 1.2 to 43 times under the unlikely findings. Observed nodes with
     * many parents also make every sample slow (8 times likelihood weighting on hailfinder).
     * Prefer {@link #ADAPTIVE_IMPORTANCE}; backward sampling suits only evidence whose ancestors
     * have nearly flat priors.
     */
    public static final int BACKWARD_SAMPLING = 6;
    /**
     * Sampling: adaptive importance sampling (after Cheng and Druzdzel's AIS-BN): the sampling
     * tables of the ancestors of the evidence learn the posterior conditionals from 25,000
     * training samples, then the sample count is drawn from them. The sampler of choice for
     * unlikely evidence: under the unlikely findings its error was 1.8 to 18 times smaller than
     * that of likelihood weighting on nine of the ten networks. With evidence of ordinary
     * probability it ranged from a fifth worse (barley) to 6 times better (pathfinder), and was
     * equal on alarm and win95pts. The training samples come on top of the sample count, so small
     * sample counts cost relatively more. Networks with very large tables, whose rows few
     * training samples reach, learn poorly: on barley under the unlikely findings its error was
     * 2.3 times that of likelihood weighting.
     */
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
     * A configuration that is impossible given the evidence, or that a sampling algorithm could not
     * evaluate, holds the undefined-value marker 2^-1021 (4.450147717014403e-308) in its cells; the update
     * fails with -43 when every configuration is impossible and with -5 when none could be evaluated (see
     * the <a href="package-summary.html#influence-diagrams">package documentation</a>).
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
