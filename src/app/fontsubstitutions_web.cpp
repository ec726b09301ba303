#include "app/fontsubstitutions.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace app {

// A browser lends the program none of its fonts: the two Liberation faces are built into the
// program (resources under :/fonts/) and added as the application's own, and the layout's names
// resolve to them. Qt's bundled DejaVu and Vera faces stay as the fallbacks they are.
void pinFontSubstitutions()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSerif-Regular.ttf"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(
        QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

} // namespace app
