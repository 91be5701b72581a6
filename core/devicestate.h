#pragma once

#include "core/deviceallinfo.h"
#include "core/locked.h"
#include "core/record/flashdatamap.h"
#include "core/throttleclock.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <atomic>

class QTimer;
class UpDateRepair;
class Worker;
class WorkerThreadOwner;

// Records the device library fills through a pointer. Sizes are what the library writes into
// them; the unnamed bytes are passed to and from the library untouched.
struct DongleRGB
{
    quint8 Mode; // receiver LED mode 1, 2 or 3
    quint8 Rest[9];
};
static_assert(sizeof(DongleRGB) == 10, "the library reads and writes 10 bytes");

struct BatteryStatus
{
    quint8 Level;    // percent
    quint8 Charging; // non-zero while charging
    quint8 Unused[2];
};
static_assert(sizeof(BatteryStatus) == 4, "the library writes 4 bytes");

struct StatusChangedFlags
{
    // Index of the item in Changed; a non-zero byte means the device changed that item.
    enum Item
    {
        DpiStage = 0,
        ReportRate = 1,
        Configuration = 2,
        DpiLight = 3,
        LedBar = 5,
        Battery = 6
    };
    quint8 Changed[7];
};
static_assert(sizeof(StatusChangedFlags) == 7, "the library writes 7 bytes");

struct OnlineStatus
{
    quint8 Bytes[10]; // byte 6: 1 = mouse online; bytes 7..9: receiver identifier
    bool online() const { return Bytes[6] == 1; }
    QList<quint8> receiverId() const { return {Bytes[7], Bytes[8], Bytes[9]}; }
};
static_assert(sizeof(OnlineStatus) == 10, "the library writes at most 10 bytes");

Q_DECLARE_METATYPE(DongleRGB)

// The selected device: its description and the path the device library reaches it by, kept
// under one lock so that nobody reads the description of one device with the path of another,
// and the generation of the selection. The generation changes with every new selection (a set
// that changes the path is one) and when the device page is left: what the device service pass,
// the device's events and the current record were doing under an older generation no longer
// counts for the device the user now looks at.
// The page following the same mouse from its receiver to its cable is a new generation too (a new
// server, a record to read from the new connection), but the user still looks at the same mouse:
// what was asked for the mouse (continues()) still counts there.
class DeviceSelection
{
public:
    struct Snapshot
    {
        DeviceAllInfo Info;
        QByteArray Path;
        quint64 Generation = 0;
    };

    Snapshot get() const;
    quint64 generation() const { return m_generation.load(); }
    // A new selection: the description, its path and a new generation in one step.
    void select(const DeviceAllInfo &device);
    // The same device reached another way (the mouse on its cable in place of its receiver): a
    // new selection as select() makes, which continues the one it replaces.
    void follow(const DeviceAllInfo &device);
    // The same device under a new generation, which starts afresh.
    void renew();
    // Whether `generation` is this selection's or one it continues through follow(): what was
    // asked then was asked for the device the user still looks at. False for 0.
    bool continues(quint64 generation) const;
    // Runs f on the description, but only while the selection is still `generation`.
    template <typename F>
    bool updateIf(quint64 generation, F &&f)
    {
        const RankedLocker locker(&m_mutex, LockRank::Selection);
        if (m_generation.load() != generation)
            return false;
        const PathWatch watch(*this);
        std::forward<F>(f)(m_info);
        return true;
    }

    // The two halves under their own names, each with the get/set/with of a Locked value.
    class InfoView
    {
    public:
        explicit InfoView(DeviceSelection &selection) : m_selection(selection) {}
        DeviceAllInfo get() const;
        void set(DeviceAllInfo info);
        template <typename F>
        auto with(F &&f)
        {
            const RankedLocker locker(&m_selection.m_mutex, LockRank::Selection);
            const PathWatch watch(m_selection);
            return std::forward<F>(f)(m_selection.m_info);
        }

    private:
        DeviceSelection &m_selection;
    };

    class PathView
    {
    public:
        explicit PathView(DeviceSelection &selection) : m_selection(selection) {}
        QByteArray get() const;
        void set(QByteArray path);

    private:
        DeviceSelection &m_selection;
    };

private:
    // Starts a new generation when the description's path changed while it lived (the lock held).
    class PathWatch
    {
    public:
        explicit PathWatch(DeviceSelection &selection)
            : m_selection(selection), m_path(selection.m_info.Path)
        {}
        ~PathWatch()
        {
            if (m_selection.m_info.Path != m_path)
                m_selection.advance(false);
        }

    private:
        DeviceSelection &m_selection;
        const QString m_path;
    };

    // The next generation (the lock held); `followed` when it continues the one before.
    void advance(bool followed);

    mutable QMutex m_mutex;
    DeviceAllInfo m_info;
    QByteArray m_path;
    // Starts at 1: 0 stands for "read under no selection".
    std::atomic<quint64> m_generation{1};
    // The generation the device was selected with; the ones after it up to m_generation each
    // followed it to another connection. Under m_mutex.
    quint64 m_selectedAt = 1;
};

// Requests for a device service pass. Every request counts: a pass serves the requests made
// before it began, and the service runs again while more have been made since, so no request is
// lost to a pass that was already under way. Any thread.
class PassRequests
{
public:
    void request() { m_requested.fetch_add(1); }
    bool pending() const { return m_served.load() < m_requested.load(); }
    // What a pass that begins now serves.
    quint64 begin() const { return m_requested.load(); }
    void served(quint64 upTo);
    // Every request made until now counts as served.
    void clear() { served(m_requested.load()); }

private:
    std::atomic<quint64> m_requested{0};
    std::atomic<quint64> m_served{0};
};

// What the device link knows of its server, its reads and its writes. core/devicelink.h keeps
// it; nobody else reads or writes it.
struct DeviceLinkBook
{
    // Changes with every start and stop of the device server.
    quint64 ServerGeneration = 0;
    bool ServerRunning = false;
    // The selection generation the running server serves.
    quint64 ServerSelection = 0;
    // The selection generation CurrentFlashData was last read under; 0: never read.
    quint64 RecordReadFrom = 0;
    // Every change of CurrentFlashData, to tell whether a send carried the latest record.
    quint64 RecordVersion = 0;
    // Sends of the record begun and ended (written or refused).
    quint64 WritesStarted = 0;
    quint64 WritesDone = 0;
    // WritesStarted when the last whole reply was taken: what a reply to a read asked outside
    // the link is judged by.
    quint64 WritesAtLastRead = 0;
    // For each whole read asked and not yet answered, in order: WritesDone when it was asked.
    QList<quint64> PendingReads;
};

// The one device service object, as the starters of a pass read it (null while there is none).
// Only its owner (core/worker.h) puts it here and takes it away again. Any thread.
class WorkerThreadSlot
{
public:
    Worker *load() const { return m_worker.load(); }

private:
    friend class WorkerThreadOwner;
    std::atomic<Worker *> m_worker{nullptr};
};

// The process-wide state of the selected device and the flags that coordinate the pages, the
// device service pass (its own thread) and the device library's callback threads. One instance,
// created on first use and never destroyed (library threads may still run while the process
// exits).
//
// Thread rules:
// - Flags and small numbers are atomics: read and write them from any thread.
// - The record, the device descriptions, the texts and the library cells are Locked values: take
//   a copy with get(), replace with set(), or change in place with with(). No lock is ever held
//   across a blocking hub emission or a library call.
// - CurrentDeviceInfo and DevicePath are the two halves of one Selection. DevicePath is the
//   program's own copy of the path (never a pointer into a library array). A pass reads the
//   selection once, whole, with Selection.get().
// - The record is changed and sent only through core/devicelink.h, which knows which device it
//   was read from and which writes it carries.
// Ordering the pages and the device service rely on:
// - a starter requests a pass (ReadAllPending) before it starts WorkerThread;
// - the device-event callback fills CurrentFlashData completely before it emits copies;
// - pages receive records by value (a get() copy), never a pointer into CurrentFlashData;
// - the signals that carry records from the callback to the pages are blocking queued
//   (ConnectBlocking), so the callback waits until each page has filled itself.
class DeviceState
{
public:
    static DeviceState *instance();

    // Tests only: puts every value back to its initial value. Call it only while no other thread
    // uses the state (no device server, no service pass running).
    static void ResetForTest();

    // The selected device and its record. Their locks nest in one order (core/lockorder.h):
    // Link, then Selection (CurrentDeviceInfo, DevicePath), then CurrentFlashData, then any other
    // value below; a thread holding one takes only those after it. The link's book is taken
    // first because whatever is judged against it (the selection a reply belongs to, the record
    // and the cache name it changes) must not change while it is judged; a debug build ends the
    // program at a lock taken out of this order.
    Locked<FlashDataMap> CurrentFlashData{LockRank::Record}; // all zero until the first read
    DeviceSelection Selection;
    DeviceSelection::InfoView CurrentDeviceInfo{Selection};
    DeviceSelection::PathView DevicePath{
        Selection}; // "" until the service sets its placeholder "a"
    Locked<DeviceLinkBook> Link{LockRank::Link};
    Locked<QString> DeviceCacheName;
    Locked<QString> OnlineCacheName;
    Locked<QList<qint32>> KeptKeySlots;

    // Library cells, zero-filled at start.
    Locked<DongleRGB> CurrentDongleRGB;
    Locked<BatteryStatus> BatteryCell;
    Locked<StatusChangedFlags> StatusChangedCell;
    Locked<OnlineStatus> HomeOnlineStatusCell;
    Locked<OnlineStatus> DeviceOnlineStatusCell;

    // Device service and device-event coordination.
    PassRequests ReadAllPending;
    std::atomic<quint8> DeviceOnline{0};
    std::atomic<quint8> OnlineAtLastRead{0};
    std::atomic<quint8> LastPassOnline{0};
    // Requests of the online check (core/worker.h): poll the device until it answers, then close
    // the offline notice (RecheckOnline); read it again once it answers (RereadWhenOnline); let
    // that read refresh the pages and announce it as a wait (RereadRequested). Each holds the
    // selection generation that raised it, 0 when none waits (core/selectionmark.h): a new
    // selection or leaving the page drops it, and a device that does not answer raises its own.
    // Each is made for the device, so it follows the device to another connection
    // (DeviceSelection::continues).
    std::atomic<quint64> RecheckOnline{0};
    std::atomic<quint64> RereadWhenOnline{0};
    std::atomic<quint64> RereadRequested{0};
    // Set while the offline notice shown is about a write the device answered for but did not
    // take: its answering again is no news, so the online check leaves that notice to the user.
    // Cleared when the notice closes.
    std::atomic<quint8> KeepOfflineNotice{0};
    // A factory reset waits for the device's next whole record: that record clears the keys and
    // macros (ResetClearPending) and does not read back the receiver settings the reset has just
    // set (ResetSkipReceiverRead). Each holds the selection generation of the reset that set it,
    // 0 when none waits: a whole record read under any other selection (another device, or the
    // same one opened again) is not the reset's. Leaving the page and stopping the server clear
    // them.
    std::atomic<quint64> ResetClearPending{0};
    // The path of the device a reset left with its battery optimisation off (core/
    // batteryoptimize.h); empty when no device owes it.
    Locked<QByteArray> BatteryOptimizeOwedBy;
    std::atomic<quint64> ResetSkipReceiverRead{0};
    std::atomic<quint8> ImportBusy{0};
    // 1 from the opening of the device page until the main window shows the home page again.
    // Only the GUI thread writes it; ask DevicePageShown() or DevicePageTakesWork() rather than
    // read it alone.
    std::atomic<qint32> OnDevicePage{0};
    // The device page has been left and not opened again: set as the leaving begins, while a
    // close or the back arrow still waits for the device with the page shown, and cleared as the
    // page opens. What the page queued or timed before (the service pass's refresh and its
    // announcement, the please-wait's work, an import, the offline notice) starts no more.
    std::atomic<quint8> DevicePageLeft{0};
    std::atomic<quint8> WriteEnabled{0};
    std::atomic<quint8> SensorFilling{0};
    std::atomic<quint8> ButtonFilling{0};
    std::atomic<quint8> LightFilling{0};
    std::atomic<quint8> SensorUiUpdated{0};
    std::atomic<quint8> ButtonUiUpdated{0};
    std::atomic<qint32> ShowBatteryValueSetting{0};
    WorkerThreadSlot WorkerThread;
    std::atomic<QTimer *> OnlineCheckTimer{nullptr};
    // Invalid (not started) until the service object starts it; monotonic, so a clock change
    // cannot stretch or skip the 3000 ms re-read throttle.
    Locked<ThrottleClock> ConfigRereadTimer;

    // Firmware update and repair.
    std::atomic<quint8> UpdateIdle{1};
    std::atomic<quint8> UpdateChecking{0};
    std::atomic<quint8> AutoRepairRunning{0};
    // Whether the last new-firmware check offered a receiver (mouse) image. Written by the callers
    // of CheckNewFirmware (the device page's hot-plug handling, the home page's selection, the
    // settings page), cleared when an update ends.
    std::atomic<quint8> ReceiverFirmwareNew{0};
    std::atomic<quint8> MouseFirmwareNew{0};
    // The update engine's run, shared with its library callback: each target's state (0 idle,
    // 1 upgrade running, 2 done, 3 failed, 4 nothing to install), the target (210 mouse, 211
    // receiver) of the upgrade last started, the receiver class (0, 1, 2, 4, 8) it names images
    // by, and how many targets (1 or 2) the update has, which splits the progress.
    std::atomic<qint32> MouseUpdateState{0};
    std::atomic<qint32> ReceiverUpdateState{0};
    std::atomic<qint32> UpdateTarget{0};
    std::atomic<qint32> ReceiverCode{0};
    std::atomic<qint32> UpdateStageCount{1};
    Locked<QString> UpdateWarningText;
    // The settings page's one update and repair dialog, held for the whole run. GUI thread only.
    UpDateRepair *UpdateDialog = nullptr;

    // Pairing from the home page: when PairDeviceSet is 1 the pairing dialog pairs PairDeviceInfo.
    std::atomic<quint8> PairDeviceSet{0};
    Locked<DeviceAllInfo> PairDeviceInfo;
    // The pairing under way, shared by the pairing dialog and its device-library callback:
    // PairResult 0 idle, 1 pairing, 2 paired, 3 failed (core/pairevent.h); PairActive while a
    // pairing request is outstanding; PairPageRestore while a pairing started on the device page
    // holds that page: the pairing runs the receiver's server with its own callback, so the page
    // takes no work until the pairing gives it back. A hold never makes the page shown: the
    // pairing's end only lets go of it, whatever page shows by then.
    std::atomic<qint32> PairResult{0};
    std::atomic<quint8> PairActive{0};
    std::atomic<quint8> PairPageRestore{0};

    // Main window, home page, notices and import.
    std::atomic<qint32> CurrentLanguage{0};
    std::atomic<quint8> MacroRecording{0};
    std::atomic<qint32> MouseOffLineMode{0};
    Locked<QString> HomeNoticeText;
    std::atomic<quint8> ImportDialogOpen{0};
    std::atomic<qint32> ImportResult{0};

    // The device page shows the selected device and is not being left. Any thread.
    bool DevicePageShown() const { return OnDevicePage.load() == 1 && !DevicePageLeft.load(); }
    // The device page takes work: it is shown and no pairing holds it. The service passes, the
    // online check, the parameter update and the device server are for such a page only. Any
    // thread.
    bool DevicePageTakesWork() const { return DevicePageShown() && !PairPageRestore.load(); }

private:
    DeviceState() = default;
    DeviceState(const DeviceState &) = delete;
    DeviceState &operator=(const DeviceState &) = delete;
};

// The one DeviceState, as every page and the device side reach it. Any thread.
inline DeviceState &State()
{
    return *DeviceState::instance();
}
