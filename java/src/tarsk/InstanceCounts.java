package tarsk;

/** Per node, the number of data records behind each configuration of its parents. */
public class InstanceCounts extends Wrapper {
    public InstanceCounts() {
        attach(createNative(), InstanceCounts::deleteNative);
    }

    // <generated natives>
    private synchronized native long createNative();
    protected static native void deleteNative(long peer);
    public synchronized native void setUniform(Network net, int count);
    public synchronized native void calculate(Network net, tarsk.learning.DataSet data, tarsk.learning.DataMatch[] matching);
    // </generated natives>
}
