package tarsk;

import org.junit.function.ThrowingRunnable;

/** Tables of calls that must fail, each with its exact message (and engine code). */
final class Refusals {
    static final class Case {
        final int code;
        final String message;
        final ThrowingRunnable call;

        Case(int code, String message, ThrowingRunnable call) {
            this.code = code;
            this.message = message;
            this.call = call;
        }
    }

    private Refusals() {
    }

    /** A refusal by an argument check: a TARSKException of exactly this message and code 0. */
    static Case refused(String message, ThrowingRunnable call) {
        return new Case(0, message, call);
    }

    /** A refusal by the engine: its code and the message naming the operation. */
    static Case refused(int code, String message, ThrowingRunnable call) {
        return new Case(code, message, call);
    }

    static void all(Case... cases) {
        each(() -> { }, cases);
    }

    /** Every call fails as its case says, and after each the check still holds. */
    static void each(ThrowingRunnable unchanged, Case... cases) {
        for (Case c : cases) {
            Nets.failsWithCode(c.code, c.message, c.call);
            try {
                unchanged.run();
            } catch (RuntimeException | Error e) {
                throw e;
            } catch (Throwable e) {
                throw new AssertionError(e);
            }
        }
    }
}
