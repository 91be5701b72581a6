#pragma once

#include <QObject>

class QEvent;

// Whether the device-offline notice may open: once per action of the user. Not while one is open
// (MouseOffLine::NoticesOpen), and, once it has closed, not again until the user gives the program
// new input (a press of a mouse button or a key, a turn of the wheel, a touch). A control that goes
// on by itself after a refused write, a second write of the same click (each row bound to one
// macro, the radio that went off and the one that came on) add no notice to the one the user has
// read.
class OfflineNoticeGate : public QObject
{
public:
    // Watches the whole program's input for as long as it lives.
    explicit OfflineNoticeGate(QObject *parent);

    static bool IsOpen();
    bool MayOpen() const { return !IsOpen() && !AwaitingInput; }
    // After the notice's modal run.
    void Closed() { AwaitingInput = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool AwaitingInput = false;
};
