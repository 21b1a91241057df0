package tarsk;

/**
 * A diagnosis session over a network: the faults (outcomes of target nodes marked as faults) with
 * their posterior probabilities, the faults pursued, the observations made and the ranking of the
 * tests not yet performed by how much they would tell about the pursued faults. A new session starts
 * by pursuing the most likely fault (none when the faults' probabilities cannot be computed);
 * {@link #restart()} keeps pursuing the faults pursued before it. The network must stay open while this
 * object is in use, and its automatic updating is off while the session lives. The faults'
 * probabilities and the ranking read the network as it is at each call: probability tables, costs,
 * arcs, equations, algorithm settings and properties changed after the session was made count at the
 * next {@link #update()}, and both come from the same tables.
 *
 * <p>The session collects its faults and tests
 * when it starts and when it restarts: once a node it holds as a fault or a test is deleted, put in
 * another's place, read anew or given other outcomes (outcomes added or removed, or a fault node's
 * outcomes put in another order, so that a fault's index would name another outcome), or one of its
 * faults is no longer marked as one ({@link Network#setFaultOutcome(int, int, boolean)}, or its node
 * made other than a target), every call but {@link #restart()} is refused with a message naming that
 * node, until the session is restarted; the restart drops a fault no longer marked.
 *
 * <p><b>Impossible observations.</b> The faults' probabilities are given the observations made, so
 * every call that computes from the evidence ({@link #findMostLikelyFault()}, {@link #update()})
 * refuses with code -43 when the observations made are impossible together, also where an observed
 * node stands between them and the faults, or when what it asks for (the faults, and for a ranking the
 * tests it rates and their cost parents) depends on impossible evidence. Evidence set on the network
 * that none of these depends on counts as it does for {@link Network#updateBeliefs()} with targets: not
 * at all.
 *
 * <p>A refused call leaves the network's values and properties and the session's last results as
 * they were.
 *
 * <p>A session over the chest clinic, whose diseases are the faults and whose findings are the tests:
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     for (String disease : new String[] {"Tuberculosis", "LungCancer", "Bronchitis"}) {
 *         net.setNodeDiagType(disease, 0);                // a target: its fault outcomes are faults
 *         net.setFaultOutcome(disease, "present", true);
 *     }
 *     for (String finding : new String[] {"VisitAsia", "Smoker", "XRay", "Dyspnoea"}) {
 *         net.setNodeDiagType(finding, 1);                // an observation, ranked as a test
 *         net.setRanked(finding, true);
 *     }
 *     try (DiagNetwork session = new DiagNetwork(net)) {
 *         session.instantiateObservation("Dyspnoea", "present");
 *         DiagResults results = session.update();
 *         System.out.println("next test: " + net.getNodeId(results.observations[0].node));
 *         FaultInfo top = results.faults[0];
 *         System.out.println("most likely: " + net.getNodeId(top.node) + " " + top.probability);
 *     }
 * }
 * }</pre>
 *
 * <p><b>The weight of costs.</b> A test's cost ({@link Network#setNodeCost(String, double[])}, as the
 * network has it when the tests are ranked) is weighed against its strength by the network's user
 * property {@code DIAG_alphaValue}, 1 by default: the value of a test is the size of its strength
 * less {@code DIAG_alphaValue} times its cost, and {@link #update()} hands the tests out by value,
 * largest first ({@link ObservationInfo#measure3}). 0 ranks by strength alone, a larger weight
 * favours cheaper tests; a text that is not wholly a number reads as 0 ("0,5", "half" and "0.5x"
 * alike; blanks around a number are allowed), and each ranking that reads it so logs a warning of
 * code 0 naming the text ("The weight of costs, the network's property DIAG_alphaValue, is '0,5',
 * which is no number: it is read as 0 (numbers take a decimal point: 0.5, not 0,5)"; see
 * {@link Network#redirectLog(String)}).
 *
 * <p>A negative weight would make a cost raise a test, and
 * an infinite one (or "NaN") would give every costly test the same value: {@link #update()} refuses
 * them with code -4, naming the property and its text, until the weight is a finite number of 0 or
 * more. The network's property {@code DIAG_maxAlphaValue} (10 by default), a largest weight kept beside
 * it and not applied, is read and refused in the same way. The first ranking that weighs a
 * cost adds the property with the text "1" when the network has none, so it travels in the
 * network's files.
 *
 * <p>Each ranking reads the weight afresh, so it can be set at any time before
 * {@link #update()}, keeping the network's other properties:
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     java.util.List<UserProperty> properties = new java.util.ArrayList<>(
 *         java.util.Arrays.asList(net.getUserProperties()));
 *     properties.removeIf(p -> p.name.equals("DIAG_alphaValue"));
 *     properties.add(new UserProperty("DIAG_alphaValue", "0.5"));   // costs count half
 *     net.setUserProperties(properties.toArray(new UserProperty[0]));
 * }
 * }</pre>
 */
public class DiagNetwork extends Wrapper {
    /** The network this object works on; the native side reads it. */
    private final Network net;

    /**
     * Starts a diagnosis session over a network; automatic updating of the network is off while the session lives.
     *
     * @param net the network; it must stay open while this object is in use
     * @throws TARSKException when net is null or closed
     */
    public DiagNetwork(Network net) {
        this.net = requireArgument(net, "net", "DiagNetwork(Network)");
        attach(createNative(net), DiagNetwork::deleteNative, net);
    }

    /**
     * Returns the network this object works on.
     *
     * @return the network
     */
    public Network getNetwork() {
        return net;
    }

    // <generated natives>
    private native long createNative(Network net);
    /**
     * Destroys a native object of this class by its address; {@link #close()} and the cleaner call it, programs never need to.
     *
     * @param peer the address of the native object; 0 is ignored
     */
    protected static native void deleteNative(long peer);
    /**
     * Gets the measure that ranks tests when one fault is pursued.
     *
     * @return 0x200, 0x400 or 0x800
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int getSingleFaultAlgorithm();
    /**
     * Sets the measure that ranks tests when one fault is pursued: 0x200, the expected change of the entropy of the pursued fault (its outcome against the rest of its node's outcomes) relative to its prior entropy (several pursued faults of one node: see {@link #setMultiFaultAlgorithm(int)}); 0x400, that expected change in bits; 0x800 (the default), the largest change of the pursued fault's probability over the test's outcomes, signed: negative when the outcome that changes it most lowers it. {@link #update()} ranks the tests by their value, the size of the strength less the weighted cost, so that a fall counts as much as a rise of the same size and a cost never raises a test; each test is charged what the multi-fault measures charge it, test groups included.
     *
     * @param code the measure's code
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetSingleFaultAlgorithm") when the code is not 0x200, 0x400 or 0x800
     */
    public synchronized native void setSingleFaultAlgorithm(int code);
    /**
     * Gets the measure that ranks tests when faults of several nodes are pursued.
     *
     * @return the measure's code
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int getMultiFaultAlgorithm();
    /**
     * Sets the measure that ranks tests when faults of several nodes are pursued.
     * <p>Measures taken for the test's outcome that gives the largest:</p>
     * <ul>
     * <li>0x101 (the default): the largest change of a pursued fault's probability, signed;</li>
     * <li>0x102: the distance between the pursued faults' probabilities before and after, each list scaled to length 1 (and the distance divided by the square root of 2);</li>
     * <li>0x103: the cosine distance between them;</li>
     * <li>0x104: the mean absolute change;</li>
     * <li>0x105: the mean of the 0x102 and 0x104 measures.</li>
     * </ul>
     * <p>Expected changes: the size of the difference between a measure given the evidence and its expectation over the test's outcomes, each outcome weighed by its probability given the evidence (an outcome of probability 0 is not tried, and one the update finds impossible counts as no change). With x the probabilities of the N pursued faults:</p>
     * <ul>
     * <li>0x41: (4/N) times the sum of (x_i - 1/2)^2, less 1: -1 when every x_i is 1/2, 0 when each is 0 or 1;</li>
     * <li>0x81: the same centred on g = 1 - 1/N: the sum of w_i^2 over N g^2, less 1, where w_i is x_i - g for x_i up to g and (x_i - g)(N - 1) above it: -1 when every x_i is g, 0 when each is 0 or 1 (and 0 whatever the probabilities with one pursued fault);</li>
     * <li>0x0a, 0x12 and 0x22: the entropy, in bits, of the configurations of the pursued faults' nodes (each node once, every combination of their outcomes) that the code counts, each an outcome of its own, plus the remainder term -r log2 r, r being 1 less the probability of the configurations counted (all the others taken as one more outcome); a configuration's probability is the product of its nodes' probabilities, the nodes taken as independent, and a probability of 0 or 1 adds nothing;</li>
     * <li>0x0c, 0x14 and 0x24: the same, each configuration's probability taken from the nodes' joint distribution given the evidence (by the chain rule, one update per configuration of all the nodes but one).</li>
     * </ul>
     * <p>The entropy codes count the configurations with at least one (0x08), exactly one (0x10) or every (0x20) node at a pursued fault outcome: with A = a1 and B = b1 pursued, both nodes of two outcomes, 0x12 counts (a1, b0) and (a0, b1), and its remainder is the probability of (a0, b0) and (a1, b1) together.</p>
     * <ul>
     * <li>A test outcome that rules out every pursued fault (or faults that all have probability 0 already) leaves no direction to compare: 0x102 and 0x103 count 0 for that outcome, not a number, so 0x105 counts half its 0x104 measure, and the test is rated by its other outcomes.</li>
     * <li>{@link #update()} ranks the tests by their value, the size of the measure less the weighted cost, each test charged what the single-fault measures charge it, test groups included.</li>
     * <li>Several pursued faults of one node are ranked with 0x200 whatever the code, by the entropy of that node's pursued outcomes, each an outcome of its own, with the rest of the node's probability counted as one more outcome: with outcomes (a, b, c, d) and a and b pursued, the entropy of (P(a), P(b), P(c) + P(d)); when the pursued outcomes are all of the node's outcomes but one or none, that is the entropy of the node's whole distribution.</li>
     * </ul>
     *
     * @param code the measure's code
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetMultiFaultAlgorithm") when the code is not one of the multi-fault measures
     */
    public synchronized native void setMultiFaultAlgorithm(int code);
    /**
     * Tells whether rankings skip the tests that lie below no pursued fault's node (see {@link #setDSep(boolean)}).
     *
     * @return true when they do
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native boolean getDSep();
    /**
     * Switches skipping, in rankings, every test that is not a descendant of the node of a pursued fault. The rule looks at the arcs only: a test that shares a cause with a fault (both children of one node) can tell about it, yet lies below no fault's node and is skipped all the same. A skipped test stays in the ranking, with its three measures 0 and no details, among the tests of value 0. The faults' probabilities are their posteriors whether this is on or off.
     *
     * @param on true to switch it on, false to switch it off
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native void setDSep(boolean on);
    /**
     * Pursues one fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when the index is outside the list of faults ("Invalid fault index 5; valid indices are 0..3")
     */
    public synchronized native void setPursuedFault(int fault);
    /**
     * Pursues several faults at once.
     *
     * @param faults the faults' indices in the session's list of faults
     * @throws TARSKException when this object or its network was closed or faults is null
     * @throws TARSKException with code -2 ("TARSK error -2 in function SetPursuedFaults") when the array is empty, or an index is outside the list of faults; the pursued faults stay as they were
     */
    public synchronized native void setPursuedFaults(int[] faults);
    /**
     * Gets the pursued fault.
     *
     * @return its index in the list of faults when exactly one fault is pursued; -2 when several or none are pursued
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int getPursuedFault();
    /**
     * Gets the pursued faults.
     *
     * @return their indices in the list of faults
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int[] getPursuedFaults();
    /**
     * Finds the fault with the largest posterior probability given the observations made.
     * The faults' probabilities are updated first, so that evidence a later table change made impossible is found (-43) rather than read from values that still look current.
     * A refused update leaves the network's values as they were.
     *
     * @return its index in the list of faults; -2 when the network has no fault
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException with code -4 ("TARSK error -4 in function UpdateFaultBeliefs") when the faults' probabilities cannot be computed because a table holds no distribution; the message gives the update's reason ("The faults' probabilities could not be computed at the session's last update: Node 'F': row 0 of its probability table sums to 0.6 instead of 1")
     * @throws TARSKException with code -43 ("TARSK error -43 in function UpdateFaultBeliefs") when the faults' probabilities cannot be computed because the evidence they are given is impossible under the tables: the evidence the faults depend on, or the observations made, which must be possible together also where an observed node stands between them and the faults (two observations that contradict each other, or a table changed after an observation was made). The message says:
     * <ul>
     * <li>first each observation that the others leave probability 0, with its outcome and the rows of its table that give that outcome probability 0 (those the other evidence leaves possible), and that it is to be released;</li>
     * <li>then the update's own reason, which names the node where the contradiction surfaced ("... at the session's last update: Observation 'T' = 'neg' is impossible given the other evidence: rows 0 (F = 'faulty') and 1 (F = 'ok') of its probability table, every row the other evidence leaves possible, give it probability 0; release it (releaseObservation) or change the table" and on the next line "All potential entries are zeros for node F").</li>
     * </ul>
     * Evidence set on the network that neither a fault nor an observation made depends on counts as it does for {@link Network#updateBeliefs()} with targets ({@link Network#setTarget(int, boolean)}): not at all
     * @throws TARSKException with code -5 ("TARSK error -5 in function UpdateFaultBeliefs") when the faults' probabilities cannot be computed because the network's sampling algorithm ({@link Network#setBayesianAlgorithm(int)}) drew no useful sample
     * @throws TARSKException when the belief update ({@link Network#updateBeliefs()}) fails for any other reason, -42 when memory runs out among them: the exception has the update's code, and its message gives the update's reason after "The faults' probabilities could not be computed at the session's last update: "
     */
    public synchronized native int findMostLikelyFault();
    /**
     * Counts the faults: the fault outcomes of the target nodes.
     *
     * @return the number of faults
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int getFaultCount();
    /**
     * Gets a fault with its posterior probability as the session's last update computed it (0 while the fault node's value is not valid, as after a change of evidence not yet updated).
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return the fault
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when the index is outside the list of faults ("Invalid fault index 5; valid indices are 0..3")
     * @throws TARSKException with code -4 ("TARSK error -4 in function UpdateFaultBeliefs") when the session's last update could not compute the faults' probabilities because a table holds no distribution; the message gives its reason, as for {@link #findMostLikelyFault()}, until an update succeeds
     * @throws TARSKException with code -43 ("TARSK error -43 in function UpdateFaultBeliefs") when the session's last update could not compute the faults' probabilities because the evidence they are given is impossible, as for {@link #findMostLikelyFault()}, until an update succeeds
     * @throws TARSKException when the session's last update failed for any other reason: the exception has that update's code and gives its reason
     */
    public synchronized native FaultInfo getFault(int fault);
    /**
     * Gets the node of a fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return its handle
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when the index is outside the list of faults ("Invalid fault index 5; valid indices are 0..3")
     */
    public synchronized native int getFaultNode(int fault);
    /**
     * Gets the node of a fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return its identifier
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when the index is outside the list of faults ("Invalid fault index 5; valid indices are 0..3")
     * @throws TARSKException when the fault's node was deleted from the network since ("Invalid node handle: 7")
     */
    public synchronized native String getFaultNodeId(int fault);
    /**
     * Gets the outcome of a fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return its index
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when the index is outside the list of faults ("Invalid fault index 5; valid indices are 0..3")
     */
    public synchronized native int getFaultOutcome(int fault);
    /**
     * Gets the outcome of a fault.
     *
     * @param fault the fault's index in the session's list of faults, from 0
     * @return its identifier
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when the index is outside the list of faults ("Invalid fault index 5; valid indices are 0..3")
     * @throws TARSKException when the fault's node or outcome is gone from the network since ("Invalid node handle: 7", "Invalid outcome index ...")
     */
    public synchronized native String getFaultOutcomeId(int fault);
    /**
     * Finds a fault by its node and outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return its index in the list of faults
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException with code -2 ("TARSK error -2 in function FindFault") when the node's outcome is no fault of the session (also when the handle is not a node's)
     */
    public synchronized native int getFaultIndex(int node, int outcome);
    /**
     * Finds a fault by its node and outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @return its index in the list of faults
     * @throws TARSKException when this object or its network was closed or outcome is null
     * @throws TARSKException when the node has no outcome of the identifier outcome ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function FindFault") when the node's outcome is no fault of the session (also when the handle is not a node's)
     */
    public synchronized native int getFaultIndex(int node, String outcome);
    /**
     * Finds a fault by its node and outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @return its index in the list of faults
     * @throws TARSKException when this object or its network was closed or node is null
     * @throws TARSKException when no node has the identifier node ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function FindFault") when the node's outcome is no fault of the session (also when the handle is not a node's)
     */
    public synchronized native int getFaultIndex(String node, int outcome);
    /**
     * Finds a fault by its node and outcome.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @return its index in the list of faults
     * @throws TARSKException when this object or its network was closed, node is null or outcome is null
     * @throws TARSKException when no node has the identifier node ("Invalid node identifier: 'X'")
     * @throws TARSKException when the node has no outcome of the identifier outcome ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function FindFault") when the node's outcome is no fault of the session (also when the handle is not a node's)
     */
    public synchronized native int getFaultIndex(String node, String outcome);
    /**
     * Starts the session again: all evidence of the network is cleared (observations, evidence set on the network directly, likelihoods and interventions alike), the faults and the observations are collected again and the observations' default outcomes set. The faults pursued stay pursued, under their new indices in the list of faults, where they are still faults of the same nodes (the others are dropped, a fault no longer marked as one among them, {@link Network#setFaultOutcome(int, int, boolean)}; a fault outcome is followed to its new place when its node's outcomes were put in another order, {@link Network#setOutcomes(int, String[], int[])}): restart does not pursue the most likely fault, as a new session does, and keeps the measures and the d-separation switch. It also lifts the refusal of every other call that follows a change of a node the session holds as a fault or a test.
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native void restart();
    /**
     * Ranks the tests not yet performed by their value for the pursued faults, and updates the faults' probabilities.
     * The ranking follows these rules:
     * <ul>
     * <li>The tests come by their value ({@link ObservationInfo#measure3}: the size of the measure less the network's weight of costs, the property DIAG_alphaValue, times the cost), largest first.</li>
     * <li>Each test is charged the same cost under every measure, single-fault and multi-fault alike ({@link ObservationInfo#measure2}): at its cost parents' observed outcomes, and over those without evidence the expected cost under their joint posterior given the evidence, plus the cost of each test group it belongs to while no test of the group is performed.</li>
     * <li>An entry of the cost table below 0 counts as a cost of 0, entry by entry, before the expectation is taken, so costs (-1, 3) under a cost parent of posterior (0.3, 0.7) charge 2.1.</li>
     * <li>A test group is a node whose user property DIAG_TESTGROUPCOST is "True" and that has cost children: while none of the observations among its cost descendants is performed (has an outcome set as its evidence, through the session or on the network), each of its cost children is charged the group's own cost (from the group node's cost table, by the same rule, plus the cost of the groups not yet started above it) on top of its own; once one is, nothing is added.</li>
     * <li>An outcome that other evidence only implies performs no test and starts no group: with T0 -&gt; T2 where T0 = t0 rules out all of T2's outcomes but one, observing T0 leaves T2 among the tests not yet performed, and T2 and the other tests of its group are still charged the group's cost.</li>
     * <li>In every cost lookup a group's node counts at its outcome 1, whatever evidence it holds; it is no evidence for the probabilities, which the measures read given the observations made alone.</li>
     * <li>A cost never raises a test: the measures 0x800 and 0x101 are signed, and a test whose most telling outcome lowers a fault's probability ranks as one that raises it as much.</li>
     * <li>Values that differ by rounding only are ties, which keep the order of {@link #getUnperformedObservations()}; tests whose cost is not available come last.</li>
     * </ul>
     * <h4>Evidence and the network's state</h4>
     * <ul>
     * <li>Every mandatory observation must be made first ({@link #mandatoriesInstantiated()}).</li>
     * <li>The probabilities of the faults and the ranking both come from the network's tables and costs as they are at this call, also after they changed since the session was made; likelihoods set on the network weigh both.</li>
     * <li>A refused update leaves the network's values and properties, the faults' probabilities and the results of the last update as they were.</li>
     * <li>A test observed on the network directly ({@link Network#setEvidence(int, int)}, {@link Network#setContEvidence(int, double)}) stays among the tests not yet performed and can tell nothing more: its measure is 0, for an equation node as for a discrete one.</li>
     * </ul>
     *
     * @return the ranked tests and the faults
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException with code -2 ("TARSK error -2 in function UpdateTestStrengths") when a mandatory observation is not made yet, or no fault is pursued (also when the network has no fault)
     * @throws TARSKException with code -5 ("TARSK error -5 in function UpdateTestStrengths") when a number of the ranking came out as NaN or infinite, a test's strength, measure, cost or value or one of the result values, such as the value of a test whose cost times the weight of costs lies beyond the largest double (a cost of 1e10 under a weight of 1e300); the message names the test ("The ranking computed no finite number for test 'T': its value is infinite, which no answer may be"), and the results of the last update stay
     * @throws TARSKException with code -4 ("TARSK error -4 in function UpdateTestStrengths") when a table, weight or cost the ranking reads is no number it can use:
     * <ul>
     * <li>a table the ranking reads holds no distribution (NaN, a negative entry, a row that does not sum to 1) or a utility that is not finite; the message names the node and the row;</li>
     * <li>the weight of costs, the network's property DIAG_alphaValue, or the largest weight the network keeps beside it, DIAG_maxAlphaValue, is no finite number of 0 or more: negative, infinite or NaN ("The weight of costs, the network's property DIAG_alphaValue, is '-1': it must be a finite number of 0 or more (0 ranks the tests by strength alone), since a negative weight would make a cost raise a test and an infinite one would give every costly test the same value");</li>
     * <li>the cost table of an observation or of a test group holds NaN or an infinity, which {@link Network#setNodeCost(int, double[])} refuses but a file read may give ("The observation cost of node 'T' holds NaN at index 1: a cost must be a finite number ...").</li>
     * </ul>
     * @throws TARSKException with code -43 ("TARSK error -43 in function UpdateTestStrengths") when the observations made are impossible, or the ranking needs an update that fails:
     * <ul>
     * <li>the observations made are impossible, as for {@link #findMostLikelyFault()}: the message first names each observation the others rule out and the rows of its table that do, and says to release it ("Observation 'T' = 'neg' is impossible given the other evidence: row 1 (F = 'ok') of its probability table, the only row the other evidence leaves possible, gives it probability 0; release it (releaseObservation) or change the table");</li>
     * <li>a test to rank, or a cost it is charged, depends on impossible evidence, so that there are no probabilities to rank it or weigh the cost by: only the cost parents of the tests ranked and of the test groups not yet started whose cost they are charged are asked for, so neither a test that d-separation skips ({@link #setDSep(boolean)}) nor a group already started (which charges nothing) refuses the ranking through its cost parents.</li>
     * </ul>
     * The other codes of {@link Network#updateBeliefs()} when the network cannot be updated with the observations made (-42 when a junction tree cannot be built, for example), and when the joint posterior of a test's cost parents without evidence cannot be computed: it takes an update per configuration of all but the last of them, with those as evidence, and one that fails refuses the ranking with its code and message (-5 "No useful samples have been generated for some of nodes." under a sampler, -42), after a message naming the test, its cost parents and the configuration
     */
    public synchronized native DiagResults update();
    /**
     * Counts the tests not yet performed.
     *
     * @return the number of tests
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int getUnperformedTestCount();
    /**
     * Lists the observations not yet made.
     *
     * @return their handles
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native int[] getUnperformedObservations();
    /**
     * Lists the observations not yet made.
     *
     * @return their identifiers
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when a listed node was deleted from the network since ("Invalid node handle: 7")
     */
    public synchronized native String[] getUnperformedObservationIds();
    /**
     * Tells whether every mandatory observation has been made.
     *
     * @return true when it has
     * @throws TARSKException when this object or its network was closed
     */
    public synchronized native boolean mandatoriesInstantiated();
    /**
     * Records the outcome of an observation: a node of diagnosis type 1. Evidence on a target or an auxiliary node is set on the network ({@link Network#setEvidence(int, int)}); the session takes it into account all the same.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException with code -51 ("TARSK error -51 in function InstantiateObservation") when the node is no observation (its diagnosis type is 0, a target, or 2, auxiliary; "Node 'F' is no observation of diagnosis (its diagnosis type is 0, a target, whose outcomes are the faults sought): only nodes of type 1 are instantiated as observations; set evidence on the network for any other node"), or it is an equation node, whatever the outcome given ("Node 'E' is an equation node: its evidence is a number (setContEvidence), set on the network: an equation node has no outcomes to observe (and an equation test observed so rates 0 in rankings)")
     * @throws TARSKException with code -4 ("TARSK error -4 in function InstantiateObservation") when the outcome given is the one other evidence implies already (propagated evidence; "The outcome of node 'O' is implied by the evidence of other nodes already")
     * @throws TARSKException with code -26 ("TARSK error -26 in function InstantiateObservation") when the outcome contradicts what other evidence implies, as for {@link Network#setEvidence(int, int)}: another outcome of the node itself ("Outcome 'b' of node 'O' contradicts the evidence of other nodes, which implies its outcome 'a'"), through deterministic nodes another node's, or, with relevance reasoning on, one its own table gives probability 0 where its parents are at their evidence ("ERROR: conflicting evidence: outcome [b] of node [O] is impossible: the table of node [O] gives it probability 0 where F = a")
     */
    public synchronized native void instantiateObservation(int node, int outcome);
    /**
     * Records the outcome of an observation: a node of diagnosis type 1. The same as {@link #instantiateObservation(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's handle
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException with code -51 ("TARSK error -51 in function InstantiateObservation") when the node is no observation, as {@link #instantiateObservation(int, int)} details
     * @throws TARSKException with code -4 ("TARSK error -4 in function InstantiateObservation") when the outcome given is the one other evidence implies already (propagated evidence; "The outcome of node 'O' is implied by the evidence of other nodes already")
     * @throws TARSKException with code -26 ("TARSK error -26 in function InstantiateObservation") when the outcome contradicts what other evidence implies, as {@link #instantiateObservation(int, int)} details
     */
    public synchronized native void instantiateObservation(int node, String outcome);
    /**
     * Records the outcome of an observation: a node of diagnosis type 1. The same as {@link #instantiateObservation(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's index, from 0
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws TARSKException with code -51 ("TARSK error -51 in function InstantiateObservation") when the node is no observation, as {@link #instantiateObservation(int, int)} details
     * @throws TARSKException with code -4 ("TARSK error -4 in function InstantiateObservation") when the outcome given is the one other evidence implies already (propagated evidence; "The outcome of node 'O' is implied by the evidence of other nodes already")
     * @throws TARSKException with code -26 ("TARSK error -26 in function InstantiateObservation") when the outcome contradicts what other evidence implies, as {@link #instantiateObservation(int, int)} details
     */
    public synchronized native void instantiateObservation(String node, int outcome);
    /**
     * Records the outcome of an observation: a node of diagnosis type 1. The same as {@link #instantiateObservation(int, int)}, whose description holds for this overload too.
     *
     * @param node the node's identifier
     * @param outcome the outcome's identifier
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException when outcome is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws TARSKException with code -51 ("TARSK error -51 in function InstantiateObservation") when the node is no observation, as {@link #instantiateObservation(int, int)} details
     * @throws TARSKException with code -4 ("TARSK error -4 in function InstantiateObservation") when the outcome given is the one other evidence implies already (propagated evidence; "The outcome of node 'O' is implied by the evidence of other nodes already")
     * @throws TARSKException with code -26 ("TARSK error -26 in function InstantiateObservation") when the outcome contradicts what other evidence implies, as {@link #instantiateObservation(int, int)} details
     */
    public synchronized native void instantiateObservation(String node, String outcome);
    /**
     * Takes back an observation; it becomes a test not yet performed.
     *
     * @param node the node's handle
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ReleaseObservation") when the node has no observation to release
     */
    public synchronized native void releaseObservation(int node);
    /**
     * Takes back an observation; it becomes a test not yet performed.
     *
     * @param node the node's identifier
     * @throws TARSKException when this object or its network was closed
     * @throws TARSKException when node is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws TARSKException with code -2 ("TARSK error -2 in function ReleaseObservation") when the node has no observation to release
     */
    public synchronized native void releaseObservation(String node);
    // </generated natives>
}
