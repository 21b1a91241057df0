package tarsk;

/** The ranked tests and the faults of a diagnosis session. */
public class DiagResults {
    public final ObservationInfo[] observations;
    public final FaultInfo[] faults;

    public DiagResults(ObservationInfo[] observations, FaultInfo[] faults) {
        this.observations = observations;
        this.faults = faults;
    }
}
