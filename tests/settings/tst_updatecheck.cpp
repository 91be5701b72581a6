/*
 * Drives the device page's update check, ChechIsUpDate, through a table of situations and compares
 * what it decides. Each row builds simulated devices in an UpdateBench and writes the firmware
 * images it names into the app folder. It also fills the page's device list from a short
 * description, sets the receiver and mouse version labels and may store an update failure record.
 * The return value, ReceiverCode and MouseBootPending are compared with the row, as is the stage
 * count on success. On failure, the text of the update dialog's label is compared with the message
 * the row names.
 */
#include "core/devicediscovery.h"
#include "core/devicestate.h"
#include "core/firmwareimages.h"
#include "core/registryvalues.h"
#include "settings/formsetting.h"
#include "settings/updaterepair.h"
#include "tests/settings/updatebench.h"
#include "tests/support/child.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QToolButton>

namespace {

constexpr auto &state = State;

// The simulated devices behind the list: what waits in boot mode for an image.
const QByteArray Plugged = "[M]\nType=Mouse\nCid=12\nMid=10\nCable=true\nCableVID=0x3D7A\n"
                           "CablePID=0x1201\n"
                           "[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n";
// A receiver left in boot mode; TwoReceiversWait appends a second one under section S, which the
// "two wait" row expects to end with SeveralDevicesText.
const QByteArray ReceiverWaits = "[R]\nType=Receiver\nKind=1\nVID=0x3D7A\nPID=0x1240\n"
                                 "BootMode=true\n";
const QByteArray TwoReceiversWait = ReceiverWaits + "[S]\nType=Receiver\nKind=1\nVID=0x3D7A\n"
                                                    "PID=0x1240\nBootMode=true\n";
const QByteArray MouseWaits = "[M]\nType=Mouse\nCid=12\nMid=10\nCable=true\nCableVID=0x3D7A\n"
                              "CablePID=0x1201\nBootMode=true\n";

// The device page's list from a short description, entries joined by ",": "R<kind>" a receiver
// (with its identifier), "C" the mouse on its cable; ":<mid>" and "/<cid>" change the model and
// customer of the first model (12, 10).
QList<DeviceAllInfo> listed(const QString &description)
{
    QList<DeviceAllInfo> list;
    // SkipEmptyParts turns an empty description into an empty list, as the "no device" row needs.
    for (QString item : description.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        DeviceAllInfo entry;
        entry.Cid = 12;
        entry.Mid = 10;
        // The customer suffix is cut first, so it must come last: "C:11/13" gives Mid 11 and Cid
        // 13, while in "C/13:11" the part "13:11" fails toInt and Cid becomes 0.
        if (item.contains(QLatin1Char('/'))) {
            entry.Cid = quint8(item.section(QLatin1Char('/'), 1).toInt());
            item = item.section(QLatin1Char('/'), 0, 0);
        }
        if (item.contains(QLatin1Char(':'))) {
            entry.Mid = quint8(item.section(QLatin1Char(':'), 1).toInt());
            item = item.section(QLatin1Char(':'), 0, 0);
        }
        // "R1,C:11" gives a kind-1 receiver with Cid 12 and Mid 10 at path-0, then a kind-2 cable
        // entry with Mid 11 at path-1; any item not starting with R becomes a cable entry.
        if (item.startsWith(QLatin1Char('R'))) {
            entry.Kind = quint8(item.mid(1).toInt());
            entry.Pid = QStringLiteral("0x1240");
            entry.ReceiverId = {0x11, 0x22, 0x33};
        } else {
            entry.Kind = 2;
            entry.Pid = QStringLiteral("0x1201");
        }
        entry.Wired = DeviceAllInfo::WiredFromKind(entry.Kind);
        // Paths are numbered by position, so repeated items such as "R1,R1" still get distinct
        // paths.
        entry.Path = QStringLiteral("path-%1").arg(list.size());
        list << entry;
    }
    return list;
}

// The page's message of that name.
QString pageText(const FormSetting &page, const QString &name)
{
    // Only page members are listed; a name missing here, such as NoImageText, gets an empty
    // QString from QMap::value, so check looks that one up on the dialog.
    const QMap<QString, QString> texts = {
        {QStringLiteral("UpToDateCaption"), page.UpToDateCaption},
        {QStringLiteral("DeviceNotFoundText"), page.DeviceNotFoundText},
        {QStringLiteral("SeveralDevicesText"), page.SeveralDevicesText},
        {QStringLiteral("DeviceMismatchText"), page.DeviceMismatchText},
        {QStringLiteral("WiredDeviceMissingText"), page.WiredDeviceMissingText},
        {QStringLiteral("NoMatchingDeviceText"), page.NoMatchingDeviceText},
        {QStringLiteral("SeveralWiredText"), page.SeveralWiredText},
        {QStringLiteral("SeveralReceiversText"), page.SeveralReceiversText},
    };
    return texts.value(name);
}

QString shownMessage(const UpDateRepair *dialog)
{
    // The dialog label that carries the check's message; the success rows expect it to stay empty.
    return child<QLabel>(dialog, QStringLiteral("ToolText_2"))->text();
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    // Removing the record both before and after every row keeps a failure stored by one row from
    // reaching the next.
    void init() { RegistryValues::RemoveUpdateFailInfo(); }
    void cleanup() { RegistryValues::RemoveUpdateFailInfo(); }

    // Two entries are the receiver and the mouse on its cable, to be updated; one entry is the
    // device that did not fail, beside the one the failure record names, which waits in boot mode;
    // whatever cannot start leaves a message in the update dialog.
    void check_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QString>("receiverVersion");
        QTest::addColumn<QString>("mouseVersion");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message"); // a text member of the page or the dialog
        // stages is compared only when result is true; mouseBootPending is 1 only in the two rows
        // whose devices are MouseWaits.
        QTest::addColumn<int>("stages");
        QTest::addColumn<int>("receiverCode");
        QTest::addColumn<int>("mouseBootPending");

        const QStringList both = {"receiver", "mouse"};
        // The first three rows change only the labels, v1.01 or v1.02 for the receiver and v1.04
        // or v1.05 for the mouse, and the expected stages fall from 2 to 1 to 0, ending in
        // UpToDateCaption.
        QTest::newRow("both newer") << Plugged << "R1,C"
                                    << "" << both << "v1.01"
                                    << "v1.04" << true << "" << 2 << 4 << 0;
        QTest::newRow("only the mouse newer") << Plugged << "R1,C"
                                              << "" << both << "v1.02"
                                              << "v1.04" << true << "" << 1 << 4 << 0;
        QTest::newRow("nothing newer") << Plugged << "R1,C"
                                       << "" << both << "v1.02"
                                       << "v1.05" << false << "UpToDateCaption" << 0 << 4 << 0;
        QTest::newRow("model ids differ")
            << Plugged << "R1,C:11"
            << "" << both << "v1.01"
            << "v1.04" << false << "DeviceMismatchText" << 0 << 0 << 0;
        QTest::newRow("no cable") << Plugged << "R1,R1"
                                  << "" << both << "v1.01"
                                  << "v1.04" << false << "WiredDeviceMissingText" << 0 << 0 << 0;
        QTest::newRow("receiver failed") << ReceiverWaits << "C"
                                         << "211,4,12,10" << both << ""
                                         << "v1.05" << true << "" << 1 << 4 << 0;
        QTest::newRow("receiver failed, the mouse newer too")
            << ReceiverWaits << "C"
            << "211,4,12,10" << both << ""
            << "v1.04" << true << "" << 2 << 4 << 0;
        QTest::newRow("mouse failed") << MouseWaits << "R1"
                                      << "210,4,12,10" << both << "v1.02"
                                      << "" << true << "" << 1 << 4 << 1;
        QTest::newRow("mouse failed, only the mouse on its cable")
            << MouseWaits << "C"
            << "210,4,12,10" << both << ""
            << "" << false << "DeviceMismatchText" << 0 << 0 << 1;
        QTest::newRow("another target")
            << ReceiverWaits << "C"
            << "7,4,12,10" << both << ""
            << "v1.05" << false << "NoMatchingDeviceText" << 0 << 0 << 0;
        // This record has three fields where the other rows give four.
        QTest::newRow("three items, receiver only")
            << ReceiverWaits << "R1"
            << "211,4,12" << both << "v1.02"
            << "" << false << "WiredDeviceMissingText" << 0 << 0 << 0;
        QTest::newRow("no device") << Plugged << ""
                                   << "211,4,12,10" << both << ""
                                   << "" << false << "NoMatchingDeviceText" << 0 << 0 << 0;
        // Only the mouse image is written, so the expected text is the dialog's NoImageText rather
        // than a page message.
        QTest::newRow("receiver failed, no image")
            << ReceiverWaits << "C"
            << "211,4,12,10" << QStringList{"mouse"} << ""
            << "v1.05" << false << "NoImageText" << 0 << 4 << 0;
        QTest::newRow("receiver failed, none waits")
            << Plugged << "C"
            << "211,4,12,10" << both << ""
            << "v1.05" << false << "DeviceNotFoundText" << 0 << 4 << 0;
        QTest::newRow("receiver failed, two wait")
            << TwoReceiversWait << "C"
            << "211,4,12,10" << both << ""
            << "v1.05" << false << "SeveralDevicesText" << 0 << 4 << 0;
        // C/13 lists the cable mouse with Cid 13, against the 12 that check passes to
        // SetConfigCid.
        QTest::newRow("receiver failed, another customer")
            << ReceiverWaits << "C/13"
            << "211,4,12,10" << both << ""
            << "v1.05" << false << "NoMatchingDeviceText" << 0 << 4 << 0;
        QTest::newRow("two on cables") << Plugged << "C,C,R1"
                                       << "" << both << ""
                                       << "" << false << "SeveralWiredText" << 0 << 0 << 0;
        QTest::newRow("two receivers") << Plugged << "R1,R1,C"
                                       << "" << both << ""
                                       << "" << false << "SeveralReceiversText" << 0 << 0 << 0;
    }
    void check()
    {
        QFETCH(QByteArray, devices);
        QFETCH(QString, list);
        QFETCH(QString, record);
        QFETCH(QStringList, images);
        QFETCH(QString, receiverVersion);
        QFETCH(QString, mouseVersion);
        QFETCH(bool, result);
        QFETCH(QString, message);
        QFETCH(int, stages);
        QFETCH(int, receiverCode);
        QFETCH(int, mouseBootPending);

        UpdateBench b(devices, false);
        QVERIFY(b.bench.ok());
        const QString app = b.bench.appFolder();
        // Images are written only when the row lists them; the receiver image's model name
        // "ZR35_RX4K" is the one later expected in RepairReceiverModelName.
        if (images.contains(QLatin1String("receiver")))
            writeFirmwareImage(app, QStringLiteral("rx4k.bin"), FirmwareImages::ReceiverTarget,
                               0x0102, "ZR35_RX4K");
        if (images.contains(QLatin1String("mouse")))
            writeFirmwareImage(app, QStringLiteral("m10.bin"), FirmwareImages::MouseTarget, 0x0105,
                               "ZR35_M10");
        FirmwareImages::SetConfigCid(12);
        // A list starting with the cable mouse selects with 2, the kind listed gives cable
        // entries; any other list, the empty one included, selects with 1.
        SettingsBench::select("current", list.startsWith(QLatin1Char('C')) ? 2 : 1);
        DeviceLists::instance()->DevicePageList.set(listed(list));
        b.page->SlotLabelText(0, receiverVersion);
        b.page->SlotLabelText(1, mouseVersion);
        if (!record.isEmpty())
            RegistryValues::SetUpdateFailInfo(record);
        // The dialog and the stage counter are reset before the call so text or stages left by an
        // earlier row are not counted.
        UpDateRepair *dialog = state().UpdateDialog;
        dialog->ResetUi();
        state().UpdateStageCount = 0;

        QCOMPARE(b.page->ChechIsUpDate(), result);
        QCOMPARE(state().ReceiverCode.load(), receiverCode);
        QCOMPARE(b.page->MouseBootPending, mouseBootPending);
        if (result) {
            QCOMPARE(state().UpdateStageCount.load(), stages);
            QCOMPARE(shownMessage(dialog), QString()); // the caller shows the ready layout
            // Only records starting with 211, the receiver-failed rows, check the name taken from
            // the receiver image written above.
            if (record.startsWith(QLatin1String("211")))
                QCOMPARE(b.page->RepairReceiverModelName, QStringLiteral("ZR35_RX4K"));
            // Only the "R1,C" rows check the new-firmware flag: 1 when the mouse label is v1.04,
            // otherwise 0.
            if (list == QLatin1String("R1,C"))
                QCOMPARE(int(state().MouseFirmwareNew.load()), mouseVersion == "v1.04" ? 1 : 0);
            return;
        }
        // NoImageText belongs to the dialog; every other failure message is a page member found
        // through pageText.
        const QString expected = message == QLatin1String("NoImageText")
                                     ? dialog->NoImageText
                                     : pageText(*b.page, message);
        // Fails with the message's name when pageText does not know it, instead of passing on two
        // empty texts.
        QVERIFY2(!expected.isEmpty(), qPrintable(message));
        QCOMPARE(shownMessage(dialog), expected);
        QCOMPARE(child<QToolButton>(dialog, QStringLiteral("NewHong_2"))->text(), dialog->OkText);
        // Among the failure rows only the UpToDateCaption row expects ReceiverUpToDate to be set.
        QCOMPARE(b.page->ReceiverUpToDate, message == QLatin1String("UpToDateCaption"));
        // Nothing of the check is written.
        QCOMPARE(RegistryValues::UpdateFailInfo(), record);
    }
};

ZR35_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
