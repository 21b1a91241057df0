package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;

import java.io.File;
import java.nio.file.Files;
import java.util.Random;
import org.junit.After;
import org.junit.Test;
import tarsk.learning.BayesianSearch;
import tarsk.learning.BkKnowledge;
import tarsk.learning.DataSet;
import tarsk.learning.EM;
import tarsk.learning.GreedyThickThinning;
import tarsk.learning.NaiveBayes;
import tarsk.learning.PC;
import tarsk.learning.Pattern;
import tarsk.learning.TAN;

/** The structure learners, background knowledge and patterns from Java. */
public class StructureLearningTest {
    private final DataSet data = new DataSet();

    @After
    public void close() {
        data.close();
    }

    /** Binary "k", "1st", "b" and "c": 1st copies k, b copies 1st, c copies k, each with a tenth of flips. */
    private DataSet chain(int records) {
        data.addIntVariable("k", -1);
        data.addIntVariable("1st", -1);
        data.addIntVariable("b", -1);
        data.addIntVariable("c", -1);
        for (int v = 0; v < 4; v++) data.setStateNames(v, new String[] {"no", "yes"});
        Random rng = new Random(3);
        for (int r = 0; r < records; r++) {
            data.addEmptyRecord();
            int k = rng.nextInt(2);
            int a = rng.nextDouble() < 0.1 ? 1 - k : k;
            int b = rng.nextDouble() < 0.1 ? 1 - a : a;
            int c = rng.nextDouble() < 0.1 ? 1 - k : k;
            data.setInt(0, r, k);
            data.setInt(1, r, a);
            data.setInt(2, r, b);
            data.setInt(3, r, c);
        }
        return data;
    }

    @Test
    public void learnerDefaultsAndOptions() {
        try (BayesianSearch bs = new BayesianSearch(); PC pc = new PC(); TAN tan = new TAN();
                NaiveBayes nb = new NaiveBayes(); GreedyThickThinning gtt = new GreedyThickThinning()) {
            assertEquals(5, bs.getMaxParents());
            assertEquals(0, bs.getMaxSearchTime());
            assertEquals(0, bs.getRandSeed());
            assertEquals(20, bs.getIterationCount());
            assertEquals(50, bs.getPriorSampleSize());
            assertEquals(0.1, bs.getLinkProbability(), 0);
            assertEquals(0.001, bs.getPriorLinkProbability(), 0);
            bs.setMaxParents(3);
            bs.setMaxSearchTime(7);
            bs.setRandSeed(11);
            bs.setIterationCount(2);
            bs.setPriorSampleSize(9);
            bs.setLinkProbability(0.25);
            bs.setPriorLinkProbability(0.5);
            assertEquals(3, bs.getMaxParents());
            assertEquals(7, bs.getMaxSearchTime());
            assertEquals(11, bs.getRandSeed());
            assertEquals(2, bs.getIterationCount());
            assertEquals(9, bs.getPriorSampleSize());
            assertEquals(0.25, bs.getLinkProbability(), 0);
            assertEquals(0.5, bs.getPriorLinkProbability(), 0);
            assertEquals(8, pc.getMaxAdjacency());
            assertEquals(0, pc.getMaxSearchTime());
            assertEquals(0.05, pc.getSignificance(), 0);
            pc.setMaxAdjacency(2);
            pc.setMaxSearchTime(3);
            pc.setSignificance(0.01);
            assertEquals(2, pc.getMaxAdjacency());
            assertEquals(3, pc.getMaxSearchTime());
            assertEquals(0.01, pc.getSignificance(), 0);
            assertEquals(0, tan.getMaxSearchTime());
            assertEquals(0, tan.getRandSeed());
            assertEquals("", tan.getClassVariableId());
            tan.setClassVariableId("k\u00e9");
            assertEquals("k\u00e9", tan.getClassVariableId());
            fails("Unexpected null Java string: parameter 'id' of NaiveBayes.setClassVariableId",
                    () -> nb.setClassVariableId(null));
            assertEquals("", nb.getClassVariableId());
            assertEquals(5, gtt.getMaxParents());
            gtt.setMaxParents(2);
            assertEquals(2, gtt.getMaxParents());
        }
    }

    /**
     * Every structure learner refuses missing values and names the route the API offers: the complete
     * records copied into a new data set, from which they then learn.
     */
    @Test
    public void missingValuesAreRefusedAndTheCompleteRecordsLearnedFrom() {
        chain(300);
        for (int r = 0; r < 300; r += 7) data.setMissing(r % 4, r);
        String route = "copy them into a new DataSet (addIntVariable and setStateNames for each column, then "
            + "addEmptyRecord and setInt for each record in which isMissing finds no cell)";
        try (BayesianSearch bs = new BayesianSearch(); PC pc = new PC(); TAN tan = new TAN();
                GreedyThickThinning gtt = new GreedyThickThinning()) {
            tan.setClassVariableId("k");
            Runnable[] learners = {() -> bs.learn(data).close(), () -> pc.learn(data).close(),
                () -> tan.learn(data).close(), () -> gtt.learn(data).close()};
            for (Runnable learner : learners) {
                TARSKException e = org.junit.Assert.assertThrows(TARSKException.class, learner::run);
                assertTrue(e.getMessage(), e.getMessage().contains(route));
            }
            try (DataSet complete = new DataSet()) {
                for (int v = 0; v < data.getVariableCount(); v++) {
                    complete.addIntVariable(data.getVariableId(v), -1);
                    complete.setStateNames(v, data.getStateNames(v));
                }
                for (int r = 0; r < data.getRecordCount(); r++) {
                    boolean full = true;
                    for (int v = 0; v < data.getVariableCount(); v++) full &= !data.isMissing(v, r);
                    if (!full) continue;
                    complete.addEmptyRecord();
                    for (int v = 0; v < data.getVariableCount(); v++)
                        complete.setInt(v, complete.getRecordCount() - 1, data.getInt(v, r));
                }
                assertEquals(300 - 43, complete.getRecordCount());
                try (Network net = gtt.learn(complete); Pattern p = pc.learn(complete)) {
                    assertEquals(4, net.getNodeCount());
                    assertEquals(4, p.getSize());
                }
            }
        }
    }

    private static String refusal(String op, String what) {
        return "TARSK error -4 in function " + op + ". \n" + what;
    }

    /** A setting outside its range is refused at its setter, naming it, and the setting stays as it was. */
    @Test
    public void settingsOutsideTheirRangesAreRefused() {
        try (BayesianSearch bs = new BayesianSearch(); PC pc = new PC(); TAN tan = new TAN();
                GreedyThickThinning gtt = new GreedyThickThinning(); EM em = new EM()) {
            String atLeast0 = ": it must be 0 or more";
            String sampleSizes = ": it must lie between 0 and 16777216, both included";
            String noTime = " is -1: it must be 0 or more (0 for none)";
            Refusals.each(() -> {
                assertEquals(5, bs.getMaxParents());
                assertEquals(0, bs.getMaxSearchTime());
                assertEquals(20, bs.getIterationCount());
                assertEquals(50, bs.getPriorSampleSize());
                assertEquals(0.1, bs.getLinkProbability(), 0);
                assertEquals(0.001, bs.getPriorLinkProbability(), 0);
                assertEquals(8, pc.getMaxAdjacency());
                assertEquals(0, pc.getMaxSearchTime());
                assertEquals(0.05, pc.getSignificance(), 0);
                assertEquals(0, tan.getMaxSearchTime());
                assertEquals(5, gtt.getMaxParents());
                assertEquals(0, em.getEqSampleSize());
            },
                Refusals.refused(-4, refusal("SetMaxParents", "The largest number of parents (setMaxParents) is -3"
                    + atLeast0), () -> bs.setMaxParents(-3)),
                Refusals.refused(-4, refusal("SetMaxParents", "The largest number of parents (setMaxParents) is -1"
                    + atLeast0), () -> gtt.setMaxParents(-1)),
                Refusals.refused(-4, refusal("SetMaxSearchTime", "The time limit in seconds (setMaxSearchTime)"
                    + noTime), () -> bs.setMaxSearchTime(-1)),
                Refusals.refused(-4, refusal("SetIterationCount", "The number of restarts (setIterationCount) is 0: "
                    + "it must be 1 or more"), () -> bs.setIterationCount(0)),
                Refusals.refused(-4, refusal("SetIterationCount", "The number of restarts (setIterationCount) is -5: "
                    + "it must be 1 or more"), () -> bs.setIterationCount(-5)),
                Refusals.refused(-4, refusal("SetPriorSampleSize", "The equivalent sample size of the prior "
                    + "(setPriorSampleSize) is -10: it must be 1 or more"), () -> bs.setPriorSampleSize(-10)),
                Refusals.refused(-4, refusal("SetPriorSampleSize", "The equivalent sample size of the prior "
                    + "(setPriorSampleSize) is 0: it must be 1 or more"), () -> bs.setPriorSampleSize(0)),
                Refusals.refused(-4, refusal("SetLinkProbability", "The link probability of the start structures "
                    + "(setLinkProbability) is 3: it must lie between 0 and 1, both included"),
                    () -> bs.setLinkProbability(3)),
                Refusals.refused(-4, refusal("SetLinkProbability", "The link probability of the start structures "
                    + "(setLinkProbability) is -0.5: it must lie between 0 and 1, both included"),
                    () -> bs.setLinkProbability(-0.5)),
                Refusals.refused(-4, refusal("SetLinkProbability", "The link probability of the start structures "
                    + "(setLinkProbability) is NaN: it must lie between 0 and 1, both included"),
                    () -> bs.setLinkProbability(Double.NaN)),
                Refusals.refused(-4, refusal("SetPriorLinkProbability", "The prior link probability "
                    + "(setPriorLinkProbability) is 0: it must lie between 0 and 1, neither included"),
                    () -> bs.setPriorLinkProbability(0)),
                Refusals.refused(-4, refusal("SetPriorLinkProbability", "The prior link probability "
                    + "(setPriorLinkProbability) is 1: it must lie between 0 and 1, neither included"),
                    () -> bs.setPriorLinkProbability(1)),
                Refusals.refused(-4, refusal("SetMaxAdjacency", "The largest conditioning set (setMaxAdjacency) is -1"
                    + atLeast0), () -> pc.setMaxAdjacency(-1)),
                Refusals.refused(-4, refusal("SetMaxSearchTime", "The time limit in seconds (setMaxSearchTime)"
                    + noTime), () -> pc.setMaxSearchTime(-1)),
                Refusals.refused(-4, refusal("SetSignificance", "The significance level (setSignificance) is 5: it "
                    + "must lie between 0 and 1, neither included"), () -> pc.setSignificance(5)),
                Refusals.refused(-4, refusal("SetSignificance", "The significance level (setSignificance) is -1: it "
                    + "must lie between 0 and 1, neither included"), () -> pc.setSignificance(-1)),
                Refusals.refused(-4, refusal("SetSignificance", "The significance level (setSignificance) is 0: it "
                    + "must lie between 0 and 1, neither included"), () -> pc.setSignificance(0)),
                Refusals.refused(-4, refusal("SetMaxSearchTime", "The time limit in seconds (setMaxSearchTime)"
                    + noTime), () -> tan.setMaxSearchTime(-1)),
                Refusals.refused(-4, refusal("SetEqSampleSize", "The equivalent sample size (setEqSampleSize) is -1"
                    + sampleSizes), () -> em.setEqSampleSize(-1)),
                Refusals.refused(-4, refusal("SetEqSampleSize", "The equivalent sample size (setEqSampleSize) is "
                    + "2147483647" + sampleSizes), () -> em.setEqSampleSize(Integer.MAX_VALUE)),
                Refusals.refused(-4, refusal("SetEqSampleSize", "The equivalent sample size (setEqSampleSize) is "
                    + "2147483646" + sampleSizes), () -> em.setEqSampleSize(Integer.MAX_VALUE - 1)),
                Refusals.refused(-4, refusal("SetEqSampleSize", "The equivalent sample size (setEqSampleSize) is "
                    + "16777217" + sampleSizes), () -> em.setEqSampleSize(16777217)));
            // The ends of each range are taken.
            bs.setMaxParents(0);
            bs.setIterationCount(1);
            bs.setPriorSampleSize(1);
            bs.setLinkProbability(0);
            bs.setLinkProbability(1);
            bs.setPriorLinkProbability(0.999);
            bs.setMaxSearchTime(0);
            pc.setMaxAdjacency(0);
            pc.setSignificance(0.999);
            gtt.setMaxParents(0);
            assertEquals(0, gtt.getMaxParents());
            assertEquals(1, bs.getLinkProbability(), 0);
            // The largest sample size is read back as it was set.
            em.setRandomizeParameters(false);
            em.setEqSampleSize(16777216);
            assertEquals(16777216, em.getEqSampleSize());
            em.setEqSampleSize(16777215);
            assertEquals(16777215, em.getEqSampleSize());
        }
    }

    /**
     * The forced arc B -> D takes D's only parent place: greedy thick thinning and the Bayesian search
     * both leave D with B alone, though D copies A; knowledge forcing two parents on D is refused.
     */
    @Test
    public void forcedArcsCountTowardsTheParentLimit() {
        data.addIntVariable("A", -1);
        data.addIntVariable("B", -1);
        data.addIntVariable("C", -1);
        data.addIntVariable("D", -1);
        for (int v = 0; v < 4; v++) data.setStateNames(v, new String[] {"no", "yes"});
        Random rng = new Random(5);
        for (int r = 0; r < 100; r++) {
            data.addEmptyRecord();
            int a = rng.nextInt(2);
            data.setInt(0, r, a);
            data.setInt(1, r, rng.nextInt(2));
            data.setInt(2, r, rng.nextDouble() < 0.8 ? a : 1 - a);
            data.setInt(3, r, rng.nextDouble() < 0.85 ? a : 1 - a);
        }
        try (BkKnowledge k = new BkKnowledge(); BkKnowledge two = new BkKnowledge();
                GreedyThickThinning gtt = new GreedyThickThinning(); BayesianSearch bs = new BayesianSearch()) {
            k.matchData(data);
            k.addForcedArc("B", "D");
            two.matchData(data);
            two.addForcedArc("A", "D");
            two.addForcedArc("B", "D");
            gtt.setMaxParents(1);
            gtt.setBkKnowledge(k);
            bs.setMaxParents(1);
            bs.setRandSeed(3);
            bs.setBkKnowledge(k);
            try (Network g = gtt.learn(data); Network b = bs.learn(data)) {
                assertArrayEquals(new String[] {"B"}, g.getParentIds("D"));
                assertArrayEquals(new String[] {"B"}, b.getParentIds("D"));
            }
            gtt.setBkKnowledge(two);
            TARSKException e = org.junit.Assert.assertThrows(TARSKException.class, () -> gtt.learn(data));
            assertEquals(-2, e.getErrorCode());
            assertTrue(e.getMessage(), e.getMessage().contains("Greedy thick thinning: background knowledge: the "
                + "forced arcs give 'D' 2 parents ('A', 'B'), more than the largest number of parents, 1 "
                + "(setMaxParents)"));
        }
    }

    @Test
    public void knowledgeEditing() {
        try (BkKnowledge k = new BkKnowledge()) {
            k.addForcedArc(5, 7);  // no variables yet: any index is taken
            fails("Invalid variable index: 5", () -> k.getForcedChildren(5));
            k.addVariable("a");
            k.addVariable("b");
            k.addVariable("c");
            fails("Duplicate variable id: a", () -> k.addVariable("a"));
            assertEquals(3, k.getVariableCount());
            assertEquals("c", k.getVariableId(2));
            assertEquals(-1, k.findVariable("z"));
            assertEquals(0, k.getTier("b"));
            k.setTier("b", 2);
            k.setTier(1, 3);
            assertEquals(3, k.getTier(1));
            k.addForcedArc("a", "c");
            fails("Arc between variables 0 and 2 already exists.", () -> k.addForcedArc(0, 2));
            k.addForbiddenArc(0, 2);
            assertArrayEquals(new int[] {2}, k.getForbiddenChildren(0));
            fails("Invalid variable id: 'y'", () -> k.addForbiddenArc("x", "y"));
            fails("Invalid variable index for arc start: 3", () -> k.addForcedArc(3, 0));
            fails("Invalid variable index for arc end: -1", () -> k.addForcedArc(0, -1));
            fails("Invalid variable index: -1", () -> k.getVariableId(-1));
        }
    }

    @Test
    public void knowledgeFileAndMatching() throws Exception {
        File file = File.createTempFile("knowledge", ".xml");
        file.deleteOnExit();
        try (BkKnowledge k = new BkKnowledge(); BkKnowledge back = new BkKnowledge();
                BkKnowledge empty = new BkKnowledge()) {
            k.addVariable("b");
            k.addVariable("k");
            k.addForbiddenArc("b", "k");
            k.setTier("k", 1);
            k.writeFile(file.getPath());
            back.readFile(file.getPath());
            assertEquals(2, back.getVariableCount());
            assertArrayEquals(new int[] {1}, back.getForbiddenChildren(0));
            assertEquals(1, back.getTier("k"));
            String before = new String(Files.readAllBytes(file.toPath()), "UTF-8");
            failsWithCode(-2, "TARSK error -2 in function WriteFile. \nWriteFile: the knowledge has no variables",
                    () -> empty.writeFile(file.getPath()));
            assertEquals(before, new String(Files.readAllBytes(file.toPath()), "UTF-8"));
            TARSKException e = org.junit.Assert.assertThrows(TARSKException.class,
                    () -> back.readFile(file.getPath() + ".missing"));
            assertEquals(-103, e.getErrorCode());
            chain(3);
            back.readFile(file.getPath());
            back.matchData(data);  // k is column 0, b column 2
            try (BayesianSearch bs = new BayesianSearch()) {
                bs.setBkKnowledge(back);
                back.addVariable("later");  // the learner keeps its own copy
                try (BkKnowledge copy = bs.getBkKnowledge()) {
                    assertEquals(2, copy.getVariableCount());
                }
            }
            try (BkKnowledge stranger = new BkKnowledge()) {
                stranger.addVariable("nowhere");
                failsWithCode(-2, "TARSK error -2 in function MatchData. \n"
                        + "MatchData: there are no matches between dataset and background knowledge.",
                        () -> stranger.matchData(data));
            }
        }
    }

    @Test
    public void patternEditingAndNetworks() {
        try (Pattern p = new Pattern()) {
            assertEquals(0, p.getSize());
            fails("Invalid edge index: 0", () -> p.getEdge(0, 0));
            p.setSize(3);
            fails("Invalid edge index: 5", () -> p.getEdge(5, -1));
            fails("Invalid edge type: 3", () -> p.setEdge(0, 1, 3));
            fails("Invalid edge type: -1", () -> p.setEdge(0, 1, -1));
            p.setEdge(0, 1, 2);
            p.setEdge(1, 2, 2);
            p.setEdge(2, 0, 2);
            assertTrue(p.hasCycle());
            assertFalse(p.isDAG());
            chain(3);
            // Pattern variable k is column k: a pattern of 3 variables does not describe 4 columns.
            fails("The data set has 4 variables and the pattern 3: pattern variable k is column k of the data set,"
                    + " so the counts must be equal (setSize(4))", () -> p.makeNetwork(data));
            p.setSize(4);
            failsWithCode(-1, "TARSK error -1 in function MakeNetwork", () -> p.makeNetwork(data));
            p.setEdge(2, 0, 0);
            // A lone 1 stands for no edge: refused, naming the pair, whichever mark is the other.
            p.setEdge(2, 1, 1);
            fails("The edge between variables 1 ('" + data.getVariableId(1) + "') and 2 ('" + data.getVariableId(2)
                    + "') is marked 2 one way and 1 the other: mark an undirected edge 1 both ways, an arc 2 one way"
                    + " and 0 the other", () -> p.makeNetwork(data));
            p.setEdge(1, 2, 0);
            fails("The edge between variables 1 ('" + data.getVariableId(1) + "') and 2 ('" + data.getVariableId(2)
                    + "') is marked 0 one way and 1 the other: mark an undirected edge 1 both ways, an arc 2 one way"
                    + " and 0 the other", () -> p.makeNetwork(data));
            p.setEdge(1, 2, 1);
            try (Network net = p.makeNetwork(data)) {
                assertTrue(p.isDAG());
                assertEquals(4, net.getNodeCount());
                assertArrayEquals(new int[] {0}, net.getParents(1));
            }
            p.setSize(9);
            fails("The data set has 4 variables and the pattern 9: pattern variable k is column k of the data set,"
                    + " so the counts must be equal (setSize(4))", () -> p.makeNetwork(data));
            p.setSize(1);
            assertEquals(0, p.getEdge(0, 0));
            org.junit.Assert.assertThrows(TARSKException.class, () -> p.setSize(-1));
            assertEquals(1, p.getSize());
        }
    }

    @Test
    public void learnersBuildNetworksAndKeepTheData() {
        chain(400);
        try (BayesianSearch bs = new BayesianSearch(); GreedyThickThinning gtt = new GreedyThickThinning();
                NaiveBayes nb = new NaiveBayes(); TAN tan = new TAN(); PC pc = new PC()) {
            bs.setIterationCount(2);
            bs.setRandSeed(4);
            try (Network net = bs.learn(data)) {
                assertEquals(4, net.getNodeCount());
                assertTrue(bs.getLastScore() < 0);
            }
            try (Network net = gtt.learn(data)) {
                assertEquals(4, net.getNodeCount());
            }
            nb.setClassVariableId("k");
            try (Network net = nb.learn(data)) {
                assertArrayEquals(new int[] {0}, net.getParents(3));
            }
            tan.setClassVariableId("k");
            tan.setRandSeed(2);
            try (Network net = tan.learn(data)) {
                int parents = 0;
                for (int v = 1; v < 4; v++) parents += net.getParents(v).length;
                assertEquals(3 + 2, parents);  // the class everywhere, plus a tree of two arcs
            }
            assertEquals("1st", data.getVariableId(1));  // neither changed the data set
            try (Pattern p = pc.learn(data)) {
                assertEquals(4, p.getSize());
                assertEquals(0, p.getEdge(0, 2));  // k and b separated by 1st
            }
        }
    }

    /**
     * Greedy thick thinning has no seed setter: its restarts take a fixed seed, so two learners
     * (and two calls of one) give the same network from the same data. Six ternary variables, each
     * a noisy copy of up to two earlier ones, so that the 19 random restarts end in different places.
     */
    @Test
    public void greedyThickThinningGivesTheSameNetworkOnEveryCall() {
        for (int v = 0; v < 6; v++) {
            data.addIntVariable("v" + v, -1);
            data.setStateNames(v, new String[] {"a", "b", "c"});
        }
        Random rng = new Random(11);
        for (int r = 0; r < 300; r++) {
            data.addEmptyRecord();
            int[] x = new int[6];
            for (int v = 0; v < 6; v++) {
                int copied = v == 0 ? rng.nextInt(3) : (x[v - 1] + (v >= 2 ? x[v - 2] : 0)) % 3;
                x[v] = rng.nextDouble() < 0.3 ? rng.nextInt(3) : copied;
                data.setInt(v, r, x[v]);
            }
        }
        String first = null;
        for (int run = 0; run < 3; run++) {
            try (GreedyThickThinning gtt = new GreedyThickThinning()) {
                for (int call = 0; call < 2; call++) {
                    try (Network net = gtt.learn(data)) {
                        StringBuilder arcs = new StringBuilder();
                        for (int v = 0; v < 6; v++) {
                            arcs.append(java.util.Arrays.toString(net.getParentIds("v" + v)));
                        }
                        if (first == null) {
                            first = arcs.toString();
                        }
                        assertEquals(first, arcs.toString());
                    }
                }
            }
        }
    }

    /**
     * Integer codes without state names: the network of PC's pattern gives every node one outcome
     * per code, named after it as greedy thick thinning names them, matching takes each code to
     * the outcome of its name (also codes from 1 or with gaps), and EM learns from the data.
     * Before, three of the nodes kept two outcomes and EM refused the first code 2.
     */
    @Test
    public void networksOfIntegerCodesFitTheData() {
        String[] ids = {"a", "b", "c", "d"};
        for (String id : ids) data.addIntVariable(id, -1);
        int[] gaps = {2, 5, 9, 11};
        Random rng = new Random(11);
        int records = 600;
        int[][] codes = new int[records][];
        for (int r = 0; r < records; r++) {
            int a = 1 + rng.nextInt(4);
            int b = rng.nextDouble() < 0.8 ? Math.min(a, 3) - 1 : rng.nextInt(3);
            int c = gaps[rng.nextDouble() < 0.8 ? a - 1 : rng.nextInt(4)];
            int d = rng.nextDouble() < 0.8 ? c % 2 : rng.nextInt(2);
            codes[r] = new int[] {a, b, c, d};
            data.addEmptyRecord();
            for (int v = 0; v < 4; v++) data.setInt(v, r, codes[r][v]);
        }
        try (PC pc = new PC(); GreedyThickThinning gtt = new GreedyThickThinning(); EM em = new EM();
                Pattern p = pc.learn(data); Network net = p.makeNetwork(data); Network other = gtt.learn(data)) {
            int arcs = 0;
            for (int v = 0; v < 4; v++) {
                java.util.TreeSet<Integer> distinct = new java.util.TreeSet<>();
                for (int[] row : codes) distinct.add(row[v]);
                String[] expected = distinct.stream().map(k -> "x" + k).toArray(String[]::new);
                assertArrayEquals(ids[v], expected, net.getOutcomeIds(ids[v]));
                assertArrayEquals(ids[v], expected, other.getOutcomeIds(ids[v]));
                arcs += net.getParents(ids[v]).length;
            }
            assertTrue(arcs >= 3);
            em.learn(data, net, data.matchNetwork(net), (int[]) null);
            // Every cell now holds the index of the outcome named after its code.
            for (int v = 0; v < 4; v++) {
                String[] outcomes = net.getOutcomeIds(ids[v]);
                for (int r = 0; r < records; r++) {
                    assertEquals("x" + codes[r][v], outcomes[data.getInt(v, r)]);
                }
            }
        }
    }

    /** A refused learn says why, in the learner's own words, whatever the learner. */
    @Test
    public void refusedLearnsSayWhy() throws Exception {
        chain(20);
        for (int r = 0; r < 20; r++) data.setInt(2, r, 1);  // b constant
        try (BayesianSearch bs = new BayesianSearch(); GreedyThickThinning gtt = new GreedyThickThinning();
                PC pc = new PC(); TAN tan = new TAN(); NaiveBayes nb = new NaiveBayes();
                BkKnowledge k = new BkKnowledge()) {
            tan.setClassVariableId("k");
            nb.setClassVariableId("k");
            failsWithCode(-1, "TARSK error -1 in function Learn. \nBS: constant values not allowed; variable: b",
                    () -> bs.learn(data));
            failsWithCode(-1,
                    "TARSK error -1 in function Learn. \nGreedy thick thinning: constant values not allowed; variable: b",
                    () -> gtt.learn(data));
            failsWithCode(-1, "TARSK error -1 in function Learn. \nPC: constant not allowed: b", () -> pc.learn(data));
            failsWithCode(-1, "TARSK error -1 in function Learn. \nTAN: constant values not allowed; variable: b",
                    () -> tan.learn(data));
            failsWithCode(-1,
                    "TARSK error -1 in function Learn. \nNaiveBayes: constant variables are not allowed; variable: b",
                    () -> nb.learn(data));
            // A file that cannot be written names the system's reason.
            k.addVariable("b");
            File dir = Files.createTempDirectory("knowledge").toFile();
            dir.deleteOnExit();
            failsWithCode(-103, "TARSK error -103 in function WriteFile. \nWriteFile: Cannot create the file "
                    + dir.getPath() + "/none/k.xml: No such file or directory",
                    () -> k.writeFile(dir.getPath() + "/none/k.xml"));
        }
    }

    @Test
    public void knowledgeThatContradictsItselfIsRefusedByEveryLearner() {
        chain(30);
        try (BayesianSearch bs = new BayesianSearch(); GreedyThickThinning gtt = new GreedyThickThinning();
                PC pc = new PC(); BkKnowledge k = new BkKnowledge()) {
            k.matchData(data);
            k.addForcedArc("c", "k");
            k.setTier("c", 1);
            bs.setBkKnowledge(k);
            gtt.setBkKnowledge(k);
            pc.setBkKnowledge(k);
            String why = "background knowledge: the forced arc 'c' -> 'k' leads from tier 1 into tier 0, but arcs "
                    + "between tiers lead only into later ones: drop the arc or change the tiers";
            failsWithCode(-2, "TARSK error -2 in function Learn. \nBS: " + why, () -> bs.learn(data));
            failsWithCode(-2, "TARSK error -2 in function Learn. \nGreedy thick thinning: " + why, () -> gtt.learn(data));
            failsWithCode(-2, "TARSK error -2 in function Learn. \nPC: " + why, () -> pc.learn(data));
            // The same arc with c in no later tier than k is kept.
            k.setTier("k", 1);
            bs.setBkKnowledge(k);
            try (Network net = bs.learn(data)) {
                assertTrue(java.util.Arrays.asList(net.getParentIds("k")).contains("c"));
            }
        }
    }

    @Test
    public void learnersReportRefusedData() {
        chain(2);
        try (BayesianSearch bs = new BayesianSearch(); PC pc = new PC(); TAN tan = new TAN();
                NaiveBayes nb = new NaiveBayes()) {
            double before = bs.getLastScore();
            failsWithCode(-1, "TARSK error -1 in function Learn. \nBS: too few data points (at least 3 needed)",
                    () -> bs.learn(data));
            assertEquals(before, bs.getLastScore(), 0);
            failsWithCode(-1, "TARSK error -1 in function Learn. \nPC: too few data points", () -> pc.learn(data));
            tan.setClassVariableId("nothing");
            failsWithCode(-30, "TARSK error -30 in function Learn. \nTAN: class variable not found - nothing names no"
                + " variable of the data set", () -> tan.learn(data));
            nb.setClassVariableId("k");
            failsWithCode(-1, "TARSK error -1 in function Learn. \nNaiveBayes: too few data points (at least 3 needed)",
                    () -> nb.learn(data));
            fails("Unexpected null DataSet object.", () -> pc.learn(null));
        }
    }
}
