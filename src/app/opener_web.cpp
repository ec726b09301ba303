#include "app/opener.h"

#include <emscripten/val.h>
#include <string>

namespace app {

bool Opener::open(const QUrl& address)
{
    // A new tab of its own, which cannot reach back into the page (noopener).
    emscripten::val::global("window").call<emscripten::val>("open",
        address.toString(QUrl::FullyEncoded).toStdString(), std::string("_blank"),
        std::string("noopener"));
    return true;
}

} // namespace app
