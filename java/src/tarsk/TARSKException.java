package tarsk;

/**
 * Every failure of a native method: an engine error (with the engine's error code, a negative
 * number) or a refused argument, a closed object, or a native fault (code 0).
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
     * @param message what failed, "TARSK error &lt;code&gt; in function &lt;operation&gt;" and the engine's messages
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
