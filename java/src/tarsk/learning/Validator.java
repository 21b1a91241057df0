package tarsk.learning;

import tarsk.Network;
import tarsk.Wrapper;

/**
 * Validates a network against a data set whose columns are matched to the network's nodes: it
 * predicts the class nodes of every record from the record's other columns, with the network as it
 * is ({@link #test()}) or with tables learned from the other records ({@link #kFold(EM, int, int)},
 * {@link #leaveOneOut(EM)}), and gives confusion matrices, accuracies, ROC and calibration curves,
 * or all the predictions as a data set. The network and the data set must stay open while this
 * object is in use; the network's tables are not changed.
 *
 * <p>For example:
 * <pre>{@code
 * try (DataSet data = new DataSet(); NaiveBayes learner = new NaiveBayes(); EM em = new EM()) {
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     learner.setClassVariableId("LungCancer");
 *     try (Network net = learner.learn(data);
 *          Validator validator = new Validator(net, data, data.matchNetwork(net))) {
 *         validator.addClassNode("LungCancer");
 *         validator.kFold(em, 5, 1);                   // each fifth predicted from the other four
 *         // [true outcome][predicted outcome], both indexed as the node's outcomes (absent, present)
 *         int[][] confusion = validator.getConfusionMatrix("LungCancer");
 *         int present = java.util.Arrays.asList(net.getOutcomeIds("LungCancer")).indexOf("present");
 *         System.out.println("accuracy " + validator.getAccuracy("LungCancer", "present")
 *             + ", area under the ROC curve " + validator.getROC("LungCancer", "present").value
 *             + ", " + confusion[present][present] + " of " + java.util.Arrays.stream(confusion[present]).sum()
 *             + " cancers found");
 *     }
 * }
 * }</pre>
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
     * @throws tarsk.TARSKException when net or data is null or closed, or matching is null or empty ("No matching
     *     specified")
     */
    public Validator(Network net, DataSet data, DataMatch[] matching) {
        this.net = requireArgument(net, "net", "Validator(Network, DataSet, DataMatch[])");
        requireArgument(data, "data", "Validator(Network, DataSet, DataMatch[])");
        attach(createNative(new Object[] {net, data, matching}), Validator::deleteNative, net);
    }

    /**
     * Returns the network under validation.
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
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws tarsk.TARSKException with code -32 ("TARSK error -32 in function AddClassNode") when the node is a class node already
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function AddClassNode") when the node has no column in the matching
     */
    public synchronized native void addClassNode(int node);
    /**
     * Adds a node whose outcomes are predicted and checked against the data.
     *
     * @param nodeId the node's identifier
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException with code -32 ("TARSK error -32 in function AddClassNode") when the node is a class node already
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function AddClassNode") when the node has no column in the matching
     */
    public synchronized native void addClassNode(String nodeId);
    /**
     * Predicts the class nodes of every record from its other columns with the network as it is. Every class node is hidden while the class nodes are predicted: the record's other matched columns are the evidence of one update, and the recorded value of one class node never helps predict another (a class node whose value should help is matched as an ordinary column of a second validator). A record the network cannot evaluate (its evidence is impossible under the network, or its class value names no outcome) is left out of every result alike: the confusion matrices, the accuracies and the ROC and calibration curves count the same records. The run logs why for each such record and, at its end, how many it left out (a line of code 0 in the network's log, "The test left out 2 of 9 records that could not be evaluated ...", see {@link tarsk.Network#redirectLog(String)}).
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function Test") when no class node was added
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function Test") when the data set has no records, none stored or an empty record subset ("The data set has no records (none is stored): there is nothing to validate the network on"); the results of an earlier run stay
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function Test") when the matching names a node or a column that does not exist, or a column for a node other than the one that bears its identifier (a matching made for another network)
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function Test") when a matched or class node is no longer in the network: deleted, replaced by a node that took its handle, or the network read anew ("The matched node 'X' is no longer in the network (deleted, replaced or read anew since it was given to the validator); make the validator anew")
     * @throws tarsk.TARSKException with code -52 ("TARSK error -52 in function Test") when a class node is matched to a continuous column
     * @throws tarsk.TARSKException when the codes of {@link tarsk.Network#updateBeliefs()} when a record's evidence cannot be propagated
     */
    public synchronized native void test();
    /**
     * Validates by leaving out one record at a time: the parameters are learned from the others and the record predicted. Records that cannot be evaluated are left out of every result, and counted in the network's log, as {@link #test()} tells.
     *
     * @param em the parameter learning to run on each fold
     * @throws tarsk.TARSKException when this object or its network was closed or em is null or closed
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function LeaveOneOut") when no class node was added
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function LeaveOneOut") when the data set has no records, none stored or an empty record subset ("The data set has no records (none is stored): there is nothing to validate the network on"); the results of an earlier run stay
     * @throws tarsk.TARSKException with code -51 ("TARSK error -51 in function LeaveOneOut") when the network holds a deterministic (truth table) or noisy-adder node, which the learning of the folds, fixing no node, cannot learn
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function LeaveOneOut") when the matching names a node or a column that does not exist, or a column for a node other than the one that bears its identifier (a matching made for another network)
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function LeaveOneOut") when a matched or class node is no longer in the network: deleted, replaced by a node that took its handle, or the network read anew ("The matched node 'X' is no longer in the network (deleted, replaced or read anew since it was given to the validator); make the validator anew")
     * @throws tarsk.TARSKException with code -52 ("TARSK error -52 in function LeaveOneOut") when a class node is matched to a continuous column
     * @throws tarsk.TARSKException when the codes of {@link EM#learn(DataSet, tarsk.Network, DataMatch[], int[])} when learning fails on a fold: -1 for a data set of one record, whose fold leaves no record to learn from
     */
    public native void leaveOneOut(EM em);
    /**
     * Validates by k-fold cross validation: the records are shuffled (with a negative seed they keep their order) and split into folds of consecutive records; each fold is predicted by parameters learned from the others. Records that cannot be evaluated are left out of every result, and counted in the network's log, as {@link #test()} tells.
     *
     * @param em the parameter learning to run on each fold
     * @param foldCount the number of folds (2 or more)
     * @param randomSeed the random seed; 0 seeds from the clock
     * @throws tarsk.TARSKException when this object or its network was closed or em is null or closed
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function KFold") when no class node was added
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function KFold") when the data set has no records, none stored or an empty record subset ("The data set has no records (none is stored): there is nothing to validate the network on"); the results of an earlier run stay
     * @throws tarsk.TARSKException with code -51 ("TARSK error -51 in function KFold") when the network holds a deterministic (truth table) or noisy-adder node, which the learning of the folds, fixing no node, cannot learn
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function KFold") when the matching names a node or a column that does not exist, or a column for a node other than the one that bears its identifier (a matching made for another network)
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function KFold") when a matched or class node is no longer in the network: deleted, replaced by a node that took its handle, or the network read anew ("The matched node 'X' is no longer in the network (deleted, replaced or read anew since it was given to the validator); make the validator anew")
     * @throws tarsk.TARSKException with code -52 ("TARSK error -52 in function KFold") when a class node is matched to a continuous column
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function KFold") when the fold count is below 2, or above half the record count without being the record count (leave-one-out): "Invalid fold count 6: with 10 records the count lies between 2 and 5, or is 10 (leave-one-out)"; with fewer than 4 records only the record count is taken
     * @throws tarsk.TARSKException when the codes of {@link EM#learn(DataSet, tarsk.Network, DataMatch[], int[])} when learning fails on a fold
     */
    public native void kFold(EM em, int foldCount, int randomSeed);
    /**
     * Gets the data set with the predicted posteriors added as columns.
     *
     * @return the data set with the predicted posteriors added as columns (a copy of the data without them before any validation ran); close it when done
     * @throws tarsk.TARSKException when this object or its network was closed
     */
    public synchronized native DataSet getResultDataSet();
    /**
     * Gets the confusion matrix of a class node.
     *
     * @param node the node's handle
     * @return rows for the true outcomes, columns for the predicted ones
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetConfusionMatrix") when the node is not a class node (also when the handle is not a node's)
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetConfusionMatrix") when no validation ran yet, or none since the node became a class node
     */
    public synchronized native int[][] getConfusionMatrix(int node);
    /**
     * Gets the confusion matrix of a class node.
     *
     * @param nodeId the node's identifier
     * @return rows for the true outcomes, columns for the predicted ones
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetConfusionMatrix") when the node is not a class node (also when the handle is not a node's)
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetConfusionMatrix") when no validation ran yet, or none since the node became a class node
     */
    public synchronized native int[][] getConfusionMatrix(String nodeId);
    /**
     * Gets the share of the evaluated records with a recorded outcome that were predicted as that outcome.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return the accuracy, from 0 to 1; NaN when no record has that outcome
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws tarsk.TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetAccuracy") when the node is not a class node
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetAccuracy") when no validation ran yet, or none since the node became a class node
     */
    public synchronized native double getAccuracy(int node, int outcome);
    /**
     * Gets the share of the evaluated records with a recorded outcome that were predicted as that outcome.
     *
     * @param nodeId the node's identifier
     * @param outcome the outcome's index, from 0
     * @return the accuracy, from 0 to 1; NaN when no record has that outcome
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetAccuracy") when the node is not a class node
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetAccuracy") when no validation ran yet, or none since the node became a class node
     */
    public synchronized native double getAccuracy(String nodeId, int outcome);
    /**
     * Gets the share of the evaluated records with a recorded outcome that were predicted as that outcome.
     *
     * @param node the node's handle
     * @param outcomeId the outcome's identifier
     * @return the accuracy, from 0 to 1; NaN when no record has that outcome
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws tarsk.TARSKException when outcomeId is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetAccuracy") when the node is not a class node
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetAccuracy") when no validation ran yet, or none since the node became a class node
     */
    public synchronized native double getAccuracy(int node, String outcomeId);
    /**
     * Gets the share of the evaluated records with a recorded outcome that were predicted as that outcome.
     *
     * @param nodeId the node's identifier
     * @param outcomeId the outcome's identifier
     * @return the accuracy, from 0 to 1; NaN when no record has that outcome
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException when outcomeId is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetAccuracy") when the node is not a class node
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetAccuracy") when no validation ran yet, or none since the node became a class node
     */
    public synchronized native double getAccuracy(String nodeId, String outcomeId);
    /**
     * Gets the ROC curve of an outcome of a class node, over the records the last validation evaluated (those its confusion matrix counts) that have a recorded value of the node.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @return the curve with its area
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws tarsk.TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetROC") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetROC") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetROC") when no validation ran yet, or no evaluated record has a recorded outcome
     */
    public synchronized native Curve getROC(int node, int outcome);
    /**
     * Gets the ROC curve of an outcome of a class node, over the records the last validation evaluated (those its confusion matrix counts) that have a recorded value of the node.
     *
     * @param nodeId the node's identifier
     * @param outcome the outcome's index, from 0
     * @return the curve with its area
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetROC") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetROC") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetROC") when no validation ran yet, or no evaluated record has a recorded outcome
     */
    public synchronized native Curve getROC(String nodeId, int outcome);
    /**
     * Gets the ROC curve of an outcome of a class node, over the records the last validation evaluated (those its confusion matrix counts) that have a recorded value of the node.
     *
     * @param node the node's handle
     * @param outcomeId the outcome's identifier
     * @return the curve with its area
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws tarsk.TARSKException when outcomeId is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetROC") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetROC") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetROC") when no validation ran yet, or no evaluated record has a recorded outcome
     */
    public synchronized native Curve getROC(int node, String outcomeId);
    /**
     * Gets the ROC curve of an outcome of a class node, over the records the last validation evaluated (those its confusion matrix counts) that have a recorded value of the node.
     *
     * @param nodeId the node's identifier
     * @param outcomeId the outcome's identifier
     * @return the curve with its area
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException when outcomeId is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetROC") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetROC") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetROC") when no validation ran yet, or no evaluated record has a recorded outcome
     */
    public synchronized native Curve getROC(String nodeId, String outcomeId);
    /**
     * Gets the calibration curve of an outcome of a class node, by bins of predicted probability, over the records the last validation evaluated (those its confusion matrix counts).
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param binCount the number of bins, 1 or more (never more bins than evaluated records are drawn)
     * @return the curve
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws tarsk.TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetCalibrationCurveB") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetCalibrationCurveB") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetCalibrationCurveB") when no validation ran yet, or no evaluated record has a recorded outcome
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetCalibrationCurveB") when the bin count is below 1 ("The number of bins (getCalibrationCurveB) is 0: it must be 1 or more")
     */
    public synchronized native Curve getCalibrationCurveB(int node, int outcome, int binCount);
    /**
     * Gets the calibration curve of an outcome of a class node, by bins of predicted probability, over the records the last validation evaluated (those its confusion matrix counts).
     *
     * @param nodeId the node's identifier
     * @param outcome the outcome's index, from 0
     * @param binCount the number of bins, 1 or more (never more bins than evaluated records are drawn)
     * @return the curve
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetCalibrationCurveB") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetCalibrationCurveB") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetCalibrationCurveB") when no validation ran yet, or no evaluated record has a recorded outcome
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetCalibrationCurveB") when the bin count is below 1 ("The number of bins (getCalibrationCurveB) is 0: it must be 1 or more")
     */
    public synchronized native Curve getCalibrationCurveB(String nodeId, int outcome, int binCount);
    /**
     * Gets the calibration curve of an outcome of a class node, by bins of predicted probability, over the records the last validation evaluated (those its confusion matrix counts).
     *
     * @param node the node's handle
     * @param outcomeId the outcome's identifier
     * @param binCount the number of bins, 1 or more (never more bins than evaluated records are drawn)
     * @return the curve
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws tarsk.TARSKException when outcomeId is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetCalibrationCurveB") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetCalibrationCurveB") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetCalibrationCurveB") when no validation ran yet, or no evaluated record has a recorded outcome
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetCalibrationCurveB") when the bin count is below 1 ("The number of bins (getCalibrationCurveB) is 0: it must be 1 or more")
     */
    public synchronized native Curve getCalibrationCurveB(int node, String outcomeId, int binCount);
    /**
     * Gets the calibration curve of an outcome of a class node, by bins of predicted probability, over the records the last validation evaluated (those its confusion matrix counts).
     *
     * @param nodeId the node's identifier
     * @param outcomeId the outcome's identifier
     * @param binCount the number of bins, 1 or more (never more bins than evaluated records are drawn)
     * @return the curve
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException when outcomeId is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetCalibrationCurveB") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetCalibrationCurveB") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetCalibrationCurveB") when no validation ran yet, or no evaluated record has a recorded outcome
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetCalibrationCurveB") when the bin count is below 1 ("The number of bins (getCalibrationCurveB) is 0: it must be 1 or more")
     */
    public synchronized native Curve getCalibrationCurveB(String nodeId, String outcomeId, int binCount);
    /**
     * Gets the calibration curve of an outcome of a class node, by a moving average over the records the last validation evaluated (those its confusion matrix counts), sorted by predicted probability.
     *
     * @param node the node's handle
     * @param outcome the outcome's index, from 0
     * @param windowSize how far the moving window reaches on either side of each point, in groups of records with equal predictions, 0 or more
     * @return the curve
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws tarsk.TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetCalibrationCurveMA") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetCalibrationCurveMA") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetCalibrationCurveMA") when no validation ran yet, or no evaluated record has a recorded outcome
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetCalibrationCurveMA") when the window size is negative ("The window size (getCalibrationCurveMA) is -1: it must be 0 or more")
     */
    public synchronized native Curve getCalibrationCurveMA(int node, int outcome, int windowSize);
    /**
     * Gets the calibration curve of an outcome of a class node, by a moving average over the records the last validation evaluated (those its confusion matrix counts), sorted by predicted probability.
     *
     * @param nodeId the node's identifier
     * @param outcome the outcome's index, from 0
     * @param windowSize how far the moving window reaches on either side of each point, in groups of records with equal predictions, 0 or more
     * @return the curve
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException when outcome is not one of the node's outcome indices ("Invalid outcome index 2 for node 'X', valid indices are 0..1")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetCalibrationCurveMA") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetCalibrationCurveMA") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetCalibrationCurveMA") when no validation ran yet, or no evaluated record has a recorded outcome
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetCalibrationCurveMA") when the window size is negative ("The window size (getCalibrationCurveMA) is -1: it must be 0 or more")
     */
    public synchronized native Curve getCalibrationCurveMA(String nodeId, int outcome, int windowSize);
    /**
     * Gets the calibration curve of an outcome of a class node, by a moving average over the records the last validation evaluated (those its confusion matrix counts), sorted by predicted probability.
     *
     * @param node the node's handle
     * @param outcomeId the outcome's identifier
     * @param windowSize how far the moving window reaches on either side of each point, in groups of records with equal predictions, 0 or more
     * @return the curve
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when node is no node's handle ("Invalid node handle: 7")
     * @throws tarsk.TARSKException when outcomeId is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetCalibrationCurveMA") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetCalibrationCurveMA") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetCalibrationCurveMA") when no validation ran yet, or no evaluated record has a recorded outcome
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetCalibrationCurveMA") when the window size is negative ("The window size (getCalibrationCurveMA) is -1: it must be 0 or more")
     */
    public synchronized native Curve getCalibrationCurveMA(int node, String outcomeId, int windowSize);
    /**
     * Gets the calibration curve of an outcome of a class node, by a moving average over the records the last validation evaluated (those its confusion matrix counts), sorted by predicted probability.
     *
     * @param nodeId the node's identifier
     * @param outcomeId the outcome's identifier
     * @param windowSize how far the moving window reaches on either side of each point, in groups of records with equal predictions, 0 or more
     * @return the curve
     * @throws tarsk.TARSKException when this object or its network was closed
     * @throws tarsk.TARSKException when nodeId is null or no node's identifier ("Invalid node identifier: 'X'")
     * @throws tarsk.TARSKException when outcomeId is null or none of the node's outcome identifiers ("Invalid outcome identifier 'o' for node 'X'")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function GetCalibrationCurveMA") when the node is not a class node
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function GetCalibrationCurveMA") when the class node has no column in the matching
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function GetCalibrationCurveMA") when no validation ran yet, or no evaluated record has a recorded outcome
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function GetCalibrationCurveMA") when the window size is negative ("The window size (getCalibrationCurveMA) is -1: it must be 0 or more")
     */
    public synchronized native Curve getCalibrationCurveMA(String nodeId, String outcomeId, int windowSize);
    // </generated natives>
}
