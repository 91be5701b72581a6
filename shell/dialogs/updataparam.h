#pragma once

#include "core/record/flashdatamap.h"

#include <QDialog>
#include <QString>

#include <memory>

class QFrame;
class QLabel;
class QTimer;

class Ui_UpDataParam
{
public:
    QFrame *UpDataParamA;
    QLabel *label;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// The please-wait notice. Its caller starts it (StartUpData), sets the mode and runs it modally;
// 2500 ms later it does one piece of work and closes itself:
// - WaitMode: waits until the sensor and the button page have refilled themselves from the device
//   (after a factory reset, or whenever the device page's own instance was once asked to wait);
// - ImportMode: reads the settings file at ImportPath and applies it (stored and sent as one write;
//   the pages show it only once the device has taken it), or tells why not;
// - neither: when the last device service pass found the device offline, shows its cached record
//   and the offline notice; otherwise waits for the refresh like WaitMode.
// Every wait keeps the event loop running, so the device's records reach the pages meanwhile.
class UpDataParam : public QDialog
{
    Q_OBJECT
public:
    explicit UpDataParam(QWidget *parent = nullptr);
    ~UpDataParam() override;

    // Starts the 2500 ms single-shot timer of the work.
    void StartUpData();

    // Reads the settings file at `path` for the current model into *record: 0 accepted, 1 not a
    // readable settings file of this program, 2 another sensor or a DPI stage count the model
    // cannot take (SettingsFile::Result). Only an accepted file fills *record.
    static int ReadImportFile(const QString &path, FlashDataMap *record);
    // ImportResult of an import whose file was accepted but whose record the device did not
    // take: nothing was applied, and the offline notice says why (no refusal notice for it).
    static constexpr int ImportNotTaken = 3;

    // Tests only: every fixed delay of the dialog (before its work, between the checks of the
    // pages, the lingering after) is multiplied by `scale`; 1 in the program, where the user is
    // meant to see them. Tests shorten them instead of waiting real seconds. GUI thread.
    static void SetDelayScaleForTests(double scale);
    // Tests only: the longest wait for the pages to refill themselves, in milliseconds, whatever
    // the scale; 0 (the program) waits its twelve checks of 500 ms each, scaled. A test that is
    // not about a device too slow for the wait gives it the time a busy machine may take, while
    // the other delays stay short. GUI thread.
    static void SetPagesWaitForTests(int milliseconds);
    // Tests only: where an accepted import stops, as when the program is killed there: before the
    // device is written, or after the device took the record and before the macro files are
    // written. Nowhere in the program. GUI thread.
    enum class ImportStop
    {
        Nowhere,
        BeforeTheDevice,
        BeforeTheFiles,
    };
    static void StopImportForTests(ImportStop where);

    QString ImportPath;
    quint8 ImportMode = 0; // cleared by each import
    quint8 WaitMode = 0;   // never cleared: once set, every run waits
    // Set by a caller that holds the online check while this notice runs (the factory reset): a
    // wait that gives up does not raise the offline notice itself but sets WaitTimedOut, so that
    // the caller raises it once the check runs again and the notice closes when the device
    // answers.
    quint8 OfflineNoticeToCaller = 0;
    // The wait gave up with the device page still shown: the pages were not refilled, and no
    // offline notice over the wait has told the user that the device is away.
    bool WaitTimedOut = false;

public slots:
    void onTimeupDestroy();
    void SlotAllLanguage(int language);

private:
    // True once both pages show the device's record. False when the wait gave up or the user
    // closed an offline notice over it while the device stayed away (*toldOffline).
    bool WaitForPagesRefreshed(bool *toldOffline);
    void RunWait();
    void RunImport();
    // An accepted import: marked, stored and sent as one write, then its macro files and the
    // pages.
    void ApplyImport(const FlashDataMap &record);
    void RunReload();
    void RunRefresh();

    std::unique_ptr<Ui_UpDataParam> ui;
    QTimer *timer;
    // The offline notices open when this one was started, under it: they do not hold its work.
    int NoticesBelow = 0;
    QString ImageFolder;
};
