package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.Test;

/**
 * Every getter of {@link Network} (every public method whose name asks: get, is, has, find, or ends in
 * Exists), found by reflection, called with each of a few arguments of its parameter types on the
 * README's first network, with and without a dynamic part, answered or refused: the network is as it
 * was after each call. Its written text, its slice count and largest temporal order (a plain network
 * has none: 0 and 0), and every node's evidence, validity and value compare equal. The getters of a
 * diagnosis session over it likewise.
 */
public class GettersChangeNothingTest {
    /** The arguments tried for each parameter type (every getter takes only these), one set per call. */
    private static final int[] INTS = {0, 1, 2, -1};
    private static final String[] TEXTS = {"Rain", "WetGrass", "yes", "State0"};
    private static final double[] NUMBERS = {0.0, 1.0, -1.0, 0.5};

    /** The README's first network, updated with WetGrass = State0. */
    private static Network firstNetwork() {
        Network net = new Network();
        net.addNode(NodeType.CPT, "Rain");
        net.setOutcomeId("Rain", 0, "yes");
        net.setOutcomeId("Rain", 1, "no");
        net.setNodeDefinition("Rain", new double[] {0.2, 0.8});
        net.addNode(NodeType.CPT, "WetGrass");
        net.addArc("Rain", "WetGrass");
        net.setNodeDefinition("WetGrass", new double[] {0.9, 0.1, 0.15, 0.85});
        net.setEvidence("WetGrass", 0);
        net.updateBeliefs();
        return net;
    }

    /** What a getter must leave as it was. */
    private static String state(Network net) {
        StringBuilder out = new StringBuilder(net.writeString());
        out.append("\nslices ").append(net.getSliceCount()).append(" order ").append(net.getMaxTemporalOrder());
        for (int node : net.getAllNodes()) {
            out.append("\n").append(node).append(" evidence ").append(net.isEvidence(node));
            out.append(" valid ").append(net.isValueValid(node));
            if (net.isValueValid(node)) {
                out.append(" ").append(Arrays.toString(net.getNodeValue(node)));
            }
        }
        return out.toString();
    }

    private static boolean isGetter(Method m) {
        String name = m.getName();
        boolean finds = name.startsWith("find") && m.getDeclaringClass() == Network.class;
        return Modifier.isPublic(m.getModifiers()) && !Modifier.isStatic(m.getModifiers())
            && (name.startsWith("get") || name.startsWith("is") || name.startsWith("has") || finds
                || name.endsWith("Exists"));
    }

    /** The argument lists tried: the k-th int and the k-th text of the tables for every parameter. */
    private static List<Object[]> argumentLists(Method m) {
        List<Object[]> lists = new ArrayList<>();
        Class<?>[] types = m.getParameterTypes();
        for (int k = 0; k < Math.max(INTS.length, TEXTS.length); k++) {
            Object[] args = new Object[types.length];
            for (int i = 0; i < types.length; i++) {
                if (types[i] == int.class) {
                    args[i] = INTS[k % INTS.length];
                } else if (types[i] == String.class) {
                    args[i] = TEXTS[k % TEXTS.length];
                } else if (types[i] == double.class) {
                    args[i] = NUMBERS[k % NUMBERS.length];
                } else {
                    throw new AssertionError(m + ": a getter of a parameter type the test has no arguments for");
                }
            }
            lists.add(args);
        }
        return lists;
    }

    private static int callEvery(Network net) throws IllegalAccessException {
        return callEvery(net, net, () -> "");
    }

    /** Calls every getter of the target's class; the network and what `more` describes stay as they were. */
    private static int callEvery(Object target, Network net, java.util.function.Supplier<String> more)
            throws IllegalAccessException {
        int calls = 0;
        for (Method m : target.getClass().getMethods()) {
            if (!isGetter(m) || m.getDeclaringClass() != target.getClass()) {
                continue;
            }
            for (Object[] args : argumentLists(m)) {
                String before = state(net) + more.get();
                try {
                    m.invoke(target, args);
                } catch (InvocationTargetException e) {
                    if (!(e.getCause() instanceof TARSKException)) {
                        throw new AssertionError(m + " " + Arrays.toString(args) + " threw", e.getCause());
                    }
                }
                String after = state(net) + more.get();
                if (!before.equals(after)) {
                    fail(m.getName() + Arrays.toString(args) + " changed the network:\n" + before + "\n---\n" + after);
                }
                calls++;
            }
        }
        return calls;
    }

    @Test
    public void everyGetterLeavesAPlainNetworkAsItWas() throws IllegalAccessException {
        try (Network net = firstNetwork()) {
            assertEquals(0, net.getSliceCount());
            assertEquals(0, net.getMaxTemporalOrder());
            int calls = callEvery(net);
            assertTrue(calls > 500);
            assertEquals(0, net.getSliceCount());
            assertEquals(0, net.getMaxTemporalOrder());
        }
    }

    /**
     * The getters of a diagnosis session (Rain's "yes" a fault, WetGrass a test) leave the network and
     * the session as they were: the faults pursued, the tests not yet performed. Finding the most
     * likely fault updates the faults' probabilities first, as documented: it is no getter here.
     */
    @Test
    public void everyGetterOfADiagnosisSessionLeavesItAndItsNetworkAsTheyWere() throws IllegalAccessException {
        try (Network net = firstNetwork()) {
            net.clearAllEvidence();
            net.setNodeDiagType("Rain", 0);
            net.setFaultOutcome("Rain", "yes", true);
            net.setNodeDiagType("WetGrass", 1);
            net.setRanked("WetGrass", true);
            try (DiagNetwork session = new DiagNetwork(net)) {
                session.update();
                int calls = callEvery(session, net, () -> Arrays.toString(session.getPursuedFaults())
                    + Arrays.toString(session.getUnperformedObservations()));
                assertTrue(calls > 50);
            }
        }
    }

    /** The README's case: a contemporal node's temporal parents are refused, and nothing changes. */
    @Test
    public void aRefusedTemporalQueryLeavesNoDynamicPart() {
        try (Network net = firstNetwork()) {
            String before = net.writeString();
            Nets.failsWithCode(-2, "TARSK error -2 in function GetTemporalParents. \nNode 'Rain' is a contemporal "
                + "node: only plate nodes have temporal parents", () -> net.getTemporalParents("Rain", 1));
            assertEquals(0, net.getSliceCount());
            assertEquals(0, net.getMaxTemporalOrder());
            assertEquals(before, net.writeString());
        }
    }

    /** The same with a dynamic part: a plate node with a temporal arc, slices and evidence per slice. */
    @Test
    public void everyGetterLeavesADynamicNetworkAsItWas() throws IllegalAccessException {
        try (Network net = firstNetwork()) {
            net.clearAllEvidence();
            net.setNodeTemporalType("WetGrass", 3);
            net.setNodeTemporalType("Rain", 3);
            net.addTemporalArc("Rain", "Rain", 1);
            net.setSliceCount(3);
            net.setTemporalEvidence("WetGrass", 2, 0);
            net.updateBeliefs();
            assertTrue(callEvery(net) > 500);
            assertEquals(3, net.getSliceCount());
            assertEquals(1, net.getMaxTemporalOrder());
        }
    }
}
