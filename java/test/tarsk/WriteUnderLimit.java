package tarsk;

/**
 * Runs in a virtual machine of its own for {@link WriteMemoryTest}: builds a node of 22 binary
 * parents, whose table of 2^23 numbers takes 64 MB, limits the address space of the process to
 * 16 MB more than it maps, and writes the network into the file named by the argument and into a
 * text, then sets the node's table, copies the network and adds an outcome to the node, each of
 * which needs a copy of the table. Prints one line per call: its name and "ok", or the error code
 * and message.
 */
public final class WriteUnderLimit {
    private WriteUnderLimit() {}

    /** Runs the call and prints its name and "ok", the code and message, or another throwable's class. */
    static void report(String what, Runnable write) {
        try {
            write.run();
            System.out.println(what + " ok");
        } catch (TARSKException e) {
            System.out.println(what + " " + e.getErrorCode() + " " + e.getMessage().replace('\n', ' '));
        } catch (Throwable e) {
            System.out.println(what + " " + e.getClass().getName());
        }
    }

    /**
     * The write.
     *
     * @param args the path of the file to write
     */
    public static void main(String[] args) {
        Network net = new Network();
        int big = net.addNode(NodeType.CPT, "big");
        for (int p = 0; p < 22; p++) {
            net.addArc(net.addNode(NodeType.CPT, "p" + p), big);
        }
        if (!GlueProbe.limitAddressSpace(16L << 20)) {
            System.out.println("no limit");
            return;
        }
        report("file", () -> net.writeFile(args[0]));
        report("text", () -> net.writeString());
        // Calls whose memory runs out outside any engine operation that
        // catches it: each is named after its own method.
        double[] table = new double[1 << 23];
        report("setNodeDefinition", () -> net.setNodeDefinition(big, table));
        report("cloneme", () -> net.cloneme().close());
        report("addOutcome", () -> net.addOutcome(big, "third"));
    }
}
