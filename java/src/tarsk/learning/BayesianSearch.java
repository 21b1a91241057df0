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
        attach(createNative(), BayesianSearch::deleteNative);
    }

    public double getLastScore() {
        return lastScore;
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native void setMaxParents(int value);
    public synchronized native int getMaxParents();
    public synchronized native void setMaxSearchTime(int value);
    public synchronized native int getMaxSearchTime();
    public synchronized native void setRandSeed(int value);
    public synchronized native int getRandSeed();
    public synchronized native void setIterationCount(int value);
    public synchronized native int getIterationCount();
    public synchronized native void setPriorSampleSize(int value);
    public synchronized native int getPriorSampleSize();
    public synchronized native void setLinkProbability(double value);
    public synchronized native double getLinkProbability();
    public synchronized native void setPriorLinkProbability(double value);
    public synchronized native double getPriorLinkProbability();
    public synchronized native BkKnowledge getBkKnowledge();
    public synchronized native void setBkKnowledge(BkKnowledge knowledge);
    public synchronized native tarsk.Network learn(DataSet data);
    // </generated natives>
}
