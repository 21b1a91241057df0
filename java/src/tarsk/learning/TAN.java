package tarsk.learning;

import tarsk.Wrapper;

/** The tree-augmented naive Bayes learner. */
public class TAN extends Wrapper {
    public TAN() {
        attach(createNative(), TAN::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native void setMaxSearchTime(int value);
    public synchronized native int getMaxSearchTime();
    public synchronized native void setRandSeed(int value);
    public synchronized native int getRandSeed();
    public synchronized native void setClassVariableId(String id);
    public synchronized native String getClassVariableId();
    public synchronized native tarsk.Network learn(DataSet data);
    // </generated natives>
}
