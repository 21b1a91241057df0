package tarsk.learning;

import tarsk.Wrapper;

/** The tree-augmented naive Bayes learner. */
public class TAN extends Wrapper {
    public TAN() {
        attach(createNative());
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native void setMaxSearchTime(int value);
    public native int getMaxSearchTime();
    public native void setRandSeed(int value);
    public native int getRandSeed();
    public native void setClassVariableId(String id);
    public native String getClassVariableId();
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
