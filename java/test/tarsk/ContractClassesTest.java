package tarsk;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.nio.file.Paths;
import java.util.Arrays;
import java.util.List;
import org.junit.Test;

/**
 * The library driven by Java classes written to its documented contract alone: a tarsk.Wrapper
 * with "ptrNative" and staticInitNative, a tarsk.Network declaring a few natives (createNative
 * with parameters of its own, no close()), a tarsk.TARSKException with only the (String, int)
 * constructor. They are compiled apart from tarsk.jar (the jar tarsk-contract.jar) and run in a
 * virtual machine that has no tarsk.jar, with a small heap and -Xcheck:jni; the program checks
 * each case itself (tarsk.ContractClient, beside the classes).
 */
public class ContractClassesTest {
    @Test
    public void classesWrittenToTheContractAloneDriveTheLibrary() throws Exception {
        String jar = System.getProperty("tarsk.contract.jar");
        // The copy that fails runs under an address-space limit a little above what the process
        // maps: no thread may map much more meanwhile, so the virtual machine runs without
        // compiler threads (-Xint) and with one collector thread, and malloc makes no arena of
        // its own per thread (each reserves 64 MB).
        List<String> command = Arrays.asList("env", "MALLOC_ARENA_MAX=1",
            Paths.get(System.getProperty("java.home"), "bin", "java").toString(), "-Xmx16m", "-Xint",
            "-XX:+UseSerialGC", "-Xcheck:jni", "-Xlog:jni+resolve=debug", "-D" + Wrapper.LIBRARY_PROPERTY + "=" + System.getProperty(Wrapper.LIBRARY_PROPERTY),
            "-cp", jar, "tarsk.ContractClient");
        ChildJvm.Result child = ChildJvm.run(command);
        assertEquals(child.output, 0, child.status);
        // A String[] of 8 entries and more, made without textsFromUtf8; a refusal and a full heap
        // without the spare members; a copy that fails without close(); every native bound though
        // createNative's parameters differ.
        for (String check : new String[] {"createNative", "getAllNodeIds", "getOutcomeIds", "getOutcomeIdsById",
                "refusal", "firstCallUnderFullHeap", "fullHeapRefusals", "fullHeapCodes", "fullHeapDistinct", "refusalAfter", "networkAfter",
                "cloneme", "prlimit", "clonemeFails", "sourceAfterClone"}) {
            assertTrue(check + "\n" + child.output, child.output.contains("\n" + check + "\tok\t")
                || child.output.startsWith(check + "\tok\t"));
        }
        assertFalse(child.output, child.output.contains("\tFAIL\t"));
        // Bound when the library loaded, one by one: the natives the class declares as the
        // library's table does, though createNative, first in that table, is declared otherwise
        // (and is then found by its name).
        for (String method : new String[] {"deleteNative", "addNode", "getNodeCount", "getAllNodeIds", "addArc",
                "addOutcome", "getOutcomeIds", "setEvidence", "cloneme"}) {
            assertTrue(method + "\n" + child.output,
                child.output.contains("[Registering JNI native method tarsk.Network." + method + "]"));
        }
        assertFalse(child.output, child.output.contains("[Registering JNI native method tarsk.Network.createNative]"));
        assertFalse(child.output, child.output.contains("WARNING"));
        assertTrue(child.output, child.output.contains("\ndone\n"));
    }
}
