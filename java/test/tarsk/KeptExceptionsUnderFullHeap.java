package tarsk;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.IdentityHashMap;
import java.util.List;

/**
 * A child program of {@link KeptExceptionsTest}, run with a small heap: two rounds of refusals
 * under a full heap, more of them than the library keeps spare exceptions for, with a call that
 * finds room between them. Every exception is read once its round is over and again at the end:
 * it must not have changed. A third round makes its refusals in try-with-resources whose
 * resources fail to close. One line per check: its name, "ok" or "FAIL", and what was seen;
 * "done" at the end.
 */
public final class KeptExceptionsUnderFullHeap {
    private static final int ROUND = 12;
    private static int failures;

    private KeptExceptionsUnderFullHeap() {
    }

    private static void check(String name, boolean ok, Object seen) {
        failures += ok ? 0 : 1;
        System.out.println(name + "\t" + (ok ? "ok" : "FAIL") + "\t" + String.valueOf(seen).replace("\n", "\\n"));
    }

    private static Throwable thrownBy(Runnable call) {
        try {
            call.run();
            return null;
        } catch (Throwable t) {
            return t;
        }
    }

    private static String read(Throwable t) {
        return t instanceof TARSKException ? ((TARSKException) t).getErrorCode() + " " + t.getMessage() : String.valueOf(t);
    }

    /** One round: the calls in turn with the heap full, what they threw kept without the heap. */
    private static Throwable[] round(Runnable[] calls) {
        Throwable[] thrown = new Throwable[ROUND];
        FullHeap.fill();
        for (int i = 0; i < ROUND; i++) {
            thrown[i] = thrownBy(calls[i % calls.length]);
        }
        FullHeap.empty();
        return thrown;
    }

    /** What a call threw inside try-with-resources whose resource's close() throws. */
    @SuppressWarnings("try")
    private static Throwable thrownClosing(Runnable call, AutoCloseable resource) {
        try (AutoCloseable r = resource) {
            call.run();
            return null;
        } catch (Throwable t) {
            return t;
        }
    }

    public static void main(String[] args) {
        FullHeap.prepare();
        try (Network net = new Network()) {
            int a = net.addNode(NodeType.CPT, "A");
            String[] ids = new String[1000];
            int[] map = new int[ids.length];
            for (int i = 0; i < ids.length; i++) {
                ids[i] = "s" + i;
                map[i] = i < 2 ? i : -1;
            }
            net.setOutcomes(a, ids, map);
            // A refused argument (code 0), a result the heap cannot hold (-42), an engine refusal
            // (-103); each met once with room first, so that nothing but the heap stands in its way.
            Runnable[] calls = {() -> net.setEvidence(0, 5000), () -> net.getOutcomeIds(a),
                () -> net.readFile("/nonexistent/folder/net.xvrk")};
            for (Runnable call : calls) {
                thrownBy(call);
            }
            Throwable[] first = round(calls);
            List<String> firstRead = new ArrayList<>();
            for (Throwable t : first) {
                firstRead.add(read(t));
            }
            // Room again (collected, so that the heap says so): a call that finds it fills the
            // store of spares.
            System.gc();
            check("roomAgain", net.getNodeCount() == 1, net.getNodeCount());
            Throwable[] second = round(calls);
            List<String> secondRead = new ArrayList<>();
            for (Throwable t : second) {
                secondRead.add(read(t));
            }
            boolean allTarsk = true;
            for (int i = 0; i < ROUND; i++) {
                allTarsk &= first[i] instanceof TARSKException && second[i] instanceof TARSKException;
            }
            check("allTarsk", allTarsk, firstRead + " " + secondRead);
            // The first three of each round are spares or made ones, each in its own words.
            String[] words = {"0 Invalid outcome index 5000 for node 'A'", "-42 TARSK error -42 in function getOutcomeIds",
                "-103 TARSK error -103 in function ReadFile"};
            for (int i = 0; i < words.length; i++) {
                check("ownWords" + i, firstRead.get(i).startsWith(words[i]) && secondRead.get(i).startsWith(words[i]),
                    firstRead.get(i) + " / " + secondRead.get(i));
            }
            // Read again after the second round: unchanged.
            boolean unchanged = true;
            for (int i = 0; i < ROUND; i++) {
                unchanged &= read(first[i]).equals(firstRead.get(i));
            }
            check("firstRoundUnchanged", unchanged, firstRead);
            // No object thrown twice, but for the one of fixed text when none is left; that one
            // says so.
            IdentityHashMap<Throwable, Boolean> seen = new IdentityHashMap<>();
            boolean reused = false;
            int fixed = 0;
            for (Throwable[] r : new Throwable[][] {first, second}) {
                for (Throwable t : r) {
                    boolean last = t.getMessage().contains("every exception the library keeps for a full heap had "
                                                           + "been thrown already");
                    fixed += last ? 1 : 0;
                    reused |= seen.put(t, Boolean.TRUE) != null && !last;
                    reused |= last && ((TARSKException) t).getErrorCode() != -42;
                }
            }
            check("noneReused", !reused, seen.size() + " objects, " + fixed + " of fixed text");

            // Refusals in try-with-resources whose close() throws, more of them under a full heap
            // than there are spares: what one call's closing added to its exception is found on no
            // other's, also where the same object (the one of fixed text) is thrown twice, and
            // that one has no stack trace.
            Throwable[] closings = new Throwable[ROUND];
            AutoCloseable[] resources = new AutoCloseable[ROUND];
            for (int i = 0; i < ROUND; i++) {
                Exception closing = new IllegalStateException("close " + i);
                closings[i] = closing;
                resources[i] = () -> {
                    throw closing;
                };
            }
            System.gc();
            thrownClosing(calls[0], resources[0]);
            Throwable[] closed = new Throwable[ROUND];
            FullHeap.fill();
            for (int i = 0; i < ROUND; i++) {
                closed[i] = thrownClosing(calls[i % calls.length], resources[i]);
            }
            FullHeap.empty();
            boolean ownOnly = true;
            int lastResort = 0;
            List<String> carried = new ArrayList<>();
            for (int i = 0; i < ROUND; i++) {
                ownOnly &= closed[i] instanceof TARSKException;
                for (Throwable s : closed[i] != null ? closed[i].getSuppressed() : new Throwable[0]) {
                    if (s != closings[i]) {
                        ownOnly = false;
                        carried.add(i + " carries " + s.getMessage());
                    }
                }
                for (int j = 0; j < i; j++) {
                    if (closed[j] == closed[i]) {
                        lastResort++;
                        ownOnly &= closed[i].getSuppressed().length == 0 && closed[i].getStackTrace().length == 0;
                    }
                }
            }
            check("suppressedOwnOnly", ownOnly && lastResort > 0, lastResort + " thrown again " + carried + " "
                + Arrays.toString(closed));
            check("afterwards", net.getOutcomeIds(a).length == ids.length, net.getNodeCount());
        }
        System.out.println(failures == 0 ? "done" : "failures " + failures);
    }
}
