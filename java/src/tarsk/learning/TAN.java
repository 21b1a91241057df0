package tarsk.learning;

import tarsk.Wrapper;

/**
 * The tree-augmented naive Bayes learner: a class variable that is the parent of every other
 * variable, and a tree of arcs among the others. The data set is left as it was.
 * <pre>{@code
 * try (DataSet data = new DataSet(); TAN tan = new TAN()) {
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     tan.setClassVariableId("LungCancer");
 *     tan.setRandSeed(2);
 *     try (Network net = tan.learn(data)) {
 *         System.out.println(java.util.Arrays.toString(net.getChildIds("LungCancer")));
 *     }
 * }
 * }</pre>
 */
public class TAN extends Wrapper {
    /** Makes a tree-augmented naive Bayes learner. */
    public TAN() {
        attach(createNative(), TAN::deleteNative);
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
     * Sets a limit on the learning's time, in seconds (none by default), read on the steady clock to the fraction of a second from the start of the call. TAN returns no partial result: it looks at the clock before each variable's pairs while it weighs every pair of variables, and after each of its other steps (the nodes made, the spanning tree, the arcs added), and, once the limit has passed, {@link #learn(DataSet)} refuses with code -99, its message saying after how long. Weighing the pairs costs about the square of the number of variables times the number of records, the other steps less (see the {@link tarsk.learning package} comment for figures).
     *
     * @param value the limit in seconds, 0 or more
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function SetMaxSearchTime") when the limit is negative ("The time limit in seconds (setMaxSearchTime) is -1: it must be 0 or more (0 for none)"); the setting stays as it was
     */
    public synchronized native void setMaxSearchTime(int value);
    /**
     * Gets the limit on the search's time.
     *
     * @return the limit in seconds, 0 for none
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getMaxSearchTime();
    /**
     * Sets the seed of the search's random choices.
     *
     * @param value the seed
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setRandSeed(int value);
    /**
     * Gets the seed of the search's random choices.
     *
     * @return the seed
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getRandSeed();
    /**
     * Sets the class variable.
     *
     * @param id the class variable's identifier
     * @throws tarsk.TARSKException when this object was closed or id is null
     */
    public synchronized native void setClassVariableId(String id);
    /**
     * Gets the class variable.
     *
     * @return its identifier; empty when none is set
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native String getClassVariableId();
    /**
     * Learns a tree-augmented naive Bayes network from a data set; the data set is left as it was.
     *
     * @param data the data set
     * @return the learned network; close it when done
     * @throws tarsk.TARSKException when this object was closed or data is null or closed
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function Learn") when the class variable is not set or is not a variable of the data set
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function Learn") when the data set is not one the learner can take (missing values, continuous variables, too few records)
     * @throws tarsk.TARSKException with code -99 ("TARSK error -99 in function Learn") when the time set with {@link #setMaxSearchTime(int)} had passed at one of its checkpoints ("TAN: the time limit of 1 s ran out after 1.0 s (setMaxSearchTime), after weighing 1203 of the 124251 pairs of its 499 variables besides the class: TAN returns no network when its time limit passes")
     */
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
