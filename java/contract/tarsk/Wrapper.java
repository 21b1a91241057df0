package tarsk;

/**
 * A base class written to the library's contract only: the long field "ptrNative" and the static
 * native staticInitNative, nothing the library's own tarsk.jar adds (textsFromUtf8, close()).
 */
public abstract class Wrapper {
    /** The address of the native peer. */
    protected long ptrNative;

    static {
        System.load(System.getProperty("tarsk.library"));
        staticInitNative();
    }

    /** Makes an object without a peer. */
    protected Wrapper() {
    }

    static native String staticInitNative();
}
