// The pairing dialog's callback on arbitrary events, in fuzz_deviceeventcallback's format (up to
// 16 events, see fuzz/eventsequence.h). Each input runs twice from a pairing under way that holds
// the device page: once with the page shown, once with the page left meanwhile. Each header and
// payload is handed over in a buffer of exactly its length, so a read past either is a sanitizer
// report.
//
// Beyond the sanitizers it checks the callback's promises after every event: only a failed (2)
// or paired (3) status of a pairing event ends the pairing (PairActive 0, PairResult 3 or 2, the
// hold on the page gone); anything else changes nothing; and no event ever changes which page
// shows.
#include "core/devicestate.h"
#include "core/pairevent.h"
#include "fuzz/eventsequence.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzsupport.h"

#include <vector>

namespace {

constexpr int MaxEvents = 16;

struct PairState
{
    int result;
    int active;
    int pageRestore;
    int onDevicePage;
};

QString describe(const PairState &state)
{
    return QStringLiteral("result %1, active %2, page restore %3, on the device page %4")
        .arg(state.result)
        .arg(state.active)
        .arg(state.pageRestore)
        .arg(state.onDevicePage);
}

PairState now()
{
    const DeviceState &s = *DeviceState::instance();
    return {s.PairResult.load(), s.PairActive.load(), s.PairPageRestore.load(),
            s.OnDevicePage.load()};
}

bool same(const PairState &a, const PairState &b)
{
    return a.result == b.result && a.active == b.active && a.pageRestore == b.pageRestore &&
           a.onDevicePage == b.onDevicePage;
}

// A buffer of exactly the bytes given; none for an empty one.
std::vector<unsigned char> exact(const QByteArray &bytes)
{
    return std::vector<unsigned char>(bytes.cbegin(), bytes.cend());
}

// Runs the events from a pairing under way that holds the page, with the page shown or left.
void runEvents(const QVector<Fuzz::Event> &events, int onDevicePage)
{
    DeviceState &state = *DeviceState::instance();
    state.PairResult = PairEvent::Pairing;
    state.PairActive = 1;
    state.PairPageRestore = 1;
    state.OnDevicePage = onDevicePage;

    for (const Fuzz::Event &event : events) {
        const std::vector<unsigned char> header = exact(event.header);
        const std::vector<unsigned char> payload = exact(event.payload);
        const unsigned char *headerBytes =
            event.hasHeader && !header.empty() ? header.data() : nullptr;
        const unsigned char *payloadBytes = payload.empty() ? nullptr : payload.data();
        const int headerLength = int(header.size());
        const int payloadLength = int(payload.size());

        const PairState before = now();
        const int status =
            PairEvent::StatusOf(headerBytes, headerLength, payloadBytes, payloadLength);
        PairEvent::Handle(headerBytes, headerLength, payloadBytes, payloadLength);
        const PairState after = now();

        const bool isPairingEvent = headerLength > 1 && header[1] == 6 && payloadLength > 0;
        FUZZ_EXPECT_EQ(status, isPairingEvent ? int(payload[0]) : -1);
        if (status != PairEvent::StatusFailed && status != PairEvent::StatusPaired) {
            FUZZ_EXPECT(same(before, after), describe(after), describe(before));
            continue;
        }
        const int result =
            status == PairEvent::StatusPaired ? PairEvent::Paired : PairEvent::Failed;
        const PairState ended{result, 0, 0, onDevicePage};
        FUZZ_EXPECT(same(after, ended), describe(after), describe(ended));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QVector<Fuzz::Event> events = Fuzz::eventsOf(data, size, MaxEvents);
    runEvents(events, 1);
    runEvents(events, 0);
    return 0;
}
