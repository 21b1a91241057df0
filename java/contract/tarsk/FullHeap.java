package tarsk;

/**
 * Fills the Java heap until not even a few bytes fit, and empties it again: for the programs that
 * check what the library does under a full heap. One source for both: the contract's classes are
 * compiled without the tests (ContractClient runs with this folder's classes alone), and the tests'
 * jar compiles this file as well.
 *
 * <p>A method first met while the heap is full may need the heap to be linked (its class loaded, a
 * constant string made, a lambda's class made): call {@link #prepare()} while the heap has room, so
 * that this class and its methods are loaded and linked, and make the calls to run (lambdas)
 * before the heap is filled.
 */
public final class FullHeap {
    /** Everything the heap held, dropped at once. */
    private static final Object[] HOG = new Object[8192];

    /** How many blocks the last fill kept. */
    private static int kept;

    private FullHeap() {
    }

    /** Loads and links this class and its methods while the heap has room. */
    public static void prepare() {
        thrownBy(() -> { }, 0);
    }

    /** Fills the heap: blocks of 1 MB, then ever smaller ones, down to 16 bytes. */
    public static void fill() {
        fill(0);
    }

    /**
     * Fills the heap, then drops the smallest blocks it made, so many of them: a heap with a little
     * room (a few bytes to a few kB).
     *
     * @param spared how many of the last blocks to drop again
     */
    public static void fill(int spared) {
        kept = 0;
        topUp();
        int n = kept;
        for (int i = n - 1; i >= 0 && i >= n - spared; i--) {
            HOG[i] = null;
        }
    }

    /**
     * Fills again what room the heap has gained since the last fill (a collection may find some
     * later, when objects only softly or weakly held go), keeping what the fill holds.
     */
    public static void topUp() {
        int n = kept;
        for (int size = 1 << 20; size >= 16 && n < HOG.length;) {
            try {
                HOG[n] = new byte[size];
                n++;
            } catch (OutOfMemoryError e) {
                size /= 2;
            }
        }
        kept = n;
    }

    /** Drops everything the fill kept. */
    public static void empty() {
        for (int i = 0; i < kept; i++) {
            HOG[i] = null;
        }
        kept = 0;
    }

    /**
     * Runs a call with the heap full.
     *
     * @param call what to run
     * @return what it threw, null when it returned
     */
    public static Throwable thrownBy(Runnable call) {
        return thrownBy(call, 0);
    }

    /**
     * Runs a call with the heap full but for the smallest blocks of the fill.
     *
     * @param call what to run
     * @param spared how many of the fill's last blocks to drop before the call
     * @return what it threw, null when it returned
     */
    public static Throwable thrownBy(Runnable call, int spared) {
        Throwable thrown = null;
        fill(spared);
        try {
            call.run();
        } catch (Throwable t) {
            thrown = t;
        }
        empty();
        return thrown;
    }
}
