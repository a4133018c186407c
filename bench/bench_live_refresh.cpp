// The cost of one live refresh on the real main window: a live reply of the
// simulated unit reaches the serial control, the receive handler stores the
// readings and moves the cursor, the strip chart, the bars and the text readouts,
// and the window repaints. Prints the median, and the share of one core that
// polling every 20 ms takes; the aim is under 1 ms (5 %).

#include "core/CoreState.h"
#include "core/WtsAFR.h"
#include "link/CommDevice.h"
#include "link/LinkState.h"
#include "mainwin/frmMain.h"
#include "platform/Dialogs.h"
#include "sim/SimUnit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Warmup = 300;
constexpr int Replies = 3000;
constexpr double PollMs = 20.0;
constexpr double LimitUs = 1000.0;

// A program folder of its own with the shipped starting files, taken from the
// source tree's data/ (never from a program folder, which holds a user's files).
bool Fill_Program_Folder(const QTemporaryDir& dir) {
    const QDir data(QStringLiteral(KVR6_DATA_DIR));
    for (const char* name : {"BLANKKVR6.WTS", "KVR6SetDisplay.cfg", "KVR6SetVariables.cfg"}) {
        const QString n = QString::fromLatin1(name);
        if (!QFile::copy(data.filePath(n), dir.filePath(n))) {
            std::fprintf(stderr, "%s not found in %s\n", name, KVR6_DATA_DIR);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid() || !Fill_Program_Folder(home))
        return 1;
    qputenv("KVR6_HOME", QFile::encodeName(home.path()));
    qputenv("KVR6_COM1", QFile::encodeName(home.filePath(QStringLiteral("no-port"))));
    Dialogs::ScriptedProvider dialogs; // a message on the way answers by itself

    UnitName = QStringLiteral("KVR6");
    OnlineState = OnlineStates::Offline;
    WtsAFR::Init_AFR_Tables();
    frmMain window;
    window.Link.Comm_Timer.stop();
    // The sequencer loads the default map, so the RPM bar has its break points.
    for (int tick = 0; tick < 20 && window.C_Pause->isActive(); ++tick)
        window.C_Pause_Timer();
    window.C_Pause->stop();
    window.show();
    QCoreApplication::processEvents();

    // The simulated unit behind the serial control, in process.
    auto device = std::make_unique<InProcessDevice>(
        [](const QByteArray&) { return std::vector<QByteArray>{}; });
    InProcessDevice& line = *device;
    window.Link.Comm1.setDevice(std::move(device));
    window.Link.Comm1.setPortOpen(true);
    window.Link.Comm1.setRThreshold(sim::Unit::LiveReplyLength);
    OnlineState = OnlineStates::Online;
    UnitOnline = 1;
    PrevActiveMap = 1;
    window.Set_RPM_Indication_BAR();
    sim::Unit unit;
    const QByteArray poll("1\0\x10\r", 4);

    std::vector<double> micros;
    micros.reserve(Replies);
    QElapsedTimer clock;
    long long rpmSum = 0;
    for (int n = 0; n < Warmup + Replies; ++n) {
        const std::vector<QByteArray> reply = unit.feed(poll);
        if (reply.empty())
            return 1;
        clock.start();
        CommStatus = 10; // as the timer leaves it before each poll
        line.received(reply.front());
        QCoreApplication::processEvents(); // the repaint
        if (n >= Warmup)
            micros.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
        rpmSum += LiveRpm;
    }

    // The refresh really ran: the RPM readout shows the last reply's RPM.
    if (window.RCNum[0]->text() != QString::number(LiveRpm)) {
        std::fprintf(stderr, "the readouts did not follow the replies\n");
        return 1;
    }

    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double p90 = micros[micros.size() * 9 / 10];
    std::printf("live refresh of one reply on the main window (receive, cursor, chart, bars, "
                "text, repaint; offscreen), %d replies, rpm sum %lld:\n",
                Replies, rpmSum);
    std::printf("  median %.1f us, 90th percentile %.1f us (limit %.0f us)\n", median, p90,
                LimitUs);
    std::printf("  polling every %.0f ms: %.2f %% of one core\n", PollMs,
                median / 1000.0 / PollMs * 100.0);
    std::printf("%s\n", median < LimitUs ? "met" : "NOT met");
    return median < LimitUs ? 0 : 1;
}
