package tarsk;

/** The exception class of the contract: the (String, int) constructor alone, no spare members. */
public class TARSKException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final int code;

    /**
     * Makes an exception of an engine operation.
     *
     * @param message what failed
     * @param code the engine's error code
     */
    public TARSKException(String message, int code) {
        super(message);
        this.code = code;
    }

    /**
     * The engine's error code.
     *
     * @return the code given to the constructor
     */
    public int code() {
        return code;
    }
}
