package tarsk;

/** One documentation link of a node or outcome: a title and a path. */
public class DocItemInfo {
    /** The title of the link. */
    public String title;
    /** Where the document lies: a path or an address. */
    public String path;

    /**
     * Makes a link.
     *
     * @param title the title
     * @param path the path or address
     */
    public DocItemInfo(String title, String path) {
        this.title = title;
        this.path = path;
    }

    @Override
    public String toString() {
        return title + " (" + path + ")";
    }
}
