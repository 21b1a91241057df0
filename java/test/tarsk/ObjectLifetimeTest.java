package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import org.junit.Test;

/**
 * Native peers of objects that are never closed are freed once the objects are unreachable; a
 * peer is destroyed exactly once whether close() or the cleaner comes first.
 */
public class ObjectLifetimeTest {
    /** Collects garbage until the condition holds or ten seconds have passed. */
    private static boolean collectUntil(java.util.function.BooleanSupplier done) throws InterruptedException {
        for (int i = 0; i < 200 && !done.getAsBoolean(); i++) {
            System.gc();
            Thread.sleep(50);
        }
        return done.getAsBoolean();
    }

    @Test
    public void everyPeerIsDestroyedExactlyOnceWhicheverComesFirst() throws InterruptedException {
        long made0 = GlueProbe.peersMade();
        long deleted0 = GlueProbe.peersDeleted();
        List<GlueProbe> kept = new ArrayList<>();
        for (int i = 0; i < 1000; i++) {
            GlueProbe p = new GlueProbe();
            if (i % 2 == 0) {
                p.close();
                p.close();  // a second close does nothing
            }
            if (i % 4 == 0) {
                kept.add(p);
            }
        }
        assertEquals(1000, GlueProbe.peersMade() - made0);
        // Closed ones are gone at once; unclosed ones only when the cleaner gets them.
        assertTrue(GlueProbe.peersDeleted() - deleted0 >= 500);
        kept.clear();
        assertTrue("unclosed probes were not freed",
                collectUntil(() -> GlueProbe.peersDeleted() - deleted0 == 1000));
        System.gc();
        Thread.sleep(100);
        assertEquals("a peer was destroyed twice", 1000, GlueProbe.peersDeleted() - deleted0);
    }

    /** Resident memory of this process in KB, from /proc/self/status. */
    private static long residentKb() throws IOException {
        for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        throw new IOException("no VmRSS line");
    }

    /** A network whose child table holds 256 x 256 x 2 doubles (1 MB). */
    private static Network bigNetwork() {
        Network net = new Network();
        for (String id : new String[] {"a", "b"}) {
            int h = net.addNode(Nets.CPT, id);
            for (int i = 2; i < 256; i++) {
                net.addOutcome(h, "s" + i);
            }
        }
        int c = net.addNode(Nets.CPT, "c");
        net.addArc("a", "c");
        net.addArc("b", "c");
        assertEquals(256 * 256 * 2, net.getNodeDefinition(c).length);
        return net;
    }

    @Test
    public void unclosedNetworksKeepNativeMemoryBounded() throws Exception {
        System.gc();
        long before = residentKb();
        long peak = before;
        // 400 MB of tables in all if nothing were freed.
        for (int i = 0; i < 400; i++) {
            bigNetwork();
            if (i % 20 == 19) {
                System.gc();
                Thread.sleep(20);
                peak = Math.max(peak, residentKb());
            }
        }
        long growthMb = (peak - before) / 1024;
        assertTrue("resident memory grew by " + growthMb + " MB", growthMb < 200);
    }

    @Test
    public void aClosedNetworkRefusesCallsWithAClearMessage() {
        Network net = new Network();
        net.addNode(Nets.CPT, "a");
        net.close();
        TARSKException e = assertThrows(TARSKException.class, net::getNodeCount);
        assertTrue(e.getMessage(), e.getMessage().contains("closed"));
        assertTrue(net.isClosed());
    }
}
