#pragma once

#include <QColorDialog>
#include <QtGlobal>

// The DPI editors' colour dialog for a level. It is shown without blocking, so the device page can
// be left while it is open: once shown it counts as opened from the editor (the page closes it as
// it goes), and a colour accepted after the page was left, or once another device's page shows, is
// nobody's: nothing is stored, written or told. The page following the same mouse to its cable
// keeps it.
class LevelColorDialog : public QColorDialog
{
    Q_OBJECT
public:
    explicit LevelColorDialog(QWidget *editor);

    // Shows the dialog for the device selected now.
    void Open();

    // Hidden while the user picks a colour from the screen (the page went), the dialog ends the
    // pick as the user's Escape does: the pick holds the mouse and the keyboard until a click or
    // a key ends it, and would otherwise eat the user's next click wherever it goes.
    void setVisible(bool visible) override;

signals:
    // The colour the user accepted, for the device the dialog was opened for.
    void ColourChosen(const QColor &colour);

private:
    QWidget *Editor;
    // The selection the dialog was opened under; 0 before it was ever opened.
    quint64 OpenedFor = 0;
    // The Escape that ends a pick is being handed to the dialog.
    bool EndingPick = false;
};
