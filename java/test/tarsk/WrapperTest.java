package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import org.junit.Test;

public class WrapperTest {
    @Test
    public void staticInitAnswersTheVersionOnEveryCall() {
        assertEquals("2.4.0", Wrapper.getLibraryVersion());
        assertEquals("2.4.0", Wrapper.staticInitNative());
        assertEquals("2.4.0", Wrapper.staticInitNative());
    }

    /** A library that cannot be loaded says how to name it, whichever way it was looked for. */
    @Test
    public void aLibraryThatCannotBeLoadedNamesTheProperty() throws Exception {
        String[][] cases = {
            // library property, JVM options, what the message says after the JVM's reason
            {null, "-Djava.library.path=/nonexistent", "): the library was looked for in java.library.path; "
                + "give its absolute path with -Dtarsk.library=/path/to/libtarsk.so"},
            {"/nonexistent/libtarsk.so", "-Dunused=1", "): the system property tarsk.library names "
                + "/nonexistent/libtarsk.so, which could not be loaded; give the absolute path of libtarsk.so"},
        };
        for (String[] c : cases) {
            ChildJvm.Result child = ChildJvm.run(java.util.Arrays.asList(c[1]), LoadLibraryProbe.class, c[0]);
            assertEquals(child.output, 0, child.status);
            assertTrue(child.output, child.output.startsWith(
                "java.lang.UnsatisfiedLinkError Cannot load the tarsk library ("));
            assertTrue(child.output, child.output.trim().endsWith(c[2]));
        }
    }

    @Test
    public void closedObjectRefusesNativeCallsWithAClearMessage() {
        GlueProbe probe = new GlueProbe();
        probe.log(-2, "kept");
        assertEquals(1, probe.logCount());
        probe.close();
        assertTrue(probe.isClosed());
        TARSKException e = assertThrows(TARSKException.class, probe::logCount);
        assertEquals("tarsk.GlueProbe has no native object: it was closed or its creation failed", e.getMessage());
        assertEquals(0, e.getErrorCode());
        probe.close(); // a second close does nothing
    }

    @Test
    public void closedArgumentIsRefusedToo() {
        try (GlueProbe probe = new GlueProbe()) {
            GlueProbe other = new GlueProbe();
            other.log(-1, "a");
            other.log(-1, "b");
            assertEquals(2, probe.peerOf(other));
            other.close();
            assertThrows(TARSKException.class, () -> probe.peerOf(other));
            TARSKException e = assertThrows(TARSKException.class, () -> probe.peerOf(null));
            assertEquals("Unexpected null Java object: a parameter of GlueProbe.peerOf", e.getMessage());
        }
    }

    @Test
    public void tryWithResourcesClosesThePeer() {
        GlueProbe kept;
        try (GlueProbe probe = new GlueProbe()) {
            kept = probe;
            assertFalse(probe.isClosed());
        }
        assertTrue(kept.isClosed());
    }

    @Test
    public void javaExceptionOfAConstructorReachesTheCallerUnchanged() {
        // NewJavaNetwork runs tarsk.Network's own constructor: it either gives a live network or
        // its exception (while Network.createNative is not in the library, UnsatisfiedLinkError)
        // arrives as it was thrown, never replaced by a TARSKException.
        GlueProbe probe = new GlueProbe();
        try {
            Network net = probe.newNetwork();
            assertFalse(net.isClosed());
            net.close();
        } catch (UnsatisfiedLinkError expected) {
            assertTrue(expected.getMessage().contains("createNative"));
        } finally {
            probe.close();
        }
    }
}
