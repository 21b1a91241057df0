package tarsk.learning;

import tarsk.Wrapper;

/**
 * Parameter learning with expectation maximization. After a successful learn,
 * {@link #getLastScore()} gives the log-likelihood of the data.
 */
public class EM extends Wrapper {
    /** Written by the native side after a successful learn. */
    private double lastScore;

    public EM() {
        attach(createNative(), EM::deleteNative);
    }

    public double getLastScore() {
        return lastScore;
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native void setEqSampleSize(int size);
    public synchronized native int getEqSampleSize();
    public synchronized native void setRandomizeParameters(boolean on);
    public synchronized native boolean getRandomizeParameters();
    public synchronized native void setSeed(int seed);
    public synchronized native int getSeed();
    public synchronized native void setUniformizeParameters(boolean on);
    public synchronized native boolean getUniformizeParameters();
    public synchronized native void setRelevance(boolean on);
    public synchronized native boolean getRelevance();
    public synchronized native void setAutoSlices(boolean on);
    public synchronized native boolean getAutoSlices();
    public synchronized native void learn(DataSet data, tarsk.Network net, DataMatch[] matching, String[] fixedNodes);
    public synchronized native void learn(DataSet data, tarsk.Network net, DataMatch[] matching, int[] fixedNodes);
    // </generated natives>
}
