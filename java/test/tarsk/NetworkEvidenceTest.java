package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static tarsk.Nets.d;
import static tarsk.Nets.fails;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;

import org.junit.Test;

/** Targets, evidence of every kind and controlled values. */
public class NetworkEvidenceTest extends NetworkFixture {
    /** A -> B -> C; B is a copy of A (a deterministic table), C depends on B by chance. */
    private void chain() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.4, 0.6));
        Nets.cpt(net, "B", ids("b0", "b1"), ids("A"), d(1, 0, 0, 1));
        Nets.cpt(net, "C", ids("c0", "c1", "c2"), ids("B"), d(0.2, 0.3, 0.5, 0.6, 0.3, 0.1));
    }

    @Test
    public void targets() {
        chain();
        assertFalse(net.isTarget(0));
        net.setTarget(0, true);
        net.setTarget("C", true);
        assertTrue(net.isTarget("A"));
        assertTrue(net.isTarget(2));
        assertFalse(net.isTarget(1));
        fails("Cannot change target status for node 'A'"
            + ": it is a target already", () -> net.setTarget("A", true));
        fails("Cannot change target status for node 'B'"
            + ": it is no target", () -> net.setTarget(1, false));
        net.setTarget(0, false);
        assertFalse(net.isTarget(0));
        net.clearAllTargets();
        assertFalse(net.isTarget("C"));
        fails("Invalid node handle: 3", () -> net.setTarget(3, true));
    }

    @Test
    public void observedEvidenceByHandleIndexAndIdentifiers() {
        chain();
        net.setEvidence(2, 1);
        assertEquals(1, net.getEvidence(2));
        net.setEvidence("C", 2);
        assertEquals("c2", net.getEvidenceId("C"));
        net.setEvidence(2, "c0");
        assertEquals(0, net.getEvidence("C"));
        net.setEvidence("C", "c1");
        assertEquals(1, net.getEvidence(2));
        assertTrue(net.isEvidence(2));
        assertTrue(net.isRealEvidence("C"));
        assertFalse(net.isPropagatedEvidence(2));
        assertFalse(net.isVirtualEvidence(2));
        net.clearEvidence("C");
        assertFalse(net.isEvidence(2));
        failsWithCode(-2, "TARSK error -2 in function ClearEvidence"
            + ". \nNode 'C' has no evidence to clear", () -> net.clearEvidence(2));
    }

    @Test
    public void evidenceRefusals() {
        chain();
        fails("Invalid outcome index 3 for node 'C', valid indices are 0..2", () -> net.setEvidence(2, 3));
        fails("Invalid outcome index -1 for node 'A', valid indices are 0..1", () -> net.setEvidence("A", -1));
        fails("Invalid outcome identifier 'high' for node 'A', valid identifiers are 'a0', 'a1'",
            () -> net.setEvidence("A", "high"));
        fails("Invalid outcome identifier 'high' for node 'A', valid identifiers are 'a0', 'a1'",
            () -> net.setEvidence(0, "high"));
        // A null outcome identifier is refused before the node handle is looked at.
        fails("Invalid outcome identifier: null", () -> net.setEvidence(99, (String) null));
        fails("Invalid node identifier: 'Z'", () -> net.setEvidence("Z", (String) null));
        fails("Node 'A' has no evidence set", () -> net.getEvidence(0));
        fails("Node 'A' has no evidence set", () -> net.getEvidenceId("A"));
        // Virtual evidence is no observed outcome.
        net.setVirtualEvidence("A", d(0.5, 1));
        fails("Node 'A' has no evidence set", () -> net.getEvidence("A"));
    }

    @Test
    public void propagatedEvidenceIsEvidenceButNotTheUsers() {
        chain();
        net.setEvidence("A", "a1");
        assertTrue(net.isEvidence("B"));
        assertTrue(net.isPropagatedEvidence(1));
        assertFalse(net.isRealEvidence("B"));
        assertEquals(1, net.getEvidence("B"));
        assertEquals("b1", net.getEvidenceId(1));
        failsWithCode(-2, "TARSK error -2 in function ClearEvidence"
            + ". \nNode 'B' has no evidence to clear of its own: its outcome is implied by the evidence of other "
            + "nodes", () -> net.clearEvidence("B"));
        net.clearAllEvidence();
        assertFalse(net.isEvidence(0));
        assertFalse(net.isEvidence(1));
    }

    @Test
    public void virtualEvidence() {
        chain();
        failsWithCode(-2, "TARSK error -2 in function GetVirtualEvidence"
            + ". \nNode 'C' has no virtual evidence", () -> net.getVirtualEvidence(2));
        net.setVirtualEvidence(2, d(0.2, 0.3, 0.5));
        assertTrue(net.isVirtualEvidence("C"));
        assertFalse(net.isEvidence(2));
        assertArrayEquals(d(0.2, 0.3, 0.5), net.getVirtualEvidence("C"), 0);
        // Likelihoods are kept scaled to sum 1.
        net.setVirtualEvidence("C", d(0.2, 1, 0.5));
        assertArrayEquals(d(0.2 / 1.7, 1 / 1.7, 0.5 / 1.7), net.getVirtualEvidence(2), 1e-15);
        failsWithCode(-2, "TARSK error -2 in function SetVirtualEvidence. \nVirtual evidence for node 'C' needs one "
                      + "likelihood per outcome (3), not 2", () -> net.setVirtualEvidence(2, d(1, 1)));
        failsWithCode(-4, "TARSK error -4 in function SetVirtualEvidence. \nLikelihood 1 of the virtual evidence for "
                      + "node 'C' is 1.5: each must lie between 0 and 1", () -> net.setVirtualEvidence("C", d(0.2, 1.5, 0)));
        fails("Virtual evidence array cannot be null", () -> net.setVirtualEvidence(99, null));
        failsWithCode(-3, "TARSK error -3 in function SetVirtualEvidence. \nThe virtual evidence for node 'C' gives "
                      + "every outcome the likelihood 0: at least one must be positive",
                      () -> net.setVirtualEvidence(2, d(0, 0, 0)));
        assertArrayEquals(d(0.2 / 1.7, 1 / 1.7, 0.5 / 1.7), net.getVirtualEvidence(2), 1e-15);
        // With no observed outcome, clearing removes the virtual evidence.
        net.clearEvidence(2);
        assertFalse(net.isVirtualEvidence(2));
        // Observing an outcome replaces virtual evidence.
        net.setVirtualEvidence("A", d(1, 0.5));
        net.setEvidence("A", 0);
        assertFalse(net.isVirtualEvidence("A"));
    }

    @Test
    public void controlledValues() {
        Nets.cpt(net, "A", ids("a0", "a1"), ids(), d(0.4, 0.6));
        Nets.cpt(net, "C", ids("c0", "c1", "c2"), ids("A"), d(0.2, 0.3, 0.5, 0.6, 0.3, 0.1));
        assertFalse(net.isControlled("A"));
        failsWithCode(-2, "TARSK error -2 in function GetControlledValue"
            + ". \nNode 'A' is not controlled: setControlledValue controls it", () -> net.getControlledValue(0));
        failsWithCode(-2, "TARSK error -2 in function GetControlledValue"
            + ". \nNode 'A' is not controlled: setControlledValue controls it", () -> net.getControlledValueId("A"));
        net.clearControlledValue(0); // not controlled: nothing happens
        net.setControlledValue(0, 1);
        assertTrue(net.isControlled(0));
        assertTrue(net.isRealEvidence(0));
        assertEquals(1, net.getControlledValue("A"));
        assertEquals("a1", net.getControlledValueId(0));
        net.setControlledValue("A", "a0");
        assertEquals(0, net.getControlledValue(0));
        net.setControlledValue(0, "a1");
        net.setControlledValue("A", 0);
        assertEquals("a0", net.getControlledValueId("A"));
        net.clearControlledValue("A");
        assertFalse(net.isControlled(0));
        assertFalse(net.isEvidence(0));
        // Observed evidence is no controlled value.
        net.setEvidence(0, 1);
        assertFalse(net.isControlled(0));
        failsWithCode(-2, "TARSK error -2 in function GetControlledValue"
            + ". \nNode 'A' is not controlled: setControlledValue controls it", () -> net.getControlledValue("A"));
        net.clearEvidence(0);
        // A descendant's observation forbids setting a cause from outside.
        net.setEvidence("C", 2);
        failsWithCode(-2, "TARSK error -2 in function ControlValue. \nCannot control node 'A': its descendant 'C' is"
            + " observed, and an intervention cannot be set on a node whose effects are observed (clear the evidence of"
            + " 'C' first)", () -> net.setControlledValue(0, 0));
        assertFalse(net.isEvidence(0));
    }

    @Test
    public void controlledValuesNeedABeliefVector() {
        int dec = net.addNode(Nets.DECISION, "D");
        String wrongValue = "Node D has invalid value type id: 6, belief vector expected"
            + " (it is a decision node, whose value holds no beliefs)";
        fails(wrongValue, () -> net.isControlled(dec));
        fails(wrongValue, () -> net.getControlledValue("D"));
        fails(wrongValue, () -> net.getControlledValueId(dec));
        fails(wrongValue, () -> net.clearControlledValue(dec));
        fails(wrongValue, () -> net.setControlledValue(dec, 1));
        // The outcome index is checked before the value type.
        fails("Invalid outcome index 2 for node 'D', valid indices are 0..1", () -> net.setControlledValue(dec, 2));
        int u = net.addNode(Nets.UTILITY, "U");
        fails("Node U has invalid value type id: 4, belief vector expected"
            + " (it is a utility node, whose value holds no beliefs)", () -> net.isControlled(u));
    }
}
