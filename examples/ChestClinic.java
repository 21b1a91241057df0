import java.util.Locale;
import tarsk.Network;
import tarsk.TARSKException;

/**
 * The chest clinic: loads a small diagnostic network from its file, enters what is learnt about a
 * patient step by step, and after each step prints the updated probabilities of every node.
 *
 * <pre>
 *   java -Dtarsk.library=/path/to/libtarsk.so -cp tarsk.jar:. ChestClinic [network file]
 * </pre>
 */
public final class ChestClinic {
    private ChestClinic() {
    }

    public static void main(String[] args) {
        String path = args.length > 0 ? args[0] : "examples/chest_clinic.xvrk";
        try (Network net = new Network()) {
            net.readFile(path);
            System.out.printf("Network %s: %d nodes, read from %s%n%n", net.getId(), net.getNodeCount(), path);
            show(net, "Before anything is known about the patient");

            net.setEvidence("Dyspnoea", "present");
            show(net, "The patient is short of breath");

            net.setEvidence("Smoker", "smoker");
            show(net, "... and smokes");

            net.setEvidence("XRay", "abnormal");
            show(net, "... and the chest X-ray is abnormal");

            net.setEvidence("VisitAsia", "visit");
            show(net, "... and has recently been to Asia");
        } catch (TARSKException e) {
            System.err.println("tarsk: " + e.getMessage());
            System.exit(1);
        }
    }

    /** Updates the beliefs and prints one line per outcome of every node. */
    private static void show(Network net, String title) {
        net.updateBeliefs();
        System.out.println(title);
        String rule = "-".repeat(66);
        System.out.println(rule);
        System.out.printf(Locale.ROOT, "%-14s %-12s %11s  %s%n", "node", "outcome", "probability", "");
        System.out.println(rule);
        for (String node : net.getAllNodeIds()) {
            String[] outcomes = net.getOutcomeIds(node);
            double[] beliefs = net.getNodeValue(node);
            boolean observed = net.isEvidence(node);
            for (int i = 0; i < outcomes.length; i++) {
                String label = i == 0 ? node : "";
                String note = observed && beliefs[i] == 1.0 ? " (observed)" : "";
                System.out.printf(Locale.ROOT, "%-14s %-12s %11.4f  %s%s%n", label, outcomes[i], beliefs[i],
                                  bar(beliefs[i]), note);
            }
        }
        System.out.println(rule);
        System.out.println();
    }

    /** A bar of up to 25 characters, one per 4 percent. */
    private static String bar(double p) {
        return "#".repeat((int) (p * 25 + 0.5 + 1e-9));
    }
}
