package tarsk;

/**
 * Tuning of the annealed MAP search; the field values start at the engine's defaults. A tuning
 * given to {@link Network#annealedMap(String[], AnnealedMapTuning)} stays with the network for its
 * later searches.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.readFile("chest_clinic.xvrk");
 *     AnnealedMapTuning tuning = new AnnealedMapTuning();
 *     tuning.numCycle = 3;
 *     tuning.randSeed = 5;                          // a repeatable search
 *     net.annealedMap(new String[] {"LungCancer"}, tuning);
 * }
 * }</pre>
 */
public class AnnealedMapTuning {
    /** Makes a tuning with the defaults of the engine. */
    public AnnealedMapTuning() {
    }

    /** How fast the temperature falls, from 0.5 to 0.99. */
    public double speed = 0.8;
    /** The temperature at which a cycle ends; above 0 and below {@link #Tinit}. */
    public double Tmin = 0.001;
    /** The starting temperature, above 0. */
    public double Tinit = 0.99;
    /** How much the temperature rises on a reheat, above 0. */
    public double kReheat = 0.1;
    /** Weight of the MAP score in the objective of the search. */
    public int kMAP = 0;
    /** Weight of the reheating criterion. */
    public double kRFC = 0.0;
    /** The number of annealing cycles, 1 or more. */
    public int numCycle = 1;
    /** Steps without improvement before the temperature is raised, 1 or more. */
    public int iReheatSteps = 10;
    /** Steps without improvement before the search stops, at least {@link #iReheatSteps}. */
    public int iStopSteps = 20;
    /** Seed of the search; 0 seeds it from the clock. */
    public int randSeed = 0;
}
