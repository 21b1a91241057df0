package tarsk;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.IdentityHashMap;
import java.util.List;

/**
 * Drives the library through the classes of this folder alone (no tarsk.jar on the class path), as
 * a client whose classes follow the documented contract and nothing more. One line per check: its
 * name, "ok" or "FAIL", and what was seen; "done" at the end.
 */
public final class ContractClient {
    private static final int CPT = 18;

    private static int failures;

    private ContractClient() {
    }

    private static void check(String name, boolean ok, Object seen) {
        failures += ok ? 0 : 1;
        System.out.println(name + "\t" + (ok ? "ok" : "FAIL") + "\t" + String.valueOf(seen).replace("\n", "\\n"));
    }

    /** What a call threw, or null. */
    private static Throwable thrownBy(Runnable call) {
        try {
            call.run();
            return null;
        } catch (Throwable t) {
            return t;
        }
    }

    private static String describe(Throwable t) {
        if (t instanceof TARSKException) {
            return ((TARSKException) t).code() + " " + t.getMessage();
        }
        return String.valueOf(t);
    }

    public static void main(String[] args) throws IOException, InterruptedException {
        FullHeap.prepare();
        Network net = new Network();
        check("createNative", net.ptrNative != 0, net.ptrNative);

        // Ten nodes: a String[] of 8 or more entries.
        List<String> ids = new ArrayList<>();
        for (int i = 0; i < 10; i++) {
            ids.add("Node" + i);
            net.addNode(CPT, "Node" + i);
        }
        String[] all = net.getAllNodeIds();
        check("getAllNodeIds", Arrays.asList(all).equals(ids), Arrays.toString(all));

        // A node of 8 outcomes, one of them beyond ASCII.
        List<String> outcomes = new ArrayList<>(Arrays.asList("State0", "State1"));
        for (int i = 2; i < 7; i++) {
            outcomes.add("s" + i);
            net.addOutcome(0, "s" + i);
        }
        outcomes.add("\u00e9t\u00e9");
        net.addOutcome(0, "\u00e9t\u00e9");
        String[] got = net.getOutcomeIds(0);
        check("getOutcomeIds", Arrays.asList(got).equals(outcomes), Arrays.toString(got));
        got = net.getOutcomeIds("Node0");
        check("getOutcomeIdsById", Arrays.asList(got).equals(outcomes), Arrays.toString(got));

        // A refused argument with room in the heap: the contract's constructor, code 0.
        Throwable free = thrownBy(() -> net.setEvidence(0, 99));
        check("refusal", free instanceof TARSKException && ((TARSKException) free).code() == 0
            && free.getMessage().contains("99"), describe(free));

        // Under a full heap: refusals and results are TARSKExceptions, never the virtual machine's
        // OutOfMemoryError. Nothing here may take the heap while it is full: the calls are made,
        // and what they threw is kept, before it is filled.
        Runnable refuse = () -> net.setEvidence(0, 99);
        Runnable list = () -> net.getAllNodeIds();
        Throwable[] thrown = new Throwable[12];
        int[] codes = new int[thrown.length];
        thrownBy(refuse);
        thrownBy(list);
        FullHeap.fill();
        // A native's first call, with the heap full, answers.
        int count = -1;
        Throwable firstCall = null;
        try {
            count = net.getNodeCount();
        } catch (Throwable t) {
            firstCall = t;
        }
        for (int i = 0; i < thrown.length; i++) {
            // Whatever room a collection found since is taken again: each call meets a full heap.
            FullHeap.topUp();
            thrown[i] = thrownBy(i % 2 == 0 ? refuse : list);
            codes[i] = thrown[i] instanceof TARSKException ? ((TARSKException) thrown[i]).code() : 1;
        }
        FullHeap.empty();
        List<String> seen = new ArrayList<>();
        boolean allTarsk = true;
        boolean keptCodes = true;
        for (int i = 0; i < thrown.length; i++) {
            allTarsk &= thrown[i] instanceof TARSKException;
            keptCodes &= allTarsk && ((TARSKException) thrown[i]).code() == codes[i];
            seen.add(describe(thrown[i]));
        }
        check("firstCallUnderFullHeap", firstCall == null && count == 10, firstCall != null ? firstCall : count);
        check("fullHeapRefusals", allTarsk, seen);
        check("fullHeapCodes", keptCodes, Arrays.toString(codes));
        // Each one thrown is its own, but for the one of fixed text thrown when no spare is left.
        IdentityHashMap<Throwable, Boolean> distinct = new IdentityHashMap<>();
        boolean reused = false;
        for (Throwable t : thrown) {
            reused |= distinct.put(t, Boolean.TRUE) != null
                && !t.getMessage().contains("every exception the library keeps for a full heap had been thrown");
        }
        check("fullHeapDistinct", !reused, distinct.size());
        // With room again, a refusal says its own words.
        Throwable again = thrownBy(() -> net.setEvidence(0, 99));
        check("refusalAfter", describe(again).equals(describe(free)), describe(again));
        check("networkAfter", net.getAllNodeIds().length == 10, net.getNodeCount());

        // A copy that fails part way: the library refuses it with -42 (no close() to call); the
        // source is unharmed.
        int child = net.addNode(CPT, "Big");
        for (int i = 0; i < 22; i++) {
            net.addArc(net.addNode(CPT, "P" + i), child);
        }
        Network copy = net.cloneme();
        check("cloneme", copy.getNodeCount() == 33, copy.getNodeCount());
        copy.dispose();
        long pid = ProcessHandle.current().pid();
        long size = 0;
        for (String line : Files.readAllLines(Paths.get("/proc/self/status"), StandardCharsets.UTF_8)) {
            if (line.startsWith("VmSize:")) {
                size = Long.parseLong(line.replaceAll("[^0-9]", "")) * 1024;
            }
        }
        // 32 MB of address space left: less than the copy's table of 2^23 doubles (67 MB).
        long limit = size + (32L << 20);
        Process prlimit = new ProcessBuilder("prlimit", "--pid", Long.toString(pid), "--as=" + limit).inheritIO().start();
        check("prlimit", prlimit.waitFor() == 0, limit);
        Throwable failed = thrownBy(() -> net.cloneme());
        check("clonemeFails", failed instanceof TARSKException && ((TARSKException) failed).code() == -42, describe(failed));
        check("sourceAfterClone", net.getNodeCount() == 33, net.getNodeCount());
        net.dispose();
        System.out.println(failures == 0 ? "done" : "failures " + failures);
    }
}
