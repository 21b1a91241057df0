package tarsk.learning;

import tarsk.Wrapper;

/**
 * The naive Bayes learner: a class variable that is the only parent of every other variable. The
 * data set is left as it was.
 * <pre>{@code
 * try (DataSet data = new DataSet(); NaiveBayes learner = new NaiveBayes()) {
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     learner.setClassVariableId("LungCancer");
 *     try (Network net = learner.learn(data)) {
 *         net.setEvidence("XRay", "abnormal");
 *         net.updateBeliefs();
 *         System.out.println(net.getNodeValue("LungCancer")[0]);
 *     }
 * }
 * }</pre>
 */
public class NaiveBayes extends Wrapper {
    /** Makes a naive Bayes learner. */
    public NaiveBayes() {
        attach(createNative(), NaiveBayes::deleteNative);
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
     * Learns a naive Bayes network from a data set; the data set is left as it was. Missing values are allowed: with any missing cell the tables are learned by EM from uniform tables, otherwise they are counted.
     *
     * @param data the data set
     * @return the learned network; close it when done
     * @throws tarsk.TARSKException when this object was closed or data is null or closed
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function Learn") when the data set is not one the learner can take: fewer than 3 records or 2 variables, a variable with a single value, or discrete and continuous variables mixed
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function Learn") when the class variable is not set or is not a variable of the data set
     * @throws tarsk.TARSKException with code -51 ("TARSK error -51 in function Learn") when the data set has no discrete variable: every variable is continuous, which the learner refuses naming the first one as a column that a discrete node cannot take ("Dataset column 'x' is continous, but matching node is discrete")
     */
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
