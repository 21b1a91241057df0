package tarsk;

import java.util.ArrayList;
import java.util.List;

/**
 * Builds a network of discrete nodes in the engine and keeps its tables, so that posteriors can be
 * computed here independently: by summing the joint distribution over every configuration.
 */
final class Enumerator {
    private static final class Var {
        final String id;
        final int outcomes;
        final int[] parents;
        final double[] table;

        Var(String id, int outcomes, int[] parents, double[] table) {
            this.id = id;
            this.outcomes = outcomes;
            this.parents = parents;
            this.table = table;
        }
    }

    private final Network net;
    private final List<Var> vars = new ArrayList<>();

    Enumerator(Network net) {
        this.net = net;
    }

    /**
     * Adds the node to the network and to the enumeration: the table runs over the parents in
     * order with the node's own outcome fastest.
     */
    void add(int type, String id, String[] outcomes, String[] parents, double[] table) {
        add(type, id, outcomes, parents, table, table);
    }

    /**
     * The same for a node whose definition is not its table (a canonical node's parameters): the
     * network gets the definition, the enumeration the table computed from it.
     */
    void add(int type, String id, String[] outcomes, String[] parents, double[] definition, double[] table) {
        int[] indexes = new int[parents.length];
        for (int i = 0; i < parents.length; i++) {
            indexes[i] = indexOf(parents[i]);
        }
        vars.add(new Var(id, outcomes.length, indexes, table));
        Nets.node(net, type, id, outcomes, parents, definition);
    }

    int size() {
        return vars.size();
    }

    String id(int i) {
        return vars.get(i).id;
    }

    int indexOf(String id) {
        for (int i = 0; i < vars.size(); i++) {
            if (vars.get(i).id.equals(id)) {
                return i;
            }
        }
        throw new IllegalArgumentException(id);
    }

    /** Outcome index per node, -1 for none. */
    int[] noEvidence() {
        int[] e = new int[vars.size()];
        java.util.Arrays.fill(e, -1);
        return e;
    }

    /**
     * Posterior of every node given the evidence (outcome index per node, -1: none) and the
     * likelihoods (per node, null: none).
     */
    double[][] posteriors(int[] evidence, double[][] likelihoods) {
        return enumerate(evidence, likelihoods, new double[1]);
    }

    /** The probability of the evidence: the likelihood-weighted sum over the agreeing configurations. */
    double probabilityOfEvidence(int[] evidence, double[][] likelihoods) {
        double[] total = new double[1];
        enumerate(evidence, likelihoods, total);
        return total[0];
    }

    /**
     * The most probable joint outcome of the MAP nodes (indexes into the enumeration) given the
     * evidence: the configuration with the largest P(configuration, evidence), found by trying
     * every configuration. out[0] receives that probability, out[1] the second largest.
     */
    int[] mostProbable(int[] evidence, int[] mapVars, double[] out) {
        int[] x = new int[mapVars.length];
        int[] best = x.clone();
        double first = -1;
        double second = -1;
        double[][] noLikelihoods = new double[vars.size()][];
        while (true) {
            int[] assignment = evidence.clone();
            for (int i = 0; i < mapVars.length; i++) {
                assignment[mapVars[i]] = x[i];
            }
            double p = probabilityOfEvidence(assignment, noLikelihoods);
            if (p > first) {
                second = first;
                first = p;
                best = x.clone();
            } else if (p > second) {
                second = p;
            }
            int d = 0;
            while (d < x.length && ++x[d] == vars.get(mapVars[d]).outcomes) {
                x[d++] = 0;
            }
            if (d == x.length) {
                break;
            }
        }
        out[0] = first;
        out[1] = second;
        return best;
    }

    private double[][] enumerate(int[] evidence, double[][] likelihoods, double[] totalOut) {
        int n = vars.size();
        double[][] sums = new double[n][];
        for (int i = 0; i < n; i++) {
            sums[i] = new double[vars.get(i).outcomes];
        }
        int[] x = new int[n];
        double total = 0;
        while (true) {
            double p = 1;
            for (int i = 0; i < n; i++) {
                Var v = vars.get(i);
                if (evidence[i] >= 0 && x[i] != evidence[i]) {
                    p = 0;
                }
                if (likelihoods[i] != null) {
                    p *= likelihoods[i][x[i]];
                }
                int row = 0;
                for (int parent : v.parents) {
                    row = row * vars.get(parent).outcomes + x[parent];
                }
                p *= v.table[row * v.outcomes + x[i]];
            }
            total += p;
            for (int i = 0; i < n; i++) {
                sums[i][x[i]] += p;
            }
            int d = 0;
            while (d < n && ++x[d] == vars.get(d).outcomes) {
                x[d++] = 0;
            }
            if (d == n) {
                break;
            }
        }
        totalOut[0] = total;
        for (double[] s : sums) {
            for (int k = 0; k < s.length; k++) {
                s[k] /= total;
            }
        }
        return sums;
    }
}
