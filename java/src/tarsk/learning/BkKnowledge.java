package tarsk.learning;

import tarsk.Wrapper;

/**
 * Background knowledge for structure learning: variables, tiers (an arc never goes from a later
 * tier to an earlier one), and forced and forbidden arcs, read from and written to its XML file.
 * A learner takes a copy of it ({@link BayesianSearch#setBkKnowledge(BkKnowledge)}).
 *
 * <p>What wins when the knowledge contradicts itself: nothing. The learners that take knowledge
 * (Bayesian search, greedy thick thinning and PC) refuse it with -2 before they learn, naming the
 * arc, rather than drop an arc the user forced: a forced arc that leads from a later tier into an
 * earlier one ("the forced arc 'HR' -> 'ANAPHYLAXIS' leads from tier 1 into tier 0"; a variable
 * without a tier is in tier 0), a forced arc that is also forbidden, one from a variable to itself,
 * and forced arcs that close a cycle. A forced arc into a later tier, or within one tier, is kept.
 * The knowledge itself accepts its pieces in any order (an arc may be forced before the tiers are
 * set), so the check is made when a learner runs.
 *
 * <p>For example:
 * <pre>{@code
 * try (DataSet data = new DataSet(); BkKnowledge knowledge = new BkKnowledge();
 *      BayesianSearch search = new BayesianSearch()) {
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     knowledge.matchData(data);                          // one variable per column
 *     knowledge.setTier("Smoker", 0);
 *     knowledge.setTier("VisitAsia", 0);
 *     knowledge.setTier("Dyspnoea", 2);
 *     knowledge.addForbiddenArc("XRay", "Dyspnoea");
 *     knowledge.writeFile("knowledge.xml");
 *     search.setBkKnowledge(knowledge);
 *     search.setRandSeed(7);                              // the same network on every run
 *     try (Network net = search.learn(data)) {
 *         System.out.println(java.util.Arrays.toString(net.getParentIds("Smoker")));
 *     }
 * }
 * }</pre>
 */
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
     * @throws tarsk.TARSKException when this object was closed or path is null
     * @throws tarsk.TARSKException with code -103 ("TARSK error -103 in function ReadFile") when the file cannot be opened or is not a knowledge file; the message names the line and what is wrong (a named pipe that no process writes is refused at once, never waited on, "Can't open file in.xml: it is a named pipe that no process writes, and a read does not wait for one"; an entity declaration is refused at the declaration, whatever the entity and whether it is used, "Entity declarations are not accepted (entity 'e')"; a reference to an entity the file does not declare is refused at the reference, also when the file names a DTD outside itself, which is never read; a file is decoded in the encoding its XML declaration names where that is UTF-8, the encoding of a file that names none, UTF-16, ISO-8859-1 or US-ASCII, and one that names any other, such as windows-1252, is refused, "unknown encoding"), and the knowledge is left as it was
     */
    public synchronized native void readFile(String path);
    /**
     * Writes background knowledge to its XML file. A tier's width below 1 (the width of a tier that the file read gave no tier element, which is 0, or one set so) is written as the default width, 320 for the first tier and 160 for every other, since the reader refuses a width below 1: a file whose one tier element gives index 2 the width 50 is written back with the widths 320, 160 and 50, which this object then holds.
     *
     * @param path the file's path
     * @throws tarsk.TARSKException when this object was closed or path is null
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function WriteFile") when the knowledge has no variables ("WriteFile: the knowledge has no variables"); or a variable's identifier or a comment holds a character that no XML document can hold (a control character other than tab, carriage return and line feed, U+FFFE or U+FFFF), named in the message
     * @throws tarsk.TARSKException with code -103 ("TARSK error -103 in function WriteFile") when the file cannot be made ("WriteFile: Cannot create the file " with the path and the system's reason; a file that exists but cannot be replaced gives its own reason, as {@link tarsk.Network#writeFile(String)} says; a named pipe, a socket or a block device is refused at once, named for what it is: "WriteFile: Cannot create the file out.xml: it is a named pipe, and only a regular file is written")
     * @throws tarsk.TARSKException with code -101 ("TARSK error -101 in function WriteFile") when writing failed after the file was made (a full disk, a file-size limit); the file was left as it was
     */
    public synchronized native void writeFile(String path);
    /**
     * Matches the knowledge's variables to the columns of a data set by identifier.
     *
     * @param data the data set
     * @throws tarsk.TARSKException when this object was closed or data is null or closed
     * @throws tarsk.TARSKException with code -2 ("TARSK error -2 in function MatchData") when no variable of the knowledge names a column of the data set ("MatchData: there are no matches between dataset and background knowledge.")
     */
    public native void matchData(DataSet data);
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
     * Finds a variable by its identifier.
     *
     * @param id the variable's identifier
     * @return its index, or -1 when there is none
     * @throws tarsk.TARSKException when this object was closed or id is null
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
     * @throws tarsk.TARSKException when the index is outside the variables ("Invalid variable index: 5")
     */
    public synchronized native int getTier(int variable);
    /**
     * Gets a variable's tier.
     *
     * @param id the variable's identifier
     * @return the tier; 0 for a variable without one
     * @throws tarsk.TARSKException when this object was closed or id is null
     * @throws tarsk.TARSKException when no variable has the identifier ("Invalid variable id: 'X'")
     */
    public synchronized native int getTier(String id);
    /**
     * Puts a variable into a tier.
     *
     * @param variable the variable's index (its column), from 0
     * @param tier the tier, from 0; arcs never go from a later tier to an earlier one
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the index is outside the variables ("Invalid variable index: 5")
     */
    public synchronized native void setTier(int variable, int tier);
    /**
     * Puts a variable into a tier.
     *
     * @param id the variable's identifier
     * @param tier the tier, from 0; arcs never go from a later tier to an earlier one
     * @throws tarsk.TARSKException when this object was closed or id is null
     * @throws tarsk.TARSKException when no variable has the identifier ("Invalid variable id: 'X'")
     */
    public synchronized native void setTier(String id, int tier);
    /**
     * Forces an arc: every learned structure has it. Without variables yet, any index from 0 is taken, naming the data set's columns once {@link #matchData(DataSet)} adds them.
     *
     * @param from the index of the variable the arc leaves
     * @param to the index of the variable the arc enters
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when an index is negative or not below the variable count ("Invalid variable index for arc start: 5", "Invalid variable index for arc end: 5")
     * @throws tarsk.TARSKException when the arc is forced already ("Arc between variables 0 and 1 already exists.")
     */
    public synchronized native void addForcedArc(int from, int to);
    /**
     * Forces an arc: every learned structure has it. Without variables yet, any index from 0 is taken, naming the data set's columns once {@link #matchData(DataSet)} adds them.
     *
     * @param fromId the identifier of the variable the arc leaves
     * @param toId the identifier of the variable the arc enters
     * @throws tarsk.TARSKException when this object was closed, fromId is null or toId is null
     * @throws tarsk.TARSKException when no variable has an identifier ("Invalid variable id: 'X'"; the target is looked up first)
     * @throws tarsk.TARSKException when the arc is forced already ("Arc between variables 0 and 1 already exists.")
     */
    public synchronized native void addForcedArc(String fromId, String toId);
    /**
     * Forbids an arc: no learned structure has it. Without variables yet, any index from 0 is taken, naming the data set's columns once {@link #matchData(DataSet)} adds them.
     *
     * @param from the index of the variable the arc leaves
     * @param to the index of the variable the arc enters
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when an index is negative or not below the variable count ("Invalid variable index for arc start: 5", "Invalid variable index for arc end: 5")
     * @throws tarsk.TARSKException when the arc is forbidden already ("Arc between variables 0 and 1 already exists.")
     */
    public synchronized native void addForbiddenArc(int from, int to);
    /**
     * Forbids an arc: no learned structure has it. Without variables yet, any index from 0 is taken, naming the data set's columns once {@link #matchData(DataSet)} adds them.
     *
     * @param fromId the identifier of the variable the arc leaves
     * @param toId the identifier of the variable the arc enters
     * @throws tarsk.TARSKException when this object was closed, fromId is null or toId is null
     * @throws tarsk.TARSKException when no variable has an identifier ("Invalid variable id: 'X'"; the target is looked up first)
     * @throws tarsk.TARSKException when the arc is forbidden already ("Arc between variables 0 and 1 already exists.")
     */
    public synchronized native void addForbiddenArc(String fromId, String toId);
    /**
     * Lists the variables a variable may not have arcs to.
     *
     * @param variable the variable's index (its column), from 0
     * @return their indices
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the index is outside the variables ("Invalid variable index: 5")
     */
    public synchronized native int[] getForbiddenChildren(int variable);
    /**
     * Lists the variables a variable must have arcs to.
     *
     * @param variable the variable's index (its column), from 0
     * @return their indices
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the index is outside the variables ("Invalid variable index: 5")
     */
    public synchronized native int[] getForcedChildren(int variable);
    /**
     * Adds a variable.
     *
     * @param id the variable's identifier
     * @throws tarsk.TARSKException when this object was closed or id is null
     * @throws tarsk.TARSKException when another variable has the identifier ("Duplicate variable id: X")
     */
    public synchronized native void addVariable(String id);
    // </generated natives>
}
