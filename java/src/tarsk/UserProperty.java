package tarsk;

/** One user property of a network or node: an identifier and a text. */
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
