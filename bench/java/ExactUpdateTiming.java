// Exact belief updating timed through Java as a user calls it: for each
// network named, a fresh Network is read and updated four times, several
// times over, in one JVM; the first line of a network in a new JVM is the
// first update of the process. Not a test: a timing aid for the exact engine.
//
// Build the release tree (it makes build/release/libtarsk.so and
// build/release/java/tarsk.jar), then from the project folder:
//
//   javac -cp build/release/java/tarsk.jar -d build/release/bench bench/java/ExactUpdateTiming.java
//   java -Dtarsk.library=$PWD/build/release/libtarsk.so \
//        -cp build/release/java/tarsk.jar:build/release/bench ExactUpdateTiming barley link water munin1
//
// Networks are read from ../shared/networks beside the project, or from the
// folder named by the environment variable TARSK_NETWORKS. To run without
// transparent huge pages (the worst case), start the JVM from a process
// that switched them off; the setting is inherited across exec:
//
//   python3 -c 'import ctypes,os,sys; ctypes.CDLL(None).prctl(41,1,0,0,0); os.execvp(sys.argv[1], sys.argv[1:])' \
//       java -Dtarsk.library=... -cp ... ExactUpdateTiming barley
import tarsk.Network;

public class ExactUpdateTiming {
    public static void main(String[] args) {
        String env = System.getenv("TARSK_NETWORKS");
        String folder = env != null && !env.isEmpty() ? env : "../shared/networks";
        int reads = 3;
        for (String name : args) {
            for (int read = 0; read < reads; read++) {
                StringBuilder line = new StringBuilder(name + " read " + (read + 1) + ":");
                try (Network net = new Network()) {
                    net.readFile(folder + "/" + name + ".xvrk");
                    for (int update = 0; update < 4; update++) {
                        long t0 = System.nanoTime();
                        net.updateBeliefs();
                        line.append(String.format(" %.1f ms", (System.nanoTime() - t0) / 1e6));
                    }
                }
                System.out.println(line);
            }
        }
    }
}
