package tarsk;

/**
 * Base of every Java object that owns an engine object (its native peer). The peer's address lives
 * in {@code ptrNative}; the subclass makes it with its {@code createNative} in the constructor and
 * {@link #close()} destroys it. A closed object keeps 0 there, and every native method called on it
 * throws a {@link TARSKException} instead of touching freed memory.
 *
 * <p>Loading this class loads the native library: from the absolute path in the system property
 * {@value #LIBRARY_PROPERTY} when it is set, otherwise with {@code System.loadLibrary("tarsk")}
 * (which searches {@code java.library.path}).
 */
public abstract class Wrapper implements AutoCloseable {
    /** System property holding the absolute path of libtarsk.so. */
    public static final String LIBRARY_PROPERTY = "tarsk.library";

    private static final String VERSION;

    static {
        String path = System.getProperty(LIBRARY_PROPERTY);
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("tarsk");
        }
        VERSION = staticInitNative();
    }

    /** Address of the native peer; 0 before creation and after {@link #close()}. */
    protected long ptrNative;

    protected Wrapper() {
    }

    /** The version of the loaded library, for example "2.4.0". */
    public static String getLibraryVersion() {
        return VERSION;
    }

    /** Stores the peer made by the subclass's createNative; 0 means it could not be made. */
    protected final void attach(long peer) {
        if (peer == 0) {
            throw new TARSKException("Could not create the native object of " + getClass().getName());
        }
        ptrNative = peer;
    }

    /** Destroys the native peer at that address; 0 is ignored. */
    protected abstract void deleteNative(long peer);

    /** True once {@link #close()} has run. */
    public boolean isClosed() {
        return ptrNative == 0;
    }

    /** Destroys the native peer; later calls do nothing. */
    @Override
    public void close() {
        long peer = ptrNative;
        ptrNative = 0;
        if (peer != 0) {
            deleteNative(peer);
        }
    }

    // <generated natives>
    public static native String staticInitNative();
    // </generated natives>
}
