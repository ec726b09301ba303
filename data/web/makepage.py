#!/usr/bin/env python3
"""Makes the program's page from page.html.

  makepage.py TEMPLATE ICON NOTICE OUTPUT                  the page that loads zelks.js beside it
  makepage.py TEMPLATE ICON NOTICE OUTPUT JS WASM LICENCES...
                                                           one file holding everything: zelks.js,
                                                           the program (base64) and the licences

ICON is the window's PNG icon, shown by the browser as the page's own (as a data address, so that
the page asks for no file of that name); NOTICE a text file put at the top of the page as a comment.
"""
import base64
import html
import re
import sys


def comment(text):
    # "--" may not stand inside an HTML comment.
    return "<!--\n" + text.replace("--", "- -") + "\n-->"


def inline_script(code):
    # A script element ends at the first "</script", whatever the JavaScript around it means.
    return re.sub(r"</(script)", r"<\\/\1", code, flags=re.IGNORECASE)


def main(argv):
    template, icon, notice, output = argv[1:5]
    page = open(template, encoding="utf-8").read()
    icon_data = base64.b64encode(open(icon, "rb").read()).decode("ascii")
    page = page.replace("<!--ICON-->", "data:image/png;base64," + icon_data)
    page = page.replace("<!--NOTICE-->", comment(open(notice, encoding="utf-8").read().strip()))
    if len(argv) == 5:
        program = '<script src="zelks.js"></script>'
    else:
        js, wasm = argv[5:7]
        licences = []
        for path in argv[7:]:
            licences.append('<script type="text/plain" class="licence" data-file="%s">\n%s\n</script>'
                            % (html.escape(path.rsplit("/", 1)[-1]),
                               inline_script(open(path, encoding="utf-8", errors="replace").read())))
        wasm_data = base64.b64encode(open(wasm, "rb").read()).decode("ascii")
        program = "\n".join(licences + [
            "<script>\n" + inline_script(open(js, encoding="utf-8").read()) + "\n</script>",
            # Decoded when the program starts: no fetch() from file://, which Chromium refuses.
            '<script>\nfunction zelksWasmBinary() {\n  var text = atob("' + wasm_data + '");\n'
            "  var bytes = new Uint8Array(text.length);\n"
            "  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);\n"
            "  return bytes;\n}\n</script>",
        ])
    page = page.replace("<!--PROGRAM-->", program)
    with open(output, "w", encoding="utf-8") as out:
        out.write(page)


if __name__ == "__main__":
    main(sys.argv)
