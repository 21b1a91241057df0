package tarsk.learning;

import tarsk.Wrapper;

/**
 * A data set: named columns (variables) of discrete states or continuous numbers, one row per
 * record, read from and written to delimited text files. Networks are matched to it column by
 * column ({@link #matchNetwork(tarsk.Network)}) for parameter learning and validation; the
 * structure learners read it whole.
 *
 * <p>Reading a file whose first line names the columns, and counting the records of one state:
 * <pre>{@code
 * try (DataSet data = new DataSet()) {
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);   // "*" marks a missing cell
 *     int smoker = data.findVariable("Smoker");
 *     java.util.List<String> states = java.util.Arrays.asList(data.getStateNames(smoker));
 *     int smokers = 0;
 *     for (int r = 0; r < data.getRecordCount(); r++) {
 *         if (!data.isMissing(smoker, r) && data.getInt(smoker, r) == states.indexOf("smoker")) {
 *             smokers++;
 *         }
 *     }
 *     System.out.println(smokers + " smokers among " + data.getRecordCount() + " patients");
 *     data.writeFile("patients_copy.txt", ',', null, true);
 * }
 * }</pre>
 */
public class DataSet extends Wrapper {
    /** Makes an empty data set: no variables, no records. */
    public DataSet() {
        attach(createNative(), DataSet::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    /**
     * Destroys a native object of this class by its address; {@link #close()} and the cleaner call it, programs never need to.
     *
     * @param peer the address of the native object; 0 is ignored
     */
    protected static native void deleteNative(long peer);
    /**
     * Counts the records.
     *
     * @return the number of records
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getRecordCount();
    /**
     * Counts the variables (columns).
     *
     * @return the number of variables
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getVariableCount();
    /**
     * Adds a record whose cells are all missing.
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void addEmptyRecord();
    /**
     * Gets a variable's identifier.
     *
     * @param variable the variable's index (its column), from 0
     * @return the identifier
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the index is outside the variables ("Invalid variable index: 5")
     */
    public synchronized native String getVariableId(int variable);
    /**
     * Finds a variable by its identifier, compared exactly (case included). A method given the -1 it answers for an identifier not found says so, naming the identifier and a variable whose identifier differs from it only in case ("Negative variable index (findVariable answered -1 for 'smoker', which names no variable of the data set: identifiers are compared exactly; variable 1 is 'Smoker')").
     *
     * @param id the variable's identifier
     * @return its index, or -1 when there is none
     * @throws tarsk.TARSKException when this object was closed or id is null
     */
    public synchronized native int findVariable(String id);
    /**
     * Tells whether a cell is missing.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @return true when it is
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     * @throws tarsk.TARSKException when the record index is negative ("Negative record index") or not below the record count ("Invalid record index 9, valid range is 0..4", "DataSet object has no records")
     */
    public synchronized native boolean isMissing(int variable, int record);
    /**
     * Makes a cell missing.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     * @throws tarsk.TARSKException when the record index is negative ("Negative record index") or not below the record count ("Invalid record index 9, valid range is 0..4", "DataSet object has no records")
     */
    public synchronized native void setMissing(int variable, int record);
    /**
     * Tells whether a variable holds discrete states (ints) rather than numbers (floats).
     *
     * @param id the variable's identifier
     * @return true when it is discrete
     * @throws tarsk.TARSKException when this object was closed or id is null
     * @throws tarsk.TARSKException when no variable has the identifier ("Variable does not exist in the dataset: 'X'")
     */
    public synchronized native boolean isDiscrete(String id);
    /**
     * Tells whether a variable holds discrete states (ints) rather than numbers (floats).
     *
     * @param variable the variable's index (its column), from 0
     * @return true when it is discrete
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     */
    public synchronized native boolean isDiscrete(int variable);
    /**
     * Gets a cell of a discrete variable.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @return the state index, or the variable's missing code for a missing cell
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     * @throws tarsk.TARSKException when the record index is negative ("Negative record index") or not below the record count ("Invalid record index 9, valid range is 0..4", "DataSet object has no records")
     * @throws tarsk.TARSKException when the variable is continuous ("Variable 'X' is continuous")
     */
    public synchronized native int getInt(int variable, int record);
    /**
     * Sets a cell of a discrete variable; the value is stored as it is, not checked against the state names.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @param value the state index
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     * @throws tarsk.TARSKException when the record index is negative ("Negative record index") or not below the record count ("Invalid record index 9, valid range is 0..4", "DataSet object has no records")
     * @throws tarsk.TARSKException when the variable is continuous ("Variable 'X' is continuous")
     */
    public synchronized native void setInt(int variable, int record, int value);
    /**
     * Gets a cell of a continuous variable.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @return the number, or the variable's missing code
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     * @throws tarsk.TARSKException when the record index is negative ("Negative record index") or not below the record count ("Invalid record index 9, valid range is 0..4", "DataSet object has no records")
     * @throws tarsk.TARSKException when the variable is discrete ("Variable 'X' is discrete")
     */
    public synchronized native float getFloat(int variable, int record);
    /**
     * Sets a cell of a continuous variable.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @param value the number
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     * @throws tarsk.TARSKException when the record index is negative ("Negative record index") or not below the record count ("Invalid record index 9, valid range is 0..4", "DataSet object has no records")
     * @throws tarsk.TARSKException when the variable is discrete ("Variable 'X' is discrete")
     */
    public synchronized native void setFloat(int variable, int record, float value);
    /**
     * Adds a discrete variable; its cells in existing records are missing.
     *
     * @param id the variable's identifier
     * @param missingCode the value that marks a missing cell
     * @throws tarsk.TARSKException when this object was closed or id is null
     * @throws tarsk.TARSKException with code -32 ("TARSK error -32 in function addIntVariable") when another variable has the identifier
     */
    public synchronized native void addIntVariable(String id, int missingCode);
    /**
     * Adds a continuous variable; its cells in existing records are missing.
     *
     * @param id the variable's identifier
     * @param missingCode the value that marks a missing cell
     * @throws tarsk.TARSKException when this object was closed or id is null
     * @throws tarsk.TARSKException with code -32 ("TARSK error -32 in function addFloatVariable") when another variable has the identifier
     */
    public synchronized native void addFloatVariable(String id, float missingCode);
    /**
     * Gets the names of a discrete variable's states.
     *
     * @param variable the variable's index (its column), from 0
     * @return one name per state, or an empty array
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     */
    public synchronized native String[] getStateNames(int variable);
    /**
     * Names the states of a discrete variable.
     *
     * @param variable the variable's index (its column), from 0
     * @param names the state names, one per state
     * @throws tarsk.TARSKException when this object was closed or names is null
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     * @throws tarsk.TARSKException when an element is null ("State name can't be null (index 2)"); nothing changes
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function setStateNames") when the variable is continuous
     */
    public synchronized native void setStateNames(int variable, String[] names);
    /**
     * Reads the data set from a delimited text file (tab, comma, semicolon or space, whichever comes first in the first line; double-quoted fields), replacing its contents. A column of text becomes a discrete variable whose states are its distinct texts in alphabetical order (the byte order of their UTF-8), not in the order they first appear: cells low, high, medium give the states high, low, medium, and the nodes a learner makes from the column keep that order (a yes/no column gives a node with the outcomes no, yes). A failed read leaves the data set as it was.
     *
     * @param path the file's path
     * @param missingValueToken the text that marks a missing cell in the file ("*" when null)
     * @param missingCode1 the value that marks a missing cell of a discrete column
     * @param missingCode2 the value that marks a missing cell of a continuous column
     * @param firstLineHoldsIds true when the file's first line holds the column identifiers
     * @throws tarsk.TARSKException when this object was closed or path is null
     * @throws tarsk.TARSKException with code -103 ("TARSK error -103 in function ReadFile") when the file cannot be opened or is not a data file the reader takes; the message says why ("Can't open data file: ..." and the line at fault, such as "Line 1 holds a NUL byte, which no data file holds" for binary input; a named pipe that no process writes is refused at once, never waited on, "Can't open data file: in.txt: it is a named pipe that no process writes, and a read does not wait for one"); the data set is left as it was
     * @throws tarsk.TARSKException with code -42 ("TARSK error -42 in function ReadFile") when a line, or the records read so far, would need more memory than the machine has left (text without line ends, for one); the message gives the size needed, and the data set is left as it was
     */
    public synchronized native void readFile(String path, String missingValueToken, int missingCode1, float missingCode2, boolean firstLineHoldsIds);
    /**
     * Writes the data set to a delimited text file. A float cell is written with the fewest digits that read back as the same float.
     *
     * @param path the file's path
     * @param separator the character between fields
     * @param missingValueToken the text that marks a missing cell in the file ("*" when null)
     * @param writeHeader true to write the column identifiers on the first line
     * @throws tarsk.TARSKException when this object was closed or path is null
     * @throws tarsk.TARSKException with code -103 ("TARSK error -103 in function WriteFile") when the file cannot be made ("Can't open data file: " with the path and the system's reason; a file that exists but cannot be replaced gives its own reason, as {@link tarsk.Network#writeFile(String)} says; a named pipe, a socket or a block device is refused at once, named for what it is: "Can't open data file: out.txt: it is a named pipe, and only a regular file is written"), or the data cannot be written so that it reads back (the message says why)
     * @throws tarsk.TARSKException with code -101 ("TARSK error -101 in function WriteFile") when writing failed after the file was made (a full disk, a file-size limit); the file was left as it was ("Could not write data file data.txt: No space left on device; the file was left as it was")
     */
    public synchronized native void writeFile(String path, char separator, String missingValueToken, boolean writeHeader);
    /**
     * Matches the data set's columns to a network's nodes by identifier, and its state names to the nodes' outcomes, recoding the cells. A failed matching leaves the data set as it was.
     * <h4>Columns</h4>
     * <ul>
     * <li>A column whose text is no identifier goes to the node that stands for it, as the {@link tarsk.learning package} comment says: the node named after its text, else the node of the identifier the learners repair it to ("5-12" to x5_12; columns of one text, such as the empty texts of a file without a header, to x, x_1, x_2, ... in order), else the node of the identifier repaired in place (x_12), as earlier versions named it; never a node another column took or that was made of another text, and only where as many nodes stand for the text as the data set has columns of it: otherwise the matching is refused (-4) naming the candidate nodes, rather than guessed.</li>
     * <li>A column that matches no node (a misspelt identifier, say) is left out without an exception: the matching warns in the network's log, with a line of code 0 that names the columns left out and the nodes without a column (nothing is logged for nodes without a column when every column is matched). The network keeps its log to itself: to see the warning, redirect the log before matching, {@code net.redirectLog(2)} to standard error or {@link tarsk.Network#redirectLog(String)} to a file.</li>
     * <li>The nodes without a column are those whose handle ({@link tarsk.Network#getAllNodes()}) is the {@code node} of no returned match; learning takes them as never observed.</li>
     * </ul>
     * <h4>Outcomes</h4>
     * <ul>
     * <li>A state name that is no identifier goes to the outcome the learners make of it ("Asy/Patch" to Asy_Patch, "5-12" to x5_12), so that a learned network matches the data it was learned from.</li>
     * <li>A column of integer codes (no state names) holds outcome indices, except where its node has, for every code, the outcome named after it (x1 for 1), as the nodes the learners make from such a column have: each code then goes to that outcome, and the column takes the node's outcomes as its state names; the network's log notes the column and the outcome each code went to (see {@link tarsk.Network#redirectLog(String)}).</li>
     * </ul>
     *
     * @param net the network
     * @return the matches (column, node, slice), one for each column matched, never empty (nothing matched is refused with -2)
     * @throws tarsk.TARSKException when this object was closed or net is null or closed
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function MatchNetwork") when no column matches a node ("No matches found")
     * @throws tarsk.TARSKException with code -4 ("TARSK error -4 in function MatchNetwork") when a column holds a state name that is none of its node's outcome identifiers, nor, repaired as the learners repair it, one outcome that stands for it alone (a network learned from other states may have several); the message names both, the first record holding the value (counted from 0) with its line in the data file it was read from, and the node's outcomes ("Dataset column 'Smoker' contains value 'maybe' which doesn't map to any node outcome (record 4, line 6 of its data file, is the first to hold it); the outcomes of node 'Smoker' are no, yes"); or a column whose text is no node's identifier cannot be told apart: several nodes bear its text as their name, or, without such names, several may be the node the learners made of it (more than the data set has columns of that text, or columns of other texts that repair alike, "a/b" and "a-b"); the message names the candidates
     * @throws tarsk.TARSKException with code -51 ("TARSK error -51 in function MatchNetwork") when a discrete column matches an equation node, the message naming both; or a continuous column matches a node with outcomes, the message naming the column ("Dataset column 'x' is continous, but matching node is discrete")
     */
    public native DataMatch[] matchNetwork(tarsk.Network net);
    /**
     * Discretizes a variable into intervals: its cells become interval numbers from 0.
     *
     * @param variable the variable's index (its column), from 0
     * @param method the method: 0 hierarchical, 1 uniform widths, 2 uniform counts
     * @param intervalCount the number of intervals
     * @param stateNamePrefix the prefix of the generated state names, or null for none: the states are then named after their intervals
     * @return the edges between the intervals, one fewer than the intervals, ascending
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the variable index is negative ("Negative variable index", which names the identifier after a {@link #findVariable(String)} that answered -1) or not below the variable count ("Invalid variable index 5, valid range is 0..3", "DataSet object has no variables")
     * @throws tarsk.TARSKException with code -30 ("TARSK error -30 in function Discretize") when the method is not 0, 1 or 2 ("Unknown discretization method 5 (0 hierarchical, 1 uniform width, 2 uniform count)")
     * @throws tarsk.TARSKException with code -19 ("TARSK error -19 in function Discretize") when the interval count is below 2 ("Discretizing needs at least 2 intervals, not 1")
     * @throws tarsk.TARSKException with code -3 ("TARSK error -3 in function Discretize") when the variable has fewer than 2 values present, missing cells aside ("Variable 'x' has 1 present values; discretizing needs at least 2")
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function Discretize") when all the values present are equal ("All present values of variable 'x' are equal: there is nothing to cut"), or, by the hierarchical method, the variable has fewer distinct values than the intervals asked for ("Variable 'x' has 2 distinct values, fewer than the 4 intervals asked for"; the other methods then return edges that repeat)
     */
    public synchronized native double[] discretize(int variable, int method, int intervalCount, String stateNamePrefix);
    // </generated natives>
}
