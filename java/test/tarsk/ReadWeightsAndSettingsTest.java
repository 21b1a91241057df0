package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import org.junit.After;
import org.junit.Test;

/**
 * What a read of a native XML text gives the network through the Java calls: a DeMorgan weight
 * that setDeMorganParentWeight refuses fails the read, which leaves the network as it was, and a
 * read replaces the sampler's parameters of the network it reads into.
 */
public class ReadWeightsAndSettingsTest {
    private final Network net = new Network();

    private static String document(String weight) {
        return "<tarsk version=\"1.0\" id=\"W\">\n"
                + "<nodes>\n"
                + "<demorgan id=\"d0\"><priorbelief>0.3</priorbelief></demorgan>\n"
                + "<demorgan id=\"dm\"><parents>d0</parents><types>cause</types><weights>" + weight
                + "</weights><priorbelief>0.2</priorbelief></demorgan>\n"
                + "</nodes>\n"
                + "</tarsk>\n";
    }

    @After
    public void close() {
        net.close();
    }

    @Test
    public void aDeMorganWeightTheSetterRefusesFailsTheRead() {
        net.readString(document("0.25"));
        assertEquals(0.25, net.getDeMorganParentWeight("dm", 0), 0);
        String before = net.writeString();
        for (String bad : new String[] {"-0.5", "1.5", "nan"}) {
            TARSKException e = assertThrows(TARSKException.class, () -> net.readString(document(bad)));
            assertTrue(e.getMessage(), e.getMessage().contains("Node 'dm': weight 1 is " + bad
                    + "; a DeMorgan weight must be a number from 0 to 1"));
            assertEquals(before, net.writeString());
            assertEquals(0.25, net.getDeMorganParentWeight("dm", 0), 0);
        }
        // The setter refuses the same weight.
        TARSKException e = assertThrows(TARSKException.class, () -> net.setDeMorganParentWeight("dm", 0, -0.5));
        assertEquals(-4, e.getErrorCode());
    }

    @Test
    public void aReadLeavesNoSamplerParametersOfTheNetworkBefore() {
        net.readString("<tarsk version=\"1.0\" id=\"Tuned\">\n<nodes>\n"
                + "<cpt id=\"t\"><state id=\"t0\"/><state id=\"t1\"/><probabilities>0.5 0.5</probabilities></cpt>\n"
                + "</nodes>\n<algparams><epis proplen=\"6\" numstates1=\"1\" numstates2=\"4\" numstates3=\"9\""
                + " eps1=\"0.01\" eps2=\"0.001\" eps3=\"0.0002\" eps4=\"0.8017\"/></algparams>\n</tarsk>\n");
        assertTrue(net.writeString().contains("<algparams>"));
        String plain = document("0.25");
        net.readString(plain);
        try (Network fresh = new Network()) {
            fresh.readString(plain);
            assertFalse(net.writeString().contains("<algparams>"));
            assertEquals(fresh.writeString(), net.writeString());
            assertArrayEquals(fresh.getAllNodeIds(), net.getAllNodeIds());
        }
    }
}
