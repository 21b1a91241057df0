package tarsk.learning;

import tarsk.Wrapper;

/** The naive Bayes learner. */
public class NaiveBayes extends Wrapper {
    public NaiveBayes() {
        attach(createNative());
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native void setClassVariableId(String id);
    public native String getClassVariableId();
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
