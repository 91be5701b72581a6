/*
 * Reads every group of the shipped file through the shared ConfigIni, which initTestCase fetches
 * once and every case uses. verifyCoded opens the same file again with QSettings to check the
 * stored coded text itself. model_data turns DeviceTotal into one row per Drive group, so the
 * model case checks each model. Two cases compare ConfigIni's reading with its built-in colour
 * defaults and with ModelConfig's own reader, so a change to the file or to either reader shows up
 * here.
 */
#include "core/configini.h"
#include "platform/devicelib/modelconfig.h"
#include "tests/support/helperchecks.h"
#include "tests/support/testmain.h"

#include <QRegularExpression>
#include <QSettings>

// Checks the Config.ini the build copies into the app folder: every model carries the keys the
// program reads, in the forms its readers take them.
namespace {

// Group of the keys for the whole file; each model's keys live in Drive1 up to the DeviceTotal-th
// Drive group.
const QString Option = QStringLiteral("Option");

// Parses decimal only, so 0x10 or 12a fail; both bounds are inclusive, so for 0 to 255 the value
// 255 passes and 256 fails.
bool isNumber(const QString &text, int min, int max)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && value >= min && value <= max;
}

// Accepts one to four hex digits with or without 0x, e.g. 0x05 or FF but not 0x12345; callers that
// need the prefix check startsWith themselves.
bool isHex(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^(0x)?[0-9A-Fa-f]{1,4}$"));
    return hex.match(text).hasMatch();
}

} // namespace

// store is set once in initTestCase and shared by all cases, so a case that redirects ConfigIni
// with resetForTests must reset it before returning.
class TestShippedConfig : public QObject
{
    Q_OBJECT
    ConfigIni *store = nullptr;

    // The raw text as stored, for checking the coding itself.
    QStringList rawList(const QString &group, const QString &key) const
    {
        // A QSettings separate from ConfigIni, so the check sees the coded text as stored rather
        // than the values ConfigIni returns.
        QSettings raw(store->path(), QSettings::IniFormat);
        raw.setIniCodec("UTF-8");
        return raw.value(group + QLatin1Char('/') + key).toStringList();
    }

    // nodiscard turns an ignored result into a compiler warning, since a failed check here only
    // counts when the caller verifies the returned bool.
    [[nodiscard]] bool verifyCoded(const QString &group, const QString &key)
    {
        const QStringList raw = rawList(group, key);
        ZR35_VERIFY2(!raw.isEmpty(), qPrintable(group + "/" + key));
        for (const QString &element : raw) {
            const auto decoded = QByteArray::fromBase64Encoding(
                element.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            ZR35_VERIFY2(decoded && !decoded.decoded.isEmpty(), qPrintable(group + "/" + key));
            // Re-encoding must give back the exact text, which rejects any element that decodes
            // but is not in canonical form.
            ZR35_COMPARE(decoded.decoded.toBase64(), element.toLatin1());
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // The file must exist, or every later case would be testing fallbacks instead of the
        // shipped values.
        store = ConfigIni::instance();
        QVERIFY(QFileInfo::exists(store->path()));
    }

    void optionKeys()
    {
        // CID is a plain decimal number; each key in the list below must also be stored in coded
        // form.
        QVERIFY(isNumber(store->value(Option, QStringLiteral("CID")), 0, 255));
        for (const char *key : {"CID", "VID", "USB_PID", "Wireless_PID", "Wireless2_PID",
                                "Wireless4_PID", "Wireless8_PID"}) {
            QVERIFY(verifyCoded(Option, QLatin1String(key)));
            const QStringList ids = store->valueList(Option, QLatin1String(key));
            for (const QString &id : ids) {
                // Only the id keys need the 0x hex form, such as 0x3D7A; CID is left out because
                // it is decimal.
                if (QLatin1String(key) != QLatin1String("CID"))
                    QVERIFY2(isHex(id) && id.startsWith(QLatin1String("0x")), qPrintable(id));
            }
        }
        // These counts and switches must be decimals from 0 to 14; DeviceTotal must also name at
        // least one model.
        for (const char *key :
             {"DeviceTotal", "InterfaceId", "DeviceId", "Transition", "ShowBatteryValue"})
            QVERIFY2(isNumber(store->value(Option, QLatin1String(key)), 0, 14), key);
        QVERIFY(store->intValue(Option, QStringLiteral("DeviceTotal")) >= 1);
    }

    void themeColoursHaveThreeNumbers()
    {
        for (const char *key :
             {"LabelColor", "ButtonColor", "ComboxTextColor", "ComboxSelectColor",
              "ComboxBackGroundColor", "LinEditColor", "LinEditColorSecond", "SliderColor"}) {
            const QStringList parts = store->valueList(Option, QLatin1String(key));
            // Each colour is three components from 0 to 255, and color() must return them joined
            // by commas, e.g. 255,255,255.
            QCOMPARE(parts.size(), 3);
            for (const QString &part : parts)
                QVERIFY2(isNumber(part, 0, 255), key);
            QCOMPARE(store->color(QLatin1String(key)), parts.join(QLatin1Char(',')));
        }
    }

    // A file without usable colours falls back to the shipped theme, not to another look.
    void defaultColoursAreTheShippedTheme()
    {
        // Records what color() gives for the shipped file, then points ConfigIni at a path that
        // does not exist, so every colour comes from the defaults.
        QHash<QString, QString> shipped;
        for (const char *key :
             {"LabelColor", "ButtonColor", "ComboxTextColor", "ComboxSelectColor",
              "ComboxBackGroundColor", "LinEditColor", "LinEditColorSecond", "SliderColor"})
            shipped.insert(QLatin1String(key), store->color(QLatin1String(key)));
        ConfigIni::resetForTests(
            QDir::temp().filePath(QStringLiteral("no-such-folder/Config.ini")));
        // Each default must equal the shipped value, key by key.
        for (auto it = shipped.cbegin(); it != shipped.cend(); ++it)
            QCOMPARE(store->color(it.key()), it.value());
        // Restores the shipped file for the cases that follow.
        ConfigIni::resetForTests(QString());
    }

    // What the team's simulated devices and fixtures rely on.
    void sharedIdentifiers()
    {
        // Fixed values rather than ranges: changing any of them in Config.ini fails here.
        // Adveanced is the key name as the file spells it.
        QCOMPARE(store->value(Option, QStringLiteral("CID")), QStringLiteral("12"));
        QCOMPARE(store->valueList(Option, QStringLiteral("VID")), QStringList{"0x3D7A"});
        QCOMPARE(store->valueList(Option, QStringLiteral("Wireless4_PID")), QStringList{"0x1240"});
        QCOMPARE(store->intValue(QStringLiteral("Drive1"), QStringLiteral("MID")), 10);
        QCOMPARE(store->valueList(QStringLiteral("Drive1"), QStringLiteral("Adveanced")),
                 (QStringList{"1", "2"}));
        QCOMPARE(store->intValue(QStringLiteral("Drive2"), QStringLiteral("MID")), 11);
        QCOMPARE(store->intValue(QStringLiteral("Drive3"), QStringLiteral("MID")), 12);
        QCOMPARE(store->valueList(QStringLiteral("Drive3"), QStringLiteral("Adveanced")),
                 (QStringList{"-1", "-1"}));
    }

    // One row per Drive group, from Drive1 to the group numbered DeviceTotal; a DeviceTotal of 0
    // would give no rows.
    void model_data()
    {
        QTest::addColumn<QString>("group");
        const int total = ConfigIni::instance()->intValue(Option, QStringLiteral("DeviceTotal"));
        for (int n = 1; n <= total; ++n) {
            const QString group = QStringLiteral("Drive%1").arg(n);
            QTest::newRow(qPrintable(group)) << group;
        }
    }

    void model()
    {
        QFETCH(QString, group);
        QVERIFY(isNumber(store->value(group, QStringLiteral("MID")), 1, 255));

        // The sensor name travels in a 12-byte block of export files, NUL included.
        QVERIFY(verifyCoded(group, QStringLiteral("Sensor")));
        const QString sensor = store->value(group, QStringLiteral("Sensor"));
        QVERIFY(!sensor.isEmpty() && sensor.toLocal8Bit().size() <= 11);

        // The mouse image name and the four receiver image names, in the order ModelConfig's
        // receiverImageNames follows below; each is at most 64 bytes.
        for (const char *key : {"MM", "DM", "D2M", "D4M", "D8M"}) {
            QVERIFY(verifyCoded(group, QLatin1String(key)));
            const QString name = store->value(group, QLatin1String(key));
            QVERIFY2(!name.isEmpty() && name.toLocal8Bit().size() <= 64, key);
        }

        // KeyNumber sets how many KeyParam entries must exist, counting from KeyParam1, and must
        // lie between 5 and 16.
        const int keyNumber = store->intValue(group, QStringLiteral("KeyNumber"));
        QVERIFY(keyNumber >= 5 && keyNumber <= 16);
        for (int i = 1; i <= keyNumber; ++i) {
            const QString key = QStringLiteral("KeyParam%1").arg(i);
            const QStringList param = store->valueList(group, key);
            QVERIFY2(param.size() >= 3 && isHex(param.at(0)), qPrintable(key));
            // The category is the hex after 0x, e.g. 0x0B gives 11, the largest allowed; without
            // the prefix mid(2) would cut digits, which is why startsWith is checked too.
            const int category = param.at(0).mid(2).toInt(nullptr, 16);
            QVERIFY2(param.at(0).startsWith(QLatin1String("0x")) && category <= 11,
                     qPrintable(key));
            // Compared as text, so 0x5 would fall to the other branch and need three hex elements.
            if (param.at(0) == QLatin1String("0x05")) {
                // A multimedia usage as the third element, or a key combination as the fourth.
                QVERIFY2(param.size() == 3 || param.size() == 4, qPrintable(key));
                // A key combination has at most three parts joined by +, e.g. Ctrl+Shift+A.
                if (param.size() == 3)
                    QVERIFY2(isHex(param.at(2)), qPrintable(key));
                else
                    QVERIFY2(!param.at(3).isEmpty() && param.at(3).split('+').size() <= 3,
                             qPrintable(key));
            } else {
                // Every other category is exactly three elements, each in hex.
                QCOMPARE(param.size(), 3);
                QVERIFY2(isHex(param.at(1)) && isHex(param.at(2)), qPrintable(key));
            }
        }

        QVERIFY(isNumber(store->value(group, QStringLiteral("DPIMaxGrade")), 1, 8));
        QVERIFY(isNumber(store->value(group, QStringLiteral("XIn1")), 0, 2));

        // Triples of minimum, maximum and step in ascending order, then the hexadecimal mode.
        const QStringList range = store->valueList(group, QStringLiteral("DPIRange"));
        // One to four triples plus the mode gives 4, 7, 10 or 13 elements; e.g.
        // 50,8000,50,8100,16000,100,0x03 is two triples and a mode.
        QVERIFY(range.size() >= 4 && (range.size() - 1) % 3 == 0 && range.size() <= 13);
        int previousMax = 0;
        // The loop condition k + 2 < size stops before the trailing mode; each triple must start
        // at or above the previous maximum and end above its own minimum.
        for (int k = 0; k + 2 < range.size(); k += 3) {
            QVERIFY(isNumber(range.at(k), 50, 100000));
            QVERIFY(isNumber(range.at(k + 1), 50, 100000));
            QVERIFY(isNumber(range.at(k + 2), 1, 1000));
            QVERIFY(range.at(k).toInt() >= previousMax);
            QVERIFY(range.at(k + 1).toInt() > range.at(k).toInt());
            // Ends as the highest maximum, which bounds the DPIGrade values below.
            previousMax = range.at(k + 1).toInt();
        }
        QVERIFY(isHex(range.last()));

        const QStringList colours = store->valueList(group, QStringLiteral("DPIColor"));
        // 24 numbers at three components each, so eight colours.
        QCOMPARE(colours.size(), 24);
        for (const QString &component : colours)
            QVERIFY(isNumber(component, 0, 255));

        // The DPI editor shows the level texts only when all eight are there.
        const QStringList grades = store->valueList(group, QStringLiteral("DPIGrade"));
        QVERIFY(grades.size() >= 8);
        for (const QString &grade : grades)
            QVERIFY(isNumber(grade, range.first().toInt(), previousMax));

        const QStringList advanced = store->valueList(group, QStringLiteral("Adveanced"));
        QVERIFY(advanced.size() >= 2);
        // First element from -1 to 1, second from -1 to 3; Drive3's -1,-1 in sharedIdentifiers
        // fits both.
        QVERIFY(isNumber(advanced.at(0), -1, 1) && isNumber(advanced.at(1), -1, 3));
    }

    // The simulated devices read the file on their own: what they take from it must be what the
    // program reads, or a device would not be recognised as the model it claims to be.
    void theDevicesReadWhatTheProgramReads()
    {
        // Each identifier list must match ConfigIni's element for element, in the same order.
        const ModelConfig::Identifiers ids = ModelConfig::identifiers();
        QCOMPARE(ids.cid, store->intValue(Option, QStringLiteral("CID")));
        QCOMPARE(ids.vids, store->valueList(Option, QStringLiteral("VID")));
        QCOMPARE(ids.usbPids, store->valueList(Option, QStringLiteral("USB_PID")));
        const char *wireless[4] = {"Wireless_PID", "Wireless2_PID", "Wireless4_PID",
                                   "Wireless8_PID"};
        // The four wireless lists are compared in the order of the array above.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(ids.wirelessPids[i], store->valueList(Option, QLatin1String(wireless[i])));

        const QVector<int> mids = ModelConfig::modelIds();
        QCOMPARE(mids.size(), store->intValue(Option, QStringLiteral("DeviceTotal")));
        for (int n = 1; n <= mids.size(); ++n) {
            const QString group = QStringLiteral("Drive%1").arg(n);
            QCOMPARE(mids.at(n - 1), store->intValue(group, QStringLiteral("MID")));
            const ModelConfig::Model model = ModelConfig::model(mids.at(n - 1));
            // section is the number of the Drive group the model came from, so Drive n's MID must
            // map back to n.
            QCOMPARE(model.section, n);
            QCOMPARE(model.mouseImageName, store->value(group, QStringLiteral("MM")));
            const char *receiverKeys[4] = {"DM", "D2M", "D4M", "D8M"};
            for (int i = 0; i < 4; ++i)
                QCOMPARE(model.receiverImageNames[i],
                         store->value(group, QLatin1String(receiverKeys[i])));
            QCOMPARE(model.dpiGrade, store->valueList(group, QStringLiteral("DPIGrade")));
            QCOMPARE(model.dpiColor, store->valueList(group, QStringLiteral("DPIColor")));
            QCOMPARE(model.dpiMaxGrade, store->intValue(group, QStringLiteral("DPIMaxGrade")));
            // Only KeyParam1 is compared; value(0) yields an empty list when ModelConfig holds
            // none, which then fails against the file's list.
            QCOMPARE(model.keyParams.value(0),
                     store->valueList(group, QStringLiteral("KeyParam1")));
        }
    }

    // The MIDs go into a set, so a duplicate makes it smaller than DeviceTotal; e.g. 10, 11, 11
    // gives size 2 against 3.
    void modelIdentifiersAreDistinct()
    {
        const int total = store->intValue(Option, QStringLiteral("DeviceTotal"));
        QSet<int> mids;
        for (int n = 1; n <= total; ++n)
            mids.insert(store->intValue(QStringLiteral("Drive%1").arg(n), QStringLiteral("MID")));
        QCOMPARE(mids.size(), total);
    }
};

ZR35_TEST_MAIN(TestShippedConfig)
#include "tst_shippedconfig.moc"
