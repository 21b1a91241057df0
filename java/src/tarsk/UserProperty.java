package tarsk;

/**
 * One user property of a network or node: an identifier and a text.
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.setUserProperties(new UserProperty[] {new UserProperty("reviewed_by", "the clinic")});
 *     System.out.println(net.getUserProperties()[0]);
 * }
 * }</pre>
 */
public class UserProperty {
    /** The identifier of the property. */
    public String name;
    /** The value of the property. */
    public String value;

    /**
     * Makes a property.
     *
     * @param name the identifier
     * @param value the value
     */
    public UserProperty(String name, String value) {
        this.name = name;
        this.value = value;
    }

    @Override
    public String toString() {
        return name + "=" + value;
    }
}
