package tarsk;

/**
 * A child program of {@link WrapperTest}: uses the package once and prints the class and message
 * of what that throws (the library cannot be loaded in the child's settings).
 */
public final class LoadLibraryProbe {
    private LoadLibraryProbe() {
    }

    public static void main(String[] args) {
        try {
            System.out.println("loaded " + Wrapper.getLibraryVersion());
        } catch (Throwable e) {
            System.out.println(e.getClass().getName() + " " + e.getMessage());
        }
    }
}
