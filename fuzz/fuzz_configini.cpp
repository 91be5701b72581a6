// The model configuration store on arbitrary Config.ini contents, read through every accessor the
// program uses, and the Base64 identifier decoder on arbitrary text. Beyond the sanitizers, it
// checks two promises callers build on: a decoded identifier holds no line feed or space, and a
// theme colour is always three numbers 0..255.
#include "buttons/model/keysequencedefault.h"
#include "core/configini.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"
#include "platform/appdir.h"

#include <QDir>

namespace {

const char *const groups[] = {"Option", "Drive1", "Drive2", "Drive3"};
const char *const keys[] = {"DeviceTotal",
                            "CID",
                            "VID",
                            "USB_PID",
                            "Wireless_PID",
                            "Wireless2_PID",
                            "Wireless4_PID",
                            "Wireless8_PID",
                            "InterfaceId",
                            "DeviceId",
                            "MID",
                            "Sensor",
                            "KeyNumber",
                            "KeyParam1",
                            "KeyParam6",
                            "DPIMaxGrade",
                            "XIn1",
                            "DPIRange",
                            "DPIColor",
                            "DPIGrade",
                            "Adveanced",
                            "MM",
                            "DM",
                            "D2M",
                            "D4M",
                            "D8M"};
const char *const colorKeys[] = {"LabelColor",         "ButtonColor",           "ComboxTextColor",
                                 "ComboxSelectColor",  "ComboxBackGroundColor", "LinEditColor",
                                 "LinEditColorSecond", "SliderColor",           "UnknownColor"};

// Called on each value and list element of an identifier key, and on decodeIdentifier's result for
// the raw input, so an identifier that fails the rule fails the run whichever way it was read.
void checkIdentifier(const QString &text)
{
    FUZZ_EXPECT(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char(' ')),
                Fuzz::describe(text), QStringLiteral("an identifier without line feeds or spaces"));
}

// For example, "255,0,12" passes, while "1,2" fails the part count and "1,2,300" fails the range;
// both failures report the same expectation.
void checkColor(const QString &rgb)
{
    const QStringList parts = rgb.split(QLatin1Char(','));
    FUZZ_EXPECT(parts.size() == 3, Fuzz::describe(rgb), QStringLiteral("three numbers 0..255"));
    for (const QString &part : parts) {
        bool ok = false;
        // Base 10, so a part such as "0x10" is refused rather than read as hexadecimal.
        const int component = part.toInt(&ok, 10);
        FUZZ_EXPECT(ok && component >= 0 && component <= 255, Fuzz::describe(rgb),
                    QStringLiteral("three numbers 0..255"));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv);
    // Each input is written to usersetting/Config.ini, so that folder is made once here rather
    // than on every run.
    QDir().mkpath(AppDir::filePath(QStringLiteral("usersetting")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Static, so the path is built only on the first input.
    static const QString path = AppDir::filePath(QStringLiteral("usersetting/Config.ini"));
    Fuzz::writeInput(path, data, size);
    // The store is reset on the file just written before instance() is taken, so each input is
    // read from its own file.
    ConfigIni::resetForTests(path);
    const ConfigIni *store = ConfigIni::instance();

    // Every key is read in every section, whether or not the file holds it, so a missing key goes
    // through the same accessors as a present one.
    for (const char *group : groups) {
        for (const char *key : keys) {
            const QString g = QLatin1String(group), k = QLatin1String(key);
            const QString text = store->value(g, k);
            const QStringList list = store->valueList(g, k);
            // The result is not checked; reading it only exercises the integer conversion under
            // the sanitizers.
            store->intValue(g, k);
            if (ConfigIni::isIdentifierKey(k)) {
                checkIdentifier(text);
                for (const QString &element : list)
                    checkIdentifier(element);
            }
        }
    }
    // A model's key-sequence defaults, as a deleted macro's rows read them.
    for (const char *group : groups) {
        // Reads KeyParam1 up to KeyParam and the value of KeySequenceDefaultSlots, both ends
        // included.
        for (int i = 1; i <= KeySequenceDefaultSlots; ++i) {
            const QStringList list =
                store->valueList(QLatin1String(group), QStringLiteral("KeyParam%1").arg(i));
            const KeySequenceDefault parsed = ParseKeySequenceDefault(list);
            // A combination default takes its text from the list's fourth element as it stands.
            if (parsed.What == KeySequenceDefault::Combination)
                FUZZ_EXPECT_EQ(parsed.Text, list.value(3));
            // Any default that is recognised must have "0x05" as its first element.
            if (parsed.What != KeySequenceDefault::None)
                FUZZ_EXPECT_EQ(list.value(0), QStringLiteral("0x05"));
        }
    }
    // Includes a name outside the theme's usual set, so the fallback colour is held to the same
    // three-number form.
    for (const char *key : colorKeys)
        checkColor(store->color(QLatin1String(key)));
    // A file that recognises no device names no damaged sections beside the reason.
    if (!store->problem().isEmpty())
        FUZZ_EXPECT_EQ(store->damagedSections(), QString());

    // The same bytes are also read as text; invalid UTF-8 becomes replacement characters before
    // decoding.
    const QString raw = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    checkIdentifier(ConfigIni::decodeIdentifier(raw));
    return 0;
}
