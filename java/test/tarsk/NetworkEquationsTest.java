package tarsk;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;
import static tarsk.IdForms.done;
import static tarsk.IdForms.form;
import static tarsk.Nets.d;
import static tarsk.Nets.failsWithCode;
import static tarsk.Nets.ids;
import static tarsk.Refusals.refused;

import java.util.Arrays;
import org.junit.Test;

/** Equation texts of equation nodes, user-defined functions and the expressions of MAU nodes. */
public class NetworkEquationsTest extends NetworkFixture {
    static final int MAU = 520;

    /** a, b chance nodes; x an equation node; M a MAU node over utilities U and V. */
    private static Network fixture(Network n) {
        Nets.cpt(n, "a", ids("a0", "a1"), ids(), d(0.5, 0.5));
        Nets.cpt(n, "b", ids("b0", "b1"), ids(), d(0.5, 0.5));
        n.addNode(Nets.EQUATION, "x");
        n.addNode(Nets.UTILITY, "U");
        n.addNode(Nets.UTILITY, "V");
        n.addNode(MAU, "M");
        return n;
    }

    @Test
    public void anEquationMakesTheNodesItNamesTheParents() {
        int a = Nets.cpt(net, "a", ids("a0", "a1"), ids(), d(0.5, 0.5));
        Nets.cpt(net, "b", ids("b0", "b1"), ids(), d(0.5, 0.5));
        int x = net.addNode(Nets.EQUATION, "x");
        assertEquals("x=0", net.getNodeEquation(x));
        net.addArc(a, x);
        net.setNodeEquation(x, "x = Sqrt(b) + 2 * b");
        assertEquals("x=Sqrt(b)+2*b", net.getNodeEquation("x"));
        assertArrayEquals(ids("b"), net.getParentIds(x));
        assertFalse(net.isNodeEquationConstant(x));
        assertTrue(net.isNodeEquationDeterministic("x"));
        failsWithCode(-51, "TARSK error -51 in function EvaluateConstant"
            + ". \nThe equation of node 'x' is no constant: it uses its parents or draws random numbers",
                () -> net.getNodeEquationConstant(x));

        net.setNodeEquation("x", "x = 2^3 - 1.5");
        assertArrayEquals(ids(), net.getParentIds(x));
        assertTrue(net.isNodeEquationConstant("x"));
        assertEquals(6.5, net.getNodeEquationConstant(x), 0);

        net.setNodeEquation(x, "x = Normal(a, 1)");
        assertFalse(net.isNodeEquationDeterministic(x));
        assertFalse(net.isNodeEquationConstant(x));
    }

    /** A constant whose value is NaN or infinite (a literal beyond the largest double reads as infinity). */
    @Test
    public void aConstantThatIsNoNumberFailsTheUpdateNamingTheNode() {
        int x = net.addNode(Nets.EQUATION, "N0");
        for (String text : new String[] {"N0 = 0/0", "N0 = Sqrt(-1)", "N0 = 1e400"}) {
            net.setNodeEquation(x, text);
            failsWithCode(-5, "TARSK error -5 in function UpdateBeliefs. \nNo valid samples were generated for node N0: "
                    + "every value its equation gave was not a number (NaN or infinite)", net::updateBeliefs);
            assertFalse(text, net.isValueValid(x));
        }
        net.setNodeEquation(x, "N0 = 2");
        net.updateBeliefs();
        assertTrue(net.isValueValid(x));
    }

    @Test
    public void aRefusedEquationNamesItsPositionAndLeavesTheNodeAsItWas() {
        Network n = fixture(net);
        n.setNodeEquation("x", "x = a + b");
        // The first unknown name, at position 4.
        failsWithCode(-2, "TARSK error -2 in function SetEquation. \nInvalid equation, error at position 4: "
                + "Unknown node identifier: 'r'", () -> n.setNodeEquation("x", "x = r + q"));
        TARSKException e = assertThrows(TARSKException.class, () -> n.setNodeEquation(2, "x = a +"));
        assertEquals(-2, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().startsWith(
                "TARSK error -2 in function SetEquation. \nInvalid equation, error at position "));
        assertEquals("x=a+b", n.getNodeEquation("x"));
        assertArrayEquals(ids("a", "b"), n.getParentIds("x"));
        // The conditional binds loosest: without parentheses its condition takes the '='.
        failsWithCode(-2, "TARSK error -2 in function SetEquation. \nInvalid equation, error at position 0: "
                + "Toplevel '=' sign missing in equation: '?:' binds more loosely than '=', so the conditional needs "
                + "parentheses, as in y = (c ? a : b)", () -> n.setNodeEquation("x", "x = a < 0 ? -a : 2*a"));
        n.setNodeEquation("x", "x = (a < 0 ? -a : 2*a)");
        assertArrayEquals(ids("a"), n.getParentIds("x"));
    }

    @Test
    public void argumentChecks() {
        Network n = fixture(net);
        String notEquation = "Node 'a' must be of type Equation";
        String notMau = "Node 'x' must be of type MAU";
        String notPlate = "Only equation plate nodes have temporal equations";
        Refusals.all(
            refused(notEquation, () -> n.setNodeEquation(0, "a = 1")),
            refused(notEquation, () -> n.getNodeEquation("a")),
            refused(notEquation, () -> n.getNodeEquationConstant(0)),
            refused(notEquation, () -> n.isNodeEquationConstant("a")),
            refused(notEquation, () -> n.isNodeEquationDeterministic(0)),
            refused(notEquation, () -> n.getNodeTemporalEquations(0)),
            refused(notEquation, () -> n.setNodeTemporalEquations("a", null)),
            refused("Invalid node handle: 99", () -> n.setNodeEquation(99, null)),
            refused("Invalid node handle: -1", () -> n.getNodeEquation(-1)),
            refused("Invalid node identifier: 'q'", () -> n.setNodeEquation("q", "q = 1")),
            refused("Unexpected null Java string: parameter 'equation' of Network.setNodeEquation",
                    () -> n.setNodeEquation(2, null)),
            // The node is checked for a plate before the array is looked at.
            refused(notPlate, () -> n.getNodeTemporalEquations("x")),
            refused(notPlate, () -> n.setNodeTemporalEquations(2, null)),
            refused(notPlate, () -> n.setNodeTemporalEquations("x", ids("x[1] = 1"))),
            refused("Function definition array cannot be null", () -> n.setExtFunctions(null)),
            refused("Unexpected null Java string: element 1 of parameter 'definitions' of Network.setExtFunctions",
                    () -> n.setExtFunctions(ids("f(y) = y", null))),
            refused(notMau, () -> n.getMauExpressions(2)),
            refused(notMau, () -> n.setMauExpressions("x", ids("U"))),
            refused("Invalid node handle: 99", () -> n.setMauExpressions(99, null)),
            refused("Unexpected null Java string: element 0 of parameter 'expressions' of Network.setMauExpressions",
                    () -> n.setMauExpressions("M", ids((String) null)))
        );
        assertArrayEquals(ids(), n.getExtFunctions());
        assertArrayEquals(ids(), n.getMauExpressions("M"));
    }

    @Test
    public void userFunctionsAreReplacedAsAWhole() {
        int x = net.addNode(Nets.EQUATION, "x");
        assertArrayEquals(ids(), net.getExtFunctions());
        net.setExtFunctions(ids("sq(v) = v * v", "Noisy(v) = v + Normal(0, 1)"));
        // Random functions are listed too.
        assertArrayEquals(ids("sq(v)=v*v", "Noisy(v)=v+Normal(0,1)"), net.getExtFunctions());
        net.setNodeEquation(x, "x = sq(3) + 0.5");
        assertEquals(9.5, net.getNodeEquationConstant(x), 0);

        failsWithCode(-4, "TARSK error -4 in function SetExtFunctions. \nError in function #1 at position 6: "
                + "Cannot redefine function f", () -> net.setExtFunctions(ids("f(x) = x", "F(y) = y")));
        // The refused set left the previous one, which x still uses.
        assertArrayEquals(ids("sq(v)=v*v", "Noisy(v)=v+Normal(0,1)"), net.getExtFunctions());
        // Removing a function x calls is refused by x: no function text is at fault.
        failsWithCode(-4, "TARSK error -4 in function SetExtFunctions. \nA node calls a function the new set does "
                + "not define: sq: function not found in node x", () -> net.setExtFunctions(ids()));
        assertArrayEquals(ids("sq(v)=v*v", "Noisy(v)=v+Normal(0,1)"), net.getExtFunctions());

        net.setNodeEquation(x, "x = 1");
        net.setExtFunctions(ids());
        assertArrayEquals(ids(), net.getExtFunctions());
    }

    @Test
    public void mauExpressionsReplaceTheWeights() {
        Network n = fixture(net);
        int m = n.getNode("M");
        assertArrayEquals(ids(), n.getMauExpressions(m));
        n.setMauExpressions(m, ids("U * 2 + V"));
        assertArrayEquals(ids("U*2+V"), n.getMauExpressions("M"));
        assertArrayEquals(ids("U", "V"), n.getParentIds(m));
        // One expression per configuration of the decision parents; there are none.
        failsWithCode(-2, "TARSK error -2 in function SetExpressions. \nWrong vector size"
            + ": node 'M' needs 1 expressions, one per configuration of its decision parents, not 2",
                      () -> n.setMauExpressions(m, ids("U", "V")));
        TARSKException e = assertThrows(TARSKException.class, () -> n.setMauExpressions("M", ids("U *")));
        assertEquals(-2, e.getErrorCode());
        assertTrue(e.getMessage(), e.getMessage().startsWith(
                "TARSK error -2 in function SetExpressions. \nCan't parse expression at index 0, error at position "));
        assertArrayEquals(ids("U*2+V"), n.getMauExpressions(m));
        n.setMauExpressions(m, null);
        assertArrayEquals(ids(), n.getMauExpressions(m));
        n.setMauExpressions("M", ids("V"));
        n.setMauExpressions("M", ids());
        assertArrayEquals(ids(), n.getMauExpressions("M"));
    }

    @Test
    public void textsReadTheSameUnderADecimalCommaLocale() throws Throwable {
        GlueProbe probe = new GlueProbe();
        try {
            DecimalComma.run(probe, () -> {
                int x = net.addNode(Nets.EQUATION, "x");
                net.addNode(Nets.UTILITY, "U");
                int m = net.addNode(MAU, "M");
                net.setExtFunctions(ids("half(v) = v * 0.5"));
                net.setNodeEquation(x, "x = half(2.5) + 1.25");
                assertEquals("x=half(2.5)+1.25", net.getNodeEquation(x));
                assertEquals(2.5, net.getNodeEquationConstant(x), 0);
                assertArrayEquals(ids("half(v)=v*0.5"), net.getExtFunctions());
                net.setMauExpressions(m, ids("U * 0.25"));
                assertArrayEquals(ids("U*0.25"), net.getMauExpressions(m));
            });
        } finally {
            probe.close();
        }
    }

    private static String state(Network n) {
        return n.getNodeEquation("x") + Arrays.toString(n.getParentIds("x")) + Arrays.toString(n.getMauExpressions("M"))
                + Arrays.toString(n.getParentIds("M"));
    }

    @Test
    public void identifierFormsAnswerAsHandleForms() {
        IdForms.sameAsHandleForms(() -> fixture(new Network()), NetworkEquationsTest::state,
            form("setNodeEquation", n -> { n.setNodeEquation(2, "x = a * b"); return done(); },
                 n -> { n.setNodeEquation("x", "x = a * b"); return done(); }),
            form("setNodeEquation(refused)", n -> { n.setNodeEquation(2, "x = +"); return done(); },
                 n -> { n.setNodeEquation("x", "x = +"); return done(); }),
            form("getNodeEquation", n -> n.getNodeEquation(2), n -> n.getNodeEquation("x")),
            form("getNodeEquationConstant", n -> n.getNodeEquationConstant(2), n -> n.getNodeEquationConstant("x")),
            form("isNodeEquationConstant", n -> n.isNodeEquationConstant(2), n -> n.isNodeEquationConstant("x")),
            form("isNodeEquationDeterministic", n -> n.isNodeEquationDeterministic(2),
                 n -> n.isNodeEquationDeterministic("x")),
            form("getNodeTemporalEquations", n -> n.getNodeTemporalEquations(2),
                 n -> n.getNodeTemporalEquations("x")),
            form("setNodeTemporalEquations", n -> { n.setNodeTemporalEquations(2, ids()); return done(); },
                 n -> { n.setNodeTemporalEquations("x", ids()); return done(); }),
            form("getMauExpressions", n -> { n.setMauExpressions(5, ids("V")); return n.getMauExpressions(5); },
                 n -> { n.setMauExpressions(5, ids("V")); return n.getMauExpressions("M"); }),
            form("setMauExpressions", n -> { n.setMauExpressions(5, ids("U - V")); return done(); },
                 n -> { n.setMauExpressions("M", ids("U - V")); return done(); }));
    }
}
