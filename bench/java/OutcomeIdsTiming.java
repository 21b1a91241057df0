// The outcome identifiers of a node of many outcomes read through Java as a
// user reads them (Network.getOutcomeIds), beside Java making the same
// strings itself: for each size named, a fresh network gets a node of that
// many outcomes (setOutcomes), then the list is read several times, in turn
// with Java making the strings, and the median, fastest and slowest reads
// of each are printed, with the processor time of the calling thread (the
// binding's own work and the strings' making, without the collector's
// threads, and little changed by the load of the machine). Not a test: a timing aid for the
// String[] results of the binding.
//
// Build the release tree (it makes build/release/libtarsk.so and
// build/release/java/tarsk.jar), then from the project folder:
//
//   javac -cp build/release/java/tarsk.jar -d build/release/bench bench/java/OutcomeIdsTiming.java
//   java -Dtarsk.library=$PWD/build/release/libtarsk.so \
//        -cp build/release/java/tarsk.jar:build/release/bench OutcomeIdsTiming 100000 1000000
//
// Most of a long list's cost is the collector's (a million strings take
// some 50 MB of the heap): a fixed heap (-Xms2g -Xmx2g) keeps the runs
// comparable, a small one (-Xmx256m) shows what a tight heap costs.
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import tarsk.Network;
import tarsk.NodeType;

public class OutcomeIdsTiming {
    private static final int READS = 7;
    private static final ThreadMXBean THREADS = ManagementFactory.getThreadMXBean();

    public static void main(String[] args) {
        for (String arg : args) {
            int n = Integer.parseInt(arg);
            String[] ids = new String[n];
            int[] map = new int[n];
            for (int i = 0; i < n; i++) {
                ids[i] = "State" + i;
                map[i] = -1;
            }
            // The same strings made by Java alone, from one array of bytes,
            // read in turn with the library's so that both meet the same heap.
            byte[][] bytes = new byte[n][];
            for (int i = 0; i < n; i++) {
                bytes[i] = ids[i].getBytes(StandardCharsets.UTF_8);
            }
            try (Network net = new Network()) {
                int node = net.addNode(NodeType.CPT, "A");
                long t0 = System.nanoTime();
                net.setOutcomes(node, ids, map);
                double set = (System.nanoTime() - t0) / 1e9;
                double[] library = new double[READS], java = new double[READS], cpu = new double[READS];
                for (int r = 0; r < READS; r++) {
                    long c0 = THREADS.getCurrentThreadCpuTime();
                    t0 = System.nanoTime();
                    String[] got = net.getOutcomeIds(node);
                    library[r] = (System.nanoTime() - t0) / 1e9;
                    cpu[r] = (THREADS.getCurrentThreadCpuTime() - c0) / 1e9;
                    if (got.length != n || !got[n - 1].equals(ids[n - 1])) {
                        throw new IllegalStateException("wrong identifiers");
                    }
                    got = null;
                    t0 = System.nanoTime();
                    String[] made = new String[n];
                    for (int i = 0; i < n; i++) {
                        made[i] = new String(bytes[i], StandardCharsets.UTF_8);
                    }
                    java[r] = (System.nanoTime() - t0) / 1e9;
                    made = null;
                }
                // The first read of the first size is the first call of this
                // process (run one size per process to see it for each).
                double firstRead = library[0], firstCpu = cpu[0];
                Arrays.sort(library);
                Arrays.sort(java);
                Arrays.sort(cpu);
                System.out.printf("%,d outcomes: setOutcomes %.3f s; getOutcomeIds %.3f s (median), %.3f to %.3f s, "
                    + "the calling thread's processor time %.3f s (median); first read %.3f s (processor %.3f s); "
                    + "Java alone %.3f s (median), %.3f to %.3f s%n",
                    n, set, library[READS / 2], library[0], library[READS - 1], cpu[READS / 2], firstRead, firstCpu,
                    java[READS / 2], java[0], java[READS - 1]);
            }
        }
    }
}
