package tarsk.learning;

import tarsk.Wrapper;

/** A data set: named columns of discrete or continuous values, read from and written to delimited text files. */
public class DataSet extends Wrapper {
    public DataSet() {
        attach(createNative(), DataSet::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native int getRecordCount();
    public synchronized native int getVariableCount();
    public synchronized native void addEmptyRecord();
    public synchronized native String getVariableId(int variable);
    public synchronized native int findVariable(String id);
    public synchronized native boolean isMissing(int variable, int record);
    public synchronized native void setMissing(int variable, int record);
    public synchronized native boolean isDiscrete(String id);
    public synchronized native boolean isDiscrete(int variable);
    public synchronized native int getInt(int variable, int record);
    public synchronized native void setInt(int variable, int record, int value);
    public synchronized native float getFloat(int variable, int record);
    public synchronized native void setFloat(int variable, int record, float value);
    public synchronized native void addIntVariable(String id, int missingCode);
    public synchronized native void addFloatVariable(String id, float missingCode);
    public synchronized native String[] getStateNames(int variable);
    public synchronized native void setStateNames(int variable, String[] names);
    public synchronized native void readFile(String path, String missingValueToken, int missingCode1, float missingCode2, boolean firstLineHoldsIds);
    public synchronized native void writeFile(String path, char separator, String missingValueToken, boolean writeHeader);
    public synchronized native DataMatch[] matchNetwork(tarsk.Network net);
    public synchronized native double[] discretize(int variable, int method, int intervalCount, String stateNamePrefix);
    // </generated natives>
}
