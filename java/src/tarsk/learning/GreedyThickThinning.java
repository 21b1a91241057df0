package tarsk.learning;

import tarsk.Wrapper;

/**
 * The greedy thick thinning structure learner: adds the arcs that raise the score most, then takes
 * away those whose removal raises it, and alternates until neither helps, honouring background
 * knowledge; it learns the tables of the structure found. Its score is BDeu with an equivalent
 * sample size of 50 and a structure prior of arc probability 0.001; it runs 20 restarts from start
 * structures drawn with a fixed seed, so that the same data give the same network (see
 * {@link #learn(DataSet)}). Only the parent limit (5 by default) and the background knowledge can be
 * set.
 * <pre>{@code
 * try (DataSet data = new DataSet(); GreedyThickThinning learner = new GreedyThickThinning()) {
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     learner.setMaxParents(3);
 *     try (Network net = learner.learn(data)) {
 *         System.out.println(java.util.Arrays.toString(net.getParentIds("Dyspnoea")));
 *     }
 * }
 * }</pre>
 */
public class GreedyThickThinning extends Wrapper {
    /** Makes a greedy thick thinning learner with its default settings: at most 5 parents, no background knowledge. */
    public GreedyThickThinning() {
        attach(createNative(), GreedyThickThinning::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    /**
     * Destroys a native object of this class by its address; {@link #close()} and the cleaner call it, programs never need to.
     *
     * @param peer the address of the native object; 0 is ignored
     */
    protected static native void deleteNative(long peer);
    /**
     * Sets the largest number of parents a learned node may have (5 by default; 0 learns no arc). No learned node has more. Arcs that the background knowledge forces count towards the limit first, the search adding arcs only into the places they leave, and {@link #learn(DataSet)} refuses knowledge that forces more parents on a node than the limit.
     *
     * @param value the number of parents, 0 or more
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetMaxParents") when the number is negative ("The largest number of parents (setMaxParents) is -3: it must be 0 or more"); the setting stays as it was
     */
    public synchronized native void setMaxParents(int value);
    /**
     * Gets the largest number of parents a learned node may have.
     *
     * @return the number of parents
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getMaxParents();
    /**
     * Gets the background knowledge the search honours.
     *
     * @return a copy of it
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native BkKnowledge getBkKnowledge();
    /**
     * Sets the background knowledge the search honours.
     *
     * @param knowledge the background knowledge
     * @throws tarsk.TARSKException when this object was closed or knowledge is null or closed
     */
    public native void setBkKnowledge(BkKnowledge knowledge);
    /**
     * Learns a network's structure and parameters from a data set by greedy thick thinning: from 20 start structures (the empty one and 19 random ones, each arc present with probability 0.1; with background knowledge 20 random ones that honour it) it adds the arc that raises the score most until none does, then deletes the arc whose removal raises it most until none does, and goes on alternating until neither phase changes the structure; the best of the 20 results is returned. No single arc addition or deletion within the parent limit and the background knowledge raises its score, the BDeu score with an equivalent sample size of 50 and a structure prior in which each arc has the probability 0.001 (these have no setters). The random start structures are drawn with a fixed seed, so the same data set gives the same network on every call; another order of its columns can end at another local optimum.
     *
     * @param data the data set
     * @return the learned network; close it when done
     * @throws tarsk.TARSKException when this object was closed or data is null or closed
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function Learn") when the data set is not one the search can learn from: too few records, missing values or continuous variables, a variable with a single state
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function Learn") when the background knowledge contradicts itself: a forced arc leads from a later tier into an earlier one, is also forbidden, leads from a variable to itself, or closes a cycle with other forced arcs; the message names the arc (see {@link BkKnowledge}); or it forces more parents on a node than {@link #setMaxParents(int)} allows ("... the forced arcs give 'D' 2 parents ('A', 'B'), more than the largest number of parents, 1 (setMaxParents) ...")
     * @throws tarsk.TARSKException with code -42 ("TARSK error -42 in function Learn") when the search's counts would need more memory than allowed
     */
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
