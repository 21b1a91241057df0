// What the warnings of a reader cost a read made through Java
// (Network.readFile), beside the read of the same network that says
// nothing: the Hugin file named (pigs.net of the shared formats, 441 nodes
// whose states are "0" "1" "2", which the reader renames x0 x1 x2 with a
// warning per node) is read as it is and with an "s" put in front of every
// state name (s0 s1 s2, read without a word), in turn, and the median wall
// and processor times of each are printed with their ratio. Not a test: a
// timing aid for the warnings' path through the binding (the native
// benchmark bench_reader_warnings times the engine alone).
//
// Build the release tree (build/release/libtarsk.so and
// build/release/java/tarsk.jar), then from the project folder:
//
//   javac -cp build/release/java/tarsk.jar -d build/release/bench bench/java/ReaderWarningsTiming.java
//   java -Dtarsk.library=$PWD/build/release/libtarsk.so \
//        -cp build/release/java/tarsk.jar:build/release/bench ReaderWarningsTiming \
//        ../shared/formats/hugin/pigs.net 40
//
// The second argument is the number of reads of each file (default 40);
// the first few of each are not counted (the virtual machine's warm-up). A
// third argument redirects the network's log as a user who wants to see the
// warnings does: a path (redirectLog(String)), or 1 or 2 for standard
// output or standard error (redirectLog(int)).
import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import tarsk.Network;

public class ReaderWarningsTiming {
    private static final int WARM_UP = 5;
    private static final ThreadMXBean THREADS = ManagementFactory.getThreadMXBean();

    // Every quoted text of a "states = (...)" line gets an "s" in front.
    static String statesAsIds(String text) {
        StringBuilder out = new StringBuilder(text.length() + text.length() / 8);
        for (String line : text.split("\n", -1)) {
            if (line.trim().startsWith("states")) {
                boolean open = false;
                for (char c : line.toCharArray()) {
                    out.append(c);
                    if (c == '"') {
                        open = !open;
                        if (open) {
                            out.append('s');
                        }
                    }
                }
            } else {
                out.append(line);
            }
            out.append('\n');
        }
        return out.toString();
    }

    static double median(double[] values) {
        double[] sorted = values.clone();
        Arrays.sort(sorted);
        int n = sorted.length;
        return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    public static void main(String[] args) throws IOException {
        Path source = Paths.get(args[0]);
        int reads = args.length > 1 ? Integer.parseInt(args[1]) : 40;
        String text = new String(Files.readAllBytes(source), StandardCharsets.ISO_8859_1);
        Path renamed = Files.createTempFile("warnings_renamed", ".net");
        Path ids = Files.createTempFile("warnings_ids", ".net");
        try {
            Files.write(renamed, text.getBytes(StandardCharsets.ISO_8859_1));
            Files.write(ids, statesAsIds(text).getBytes(StandardCharsets.ISO_8859_1));
            double[][] wall = new double[2][reads];
            double[][] cpu = new double[2][reads];
            try (Network net = new Network()) {
                if (args.length > 2) {
                    if (args[2].equals("1") || args[2].equals("2")) {
                        net.redirectLog(Integer.parseInt(args[2]));
                    } else {
                        net.redirectLog(args[2]);
                    }
                }
                for (int r = 0; r < WARM_UP + reads; r++) {
                    for (int which = 0; which < 2; which++) {
                        String path = (which == 0 ? renamed : ids).toString();
                        long c0 = THREADS.getCurrentThreadCpuTime();
                        long t0 = System.nanoTime();
                        net.readFile(path);
                        long t1 = System.nanoTime();
                        long c1 = THREADS.getCurrentThreadCpuTime();
                        if (r >= WARM_UP) {
                            wall[which][r - WARM_UP] = (t1 - t0) / 1e6;
                            cpu[which][r - WARM_UP] = (c1 - c0) / 1e6;
                        }
                    }
                }
            }
            System.out.printf("%s, %d reads of each%s%n", source.getFileName(), reads,
                              args.length > 2 ? ", the log redirected to " + args[2] : "");
            System.out.printf("  warned: wall %.3f ms, processor %.3f ms (medians)%n", median(wall[0]), median(cpu[0]));
            System.out.printf("  silent: wall %.3f ms, processor %.3f ms (medians)%n", median(wall[1]), median(cpu[1]));
            System.out.printf("  ratio:  wall %.3f, processor %.3f%n", median(wall[0]) / median(wall[1]),
                              median(cpu[0]) / median(cpu[1]));
        } finally {
            Files.deleteIfExists(renamed);
            Files.deleteIfExists(ids);
        }
    }
}
