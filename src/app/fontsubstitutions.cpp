#include "app/fontsubstitutions.h"

#include <QFont>
#include <fontconfig/fontconfig.h>

namespace app {

namespace {

// For fonts scanned from now on, in this process only: the regular faces of Liberation Sans and
// Liberation Serif carry the layout's family names as further names of their own.
constexpr char scanRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="scan">
    <test name="family"><string>Liberation Sans</string></test>
    <edit name="family" mode="append"><string>MS Sans Serif</string><string>Arial</string></edit>
  </match>
  <match target="scan">
    <test name="family"><string>Liberation Serif</string></test>
    <edit name="family" mode="append"><string>Times New Roman</string></edit>
  </match>
</fontconfig>
)";

// The file of family's regular face (any face when style is null) as fontconfig's cache lists
// it, or an empty string when there is none.
QByteArray faceFile(FcConfig* config, const char* family, const char* style)
{
    QByteArray file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (style)
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* fonts = FcFontList(config, pattern, objects)) {
        FcChar8* path = nullptr;
        if (fonts->nfont > 0
            && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return file;
}

// Adds both faces once more as fonts of this program, scanned under the rules above, so that
// Qt's font list has the layout's names as names of theirs and finds them without asking
// fontconfig for fallbacks. False when that cannot be done, or when a font of one of those
// names is installed.
bool addFacesUnderTheLayoutsNames()
{
    FcConfig* config = FcConfigGetCurrent();
    if (!config)
        return false;
    // A font installed under one of the layout's names would be found before the alias.
    for (const char* name : { "MS Sans Serif", "Arial", "Times New Roman" })
        if (!faceFile(config, name, nullptr).isEmpty())
            return false;
    const QByteArray sans = faceFile(config, "Liberation Sans", "Regular");
    const QByteArray serif = faceFile(config, "Liberation Serif", "Regular");
    if (sans.isEmpty() || serif.isEmpty())
        return false;
    if (!FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8*>(scanRules), FcFalse))
        return false;
    return FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(sans.constData()))
        && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(serif.constData()));
}

} // namespace

void pinFontSubstitutions()
{
    if (addFacesUnderTheLayoutsNames())
        return;
    // Qt's substitutions do the same whatever is installed, at the cost of several fallback
    // queries to fontconfig for every family they stand in for.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(
        QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

} // namespace app
