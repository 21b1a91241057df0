package tarsk.learning;

import tarsk.Wrapper;

/** Background knowledge for structure learning: forced and forbidden arcs and tiers of variables. */
public class BkKnowledge extends Wrapper {
    public BkKnowledge() {
        attach(createNative(), BkKnowledge::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native void readFile(String path);
    public synchronized native void writeFile(String path);
    public synchronized native void matchData(DataSet data);
    public synchronized native String getVariableId(int variable);
    public synchronized native int findVariable(String id);
    public synchronized native int getVariableCount();
    public synchronized native int getTier(int variable);
    public synchronized native int getTier(String id);
    public synchronized native void setTier(int variable, int tier);
    public synchronized native void setTier(String id, int tier);
    public synchronized native void addForcedArc(int from, int to);
    public synchronized native void addForcedArc(String fromId, String toId);
    public synchronized native void addForbiddenArc(int from, int to);
    public synchronized native void addForbiddenArc(String fromId, String toId);
    public synchronized native int[] getForbiddenChildren(int variable);
    public synchronized native int[] getForcedChildren(int variable);
    public synchronized native void addVariable(String id);
    // </generated natives>
}
