// Runs the built zelks-render as a script would and checks what it prints and writes: the
// operation listing against the renderer's own, each option's effect, the refusals, and the PNG
// and SVG files.
#include "commandline.h"
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"
#include "support/picture.h"
#include "support/runprogram.h"
#include "support/svgdrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What a run is expected to draw. The default members stand for the tool's own start-up picture,
// which defaultListing checks by running it with no drawing options; rows therefore spell out just
// what their arguments change.
struct PictureRequest {
    plot::PlotParams params;
    int width = 361;
    int height = 361;
    double pixelRatio = 1.0; // of the PNG
};

// Starts from the start-up picture and applies the row's difference, so a changed default in
// PlotParams reaches the expected side of the rows by itself.
PictureRequest changed(const std::function<void(PictureRequest&)>& change)
{
    PictureRequest picture;
    change(picture);
    return picture;
}

// One line of the listing that a row expects at index; a negative index counts from the end.
struct Spot {
    int index;
    QString line;
};
using Spots = QList<Spot>;

// Which output an extremeValues row asks for; it decides both the argument added and the way the
// result is compared.
enum class Output { Ops, Png, Svg };

using testsupport::Run;

// Limits and redirections for one run; zero and empty leave things as they are.
struct Setup {
    rlim_t addressSpace = 0; // bytes, as ulimit -v sets it
    rlim_t fileSize = 0; // bytes, as ulimit -f sets it; SIGXFSZ keeps its default action
    QString standardOutput; // a file that stands for stdout
    // Closes descriptor 1 in the child, which is not the same as a file that refuses writes:
    // unwritableOutput expects a different reason for each.
    bool closeStandardOutput = false;
};

// Runs the built program to its end and returns its exit code and both outputs. An empty working
// directory leaves the child in the test's own, so tests that pass relative file names hand in a
// temporary one. With setup.standardOutput set, what the program prints goes to that file and not
// into the returned Run.
Run runRender(const QStringList& args, const QString& workingDirectory = {}, Setup setup = {})
{
    QProcess process;
    if (!setup.standardOutput.isEmpty())
        process.setStandardOutputFile(setup.standardOutput);
    // Runs in the child between fork and exec, after QProcess has connected the standard streams,
    // so the limits and the close affect the program and not this test. Code added here should
    // stay with plain system calls: an allocation could hang on a lock held at the moment of the
    // fork. setup is captured by value, as the function is called later, when the process starts.
    process.setChildProcessModifier([setup] {
        if (setup.addressSpace != 0) {
            // Soft and hard limit are set alike, so an ordinary process cannot raise its own limit
            // again.
            const rlimit limit { setup.addressSpace, setup.addressSpace };
            setrlimit(RLIMIT_AS, &limit);
        }
        if (setup.fileSize != 0) {
            const rlimit limit { setup.fileSize, setup.fileSize };
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.closeStandardOutput)
            ::close(STDOUT_FILENO);
    });
    // The tool must not need a display or a platform choice.
    process.setProcessEnvironment(testsupport::withoutDisplay());
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // Generous, for the sanitizer build; this bounds a hang and measures nothing.
    return testsupport::runToEnd(process, QStringLiteral(ZELKS_RENDER_EXECUTABLE), args, 180000);
}

// Cuts the output into lines. The newline after the last line leaves an empty last piece, which is
// dropped, so the size equals the number of lines printed; an empty output gives an empty list. A
// blank line elsewhere stays and shows up as a difference.
QStringList listing(const QByteArray& out)
{
    QStringList lines = QString::fromLatin1(out).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Renders the picture in this process and turns each recorded operation into the text the tool
// should print. Agreement shows that the options arrive in the right parameters, not that the
// renderer itself is right; the literal lines in defaultListing and options_data pin that side.
// pixelRatio plays no part here.
QStringList expectedListing(const PictureRequest& picture)
{
    plot::RecordingCanvas canvas;
    plot::render(picture.params, picture.width, picture.height, canvas);
    QStringList lines;
    for (const plot::Operation& operation : canvas.operations())
        lines << QString::fromStdString(plot::toText(operation));
    return lines;
}

// The reference for a PNG. Logical size and pixel ratio go in separately, since the ratio enlarges
// the image but leaves the listed coordinates as they are.
QImage expectedImage(const PictureRequest& picture)
{
    return testsupport::referencePicture(
        picture.params, QSize(picture.width, picture.height), picture.pixelRatio);
}

// lineTo operations that paint something, that is, that leave the current position.
int paintingLines(const PictureRequest& picture)
{
    // Counted from the recorded operations rather than from the SVG, so the figure does not depend
    // on the document under test. For the start-up picture 388 lineTo operations give 385.
    plot::RecordingCanvas canvas;
    plot::render(picture.params, picture.width, picture.height, canvas);
    return static_cast<int>(
        svgtest::drawnBy(canvas.operations(), picture.width, picture.height).lines.size());
}

// Hidden and System are asked for so that a dot-named temporary file or a link leading nowhere is
// listed too; without them a leftover could go unnoticed. The names come sorted, which lets
// callers compare with a fixed list.
QStringList directoryEntries(const QString& path)
{
    return QDir(path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A file that cannot be opened reads as empty. Two missing files would therefore compare equal, so
// a test comparing two files also needs a check of the exit codes or of the contents.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An absent attribute gives an empty string, so it fails a comparison with a number and needs no
// check of its own.
QString attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toString();
}

} // namespace

// Needed for these types to travel through addColumn and QFETCH; the macros must stand at global
// scope, outside the unnamed namespace that holds the types.
Q_DECLARE_METATYPE(PictureRequest)
Q_DECLARE_METATYPE(Spots)
Q_DECLARE_METATYPE(Output)

class TstZelksRender : public QObject {
    Q_OBJECT

private slots:
    void defaultListing();
    void options_data();
    void options();
    void errors_data();
    void errors();
    void help();
    void version();
    void pngPixels_data();
    void pngPixels();
    void pngMatchesRasterCanvas();
    void pngIsReproducible();
    void atAPixelRatio_data();
    void atAPixelRatio();
    void svgDocument();
    void extremeValues_data();
    void extremeValues();
    void helpAnywhere_data();
    void helpAnywhere();
    void unwritableOutput_data();
    void unwritableOutput();
    void fileErrors_data();
    void fileErrors();
    void throughALink_data();
    void throughALink();
    void lackOfMemory_data();
    void lackOfMemory();
    void largestPicture_data();
    void largestPicture();
    void binaryOntoATerminal_data();
    void binaryOntoATerminal();
};

// With no drawing option given, the tool must list the start-up picture. 1159 is 25 lines of frame
// and period markers plus 126 samples of 9 lines each: three curves with a move, a pen colour and
// a line apiece.
void TstZelksRender::defaultListing()
{
    const Run run = runRender({ QStringLiteral("--ops") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QStringList lines = listing(run.out);
    QCOMPARE(lines.size(), 1159);
    // Literal lines fix the start-up drawing itself. The comparison with expectedListing below
    // cannot do that, as its expected side would follow any change in the renderer.
    const QStringList opening { "brush #000000", "fill 0 0 361 361", "pen-color #808080",
        "pen-width 2", "move 15 341", "line 356 341" };
    QCOMPARE(lines.mid(0, opening.size()), opening);
    QCOMPARE(lines, expectedListing(PictureRequest {}));
}

void TstZelksRender::options_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<PictureRequest>("picture");
    QTest::addColumn<int>("lineCount"); // -1: not checked
    QTest::addColumn<Spots>("spots");

    // Listing indices of the default picture: 25 + 9 i is sample i's upper move, then its colour
    // and line; the middle curve follows at +3, the lower at +6. Period marker k moves at 15 + 2 k.
    QTest::newRow("phase none selects no entry")
        << QStringList { "--phase", "none" }
        << changed([](PictureRequest& p) { p.params.Phase1 = -1; }) << 1159
        << Spots { { 28, "move 20 143" } };
    // Phases 0 and 180 both start on the middle baseline, y 150, so this line cannot tell them
    // apart; that is left to the full comparison in options(). Phase 90 starts 7 below the
    // baseline and 270 starts 7 above, y growing downwards.
    QTest::newRow("phase 0") << QStringList { "--phase", "0" }
                             << changed([](PictureRequest& p) { p.params.Phase1 = 0; }) << 1159
                             << Spots { { 28, "move 20 150" } };
    QTest::newRow("phase 90") << QStringList { "--phase", "90" } << PictureRequest {} << 1159
                              << Spots { { 28, "move 20 157" } };
    QTest::newRow("phase 180") << QStringList { "--phase", "180" }
                               << changed([](PictureRequest& p) { p.params.Phase1 = 2; }) << 1159
                               << Spots { { 28, "move 20 150" } };
    QTest::newRow("phase 270") << QStringList { "--phase", "270" }
                               << changed([](PictureRequest& p) { p.params.Phase1 = 3; }) << 1159
                               << Spots { { 28, "move 20 143" } };
    // Index -4 is the last line of the middle curve, since the lower curve's move, colour and line
    // follow it. It still has y 157, the height at which phase 90 starts, so the curve has run
    // flat.
    QTest::newRow("periods2 0 flattens the middle curve")
        << QStringList { "--periods2", "0" }
        << changed([](PictureRequest& p) { p.params.NumP2 = 0; }) << 1159
        << Spots { { -1, "line 345 274" }, { -4, "line 345 157" } };
    // The sixth marker adds two lines to the 25, so the samples begin at index 27 with the first
    // upper move; 27 + 158 * 9 makes 1449 lines.
    QTest::newRow("periods1 5 detail 5 scale 10") << QStringList { "--periods1", "5", "--detail",
        "5", "--scale", "10" } << changed([](PictureRequest& p) {
        p.params.NumP1 = 5;
        p.params.Detail1 = 5;
        p.params.period1 = 10;
    }) << 27 + 158 * 9 << Spots { { 27, "move 20 60" } };
    // There is one marker more than there are periods, two lines each after the 15 of the frame:
    // 15 + 2 = 17 here, 15 + 2 * 5 = 25 at the start-up value of 4.
    QTest::newRow("periods1 0 leaves one marker")
        << QStringList { "--periods1", "0" }
        << changed([](PictureRequest& p) { p.params.NumP1 = 0; }) << 17
        << Spots { { -2, "move 20 346" }, { -1, "line 20 5" } };
    // A value may begin with a minus: "-3" is not taken for an option. A negative count draws
    // neither markers nor samples, which leaves the 15 frame lines, ending with the lowest
    // baseline.
    QTest::newRow("periods1 negative") << QStringList { "--periods1", "-3" }
                                       << changed([](PictureRequest& p) { p.params.NumP1 = -3; })
                                       << 15 << Spots { { -1, "line 356 270" } };
    QTest::newRow("periods1 at the 32-bit minimum")
        << QStringList { "--periods1", "-2147483648" }
        << changed([](PictureRequest& p) { p.params.NumP1 = INT32_MIN; }) << 15 << Spots {};
    QTest::newRow("detail 0 leaves the markers")
        << QStringList { "--detail", "0" }
        << changed([](PictureRequest& p) { p.params.Detail1 = 0; }) << 25
        << Spots { { -1, "line 346 5" } };
    // Index 27 is the upper line of sample 0 and 36, nine further, that of sample 1. Both lie at y
    // 60: an amplitude of 1 does not move sample 1 by a whole pixel.
    QTest::newRow("amplitude1 1") << QStringList { "--amplitude1", "1" }
                                  << changed([](PictureRequest& p) { p.params.Amplitud1 = 1; })
                                  << 1159 << Spots { { 27, "line 20 60" }, { 36, "line 22 60" } };
    QTest::newRow("amplitude2 0 puts the middle curve on its baseline")
        << QStringList { "--amplitude2", "0" }
        << changed([](PictureRequest& p) { p.params.Amplitud2 = 0; }) << 1159
        << Spots { { 28, "move 20 150" }, { 39, "line 22 150" } };
    // Index 17 is the move of the second marker, 15 + 2 * 1. The line count is not given here, but
    // the whole list is compared anyway.
    QTest::newRow("scale 1 moves the markers")
        << QStringList { "--scale", "1" }
        << changed([](PictureRequest& p) { p.params.period1 = 1; }) << -1
        << Spots { { 17, "move 26 346" } };
    QTest::newRow("background") << QStringList { "--background", "#FF0000" }
                                << changed([](PictureRequest& p) { p.params.Color1 = plot::clRed; })
                                << 1159 << Spots { { 0, "brush #FF0000" } };
    // The leading # is optional and the hexadecimal letters may be small; the listing writes the
    // colour back in capitals with the #.
    QTest::newRow("background lower case without #") << QStringList { "--background",
        "00ff80" } << changed([](PictureRequest& p) {
        p.params.Color1 = { 0, 255, 128 };
    }) << 1159 << Spots { { 0, "brush #00FF80" } };
    QTest::newRow("axes") << QStringList { "--axes", "#ABCDEF" } << changed([](PictureRequest& p) {
        p.params.Color2 = { 0xAB, 0xCD, 0xEF };
    }) << 1159 << Spots { { 2, "pen-color #ABCDEF" } };
    // The option numbers are shifted against the parameters: --color1 to --color3 set Color3 to
    // Color5, while Color1 is the background and Color2 the axes. The colour comes one line after
    // its curve's move, at 26, 29 and 32 for sample 0.
    QTest::newRow("color1 is the upper curve") << QStringList { "--color1",
        "#123456" } << changed([](PictureRequest& p) {
        p.params.Color3 = { 0x12, 0x34, 0x56 };
    }) << 1159 << Spots { { 26, "pen-color #123456" } };
    QTest::newRow("color2 is the middle curve") << QStringList { "--color2",
        "#654321" } << changed([](PictureRequest& p) {
        p.params.Color4 = { 0x65, 0x43, 0x21 };
    }) << 1159 << Spots { { 29, "pen-color #654321" } };
    QTest::newRow("color3 is the lower curve") << QStringList { "--color3",
        "#FFFFFF" } << changed([](PictureRequest& p) {
        p.params.Color5 = { 255, 255, 255 };
    }) << 1159 << Spots { { 32, "pen-color #FFFFFF" }, { -2, "pen-color #FFFFFF" } };
    // The horizontal axis stops 5 short of the right edge, 500 - 5 = 495, and the height row below
    // puts it 20 above the lower edge, 400 - 20 = 380.
    QTest::newRow("width") << QStringList { "--width", "500" }
                           << changed([](PictureRequest& p) { p.width = 500; }) << 1159
                           << Spots { { 1, "fill 0 0 500 361" }, { 5, "line 495 341" } };
    QTest::newRow("height") << QStringList { "--height", "400" }
                            << changed([](PictureRequest& p) { p.height = 400; }) << 1159
                            << Spots { { 1, "fill 0 0 361 400" }, { 4, "move 15 380" } };
    // 1 and 16384 are the ends of the accepted range; 0 and 16385 are refused in errors_data. The
    // start-up curves keep their 1159 lines at both sizes.
    QTest::newRow("smallest area") << QStringList { "--width", "1", "--height", "1" }
                                   << changed([](PictureRequest& p) { p.width = p.height = 1; })
                                   << 1159 << Spots { { 1, "fill 0 0 1 1" } };
    QTest::newRow("largest area") << QStringList { "--width", "16384", "--height", "16384" }
                                  << changed([](PictureRequest& p) { p.width = p.height = 16384; })
                                  << 1159 << Spots { { 1, "fill 0 0 16384 16384" } };
    QTest::newRow("name=value form")
        << QStringList { "--periods2=0" } << changed([](PictureRequest& p) { p.params.NumP2 = 0; })
        << 1159 << Spots { { -1, "line 345 274" } };
    QTest::newRow("plus sign") << QStringList { "--periods1", "+4" } << PictureRequest {} << 1159
                               << Spots {};
    QTest::newRow("leading zeros")
        << QStringList { "--scale", "007" }
        << changed([](PictureRequest& p) { p.params.period1 = 7; }) << -1 << Spots {};
    QTest::newRow("the last of a repeated option counts")
        << QStringList { "--periods2", "3", "--periods2", "0" }
        << changed([](PictureRequest& p) { p.params.NumP2 = 0; }) << 1159
        << Spots { { -1, "line 345 274" } };
    // The curve numbers and the colours all differ from one another, so two options swapped on
    // their way to the renderer would not go unnoticed here.
    QTest::newRow("all at once") << QStringList { "--periods1", "3", "--amplitude1", "20",
        "--periods2", "5", "--amplitude2", "25", "--phase", "180", "--scale", "9", "--detail", "7",
        "--width", "300", "--height", "250", "--background", "#010203", "--axes", "#040506",
        "--color1", "#070809", "--color2", "#0A0B0C", "--color3",
        "#0D0E0F" } << changed([](PictureRequest& p) {
        // Positional, in the member order of PlotParams: periods1, amplitude1, periods2,
        // amplitude2, the phase index 2 for 180, scale, detail, then unit, which no argument of
        // this row sets and which keeps its start-up value, and the five colours. A member
        // inserted in between would shift the values after it.
        p.params = { 3, 20, 5, 25, 2, 9, 7, p.params.unit, { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 },
            { 10, 11, 12 }, { 13, 14, 15 } };
        p.width = 300;
        p.height = 250;
    }) << -1 << Spots { { 0, "brush #010203" } };
}

void TstZelksRender::options()
{
    QFETCH(QStringList, args);
    QFETCH(PictureRequest, picture);
    QFETCH(int, lineCount);
    QFETCH(Spots, spots);

    const Run run = runRender(args << QStringLiteral("--ops"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QStringList lines = listing(run.out);
    if (lineCount >= 0)
        QCOMPARE(lines.size(), lineCount);
    for (const Spot& spot : spots) {
        // A negative index is added to the size: in a list of 1159 lines, -1 becomes 1158.
        const int index = spot.index < 0 ? lines.size() + spot.index : spot.index;
        // at() needs an index inside the list; a listing that is too short fails here, with the
        // expected line as the message.
        QVERIFY2(index >= 0 && index < lines.size(), qPrintable(spot.line));
        QCOMPARE(lines.at(index), spot.line);
    }
    // Comes last, so a wrong line at a known spot is reported by itself first; this covers the
    // lines that the spots leave out.
    QCOMPARE(lines, expectedListing(picture));
}

void TstZelksRender::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("option"); // must appear in the message
    QTest::addColumn<QString>("existing"); // a directory made in the working directory first

    const QStringList png { "-o", "out.png" };
    QTest::newRow("unknown option")
        << (QStringList { "--frobnicate", "1" } + png) << "--frobnicate" << QString();
    QTest::newRow("unknown short option") << (QStringList { "-x" } + png) << "-x" << QString();
    QTest::newRow("stray argument") << (png + QStringList { "extra" }) << "extra" << QString();
    QTest::newRow("missing value")
        << (png + QStringList { "--periods1" }) << "--periods1" << QString();
    QTest::newRow("missing file name") << QStringList { "--scale", "5", "-o" } << "-o" << QString();
    QTest::newRow("not a number") << (QStringList { "--amplitude1", "abc" } + png) << "--amplitude1"
                                  << QString();
    QTest::newRow("decimal separator")
        << (QStringList { "--amplitude2", "1.5" } + png) << "--amplitude2" << QString();
    QTest::newRow("hexadecimal") << (QStringList { "--scale", "0x10" } + png) << "--scale"
                                 << QString();
    QTest::newRow("leading blank")
        << (QStringList { "--detail", " 7" } + png) << "--detail" << QString();
    QTest::newRow("trailing blank")
        << (QStringList { "--detail", "7 " } + png) << "--detail" << QString();
    QTest::newRow("empty number") << (QStringList { "--periods2", "" } + png) << "--periods2"
                                  << QString();
    QTest::newRow("empty number after =")
        << (QStringList { "--periods2=" } + png) << "--periods2" << QString();
    QTest::newRow("sign alone") << (QStringList { "--periods1", "-" } + png) << "--periods1"
                                << QString();
    QTest::newRow("just above 32 bits")
        << (QStringList { "--detail", "2147483648" } + png) << "--detail" << QString();
    QTest::newRow("just below 32 bits")
        << (QStringList { "--amplitude2", "-2147483649" } + png) << "--amplitude2" << QString();
    QTest::newRow("twenty digits")
        << (QStringList { "--scale", "99999999999999999999" } + png) << "--scale" << QString();
    QTest::newRow("width 0") << (QStringList { "--width", "0" } + png) << "--width" << QString();
    QTest::newRow("width 16385") << (QStringList { "--width", "16385" } + png) << "--width"
                                 << QString();
    QTest::newRow("height negative")
        << (QStringList { "--height", "-1" } + png) << "--height" << QString();
    QTest::newRow("height not a number")
        << (QStringList { "--height", "tall" } + png) << "--height" << QString();
    QTest::newRow("colour name") << (QStringList { "--background", "red" } + png) << "--background"
                                 << QString();
    QTest::newRow("colour of five digits")
        << (QStringList { "--axes", "#12345" } + png) << "--axes" << QString();
    QTest::newRow("colour not hexadecimal")
        << (QStringList { "--color1", "#GGGGGG" } + png) << "--color1" << QString();
    QTest::newRow("colour of seven digits")
        << (QStringList { "--color2", "#1234567" } + png) << "--color2" << QString();
    QTest::newRow("colour empty") << (QStringList { "--color3", "" } + png) << "--color3"
                                  << QString();
    QTest::newRow("phase not an entry")
        << (QStringList { "--phase", "45" } + png) << "--phase" << QString();
    QTest::newRow("phase as an index")
        << (QStringList { "--phase", "1" } + png) << "--phase" << QString();
    QTest::newRow("phase none in capitals")
        << (QStringList { "--phase", "NONE" } + png) << "--phase" << QString();
    QTest::newRow("unknown extension") << QStringList { "-o", "out.jpg" } << "-o" << QString();
    QTest::newRow("no extension") << QStringList { "-o", "out" } << "-o" << QString();
    QTest::newRow("unknown extension, long form")
        << QStringList { "--output", "out.bmp" } << "--output" << QString();
    QTest::newRow("no output chosen") << QStringList { "--periods1", "3" } << "--ops" << QString();
    QTest::newRow("both outputs") << (QStringList { "--ops" } + png) << "--ops" << QString();
    QTest::newRow("flag with a value") << QStringList { "--ops=yes" } << "--ops" << QString();
    QTest::newRow("newline in a value, shown escaped")
        << (QStringList { "--periods1", "1\n2" } + png) << "'1\\n2'" << QString();
    QTest::newRow("newline in an unknown option, shown escaped")
        << QStringList { "--a\nb", "--ops" } << "'--a\\nb'" << QString();
    QTest::newRow("png into a missing directory")
        << QStringList { "-o", "missing/out.png" } << "-o" << QString();
    QTest::newRow("svg into a missing directory")
        << QStringList { "-o", "missing/out.svg" } << "-o" << QString();
    QTest::newRow("png onto a directory") << QStringList { "-o", "taken.png" } << "-o"
                                          << "taken.png";
    QTest::newRow("svg onto a directory") << QStringList { "--output", "taken.svg" } << "--output"
                                          << "taken.svg";
    // The sound's values, and what cannot be heard.
    const QStringList wav { "-o", "out.wav" };
    QTest::newRow("sound not a curve")
        << (QStringList { "--sound", "lower" } + wav) << "--sound" << QString();
    QTest::newRow("pitch below 20")
        << (QStringList { "--pitch", "19.9" } + wav) << "--pitch" << QString();
    QTest::newRow("pitch above 20000")
        << (QStringList { "--pitch", "20001" } + wav) << "--pitch" << QString();
    QTest::newRow("seconds below a tenth")
        << (QStringList { "--seconds", "0.05" } + wav) << "--seconds" << QString();
    QTest::newRow("seconds above 600")
        << (QStringList { "--seconds", "601" } + wav) << "--seconds" << QString();
    QTest::newRow("rate below 8000")
        << (QStringList { "--rate", "7999" } + wav) << "--rate" << QString();
    QTest::newRow("rate above 192000")
        << (QStringList { "--rate", "192001" } + wav) << "--rate" << QString();
    QTest::newRow("no periods of the upper curve")
        << QStringList { "--periods1", "0", "-o", "out.flac" } << "--periods1" << QString();
    QTest::newRow("negative periods of the upper curve")
        << QStringList { "--periods1", "-1", "-o", "out.ogg" } << "--periods1" << QString();
    QTest::newRow("upper curve at half the rate")
        << (QStringList { "--pitch", "4000", "--rate", "8000", "--sound", "upper" } + wav)
        << "--rate" << QString();
    QTest::newRow("middle curve above half the rate")
        << QStringList { "--pitch", "15000", "-o", "out.ogg" } << "--rate" << QString();
    QTest::newRow("format that disagrees with the name")
        << QStringList { "-o", "out.flac", "--format", "wav" } << "--format" << QString();
    QTest::newRow("standard output without a format")
        << QStringList { "-o", "-" } << "--format" << QString();
    QTest::newRow("sound into a missing directory")
        << QStringList { "-o", "missing/out.wav" } << "-o" << QString();
    QTest::newRow("sound onto a directory") << QStringList { "-o", "taken.flac" } << "-o"
                                            << "taken.flac";
}

void TstZelksRender::errors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, option);
    QFETCH(QString, existing);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QStringList before;
    if (!existing.isEmpty()) {
        QVERIFY(QDir(directory.path()).mkdir(existing));
        before << existing;
    }

    const Run run = runRender(args, directory.path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("zelks-render: "), run.err.constData());
    QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') == 1, run.err.constData());
    QVERIFY2(run.err.contains(option.toUtf8()), run.err.constData());
    // In Russian, the program's language.
    QVERIFY2(QString::fromUtf8(run.err).contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))),
        run.err.constData());
    // Neither the picture nor a temporary file is left behind.
    QCOMPARE(directoryEntries(directory.path()), before);
    if (!existing.isEmpty())
        QVERIFY(directoryEntries(directory.filePath(existing)).isEmpty());
}

void TstZelksRender::help()
{
    for (const char* flag : { "--help", "-h" }) {
        const Run run = runRender({ QString::fromLatin1(flag) });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QVERIFY(run.out.startsWith("Запуск: zelks-render"));
        for (const char* option : { "--periods1", "--amplitude1", "--periods2", "--amplitude2",
                 "--phase", "--scale", "--detail", "--width", "--height", "--pixel-ratio",
                 "--background", "--axes", "--color1", "--color2", "--color3", "--sound", "--pitch",
                 "--seconds", "--rate", "-o", "--format", "--ops" })
            QVERIFY2(run.out.contains(option), option);
    }
}

// The line zelks --version prints, whatever else the command line holds.
void TstZelksRender::version()
{
    for (const QStringList& args : { QStringList { "--version" },
             QStringList { "-o", "a.png", "--scale", "x", "--version" } }) {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const Run run = runRender(args, directory.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray::fromStdString(cli::versionText()));
        QCOMPARE(directoryEntries(directory.path()), QStringList());
    }
}

// Single pixels whose colour follows from the listing. A line of width 2 covers its own row or
// column and the one before it: the axis at y 341 fills rows 340 and 341 and leaves 342 black, the
// axis at x 20 fills columns 19 and 20.
void TstZelksRender::pngPixels_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");

    const QSize side(361, 361);
    const QColor black(0, 0, 0), gray(128, 128, 128), lime(0, 255, 0), blue(0, 0, 255),
        red(255, 0, 0);
    QTest::newRow("background, top left") << QStringList {} << side << QPoint(0, 0) << black;
    QTest::newRow("background, bottom right")
        << QStringList {} << side << QPoint(360, 360) << black;
    QTest::newRow("horizontal axis, its own row")
        << QStringList {} << side << QPoint(100, 341) << gray;
    QTest::newRow("horizontal axis, the row above")
        << QStringList {} << side << QPoint(100, 340) << gray;
    QTest::newRow("below the horizontal axis")
        << QStringList {} << side << QPoint(100, 342) << black;
    QTest::newRow("horizontal axis, its first pixel")
        << QStringList {} << side << QPoint(15, 341) << gray;
    // The line runs from 15 to 356 and its end point is not painted, so 355 is the last gray
    // column.
    QTest::newRow("horizontal axis, end left out")
        << QStringList {} << side << QPoint(356, 341) << black;
    QTest::newRow("vertical axis, its own column")
        << QStringList {} << side << QPoint(20, 200) << gray;
    QTest::newRow("vertical axis, the column left")
        << QStringList {} << side << QPoint(19, 200) << gray;
    QTest::newRow("right of the vertical axis")
        << QStringList {} << side << QPoint(21, 200) << black;
    // x 350 lies between the last curve point at 345 and the end of the baseline at 356, so
    // nothing drawn later covers the baseline there.
    QTest::newRow("middle baseline past the curves")
        << QStringList {} << side << QPoint(350, 150) << gray;
    QTest::newRow("above the middle baseline")
        << QStringList {} << side << QPoint(350, 149) << black;
    QTest::newRow("second period marker") << QStringList {} << side << QPoint(101, 200) << gray;
    // At x 20 the vertical axis, the first marker and the starts of the curves meet. The samples
    // come after the others in the listing, so the colour of the curve wins.
    QTest::newRow("upper curve start") << QStringList {} << side << QPoint(20, 60) << lime;
    QTest::newRow("middle curve start") << QStringList {} << side << QPoint(20, 157) << blue;
    QTest::newRow("lower curve start") << QStringList {} << side << QPoint(20, 277) << red;
    // The last red line runs from 342 267 to 345 273, as svgDocument checks. Its end is left out
    // like that of the axis, so this pixel keeps the background.
    QTest::newRow("last lower point left out")
        << QStringList {} << side << QPoint(345, 273) << black;
    QTest::newRow("background option") << QStringList { "--background", "#336699" } << side
                                       << QPoint(0, 0) << QColor(0x33, 0x66, 0x99);
    QTest::newRow("upper curve colour option")
        << QStringList { "--color1", "#FFFF00" } << side << QPoint(20, 60) << QColor(255, 255, 0);
    QTest::newRow("wider and lower area") << QStringList { "--width", "500", "--height", "200" }
                                          << QSize(500, 200) << QPoint(499, 199) << black;
    // 200 - 20 = 180, the same distance from the lower edge as 361 - 20 = 341.
    QTest::newRow("axis follows the height") << QStringList { "--width", "500", "--height", "200" }
                                             << QSize(500, 200) << QPoint(480, 180) << gray;
}

void TstZelksRender::pngPixels()
{
    QFETCH(QStringList, args);
    QFETCH(QSize, size);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("picture.png"));
    const Run run = runRender(args << QStringLiteral("-o") << path);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray());
    const QImage image(path, "PNG");
    QCOMPARE(image.size(), size);
    QCOMPARE(image.pixelColor(pixel), colour);
}

// pngPixels looks at single points; this compares a whole image with the reference, for a picture
// whose middle curve differs from the start-up one. The members set below have to mirror the
// arguments of the run.
void TstZelksRender::pngMatchesRasterCanvas()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("picture.png"));
    const Run run = runRender({ "--periods2", "3", "--phase", "none", "-o", path });
    QCOMPARE(run.exitCode, 0);
    // QImage's comparison takes the pixel format into account, and a PNG may load in another
    // format than the reference has, so the image is converted first.
    const QImage written = QImage(path, "PNG").convertToFormat(QImage::Format_RGB32);
    PictureRequest picture;
    picture.params.NumP2 = 3;
    picture.params.Phase1 = -1;
    QCOMPARE(written, expectedImage(picture));
}

// Equal options must give equal bytes, so nothing that varies between runs, such as the time or
// the name of the file, may enter the PNG.
void TstZelksRender::pngIsReproducible()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString first = directory.filePath(QStringLiteral("first.png"));
    const QString second = directory.filePath(QStringLiteral("second.png"));
    QCOMPARE(runRender({ "--axes", "#C0C0C0", "-o", first }).exitCode, 0);
    QCOMPARE(runRender({ "--axes", "#C0C0C0", "-o", second }).exitCode, 0);
    const QByteArray bytes = fileBytes(first);
    // Rules out two unreadable files, whose empty contents would be equal as well.
    QVERIFY(bytes.startsWith("\x89PNG"));
    QCOMPARE(fileBytes(second), bytes);
    // Nothing but the two pictures: no temporary file stays behind.
    QCOMPARE(directoryEntries(directory.path()),
        QStringList({ QStringLiteral("first.png"), QStringLiteral("second.png") }));
}

void TstZelksRender::atAPixelRatio_data()
{
    QTest::addColumn<QString>("ratio"); // as typed
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<PictureRequest>("picture");
    QTest::addColumn<QSize>("size"); // of the PNG

    // These arguments and widePicture below say the same thing twice, once for the tool and once
    // for the reference, and must be changed together.
    const QStringList wide { "--width", "500", "--height", "200", "--periods2", "3" };
    PictureRequest widePicture = changed([](PictureRequest& p) {
        p.width = 500, p.height = 200;
        p.params.NumP2 = 3;
    });
    // typed stands beside value because the spelling is part of the test: "1,5" with a comma must
    // be read as 1.5, and "4.0" as 4.
    struct Ratio {
        const char* typed;
        double value;
        QSize startUpSize;
        QSize wideSize;
    };
    // floor(k * 361), floor(k * 500) and floor(k * 200)
    const Ratio ratios[] = { { "1", 1.0, { 361, 361 }, { 500, 200 } },
        { "1.25", 1.25, { 451, 451 }, { 625, 250 } }, { "1,5", 1.5, { 541, 541 }, { 750, 300 } },
        { "1.75", 1.75, { 631, 631 }, { 875, 350 } }, { "2", 2.0, { 722, 722 }, { 1000, 400 } },
        { "3", 3.0, { 1083, 1083 }, { 1500, 600 } },
        { "4.0", 4.0, { 1444, 1444 }, { 2000, 800 } } };
    // The fraction is dropped, not rounded: 1.75 * 361 = 631.75 gives 631, and 1.5 * 361 = 541.5
    // gives 541.
    for (const Ratio& r : ratios) {
        PictureRequest startUp;
        startUp.pixelRatio = r.value;
        // A row keeps its own copy of the picture, so the same object can be given the next ratio.
        widePicture.pixelRatio = r.value;
        QTest::addRow("start-up at %s", r.typed)
            << r.typed << QStringList() << startUp << r.startUpSize;
        QTest::addRow("wide and low at %s", r.typed)
            << r.typed << wide << widePicture << r.wideSize;
    }
}

void TstZelksRender::atAPixelRatio()
{
    QFETCH(QString, ratio);
    QFETCH(QStringList, args);
    QFETCH(PictureRequest, picture);
    QFETCH(QSize, size);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString png = directory.filePath(QStringLiteral("picture.png"));
    // Built on a copy, so args stays free of the ratio and can produce the plain SVG below.
    const QStringList withRatio = QStringList(args) << QStringLiteral("--pixel-ratio") << ratio;
    const Run run = runRender(QStringList(withRatio) << QStringLiteral("-o") << png);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QImage written = QImage(png, "PNG").convertToFormat(QImage::Format_RGB32);
    // Checked before the pixels, so a wrong size is reported as such and not merely as two images
    // that differ.
    QCOMPARE(written.size(), size);
    QCOMPARE(written, expectedImage(picture));

    // The drawing and the listing are those of ratio 1, byte for byte; the SVG keeps the logical
    // size, which a viewer scales to the screen itself.
    const QString svg = directory.filePath(QStringLiteral("picture.svg"));
    const QString plainSvg = directory.filePath(QStringLiteral("plain.svg"));
    QCOMPARE(runRender(QStringList(withRatio) << QStringLiteral("-o") << svg).exitCode, 0);
    QCOMPARE(runRender(QStringList(args) << QStringLiteral("-o") << plainSvg).exitCode, 0);
    // Both runs have ended with code 0 by now, and the width and height read back below would fail
    // on an empty file.
    QCOMPARE(fileBytes(svg), fileBytes(plainSvg));
    const svgtest::Drawing drawing = svgtest::readDrawing(fileBytes(svg));
    QCOMPARE(attribute(drawing.root, "width"), QString::number(picture.width));
    QCOMPARE(attribute(drawing.root, "height"), QString::number(picture.height));
    const Run listed = runRender(QStringList(withRatio) << QStringLiteral("--ops"));
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listing(listed.out), expectedListing(picture));
}

void TstZelksRender::svgDocument()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("picture.svg"));
    const Run run = runRender({ "-o", path });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());

    const svgtest::Drawing svg = svgtest::readDrawing(fileBytes(path));
    QVERIFY(svg.wellFormed);
    QCOMPARE(svg.error, QString());
    QCOMPARE(svg.rootName, QStringLiteral("svg"));
    QCOMPARE(attribute(svg.root, "width"), QStringLiteral("361"));
    QCOMPARE(attribute(svg.root, "height"), QStringLiteral("361"));

    QCOMPARE(svg.rects.size(), 1);
    QCOMPARE(svg.rects.first(), (svgtest::Rect { 0, 0, 361, 361, QStringLiteral("#000000"), 0 }));

    // Of the 388 lines, the three of sample 0 go from a point to itself and paint nothing.
    QCOMPARE(svg.lines.size(), paintingLines(PictureRequest {}));
    // Five axis and baseline lines, five period markers and 3 * 126 curve lines make the 388. The
    // literal figure fixes the count itself, where the comparison above would follow a change in
    // the renderer.
    QCOMPARE(svg.lines.size(), 385);
    const QString gray = QStringLiteral("#808080");
    QCOMPARE(svg.lines.at(0), (svgtest::Line { gray, 2, 15, 341, 356, 341, 1 }));
    QCOMPARE(svg.lines.at(1), (svgtest::Line { gray, 2, 20, 346, 20, 5, 1 }));
    QCOMPARE(svg.lines.at(2), (svgtest::Line { gray, 1, 15, 60, 356, 60, 2 }));
    QCOMPARE(
        svg.lines.last(), (svgtest::Line { QStringLiteral("#FF0000"), 1, 342, 267, 345, 273, 5 }));
}

// Numbers at the ends of the 32-bit range. The tool accepts them, so drawing must neither go wrong
// by overflow nor take a time that grows with the number; runRender's time limit turns the latter
// into a failure.
void TstZelksRender::extremeValues_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<PictureRequest>("picture");
    QTest::addColumn<Output>("output");

    const auto detail = [](PictureRequest& p) { p.params.Detail1 = INT32_MAX; };
    QTest::newRow("largest detail, listing")
        << QStringList { "--detail", "2147483647" } << changed(detail) << Output::Ops;
    QTest::newRow("largest detail, png")
        << QStringList { "--detail", "2147483647" } << changed(detail) << Output::Png;
    QTest::newRow("largest detail, svg")
        << QStringList { "--detail", "2147483647" } << changed(detail) << Output::Svg;
    QTest::newRow("largest periods1")
        << QStringList { "--periods1", "2147483647" }
        << changed([](PictureRequest& p) { p.params.NumP1 = INT32_MAX; }) << Output::Ops;
    // Products of these values leave the 32-bit range by far: periods1 times detail alone is about
    // 4.6e18. The arguments below have to name the same values.
    const auto everything = [](PictureRequest& p) {
        p.params.NumP1 = p.params.Detail1 = p.params.period1 = INT32_MAX;
        p.params.NumP2 = INT32_MIN;
        p.params.Amplitud1 = INT32_MAX;
        p.params.Amplitud2 = INT32_MIN;
    };
    const QStringList all { "--periods1", "2147483647", "--detail", "2147483647", "--scale",
        "2147483647", "--periods2", "-2147483648", "--amplitude1", "2147483647", "--amplitude2",
        "-2147483648" };
    QTest::newRow("every number at an extreme, listing")
        << all << changed(everything) << Output::Ops;
    QTest::newRow("every number at an extreme, png") << all << changed(everything) << Output::Png;
    // INT32_MIN has no positive counterpart in 32 bits, so taking its absolute value in that type
    // would overflow.
    QTest::newRow("negative scale")
        << QStringList { "--scale", "-2147483648" }
        << changed([](PictureRequest& p) { p.params.period1 = INT32_MIN; }) << Output::Png;
}

void TstZelksRender::extremeValues()
{
    QFETCH(QStringList, args);
    QFETCH(PictureRequest, picture);
    QFETCH(Output, output);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(output == Output::Svg ? "out.svg" : "out.png");
    // One output is chosen and no more, as the tool refuses --ops together with -o.
    if (output == Output::Ops)
        args << QStringLiteral("--ops");
    else
        args << QStringLiteral("-o") << path;

    const Run run = runRender(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    switch (output) {
    case Output::Ops:
        QCOMPARE(listing(run.out), expectedListing(picture));
        break;
    case Output::Png:
        QCOMPARE(QImage(path, "PNG").convertToFormat(QImage::Format_RGB32), expectedImage(picture));
        break;
    // The SVG is checked for its form and its number of lines; the coordinates are not compared
    // one by one. The braces give svg a scope of its own inside the switch.
    case Output::Svg: {
        const svgtest::Drawing svg = svgtest::readDrawing(fileBytes(path));
        QVERIFY(svg.wellFormed);
        QCOMPARE(svg.error, QString());
        QCOMPARE(svg.lines.size(), paintingLines(picture));
        break;
    }
    }
}

// Help wins wherever it stands: over a complete job, over an unknown option or a bad number before
// it, and even in the place of a value, where "--width --help" does not read "--help" as the
// width.
void TstZelksRender::helpAnywhere_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("after a complete job") << QStringList { "--ops", "--scale", "3", "--help" };
    QTest::newRow("after an unknown option") << QStringList { "--frobnicate", "-h" };
    QTest::newRow("after a bad number") << QStringList { "--scale", "x", "--help" };
    QTest::newRow("where a value stands") << QStringList { "--width", "--help" };
    // Without -h the two outputs together would be refused; with it, neither a listing nor a.png
    // may come out.
    QTest::newRow("with both outputs") << QStringList { "--ops", "-o", "a.png", "-h" };
}

void TstZelksRender::helpAnywhere()
{
    QFETCH(QStringList, args);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const Run run = runRender(args, directory.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY(run.out.startsWith("Запуск: zelks-render"));
    // The directory must stay empty for the row that names a.png as well.
    QCOMPARE(directoryEntries(directory.path()), QStringList());
}

void TstZelksRender::unwritableOutput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("closed"); // stdout closed rather than a full device
    QTest::addColumn<QString>("message");
    const QString noHelp = "zelks-render: не удаётся напечатать справку: ";
    const QString noListing = "zelks-render: --ops: не удаётся писать в стандартный вывод: ";
    QTest::newRow("help") << QStringList { "--help" } << false << noHelp + "нет места на диске\n";
    QTest::newRow("short help after a job")
        << QStringList { "--ops", "-h" } << false << noHelp + "нет места на диске\n";
    QTest::newRow("listing") << QStringList { "--ops" } << false
                             << noListing + "нет места на диске\n";
    QTest::newRow("help, stdout closed")
        << QStringList { "--help" } << true << noHelp + "поток закрыт\n";
    QTest::newRow("version") << QStringList { "--version" } << false
                             << "zelks-render: не удаётся напечатать версию: нет места на диске\n";
    QTest::newRow("listing, stdout closed")
        << QStringList { "--ops" } << true << noListing + "поток закрыт\n";
}

void TstZelksRender::unwritableOutput()
{
    QFETCH(QStringList, args);
    QFETCH(bool, closed);
    QFETCH(QString, message);
    Setup setup;
    // /dev/full can be opened but answers writes with "no space left on device". With buffered
    // output the error may come up only when the buffer is flushed, so the tool has to look at the
    // result of the flush as well.
    if (closed)
        setup.closeStandardOutput = true;
    else
        setup.standardOutput = QStringLiteral("/dev/full");
    const Run run = runRender(args, {}, setup);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err), message);
}

// Each row names what exists beforehand, a file size limit where 0 means none, and the reason that
// must close the message. The path must appear in that message as it was typed.
void TstZelksRender::fileErrors_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directoryMade"); // in the working directory first
    QTest::addColumn<QString>("fileMade"); // likewise, holding "old"
    QTest::addColumn<int>("fileSizeLimit");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no such folder")
        << "missing/out.png" << QString() << QString() << 0 << "нет папки 'missing'";
    // "plain" is made as a file, so the path leads through something that is not a directory; the
    // reason must differ from the one for a missing folder.
    QTest::newRow("a file in the path")
        << "plain/out.svg" << QString() << "plain" << 0 << "часть пути к папке 'plain' — не папка";
    QTest::newRow("a folder of that name")
        << "taken.png"
        << "taken.png" << QString() << 0 << "под этим именем уже есть папка";
    // sysfs takes no new files from anyone, root included.
    QTest::newRow("no permission") << "/sys/zelks-render-test.png" << QString() << QString() << 0
                                   << "нет прав на запись в папку '/sys'";
    // Writing beyond the limit raises SIGXFSZ, whose default action ends the process, so exit code
    // 2 can be reached only if the program handles or ignores the signal. The picture needs more
    // than 200 bytes, and as the old file must survive the failure, it cannot be overwritten in
    // place.
    QTest::newRow("beyond the file size limit, old file kept")
        << "out.png" << QString() << "out.png" << 200 << "файл больше допустимого размера";
    QTest::newRow("svg beyond the file size limit, old file kept")
        << "out.svg" << QString() << "out.svg" << 200 << "файл больше допустимого размера";
}

void TstZelksRender::fileErrors()
{
    QFETCH(QString, path);
    QFETCH(QString, directoryMade);
    QFETCH(QString, fileMade);
    QFETCH(int, fileSizeLimit);
    QFETCH(QString, reason);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    if (!directoryMade.isEmpty())
        QVERIFY(QDir(directory.path()).mkdir(directoryMade));
    if (!fileMade.isEmpty()) {
        // file goes out of scope before the run starts, which closes it and brings "old" to the
        // disk.
        QFile file(directory.filePath(fileMade));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // Taken after the setup, so what the row made counts as already there and a temporary file
    // left by the run shows as a difference.
    const QStringList before = directoryEntries(directory.path());
    Setup setup;
    setup.fileSize = static_cast<rlim_t>(fileSizeLimit);
    const Run run = runRender({ "-o", path }, directory.path(), setup);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err),
        "zelks-render: -o: не удаётся записать '" + path + "': " + reason + "\n");
    QCOMPARE(directoryEntries(directory.path()), before);
    // The contents are compared where the file made is itself the target. For "plain/out.svg" it
    // is an obstacle in the path, and the list of entries is the check.
    if (!fileMade.isEmpty() && !path.contains(u'/'))
        QCOMPARE(fileBytes(directory.filePath(fileMade)), QByteArray("old"));
}

// -o naming a symbolic link writes the picture where the link leads and leaves the link, whether
// the file there exists or not.
void TstZelksRender::throughALink_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("to a file") << true;
    QTest::newRow("to a file not yet made") << false;
}

void TstZelksRender::throughALink()
{
    QFETCH(bool, targetExists);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The target lies in another directory than the link, so the test can tell where the picture
    // ends up.
    QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("pictures")));
    const QString target = directory.filePath(QStringLiteral("pictures/plot.png"));
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const QString link = directory.filePath(QStringLiteral("link.png"));
    // A relative link is resolved from the directory it lies in, not from the working directory of
    // this test.
    QVERIFY(QFile::link(QStringLiteral("pictures/plot.png"), link));

    const Run run = runRender({ "-o", QStringLiteral("link.png") }, directory.path());
    QCOMPARE(run.exitCode, 0);
    // Writing a new file and renaming it onto link.png would put a plain file in place of the
    // link; it must still be a link.
    QVERIFY(QFileInfo(link).isSymLink());
    QImage image;
    // The target is read by its own path, so finding a picture there and not "old" shows that the
    // link was followed.
    QVERIFY(image.loadFromData(fileBytes(target), "png"));
    QCOMPARE(image.size(), QSize(361, 361));
    QCOMPARE(directoryEntries(directory.filePath(QStringLiteral("pictures"))),
        QStringList { QStringLiteral("plot.png") });
}

// A run that runs out of memory ends like any other failure: exit code 2, one line, and the old
// file left as it was. Address-space limits from just above what the program needs to start up
// to far beyond what the picture needs must each end either with the whole picture or so.
void TstZelksRender::lackOfMemory_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("target"); // empty for the listing
    // Both numbers are far above what a picture can use, so they drive the number of samples to
    // its upper bound and with it the memory the drawing takes.
    const QStringList budget { "--detail", "2147483647", "--periods1", "2000000000" };
    // At four bytes a pixel, 1600 x 1600 takes about 10 MB on top of the drawing, well inside the
    // range of limits that lackOfMemory tries.
    QTest::newRow("png of 1600 x 1600")
        << (budget + QStringList { "--width", "1600", "--height", "1600", "-o", "out.png" })
        << "out.png";
    QTest::newRow("svg of a full sample budget")
        << (budget + QStringList { "--width", "16384", "-o", "out.svg" }) << "out.svg";
    QTest::newRow("listing of a full sample budget")
        << (budget + QStringList { "--width", "16384", "--ops" }) << QString();
}

void TstZelksRender::lackOfMemory()
{
#ifdef ZELKS_SANITIZED
    QSKIP("AddressSanitizer reserves far more address space than any limit tried here");
#endif
    QFETCH(QStringList, args);
    QFETCH(QString, target);
    // 2^20 bytes, typed as rlim_t so that products such as 1024 * megabyte are computed in that
    // type.
    constexpr rlim_t megabyte = 1 << 20;

    // The least address space in which the program starts and lists the start-up picture.
    static rlim_t startUp = 0;
    // Climbs in quarter megabytes from 2 MB until a run succeeds. startUp is static and so is
    // found once, by the first row that runs; for later rows it is no longer 0 and the loop is
    // skipped. After a success, continue leads back to the condition, which ends the loop.
    for (rlim_t limit = 2 * megabyte; startUp == 0 && limit <= 1024 * megabyte;
         limit += megabyte / 4) {
        Setup setup;
        setup.addressSpace = limit;
        const Run run = runRender({ "--ops" }, {}, setup);
        if (run.exitCode == 0) {
            startUp = limit;
            continue;
        }
        // Below that the system's loader may give up (127) before the program runs; once it
        // runs, the program ends with its own code and line, never by a signal.
        const QByteArray where = "at " + QByteArray::number(quint64(limit / 1024)) + " KB: ";
        QVERIFY2(run.exitCode == 127
                || (run.exitCode == 2 && run.err.startsWith("zelks-render: ")
                    && run.err.count('\n') == 1),
            where + run.err);
    }
    QVERIFY2(startUp != 0, "the program does not start in 1 GB of address space");

    // The loop tries 70 limits: 31 from 0.25 to 7.75 MB above startUp in quarter steps, then 39
    // from 8 to 160 MB above it in steps of 4. The two counts tell afterwards which outcomes it
    // met.
    int completed = 0;
    int refused = 0;
    // From just above what the listing needs, the picture's memory coming on top of that: in fine
    // steps first, since an SVG document takes less than a megabyte more, then in coarse ones.
    for (rlim_t limit = startUp + megabyte / 4; limit <= startUp + 160 * megabyte;
         limit += limit < startUp + 8 * megabyte ? megabyte / 4 : 4 * megabyte) {
        // A new directory for each limit, so a leftover or a finished picture from one run cannot
        // pass for the result of the next.
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        if (!target.isEmpty()) {
            QFile file(directory.filePath(target));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        Setup setup;
        setup.addressSpace = limit;
        const Run run = runRender(args, directory.path(), setup);
        const QByteArray where = "at " + QByteArray::number(quint64(limit / megabyte)) + " MB: ";
        // A run that reports success must have delivered its output: a PNG is decoded and
        // measured, while the two text forms are judged by how they end.
        if (run.exitCode == 0) {
            ++completed;
            if (target.endsWith(u".png")) {
                QImage image;
                QVERIFY2(image.loadFromData(fileBytes(directory.filePath(target)), "png"), where);
                QCOMPARE(image.size(), QSize(1600, 1600));
            } else if (!target.isEmpty()) {
                // The end tag closes the document, so a file cut short would lack it.
                QVERIFY2(fileBytes(directory.filePath(target)).endsWith("</svg>\n"), where);
            } else {
                QVERIFY2(run.out.endsWith('\n'), where);
            }
            continue;
        }
        // 127 is no longer accepted here: the limit lies above what start-up needs, so a failure
        // has to come from the program itself.
        QVERIFY2(run.exitCode == 2, where + "ended by a signal or with another code: " + run.err);
        ++refused;
        // The word looked for is Russian for "memory", so another failure with code 2 does not
        // pass for a proper refusal.
        QVERIFY2(run.err.startsWith("zelks-render: ") && run.err.count('\n') == 1
                && run.err.endsWith('\n') && run.err.contains("памяти"),
            where + run.err);
        if (!target.isEmpty()) {
            // The old file must be the sole entry and keep its content: no half-written picture in
            // its place and no temporary file beside it.
            QCOMPARE(directoryEntries(directory.path()), QStringList { target });
            QCOMPARE(fileBytes(directory.filePath(target)), QByteArray("old"));
        }
    }
    QVERIFY2(completed > 0, "no limit was enough for the picture");
    // For the listing no refusal is demanded, so that row also passes if the lowest limit tried is
    // already enough.
    if (!target.isEmpty())
        QVERIFY2(refused > 0, "no limit ran short of memory, so nothing was tried");
}

// No picture needs more memory than the largest one: 16384 x 16384 device pixels, 268 MB at its
// peak. Under an address-space limit of 300 MB every PNG the tool accepts is written whole, and one
// larger in device pixels is refused by its size, before any memory is taken for it.
void TstZelksRender::largestPicture_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QSize>("size"); // of the PNG written; empty: refused
    QTest::newRow("16384 x 16384 at ratio 1")
        << QStringList { "--width", "16384", "--height", "16384" } << QSize(16384, 16384);
    QTest::newRow("4096 x 4096 at ratio 4") << QStringList { "--pixel-ratio", "4", "--width",
        "4096", "--height", "4096" } << QSize(16384, 16384);
    QTest::newRow("16384 x 16384 at ratio 4")
        << QStringList { "--pixel-ratio", "4", "--width", "16384", "--height", "16384" } << QSize();
    QTest::newRow("16384 x 361 at ratio 1.5")
        << QStringList { "--pixel-ratio", "1.5", "--width", "16384" } << QSize();
}

void TstZelksRender::largestPicture()
{
#ifdef ZELKS_SANITIZED
    QSKIP("AddressSanitizer cannot start under an address-space limit");
#endif
    QFETCH(QStringList, args);
    QFETCH(QSize, size);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    Setup setup;
    setup.addressSpace = rlim_t(300) << 20;
    const Run run = runRender(args + QStringList { "-o", "out.png" }, directory.path(), setup);
    if (size.isEmpty()) {
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("zelks-render: --pixel-ratio: картинка PNG вышла бы ")
                && run.err.count('\n') == 1,
            run.err.constData());
        QCOMPARE(directoryEntries(directory.path()), QStringList());
        return;
    }
    QCOMPARE(QString::fromUtf8(run.err), QString());
    QCOMPARE(run.exitCode, 0);
    // The size from the PNG's header, without decoding a quarter of a gigabyte again.
    const QByteArray header = fileBytes(directory.filePath(QStringLiteral("out.png"))).left(24);
    QVERIFY(header.startsWith("\x89PNG\r\n\x1a\n"));
    const auto bigEndian = [&header](int at) {
        return int(quint32(quint8(header[at])) << 24 | quint32(quint8(header[at + 1])) << 16
            | quint32(quint8(header[at + 2])) << 8 | quint32(quint8(header[at + 3])));
    };
    QCOMPARE(QSize(bigEndian(16), bigEndian(20)), size);
}

// Where a link leads and which of the tool's streams is the terminal.
enum class TerminalStream { None, Output, Error };

Q_DECLARE_METATYPE(TerminalStream)

// A binary file is refused onto a terminal whatever name leads there, decided on the opened file:
// a link to /dev/tty (the terminal of the tool's session), to the terminal's own device, to
// /dev/stdout or /proc/self/fd/2 standing for one. The terminal is a pseudo-terminal of the
// test's own; only the links are made, in a temporary folder.
void TstZelksRender::binaryOntoATerminal_data()
{
    QTest::addColumn<QString>("name"); // the link -o names
    QTest::addColumn<QString>("target"); // where it leads; "pty": the terminal's own device
    QTest::addColumn<TerminalStream>("stream"); // the standard stream that is the terminal
    QTest::addColumn<bool>("written"); // text, which a terminal takes
    QTest::newRow("a WAV through a link to /dev/tty")
        << "t.wav"
        << "/dev/tty" << TerminalStream::None << false;
    QTest::newRow("a PNG through a link to the terminal's device")
        << "t.png"
        << "pty" << TerminalStream::None << false;
    QTest::newRow("a FLAC through a link to /dev/stdout, a terminal")
        << "t.flac"
        << "/dev/stdout" << TerminalStream::Output << false;
    QTest::newRow("an Ogg through a link to /proc/self/fd/2, a terminal")
        << "t.ogg"
        << "/proc/self/fd/2" << TerminalStream::Error << false;
    QTest::newRow("an SVG through a link to /dev/tty is written")
        << "t.svg"
        << "/dev/tty" << TerminalStream::None << true;
}

void TstZelksRender::binaryOntoATerminal()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(TerminalStream, stream);
    QFETCH(bool, written);
    int master = -1;
    int terminal = -1;
    char device[256] = {};
    QVERIFY2(::openpty(&master, &terminal, device, nullptr, nullptr) == 0,
        qPrintable(qt_error_string(errno)));
    const auto closeBoth = qScopeGuard([&] {
        ::close(master);
        ::close(terminal);
    });
    QVERIFY(::fcntl(master, F_SETFL, O_NONBLOCK) == 0);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QVERIFY(QFile::link(
        target == u"pty" ? QString::fromLocal8Bit(device) : target, directory.filePath(name)));

    QProcess process;
    process.setProcessEnvironment(testsupport::withoutDisplay());
    process.setWorkingDirectory(directory.path());
    process.setChildProcessModifier([terminal, stream] {
        // A session of its own, whose controlling terminal /dev/tty then is.
        ::setsid();
        ::ioctl(terminal, TIOCSCTTY, 0);
        if (stream != TerminalStream::None)
            ::dup2(terminal, stream == TerminalStream::Output ? STDOUT_FILENO : STDERR_FILENO);
    });
    process.start(QStringLiteral(ZELKS_RENDER_EXECUTABLE), { "-o", name });
    QVERIFY(process.waitForStarted());
    // What reaches the terminal, read while the tool runs so that it never waits for room.
    QByteArray shown;
    const auto drain = [&] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, got);
    };
    while (!process.waitForFinished(20)) {
        QVERIFY2(process.state() != QProcess::NotRunning, "the tool did not end");
        pollfd ready { master, POLLIN, 0 };
        if (::poll(&ready, 1, 100) > 0)
            drain();
    }
    drain();
    shown.replace("\r\n", "\n");
    const QByteArray err = stream == TerminalStream::Error ? shown : process.readAllStandardError();

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    if (written) {
        QCOMPARE(QString::fromUtf8(err), QString());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(shown.endsWith("</svg>\n"), shown.right(200).constData());
        return;
    }
    QCOMPARE(process.exitCode(), 2);
    const QString format = QFileInfo(name).suffix();
    QCOMPARE(QString::fromUtf8(err),
        "zelks-render: -o: не удаётся записать '" + name + "': это терминал, а " + format
            + " — двоичный файл; направьте вывод в файл или канал\n");
    // Not a byte of the file reached the terminal.
    if (stream != TerminalStream::Error)
        QCOMPARE(shown, QByteArray());
    QCOMPARE(directoryEntries(directory.path()), QStringList { name });
}

// A core application is enough: QProcess needs no window system and QImage works without a GUI
// application object, so this test runs without a display too.
QTEST_GUILESS_MAIN(TstZelksRender)
#include "tst_zelks_render.moc"
