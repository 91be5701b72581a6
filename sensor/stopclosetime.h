#pragma once

#include "sensor/heldrecord.h"

#include <QFrame>

#include <memory>

class MyConmboBox;

class Ui_StopCloseTime
{
public:
    MyConmboBox *StopClose;

    void setupUi(QFrame *frame);
    void retranslateUi(QFrame *frame);
};

// The sleep-time panel: one list of eleven times from 10 seconds to 40 minutes. A time the user
// picks is written to the device (WriteSleepTime, in units of 10 seconds); the settings page and
// the lighting page host it as "frameClose" and set its entries' texts and the selected entry.
// A time the mouse did not take is not shown.
class StopCloseTime : public QFrame, public HeldRecordView
{
    Q_OBJECT
public:
    explicit StopCloseTime(QWidget *parent = nullptr);
    ~StopCloseTime() override;

    // Selects entry 0..10 without writing anything; other indexes change nothing.
    void SetIndex(int index);
    void SetItemText(int index, const QString &text);
    // The stored time selected without writing; no entry for a time the list does not have.
    void ShowHeldRecord(const FlashDataMap &record) override;

private slots:
    void on_StopClose_activated(int index);

private:
    std::unique_ptr<Ui_StopCloseTime> ui;
};
