package tarsk.learning;

import tarsk.Wrapper;

/** The greedy thick thinning structure learner. */
public class GreedyThickThinning extends Wrapper {
    public GreedyThickThinning() {
        attach(createNative());
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native void setMaxParents(int value);
    public native int getMaxParents();
    public native BkKnowledge getBkKnowledge();
    public native void setBkKnowledge(BkKnowledge knowledge);
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
