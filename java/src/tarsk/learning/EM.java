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
        attach(createNative());
    }

    public double getLastScore() {
        return lastScore;
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native void setEqSampleSize(int size);
    public native int getEqSampleSize();
    public native void setRandomizeParameters(boolean on);
    public native boolean getRandomizeParameters();
    public native void setSeed(int seed);
    public native int getSeed();
    public native void setUniformizeParameters(boolean on);
    public native boolean getUniformizeParameters();
    public native void setRelevance(boolean on);
    public native boolean getRelevance();
    public native void setAutoSlices(boolean on);
    public native boolean getAutoSlices();
    public native void learn(DataSet data, tarsk.Network net, DataMatch[] matching, String[] fixedNodes);
    public native void learn(DataSet data, tarsk.Network net, DataMatch[] matching, int[] fixedNodes);
    // </generated natives>
}
