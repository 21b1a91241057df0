package tarsk;

/**
 * Every failure of a native method: an engine error (with the engine's error code, a negative
 * number) or a refused argument, a closed object, or a native fault (code 0).
 */
public class TARSKException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final int errorCode;

    public TARSKException(String message) {
        this(message, 0);
    }

    public TARSKException(String message, int errorCode) {
        super(message);
        this.errorCode = errorCode;
    }

    /** The engine's error code, or 0 when the failure did not come from an engine operation. */
    public int getErrorCode() {
        return errorCode;
    }
}
