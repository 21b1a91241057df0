package tarsk;

import java.awt.Rectangle;

/** A text shown in a submodel, with its rectangle (top-left corner and size). */
public class TextBox {
    public String text;
    public Rectangle position;

    public TextBox(String text, Rectangle position) {
        this.text = text;
        this.position = position;
    }
}
