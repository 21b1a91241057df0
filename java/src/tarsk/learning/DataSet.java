package tarsk.learning;

import tarsk.Wrapper;

/** A data set: named columns of discrete or continuous values, read from and written to delimited text files. */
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
     */
    public synchronized native String getVariableId(int variable);
    /**
     * Finds a variable by its identifier.
     *
     * @param id the variable's identifier
     * @return its index, or -1 when there is none
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public synchronized native int findVariable(String id);
    /**
     * Tells whether a cell is missing.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @return true when it is
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean isMissing(int variable, int record);
    /**
     * Makes a cell missing.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setMissing(int variable, int record);
    /**
     * Tells whether a variable holds discrete states (ints) rather than numbers (floats).
     *
     * @param id the variable's identifier
     * @return true when it is discrete
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public synchronized native boolean isDiscrete(String id);
    /**
     * Tells whether a variable holds discrete states (ints) rather than numbers (floats).
     *
     * @param variable the variable's index (its column), from 0
     * @return true when it is discrete
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean isDiscrete(int variable);
    /**
     * Gets a cell of a discrete variable.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @return the state index, or the variable's missing code
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getInt(int variable, int record);
    /**
     * Sets a cell of a discrete variable.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @param value the state index
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setInt(int variable, int record, int value);
    /**
     * Gets a cell of a continuous variable.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @return the number, or the variable's missing code
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native float getFloat(int variable, int record);
    /**
     * Sets a cell of a continuous variable.
     *
     * @param variable the variable's index (its column), from 0
     * @param record the record's index, from 0
     * @param value the number
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setFloat(int variable, int record, float value);
    /**
     * Adds a discrete variable; its cells in existing records are missing.
     *
     * @param id the variable's identifier
     * @param missingCode the value that marks a missing cell
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function addIntVariable", followed by its messages where it logged any)
     */
    public synchronized native void addIntVariable(String id, int missingCode);
    /**
     * Adds a continuous variable; its cells in existing records are missing.
     *
     * @param id the variable's identifier
     * @param missingCode the value that marks a missing cell
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function addFloatVariable", followed by its messages where it logged any)
     */
    public synchronized native void addFloatVariable(String id, float missingCode);
    /**
     * Gets the names of a discrete variable's states.
     *
     * @param variable the variable's index (its column), from 0
     * @return one name per state, or an empty array
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native String[] getStateNames(int variable);
    /**
     * Names the states of a discrete variable.
     *
     * @param variable the variable's index (its column), from 0
     * @param names the state names, one per state
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function setStateNames", followed by its messages where it logged any)
     */
    public synchronized native void setStateNames(int variable, String[] names);
    /**
     * Reads the data set from a delimited text file (tab, comma, semicolon or space, whichever comes first in the first line; double-quoted fields), replacing its contents. A failed read leaves the data set as it was.
     *
     * @param path the file's path
     * @param missingValueToken the text that marks a missing cell in the file ("*" when null)
     * @param missingCode1 the value that marks a missing cell of a discrete column
     * @param missingCode2 the value that marks a missing cell of a continuous column
     * @param firstLineHoldsIds true when the file's first line holds the column identifiers
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function ReadFile", followed by its messages where it logged any)
     */
    public synchronized native void readFile(String path, String missingValueToken, int missingCode1, float missingCode2, boolean firstLineHoldsIds);
    /**
     * Writes the data set to a delimited text file.
     *
     * @param path the file's path
     * @param separator the character between fields
     * @param missingValueToken the text that marks a missing cell in the file ("*" when null)
     * @param writeHeader true to write the column identifiers on the first line
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function WriteFile", followed by its messages where it logged any)
     */
    public synchronized native void writeFile(String path, char separator, String missingValueToken, boolean writeHeader);
    /**
     * Matches the data set's columns to a network's nodes by identifier, and its state names to the nodes' outcomes, recoding the cells.
     *
     * @param net the network
     * @return the matches (column, node, slice)
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function MatchNetwork", followed by its messages where it logged any)
     */
    public native DataMatch[] matchNetwork(tarsk.Network net);
    /**
     * Discretizes a variable into intervals: its cells become interval numbers from 0.
     *
     * @param variable the variable's index (its column), from 0
     * @param method the method: 0 hierarchical, 1 uniform widths, 2 uniform counts
     * @param intervalCount the number of intervals
     * @param stateNamePrefix the prefix of the generated state names
     * @return the edges between the intervals, one fewer than the intervals, ascending
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function Discretize", followed by its messages where it logged any)
     */
    public synchronized native double[] discretize(int variable, int method, int intervalCount, String stateNamePrefix);
    // </generated natives>
}
