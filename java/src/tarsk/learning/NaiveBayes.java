package tarsk.learning;

import tarsk.Wrapper;

/** The naive Bayes learner. */
public class NaiveBayes extends Wrapper {
    public NaiveBayes() {
        attach(createNative(), NaiveBayes::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native void setClassVariableId(String id);
    public synchronized native String getClassVariableId();
    public synchronized native tarsk.Network learn(DataSet data);
    // </generated natives>
}
