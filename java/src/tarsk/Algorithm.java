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
 * Choosing a sampler. {@link #LIKELIHOOD_WEIGHTING} draws every node from its own table; its
 * error grows as the evidence gathers the weight on fewer samples. {@link #ADAPTIVE_IMPORTANCE} and
 * {@link #SELF_IMPORTANCE} learn sampling tables for the ancestors of the evidence from their own
 * samples. They learn a row of a table only where the samples show that the evidence changed it
 * (while the samples so far count for little, every row they reach), and they go back to the nodes'
 * own tables where the learned ones draw worse; so where learning does not pay their error can stay
 * near that of likelihood weighting, as on a chain of thousands of ancestors of one finding, but
 * not everywhere: with munin2's shipped evidence set the mean absolute error of adaptive importance
 * sampling was 0.031 against likelihood weighting's 0.0095 at 1,000 samples, and 0.0118 against
 * 0.0045 at 10,000.
 * {@link #BACKWARD_SAMPLING} is rarely a good choice; {@link #LOGIC_SAMPLING} only for likely
 * evidence.
 * <p>
 * What decides is the evidence, not the network: how far it moves the posteriors from the priors,
 * which the probability of the evidence only hints at (with findings of probability 2e-6 on
 * hailfinder adaptive importance sampling was 1.5 times as accurate as likelihood weighting, with
 * findings of probability 1e-5 on alarm 8 times), and whether the samples reach the table rows the
 * evidence changes: in networks with very large tables, such as barley, few samples reach each
 * row; under the unlikely findings adaptive importance sampling there was 1.6 times worse than
 * likelihood weighting, with barley's own evidence 1.4 times better.
 * <p>
 * The table gives the mean absolute error, in thousandths, over every outcome of every unobserved
 * node against the exact posteriors, at 100,000 samples and averaged over the seeds 1 to 10, with two
 * evidence sets on each network: "own", the network's reference evidence set (about a tenth of the
 * nodes observed at the states of one configuration drawn from the network), and "unlikely",
 * findings on leaves, each at its least probable outcome of probability at least 0.02 given the
 * findings before it, until the evidence has the probability P(e) below 1e-5. The chains are
 * x0 &rarr; x1 &rarr; ... of binary nodes (P(x0) = (0.6, 0.4), rows (0.9, 0.1) and (0.2, 0.8)) with
 * the one finding that the last node is 1.
 * <table>
 * <caption>Mean absolute error in thousandths at 100,000 samples</caption>
 * <tr><th scope="col">network</th><th scope="col">evidence</th><th scope="col">P(e)</th>
 * <th scope="col">likelihood weighting</th><th scope="col">self-importance</th>
 * <th scope="col">adaptive importance</th></tr>
 * <tr><td>alarm</td><td>own</td><td>0.3</td><td>0.68</td><td>0.68</td><td>0.68</td></tr>
 * <tr><td></td><td>unlikely</td><td>1e-5</td><td>9.56</td><td>1.36</td><td>1.14</td></tr>
 * <tr><td>andes</td><td>own</td><td>1e-5</td><td>3.22</td><td>2.10</td><td>2.01</td></tr>
 * <tr><td></td><td>unlikely</td><td>4e-6</td><td>10.56</td><td>4.22</td><td>2.22</td></tr>
 * <tr><td>barley</td><td>own</td><td>0.0007</td><td>3.45</td><td>3.23</td><td>2.51</td></tr>
 * <tr><td></td><td>unlikely</td><td>8e-6</td><td>19.96</td><td>20.79</td><td>31.48</td></tr>
 * <tr><td>child</td><td>own</td><td>0.3</td><td>1.14</td><td>0.90</td><td>0.92</td></tr>
 * <tr><td></td><td>unlikely</td><td>9e-6</td><td>7.79</td><td>1.46</td><td>1.11</td></tr>
 * <tr><td>hailfinder</td><td>own</td><td>0.0008</td><td>1.64</td><td>1.19</td><td>1.25</td></tr>
 * <tr><td></td><td>unlikely</td><td>2e-6</td><td>2.12</td><td>1.29</td><td>1.43</td></tr>
 * <tr><td>hepar2</td><td>own</td><td>0.1</td><td>0.80</td><td>0.80</td><td>0.87</td></tr>
 * <tr><td></td><td>unlikely</td><td>8e-6</td><td>1.97</td><td>1.05</td><td>1.10</td></tr>
 * <tr><td>insurance</td><td>own</td><td>0.2</td><td>1.02</td><td>0.83</td><td>0.96</td></tr>
 * <tr><td></td><td>unlikely</td><td>7e-7</td><td>3.68</td><td>1.30</td><td>1.50</td></tr>
 * <tr><td>pathfinder</td><td>own</td><td>0.0009</td><td>2.45</td><td>0.45</td><td>0.40</td></tr>
 * <tr><td></td><td>unlikely</td><td>2e-6</td><td>3.96</td><td>0.73</td><td>0.53</td></tr>
 * <tr><td>water</td><td>own</td><td>0.1</td><td>1.19</td><td>0.66</td><td>0.65</td></tr>
 * <tr><td></td><td>unlikely</td><td>5e-6</td><td>17.34</td><td>1.35</td><td>1.18</td></tr>
 * <tr><td>win95pts</td><td>own</td><td>0.01</td><td>0.59</td><td>0.54</td><td>0.59</td></tr>
 * <tr><td></td><td>unlikely</td><td>4e-7</td><td>110.12</td><td>18.93</td><td>21.74</td></tr>
 * <tr><td>chain of 2,000</td><td>last node 1</td><td>0.3</td><td>1.66</td><td>1.30</td><td>1.28</td></tr>
 * <tr><td>chain of 5,000</td><td>last node 1</td><td>0.3</td><td>1.67</td><td>1.31</td><td>1.29</td></tr>
 * <tr><td>chain of 10,000</td><td>last node 1</td><td>0.3</td><td>1.67</td><td>1.32</td><td>1.30</td></tr>
 * </table>
 * On the chain of 40,000 nodes at 1,000 samples the errors were 16.7, 15.2 and 15.4 thousandths
 * (adaptive importance sampling had 12.9 when it trained on 25,000 samples, at 7 times the cost).
 */
public final class Algorithm {
    /**
     * Exact: junction-tree clustering (the default). One junction tree per independent part of the
     * network that the question needs, within the clique-weight limit of the network property
     * VRK_CLUSTERING_INITIAL_THRESHOLD (0, the default: 268435456 entries; -1: none). Without
     * targets or with two targets or more, a part whose tree is above the limit is answered by
     * relevance decomposition ({@link #RELEVANCE_DECOMPOSITION}) unless the network property
     * VRK_REL_DECOMP_DISABLE_FALLBACK is present, and otherwise refused with -42. With exactly one
     * target no weight limit applies: no smaller piece could answer that one node, so its tree runs
     * whatever its weight and is refused (-42) only where the memory it keeps is more than the
     * system can give. The decomposition relies on it, answering the nodes of a network whose one
     * tree is above the limit one target at a time.
     */
    public static final int CLUSTERING = 0;
    /**
     * Sampling: logic (rejection) sampling. Every node is drawn from its own table, and a sample
     * in which an observed node draws another outcome than its evidence is rejected.
     * <p>
     * Each part of
     * the network that the evidence leaves independent of the others (each relevant sub-network) is
     * sampled on its own, so each part keeps about the sample count times the probability of its own
     * findings: where the evidence splits into such parts that is far more than the sample count
     * times the probability of the whole evidence (on andes with findings of probability 6e-9 it
     * answered every seed at 100,000 samples), and where it does not, as when every finding hangs
     * from one connected part, that is all it keeps.
     * <p>
     * With unlikely evidence in one part the answer
     * can rest on one sample, or on none, and then {@link Network#updateBeliefs()} fails with -5: on
     * alarm with four findings of probability 1e-5, 100,000 samples keep about one. With the shipped
     * evidence sets it failed on every one of the seeds 1 to 10 at 100,000 samples on munin2 (evidence
     * of probability 2.8e-11), link (9.9e-17) and diabetes (7.6e-26), on six of them on munin (1.3e-8)
     * and on three on munin1 (1.1e-5); at 1,000 samples on all ten on those and three on munin3 (4.6e-5).
     */
    public static final int LOGIC_SAMPLING = 1;
    /** Exact on singly connected networks: polytree message passing. */
    public static final int POLYTREE = 2;
    /**
     * Sampling: likelihood weighting. Every unobserved node is drawn from its own table and each
     * sample is weighted by the probabilities of the observations. Fast and dependable while the
     * evidence does not gather the weight on few samples; when it does, a few samples carry nearly
     * all the weight: under the unlikely findings of the table above its error was 1.5 (hailfinder)
     * to 15 (water) times that of adaptive importance sampling on nine of the ten networks, and 0.6
     * times on barley. Like every sampler here it keeps each sample's weight as a mantissa and a
     * power of two: where the evidence factors of a sample multiply below the smallest double
     * (hundreds of observations of moderate probability in one connected part) the weights keep
     * their ratios and the answer is as good as for any other evidence.
     * <p>
     * Where no sample gives a part of the network a weight above 0, {@link Network#updateBeliefs()}
     * fails with -5: under the unlikely findings of win95pts in the table above (probability 4.1e-7)
     * it failed on 7 of the seeds 1 to 10 at 1,000 samples (and on none at 100,000), and where it
     * answered, a few samples carried the answer: 14 to 54 outcomes per seed were answered 0.999 or
     * more, or 0.001 or less, while the exact posterior lay more than 0.1 away. With the shipped
     * evidence sets of link and diabetes (probabilities 9.9e-17 and 7.6e-26), whose tables hold many
     * zeros that the findings meet, it failed on every one of the seeds 1 to 10 at 1,000, 10,000 and
     * 100,000 samples; with those of munin, munin1, munin2 and munin3 it answered every seed. With
     * munin4's (probability about 2.9e-14) it failed on all of the seeds 1 to 10 at 1,000 and at
     * 10,000 samples, and on 2 of the seeds 1 to 5 at 100,000.
     */
    public static final int LIKELIHOOD_WEIGHTING = 3;
    /**
     * Sampling: self-importance sampling (after Shachter and Peot): likelihood weighting whose
     * sampling tables for the ancestors of the evidence are revised every 100 samples (whatever
     * the weight of the sample at hand) from all samples so far. A row becomes the average of its
     * estimated posterior conditional and the node's own row where the samples show that the evidence
     * changed it, and stays the node's own row elsewhere; while the samples so far count for little
     * (their effective share below a quarter) every row they reach learns, and the estimate then
     * starts afresh with the samples the learned tables draw, unless those draw clearly worse than
     * the own rows (measured on each set of learned tables, and then the samples drawn from the own
     * rows before count again).
     * <p>
     * At small sample counts learning has little to learn from: on barley
     * under three findings of probability 0.023 its mean error over the seeds 1 to 200 was 0.032
     * against likelihood weighting's 0.021 at 500 samples, 0.017 against 0.015 at 1,000 and 0.011
     * against 0.011 at 2,000; below 1,000 samples prefer likelihood weighting.
     * <p>
     * With the evidence
     * sets of the table above its error was at most 1.04 times that
     * of likelihood weighting (barley, unlikely findings) and down to a twelfth of it (water,
     * unlikely findings). On mildew with five findings of probability 1e-9, where likelihood
     * weighting keeps a handful of 100,000 samples, its mean absolute error was 0.004 to 0.028 over
     * the seeds 1 to 5 (likelihood weighting's 0.08 to 0.11, adaptive importance sampling's 0.003).
     * <p>
     * Like likelihood weighting it fails with -5 where no sample keeps a weight above 0: under the
     * unlikely findings of win95pts at 1,000 samples on 7 of the seeds 1 to 10, with the shipped
     * evidence sets of link and diabetes on every seed at 1,000, 10,000 and 100,000 samples, and with
     * munin4's (probability about 2.9e-14) on every one of the seeds 1 to 10 at 1,000 samples.
     */
    public static final int SELF_IMPORTANCE = 4;
    /** Sampling: likelihood weighting under a second code (the same algorithm as 3). */
    public static final int LIKELIHOOD_WEIGHTING_2 = 5;
    /**
     * Sampling: backward sampling (after Fung and Del Favero): the unassigned parents of each
     * observed node, and on up its chain of first parents, are drawn from the node's table at its
     * observed outcome; the other nodes are drawn forward. Nodes drawn backward ignore their own
     * prior probabilities, so the weights vary widely wherever priors are informative, which is
     * the usual case: its error was 1.1 to 33 times that of likelihood weighting with the networks'
     * own evidence sets of the table above, 1.2 to 43 times under their unlikely findings, and 22 to
     * 184 times on water under sets of five likely findings (probability about 0.1).
     * An update costs 0.5 (water) to 2.0 (pathfinder) times one of likelihood weighting with as many
     * samples with the networks' own evidence sets (on barley 0.9 to 1.45 times, the more the more
     * samples), and 2.8 times under the unlikely findings of barley. (Processor time; the figures,
     * from five runs on a shared machine, move by some tens of percent from one run to another.)
     * <p>
     * Its answers can be wrong with confidence: under the unlikely findings of barley (probability
     * 8.5e-6), at 100,000 samples, 14 to 156 outcomes per seed (seeds 1 to 10) got 0.999 or more, or
     * 0.001 or less, while their exact posterior lay more than 0.1 away (mean error 0.15); under
     * those of win95pts up to 16, of water up to 2, and none with the other networks and evidence
     * sets of the table above. An answer near 0 or 1 is no sign that it is right.
     * <p>
     * It also fails with -5 ("No useful samples have been generated for some of nodes.") where
     * likelihood weighting answers: wherever the samples it draws backward from a finding's table
     * reach a configuration that the evidence or the tables of the nodes drawn forward give
     * probability 0, every sample can lose its weight. With the shipped evidence sets of munin,
     * munin2 and munin3 (probabilities 1.3e-8, 2.8e-11 and 4.6e-5) it failed on every one of the
     * seeds 1 to 10 at 1,000, 10,000 and 100,000 samples, and with munin1's (1.1e-5) on all ten at
     * 1,000 samples, eight at 10,000 and five at 100,000, where likelihood weighting answered every
     * seed; likewise on water with 11 unlikely findings at 1,000 and 10,000 samples on every seed, and
     * on water with some sets of five likely findings at 1,000 samples on every seed.
     * <p>
     * On long chains it does not
     * converge: on x0 &rarr; x1 &rarr; ... (the chains of the table above) with a finding at the last
     * node, where P(x0 = 1 | e) is 0.40, its estimates at 10,000 samples over the seeds 1 to 5 were
     * 0.34 to 0.45 on 100 nodes, 0.07 to 0.99 on 1,000 nodes (0.754, 0.986 and 0.968 for the seeds 1
     * to 3) and 1.000 on 5,000 nodes.
     * <p>
     * Prefer {@link #ADAPTIVE_IMPORTANCE}; backward sampling suits only evidence whose ancestors
     * have nearly flat priors.
     */
    public static final int BACKWARD_SAMPLING = 6;
    /**
     * Sampling: adaptive importance sampling (after Cheng and Druzdzel's AIS-BN): the sampling
     * tables of the ancestors of the evidence start from a heuristic adjustment of their own tables
     * and learn the posterior conditionals in ten stages of training samples, as many in all as the
     * sample count but at least 2,500 and at most 25,000 (none without evidence, where no table
     * learns); then the sample count is drawn from them. A stage whose tables drew worse than the nodes' own tables would
     * have puts them back; otherwise a stage whose samples count for little (effective share below
     * a quarter) learns every row they reached, and any other stage only the rows its samples show
     * the evidence changed, the rest going back to the own rows. The samples are drawn from the last
     * stage's tables unless an earlier stage's, or the own tables, drew clearly better.
     * <p>
     * With the
     * evidence sets of the table above its error ranged from 0.07 (water, unlikely findings) to 1.58
     * (barley, unlikely findings) times that of likelihood weighting, and was at most 1.09 times it
     * elsewhere.
     * <p>
     * An update costs a fixed part and a part per sample. The fixed part grows with the tables of
     * the ancestors of the evidence, which the start adjusts and each stage revises, and is mostly
     * the writing of those tables into memory, so it moves with how busy the machine's memory is:
     * with the networks' own evidence sets a whole update of 1,000 samples took about 1 ms on alarm,
     * 2 to 3 ms on water, 5 to 8 ms on hailfinder and barley, 8 to 29 ms on pathfinder and 50 to 220 ms
     * on mildew, the larger figures on a machine loaded by other work. Each sample drawn, training
     * samples included, cost 1.1 to 1.5 times one of likelihood weighting (0.9 to 1.3 times on alarm,
     * 1.0 to 1.9 on mildew, 2.7 to 3.5 on pathfinder), and the training samples come on top of the
     * sample count.
     * <p>
     * Against likelihood weighting an update therefore cost 2.2 to 2.8 times as much at 1,000
     * samples on alarm, 5 to 20 times on water, hailfinder and barley, 12 to 48 times on
     * pathfinder and 25 to 190 times on mildew; 1.6 (alarm) to 50 (mildew) times at 10,000 and 1.1
     * to 4.7 times at 100,000: at small sample counts the fixed part decides.
     * <p>
     * Where in those ranges
     * a machine lands depends on how busy its memory is more than on its processors: in three runs
     * on one core of a shared 8-core machine at a load of 13 to 22, water took 11.6 to 14.7 times as
     * much at 1,000 samples and barley 5.8 to 6.3 times (mildew 142 to 174), and 3.4 to 4.9, 2.5 to
     * 3.0 and 26 to 36 times at 10,000, while other runs gave water and barley 5.2 to 6.6 times, and
     * others again 10 to 17 and 14 to 20 times, with mildew up to 50 times at 10,000. Take the
     * figures for their order, not as a rate a given machine will see. (Processor time, from runs of
     * the benchmark on shared machines, quiet and loaded, each run on one processor core and each
     * ratio taken within one run; the ranges span the runs.)
     * <p>
     * It fails with -5 ("No useful samples have been generated for some of nodes.") where the
     * evidence is impossible, and where no sample of a part of the network that the evidence leaves
     * apart from the rest keeps a weight above 0: tables whose zeros the findings meet can leave the
     * samples, trained ones too, no configuration the evidence allows. With the shipped evidence sets
     * of link and diabetes (probabilities 9.9e-17 and 7.6e-26) it failed on every one of the seeds 1
     * to 10 at 1,000, 10,000 and 100,000 samples, as every sampler but {@link #EPIS} did; with the
     * sets of munin, munin1, munin2 and munin3 it answered every seed. With munin4's (probability
     * about 2.9e-14) it failed on 8 of the seeds 1 to 10 at 1,000 samples, on 9 at 10,000 and on 2
     * of the seeds 1 to 5 at 100,000.
     */
    public static final int ADAPTIVE_IMPORTANCE = 7;
    /**
     * Sampling: evidence pre-propagated importance sampling (EPIS, after Yuan and Druzdzel). Rounds
     * of loopy message passing carry the evidence to every node: as many as the network's
     * propagation length, fewer in a shallower network (no more than its depth); the length is 5
     * unless a native XML file's {@code <epis>} element gave another {@code proplen}, as
     * {@link #LOOPY_PROPAGATION} says, and so are the floors below. Each node's sampling table is
     * its own table weighted by the messages of its children and by its evidence, and in the tables
     * of the evidence's ancestors entries above 0 but below a floor (0.006 for a node of up to 5 outcomes, 0.0001 up to 8,
     * 0.00005 beyond, unless that element gave other floors and outcome counts) are raised to it.
     * Then the sample count is drawn from these tables, with no training samples.
     * <p>
     * It fails with -5 ("No useful samples have been generated for some of nodes.") where the
     * evidence is impossible, and where no sample of a part of the network that the evidence leaves
     * apart from the rest keeps a weight above 0, as where the tables' zeros leave the samples
     * few configurations the evidence allows: with the shipped evidence set of diabetes (probability
     * 7.6e-26) it failed on 9 of the seeds 1 to 10 at 1,000 samples, on 4 at 10,000 and on none at
     * 100,000. With link's (9.9e-17), where every other sampler failed on every seed up to 100,000
     * samples, it answered every seed from 1,000 samples on, and with the munin networks' sets too.
     * <p>
     * Its answers can be wrong with confidence where the evidence is very unlikely: with the shipped
     * evidence set of diabetes, at 100,000 samples, its mean absolute error over the seeds 1 to 10
     * was 0.10 (the largest error of one outcome 0.99999), and 414 to 1,067 outcomes per seed got
     * 0.999 or more, or 0.001 or less, while their exact posterior lay more than 0.1 away. An answer
     * near 0 or 1 is no sign that it is right; where the exact algorithms answer, prefer them.
     */
    public static final int EPIS = 8;
    /**
     * Approximate: loopy belief propagation. Runs a set number of iterations of message passing
     * (there is no convergence test), then takes each node's belief as its posterior. The count is
     * the network's propagation length, which {@link #EPIS} takes for its rounds too: 5 in a new
     * network, and what the {@code proplen} of the {@code <epis>} element of a native XML file
     * (xvrk, qvrk) read into the network gives ({@code <epis proplen="1">} runs one iteration). The
     * network keeps that count, also through later reads of files that give none (every other
     * format, and native XML files without the element), and writes it to the native XML formats;
     * no Java call sets it.
     * <p>
     * Exact only on singly connected networks whose messages cross the network
     * within those iterations; elsewhere the beliefs can be far off: on alarm with its reference
     * evidence set one posterior was 0.35 off (mean error 0.026).
     * <p>
     * It draws no samples: when the
     * messages give a node's every outcome belief 0 while the evidence is possible (their products
     * fell below the smallest double, as evidence of probability 1e-340 makes them, or the messages
     * around a loop ruled out each outcome), {@link Network#updateBeliefs()} fails with -5 "Loopy
     * propagation found no beliefs for some of nodes: the messages passed gave every outcome of a
     * node belief 0 (their products fell below the smallest double, or the messages around a loop
     * ruled out each outcome), although the evidence is possible."
     * <p>
     * Messages around a loop need not show evidence of probability 0, so each sub-network
     * has its evidence checked exactly first: by a search over the zeros of its tables (a
     * configuration with a positive entry in every table shows the evidence possible; values no
     * positive entry supports are struck out, and nothing left shows it impossible), which settles
     * the reference networks' evidence at a small share of the update (munin1: 0.2 ms against 5 to
     * 10 ms for a junction tree, the whole update 0.9 ms), and where that search does not settle it within sixteen readings of
     * the tables, by a junction tree within the default clique-weight limit of 268435456 entries.
     * <p>
     * Impossible evidence fails with -5 "Loopy propagation met evidence of probability 0: ...";
     * a sub-network that neither can check fails with -42 "The evidence the wanted nodes depend on
     * could not be checked. ...", as a part of the network that the other algorithms cannot check
     * does: whether its evidence is possible is not known.
     */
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
     * the <a href="package-summary.html#influence-diagrams">package documentation</a>). An outcome the
     * evidence implies through deterministic tables counts as an observation, whether relevance reasoning
     * is on or off, and a controlled node tells its parents nothing.
     *
     * <p>Several terminal utility and multi-attribute utility nodes are summed. A multi-attribute utility
     * node's value combines its parents' expected utilities with the weights, or the expression, of its
     * decision parents' choices; it is indexed by what its parents' values are indexed by and by its
     * decision parents, and a decision parent of such a node is valued as a decision parent of a utility
     * node is: it gets its policy, also when the node is all that links it to the utilities. Its cells of
     * configurations that are impossible given the evidence hold the undefined-value marker as every other
     * value's do. A multi-attribute utility node without utility parents is worth 0 (weights) or its
     * expression's constant.
     *
     * <p>Under polytree propagation it answers a diagram when its belief part (its chance and decision
     * nodes, the arcs into decisions left out) is singly connected, by the one rule both influence-diagram
     * algorithms follow ({@link #ID_BEST_POLICY}).
     *
     * <p>Evidence of probability 0 whatever the decisions choose is refused with -43 before anything else,
     * under every Bayesian algorithm (the samplers and loopy propagation too, which could not tell it from
     * evidence they drew no sample of): a search over the zeros of the tables of the evidence's nodes and
     * their ancestors, the decisions taken as uniform choices, settles it first, and a refused solve leaves
     * the network as it was. Evidence that search shows possible is never refused with -43: where a sampler
     * evaluates no configuration, the update fails with -5.
     *
     * <p>Arcs it adds: for two consecutive decisions without evidence in the decision order, D0 and D2, a
     * solve assumes D0 is made before D2, adds the arc D0 -> D2 to the network and logs "Temporal order
     * assumed: node [D0] before node [D2]" with code -2 (a warning; the update succeeds), unless one of these
     * links them already: an arc between them; a node without evidence that comes between them in the
     * decision order, is a child of D0 and is observed before a decision (a parent of D2, or of a decision
     * made between them: D0 -> X -> D2 gets no arc, and neither does D0 -> D1 -> D2 with D0 -> X -> D1
     * and D1 set, though X is no parent of D2); or a node with evidence, no decision, that is a child of
     * D0 and a parent of D2 (D0 -> X -> D2 with X = 1 set, or implied by other findings). A decision made
     * between them links nothing by itself: D0 -> D1 -> D2 with D1 set gets the arc.
     * <p>
     * Only a solve that succeeds adds them
     * (a refused or failed one adds none and logs none), and they stay: {@link Network#getParentIds(int)}
     * lists them, the files keep them, and clearing the evidence that made the order open leaves them, so
     * that D0 -> D1 -> D2 with D1 made gives D2 the parents [D1, D0] after a solve, also once D1 is
     * released. Delete such an arc ({@link Network#deleteArc(int, int)}) to take the assumption back.
     *
     * <p>What it costs: one belief update of the diagram (with the algorithm of
     * {@link Network#setBayesianAlgorithm(int)}) per configuration of the scenario nodes, and one more per
     * configuration of those before each observation, for its belief; and memory for the utility's
     * expected utilities and each decision's policy, one cell per configuration (the update refuses with -42,
     * before it starts, what memory cannot hold).
     * <p>
     * Two things keep that in proportion to the number of
     * configurations: a utility node all of whose parents are scenario nodes or have evidence is read
     * from its table, and the last decisions on which nothing but such utilities depends (typically the
     * last decision, and all of them where every decision only acts on the utility) share one update for
     * all their choices. So a chain of 8 decisions of 6 choices, each made knowing the one before, with
     * one utility over all of them (1,679,616 configurations), is solved in about a second; each decision
     * that acts on a chance node multiplies the updates by its number of choices.
     */
    public static final int ID_COOPER = 0;
    /**
     * Influence diagrams: the best-policy solver, a recommended choice for the first decision without
     * evidence. That decision's value holds one entry per choice: 1 at the recommended choice, 0 at the
     * others; the later decisions get no valid value. With every decision made (or implied by the
     * findings) there is no choice to recommend, and the update computes the expected utilities of the
     * choices made and the beliefs as Cooper's algorithm does ({@link #ID_COOPER}), every value valid and
     * indexed as that algorithm indexes it (by the nodes observed before a decision made that the
     * utility depends on).
     * <p>
     * It is no backward induction: from the last decision
     * to the first, each is fixed to the choice that is most probable given the evidence and the best
     * utility, one choice whatever is observed before it, so where later decisions follow observations
     * (a test whose outcome a later decision would use) the recommendation can differ from the first choice
     * of Cooper's policy.
     * <p>
     * With evidence below the decision, each choice is weighed by the chance of that
     * evidence given the choice: the recommendation is the choice of the largest P(e | choice) times its
     * expected utility above the lowest one the utilities can sum to, which can also differ from Cooper's
     * choice.
     * <p>
     * When every configuration the evidence allows has that lowest utility, the choices the evidence
     * allows are equally good and the most probable one given the evidence is recommended; the update fails
     * with -43 only when the evidence itself is impossible, and it refuses such evidence before anything else,
     * as Cooper's algorithm does (under every Bayesian algorithm, before any arc is added): also where the
     * first decision without evidence has a parent without, or every decision is made. It adds and keeps
     * the arcs of the order it assumes between decisions as Cooper's algorithm does ({@link #ID_COOPER}),
     * only when the solve succeeds.
     *
     * <p>It needs evidence on every parent of the first decision without evidence (the nodes observed
     * before it); otherwise {@link Network#updateBeliefs()} is refused with code -2 and a message that names
     * the decision and its parents without evidence ("Can't solve this network using best policy algorithm:
     * it recommends a choice for the first decision without evidence, 'Umbrella', only when every node
     * observed before it (its parents) has evidence, and its parent 'Forecast' has none: ..."), the parents
     * in the decision order.
     *
     * <p>The utility it weighs the choices by is the sum of the terminal utility and multi-attribute
     * utility nodes, each multi-attribute utility node combining its parents' utilities with the weights,
     * or the expression, of its decision parents' choices, as Cooper's algorithm combines their expected
     * utilities: a utility that reaches the sum through several multi-attribute utility nodes counts once
     * along each.
     * <p>
     * An expression counts where it is a sum of its utility parents scaled by constants, with a
     * constant ("-1*U", "3 - U/2", "-(A + 2*B)", "Sum(A, 2*B)": the built-in Sum, the one built-in function
     * that is linear whatever its arguments, adds them as + does); another ("U*U", "abs(U)", "Max(A, B)")
     * has no table of utilities whose expectation is the expected utility Cooper's algorithm computes from
     * it, and the update is refused
     * with -2 naming the node ("Cannot solve this network using the best policy algorithm: MAU node 'M'
     * combines its utility parents by an expression that is no sum of them scaled by constants, ...").
     * <p>
     * The parents of the utility nodes and the decision parents of the multi-attribute utility nodes
     * together may be at most 20, or the update is refused with -2 ("Cannot solve this network using
     * SHACHTER's algorithm. Error while merging utility nodes (too many parents)").
     *
     * <p>Under polytree propagation ({@link #POLYTREE}) both influence-diagram algorithms follow one
     * rule: a diagram is answered when its belief part is singly connected, and refused with -1, polytree
     * propagation's "PolyTree algorithm can not be applied to this network, because it is not singly
     * connected.", when it is not. The belief part is its chance and decision nodes with the arcs between
     * them, less the arcs into decisions (what is known when a decision is made carries no probability;
     * both algorithms update a decision as a root) and the arcs into a node set from outside
     * ({@link Network#setControlledValue(int, int)}), which tell its causes nothing.
     *
     * <p>The utility and multi-attribute utility nodes are no part of it, and the loops they close are
     * the solvers' own (this algorithm joins the utility nodes into one, Cooper's keeps them apart): where
     * such a loop is left in the network a solver updates, that update is made by the junction tree, which
     * answers as exactly. So D with X (0.3, 0.7), U0(D, X) (-5, 8, 10, 2) and U1(D, X) (7, -5, 2, -1),
     * whose only loop runs through U0 and U1, is answered by both (Cooper's expected utilities 2.7 and 4.3,
     * this algorithm the second choice), and so are D with X0 -> X1, U0(X0, D), U1(X1, D), and D observing
     * B and C, children of A; D and X with two children Y and Z in common close a loop of the belief part,
     * which is refused.
     *
     * <p>What it costs: one belief update of the diagram per decision without evidence, plus one of the
     * evidence alone (with every decision made, what Cooper's algorithm costs); a refusal, for impossible
     * evidence or for a parent without evidence, costs the search over the zeros of the tables of the
     * evidence's nodes and their ancestors, and no belief update.
     */
    public static final int ID_BEST_POLICY = 1;

    private Algorithm() {
    }
}
