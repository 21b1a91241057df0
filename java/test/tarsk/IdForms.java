package tarsk;

import static org.junit.Assert.assertEquals;

import java.util.Arrays;
import java.util.function.Function;
import java.util.function.Supplier;

/**
 * Checks that the identifier forms of network methods (a node or parent given by its identifier)
 * answer as their handle or position forms and make the same changes.
 */
final class IdForms {
    interface Call {
        Object call(Network net) throws Throwable;
    }

    static final class Form {
        final String name;
        final Call byHandle;
        final Call byId;

        Form(String name, Call byHandle, Call byId) {
            this.name = name;
            this.byHandle = byHandle;
            this.byId = byId;
        }
    }

    private IdForms() {
    }

    static Form form(String name, Call byHandle, Call byId) {
        return new Form(name, byHandle, byId);
    }

    /** For the setters of the tables: a call that returns nothing. */
    static Object done() {
        return null;
    }

    /** The result of the call as text (arrays element by element), or its exception's code and message. */
    static String outcome(Call call, Network net) {
        try {
            Object value = call.call(net);
            return value != null && value.getClass().isArray() ? Arrays.deepToString(new Object[] {value})
                    : String.valueOf(value);
        } catch (TARSKException e) {
            return "TARSKException " + e.getErrorCode() + ": " + e.getMessage();
        } catch (Throwable e) {
            throw new AssertionError(e);
        }
    }

    /**
     * Each form runs on two fresh fixtures, once by handle and once by identifier: both give the same
     * outcome and leave the same state behind.
     */
    static void sameAsHandleForms(Supplier<Network> fixture, Function<Network, String> state, Form... forms) {
        for (Form f : forms) {
            Network byHandle = fixture.get();
            Network byId = fixture.get();
            try {
                assertEquals(f.name, outcome(f.byHandle, byHandle), outcome(f.byId, byId));
                assertEquals(f.name, state.apply(byHandle), state.apply(byId));
            } finally {
                byHandle.close();
                byId.close();
            }
        }
    }
}
