#pragma once

#include <QDialog>

#include <memory>

class QFrame;
class QLabel;
class QToolButton;

class Ui_MouseOffLine
{
public:
    QFrame *MouseOffLineA;
    QToolButton *CloseButton;
    QLabel *label;
    QToolButton *NewHong;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// Tells the user that the mouse cannot be reached, that the pages did not refresh in time, or that
// a saved macro waits for the mouse (MouseOffLineMode, OfflineNotice in core/postmsg.h). It closes
// by itself when the device service finds the mouse again.
class MouseOffLine : public QDialog
{
    Q_OBJECT
public:
    explicit MouseOffLine(QWidget *parent = nullptr);
    ~MouseOffLine() override;

    // How many of these notices are open now, and how many have ended in this run: a wait under
    // one is held by it, and once it has ended looks again at the device. GUI thread.
    static int NoticesOpen();
    static quint64 NoticesEnded();

private slots:
    void on_NewHong_clicked();
    void on_CloseButton_clicked();
    void SlotAllLanguage(int language);

private:
    std::unique_ptr<Ui_MouseOffLine> ui;
};
