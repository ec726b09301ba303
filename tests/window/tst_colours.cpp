// The colour swatches and the one colour dialog, driven as a user drives them: a click on a
// swatch opens Qt's colour dialog over the window; in it a colour is typed into the hex field or a
// custom colour added, and the dialog is ended with OK, Return, Cancel, Escape or its close
// button. The dialog opens on its own colour, keeps its custom colours for the run only, leaves
// Qt's settings files alone, and reads in Russian.
#include "ui/tcolordialog.h"
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "ui/tstatictext.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using windowtest::control;

namespace {

// One opening of the dialog and what the user does in it.
struct Opening {
    enum Ending { OkButton, ReturnKey, CancelButton, EscapeKey, CloseButton };
    QString swatch;
    Ending ending;
    QColor typed; // typed into the hex field before the ending; invalid: nothing typed
    bool addCustom = false; // then "Add to Custom Colors" pressed
    // Expected:
    QColor opensOn; // the dialog's colour when it appears
    QMap<int, QColor> customsOnOpen; // the custom colours offered; every other slot unset
    QColor swatchAfter;
};
using Openings = QList<Opening>;

const QColor black(0, 0, 0), grey(128, 128, 128), lime(0, 255, 0), blue(0, 0, 255), red(255, 0, 0),
    cyan(0, 255, 255), magenta(255, 0, 255), yellow(255, 255, 0);

// What the window's inputs are at start: the five swatches' colours by name.
QMap<QString, QColor> defaultColours()
{
    return { { "Color1", black }, { "Color2", grey }, { "Color3", lime }, { "Color4", blue },
        { "Color5", red } };
}

QColorDialog* openDialog()
{
    return qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
}

QLineEdit* hexField(QColorDialog* dialog)
{
    for (auto* edit : dialog->findChildren<QLineEdit*>())
        if (edit->text().startsWith(u'#'))
            return edit;
    return nullptr;
}

QPushButton* buttonWithText(QWidget* dialog, const QString& text)
{
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Where a key pressed now goes: the focused control of the dialog, or the dialog itself.
QWidget* keyTarget(QColorDialog* dialog)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == dialog ? focus : dialog;
}

QList<QColor> customColoursOffered()
{
    QList<QColor> colours;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        colours << QColorDialog::customColor(i);
    return colours;
}

QList<QColor> expectedCustoms(const QMap<int, QColor>& set)
{
    QList<QColor> colours(
        ui::TColorDialog::customColorCount, QColor::fromRgb(ui::TColorDialog::unsetCustomColor));
    for (auto it = set.begin(); it != set.end(); ++it)
        colours[it.key()] = it.value();
    return colours;
}

} // namespace

Q_DECLARE_METATYPE(Openings)

class TstColours : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    void openings_data();
    void openings();
    void clickOnALabelOpensNothing_data();
    void clickOnALabelOpensNothing();
    void newWindowStartsFromBlackAndUnset();
    void dialogReadsInRussian();
    void runsLeaveTheHomeAlone();

private:
    // Clicks the swatch and, once the dialog runs, does what inDialog says; true when the dialog
    // was seen. After the click handler returns, afterHandler runs (before any further event).
    bool clickSwatch(const QString& name, const std::function<void(QColorDialog*)>& inDialog,
        const std::function<void()>& afterHandler = {});
};

bool TstColours::clickSwatch(const QString& name,
    const std::function<void(QColorDialog*)>& inDialog, const std::function<void()>& afterHandler)
{
    auto* swatch = control<ui::TStaticText>(m_form.get(), qPrintable(name));
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        QColorDialog* dialog = openDialog();
        if (!dialog)
            return;
        seen = true;
        inDialog(dialog);
    });
    // Connected after the layout's binding: runs right after the handler.
    const QMetaObject::Connection after = afterHandler
        ? connect(swatch, &ui::TStaticText::Click, this, afterHandler)
        : QMetaObject::Connection();
    QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
    disconnect(after);
    return seen;
}

void TstColours::openings_data()
{
    QTest::addColumn<Openings>("openings");
    using O = Opening;
    const QMap<int, QColor> none;

    QTest::newRow("first opening shows black; OK untouched turns the axes black")
        << Openings { { "Color2", O::OkButton, {}, false, black, none, black } };
    QTest::newRow("after red for the lower curve the background opens on red")
        << Openings { { "Color5", O::OkButton, red, false, black, none, red },
               { "Color1", O::CancelButton, {}, false, red, none, black } };
    QTest::newRow("cancel keeps the swatch and the dialog's colour")
        << Openings { { "Color3", O::CancelButton, blue, false, black, none, lime },
               { "Color4", O::OkButton, {}, false, black, none, black } };
    QTest::newRow("Escape cancels")
        << Openings { { "Color4", O::EscapeKey, yellow, false, black, none, blue },
               { "Color1", O::CancelButton, {}, false, black, none, black } };
    QTest::newRow("closing the dialog cancels")
        << Openings { { "Color3", O::CloseButton, cyan, false, black, none, lime },
               { "Color2", O::CancelButton, {}, false, black, none, grey } };
    QTest::newRow("Return confirms the colour typed in the hex field")
        << Openings { { "Color3", O::ReturnKey, yellow, false, black, none, yellow },
               { "Color5", O::CancelButton, {}, false, yellow, none, red } };
    QTest::newRow("a curve in the background colour is accepted")
        << Openings { { "Color3", O::OkButton, black, false, black, none, black } };
    QTest::newRow("custom colour kept after OK, offered from any swatch")
        << Openings { { "Color1", O::OkButton, cyan, true, black, none, cyan },
               { "Color2", O::CancelButton, {}, false, cyan, { { 0, cyan } }, grey },
               { "Color4", O::CancelButton, {}, false, cyan, { { 0, cyan } }, blue } };
    QTest::newRow("custom colour dropped after cancel")
        << Openings { { "Color1", O::CancelButton, magenta, true, black, none, black },
               { "Color2", O::EscapeKey, {}, false, black, none, grey } };
    QTest::newRow("a cancelled opening undoes its change of a kept custom colour")
        << Openings { { "Color1", O::ReturnKey, cyan, true, black, none, cyan },
               { "Color2", O::CancelButton, magenta, true, cyan, { { 0, cyan } }, grey },
               { "Color3", O::OkButton, {}, false, cyan, { { 0, cyan } }, cyan } };
}

void TstColours::openings()
{
    QFETCH(Openings, openings);
    auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    QWidget* focusBefore = QApplication::focusWidget();
    QVERIFY(focusBefore);
    QMap<QString, QColor> colours = defaultColours();

    for (const Opening& step : openings) {
        QColor shownOnOpen;
        QList<QColor> customsOnOpen;
        bool modalOverTheWindow = false;
        bool typedTaken = true;
        std::unique_ptr<QSignalSpy> platformPaints;

        const auto inDialog = [&](QColorDialog* dialog) {
            shownOnOpen = dialog->currentColor();
            customsOnOpen = customColoursOffered();
            modalOverTheWindow = dialog->windowModality() == Qt::ApplicationModal
                && dialog->parentWidget() == m_form.get()
                && dialog->testOption(QColorDialog::DontUseNativeDialog)
                && QApplication::activeModalWidget() == dialog;
            // The window takes no input meanwhile: a click on one of its arrows, delivered as the
            // platform delivers it, does nothing.
            auto* up
                = control<ui::TSpinEdit>(m_form.get(), "NumP1")->findChild<QAbstractButton*>("up");
            QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {},
                up->mapTo(m_form.get(), up->rect().center()));
            modalOverTheWindow
                = modalOverTheWindow && control<ui::TSpinEdit>(m_form.get(), "NumP1")->Value() == 4;
            if (step.typed.isValid()) {
                QLineEdit* hex = hexField(dialog);
                if (!hex) {
                    typedTaken = false;
                } else {
                    QTest::mouseClick(hex, Qt::LeftButton);
                    hex->selectAll();
                    QTest::keyClicks(hex, step.typed.name());
                    typedTaken = dialog->currentColor() == step.typed;
                }
            }
            if (step.addCustom) {
                QPushButton* add
                    = buttonWithText(dialog, QColorDialog::tr("&Add to Custom Colors"));
                if (add)
                    add->click();
                else
                    typedTaken = false;
            }
            // From here on only the handler may draw: the surface is scribbled over, and a paint
            // of the platform's own would show in the spy.
            ekran->surface().fill(Qt::magenta);
            platformPaints = std::make_unique<QSignalSpy>(ekran, &ui::TPaintBox::Paint);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            switch (step.ending) {
            case Opening::OkButton:
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                break;
            case Opening::CancelButton:
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                break;
            case Opening::ReturnKey:
                QTest::keyClick(keyTarget(dialog), Qt::Key_Return);
                break;
            case Opening::EscapeKey:
                QTest::keyClick(keyTarget(dialog), Qt::Key_Escape);
                break;
            case Opening::CloseButton:
                dialog->close();
                break;
            }
        };

        // The colours the table expects once the dialog is through.
        QString expected;
        for (auto it = colours.begin(); it != colours.end(); ++it)
            expected += it.key() + '='
                + (it.key() == step.swatch ? step.swatchAfter : it.value()).name() + ' ';
        bool drawnByTheHandler = false;
        const auto afterHandler = [&] {
            drawnByTheHandler = platformPaints && platformPaints->isEmpty()
                && ekran->picture()
                    == windowtest::referencePicture(windowtest::paramsWith(expected), ekran->size())
                && windowtest::onScreen(ekran) == ekran->picture();
        };

        QVERIFY2(clickSwatch(step.swatch, inDialog, afterHandler), qPrintable(step.swatch));
        QVERIFY(!openDialog());
        QVERIFY(modalOverTheWindow);
        QVERIFY(typedTaken);
        QCOMPARE(shownOnOpen, step.opensOn);
        QCOMPARE(customsOnOpen, expectedCustoms(step.customsOnOpen));
        QVERIFY2(drawnByTheHandler, "the handler did not draw the plot");

        colours[step.swatch] = step.swatchAfter;
        for (auto it = colours.begin(); it != colours.end(); ++it)
            QCOMPARE(
                control<ui::TStaticText>(m_form.get(), qPrintable(it.key()))->Color(), it.value());
        // The window becomes active again, with the focus where it was.
        QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
        QTRY_COMPARE(QApplication::focusWidget(), focusBefore);
    }
}

void TstColours::clickOnALabelOpensNothing_data()
{
    QTest::addColumn<QString>("label");
    for (const char* label : { "Label1", "Label2", "Label3", "Label8", "Label9" })
        QTest::newRow(label) << label;
}

void TstColours::clickOnALabelOpensNothing()
{
    QFETCH(QString, label);
    bool opened = false;
    QTimer::singleShot(0, this, [&] {
        if (QColorDialog* dialog = openDialog()) {
            opened = true;
            dialog->reject();
        }
    });
    const QImage before = control<ui::TPaintBox>(m_form.get(), "Ekran")->picture();
    auto* target = control<QLabel>(m_form.get(), qPrintable(label));
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QCOMPARE(windowtest::inputsShown(m_form.get()), windowtest::inputsShowing({}));
    QCOMPARE(control<ui::TPaintBox>(m_form.get(), "Ekran")->picture(), before);
}

void TstColours::newWindowStartsFromBlackAndUnset()
{
    // One run confirms a colour and a custom colour; a window built afterwards starts afresh.
    QVERIFY(clickSwatch("Color1", [](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(10, 20, 30));
        QColorDialog::setCustomColor(3, QColor(40, 50, 60));
        dialog->accept();
    }));
    QCOMPARE(control<ui::TStaticText>(m_form.get(), "Color1")->Color(), QColor(10, 20, 30));
    m_form.reset();
    m_form = windowtest::startWindow();
    QColor opensOn;
    QList<QColor> customs;
    QVERIFY(clickSwatch("Color5", [&](QColorDialog* dialog) {
        opensOn = dialog->currentColor();
        customs = customColoursOffered();
        dialog->reject();
    }));
    QCOMPARE(opensOn, black);
    QCOMPARE(customs, expectedCustoms({}));
    QCOMPARE(windowtest::inputsShown(m_form.get()), windowtest::inputsShowing({}));
}

void TstColours::dialogReadsInRussian()
{
    QStringList buttons;
    QStringList labels;
    QVERIFY(clickSwatch("Color2", [&](QColorDialog* dialog) {
        for (const auto* button : dialog->findChildren<QPushButton*>())
            buttons << button->text();
        for (const auto* label : dialog->findChildren<QLabel*>())
            if (label->isVisibleTo(dialog))
                labels << label->text();
        dialog->reject();
    }));
    for (const char* text :
        { "OK", "Отмена", "&Добавить к пользовательским цветам", "&Взять цвет с экрана" })
        QVERIFY2(buttons.contains(QString::fromUtf8(text)), qPrintable(buttons.join(" | ")));
    for (const char* text : { "&Основные цвета", "&Пользовательские цвета", "&Красный:" })
        QVERIFY2(labels.contains(QString::fromUtf8(text)), qPrintable(labels.join(" | ")));
}

void TstColours::runsLeaveTheHomeAlone()
{
    // Two runs of the table above, one after the other, in a home of their own that holds a
    // settings file of Qt's with custom colours: each run starts unset (the file is not read),
    // and afterwards the home holds that file alone, unchanged (nothing was written).
    if (qEnvironmentVariableIsSet("ZELKS_COLOURS_CHILD"))
        QSKIP("the run inside the temporary home");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(".config");
    QVERIFY(QDir().mkpath(config));
    QByteArray seeded = "[Qt]\n";
    for (int i = 0; i < 16; ++i)
        seeded += "customColors\\" + QByteArray::number(i) + "=4279383126\n"; // 0xff123456
    {
        QFile file(config + "/QtProject.conf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(seeded);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("ZELKS_COLOURS_CHILD", "1");
    for (int run = 1; run <= 2; ++run) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { "openings" });
        QVERIFY(child.waitForFinished(120000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
            child.readAll().constData());
    }
    QStringList files;
    QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(home.path()).relativeFilePath(it.next());
    QCOMPARE(files, (QStringList { ".config", ".config/QtProject.conf" }));
    QFile file(config + "/QtProject.conf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), seeded);
}

ZELKS_WINDOW_TEST_MAIN(TstColours)
#include "tst_colours.moc"
