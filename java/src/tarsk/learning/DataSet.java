package tarsk.learning;

import tarsk.Wrapper;

/** A data set: named columns of discrete or continuous values, read from and written to delimited text files. */
public class DataSet extends Wrapper {
    public DataSet() {
        attach(createNative());
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native int getRecordCount();
    public native int getVariableCount();
    public native void addEmptyRecord();
    public native String getVariableId(int variable);
    public native int findVariable(String id);
    public native boolean isMissing(int variable, int record);
    public native void setMissing(int variable, int record);
    public native boolean isDiscrete(String id);
    public native boolean isDiscrete(int variable);
    public native int getInt(int variable, int record);
    public native void setInt(int variable, int record, int value);
    public native float getFloat(int variable, int record);
    public native void setFloat(int variable, int record, float value);
    public native void addIntVariable(String id, int missingCode);
    public native void addFloatVariable(String id, float missingCode);
    public native String[] getStateNames(int variable);
    public native void setStateNames(int variable, String[] names);
    public native void readFile(String path, String missingValueToken, int missingCode1, float missingCode2, boolean firstLineHoldsIds);
    public native void writeFile(String path, char separator, String missingValueToken, boolean writeHeader);
    public native DataMatch[] matchNetwork(tarsk.Network net);
    public native double[] discretize(int variable, int method, int intervalCount, String stateNamePrefix);
    // </generated natives>
}
