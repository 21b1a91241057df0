package tarsk.learning;

import tarsk.Wrapper;

/** The PC structure learner; its result is a pattern. */
public class PC extends Wrapper {
    public PC() {
        attach(createNative());
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native void setMaxAdjacency(int value);
    public native int getMaxAdjacency();
    public native void setMaxSearchTime(int value);
    public native int getMaxSearchTime();
    public native void setSignificance(double value);
    public native double getSignificance();
    public native BkKnowledge getBkKnowledge();
    public native void setBkKnowledge(BkKnowledge knowledge);
    public native Pattern learn(DataSet data);
    // </generated natives>
}
