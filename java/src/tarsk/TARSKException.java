package tarsk;

/**
 * Every failure of a native method: a refusal of the engine, with its error code (a negative
 * number) and a message that begins "TARSK error &lt;code&gt; in function &lt;operation&gt;" and
 * then gives each reason on a line of its own; or a refused argument, a closed object or a native
 * fault, with code 0 and a message that says what is wrong. The form of the messages and the codes
 * are stated in the <a href="package-summary.html#failures">documentation of the package</a>. It is
 * unchecked; the object that threw it stays usable.
 *
 * <p>Where the Java heap is so full that not even the exception fits, the library throws one of a
 * few spare exceptions it made while the heap had room: it has no stack trace, and it carries the
 * failure's message and code. A spare is thrown once and never written again, so an exception
 * keeps its message and code however many failures follow; the library makes new spares at the end
 * of a later call that finds room in the heap. When all of them have been thrown before that, the
 * failure's message is lost: the exception thrown then is one of fixed text and code -42 ("...
 * every exception the library keeps for a full heap had been thrown already; the message of the
 * failure is lost"), the same object each time. Spares and that one keep no suppressed exceptions
 * and no stack trace: {@link #addSuppressed(Throwable)}, and try-with-resources with it, add
 * nothing to them, so no failure carries what the caller added to another.
 *
 * <p>For example:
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

    /**
     * The engine's error code, 0 for failures that are not an engine operation's. Not final: the
     * library writes it into a spare exception (below) as it throws it, once.
     */
    private int errorCode;

    /**
     * The message of a spare exception, null for every other: the library makes a few spares while
     * the heap has room, and throws one where the Java heap is too full to hold even a new
     * exception, writing the message into this text (and its length below) without the heap, once.
     */
    private final char[] spareText;

    /** How many characters of {@link #spareText} the message takes. */
    private int spareLength;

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
        this.spareText = null;
    }

    /**
     * Makes an exception without suppressed exceptions and without a stack trace: the library makes
     * the one it throws when no spare is left by this when it loads. That one object stands for
     * unrelated failures, on any thread, so nothing a caller adds to it (try-with-resources adds
     * the exceptions of the closing calls) may carry from one failure to the next.
     */
    TARSKException(String message, int errorCode, boolean enableSuppression, boolean writableStackTrace) {
        super(message, null, enableSuppression, writableStackTrace);
        this.errorCode = errorCode;
        this.spareText = null;
    }

    /**
     * Makes a spare exception (the library calls this when it loads): no suppressed exceptions, no
     * stack trace, a message read from the text.
     */
    TARSKException(char[] spareText) {
        super(null, null, false, false);
        this.errorCode = -42;
        this.spareText = spareText;
    }

    /**
     * Returns the message: "TARSK error &lt;code&gt; in function &lt;operation&gt;" and the reasons, or the
     * refused argument's one line.
     *
     * @return the message
     */
    @Override
    public String getMessage() {
        return spareText != null ? new String(spareText, 0, spareLength) : super.getMessage();
    }

    /**
     * Returns the engine's error code.
     *
     * @return the code (negative), or 0 when the failure did not come from an engine operation
     */
    public int getErrorCode() {
        return errorCode;
    }
}
