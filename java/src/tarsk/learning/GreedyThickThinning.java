package tarsk.learning;

import tarsk.Wrapper;

/** The greedy thick thinning structure learner. */
public class GreedyThickThinning extends Wrapper {
    public GreedyThickThinning() {
        attach(createNative(), GreedyThickThinning::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native void setMaxParents(int value);
    public synchronized native int getMaxParents();
    public synchronized native BkKnowledge getBkKnowledge();
    public synchronized native void setBkKnowledge(BkKnowledge knowledge);
    public synchronized native tarsk.Network learn(DataSet data);
    // </generated natives>
}
