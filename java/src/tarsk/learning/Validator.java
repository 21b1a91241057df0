package tarsk.learning;

import java.util.Objects;
import tarsk.Network;
import tarsk.Wrapper;

/**
 * Validates a network against a data set whose columns are matched to the network's nodes. The
 * network and the data set must stay open while this object is in use.
 */
public class Validator extends Wrapper {
    /** The network under validation; the native side reads it. */
    private final Network net;

    public Validator(Network net, DataSet data, DataMatch[] matching) {
        this.net = Objects.requireNonNull(net, "net");
        attach(createNative(new Object[] {net, data, matching}), Validator::deleteNative, net);
    }

    public Network getNetwork() {
        return net;
    }

    // <generated natives>
    private synchronized native long createNative(Object parameter);
    protected static native void deleteNative(long peer);
    public synchronized native void addClassNode(int node);
    public synchronized native void addClassNode(String nodeId);
    public synchronized native void test();
    public synchronized native void leaveOneOut(EM em);
    public synchronized native void kFold(EM em, int foldCount, int randomSeed);
    public synchronized native DataSet getResultDataSet();
    public synchronized native int[][] getConfusionMatrix(int node);
    public synchronized native int[][] getConfusionMatrix(String nodeId);
    public synchronized native double getAccuracy(int node, int outcome);
    public synchronized native double getAccuracy(String nodeId, int outcome);
    public synchronized native double getAccuracy(int node, String outcomeId);
    public synchronized native double getAccuracy(String nodeId, String outcomeId);
    public synchronized native Curve getROC(int node, int outcome);
    public synchronized native Curve getROC(String nodeId, int outcome);
    public synchronized native Curve getROC(int node, String outcomeId);
    public synchronized native Curve getROC(String nodeId, String outcomeId);
    public synchronized native Curve getCalibrationCurveB(int node, int outcome, int binCount);
    public synchronized native Curve getCalibrationCurveB(String nodeId, int outcome, int binCount);
    public synchronized native Curve getCalibrationCurveB(int node, String outcomeId, int binCount);
    public synchronized native Curve getCalibrationCurveB(String nodeId, String outcomeId, int binCount);
    public synchronized native Curve getCalibrationCurveMA(int node, int outcome, int windowSize);
    public synchronized native Curve getCalibrationCurveMA(String nodeId, int outcome, int windowSize);
    public synchronized native Curve getCalibrationCurveMA(int node, String outcomeId, int windowSize);
    public synchronized native Curve getCalibrationCurveMA(String nodeId, String outcomeId, int windowSize);
    // </generated natives>
}
