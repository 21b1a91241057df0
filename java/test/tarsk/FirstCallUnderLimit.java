package tarsk;

import tarsk.learning.DataSet;

/**
 * Runs in a virtual machine of its own for {@link FirstCallMemoryTest}: limits the address space of
 * the process to the given number of bytes more than it maps, then reads the data file named by
 * the first argument on a new thread, whose first engine call that is. Prints "ok" and the record
 * count, or "refused", the error code and the message on one line.
 */
public final class FirstCallUnderLimit {
    private FirstCallUnderLimit() {}

    /**
     * The read.
     *
     * @param args the data file, and the bytes the address space may grow by
     * @throws InterruptedException never
     */
    public static void main(String[] args) throws InterruptedException {
        if (!GlueProbe.limitAddressSpace(Long.parseLong(args[1]))) {
            System.out.println("no limit");
            return;
        }
        Thread reader = new Thread(() -> {
            try (DataSet data = new DataSet()) {
                data.readFile(args[0], null, -1, -1f, true);
                System.out.println("ok " + data.getRecordCount());
            } catch (TARSKException e) {
                System.out.println("refused " + e.getErrorCode() + " " + e.getMessage().replace('\n', ' '));
            }
        });
        reader.start();
        reader.join();
    }
}
