package tarsk;

/**
 * One documentation link of a node or outcome: a title and a path.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     int x = net.addNode(NodeType.CPT, "XRay");
 *     net.setNodeDocumentation(x, new DocItemInfo[] {new DocItemInfo("Reading an X-ray", "docs/xray.html")});
 *     System.out.println(net.getNodeDocumentation(x)[0]);
 * }
 * }</pre>
 */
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
