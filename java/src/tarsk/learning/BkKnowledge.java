package tarsk.learning;

import tarsk.Wrapper;

/** Background knowledge for structure learning: forced and forbidden arcs and tiers of variables. */
public class BkKnowledge extends Wrapper {
    /** Makes empty background knowledge. */
    public BkKnowledge() {
        attach(createNative(), BkKnowledge::deleteNative);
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
     * Reads background knowledge from its XML file, replacing this object's contents.
     *
     * @param path the file's path
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function ReadFile", followed by its messages where it logged any)
     */
    public synchronized native void readFile(String path);
    /**
     * Writes background knowledge to its XML file.
     *
     * @param path the file's path
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function WriteFile", followed by its messages where it logged any)
     */
    public synchronized native void writeFile(String path);
    /**
     * Matches the knowledge's variables to the columns of a data set by identifier.
     *
     * @param data the data set
     * @throws tarsk.TARSKException when this object was closed, a required argument is null or an array is too short or the engine refuses ("TARSK error &lt;code&gt; in function MatchData", followed by its messages where it logged any)
     */
    public native void matchData(DataSet data);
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
     * Counts the variables.
     *
     * @return the number of variables
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getVariableCount();
    /**
     * Gets a variable's tier.
     *
     * @param variable the variable's index (its column), from 0
     * @return the tier; 0 for a variable without one
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getTier(int variable);
    /**
     * Gets a variable's tier.
     *
     * @param id the variable's identifier
     * @return the tier; 0 for a variable without one
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public synchronized native int getTier(String id);
    /**
     * Puts a variable into a tier.
     *
     * @param variable the variable's index (its column), from 0
     * @param tier the tier, from 0; arcs never go from a later tier to an earlier one
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void setTier(int variable, int tier);
    /**
     * Puts a variable into a tier.
     *
     * @param id the variable's identifier
     * @param tier the tier, from 0; arcs never go from a later tier to an earlier one
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public synchronized native void setTier(String id, int tier);
    /**
     * Forces an arc: every learned structure has it.
     *
     * @param from the index of the variable the arc leaves
     * @param to the index of the variable the arc enters
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void addForcedArc(int from, int to);
    /**
     * Forces an arc: every learned structure has it.
     *
     * @param fromId the identifier of the variable the arc leaves
     * @param toId the identifier of the variable the arc enters
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public synchronized native void addForcedArc(String fromId, String toId);
    /**
     * Forbids an arc: no learned structure has it.
     *
     * @param from the index of the variable the arc leaves
     * @param to the index of the variable the arc enters
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native void addForbiddenArc(int from, int to);
    /**
     * Forbids an arc: no learned structure has it.
     *
     * @param fromId the identifier of the variable the arc leaves
     * @param toId the identifier of the variable the arc enters
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public synchronized native void addForbiddenArc(String fromId, String toId);
    /**
     * Lists the variables a variable may not have arcs to.
     *
     * @param variable the variable's index (its column), from 0
     * @return their indices
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int[] getForbiddenChildren(int variable);
    /**
     * Lists the variables a variable must have arcs to.
     *
     * @param variable the variable's index (its column), from 0
     * @return their indices
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int[] getForcedChildren(int variable);
    /**
     * Adds a variable.
     *
     * @param id the variable's identifier
     * @throws tarsk.TARSKException when this object was closed or a required argument is null or an array is too short
     */
    public synchronized native void addVariable(String id);
    // </generated natives>
}
