package tarsk;

import static org.junit.Assert.assertTrue;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.Consumer;
import org.junit.Test;

/**
 * Two threads that misuse one network (reading it anew, changing evidence, updating and reading
 * beliefs, and finally closing it under each other) must wait for each other: every answer is one
 * that some order of the same calls gives, and nothing crashes.
 */
public class SharedNetworkThreadsTest {
    private static String chestClinicText() throws Exception {
        return new String(Files.readAllBytes(Paths.get(System.getProperty("tarsk.examples"), "chest_clinic.xvrk")),
                StandardCharsets.UTF_8);
    }

    private static double[] beliefs(Network net, boolean smoker) {
        if (smoker) {
            net.setEvidence("Smoker", "smoker");
        } else {
            net.clearAllEvidence();
        }
        net.updateBeliefs();
        return net.getNodeValue("LungCancer");
    }

    private static boolean near(double[] a, double[] b) {
        if (a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (Math.abs(a[i] - b[i]) > 1e-12) {
                return false;
            }
        }
        return true;
    }

    @Test
    public void twoThreadsOnOneNetworkWaitForEachOther() throws Exception {
        String text = chestClinicText();
        double[] prior;
        double[] givenSmoker;
        try (Network reference = new Network()) {
            reference.readString(text);
            prior = beliefs(reference, false);
            givenSmoker = beliefs(reference, true);
        }
        assertTrue(!near(prior, givenSmoker));

        Network net = new Network();
        net.readString(text);
        ConcurrentLinkedQueue<String> faults = new ConcurrentLinkedQueue<>();
        AtomicInteger answers = new AtomicInteger();
        Consumer<double[]> check = v -> {
            answers.incrementAndGet();
            if (!near(v, prior) && !near(v, givenSmoker)) {
                faults.add(Arrays.toString(v));
            }
        };
        // A refusal (beliefs made stale by the other thread, or the network closed) is a fair
        // answer; a wrong number or a dead virtual machine is not.
        Thread reader = new Thread(() -> {
            for (int i = 0; i < 300; i++) {
                try {
                    net.readString(text);
                    net.updateBeliefs();
                    check.accept(net.getNodeValue("LungCancer"));
                } catch (TARSKException e) {
                    // refused
                }
            }
        });
        Thread updater = new Thread(() -> {
            for (int i = 0; i < 600; i++) {
                try {
                    check.accept(beliefs(net, i % 2 == 0));
                } catch (TARSKException e) {
                    // refused
                }
            }
        });
        reader.start();
        updater.start();
        while (answers.get() < 50 && (reader.isAlive() || updater.isAlive())) {
            Thread.sleep(1);
        }
        net.close();  // in the middle of their work: later calls are refused
        reader.join();
        updater.join();
        assertTrue("answers outside every order of the calls: " + faults, faults.isEmpty());
        assertTrue("too few answers before the close: " + answers.get(), answers.get() >= 50);
        assertTrue(net.isClosed());
    }

    @Test
    public void networksOfTheirOwnRunInParallelWithEqualResults() throws Exception {
        String text = chestClinicText();
        double[] expected;
        try (Network reference = new Network()) {
            reference.readString(text);
            expected = beliefs(reference, true);
        }
        ConcurrentLinkedQueue<String> faults = new ConcurrentLinkedQueue<>();
        Thread[] threads = new Thread[4];
        for (int t = 0; t < threads.length; t++) {
            threads[t] = new Thread(() -> {
                try (Network own = new Network()) {
                    own.readString(text);
                    for (int i = 0; i < 200; i++) {
                        double[] v = beliefs(own, true);
                        if (!near(v, expected)) {
                            faults.add(Arrays.toString(v));
                        }
                    }
                } catch (RuntimeException e) {
                    faults.add(e.toString());
                }
            });
            threads[t].start();
        }
        for (Thread t : threads) {
            t.join();
        }
        assertTrue(faults.toString(), faults.isEmpty());
    }
}
