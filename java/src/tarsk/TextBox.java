package tarsk;

import java.awt.Rectangle;

/**
 * A text shown in a submodel, with its rectangle (top-left corner and size).
 * <pre>{@code
 * try (Network net = new Network()) {
 *     net.addTextBox(net.getMainSubmodel(), new TextBox("Checked by the clinic", new java.awt.Rectangle(10, 10, 160, 30)));
 *     System.out.println(net.getTextBox(net.getMainSubmodel(), 0).text);
 * }
 * }</pre>
 */
public class TextBox {
    /** The text. */
    public String text;
    /** Where the box lies in the window of its submodel, in pixels. */
    public Rectangle position;

    /**
     * Makes a text box.
     *
     * @param text the text
     * @param position where it lies, in pixels
     */
    public TextBox(String text, Rectangle position) {
        this.text = text;
        this.position = position;
    }
}
