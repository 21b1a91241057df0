package tarsk.learning;

import tarsk.Wrapper;

/** The PC structure learner; its result is a pattern. */
public class PC extends Wrapper {
    public PC() {
        attach(createNative(), PC::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native void setMaxAdjacency(int value);
    public synchronized native int getMaxAdjacency();
    public synchronized native void setMaxSearchTime(int value);
    public synchronized native int getMaxSearchTime();
    public synchronized native void setSignificance(double value);
    public synchronized native double getSignificance();
    public synchronized native BkKnowledge getBkKnowledge();
    public synchronized native void setBkKnowledge(BkKnowledge knowledge);
    public synchronized native Pattern learn(DataSet data);
    // </generated natives>
}
