// What the window tests share: a main that builds the program's own application object, the
// window shown and active, reading the parameter set off its controls, the reference picture of a
// parameter set, and what the screen shows of a control.
#pragma once

#include "plot/params.h"
#include "ui/fontsubstitutions.h"
#include "ui/guardedapplication.h"
#include "zelk.h"

#include <QImage>
#include <QTest>
#include <memory>

namespace windowtest {

// A new window, shown at its place and active, as the program starts it.
std::unique_ptr<TForm1> startWindow();

template <class T = QWidget> T* control(const QObject* form, const char* name)
{
    return form->findChild<T*>(QLatin1String(name));
}

// The parameter set as the controls hold it now, read by the rules of each control.
plot::PlotParams readControls(const QObject* form);

// The picture the plot library draws for params on a plot area of the given size.
QImage referencePicture(const plot::PlotParams& params, QSize size);

// What the screen shows of widget now, read from the window's backing store (the offscreen
// platform has one device pixel per logical pixel).
QImage onScreen(const QWidget* widget);

} // namespace windowtest

// Like QTEST_MAIN, but with the program's application object and font substitutions.
#define ZELKS_WINDOW_TEST_MAIN(TestObject)                                                         \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        ui::GuardedApplication application(argc, argv);                                            \
        ui::pinFontSubstitutions();                                                                \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
