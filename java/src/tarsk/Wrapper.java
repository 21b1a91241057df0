package tarsk;

import java.lang.ref.Cleaner;
import java.nio.charset.StandardCharsets;
import java.util.function.LongConsumer;

/**
 * Base of every Java object that owns an engine object (its native peer). The peer's address lives
 * in {@code ptrNative}; the subclass makes it with its {@code createNative} in the constructor and
 * {@link #close()} destroys it. A closed object keeps 0 there, and every native method called on it
 * throws a {@link TARSKException} instead of touching freed memory.
 *
 * <p>Closing is the way to free the engine's memory at once. An object that is never closed is
 * freed all the same once it becomes unreachable (through a {@link Cleaner}); whichever comes
 * first, the peer is destroyed exactly once. Objects are best held in try-with-resources:
 * <pre>{@code
 * try (Network net = new Network(); DiagNetwork session = new DiagNetwork(net)) {
 *     System.out.println(session.getFaultCount() + " faults, library " + Wrapper.getLibraryVersion());
 * }   // the session is closed first, then its network
 * }</pre>
 *
 * <p>The engine serves one thread at a time per object: the native methods of an object, and its
 * {@link #close()}, are synchronized on it, so that two threads sharing one object wait for each
 * other instead of corrupting it. A method that also works on other objects (an object passed to
 * it, or the network and data set that a diagnosis session, a value-of-information request or a
 * validator works on) holds their locks too, for its whole length, so that none of them can be
 * closed or changed under it. Such methods take their locks in one fixed order (sessions and
 * learners, then EM, background knowledge and instance counts, then data sets, then networks), so
 * that two of them in opposite roles never wait for each other forever; the methods that take
 * another engine object as an argument therefore take their own object's lock in that order too,
 * instead of being declared synchronized. Different objects on different threads run in
 * parallel.
 *
 * <p>Loading this class loads the native library: from the absolute path in the system property
 * {@value #LIBRARY_PROPERTY} when it is set, otherwise with {@code System.loadLibrary("tarsk")}
 * (which searches {@code java.library.path}). When the library cannot be loaded, the first use of
 * a class that holds engine objects (a subclass of this one) throws an {@link UnsatisfiedLinkError}
 * whose message gives the virtual machine's reason and how to name the library:
 * {@code java -Dtarsk.library=/path/to/libtarsk.so ...}; later uses throw the virtual machine's
 * {@link NoClassDefFoundError}. Plain data classes such as {@link FaultInfo} need no library.
 */
public abstract class Wrapper implements AutoCloseable {
    /** System property holding the absolute path of libtarsk.so. */
    public static final String LIBRARY_PROPERTY = "tarsk.library";

    private static final String VERSION;

    /** One daemon thread frees the peers of every object that was dropped without close(). */
    private static final Cleaner CLEANER = Cleaner.create();

    static {
        String path = System.getProperty(LIBRARY_PROPERTY);
        try {
            if (path != null && !path.isEmpty()) {
                System.load(path);
            } else {
                System.loadLibrary("tarsk");
            }
        } catch (UnsatisfiedLinkError e) {
            throw libraryNotLoaded(path, e);
        }
        VERSION = staticInitNative();
    }

    /** The loader's error with what to do about it: the property that names the library. */
    private static UnsatisfiedLinkError libraryNotLoaded(String path, UnsatisfiedLinkError cause) {
        String hint = path != null && !path.isEmpty()
            ? "the system property " + LIBRARY_PROPERTY + " names " + path + ", which could not be loaded; "
                + "give the absolute path of libtarsk.so"
            : "the library was looked for in java.library.path; give its absolute path with -D"
                + LIBRARY_PROPERTY + "=/path/to/libtarsk.so";
        UnsatisfiedLinkError error = new UnsatisfiedLinkError(
            "Cannot load the tarsk library (" + cause.getMessage() + "): " + hint);
        error.initCause(cause);
        return error;
    }

    /** Address of the native peer; 0 before creation and after {@link #close()}. */
    protected long ptrNative;

    /** Destroys the peer exactly once, from close() or from the cleaner. */
    private Cleaner.Cleanable release;

    /** Makes an object without a peer; the subclass's constructor attaches one. */
    protected Wrapper() {
    }

    /**
     * Returns the version of the loaded library.
     *
     * @return the version text, for example "2.4.0"
     */
    public static String getLibraryVersion() {
        return VERSION;
    }

    /**
     * Refuses a null argument of a constructor as the native methods refuse one: with a
     * {@link TARSKException} naming the parameter and the constructor.
     *
     * @param <T> the argument's type
     * @param value the argument
     * @param parameter the parameter's name
     * @param constructor the constructor, for example "ValueOfInfo(Network)"
     * @return the argument, when it is not null
     * @throws TARSKException when the argument is null ("Unexpected null Java object: parameter 'net' of the
     *     constructor ValueOfInfo(Network)")
     */
    protected static <T> T requireArgument(T value, String parameter, String constructor) {
        if (value == null) {
            throw new TARSKException("Unexpected null Java object: parameter '" + parameter + "' of the constructor "
                                     + constructor);
        }
        return value;
    }

    /**
     * Stores the peer made by the subclass's createNative and arranges for its destruction.
     *
     * @param peer the address createNative returned; 0 means it could not be made
     * @param deleter the class's static deleteNative, which destroys a peer by its address
     * @throws TARSKException when the peer is 0
     */
    protected final void attach(long peer, LongConsumer deleter) {
        attach(peer, deleter, null);
    }

    /**
     * Stores the peer of an object that works on a network and arranges for its destruction under
     * that network's lock. The release keeps the network reachable until this object's peer is
     * gone, so that a network dropped together with its attached objects is freed after them.
     *
     * @param peer the address createNative returned; 0 means it could not be made
     * @param deleter the class's static deleteNative, which destroys a peer by its address
     * @param owner the network the peer refers to, or null for an object of its own
     * @throws TARSKException when the peer is 0
     */
    protected final void attach(long peer, LongConsumer deleter, Object owner) {
        if (peer == 0) {
            throw new TARSKException("Could not create the native object of " + getClass().getName());
        }
        ptrNative = peer;
        release = CLEANER.register(this, new PeerRelease(peer, deleter, owner));
    }

    /**
     * Tells whether the peer is gone.
     *
     * @return true once {@link #close()} has run (or when the peer was never made)
     */
    public synchronized boolean isClosed() {
        return ptrNative == 0;
    }

    /** Destroys the native peer at once; later calls do nothing. */
    @Override
    public synchronized void close() {
        Cleaner.Cleanable r = release;
        ptrNative = 0;
        release = null;
        if (r != null) {
            r.clean();
        }
    }

    /**
     * Makes the strings of a String[] result of the library in one call: the library hands over the
     * UTF-8 of every text in one piece, where a call into the virtual machine per text would cost
     * several times what making the text here costs (a node of a million outcomes lists them in a
     * fraction of a second).
     *
     * @param bytes the UTF-8 of every text, one after the other
     * @param ends where each text ends in the bytes, or -1 for a null text
     * @return one string (or null) per end
     */
    static String[] textsFromUtf8(byte[] bytes, int[] ends) {
        String[] texts = new String[ends.length];
        int start = 0;
        for (int i = 0; i < ends.length; i++) {
            int end = ends[i];
            if (end >= 0) {
                texts[i] = new String(bytes, start, end - start, StandardCharsets.UTF_8);
                start = end;
            }
        }
        return texts;
    }

    /**
     * The cleaning action: it must not refer to the wrapper itself, or the wrapper would never
     * become unreachable.
     */
    private static final class PeerRelease implements Runnable {
        private final long peer;
        private final LongConsumer deleter;
        private final Object owner;

        PeerRelease(long peer, LongConsumer deleter, Object owner) {
            this.peer = peer;
            this.deleter = deleter;
            this.owner = owner;
        }

        @Override
        public void run() {
            if (owner == null) {
                deleter.accept(peer);
            } else {
                synchronized (owner) {
                    deleter.accept(peer);
                }
            }
        }
    }

    // <generated natives>
    /**
     * Initialises the native library; the class does it once when it loads, before any other native method.
     *
     * @return the library's version text, for example "2.4.0"
     */
    public static native String staticInitNative();
    // </generated natives>
}
