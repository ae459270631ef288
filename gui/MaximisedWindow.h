#pragma once

class QWidget;

// The windows that show wide tables and charts open maximised, as their
// forms are laid out for a large desktop. Such a window offers the title
// bar's maximise button: a window manager that keeps to the buttons a window
// offers (xfwm4) maximises no window without one, and leaves it at the size
// of its form instead.
class MaximisedWindow
{
public:
    // Asks for the window to be shown maximised, with a maximise button and
    // without the context-help button, which these windows have no use for.
    static void ask(QWidget* window);
};
