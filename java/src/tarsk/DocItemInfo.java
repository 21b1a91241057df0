package tarsk;

/** One documentation link of a node or outcome: a title and a path. */
public class DocItemInfo {
    public String title;
    public String path;

    public DocItemInfo(String title, String path) {
        this.title = title;
        this.path = path;
    }

    @Override
    public String toString() {
        return title + " (" + path + ")";
    }
}
