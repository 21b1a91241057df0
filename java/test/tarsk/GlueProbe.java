package tarsk;

import tarsk.learning.DataMatch;

/**
 * Test-only wrapper whose natives (java/test/native/glue_probe.cpp, a library of their own) each
 * run one piece of the binding glue. Its peer is an engine error log.
 */
final class GlueProbe extends Wrapper {
    static {
        System.load(System.getProperty("tarsk.probe.library"));
        if (!init(Wrapper.class)) {
            throw new IllegalStateException("probe library could not find ptrNative");
        }
    }

    GlueProbe() {
        attach(createNative(), GlueProbe::deleteNative);
    }

    private static native boolean init(Class<?> wrapperClass);

    private native long createNative();

    private static native void deleteNative(long peer);

    /** How many probe peers were made since the library was loaded. */
    static native long peersMade();

    /** How many probe peers were destroyed since the library was loaded. */
    static native long peersDeleted();

    /**
     * Limits the address space of this process to what it maps now plus the extra bytes; false
     * when the limit cannot be set. For a child virtual machine only.
     */
    static native boolean limitAddressSpace(long extraBytes);

    native String echo(String text);

    native byte[] utf8Bytes(String text);

    native String fromUtf8(byte[] bytes);

    native void log(int code, String message);

    native void redirectLog();

    /**
     * Logs the messages (raw bytes) into this probe's log, then raises the operation's error with
     * the text (none when null), in one native call.
     */
    native void failAfterLogging(String op, int code, String text, byte[][] messages);

    native void fail(String op, int code, String text);

    native void failWithBytes(byte[] message, boolean engine);

    native int failUnknown();

    /**
     * Throws a standard exception whose text names a C++ function: 0 an overflowing size product, 1
     * a list grown past what can be indexed, 2 an index out of range; 3 an overflow whose text is
     * written for users.
     */
    native void throwStandard(int kind);

    /**
     * Raises the refusal made when not even its message could be built.
     *
     * @param sized true for a request of 28 bytes, false for one whose size is not known
     */
    native void failWithoutHeap(boolean sized);

    native int sum(int[] values, int count);

    native double sumDoubles(double[] values, int count);

    native int logCount();

    native int peerOf(Wrapper other);

    native String[] strings(String[] texts);

    native String[] nullableStrings(int count);

    /** The texts given as UTF-8 bytes (a null row is a null text), as the library makes a String[]. */
    native String[] textsOf(byte[][] texts);

    native UserProperty[] properties(UserProperty[] in);

    native UserProperty[] propertiesAfter(UserProperty[] initial, UserProperty[] replacement);

    native int docCountAfter(DocItemInfo[] in);

    native DocItemInfo[] docs(DocItemInfo[] in);

    native int[] matches(DataMatch[] in);

    native String identifier(String id);

    native int[][] intMatrix(int[][] in);

    native double[][] doubleMatrix(int rows, int cols);

    native Object newObject(String className);

    native Network newNetwork();

    native double tuningSum(AnnealedMapTuning tuning);

    native void setScore(Object learner, double score);

    native String formatHalf();

    native void check(int kind, int a, int b);

    native void logInto(Network net, int code, String message);

    native void checkSlice(Network net, int slice);

    native int[] nodeIdsToHandles(Network net, String[] ids);

    native String[] nodeHandlesToIds(Network net, int[] handles);

    native String textBox(TextBox box);

    native int mainSubmodel(Network net);

    native int submodelHandle(Network net, String id);

    native int temporalChild(Network net, int child, int order, String parent);

    native TemporalInfo[] temporalInfos(Network net, int[] handles, int[] orders);

    /**
     * The network's annealed MAP tuning: speed, Tmin, Tinit, kReheat, kMAP, kRFC, numCycle,
     * iReheatSteps, iStopSteps.
     */
    native double[] annealedMapTuning(Network net);

    /**
     * Switches the calling thread's numeric locale to the named one, looked up in dir when not
     * null; false when there is no such locale (or one is already switched to).
     */
    native boolean useNumericLocale(String dir, String name);

    /** Puts back the thread's locale of before useNumericLocale. */
    native void restoreNumericLocale();

    /** The number as C's "%g" writes it in the thread's numeric locale. */
    native String formatInLocale(double x);
}
