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

    /**
     * Makes a validator of a network against a data set.
     *
     * @param net the network; it must stay open while this object is in use
     * @param data the data set; it must stay open while this object is in use
     * @param matching the columns matched to the nodes
     */
    public Validator(Network net, DataSet data, DataMatch[] matching) {
        this.net = Objects.requireNonNull(net, "net");
        attach(createNative(new Object[] {net, data, matching}), Validator::deleteNative, net);
    }

    /**
     * The network under validation.
     *
     * @return the network
     */
    public Network getNetwork() {
        return net;
    }

    // <generated natives>
    private native long createNative(Object parameter);
    /**
     * Destroys a native object of this class by its address; {@link #close()} and the cleaner call it, programs never need to.
     *
     * @param peer the address of the native object; 0 is ignored
     */
    protected static native void deleteNative(long peer);
    /**
     * Adds a node whose outcomes are predicted and checked against the data.
     *
     * @param node the node's handle
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown or the engine refuses ("TARSK error &lt;code&gt; in function AddClassNode", followed by its messages where it logged any)
     */
    public synchronized native void addClassNode(int node);
    /**
     * Adds a node whose outcomes are predicted and checked against the data.
     *
     * @param nodeId the node's identifier
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function AddClassNode", followed by its messages where it logged any)
     */
    public synchronized native void addClassNode(String nodeId);
    /**
     * Predicts the class nodes of every record from its other columns with the network as it is.
     * @throws tarsk.TARSKException when this object was closed or the engine refuses ("TARSK error &lt;code&gt; in function Test", followed by its messages where it logged any)
     */
    public synchronized native void test();
    /**
     * Validates by leaving out one record at a time: the parameters are learned from the others and the record predicted.
     *
     * @param em the parameter learning to run on each fold
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function LeaveOneOut", followed by its messages where it logged any)
     */
    public native void leaveOneOut(EM em);
    /**
     * Validates by k-fold cross validation: the records are shuffled and split into folds; each fold is predicted by parameters learned from the others.
     *
     * @param em the parameter learning to run on each fold
     * @param foldCount the number of folds (2 or more)
     * @param randomSeed the random seed; 0 seeds from the clock
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function KFold", followed by its messages where it logged any)
     */
    public native void kFold(EM em, int foldCount, int randomSeed);
    /**
     * Gets the data set with the predicted posteriors added as columns.
     *
     * @return the data set; close it when done
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native DataSet getResultDataSet();
    /**
     * Gets the confusion matrix of a class node.
     *
     * @param node the node's handle
     * @return rows for the true outcomes, columns for the predicted ones
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown or the engine refuses ("TARSK error &lt;code&gt; in function GetConfusionMatrix", followed by its messages where it logged any)
     */
    public synchronized native int[][] getConfusionMatrix(int node);
    /**
     * Gets the confusion matrix of a class node.
     *
     * @param nodeId the node's identifier
     * @return rows for the true outcomes, columns for the predicted ones
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetConfusionMatrix", followed by its messages where it logged any)
     */
    public synchronized native int[][] getConfusionMatrix(String nodeId);
    /**
     * Gets the share of the evaluated records with a recorded outcome that were predicted as that outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return the accuracy, from 0 to 1; NaN when no record has that outcome
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range or the engine refuses ("TARSK error &lt;code&gt; in function GetAccuracy", followed by its messages where it logged any)
     */
    public synchronized native double getAccuracy(int node, int outcome);
    /**
     * Gets the share of the evaluated records with a recorded outcome that were predicted as that outcome.
     *
     * @param nodeId the node's identifier
     * @param outcome the outcome's index, from 0
     * @return the accuracy, from 0 to 1; NaN when no record has that outcome
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetAccuracy", followed by its messages where it logged any)
     */
    public synchronized native double getAccuracy(String nodeId, int outcome);
    /**
     * Gets the share of the evaluated records with a recorded outcome that were predicted as that outcome.
     *
     * @param node the node's handle
     * @param outcomeId the outcome's identifier
     * @return the accuracy, from 0 to 1; NaN when no record has that outcome
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetAccuracy", followed by its messages where it logged any)
     */
    public synchronized native double getAccuracy(int node, String outcomeId);
    /**
     * Gets the share of the evaluated records with a recorded outcome that were predicted as that outcome.
     *
     * @param nodeId the node's identifier
     * @param outcomeId the outcome's identifier
     * @return the accuracy, from 0 to 1; NaN when no record has that outcome
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetAccuracy", followed by its messages where it logged any)
     */
    public synchronized native double getAccuracy(String nodeId, String outcomeId);
    /**
     * Gets the ROC curve of an outcome of a class node.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return the curve with its area
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range or the engine refuses ("TARSK error &lt;code&gt; in function GetROC", followed by its messages where it logged any)
     */
    public synchronized native Curve getROC(int node, int outcome);
    /**
     * Gets the ROC curve of an outcome of a class node.
     *
     * @param nodeId the node's identifier
     * @param outcome the outcome's index, from 0
     * @return the curve with its area
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetROC", followed by its messages where it logged any)
     */
    public synchronized native Curve getROC(String nodeId, int outcome);
    /**
     * Gets the ROC curve of an outcome of a class node.
     *
     * @param node the node's handle
     * @param outcomeId the outcome's identifier
     * @return the curve with its area
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetROC", followed by its messages where it logged any)
     */
    public synchronized native Curve getROC(int node, String outcomeId);
    /**
     * Gets the ROC curve of an outcome of a class node.
     *
     * @param nodeId the node's identifier
     * @param outcomeId the outcome's identifier
     * @return the curve with its area
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetROC", followed by its messages where it logged any)
     */
    public synchronized native Curve getROC(String nodeId, String outcomeId);
    /**
     * Gets the calibration curve of an outcome of a class node, by bins of predicted probability.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param binCount the number of bins
     * @return the curve
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range or the engine refuses ("TARSK error &lt;code&gt; in function GetCalibrationCurveB", followed by its messages where it logged any)
     */
    public synchronized native Curve getCalibrationCurveB(int node, int outcome, int binCount);
    /**
     * Gets the calibration curve of an outcome of a class node, by bins of predicted probability.
     *
     * @param nodeId the node's identifier
     * @param outcome the outcome's index, from 0
     * @param binCount the number of bins
     * @return the curve
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetCalibrationCurveB", followed by its messages where it logged any)
     */
    public synchronized native Curve getCalibrationCurveB(String nodeId, int outcome, int binCount);
    /**
     * Gets the calibration curve of an outcome of a class node, by bins of predicted probability.
     *
     * @param node the node's handle
     * @param outcomeId the outcome's identifier
     * @param binCount the number of bins
     * @return the curve
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetCalibrationCurveB", followed by its messages where it logged any)
     */
    public synchronized native Curve getCalibrationCurveB(int node, String outcomeId, int binCount);
    /**
     * Gets the calibration curve of an outcome of a class node, by bins of predicted probability.
     *
     * @param nodeId the node's identifier
     * @param outcomeId the outcome's identifier
     * @param binCount the number of bins
     * @return the curve
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetCalibrationCurveB", followed by its messages where it logged any)
     */
    public synchronized native Curve getCalibrationCurveB(String nodeId, String outcomeId, int binCount);
    /**
     * Gets the calibration curve of an outcome of a class node, by a moving average over the records sorted by predicted probability.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param windowSize the number of records in the moving window
     * @return the curve
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range or the engine refuses ("TARSK error &lt;code&gt; in function GetCalibrationCurveMA", followed by its messages where it logged any)
     */
    public synchronized native Curve getCalibrationCurveMA(int node, int outcome, int windowSize);
    /**
     * Gets the calibration curve of an outcome of a class node, by a moving average over the records sorted by predicted probability.
     *
     * @param nodeId the node's identifier
     * @param outcome the outcome's index, from 0
     * @param windowSize the number of records in the moving window
     * @return the curve
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetCalibrationCurveMA", followed by its messages where it logged any)
     */
    public synchronized native Curve getCalibrationCurveMA(String nodeId, int outcome, int windowSize);
    /**
     * Gets the calibration curve of an outcome of a class node, by a moving average over the records sorted by predicted probability.
     *
     * @param node the node's handle
     * @param outcomeId the outcome's identifier
     * @param windowSize the number of records in the moving window
     * @return the curve
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetCalibrationCurveMA", followed by its messages where it logged any)
     */
    public synchronized native Curve getCalibrationCurveMA(int node, String outcomeId, int windowSize);
    /**
     * Gets the calibration curve of an outcome of a class node, by a moving average over the records sorted by predicted probability.
     *
     * @param nodeId the node's identifier
     * @param outcomeId the outcome's identifier
     * @param windowSize the number of records in the moving window
     * @return the curve
     * @throws tarsk.TARSKException when this object was closed, a node handle or identifier is unknown, an outcome index or identifier is out of range, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function GetCalibrationCurveMA", followed by its messages where it logged any)
     */
    public synchronized native Curve getCalibrationCurveMA(String nodeId, String outcomeId, int windowSize);
    // </generated natives>
}
