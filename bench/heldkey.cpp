// A held arrow key at the widest window: key presses arrive at a steady rate, as the keyboard's
// auto-repeat sends them, whether or not the program has caught up, and every press changes
// Amplitud2 (up from 1 to 30, down to 1 again, and so on) and so redraws the largest set. For
// each press the time from its arrival in the event queue to the plot area's presented() of its
// picture: when a redraw takes longer than the time between two presses they queue up and the
// lag grows. And the most presses that were waiting, already sent but not yet drawn, whenever a
// picture reached the screen: 1 or less means the window was never more than one redraw behind.
//
//   zelks-heldkey [SECONDS [RATE...]]   default 3 seconds each at 25, 60 and 100 presses a second
//
// A thread of this program posts the presses into Qt's event queue (QCoreApplication::postEvent
// is thread-safe), to the text field of Amplitud2. Needs a display, as zelks-redraw does;
// QT_SCALE_FACTOR sets the device pixel ratio.
#include "app/sessionenvironment.h"
#include "widewindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int lowest = 1;
constexpr int highest = 30;

// Up for the presses from 1 to 30, down for those back to 1, and again.
Qt::Key keyOf(int press)
{
    const int cycle = 2 * (highest - lowest);
    return press % cycle < highest - lowest ? Qt::Key_Up : Qt::Key_Down;
}

struct Run {
    double median;
    double max;
    double lastSecondMax;
    int mostBehind;
    int missing;
};

Run hold(TForm1& form, double seconds, int rate)
{
    ui::TSpinEdit* amplitude = bench::control<ui::TSpinEdit>(form, "Amplitud2");
    amplitude->setValue(lowest);
    amplitude->setFocus();
    QApplication::processEvents();
    // The box's text field, which takes the keys when the box has the focus; without a window
    // manager the window may not be active, so the presses go to it straight.
    QWidget* target = amplitude->findChild<QLineEdit*>();
    if (!target) {
        std::fputs("zelks-heldkey: Amplitud2 has no text field\n", stderr);
        std::exit(2);
    }
    ui::TPaintBox* ekran = bench::control<ui::TPaintBox>(form, "Ekran");
    const int presses = static_cast<int>(seconds * rate);
    std::vector<Clock::time_point> sent(static_cast<std::size_t>(presses));
    std::vector<double> lag;
    std::atomic<int> sentCount { 0 };
    int mostBehind = 0;
    const QMetaObject::Connection connection = QObject::connect(
        ekran, &ui::TPaintBox::presented, [&] {
            const std::size_t press = lag.size();
            if (press < sent.size()) {
                lag.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent[press]).count());
                mostBehind = std::max(mostBehind, sentCount.load() - static_cast<int>(lag.size()));
            }
        });

    std::atomic<bool> done { false };
    std::thread keyboard([&] {
        const Clock::time_point start = Clock::now();
        const auto interval = std::chrono::duration<double>(1.0 / rate);
        for (int i = 0; i < presses; ++i) {
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(interval * i));
            sent[static_cast<std::size_t>(i)] = Clock::now();
            QCoreApplication::postEvent(
                target, new QKeyEvent(QEvent::KeyPress, keyOf(i), Qt::NoModifier, QString(), true));
            ++sentCount;
        }
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while ((!done || static_cast<int>(lag.size()) < presses)
        && waited.elapsed() < static_cast<qint64>(seconds * 1000) + 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    keyboard.join();
    QApplication::processEvents();
    QObject::disconnect(connection);

    Run run { bench::median(lag), 0, 0, mostBehind, presses - static_cast<int>(lag.size()) };
    for (std::size_t i = 0; i < lag.size(); ++i) {
        run.max = std::max(run.max, lag[i]);
        if (static_cast<int>(i) >= presses - rate)
            run.lastSecondMax = std::max(run.lastSecondMax, lag[i]);
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    app::settleSessionEnvironment();
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    const double seconds = args.isEmpty() ? 3 : args[0].toDouble();
    std::vector<int> rates;
    for (qsizetype i = 1; i < args.size(); ++i)
        rates.push_back(args[i].toInt());
    if (rates.empty())
        rates = { 25, 60, 100 };
    if (seconds <= 0 || std::any_of(rates.begin(), rates.end(), [](int r) { return r <= 0; })) {
        std::fputs("usage: zelks-heldkey [SECONDS [RATE...]] (both above 0)\n", stderr);
        return 2;
    }
    TForm1 form;
    bench::showAndWait(form);
    bench::widen(form, bench::widestOuterWidth(form));
    for (const int rate : rates) {
        const Run run = hold(form, seconds, rate);
        std::printf("held key %3d/s at ratio %.2f width %d: key to picture median %6.2f ms,"
                    " max %6.2f ms, max in the last second %6.2f ms; at most %d presses waiting\n",
            rate, form.devicePixelRatioF(), form.outerWidth(), run.median, run.max,
            run.lastSecondMax, run.mostBehind);
        if (run.missing > 0) {
            std::fprintf(stderr, "zelks-heldkey: %d presses drew no picture\n", run.missing);
            return 1;
        }
        std::fflush(stdout);
    }
    return 0;
}
