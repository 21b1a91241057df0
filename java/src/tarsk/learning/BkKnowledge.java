package tarsk.learning;

import tarsk.Wrapper;

/** Background knowledge for structure learning: forced and forbidden arcs and tiers of variables. */
public class BkKnowledge extends Wrapper {
    public BkKnowledge() {
        attach(createNative());
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native void readFile(String path);
    public native void writeFile(String path);
    public native void matchData(DataSet data);
    public native String getVariableId(int variable);
    public native int findVariable(String id);
    public native int getVariableCount();
    public native int getTier(int variable);
    public native int getTier(String id);
    public native void setTier(int variable, int tier);
    public native void setTier(String id, int tier);
    public native void addForcedArc(int from, int to);
    public native void addForcedArc(String fromId, String toId);
    public native void addForbiddenArc(int from, int to);
    public native void addForbiddenArc(String fromId, String toId);
    public native int[] getForbiddenChildren(int variable);
    public native int[] getForcedChildren(int variable);
    public native void addVariable(String id);
    // </generated natives>
}
