// The clock packet of a picture screen from both ends. Byte 0 chooses the reader: even, the
// program's check of the screen's reply to the packet of 5 March 2026, 14:07:09; odd, the
// simulated screen, which is handed the rest of the input as a packet. The rest of the input is
// the reply or the packet.
//
// Beyond the sanitizers it checks the readers' promises: a reply that passes repeats the packet's
// bytes 0..6 and carries its checksum; a packet the screen takes sets its clock to a real moment
// that the program would have written the same way and gets a reply that passes; a refused packet
// leaves the screen's clock alone and gets a reply of zeros.
#include "core/record/screenclock.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"
#include "platform/devicelib/devicestore.h"
#include "platform/devicelib/screenbus.h"

#include <QDir>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ScreenClock;

namespace {

const Reading Thursday{2026, 3, 5, 14, 7, 9, 4};

QString describe(const Reading &reading)
{
    return QStringLiteral("%1-%2-%3 %4:%5:%6, weekday %7")
        .arg(reading.Year)
        .arg(reading.Month, 2, 10, QLatin1Char('0'))
        .arg(reading.Day, 2, 10, QLatin1Char('0'))
        .arg(reading.Hour, 2, 10, QLatin1Char('0'))
        .arg(reading.Minute, 2, 10, QLatin1Char('0'))
        .arg(reading.Second, 2, 10, QLatin1Char('0'))
        .arg(reading.Weekday);
}

QString describe(bool isSet, const Reading &reading)
{
    return isSet ? describe(reading) : QStringLiteral("no clock");
}

QByteArray bytesOf(const unsigned char *bytes, std::size_t length)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), int(length));
}

bool clockOf(Reading *reading)
{
    return ScreenBus::instance().clock(QStringLiteral("S"), reading);
}

void checkScreen(const std::uint8_t *bytes, std::size_t length)
{
    Reading before;
    const bool wasSet = clockOf(&before);
    std::vector<unsigned char> reply(length == 0 ? 1 : length, 0x5A);
    if (!ScreenBus::instance().exchange(bytes, reply.data(), int(length)))
        return;
    Reading taken;
    const bool accepted = ReadPacket(bytes, length, &taken);
    Reading after;
    const bool isSet = clockOf(&after);
    if (!accepted) {
        const bool zeros =
            std::all_of(reply.begin(), reply.end(), [](unsigned char b) { return b == 0; });
        // A refused packet leaves the clock as it was and gets a reply of zeros.
        FUZZ_EXPECT(isSet == wasSet && (!isSet || after == before), describe(isSet, after),
                    describe(wasSet, before));
        FUZZ_EXPECT(zeros, Fuzz::describe(bytesOf(reply.data(), reply.size())),
                    QStringLiteral("a reply of zeros"));
        return;
    }
    Packet sent{};
    std::memcpy(sent.data(), bytes, sent.size());
    FUZZ_EXPECT(isSet && after == taken && IsReal(after), describe(isSet, after),
                QStringLiteral("a real moment, the packet's: ") + describe(taken));
    FUZZ_EXPECT_SAME_BYTES(BuildPacket(after).data(), bytes, 11);
    FUZZ_EXPECT(ReplyPasses(sent, reply.data(), reply.size()),
                Fuzz::describe(bytesOf(reply.data(), reply.size())),
                QStringLiteral("a reply the sender takes"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv);
    DeviceStore::setFolder(QDir::temp().filePath(QStringLiteral("screenclock-fuzz")));
    VirtualScreen screen;
    screen.name = QStringLiteral("S");
    screen.pid = "0x1201";
    ScreenBus::instance().load({screen});
    if (!ScreenBus::instance().open(DevicePaths::screen(QStringLiteral("S")))) {
        std::fprintf(stderr, "the simulated screen could not be opened\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t *bytes = data + 1;
    const std::size_t length = size - 1;
    if ((data[0] & 1) != 0) {
        checkScreen(bytes, length);
        return 0;
    }
    const Packet sent = BuildPacket(Thursday);
    if (ReplyPasses(sent, bytes, length)) {
        FUZZ_EXPECT(length >= PacketLength, Fuzz::describe(bytesOf(bytes, length)),
                    QStringLiteral("a reply of %1 bytes at least").arg(PacketLength));
        FUZZ_EXPECT_SAME_BYTES(bytes, sent.data(), EchoedLength);
        FUZZ_EXPECT(CheckSumOk(bytes), Fuzz::describe(bytesOf(bytes, length)),
                    QStringLiteral("a reply whose checksum is right"));
    }
    return 0;
}
