package tarsk;

/** The ranked tests and the faults of a diagnosis session. */
public class DiagResults {
    /** The tests not yet performed, best first. */
    public final ObservationInfo[] observations;
    /** The faults, the most probable first. */
    public final FaultInfo[] faults;

    /**
     * Makes a result; the engine calls it.
     *
     * @param observations the ranked tests
     * @param faults the faults
     */
    public DiagResults(ObservationInfo[] observations, FaultInfo[] faults) {
        this.observations = observations;
        this.faults = faults;
    }
}
