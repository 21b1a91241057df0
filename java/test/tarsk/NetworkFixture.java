package tarsk;

import org.junit.After;

/** The network a test class works on: a fresh one for every test, closed after it. */
public abstract class NetworkFixture {
    protected final Network net = new Network();

    @After
    public void closeNetwork() {
        net.close();
    }
}
