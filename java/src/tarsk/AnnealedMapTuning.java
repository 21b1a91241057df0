package tarsk;

/** Tuning of the annealed MAP search; the field values start at the engine's defaults. */
public class AnnealedMapTuning {
    public double speed = 0.8;
    public double Tmin = 0.001;
    public double Tinit = 0.99;
    public double kReheat = 0.1;
    public int kMAP = 0;
    public double kRFC = 0.0;
    public int numCycle = 1;
    public int iReheatSteps = 10;
    public int iStopSteps = 20;
    /** Seed of the search; 0 seeds it from the clock. */
    public int randSeed = 0;
}
