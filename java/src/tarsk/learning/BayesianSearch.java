package tarsk.learning;

import tarsk.Wrapper;

/**
 * The Bayesian search structure learner. After a successful learn, {@link #getLastScore()} gives
 * the score of the structure found.
 */
public class BayesianSearch extends Wrapper {
    /** Written by the native side after a successful learn. */
    private double lastScore;

    public BayesianSearch() {
        attach(createNative());
    }

    public double getLastScore() {
        return lastScore;
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native void setMaxParents(int value);
    public native int getMaxParents();
    public native void setMaxSearchTime(int value);
    public native int getMaxSearchTime();
    public native void setRandSeed(int value);
    public native int getRandSeed();
    public native void setIterationCount(int value);
    public native int getIterationCount();
    public native void setPriorSampleSize(int value);
    public native int getPriorSampleSize();
    public native void setLinkProbability(double value);
    public native double getLinkProbability();
    public native void setPriorLinkProbability(double value);
    public native double getPriorLinkProbability();
    public native BkKnowledge getBkKnowledge();
    public native void setBkKnowledge(BkKnowledge knowledge);
    public native tarsk.Network learn(DataSet data);
    // </generated natives>
}
