package tarsk;

/** One user property of a network or node: an identifier and a text. */
public class UserProperty {
    public String name;
    public String value;

    public UserProperty(String name, String value) {
        this.name = name;
        this.value = value;
    }

    @Override
    public String toString() {
        return name + "=" + value;
    }
}
