// The window on a denser screen: run once for each scale (QT_SCALE_FACTOR, which sets the plot
// area's device pixel ratio), it draws the plot in device pixels, and the picture it draws and
// shows equals zelks-render's at that --pixel-ratio, for a table of parameter sets and sizes.
#include "ui/tpaintbox.h"
#include "windowtest.h"

#include <QProcess>
#include <QTemporaryDir>

using windowtest::Action;
using windowtest::Actions;
using windowtest::control;

namespace {

// The scale the test runs under, as zelks-render reads it.
QString scaleFactor()
{
    const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
    return factor.isEmpty() ? QStringLiteral("1") : factor;
}

// zelks-render's PNG for args on a plot area of size; a null image when it fails.
QImage renderedPng(const QStringList& args, QSize size, const QString& ratio)
{
    QTemporaryDir directory;
    if (!directory.isValid())
        return {};
    const QString path = directory.filePath(QStringLiteral("picture.png"));
    QProcess process;
    process.start(QStringLiteral(ZELKS_RENDER_EXECUTABLE),
        QStringList(args) << QStringLiteral("--width") << QString::number(size.width())
                          << QStringLiteral("--height") << QString::number(size.height())
                          << QStringLiteral("--pixel-ratio") << ratio << QStringLiteral("-o")
                          << path);
    // Generous, for the sanitizer build; this bounds a hang and measures nothing.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << "zelks-render:" << process.readAllStandardError();
        return {};
    }
    return QImage(path, "PNG").convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TstDensity : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    void ratioIsTheScreens();
    void pictureEqualsTheTool_data();
    void pictureEqualsTheTool();
};

void TstDensity::ratioIsTheScreens()
{
    const auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    QCOMPARE(ekran->devicePixelRatioF(), scaleFactor().toDouble());
    QCOMPARE(ekran->pixelRatio().value(), scaleFactor().toDouble());
}

void TstDensity::pictureEqualsTheTool_data()
{
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<QStringList>("args"); // the same parameter set for zelks-render

    using windowtest::clickArrow;
    using windowtest::pressKey;
    using windowtest::resizeTo;
    using windowtest::type;
    QTest::newRow("start-up") << Actions {} << QStringList {};
    QTest::newRow("beats: NumP2 9, Amplitud2 30") << Actions { type("NumP2", "9"),
        type("Amplitud2", "30") } << QStringList { "--periods2", "9", "--amplitude2", "30" };
    QTest::newRow("most samples: Detail1 100, period1 2, NumP1 20")
        << Actions { type("Detail1", "100"), type("period1", "2"), type("NumP1", "20") }
        << QStringList { "--detail", "100", "--scale", "2", "--periods1", "20" };
    QTest::newRow("phase 0 and a wider window") << Actions { pressKey("Phase1", Qt::Key_Up),
        resizeTo(777) } << QStringList { "--phase", "0" };
    QTest::newRow("no curve: NumP1 0") << Actions { clickArrow("NumP1", "down"),
        type("NumP1", "0") } << QStringList { "--periods1", "0" };
}

void TstDensity::pictureEqualsTheTool()
{
    QFETCH(Actions, actions);
    QFETCH(QStringList, args);
    auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    windowtest::perform(m_form.get(), actions);
    if (QTest::currentTestFailed())
        return;
    // The platform repaints after a resize; wait for the picture of the new size.
    const plot::PixelRatio ratio = ekran->pixelRatio();
    const QSize device(ratio.deviceSize(ekran->width()), ratio.deviceSize(ekran->height()));
    QTRY_COMPARE(ekran->picture().size(), device);

    const QImage expected = renderedPng(args, ekran->size(), scaleFactor());
    QVERIFY(!expected.isNull());
    QCOMPARE(expected.size(), device);
    QImage drawn = ekran->picture();
    QCOMPARE(drawn.devicePixelRatio(), ratio.value());
    drawn.setDevicePixelRatio(1); // compared pixel for pixel
    QCOMPARE(drawn, expected);
    // What the area shows, painted as for the screen at the screen's ratio: the same device
    // pixels, none resampled. (The offscreen platform's own screen grab does not scale its
    // rectangle, so the area paints into an image of the screen's ratio instead.)
    QImage shown = ekran->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.devicePixelRatio(), ratio.value());
    QVERIFY(shown.width() >= device.width() && shown.height() >= device.height());
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown.copy(QRect(QPoint(0, 0), device)), expected);
}

ZELKS_WINDOW_TEST_MAIN(TstDensity)
#include "tst_density.moc"
