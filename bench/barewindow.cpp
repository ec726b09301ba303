// The yardstick for the window's start: a bare Qt main window with one label, nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Зелки")));
    window.show();
    return application.exec();
}
