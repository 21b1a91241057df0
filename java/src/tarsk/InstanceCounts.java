package tarsk;

/** Per node, the number of data records behind each configuration of its parents. */
public class InstanceCounts extends Wrapper {
    public InstanceCounts() {
        attach(createNative());
    }

    // <generated natives>
    private native long createNative();
    protected native void deleteNative(long peer);
    public native void setUniform(Network net, int count);
    public native void calculate(Network net, tarsk.learning.DataSet data, tarsk.learning.DataMatch[] matching);
    // </generated natives>
}
