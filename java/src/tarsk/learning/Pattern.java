package tarsk.learning;

import tarsk.Wrapper;

/**
 * A learned pattern: a class of network structures, kept as a square matrix of edge marks over the
 * variables of a data set (0 no edge, 1 undirected edge, 2 an arc from the first variable to the
 * second). An edge is read from both its marks: 1 both ways is an undirected edge, 2 one way and 0
 * the other an arc, 2 both ways a two-way arc; a lone 1 (against 0 or 2) stands for no edge, and
 * {@link #makeNetwork(DataSet)} refuses a pattern that holds one. {@link PC#learn(DataSet)} makes a
 * pattern, and marks an edge 2 both ways where two colliders claim it: such a pattern has no cycle
 * ({@link #hasCycle()} follows arcs marked one way only) and is no directed acyclic graph
 * ({@link #isDAG()}). {@link #makeNetwork(DataSet)} orients it into a network whose tables are
 * uniform.
 *
 * <p>For example:
 * <pre>{@code
 * try (DataSet data = new DataSet(); Pattern pattern = new Pattern()) {
 *     data.readFile("patients.txt", null, -1, Float.NaN, true);
 *     int smoker = data.findVariable("Smoker"), cancer = data.findVariable("LungCancer");
 *     int dyspnoea = data.findVariable("Dyspnoea");
 *     pattern.setSize(data.getVariableCount());
 *     pattern.setEdge(smoker, cancer, 2);                  // an arc: 2 one way, 0 the other
 *     pattern.setEdge(cancer, dyspnoea, 1);                // an undirected edge: 1 both ways
 *     pattern.setEdge(dyspnoea, cancer, 1);
 *     try (Network net = pattern.makeNetwork(data)) {
 *         System.out.println(pattern.isDAG() + " " + java.util.Arrays.toString(net.getParentIds("Dyspnoea")));
 *     }
 * }
 * }</pre>
 */
public class Pattern extends Wrapper {
    /** Makes an empty pattern. */
    public Pattern() {
        attach(createNative(), Pattern::deleteNative);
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
     * Gets the number of variables.
     *
     * @return the number of variables
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native int getSize();
    /**
     * Sets the number of variables: marks between variables that remain stay, marks of new variables are 0 (no edge).
     *
     * @param size the number of variables
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when the size is negative ("Invalid pattern size: -1"); the pattern stays as it was
     */
    public synchronized native void setSize(int size);
    /**
     * Gets the mark of the edge from one variable to another. An edge may be marked 2 both ways: a two-way arc, which PC leaves where two colliders claim the same edge.
     *
     * @param from the index of the variable the arc leaves
     * @param to the index of the variable the arc enters
     * @return 0 no edge, 1 undirected edge, 2 arc from the first to the second
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when an index is negative or not below the size ("Invalid edge index: 3"; the first index is checked first)
     */
    public synchronized native int getEdge(int from, int to);
    /**
     * Sets the mark of the edge from one variable to another; the mark from the second to the first is not touched. An undirected edge takes two calls, one each way with 1; a lone 1 (against 0 or 2) stands for no edge and {@link #makeNetwork(DataSet)} refuses it.
     *
     * @param from the index of the variable the arc leaves
     * @param to the index of the variable the arc enters
     * @param type 0 no edge, 1 undirected edge, 2 arc from the first to the second
     * @throws tarsk.TARSKException when this object was closed
     * @throws tarsk.TARSKException when an index is negative or not below the size ("Invalid edge index: 3"; the first index is checked first)
     * @throws tarsk.TARSKException when the type is not 0, 1 or 2 ("Invalid edge type: 3")
     */
    public synchronized native void setEdge(int from, int to, int type);
    /**
     * Tells whether the pattern's arcs form a directed cycle. Only edges marked 2 one way are followed, not undirected edges nor edges marked 2 both ways: a pattern without a cycle need not be a directed acyclic graph ({@link #isDAG()}).
     *
     * @return true when they do
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean hasCycle();
    /**
     * Tells whether the pattern is a directed acyclic graph: every edge an arc one way (no undirected edge, no edge marked 2 both ways) and no directed cycle ({@link #hasCycle()}).
     *
     * @return true when it is
     * @throws tarsk.TARSKException when this object was closed
     */
    public synchronized native boolean isDAG();
    /**
     * Makes a network with one node per variable, with the identifier every learner gives the variable's node (see the {@link tarsk.learning package} comment), the variable's text as its name, and its states as outcomes, and one arc per directed edge. A variable without state names (a column of integer codes) gets one outcome per distinct code, in ascending order and named after it (x0, x1, x5, ...), as the other learners give it; {@link DataSet#matchNetwork(tarsk.Network)} then takes each code to its outcome. A pattern that is not a directed acyclic graph is first oriented into one, and the oriented marks replace the pattern's own. The tables are left uniform: learn them with {@link EM}. It costs about the square of the number of variables (the marks, read a few times) plus the nodes and edges: 0.04 s for 1,000 variables without an edge, 0.5 s for 10,000, measured on a loaded machine.
     *
     * @param data the data set
     * @return the network; close it when done
     * @throws tarsk.TARSKException when this object was closed or data is null or closed
     * @throws tarsk.TARSKException when the data set has more or fewer variables than the pattern, whose variable k is column k of the data set ("The data set has 8 variables and the pattern 3: pattern variable k is column k of the data set, so the counts must be equal (setSize(8))")
     * @throws tarsk.TARSKException when an edge is marked 1 one way and 0 or 2 the other, which stands for no edge ("The edge between variables 3 ('LungCancer') and 5 ('Dyspnoea') is marked 1 one way and 0 the other: mark an undirected edge 1 both ways, an arc 2 one way and 0 the other"); the pair checked first is the first in the order (0, 1), (0, 2), ..., (1, 2), ...
     * @throws tarsk.TARSKException with code -1 ("TARSK error -1 in function MakeNetwork") when the pattern cannot be oriented without a cycle (its directed edges form one)
     */
    public native tarsk.Network makeNetwork(DataSet data);
    // </generated natives>
}
