#include "app/fontsubstitutions.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

namespace app {

// A browser lends the program none of its fonts, and the web Qt is built without faces of its
// own: the two Liberation faces are built into the program (resources under :/fonts/) and added
// as the application's own, and the layout's names resolve to them. Liberation Sans is the
// application's font, at Qt's size, for what the layout does not name (the menus, the colour
// dialog, the error box); Qt's web platform falls back to the application's font for any family
// it lacks.
void pinFontSubstitutions()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSerif-Regular.ttf"));
    QFont font = QGuiApplication::font();
    font.setFamilies({ QStringLiteral("Liberation Sans") });
    QGuiApplication::setFont(font);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(
        QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

} // namespace app
