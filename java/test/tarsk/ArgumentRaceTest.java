package tarsk;

import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadInfo;
import java.lang.management.ThreadMXBean;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicBoolean;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;
import tarsk.learning.BayesianSearch;
import tarsk.learning.BkKnowledge;
import tarsk.learning.DataMatch;
import tarsk.learning.DataSet;
import tarsk.learning.EM;
import tarsk.learning.GreedyThickThinning;
import tarsk.learning.NaiveBayes;
import tarsk.learning.PC;
import tarsk.learning.Pattern;
import tarsk.learning.TAN;
import tarsk.learning.Validator;

/**
 * Natives that work on engine objects besides their own: an object passed as an argument (the
 * data set and network of EM.learn, the instance counts of calcConfidenceIntervals, the knowledge
 * handed to a learner) or the network and data set that a validator, a diagnosis session or a
 * value-of-information request refers to. Each such native, found by reflection (so that a new
 * one is driven too), runs round after round against a second thread that re-reads and changes
 * those objects and then closes them, and its own object, at a random moment. Every call must
 * return or be refused with a {@link TARSKException}; a dead virtual machine, a warning of
 * -Xcheck:jni or any other exception is a fault. A second test drives calls that lock the same
 * objects in opposite roles at once: they must never wait for each other forever.
 */
public class ArgumentRaceTest {
    /** Rounds per native; -Dtarsk.race.rounds=200 makes a long soak run. */
    private static final int ROUNDS = Integer.getInteger("tarsk.race.rounds", 12);

    private static Path folder;
    /** C (c0, c1, c2) -> E (e0, e1, e2), C a fault and E a ranked test; and a network of one other node. */
    private static String classifierText;
    private static String otherText;
    private static String classifierData;
    private static String otherData;
    private static String knowledgeFile;

    @BeforeClass
    public static void files() throws IOException {
        folder = Files.createTempDirectory("tarsk-race");
        try (Network net = new Network(); Network other = new Network(); DataSet data = new DataSet();
             DataSet small = new DataSet(); BkKnowledge knowledge = new BkKnowledge()) {
            Nets.cpt(net, "C", Nets.ids("c0", "c1", "c2"), Nets.ids(), Nets.d(0.5, 0.3, 0.2));
            Nets.cpt(net, "E", Nets.ids("e0", "e1", "e2"), Nets.ids("C"),
                     Nets.d(0.8, 0.1, 0.1, 0.1, 0.8, 0.1, 0.1, 0.1, 0.8));
            net.setNodeDiagType("C", 0);
            net.setFaultOutcome("C", "c1", true);
            net.setNodeDiagType("E", 1);
            net.setRanked("E", true);
            classifierText = net.writeString();
            Nets.cpt(other, "X", Nets.ids("x0", "x1"), Nets.ids(), Nets.d(0.4, 0.6));
            otherText = other.writeString();

            data.addIntVariable("C", -1);
            data.addIntVariable("E", -1);
            data.setStateNames(0, Nets.ids("c0", "c1", "c2"));
            data.setStateNames(1, Nets.ids("e0", "e1", "e2"));
            int[][] rows = {{0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 2}, {2, 2}, {1, 1}, {2, 0}, {0, 0}};
            for (int r = 0; r < rows.length; r++) {
                data.addEmptyRecord();
                data.setInt(0, r, rows[r][0]);
                data.setInt(1, r, rows[r][1]);
            }
            classifierData = folder.resolve("classifier.txt").toString();
            data.writeFile(classifierData, ',', null, true);
            small.addFloatVariable("Z", -1f);
            small.addEmptyRecord();
            small.setFloat(0, 0, 1.5f);
            otherData = folder.resolve("other.txt").toString();
            small.writeFile(otherData, ',', null, true);

            knowledge.matchData(data);
            knowledgeFile = folder.resolve("knowledge.xml").toString();
            knowledge.writeFile(knowledgeFile);
        }
    }

    @AfterClass
    public static void removeFiles() throws IOException {
        if (folder != null) {
            try (java.util.stream.Stream<Path> files = Files.list(folder)) {
                for (Path p : (Iterable<Path>) files::iterator) {
                    Files.deleteIfExists(p);
                }
            }
            Files.deleteIfExists(folder);
        }
    }

    /** The objects of one round, made anew each time. */
    private static final class World {
        final Network net = new Network();
        final DataSet data = new DataSet();
        final EM em = new EM();
        final InstanceCounts counts = new InstanceCounts();
        final BkKnowledge knowledge = new BkKnowledge();
        final DataMatch[] matching;
        final List<Wrapper> all = new ArrayList<>();

        World() {
            net.readString(classifierText);
            data.readFile(classifierData, null, -1, -1f, true);
            knowledge.readFile(knowledgeFile);
            matching = data.matchNetwork(net);
            counts.calculate(net, data, matching);
            em.setSeed(3);
            all.addAll(Arrays.asList(net, data, em, counts, knowledge));
        }

        /** An object of the class for the round, made on this world's objects where it needs them. */
        Wrapper receiver(Class<?> type) {
            Wrapper object;
            if (type == Network.class) {
                return net;
            } else if (type == DataSet.class) {
                return data;
            } else if (type == EM.class) {
                return em;
            } else if (type == InstanceCounts.class) {
                return counts;
            } else if (type == BkKnowledge.class) {
                return knowledge;
            } else if (type == Validator.class) {
                Validator validator = new Validator(net, data, matching);
                validator.addClassNode("C");
                object = validator;
            } else if (type == DiagNetwork.class) {
                object = new DiagNetwork(net);
            } else if (type == ValueOfInfo.class) {
                ValueOfInfo voi = new ValueOfInfo(net);
                voi.addNode("E");
                object = voi;
            } else if (type == Pattern.class) {
                Pattern pattern = new Pattern();
                pattern.setSize(2);
                pattern.setEdge(0, 1, 2);
                object = pattern;
            } else {
                try {
                    object = (Wrapper) type.getConstructor().newInstance();
                } catch (ReflectiveOperationException e) {
                    throw new AssertionError(type + " cannot be made", e);
                }
            }
            // Closed before the others, as a program would.
            all.add(0, object);
            return object;
        }

        /** Re-reads or changes one of the objects; refusals (of a closed object) are fair. */
        void disturb(Random random) {
            try {
                switch (random.nextInt(5)) {
                    case 0:
                        net.readString(random.nextBoolean() ? otherText : classifierText);
                        break;
                    case 1:
                        data.readFile(random.nextBoolean() ? otherData : classifierData, null, -1, -1f, true);
                        break;
                    case 2:
                        knowledge.readFile(knowledgeFile);
                        break;
                    case 3:
                        em.setEqSampleSize(random.nextInt(5));
                        break;
                    default:
                        counts.setUniform(net, 1 + random.nextInt(3));
                        break;
                }
            } catch (TARSKException e) {
                // refused
            }
        }

        void closeAll(Random random) {
            List<Wrapper> order = new ArrayList<>(all);
            Collections.shuffle(order, random);
            for (Wrapper w : order) {
                w.close();
            }
        }
    }

    /** Whether the native works on an engine object other than its own. */
    private static boolean worksOnAnotherObject(Method m) {
        Class<?> owner = m.getDeclaringClass();
        if (owner == Validator.class || owner == DiagNetwork.class || owner == ValueOfInfo.class) {
            return true;
        }
        for (Class<?> p : m.getParameterTypes()) {
            if (Wrapper.class.isAssignableFrom(p) || p == Object.class) {
                return true;
            }
        }
        return false;
    }

    private static final List<Class<? extends Wrapper>> CLASSES = Arrays.asList(Network.class, DiagNetwork.class,
        ValueOfInfo.class, InstanceCounts.class, DataSet.class, EM.class, Validator.class, BkKnowledge.class,
        BayesianSearch.class, GreedyThickThinning.class, PC.class, TAN.class, NaiveBayes.class, Pattern.class);

    /** An ordinary value of a parameter, chosen by its type and name. */
    private static Object argument(Class<?> type, String name, World w) {
        if (type == Network.class) {
            return w.net;
        } else if (type == DataSet.class) {
            return w.data;
        } else if (type == EM.class) {
            return w.em;
        } else if (type == InstanceCounts.class) {
            return w.counts;
        } else if (type == BkKnowledge.class) {
            return w.knowledge;
        } else if (type == DataMatch[].class) {
            return w.matching;
        } else if (type == int.class) {
            Map<String, Integer> ints = Map.of("foldCount", 2, "count", 2, "samples", 20, "binCount", 2,
                                               "windowSize", 1, "seed", 1, "randomSeed", 1);
            return ints.getOrDefault(name, 0);
        } else if (type == double.class) {
            return 0.9;
        } else if (type == boolean.class) {
            return true;
        } else if (type == String.class) {
            return name.toLowerCase().contains("outcome") ? "c0" : "C";
        } else if (type == String[].class) {
            return new String[] {"C"};
        } else if (type == int[].class) {
            return new int[] {0};
        }
        return null;
    }

    /** One call; anything but a return or a TARSKException is a fault. */
    private static void call(String what, Callable call, ConcurrentLinkedQueue<String> faults) {
        try {
            call.run();
        } catch (TARSKException e) {
            // refused: the object was closed, changed or does not fit
        } catch (Throwable e) {
            faults.add(what + " threw " + e);
        }
    }

    private interface Callable {
        void run() throws Throwable;
    }

    private static Callable invoking(Method m, Object target, Object[] args) {
        return () -> {
            try {
                m.invoke(target, args);
            } catch (InvocationTargetException e) {
                throw e.getCause();
            }
        };
    }

    /**
     * Rounds of one call against a thread that re-reads the round's objects a few times and then
     * closes them all, its own object included, in a random order.
     */
    private static void race(String what, Random random, java.util.function.Function<World, Callable> makeCall,
                             ConcurrentLinkedQueue<String> faults) throws InterruptedException {
        for (int round = 0; round < ROUNDS; round++) {
            World world = new World();
            Callable c;
            try {
                c = makeCall.apply(world);
            } catch (TARSKException e) {
                world.closeAll(random);
                continue;
            }
            long seed = random.nextLong();
            AtomicBoolean closed = new AtomicBoolean();
            Thread disturber = new Thread(() -> {
                Random r = new Random(seed);
                int disturbances = r.nextInt(6);
                for (int i = 0; i < disturbances; i++) {
                    world.disturb(r);
                }
                world.closeAll(r);
                closed.set(true);
            });
            disturber.start();
            // Calls before, during and after the close.
            for (int i = 0; i < 40 && !(closed.get() && i > 3); i++) {
                call(what, c, faults);
            }
            disturber.join();
            call(what, c, faults);
        }
    }

    @Test
    public void everyNativeOnAnotherObjectSurvivesItsObjectsClosedAndReread() throws Exception {
        ConcurrentLinkedQueue<String> faults = new ConcurrentLinkedQueue<>();
        Random random = new Random(20250101);
        int natives = 0;
        for (Class<? extends Wrapper> type : CLASSES) {
            for (BuiltNatives.Native n : BuiltNatives.builtMethods(type)) {
                Method m = n.method;
                if (Modifier.isStatic(m.getModifiers()) || !worksOnAnotherObject(m)) {
                    continue;
                }
                natives++;
                Class<?>[] types = m.getParameterTypes();
                race(m.toString(), random, w -> {
                    Object target = w.receiver(type);
                    Object[] args = new Object[types.length];
                    for (int i = 0; i < types.length; i++) {
                        args[i] = argument(types[i], i < n.params.length ? n.params[i] : "", w);
                    }
                    return invoking(m, target, args);
                }, faults);
            }
        }
        // The natives that make such objects take their objects at construction.
        race("new Validator", random, w -> () -> new Validator(w.net, w.data, w.matching).close(), faults);
        race("new DiagNetwork", random, w -> () -> new DiagNetwork(w.net).close(), faults);
        race("new ValueOfInfo", random, w -> () -> new ValueOfInfo(w.net).close(), faults);
        assertTrue("found only " + natives + " natives that work on another object", natives > 90);
        if (!faults.isEmpty()) {
            fail(faults.size() + " calls failed otherwise than with a TARSKException:\n"
                 + String.join("\n", new ArrayList<>(faults).subList(0, Math.min(30, faults.size()))));
        }
    }

    /** Runs the calls on threads of their own, each many times, and fails on a deadlock. */
    private static void together(String what, Runnable... calls) throws InterruptedException {
        List<Thread> threads = new ArrayList<>();
        ConcurrentLinkedQueue<String> faults = new ConcurrentLinkedQueue<>();
        for (Runnable c : calls) {
            Thread t = new Thread(() -> {
                for (int i = 0; i < 150; i++) {
                    try {
                        c.run();
                    } catch (TARSKException e) {
                        // refused
                    } catch (Throwable e) {
                        faults.add(e.toString());
                    }
                }
            });
            // A deadlocked thread must not keep the test run from ending.
            t.setDaemon(true);
            threads.add(t);
        }
        threads.forEach(Thread::start);
        long deadline = System.nanoTime() + 120_000_000_000L;
        for (Thread t : threads) {
            t.join(Math.max(1, (deadline - System.nanoTime()) / 1_000_000));
        }
        ThreadMXBean bean = ManagementFactory.getThreadMXBean();
        long[] stuck = bean.findMonitorDeadlockedThreads();
        if (stuck != null) {
            StringBuilder out = new StringBuilder(what + ": deadlock of");
            for (ThreadInfo info : bean.getThreadInfo(stuck)) {
                out.append("\n  ").append(info.getThreadName()).append(" waiting for ").append(info.getLockName())
                   .append(" held by ").append(info.getLockOwnerName());
            }
            fail(out.toString());
        }
        for (Thread t : threads) {
            assertTrue(what + ": a call did not end within two minutes", !t.isAlive());
        }
        assertTrue(what + ": " + faults, faults.isEmpty());
    }

    /**
     * Pairs of calls that lock the same objects in opposite roles: one holds its own object and
     * wants the other's, the second the reverse.
     */
    @Test
    public void callsInOppositeRolesNeverWaitForEachOtherForever() throws Exception {
        World w = new World();
        Validator validator = (Validator) w.receiver(Validator.class);
        PC pc = (PC) w.receiver(PC.class);
        DiagNetwork diag = (DiagNetwork) w.receiver(DiagNetwork.class);
        int[] nodes = {0};
        try {
            together("data set and network",
                () -> w.data.matchNetwork(w.net),
                () -> w.em.learn(w.data, w.net, w.matching, (int[]) null),
                () -> w.net.readString(classifierText));
            together("instance counts and network",
                () -> w.counts.calculate(w.net, w.data, w.matching),
                () -> w.net.calcConfidenceIntervals(nodes, w.counts, 0.9, 10, 1),
                () -> w.counts.setUniform(w.net, 2));
            together("knowledge and data set",
                () -> w.knowledge.matchData(w.data),
                () -> pc.setBkKnowledge(w.knowledge),
                () -> pc.learn(w.data).close());
            together("validator, EM, data set and network",
                () -> validator.kFold(w.em, 2, 1),
                () -> w.em.learn(w.data, w.net, w.matching, (int[]) null),
                () -> w.data.matchNetwork(w.net),
                () -> validator.getResultDataSet().close(),
                () -> diag.update());
        } finally {
            w.closeAll(new Random(1));
        }
    }
}
