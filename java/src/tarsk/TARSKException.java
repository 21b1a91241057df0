package tarsk;

/**
 * Every failure of a native method: a refusal of the engine, with its error code (a negative
 * number) and a message that begins "TARSK error &lt;code&gt; in function &lt;operation&gt;" and
 * then gives each reason on a line of its own; or a refused argument, a closed object or a native
 * fault, with code 0 and a message that says what is wrong. The form of the messages and the codes
 * are stated in the <a href="package-summary.html#failures">documentation of the package</a>. It is
 * unchecked; the object that threw it stays usable.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     int a = net.addNode(NodeType.CPT, "A");
 *     int b = net.addNode(NodeType.CPT, "B");
 *     net.addArc(a, b);
 *     try {
 *         net.addArc(b, a);
 *     } catch (TARSKException e) {
 *         System.out.println(e.getErrorCode() + ": " + e.getMessage());   // -2: the reverse arc exists
 *     }
 * }
 * }</pre>
 */
public class TARSKException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /** The engine's error code, 0 for failures that are not an engine operation's. */
    private final int errorCode;

    /**
     * Makes an exception without an engine code.
     *
     * @param message what failed
     */
    public TARSKException(String message) {
        this(message, 0);
    }

    /**
     * Makes an exception of an engine operation.
     *
     * @param message what failed, "TARSK error &lt;code&gt; in function &lt;operation&gt;" and the reasons, each on a
     *     line of its own
     * @param errorCode the engine's error code
     */
    public TARSKException(String message, int errorCode) {
        super(message);
        this.errorCode = errorCode;
    }

    /**
     * The engine's error code.
     *
     * @return the code (negative), or 0 when the failure did not come from an engine operation
     */
    public int getErrorCode() {
        return errorCode;
    }
}
